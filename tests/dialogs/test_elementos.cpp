// The element dialogs' shared pieces without a display: the element Id check
// over every element kind, the valve and accessory coefficients against a
// small valve catalogue, the curve fits and the short number text; then the
// element-without-characteristic dialog driven open → edit → "Aceptar".
#include "Elementos.h"
#include "VentanaElesk.h"

#include "Ajustes.h"
#include "BaseDatos.h"
#include "Enganches.h"
#include "KORBA.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

// ------------------------------------------------------------------ Id check

struct CasoId {
    // The messages tie tipo to a kind: 1 pipe, 2 valve, 3 pump, 4 element without characteristic,
    // 5 drip lateral. The negative values come with indice 0, so no stored element is excused as
    // being the one edited: {-4, 0} with ESK1 is refused.
    int tipo, indice;
    const char* id;
    bool acepta;
    const char* mensaje;
};

// The Id check reads the shared red(), so the complete test network is loaded before each case and
// an empty one is left behind afterwards.
class IdElemento : public ::testing::TestWithParam<CasoId> {
  protected:
    void SetUp() override { red() = prueba::RedCompleta(); }
    void TearDown() override { red() = Red{}; }
    UiGuion ui;
};

TEST_P(IdElemento, AceptaORechazaConSuMensaje) {
    const CasoId& c = GetParam();
    kit::Formulario f;
    kit::Caja id{"Text1"};
    id.texto = c.id;
    EXPECT_EQ(VerificaIdElem(f, id, c.tipo, c.indice), c.acepta) << c.id;
    // Accepted cases carry an empty message, so this line also proves that nothing was said to the
    // user.
    EXPECT_EQ(ui.Ultimo(), c.mensaje);
    if (!c.acepta) {
        EXPECT_EQ(ui.pitidos, 1);
        EXPECT_EQ(f.foco, "Text1");
        // A refused Id beeps and takes the focus but is not painted red, unlike the number boxes
        // of the element dialog below.
        EXPECT_FALSE(id.roja);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IdElemento,
    ::testing::Values(
        CasoId{1, 1, " tu1 ", true, ""}, // its own Id, trimmed and in capitals
        CasoId{1, 1, "VALV1", false, "Ya existe algún elemento con ese identificador"},
        CasoId{1, 1, "EMS1", false, "Ya existe algún elemento con ese identificador"}, // an emitter's pipe
        CasoId{1, 1, "GOT1", false, "Ya existe algún elemento con ese identificador"}, // a drip lateral
        CasoId{5, 1, "GOT1", true, ""},                                                // the lateral itself
        CasoId{-4, 0, "ESK1", false, "Ya existe algún elemento con ese identificador"},
        CasoId{-1, 0, "A-1/2.B", true, ""}, CasoId{-1, 0, "ÁREA1", true, ""},
        CasoId{1, 1, "", false, "Toda conducción debe tener un identificador"},
        CasoId{2, 1, "  ", false, "Toda válvula debe tener un identificador"},
        CasoId{3, 1, "", false, "Toda bomba debe tener un identificador"},
        CasoId{4, 1, "", false, "Todo elemento debe tener un identificador"},
        CasoId{5, 1, "", false, "Todo ramal de goteo ha de tener un identificador"},
        CasoId{1, 1, "A B", false,
               "El identificador de la conducción sólo puede contener caracteres alfanuméricos"},
        CasoId{2, 1, "V#", false,
               "El identificador de la válvula sólo puede contener caracteres alfanuméricos"},
        CasoId{4, 1, "E:1", false,
               "El identificador del elemento sólo puede contener caracteres alfanuméricos"}));

// ------------------------------------------------------------------ coefficients

class Valvulas : public ::testing::Test {
  protected:
    // Builds a small catalogue in two levels. Valvulas gives for each valve type the name of
    // another table, and that table gives the discharge coefficient Cd for each closing
    // percentage. Both columns are text and the decimals use a comma, so reading a row includes
    // converting it.
    void SetUp() override {
        // The test name and the process number keep tests that run in parallel from sharing a
        // file. A leftover with the same name is removed before the database is created.
        ruta = std::filesystem::temp_directory_path() /
               ("valvulas-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()) + ".db");
        std::filesystem::remove(ruta);
        bd = dao::BaseDatos::Crea(ruta);
        bd.CreaTabla("Valvulas", {{"Tipo", dao::TipoCampo::Texto, 15}, {"Datos", dao::TipoCampo::Texto, 20}});
        bd.CreaTabla("TablaPrueba", {{"Cierre", dao::TipoCampo::Texto, 8}, {"Cd", dao::TipoCampo::Texto, 8}});
        // Rota names a table that is not created, which gives the lookup a valve that exists but
        // has no data.
        bd.Ejecuta("INSERT INTO Valvulas VALUES ('Prueba', 'TablaPrueba'), ('Rota', 'NoHay'), ('Cerrada', "
                   "'TablaPrueba')");
        // The rows at 30, 40 and 50 are usable, 50 being a closed valve with Cd 0. The row at 60
        // is not a number and the one at 70 holds 1,5, which is expected to be refused as a
        // coefficient.
        bd.Ejecuta("INSERT INTO TablaPrueba VALUES ('30', '0,8'), ('40', '0,6'), ('50', '0'), ('60', 'x'), "
                   "('70', '1,5')");
    }
    void TearDown() override {
        // The database is closed first, so that the file is not deleted under an open connection.
        bd.Cierra();
        std::filesystem::remove(ruta);
    }
    std::filesystem::path ruta;
    dao::BaseDatos bd;
    std::string error;
};

TEST_F(Valvulas, InterpolaEntrePasosDeDiezPorCiento) {
    // 37 lies seven tenths of the way from 30 to 40, so Cd = 0.8 + 0.7 × (0.6 − 0.8) = 0.66.
    EXPECT_NEAR(*CdValvula(bd, "Prueba", 37, error), 0.66f, 1e-6f);
    // A closing that falls on a row takes that row's value. The neighbouring row at 50 plays no
    // part.
    EXPECT_FLOAT_EQ(*CdValvula(bd, "Prueba", 40, error), 0.6f);
    const float a = AreaTubo(0.1f);
    const float cd = *CdValvula(bd, "Prueba", 37, error);
    // Ks = (1 − Cd²) / (19.62 × (A × Cd)²). With Cd 0.66 and a 0.1 m bore, A is about 0.007854 and
    // Ks comes to about 1071.
    EXPECT_FLOAT_EQ(*KsValvula(bd, "Prueba", 37, 0.1f, error),
                    (1 - cd * cd) / (19.62f * (a * cd) * (a * cd)));
    // A closed valve: Cd 0.
    EXPECT_FLOAT_EQ(*KsValvula(bd, "Prueba", 50, 0.1f, error), 1E+38f);
}

TEST_F(Valvulas, FilaQueFaltaOCdNoValidoSeNombran) {
    // One case for each way to fail: 25 has no row at 20 below it, 60 is not a number, 65 lies
    // between two unusable rows, 70 holds 1,5, Rota's table does not exist and NoExiste is not
    // listed. The last name contains quotes and has to be compared as plain text; read as part of
    // the query it would match a valve.
    for (auto [tipo, cierre] : {std::pair{"Prueba", 25},
                                {"Prueba", 60},
                                {"Prueba", 65},
                                {"Prueba", 70},
                                {"Rota", 30},
                                {"NoExiste", 30},
                                {"x' OR '1'='1", 30}}) {
        EXPECT_FALSE(CdValvula(bd, tipo, cierre, error)) << tipo << " " << cierre;
        // rfind with position 0 returns 0 just when the text begins with this prefix, so whatever
        // follows the prefix in the message is left open.
        EXPECT_EQ(error.rfind("El coeficiente de descarga de la válvula " + std::string(tipo) +
                                  " para un cierre del " + std::to_string(cierre) +
                                  " % no se encuentra en la base de datos o no es válido",
                              0),
                  0u);
    }
    // The closing of 30 is valid here, so the error can come from the zero diameter alone.
    EXPECT_FALSE(KsValvula(bd, "Prueba", 30, 0.0f, error));
    EXPECT_EQ(error, "Diámetro interior no válido");
}

TEST(Coeficientes, AccesorioPorAlturaDeVelocidad) {
    const float a = AreaTubo(0.2f);
    // Ks = K / (19.62 × A²). For K 0.9 and a 0.2 m bore, A is about 0.0314 and Ks about 46.5.
    EXPECT_FLOAT_EQ(*KsAccesorio(0.9f, 0.2f), 0.9f / (19.62f * a * a));
    EXPECT_FALSE(KsAccesorio(0.9f, 0.0f));
    EXPECT_FALSE(KsAccesorio(0.9f, -1.0f));
}

// ------------------------------------------------------------------ fits

TEST(Ajustes, ParabolaPorTresPuntos) {
    // The points lie on y = 5 − 50x − 5000x²; at 0.01 that is 5 − 0.5 − 0.5 = 4. The result is
    // ordered from the constant term up to the square term. The tolerances grow with the size of
    // the coefficients because the fit works from float input.
    auto c = AjusteParabolico({{0, 5}, {0.01f, 4}, {0.02f, 2}});
    ASSERT_TRUE(c);
    EXPECT_NEAR((*c)[0], 5, 1e-3);
    EXPECT_NEAR((*c)[1], -50, 0.5);
    EXPECT_NEAR((*c)[2], -5000, 20);
    // These points lie on 50 − 1000x², so the middle coefficient has to come out at about zero.
    c = AjusteParabolico({{0, 50}, {0.1f, 40}, {0.2f, 10}});
    ASSERT_TRUE(c);
    EXPECT_NEAR((*c)[2], -1000, 1);
    EXPECT_NEAR((*c)[1], 0, 0.1);
    EXPECT_NEAR((*c)[0], 50, 1e-3);
}

// A parabola needs three different flows, and the second set has two. The power law needs two
// different flows, and flows and heads above zero, because no logarithm exists at zero.
TEST(Ajustes, PocosFlujosDistintosNoAjustan) {
    EXPECT_FALSE(AjusteParabolico({{0.5f, 1}, {0.5f, 2}, {0.5f, 3}}));
    EXPECT_FALSE(AjusteParabolico({{0.1f, 1}, {0.2f, 2}, {0.2f, 3}}));
    EXPECT_FALSE(AjustePotencial({{0.01f, 2}, {0.01f, 8}}));
    EXPECT_FALSE(AjustePotencial({{0.0f, 2}, {0.01f, 8}}));
    EXPECT_FALSE(AjustePotencial({{0.02f, 0}, {0.01f, 8}}));
}

TEST(Ajustes, LeyPotencial) {
    // Doubling the flow multiplies the head by four, so the exponent is log 4 / log 2 = 2 and the
    // factor is 2 / 0.01² = 20000.
    auto c = AjustePotencial({{0.01f, 2}, {0.02f, 8}});
    ASSERT_TRUE(c);
    EXPECT_NEAR((*c)[0], 20000, 1);
    EXPECT_NEAR((*c)[1], 2, 1e-5);
}

TEST(Ajustes, TextoDeOchoCaracteresConExponente) {
    for (float v : {2.0f, 20000.0f, 0.6546789f, 1.23456e7f, 1.5e-9f, -3.25e12f, 123456.789f}) {
        const std::string t = Texto8(v);
        EXPECT_LE(t.size(), 8u) << t;
        const auto leido = kit::Numero(t);
        ASSERT_TRUE(leido) << t;
        // The ratio makes the tolerance relative, so one bound serves 1.5e-9 and 3.25e12 alike.
        // For −3.25e12 the sign, comma and exponent leave room for two digits; rounding to either
        // neighbour is off by about 1.5 %, inside the 2 % allowed.
        EXPECT_NEAR(*leido / v, 1.0f, 2e-2f) << t; // eight characters hold two or three digits
    }
    EXPECT_EQ(Texto8(2.0f), "2");
    EXPECT_EQ(Texto8(1.23e7f), "1,23E+07");
}

// ------------------------------------------------------------------ elesk dialog

class DialogoElesk : public ::testing::Test {
  protected:
    // The dialog, network, state, settings and hooks are shared by the program, so each is reset
    // here. The two hooks are then replaced by recorders, one for the names of undo points and one
    // for the number of map redraws.
    void SetUp() override {
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        Ganchos() = Enganches{};
        KORBA::VentanasKorba() = {};
        VentanaElesk() = ControlElesk();
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        Ganchos().DibujaMapa = [this] { ++dibujos; };
    }
    // The hooks hold a pointer to this fixture, so they have to be cleared before it is destroyed.
    void TearDown() override {
        Ganchos() = Enganches{};
        VentanaElesk() = ControlElesk();
        red() = Red{};
        estado() = EstadoPrograma{};
    }
    // Opens through `abre`; `edita` plays the user, then "Aceptar" once.
    bool Acepta(const std::function<void()>& abre, const std::function<void(ControlElesk&)>& edita) {
        ControlElesk& c = VentanaElesk();
        bool cerrado = false;
        // Muestra is called where the dialog would be shown, so the user's part runs inside the
        // call to abre. If opening is refused, this code does not run and cerrado stays false.
        c.Muestra = [&] {
            edita(c);
            c.Aceptar();
            // Read before Cancelar, which closes the dialog either way; a form still visible here
            // means Aceptar refused. The message, focus and red boxes can still be examined after
            // Acepta returns.
            cerrado = !c.f.Visible;
            c.Cancelar();
        };
        abre();
        return cerrado;
    }
    std::vector<std::string> deshacer;
    int dibujos = 0;
    UiGuion ui;
};

TEST_F(DialogoElesk, AbreConSuOpcionYPasarAKsPoneCeros) {
    auto& e = red().Elesks[1];
    // Option 2 works with a length and a roughness, which is why the first two boxes are visible
    // and the third is hidden.
    e.Tipo = 2;
    e.Longitud = 120;
    e.Rugosidad = 0.0001f;
    e.Comentario = "";
    EXPECT_TRUE(Acepta([] { Elesk::sacaventanaelesk(1, 1); },
                       [](ControlElesk& c) {
                           EXPECT_EQ(c.f.Titulo, "Elemento indeterminado ESK1      ");
                           EXPECT_EQ(c.f.Opcion, 2);
                           EXPECT_EQ(c.f.T[0].texto, "120");
                           EXPECT_EQ(c.f.T[1].texto, "0,0001");
                           EXPECT_TRUE(c.f.T[0].visible && c.f.T[1].visible && !c.f.T[2].visible);
                           c.EligeOpcion(1);
                           EXPECT_FALSE(c.f.T[0].visible);
                       }));
    EXPECT_EQ(e.Tipo, 1);
    // Moving to option 1 hides the boxes of option 2, and accepting then clears the fields behind
    // them, so no stale length or roughness stays with the element.
    EXPECT_EQ(e.Longitud, 0);
    EXPECT_EQ(e.Rugosidad, 0);
    // An empty comment is stored as this mark instead of as blank text.
    EXPECT_EQ(e.Comentario.Recortado(), "??");
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en Ventana Elemento Sin Característica Pasiva"});
    EXPECT_EQ(dibujos, 1);
}

TEST_F(DialogoElesk, RechazoSinUndoNiEscritura) {
    const RegElesk antes = red().Elesks[1];
    EXPECT_FALSE(Acepta([] { Elesk::sacaventanaelesk(1, 1); },
                        [](ControlElesk& c) {
                            c.EligeOpcion(3);
                            c.CambiaTexto(c.f.T[2], "0,2");
                            // The diameter box of option 3 is filled and the roughness left empty,
                            // so the refusal has to come from the last box, T(3).
                            c.CambiaTexto(c.f.T[3], "");
                        }));
    EXPECT_EQ(ui.Ultimo(), "Rugosidad no válida");
    EXPECT_EQ(VentanaElesk().f.foco, "T(3)");
    EXPECT_TRUE(VentanaElesk().f.T[3].roja);
    // The checks come before any write and before the undo point, so a refusal leaves the element
    // equal to its copy and the undo list empty.
    EXPECT_EQ(red().Elesks[1], antes);
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(DialogoElesk, TipoDesconocidoSeConserva) {
    auto& e = red().Elesks[1];
    // 7 matches none of the dialog's options, so it opens with none chosen. Accepting then has to
    // leave the type and its diameter as they were.
    e.Tipo = 7;
    e.Diámetro = 0.3f;
    EXPECT_TRUE(
        Acepta([] { Elesk::sacaventanaelesk(1, 1); }, [](ControlElesk& c) { EXPECT_EQ(c.f.Opcion, 0); }));
    EXPECT_EQ(e.Tipo, 7);
    EXPECT_EQ(e.Diámetro, 0.3f);
}

TEST_F(DialogoElesk, ParcialSinOpcionSoloComentarios) {
    Red& r = red();
    r.Elesks[2] = r.Elesks[1];
    r.Elesks[2].Id = "ESK2";
    r.NumElesks = 2;
    // The first element gets a type and a diameter of its own, so that a mode 4 store which wrote
    // the type or the sizes without being asked would show.
    r.Elesks[1].Tipo = 3, r.Elesks[1].Diámetro = 0.2f;
    // AnadePar appends to the list and advances its counter, so both are emptied first.
    r.ElementosSeleccionados.clear();
    r.NumElementosSeleccionados = 0;
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, CodigoTipoElemento::Elesk, 1);
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, CodigoTipoElemento::Elesk, 2);
    EXPECT_TRUE(Acepta([] { Elesk::sacaventanaelesk(4, 1); },
                       [](ControlElesk& c) {
                           // One Id cannot be given to several elements, so its box is grey and
                           // disabled in mode 4.
                           EXPECT_TRUE(c.f.Text4Gris);
                           EXPECT_FALSE(c.f.Text4.habilitada);
                           c.CambiaTexto(c.f.Text3, " nuevo ");
                       }));
    EXPECT_EQ(r.Elesks[1].Comentario.Recortado(), "nuevo");
    EXPECT_EQ(r.Elesks[2].Comentario.Recortado(), "nuevo");
    EXPECT_EQ(r.Elesks[1].Tipo, 3);
    EXPECT_EQ(r.Elesks[1].Diámetro, 0.2f);
}

TEST_F(DialogoElesk, CreaConIdLibreYExtremos) {
    NuevoElementoMapa n;
    n.Tipo = CodigoTipoElemento::Elesk;
    n.TipoNodoInicial = 0, n.IndNodoInicial = 1, n.TipoNodoFinal = 0, n.IndNodoFinal = 2;
    EXPECT_TRUE(Acepta([&] { Elesk::creaelesk(n); },
                       [](ControlElesk& c) {
                           // ESK1 is taken by the network's own element, so the next free number
                           // is proposed.
                           EXPECT_EQ(c.f.Text4.texto, "ESK2");
                           EXPECT_EQ(c.f.Opcion, 1);
                       }));
    Red& r = red();
    ASSERT_EQ(r.NumElesks, 2);
    EXPECT_EQ(r.Elesks[2].Id.Recortado(), "ESK2");
    EXPECT_EQ(r.Elesks[2].IndNodoFinal, 2);
    EXPECT_EQ(r.Elesks[2].Anotacion, "-9Z8Y7X");
    EXPECT_EQ(r.Elesks[2].Tipo, 1);
    // After the store the dialog points at the element just created, not at the one before it.
    EXPECT_EQ(VentanaElesk().IndiceElementoActual, 2);
}

TEST_F(DialogoElesk, CapacidadLlenaNoAbre) {
    // With the maximum equal to the present count there is no free place, and the refusal has to
    // come before the dialog is shown.
    red().MaxElesks = red().NumElesks;
    bool abierto = false;
    VentanaElesk().Muestra = [&] { abierto = true; };
    Elesk::creaelesk(NuevoElementoMapa{});
    EXPECT_FALSE(abierto);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_NE(ui.Ultimo().find("Solamente se admiten"), std::string::npos);
}

TEST_F(DialogoElesk, IdConCaracterRechazado) {
    EXPECT_FALSE(Acepta([] { Elesk::sacaventanaelesk(1, 1); },
                        [](ControlElesk& c) { c.CambiaTexto(c.f.Text4, "E 1"); }));
    EXPECT_EQ(ui.Ultimo(), "El identificador del elemento sólo puede contener caracteres alfanuméricos");
    EXPECT_EQ(VentanaElesk().f.foco, "Text4");
}

// A comment the network file cannot hold is refused where it is typed.
TEST_F(DialogoElesk, ComentarioQueElFicheroNoAdmite) {
    // The expected message is the file module's own constant, so the dialog and the writer cannot
    // drift apart unnoticed.
    const RegElesk antes = red().Elesks[1];
    EXPECT_FALSE(Acepta([] { Elesk::sacaventanaelesk(1, 1); },
                        [](ControlElesk& c) { c.CambiaTexto(c.f.Text3, "Pozo ő→Ω 5"); }));
    EXPECT_EQ(ui.Ultimo(), ficheros::MensajeComentarioNoGuardable);
    EXPECT_EQ(VentanaElesk().f.foco, "Text3");
    EXPECT_TRUE(deshacer.empty());
    EXPECT_EQ(red().Elesks[1], antes);
}

} // namespace
