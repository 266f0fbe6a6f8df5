// The pump dialog and the curve-fit dialog without a display: the head curve
// checks, the stored maximum flow, the curve tabs' points, fits, derivations
// and chart samples, the curve-fit dialog's two fits and its receivers.
#include "VentanaAjuste.h"
#include "VentanaBomba.h"

#include "Ajustes.h"
#include "Enganches.h"
#include "KORBA.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "bomba_curva.h"
#include "ficheros_red.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

// Plays a user at the pump dialog and the curve-fit dialog by installing a Muestra callback that
// runs when the dialog would be shown. Text goes in through CambiaTexto, and Aceptar either stores
// into the network's pump and closes, or leaves a message in `ui` and the dialog visible. The
// network, settings, hooks and both dialog controls are global, so SetUp and TearDown rebuild them
// around each test. Pump 1 starts with the head curve H = 50 - 1000·Q², which reaches zero at Q =
// √0.05 = 0.2236, the maximum flow expected in several tests.
class DialogoBomba : public ::testing::Test {
  protected:
    void SetUp() override {
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
        ajustes().densidad = 1000;
        Ganchos() = Enganches{};
        KORBA::VentanasKorba() = {};
        VentanaBomba() = ControlBomba();
        VentanaAjuste() = ControlAjuste();
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        auto& b = red().Bombas[1];
        b.Diámetro = 0.2f, b.A = -1000, b.B = 0, b.C = 50;
    }
    void TearDown() override {
        Ganchos() = Enganches{};
        VentanaBomba() = ControlBomba();
        VentanaAjuste() = ControlAjuste();
        red() = Red{};
        estado() = EstadoPrograma{};
        ajustes() = Ajustes{};
    }
    // Opens pump 1 in use `donde`; `edita` plays the user, then "Aceptar" once.
    bool Acepta(int donde, const std::function<void(ControlBomba&)>& edita) {
        ControlBomba& c = VentanaBomba();
        bool cerrado = false;
        // The callback refers to locals of this call, so it must not run after Acepta returns;
        // each later opening installs its own.
        c.Muestra = [&] {
            edita(c);
            c.Aceptar();
            // Read before Cancelar, so the result reflects what Aceptar did and nothing else.
            cerrado = !c.f.Visible;
            c.Cancelar();
        };
        Bomba::sacaventanabomba(donde, 1);
        return cerrado;
    }
    // Enters one point on tab `k` as typed text, hence the decimal comma. A refused point shows
    // only through `ui` and the unchanged list.
    static void Punto(ControlBomba& c, int k, const char* q, const char* v) {
        c.CambiaTexto(c.f.t[static_cast<std::size_t>(k)].q, q);
        c.CambiaTexto(c.f.t[static_cast<std::size_t>(k)].v, v);
        c.Anade(k);
    }
    std::vector<std::string> deshacer;
    UiGuion ui;
};

TEST(Solucion, RaicesDeLaCurva) {
    bomba::CurvaSinSolucion = 0;
    EXPECT_NEAR(bomba::Solucion(-1000, 0, 50), 0.2236f, 1e-4f);
    // Q² + 1 has no real root, so the result is 0 and the flag becomes -1; the returned 0 alone
    // would not reveal the failure.
    EXPECT_EQ(bomba::Solucion(1, 0, 1), 0);
    EXPECT_EQ(bomba::CurvaSinSolucion, -1);
    bomba::CurvaSinSolucion = 0;
    // With A = 0 the equation is linear, 2·Q + 4 = 0, and the negative root is returned as it is.
    EXPECT_EQ(bomba::Solucion(0, 2, 4), -2);
}

// The maximum flow is derived from A, B and C on saving, even when the user edits nothing.
TEST_F(DialogoBomba, CaudalMaximoDeLaCurvaAlGuardar) {
    EXPECT_TRUE(Acepta(1, [](ControlBomba& c) { EXPECT_EQ(c.f.Titulo, "Bomba BOM1      "); }));
    EXPECT_NEAR(red().Bombas[1].DatosCurva[4], 0.2236f, 1e-4f);
    EXPECT_EQ(red().Bombas[1].Comentario.Recortado(), "=");
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en Ventana Bomba"});
}

TEST_F(DialogoBomba, ParametrosDeLaCurva) {
    EXPECT_FALSE(Acepta(1, [](ControlBomba& c) {
        // Starts on another tab to prove that the failed check brings the dialog back to tab 0.
        c.f.pestana = 2;
        c.CambiaTexto(c.f.a, "0");
    }));
    EXPECT_EQ(ui.Ultimo(), "Parámetro A no válido. Debe ser negativo");
    EXPECT_EQ(VentanaBomba().f.pestana, 0);
    // Reopening loads the fields from the stored pump, so the A = 0 refused above is gone and the
    // check on C is the one that fails.
    EXPECT_FALSE(Acepta(1, [](ControlBomba& c) { c.CambiaTexto(c.f.c, "-1"); }));
    EXPECT_EQ(ui.Ultimo(), "Parámetro C no válido. Debe ser positivo");
    // B > 0 asks; "Cancelar" stores nothing and leaves the dialog open.
    ui.respuestas.push_back(Respuesta::Cancelar);
    EXPECT_FALSE(Acepta(1, [](ControlBomba& c) { c.CambiaTexto(c.f.b, "0,5"); }));
    EXPECT_EQ(ui.Ultimo(), "Si B es positivo puede que no\n\rconverja el método de cálculo.\n\r¿Desea "
                           "continuar con este valor?");
    EXPECT_EQ(red().Bombas[1].B, 0);
    EXPECT_TRUE(deshacer.empty());
    // Answers are queued before the dialog opens, because the question is asked inside Aceptar.
    ui.respuestas.push_back(Respuesta::Aceptar);
    EXPECT_TRUE(Acepta(1, [](ControlBomba& c) { c.CambiaTexto(c.f.b, "0,5"); }));
    EXPECT_EQ(red().Bombas[1].B, 0.5f);
}

TEST_F(DialogoBomba, CurvaNPSHRAjustadaSeGuardaTrasUnRechazo) {
    ControlBomba& c = VentanaBomba();
    int veces = 0;
    c.Muestra = [&] {
        // The three points lie exactly on 5 - 50·Q - 5000·Q²: at 0.01 that is 5 - 0.5 - 0.5 = 4,
        // and at 0.02 it is 5 - 1 - 2 = 2. The fit must recover these coefficients.
        Punto(c, NPSHR, "0", "5");
        Punto(c, NPSHR, "0,01", "4");
        Punto(c, NPSHR, "0,02", "2");
        EXPECT_EQ(c.f.t[NPSHR].lista.lineas[1], "Q = 0,01; H = 4");
        c.Ajusta(NPSHR);
        EXPECT_NEAR(c.Curva[NPSHR][1], -50, 0.5);
        EXPECT_FALSE(c.f.t[NPSHR].grafico.curva.empty());
        EXPECT_EQ(c.f.t[NPSHR].grafico.puntos.size(), 3u);
        // A value of 0 here makes the first Aceptar fail; the second must still store the curve
        // fitted before the refusal.
        c.CambiaTexto(c.f.dasp, "0");
        c.Aceptar();
        ++veces;
        EXPECT_TRUE(c.f.Visible);
        c.CambiaTexto(c.f.dasp, "0,2");
        c.Aceptar();
        EXPECT_FALSE(c.f.Visible);
    };
    Bomba::sacaventanabomba(1, 1);
    // Without this count the expectations inside the callback could be skipped unnoticed if the
    // dialog were not shown.
    EXPECT_EQ(veces, 1);
    // The constant and the squared term of the working curve, indexes 0 and 2, land in DatosCurva
    // 1 and 3.
    EXPECT_NEAR(red().Bombas[1].DatosCurva[1], 5, 1e-3);
    EXPECT_NEAR(red().Bombas[1].DatosCurva[3], -5000, 20);
    EXPECT_EQ(c.Curva[NPSHR][0], 0); // the working curves are reset when the dialog closes
}

TEST_F(DialogoBomba, PuntosRechazadosYElPunto52) {
    ControlBomba& c = VentanaBomba();
    Punto(c, Rendimiento, "0,1", "100");
    // 100 sits on the upper limit and 100,5 lies just past it; the message and the red field
    // belong to this second point.
    Punto(c, Rendimiento, "0,1", "100,5");
    EXPECT_EQ(ui.Ultimo(), "El rendimiento ha de ser positivo, y dentro del rango 1 a 100");
    EXPECT_TRUE(c.f.t[Rendimiento].v.roja);
    Punto(c, Potencia, "-1", "1");
    EXPECT_EQ(ui.Ultimo(), "Q debe ser positivo");
    for (int i = 0; i < 50; ++i)
        Punto(c, NPSHR, "0,1", "1");
    Punto(c, NPSHR, "0,1", "1");
    // Still the message of the refused power point: the 51st point was taken without raising one
    // of its own.
    EXPECT_EQ(ui.Ultimo(), "Q debe ser positivo");
    EXPECT_EQ(c.f.t[NPSHR].lista.p.size(), 51u);
    Punto(c, NPSHR, "0,1", "1");
    EXPECT_EQ(ui.Ultimo(), "No se admiten más de 51 puntos");
    EXPECT_EQ(c.f.t[NPSHR].lista.p.size(), 51u);
    // Three points of one flow: the fit is refused and nothing changes.
    c.Ajusta(NPSHR);
    EXPECT_EQ(ui.Ultimo(), "No es posible hacer el ajuste con estos puntos");
}

TEST_F(DialogoBomba, PotenciaDerivadaDelRendimiento) {
    ControlBomba& c = VentanaBomba();
    c.CambiaTexto(c.f.a, "-1000");
    c.CambiaTexto(c.f.b, "0");
    c.CambiaTexto(c.f.c, "50");
    // The expected flows equal 0.3/3, 2·0.3/3 and 0.3/7, so the generated list is not in ascending
    // order of flow.
    c.CaudalMaximoBomba = 0.3f;
    c.mayorvalR = 0.45f;
    // A constant efficiency of 75 % keeps the expected power easy to check by hand. At Q = 0.1 the
    // head is 50 - 1000·0.01 = 40, the density is the 1000 set in SetUp, and the factor 100/75
    // divides by the efficiency.
    c.Curva[Rendimiento] = {75, 0, 0};
    c.DibujarPotenciaSometidaARendimiento();
    const auto& p = c.f.t[Potencia].lista.p;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].Q, 0.1f, 1e-6);
    EXPECT_NEAR(p[1].Q, 0.2f, 1e-6);
    EXPECT_NEAR(p[2].Q, 0.042857f, 1e-6);
    // 1000 · 0,1 · 40 · 100 · 9,8 / 75 / 1000
    EXPECT_NEAR(p[0].Y, 52.27f, 0.01f);
    // Shows that the power curve was fitted as well; the first two coefficients are enough because
    // drawing a power curve sets its squared term to 0.
    EXPECT_NE(c.Curva[Potencia][0] + c.Curva[Potencia][1], 0);
    // Deleting a power point empties the efficiency curve too; NPSHR keeps its own.
    c.Curva[NPSHR] = {1, 2, 3};
    // Elimina acts on the selected row, and afterwards `eliminar` is off again.
    c.Selecciona(Potencia, 1);
    c.Elimina(Potencia);
    EXPECT_EQ(c.f.t[Potencia].lista.p.size(), 2u);
    EXPECT_EQ(c.Curva[Rendimiento], (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(c.Curva[NPSHR][0], 1);
    EXPECT_FALSE(c.f.t[Potencia].lista.eliminar);
}

TEST_F(DialogoBomba, MuestrasHastaElCaudalMaximo) {
    ControlBomba& c = VentanaBomba();
    c.dedonde = 1;
    c.CaudalMaximoBomba = 0;
    std::array<float, 3> potencia{10, -100, -1000}; // a positive root
    // The array is passed by reference and changed in place. With a maximum flow of 0 the chart
    // gets a single sample, at Q = 0, even though this parabola has a positive root.
    c.DibujaCurva(potencia, Potencia);
    EXPECT_EQ(potencia[2], 0); // the power parabola becomes linear
    ASSERT_EQ(c.f.t[Potencia].grafico.curva.size(), 1u);
    EXPECT_EQ(c.f.t[Potencia].grafico.curva[0].Q, 0);
    c.CaudalMaximoBomba = 0.1f;
    std::array<float, 3> npshr{5, -50, -5000};
    c.DibujaCurva(npshr, NPSHR);
    const auto& m = c.f.t[NPSHR].grafico.curva;
    ASSERT_FALSE(m.empty());
    // Sampling stops at the pump's maximum flow.
    EXPECT_LE(m.back().Q, 0.1f);
    EXPECT_FLOAT_EQ(m[1].Y, 5 - 50 * m[1].Q - 5000 * m[1].Q * m[1].Q);
}

TEST_F(DialogoBomba, ParcialCompruebaTodasLasBombasYRecalculaSuCaudal) {
    Red& r = red();
    r.Bombas[2] = r.Bombas[1];
    r.Bombas[2].Id = "BOM2";
    // Q² + 50 = 0 has no real root. Pump 2 is not selected, yet it blocks the store, because this
    // use checks every pump in the network.
    r.Bombas[2].A = 1; // no positive root
    r.NumBombas = 2;
    r.ElementosSeleccionados.clear();
    r.NumElementosSeleccionados = 0;
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, CodigoTipoElemento::Bomba, 1);
    EXPECT_FALSE(Acepta(4, [](ControlBomba& c) { c.CambiaTexto(c.f.c, "60"); }));
    // The Id appears in the message padded with blanks to ten characters.
    EXPECT_EQ(ui.Ultimo(), "Parametros A, B, C no válidos para la bomba" + std::string("BOM2      "));
    r.Bombas[2].A = -2000;
    EXPECT_TRUE(Acepta(4, [](ControlBomba& c) { c.CambiaTexto(c.f.c, "60"); }));
    EXPECT_EQ(r.Bombas[1].C, 60);
    // Only the selected pump takes the new C, but both maximum flows are recomputed: √(60/1000)
    // for pump 1 and √(50/2000) for pump 2.
    EXPECT_EQ(r.Bombas[2].C, 50);
    EXPECT_NEAR(r.Bombas[1].DatosCurva[4], std::sqrt(0.06f), 1e-4);
    EXPECT_NEAR(r.Bombas[2].DatosCurva[4], std::sqrt(0.025f), 1e-4);
}

TEST_F(DialogoBomba, CurvaAjustadaVuelveALaBombaYConservaLasPestanas) {
    ControlBomba& b = VentanaBomba();
    ControlAjuste& a = VentanaAjuste();
    // This callback runs nested inside the pump's own: AjustarCurva opens the fit dialog while the
    // pump dialog is still showing.
    a.Muestra = [&] {
        // The points lie on 50 - 1000·Q², for example 50 - 1000·0.04 = 10 at Q = 0.2, so the fit
        // must return the starting curve.
        for (auto [q, h] : {std::pair{"0", "50"}, {"0,1", "40"}, {"0,2", "10"}}) {
            a.CambiaTexto(a.f.q, q);
            a.CambiaTexto(a.f.h, h);
            a.Anade();
        }
        EXPECT_EQ(a.f.Label4, "3 pares de puntos");
        a.Ajusta();
        EXPECT_NEAR(a.cf3, -1000, 1);
        EXPECT_NEAR(a.f.grafico.finEje, 0.2236f, 1e-3);
        // The fit hands its maximum flow to the pump dialog at once, before its own Aceptar.
        EXPECT_NEAR(b.CaudalMaximoBomba, 0.2236f, 1e-3);
        a.Aceptar();
    };
    b.Muestra = [&] {
        Punto(b, NPSHR, "0,1", "3");
        b.AjustarCurva();
        EXPECT_EQ(a.f.Label1, "Ajuste parabólico");
        EXPECT_EQ(b.VieneDeAjuste, -1);
        // Plays the pump window becoming active again. VieneDeAjuste at -1 marks a return from the
        // fit, so the points typed on the tabs are not reloaded away.
        b.Activa();
        EXPECT_EQ(b.f.t[NPSHR].lista.p.size(), 1u); // kept on return from the fit
        EXPECT_NEAR(*kit::Numero(b.f.a), -1000, 1);
        b.Aceptar();
    };
    Bomba::sacaventanabomba(1, 1);
    EXPECT_NEAR(red().Bombas[1].A, -1000, 1);
    EXPECT_NEAR(red().Bombas[1].C, 50, 0.01);
}

TEST_F(DialogoBomba, AjustePotencialAlEditorYSoloDeSuForma) {
    ControlAjuste& a = VentanaAjuste();
    std::string ks, n;
    // Receives the fit as text, coefficient first and exponent second; both strings stay empty
    // until a power-law result is accepted.
    a.RecibePotencial = [&](const std::string& k, const std::string& e) { ks = k, n = e; };
    a.Muestra = [&] {
        a.CambiaTexto(a.f.q, "0");
        // The power-law fit refuses a flow of 0, whereas the parabolic fit above accepts one.
        a.CambiaTexto(a.f.h, "1");
        a.Anade();
        EXPECT_EQ(ui.Ultimo(), "Q debe ser positivo");
        a.Aceptar(); // no power-law result yet: nothing written
    };
    a.FormaResultado = 0;
    a.Abre(1);
    EXPECT_TRUE(ks.empty());
    a.Muestra = [&] {
        EXPECT_EQ(a.f.Label1, "Ajuste potencial");
        // Doubling Q multiplies H by 4, so the exponent is 2 and the coefficient is 2/0.01² =
        // 20000.
        for (auto [q, h] : {std::pair{"0,01", "2"}, {"0,02", "8"}}) {
            a.CambiaTexto(a.f.q, q);
            a.CambiaTexto(a.f.h, h);
            a.Anade();
        }
        a.Ajusta();
        EXPECT_FALSE(a.f.Label11Visible);
        EXPECT_EQ(a.f.grafico.puntos.back().Q, 0); // the origin shows as a point
        a.Aceptar();
    };
    a.Abre(1);
    EXPECT_LE(ks.size(), 8u);
    // The coefficient arrives cut to at most eight characters, which is why the comparison allows
    // a margin.
    EXPECT_NEAR(*kit::Numero(ks), 20000, 2);
    EXPECT_EQ(n, "2");
}

// A comment the network file cannot hold is refused where it is typed.
TEST_F(DialogoBomba, ComentarioQueElFicheroNoAdmite) {
    // A copy, not a reference: the whole record is compared after the refusal, so a partial store
    // would show.
    const RegBomba antes = red().Bombas[1];
    EXPECT_FALSE(Acepta(1, [](ControlBomba& c) { c.CambiaTexto(c.f.Text2, "Pozo ő→Ω 5"); }));
    EXPECT_EQ(ui.Ultimo(), ficheros::MensajeComentarioNoGuardable);
    EXPECT_EQ(VentanaBomba().f.foco, "Text2");
    EXPECT_TRUE(deshacer.empty());
    EXPECT_EQ(red().Bombas[1], antes);
}

} // namespace
