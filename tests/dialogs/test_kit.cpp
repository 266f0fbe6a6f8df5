// The dialog kit: the refusal routine and its variants, the clearing of the
// red mark, numbers in and out, the label rule and the after-store legend step.
#include "Kit.h"

#include "Calculo.h"
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "KORBA.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ombrex;

namespace {

// The second constructor value of a Caja is the tab it sits on: refusing b moves pestana from 0 to
// 2, while a sits on tab 0.
struct Prueba : kit::Formulario {
    kit::Caja a{"a", 0};
    kit::Caja b{"b", 2};
};

TEST(Kit, RechazoMarcaEnfocaYAdelantaLaPestana) {
    UiGuion ui;
    Prueba f;
    f.pestana = 0;
    // The refusal returns false and reports through ui, which has to exist before the call to
    // record the beep and the message.
    EXPECT_FALSE(kit::Rechaza(f, f.b, "Número no válido"));
    EXPECT_EQ(ui.pitidos, 1);
    // An ASSERT, because the lines below index dichos[0], which is undefined on an empty vector.
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "Número no válido");
    EXPECT_EQ(ui.dichos[0].titulo, "Ombrex");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
    EXPECT_TRUE(f.b.roja);
    EXPECT_EQ(f.foco, "b");
    EXPECT_EQ(f.pestana, 2);
    // The next change, whatever it is, paints the text back.
    kit::Cambia(f.b, "3");
    EXPECT_FALSE(f.b.roja);
    EXPECT_EQ(f.b.texto, "3");
}

TEST(Kit, VariantesDelRechazo) {
    struct Caso {
        kit::Forma forma;
        int pitidos;
        bool marca;
        Icono icono;
    };
    // Each row gives the variant, then the beeps, mark and icon expected. None of the three paints
    // the box or moves the focus, unlike the default refusal above.
    for (const Caso& c : {Caso{kit::Forma::SinMarca, 1, false, Icono::Aviso},
                          Caso{kit::Forma::SoloMensaje, 0, false, Icono::Aviso},
                          Caso{kit::Forma::Informacion, 1, false, Icono::Informacion}}) {
        // Built anew on each pass, so that beeps and messages from one row don't add to the next.
        UiGuion ui;
        Prueba f;
        kit::Rechaza(f, f.a, "x", c.forma);
        EXPECT_EQ(ui.pitidos, c.pitidos);
        EXPECT_EQ(f.a.roja, c.marca);
        EXPECT_EQ(f.foco, "");
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(ui.dichos[0].icono, c.icono);
    }
}

TEST(Kit, NumerosEntranPorElLectorYSalenConComa) {
    // Comma and point both serve as decimal mark, and outer spaces and an exponent are accepted.
    EXPECT_EQ(kit::Numero(std::string_view("0,03")).value(), 0.03f);
    EXPECT_EQ(kit::Numero(std::string_view(" 1.5E2 ")).value(), 150.0f);
    // The last two are well-formed but exceed the float range (about 3.4e38), so they must yield
    // no value rather than an infinity.
    for (const char* malo : {"", "  ", "abc", "1,2,3", "1e39", "-1e40"})
        EXPECT_FALSE(kit::Numero(std::string_view(malo)).has_value()) << malo;
    // The text keeps the short decimal form, not the digits of the nearest binary value, and
    // seven-digit numbers don't switch to an exponent.
    EXPECT_EQ(kit::Texto(0.0156f), "0,0156");
    EXPECT_EQ(kit::Texto(1234567.0f), "1234567");
    // -1 stands for "no value" and gives an empty text.
    EXPECT_EQ(kit::TextoOpcional(-1), "");
    EXPECT_EQ(kit::TextoOpcional(5), "5");
    EXPECT_FALSE(kit::Finito(std::numeric_limits<float>::infinity()));
}

TEST(Kit, ReglaDeLosIdentificadores) {
    for (const char* bueno : {"NU12", "Ñ-1", "N_1", "N.1", "N/1", "a[b]^`"})
        EXPECT_TRUE(kit::CaracteresIdValidos(bueno)) << bueno;
    for (const char* malo : {"A B", "N+1", "N:1", "N?", "€1", "N\xE2\x82\xAC", "Ω"})
        EXPECT_FALSE(kit::CaracteresIdValidos(malo)) << malo;
    // The length counts characters, not bytes: the ten accented letters take two bytes each in
    // UTF-8, yet all ten stay and only "xyz" is cut.
    EXPECT_EQ(kit::Corta("áéíóúÁÉÍÓÚxyz", 10), "áéíóúÁÉÍÓÚ");
    EXPECT_EQ(kit::Recorta("  a b  "), "a b");
    Prueba f;
    f.a.texto = " \t ";
    // Spaces and tabs alone make a box blank but not empty, so the two checks aren't
    // interchangeable.
    EXPECT_TRUE(kit::EnBlanco(f.a));
    EXPECT_FALSE(kit::Vacia(f.a));
}

// The windows the legend step reaches, recorded.
struct Ventanas {
    // Call names in order of arrival; the tests compare the whole list, so a changed order fails
    // too.
    std::vector<std::string> llamadas;
    bool leyenda = false;
    Ventanas() {
        // A reference to shared state: the handlers set here stay installed until the destructor
        // removes them. They capture this, so the object must not be copied or moved.
        auto& v = KORBA::VentanasKorba();
        v = {};
        // Reads the member at call time, so a test can change leyenda after construction.
        v.LeyendaVisible = [this] { return leyenda; };
        v.CodigoColores = [this] { llamadas.push_back("codcol"); };
        v.MuestraLeyenda = [this] { llamadas.push_back("muestra"); };
        v.OcultaLeyenda = [this] { llamadas.push_back("oculta"); };
        v.MuestraLeyendaNodos = [this] { llamadas.push_back("ln"); };
        v.MuestraLeyendaElementos = [this] { llamadas.push_back("le"); };
        v.MuestraResultados = [this] { llamadas.push_back("resultados"); };
        Ganchos().CierraVentanasResultados = [this] { llamadas.push_back("cierra"); };
        Ganchos().DibujaMapa = [this] { llamadas.push_back("dibuja"); };
    }
    // Runs even when an ASSERT leaves the test early. It drops the handlers that point into this
    // object and resets the shared option, result mode and node count; the legend flags are left
    // alone, so each test sets its own.
    ~Ventanas() {
        KORBA::VentanasKorba() = {};
        Ganchos().CierraVentanasResultados = nullptr;
        Ganchos().DibujaMapa = nullptr;
        Opciones().Automatico = false;
        estado().ModoResultados = 0;
        red().NumNodosUnion = 0;
    }
};

TEST(Kit, LeyendasSinAutomaticoSueltanLosResultados) {
    Ventanas v;
    Opciones().Automatico = false;
    red().NumNodosUnion = 1;
    estado().ModoResultados = 1;
    // Starts opposite to the expected result, so the check below proves that the step wrote it.
    leyenda::Leyenda().EstaLeyendaOculta = false;
    kit::MuestraLeyendas();
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(v.llamadas, (std::vector<std::string>{"cierra", "dibuja"}));
    EXPECT_TRUE(leyenda::Leyenda().EstaLeyendaOculta);
    EXPECT_TRUE(leyenda::Leyenda().CierreLeyendaPorPrograma);

    // Without valid results nothing is closed and the flag says "visible".
    v.llamadas.clear();
    // Relies on the first call having left ModoResultados at 0.
    kit::MuestraLeyendas();
    EXPECT_TRUE(v.llamadas.empty());
    EXPECT_FALSE(leyenda::Leyenda().EstaLeyendaOculta);
}

TEST(Kit, LeyendasConAutomaticoSinNodosNoMuestranNada) {
    // "Calcular" on a network without nodes only beeps: no results, no legend.
    Ventanas v;
    UiGuion ui;
    Opciones().Automatico = true;
    // With no nodes the automatic path stops at the beep, so no window handler runs, though the
    // legend still ends up flagged as hidden.
    red().NumNodosUnion = 0;
    leyenda::Leyenda().EstaLeyendaOculta = false;
    kit::MuestraLeyendas();
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_TRUE(v.llamadas.empty());
    EXPECT_TRUE(leyenda::Leyenda().EstaLeyendaOculta);
}

} // namespace
