// The regulating-valve dialog without a display: the minimum Ks of a
// diameter, the set point of each type, the swap, the selection stores and
// the modeless dialog's guard against a valve changed meanwhile.
#include "VentanaValvulas.h"

#include "Ajustes.h"
#include "Enganches.h"
#include "KORBA.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

// Drives the valve form through its control object, with no window on screen. Each test starts
// from a rebuilt network whose valve 1 has known values, opens the form with Abre, types into its
// boxes through CambiaTexto and ends with Aceptar. The outcome is read in three places: the
// records in red(), the last message held by ui, and the undo texts that the GuardaEstado hook
// adds to deshacer. Network, settings, hooks and form are shared by the whole process, so both
// SetUp and TearDown reset them.
class DialogoValvulas : public ::testing::Test {
  protected:
    void SetUp() override {
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        // Old hooks go first; the two that record for this fixture are installed further down, and
        // clearing later would wipe them.
        Ganchos() = Enganches{};
        KORBA::VentanasKorba() = {};
        VentanaValvulas() = ControlValvulas();
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        Ganchos().DibujaMapa = [this] { ++dibujos; };
        auto& v = red().ValvulasRegulacion[1];
        // Ks 4000 is well above the minimum for 0.1 m (about 826), so a form accepted without
        // edits passes the check.
        v.Tipo = 0, v.PresiónConsigna = 30, v.CaudalLímite = 0.01f, v.Ks = 4000, v.Diámetro = 0.1f;
    }
    void TearDown() override {
        // The hooks capture this fixture and must not outlive it.
        Ganchos() = Enganches{};
        // Also drops a Muestra callback that captured a test's local variables.
        VentanaValvulas() = ControlValvulas();
        red() = Red{};
        estado() = EstadoPrograma{};
    }
    // Opens valve `indice` in use `donde` (modeless: the form returns at once).
    ControlValvulas& Abre(int donde, int indice = 1) {
        Valvus::sacaventanavalvula(donde, indice);
        return VentanaValvulas();
    }
    void Selecciona(std::initializer_list<int> indices) {
        Red& r = red();
        r.ElementosSeleccionados.clear();
        r.NumElementosSeleccionados = 0;
        for (int i : indices)
            AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados,
                     CodigoTipoElemento::ValvulaRegulacion, i);
    }
    // Valve 2 copies valve 1 and differs only in its Id, so one set of expected values serves for
    // both.
    void DosValvulas() {
        Red& r = red();
        r.ValvulasRegulacion[2] = r.ValvulasRegulacion[1];
        r.ValvulasRegulacion[2].Id = "VALV2";
        r.NumValvulasRegulacion = 2;
        Selecciona({1, 2});
    }
    std::vector<std::string> deshacer;
    int dibujos = 0;
    UiGuion ui;
};

TEST_F(DialogoValvulas, KsMinimoDelDiametro) {
    // The figure agrees with 8/(π²·g·d⁴) for g = 9.81 and d = 0.1.
    EXPECT_NEAR(KsMinimoValvula(0.1f), 826.27f, 0.01f);
    auto& c = Abre(1);
    // The title carries the Id with its padding: five letters and five blanks.
    EXPECT_EQ(c.f.Titulo, "Válvula VALV1     ");
    EXPECT_EQ(c.f.Text1.texto, "30");
    // Just under the limit: 826 < 826.2686, so the form stays open. The 900 typed later passes.
    c.CambiaTexto(c.f.Text2, "826");
    c.Aceptar();
    EXPECT_TRUE(c.f.Visible);
    EXPECT_EQ(ui.Ultimo(), " Para un diámetro de 0,1 m,Ks no puede ser inferior a 826,2686");
    EXPECT_EQ(c.f.foco, "Text2");
    EXPECT_TRUE(deshacer.empty()); // no undo point on a refusal
    c.CambiaTexto(c.f.Text2, "900");
    c.Aceptar();
    EXPECT_FALSE(c.f.Visible);
    EXPECT_EQ(red().ValvulasRegulacion[1].Ks, 900);
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en Ventana Válvula"});
}

TEST_F(DialogoValvulas, CambioDeTipoGuardaLaConsignaEnSuCampo) {
    auto& c = Abre(1);
    // Text1 serves either set point. With type 2 its 0,05 goes to CaudalLímite, and the stored
    // pressure stays at 30.
    c.EligeTipo(2);
    EXPECT_EQ(c.f.Label3, "Caudal límite");
    EXPECT_EQ(c.f.Label4, "m3/s");
    c.CambiaTexto(c.f.Text1, "0,05");
    c.CambiaTexto(c.f.Text3, "");
    c.Aceptar();
    const auto& v = red().ValvulasRegulacion[1];
    EXPECT_EQ(v.Tipo, 2);
    EXPECT_EQ(v.CaudalLímite, 0.05f);
    EXPECT_EQ(v.PresiónConsigna, 30);
    // An emptied comment is stored as a "--" mark, not as blank text.
    EXPECT_EQ(v.Comentario.Recortado(), "--");
}

TEST_F(DialogoValvulas, RechazosEnOrden) {
    struct Caso {
        const char *d, *ks, *consigna;
        int tipo;
        const char* mensaje;
    };
    // A diameter of 0 must be refused before any minimum Ks is worked out from it. A Ks of 0 is
    // also under that minimum, yet gets the plain "no válido" message.
    for (const Caso& k :
         {Caso{"0", "900", "30", 0, "Diámetro no válido"}, Caso{"x", "900", "30", 0, "Diámetro no válido"},
          Caso{"0,1", "0", "30", 0, "Valor de Ks no válido"},
          Caso{"0,1", "900", "0", 0, "Presión de consigna no válida"},
          Caso{"0,1", "900", "-1", 2, "Caudal límite no válido"}}) {
        auto& c = Abre(1);
        c.CambiaTexto(c.f.Text5, k.d);
        c.CambiaTexto(c.f.Text2, k.ks);
        c.CambiaTexto(c.f.Text1, k.consigna);
        // Chosen after typing: the -1 must survive the change of type to be refused as a flow
        // limit.
        c.EligeTipo(k.tipo);
        c.Aceptar();
        EXPECT_TRUE(c.f.Visible);
        EXPECT_EQ(ui.Ultimo(), k.mensaje);
    }
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(DialogoValvulas, InvertirUnaVezCambiaLosExtremosDosVecesNo) {
    // A copy, since the record itself is about to be edited.
    const auto antes = red().ValvulasRegulacion[1];
    auto& c = Abre(1);
    c.Invierte();
    c.Invierte();
    c.Aceptar();
    EXPECT_EQ(red().ValvulasRegulacion[1].TipoNodoInicial, antes.TipoNodoInicial);
    // The double swap left valve 1 as it was, so antes describes both valves from here on.
    DosValvulas();
    // Use 2 stores to the whole selection, though the form opens on valve 1.
    auto& d = Abre(2);
    d.Invierte();
    d.Aceptar();
    for (int i : {1, 2}) {
        EXPECT_EQ(red().ValvulasRegulacion[i].TipoNodoInicial, antes.TipoNodoFinal);
        EXPECT_EQ(red().ValvulasRegulacion[i].IndNodoFinal, antes.IndNodoInicial);
    }
    // The ends change on both valves, but each keeps its own Id.
    EXPECT_EQ(red().ValvulasRegulacion[2].Id.Recortado(), "VALV2");
}

// In use 4 a box left empty means "keep each valve's value".
TEST_F(DialogoValvulas, ParcialSoloLoEscrito) {
    DosValvulas();
    auto& c = Abre(4);
    EXPECT_TRUE(c.f.Text4Gris);
    EXPECT_EQ(c.f.tipos, -1);
    c.CambiaTexto(c.f.Text5, "0,2");
    c.Aceptar();
    // A diameter cannot be changed alone: with Ks empty the store is refused.
    EXPECT_EQ(ui.Ultimo(), "Valor de Ks no válido");
    c.CambiaTexto(c.f.Text5, "");
    c.CambiaTexto(c.f.Text3, "nota");
    c.Aceptar();
    EXPECT_FALSE(c.f.Visible);
    for (int i : {1, 2}) {
        EXPECT_EQ(red().ValvulasRegulacion[i].Comentario.Recortado(), "nota");
        EXPECT_EQ(red().ValvulasRegulacion[i].Ks, 4000);
        EXPECT_EQ(red().ValvulasRegulacion[i].Diámetro, 0.1f);
    }
}

TEST_F(DialogoValvulas, ValvulaCambiadaMientrasEstaAbierta) {
    auto& c = Abre(1);
    // Same index, different valve: the name gives the change away.
    red().ValvulasRegulacion[1].Id = "OTRA";
    c.Aceptar();
    EXPECT_EQ(ui.Ultimo(), "La válvula ha cambiado o ya no existe; no se han guardado los cambios.");
    EXPECT_TRUE(deshacer.empty());
    // With the name restored, only the count of 0 can cause the second refusal.
    red().ValvulasRegulacion[1].Id = "VALV1";
    red().NumValvulasRegulacion = 0;
    c.Aceptar();
    EXPECT_EQ(ui.Ultimo(), "La válvula ha cambiado o ya no existe; no se han guardado los cambios.");
}

TEST_F(DialogoValvulas, CreaConDefectosYExtremos) {
    NuevoElementoMapa n;
    n.Tipo = CodigoTipoElemento::ValvulaRegulacion;
    n.TipoNodoInicial = 0, n.IndNodoInicial = 1, n.IdNodoInicial = "N1";
    n.TipoNodoFinal = 0, n.IndNodoFinal = 2, n.IdNodoFinal = "N2";
    n.IdPropuesto = "VALV2";
    bool modal = false;
    // Plays the user while creavalvula is showing the form, so the defaults are checked and
    // accepted before that call returns.
    VentanaValvulas().Muestra = [&](bool m) {
        modal = m;
        auto& c = VentanaValvulas();
        EXPECT_EQ(c.f.Text5.texto, "0,1");
        EXPECT_EQ(c.f.Text2.texto, "4000");
        EXPECT_EQ(c.f.Text1.texto, "30");
        EXPECT_EQ(c.f.Label9, "N1");
        c.Aceptar();
    };
    Valvus::creavalvula(n);
    EXPECT_TRUE(modal);
    Red& r = red();
    // Stops here if nothing was added, before slot 2 is read.
    ASSERT_EQ(r.NumValvulasRegulacion, 2);
    EXPECT_EQ(r.ValvulasRegulacion[2].Id.Recortado(), "VALV2");
    EXPECT_EQ(r.ValvulasRegulacion[2].IndNodoFinal, 2);
    EXPECT_EQ(r.ValvulasRegulacion[2].Anotacion, "-9Z8Y7X");
    EXPECT_EQ(r.TipoElementoActual, CodigoTipoElemento::ValvulaRegulacion);
}

// A comment the network file cannot hold is refused where it is typed.
TEST_F(DialogoValvulas, ComentarioQueElFicheroNoAdmite) {
    const RegValvulaRegulacion antes = red().ValvulasRegulacion[1];
    auto& c = Abre(1);
    c.CambiaTexto(c.f.Text3, "Pozo ő→Ω 5");
    c.Aceptar();
    EXPECT_TRUE(c.f.Visible);
    EXPECT_EQ(ui.Ultimo(), ficheros::MensajeComentarioNoGuardable);
    EXPECT_EQ(c.f.foco, "Text3");
    EXPECT_TRUE(deshacer.empty());
    // Compares the whole record, so a partial store would show too.
    EXPECT_EQ(red().ValvulasRegulacion[1], antes);
}

} // namespace
