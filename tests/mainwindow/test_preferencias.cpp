// The preferences controller, without a display.
#include "../model/CarpetaTrabajoPropia.h"
#include "Enganches.h"
#include "ParametrosCalculo.h"
#include "Preferencias.h"
#include "Red.h"
#include "UiGuion.h"
#include "VarMdb.h"
#include "VentanaAjuste.h"

#include <gtest/gtest.h>

using namespace ombrex;
namespace bdi = ombrex::BaseDatosInicializacion;
using preferencias::ControlPreferencias;
using preferencias::FormularioPreferencias;

namespace {

// Runs the controller on default settings in a working folder of its own. The hook that saves undo
// points is replaced by one that records them, so tests can tell how many were taken and when.
class Preferencias : public ::testing::Test {
  protected:
    // The settings are reset before Abre, because opening copies them into the form.
    void SetUp() override {
        ajustes() = Ajustes{};
        Opciones() = OpcionesCalculo{};
        // Keeps the label of the undo point and the value of maxiter at that moment. If the store
        // ran first, maxiterEnPunto would already hold the new value.
        Ganchos().GuardaEstado = [this](const std::string& a) {
            acciones.push_back(a);
            // The undo point must see the values as they were.
            maxiterEnPunto = ajustes().maxiter;
        };
        c.Abre(preferencias::Nodos);
        // Drops what opening may have said, so a test counts the messages of its own steps.
        ui.dichos.clear();
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and must not outlive it.
        Ganchos().GuardaEstado = nullptr;
        ajustes() = Ajustes{};
        Opciones() = OpcionesCalculo{};
    }
    // The settings database's current maxiter.
    static std::string MaxiterGuardado() {
        // The database is opened for this one read and closed again, so the controller's own reads
        // and writes do not find it open.
        bdi::AbreVar();
        std::string v = bdi::LeeVariable("maxiter");
        bdi::CierraVar();
        return v;
    }

    // Declared first, so the private folder exists before the controller is built and goes away
    // after it.
    prueba::CarpetaTrabajoPropia trabajo{"ombrex_pref_"};
    UiGuion ui;
    ControlPreferencias c;
    std::vector<std::string> acciones;
    // -1 stands for no undo point taken yet.
    float maxiterEnPunto = -1;
};

TEST_F(Preferencias, OpeningLoadsEveryFieldFromItsSetting) {
    auto& a = ajustes();
    a.maxiter = 60;
    a.DefP2 = 0.6f;
    a.tipoperdidas = 2;
    a.tipoerror = 2;
    a.tipoini = 3;
    a.PrEti[3] = "HI";
    a.groslin = 3;
    a.Flechicas = 1;
    Opciones().CrearFicheroIteraciones = true;
    c.Abre(preferencias::Parametros);
    EXPECT_EQ(c.f.Text1.texto, "60");
    // Numbers are shown with a decimal comma and without float noise: 0.6f gives "0,6".
    EXPECT_EQ(c.f.tpr[1].texto, "0,6");
    EXPECT_EQ(c.f.tipoperdidas, 2);
    // The form counts these options from 0 and the settings from 1: tipoerror 2 shows as ed 1 and
    // tipoini 3 as tin 2. tipoperdidas is copied without a shift.
    EXPECT_EQ(c.f.ed, 1);
    EXPECT_EQ(c.f.tin, 2);
    EXPECT_EQ(c.f.eti[3].texto, "HI");
    EXPECT_EQ(c.f.groslin, 3);
    EXPECT_TRUE(c.f.FleSen);
    EXPECT_TRUE(c.f.fichite);
    EXPECT_EQ(c.f.pestana, preferencias::Parametros);
    EXPECT_EQ(c.f.ColoresPreferencias[4], a.colordefondo);
    EXPECT_TRUE(c.f.Visible);
    // Ctrl+Tab from the last tab goes to the first.
    c.VisiblePanel(preferencias::Visualizacion);
    c.SiguientePestana();
    EXPECT_EQ(c.f.pestana, preferencias::Nodos);
}

TEST_F(Preferencias, ATickedBifurcationSettingShowsItsNoteOnLoad) {
    ajustes().PerdidasBifurcaciones = 1;
    c.Abre(preferencias::Caracteristicas);
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].icono, Icono::Informacion);
    EXPECT_EQ(ui.Ultimo(), "Se contemplan pérdidas en bifurcaciones con tres conducciones, \n"
                           "no se contemplan casos con cuatro o más.");
    // Already ticked: loading again says nothing; unticking and ticking says it again.
    c.PonValores();
    EXPECT_EQ(ui.dichos.size(), 1u);
    // Clearing the tick says nothing, so the total of 2 comes from the first load and from ticking
    // again.
    c.PonBifurcaciones(false);
    c.PonBifurcaciones(true);
    EXPECT_EQ(ui.dichos.size(), 2u);
}

// One field set to one text; what the store answers and which message.
TEST_F(Preferencias, EachFieldIsCheckedByItsRule) {
    struct Caso {
        // A pointer to a member, not to a box: it names the field and is applied to the form of
        // the moment, after Abre has reloaded it.
        kit::Caja FormularioPreferencias::*caja;
        std::size_t indice; // for the arrays, through `enArreglo`
        const char* texto;
        const char* mensaje; // "" accepted
    };
    using F = FormularioPreferencias;
    // The iteration count must be a whole number from 1 to 99. For the other fields the rows try
    // the edge of the rule: 0 passes for Text8 but not for Text3, and a negative elevation in t1
    // is valid.
    const Caso casos[] = {
        {&F::Text1, 0, "99", ""},
        {&F::Text1, 0, "100", "Número de iteraciones no válido"},
        {&F::Text1, 0, "0", "Número de iteraciones no válido"},
        {&F::Text1, 0, "2,5", "Número de iteraciones no válido"},
        {&F::Text1, 0, "", "Número de iteraciones no válido"},
        {&F::Text1, 0, "1", ""},
        {&F::Text3, 0, "0", "Tolerancia no válida"},
        {&F::Text4, 0, "-1", "Error dinámico no válido"},
        {&F::Text6, 0, "0", "Valor de inicialización no válido"},
        {&F::Text7, 0, "0", "Coeficiente de relajación no válido"},
        {&F::Text8, 0, "0", ""},
        {&F::Text8, 0, "-0,1", "Coeficiente de condicionado no válido"},
        {&F::Text2, 0, "0", "Viscosidad no válida"},
        {&F::Text5, 0, "abc", "Densidad no válida"},
        {&F::Text9, 0, "0", "Presión de Vapor no válida"},
        {&F::Text9, 0, "-3", "Presión de Vapor no válida"},
        {&F::t1, 0, "-5", ""},
        {&F::t1, 0, "x", "Valor de la Cota no válida"},
        {&F::t2, 0, "-1", ""},
        {&F::T3, 0, "", "Altura de presión no válida"},
        {&F::Diame, 0, "0", "Diámetro no válido"},
        {&F::Rugo, 0, "", "Rugosidad no válida"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.texto) + " -> " + k.mensaje);
        // Reopening reloads the boxes from the settings, so a wrong text from the previous case
        // cannot be the one reported.
        c.Abre(preferencias::Nodos);
        ui.dichos.clear();
        acciones.clear();
        kit::Caja& caja = c.f.*k.caja;
        c.CambiaTexto(caja, k.texto);
        // An empty message in the table means the text is accepted, and then the last message
        // heard must be empty too.
        const bool valido = *k.mensaje == 0;
        EXPECT_EQ(c.Aplicar(), valido);
        EXPECT_EQ(ui.Ultimo(), k.mensaje);
        EXPECT_EQ(caja.roja, !valido);
        if (!valido) {
            // A refusal leads the user to the field: the box turns red, takes the focus and its
            // tab comes to the front.
            EXPECT_EQ(c.f.foco, caja.nombre);
            EXPECT_EQ(c.f.pestana, caja.pestana);
            EXPECT_EQ(ui.dichos.back().icono, Icono::Aviso);
        }
        // An accepted text takes one undo point; a refused one must take none.
        EXPECT_EQ(acciones.size(), valido ? 1u : 0u);
    }
}

TEST_F(Preferencias, ArrayFieldsAreCheckedByTheirRule) {
    struct Caso {
        // A box inside an array cannot be named by a pointer to a member box, so each case brings
        // a function that picks it from the form.
        std::function<kit::Caja&(FormularioPreferencias&)> caja;
        const char* texto;
        const char* mensaje;
    };
    // The rows show where a negative number is valid, such as "-2" in tpr[1] or "-3000" in tbo[1],
    // and where even 0 is refused, such as the section in ba[1].
    const Caso casos[] = {
        {[](auto& f) -> kit::Caja& { return f.tpr[1]; }, "-2", ""},
        {[](auto& f) -> kit::Caja& { return f.tpr[2]; }, "z", "Parámetro no válido"},
        {[](auto& f) -> kit::Caja& { return f.ba[0]; }, "-1", ""},
        {[](auto& f) -> kit::Caja& { return f.ba[1]; }, "0", "Sección no válida"},
        {[](auto& f) -> kit::Caja& { return f.ba[2]; }, "0", "Nivel máximo no válido"},
        {[](auto& f) -> kit::Caja& { return f.ba[3]; }, "-1", "Nivel mínimo no válido"},
        {[](auto& f) -> kit::Caja& { return f.ba[4]; }, "-1", "Nivel inicial no válido"},
        {[](auto& f) -> kit::Caja& { return f.reg[0]; }, "-30", ""},
        {[](auto& f) -> kit::Caja& { return f.reg[1]; }, "q", "Caudal limitado no válido"},
        {[](auto& f) -> kit::Caja& { return f.reg[2]; }, "0", "Ks no válido"},
        {[](auto& f) -> kit::Caja& { return f.reg[3]; }, "-2", ""},
        {[](auto& f) -> kit::Caja& { return f.tbo[0]; }, "0", "Diámetro de bomba no válido"},
        {[](auto& f) -> kit::Caja& { return f.tbo[1]; }, "-3000", ""},
        {[](auto& f) -> kit::Caja& { return f.tbo[3]; }, "", "Coeficiente C de bomba no válido"},
        {[](auto& f) -> kit::Caja& { return f.temi[0]; }, "-4", ""},
        {[](auto& f) -> kit::Caja& { return f.temi[2]; }, "0", "Rugosidad no válida"},
        {[](auto& f) -> kit::Caja& { return f.tval[1]; }, "0", "Ks no válida"},
        {[](auto& f) -> kit::Caja& { return f.tval[2]; }, "-10", ""},
        {[](auto& f) -> kit::Caja& { return f.tval[3]; }, "0", "Caudal límite no válido"},
        {[](auto& f) -> kit::Caja& { return f.Text10[1]; }, "0", "Rugosidad del gotero no válida"},
        {[](auto& f) -> kit::Caja& { return f.Text10[2]; }, "-1", "Distancia entre emisores de goteros no válida"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.texto) + " -> " + k.mensaje);
        c.Abre(preferencias::Nodos);
        ui.dichos.clear();
        kit::Caja& caja = k.caja(c.f);
        c.CambiaTexto(caja, k.texto);
        const bool valido = *k.mensaje == 0;
        EXPECT_EQ(c.Aplicar(), valido);
        EXPECT_EQ(ui.Ultimo(), k.mensaje);
        EXPECT_EQ(caja.roja, !valido);
        if (!valido) {
            EXPECT_EQ(c.f.foco, caja.nombre);
        }
    }
}

// Each level is valid by itself here; the fault lies in how the three relate. The limits are
// inclusive: maximum 5, minimum 0 and initial 5 pass.
TEST_F(Preferencias, PondLevelsOutOfOrderAreRefusedWithoutMarkingAField) {
    struct Caso {
        const char *maximo, *minimo, *inicial;
        bool valido;
    };
    const Caso casos[] = {
        {"1", "2", "1,5", false}, // minimum above maximum
        {"5", "1", "6", false},   // initial above maximum
        {"5", "1", "0,5", false}, // initial below minimum
        {"5", "0", "5", true},    // minimum 0, initial at the maximum
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.maximo) + " " + k.minimo + " " + k.inicial);
        c.Abre(preferencias::Parametros);
        ui.dichos.clear();
        acciones.clear();
        // The three boxes are edited one at a time. Their relation is tested at Aplicar, so the
        // passing mixtures in between do no harm.
        c.CambiaTexto(c.f.ba[2], k.maximo);
        c.CambiaTexto(c.f.ba[3], k.minimo);
        c.CambiaTexto(c.f.ba[4], k.inicial);
        EXPECT_EQ(c.Aplicar(), k.valido);
        if (k.valido) continue;
        EXPECT_EQ(ui.Ultimo(), "El nivel inicial debe estar entre el mínimo y el máximo");
        EXPECT_EQ(ui.dichos.back().icono, Icono::Informacion);
        // The form was opened on another tab, so this shows that the refusal brings the tab of the
        // levels forward. No box takes the focus, since no single one is at fault.
        EXPECT_EQ(c.f.pestana, preferencias::Nodos);
        EXPECT_EQ(c.f.foco, "");
        for (const auto& b : c.f.ba) EXPECT_FALSE(b.roja);
        EXPECT_TRUE(acciones.empty());
    }
}

TEST_F(Preferencias, TheFirstWrongFieldInTableOrderIsReported) {
    // The pipe diameter (tab 1, check 35) and the density (tab 3, check 8):
    // the density comes first in the order of the checks.
    c.CambiaTexto(c.f.Diame, "0");
    c.CambiaTexto(c.f.Text5, "0");
    EXPECT_FALSE(c.Aceptar());
    EXPECT_EQ(ui.Ultimo(), "Densidad no válida");
    EXPECT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(c.f.pestana, preferencias::Caracteristicas);
    EXPECT_TRUE(c.f.Visible);
    // The checks stop at the first failure, so the diameter, which is wrong too, is neither
    // reported nor painted.
    EXPECT_FALSE(c.f.Diame.roja);
    // The next edit paints it back.
    c.CambiaTexto(c.f.Text5, "1000");
    EXPECT_FALSE(c.f.Text5.roja);
}

TEST_F(Preferencias, ARefusedStoreChangesNothing) {
    const Ajustes antes = ajustes();
    const std::string guardado = MaxiterGuardado();
    // Valid changes of several kinds, a number, an elevation, a colour and an option, go with one
    // wrong distance. If values were stored while the checks ran, one of them would show up below.
    c.CambiaTexto(c.f.Text1, "61");
    c.CambiaTexto(c.f.t1, "123");
    c.f.ColoresPreferencias[0] = 42;
    c.f.fichite = true;
    c.CambiaTexto(c.f.Text10[2], "0");
    // The user's Yes is ready, yet the wrong field must still stop the store and the writing of
    // defaults.
    ui.respuestas = {Respuesta::Si};
    EXPECT_FALSE(c.DefinePredeterminados());
    EXPECT_EQ(ajustes().DefCota, antes.DefCota);
    EXPECT_EQ(ajustes().colordelineas, antes.colordelineas);
    EXPECT_FALSE(Opciones().CrearFicheroIteraciones);
    EXPECT_TRUE(acciones.empty());
    EXPECT_EQ(ajustes().maxiter, antes.maxiter);
    EXPECT_EQ(ui.Ultimo(), "Distancia entre emisores de goteros no válida");
    // Var.mdb was not written either.
    EXPECT_EQ(MaxiterGuardado(), guardado);
}

TEST_F(Preferencias, APassingStoreTakesOneUndoPointFirstAndStoresEverything) {
    int guardados = 0;
    c.Guardado = [&] { ++guardados; };
    // Sets the old value that the undo point has to see: 50 at that moment, 60 after the store.
    ajustes().maxiter = 50;
    c.Abre(preferencias::Nodos);
    c.CambiaTexto(c.f.Text1, "60");
    // Label prefixes hold four characters: "GOTEO" is cut to "GOTE", and "  N " loses its leading
    // blanks and is filled up to "N   ".
    c.CambiaTexto(c.f.eti[12], "GOTEO");
    c.CambiaTexto(c.f.eti[0], "  N ");
    c.CambiaTexto(c.f.tbo[2], "-1,5");
    c.f.tipoperdidas = 2;
    // Stored with one added, the reverse of loading: ed 1 becomes tipoerror 2 and tin 0 becomes
    // tipoini 1.
    c.f.ed = 1;
    c.f.tin = 0;
    c.f.FleSen = true;
    c.f.aperauto = false;
    c.f.groscircu = 3;
    c.f.fichite = true;
    c.EligeColor(4, 123);
    c.EligeColor(6, 999); // "Goteros" has no colour dialog
    EXPECT_TRUE(c.Aceptar());
    ASSERT_EQ(acciones, std::vector<std::string>{"Cambios en Ventana Preferencias"});
    EXPECT_EQ(maxiterEnPunto, 50);
    const Ajustes& a = ajustes();
    EXPECT_EQ(a.maxiter, 60);
    EXPECT_EQ(a.PrEti[12].str(), "GOTE");
    EXPECT_EQ(a.PrEti[0].str(), "N   ");
    EXPECT_EQ(a.DefBo[2], -1.5f);
    EXPECT_EQ(a.tipoperdidas, 2);
    EXPECT_EQ(a.tipoerror, 2);
    EXPECT_EQ(a.tipoini, 1);
    EXPECT_EQ(a.Flechicas, 1);
    EXPECT_EQ(a.ApertAutom, 0);
    EXPECT_EQ(a.groscircu, 3);
    EXPECT_EQ(a.colordefondo, 123);
    // Compared with freshly built settings: the choice of 999 for entry 6 was ignored.
    EXPECT_EQ(a.colordegoteros, Ajustes{}.colordegoteros);
    EXPECT_TRUE(Opciones().CrearFicheroIteraciones);
    EXPECT_EQ(guardados, 1);
    EXPECT_FALSE(c.f.Visible);
    // No head-loss option chosen: the setting stays.
    c.Abre(preferencias::Nodos);
    // 0 stands for no option selected. The store still succeeds and keeps the earlier value of 2.
    c.f.tipoperdidas = 0;
    EXPECT_TRUE(c.Aplicar());
    EXPECT_EQ(ajustes().tipoperdidas, 2);
}

TEST_F(Preferencias, WideLinesWarnAboutAlarmsAtEveryStore) {
    struct Caso {
        int groslin;
        const char* aviso;
    };
    // The two warnings differ in where the blank stands beside the line break, and the comparison
    // is exact, so both texts must stay as they are.
    const Caso casos[] = {
        {1, ""},
        {2, "La representación gráfica de las alarmas en los elementos\n no será posible con el grosor seleccionado"},
        {3, "La representación gráfica de las alarmas en los elementos \nno será posible con el grosor seleccionado"},
    };
    for (const Caso& k : casos) {
        // Applies the same width twice: the warning comes again even though nothing changed,
        // unlike the bifurcation note. It does not stop the store.
        for (int vez = 0; vez < 2; ++vez) {
            ui.dichos.clear();
            c.f.groslin = k.groslin;
            EXPECT_TRUE(c.Aplicar());
            EXPECT_EQ(ui.Ultimo(), k.aviso);
            EXPECT_EQ(ajustes().groslin, k.groslin);
        }
    }
}

TEST_F(Preferencias, CancelDropsTheWorkingColoursButLabelFontsStay) {
    const long fondo = ajustes().colordefondo;
    // A chosen colour stays in the form until a store, so cancelling loses it.
    c.EligeColor(4, 1);
    preferencias::FuenteEtiquetas fu{"Courier", 14, true, false, true, 255};
    // Label fonts go straight into the program state, not through the form. Cancelling therefore
    // does not bring the old font back, and no undo point is taken.
    ControlPreferencias::EligeFuente(true, fu);
    c.Cancelar();
    EXPECT_EQ(ajustes().colordefondo, fondo);
    EXPECT_EQ(estado().FuenteNodos, "Courier");
    EXPECT_EQ(estado().TamanoFuenteNodos, 14);
    EXPECT_TRUE(estado().NegritaNodos);
    EXPECT_TRUE(estado().TachadoNodos);
    EXPECT_EQ(estado().ColorTextoNodos, 255);
    EXPECT_EQ(ControlPreferencias::FuenteActual(true).Nombre, "Courier");
    EXPECT_TRUE(acciones.empty());
}

TEST_F(Preferencias, TheFluidsAndTheCurveFitFillTheirBoxes) {
    c.PonFluido("0,002", "1100", "0,5");
    EXPECT_EQ(c.f.Text2.texto, "0,002");
    EXPECT_EQ(c.f.Text5.texto, "1100");
    EXPECT_EQ(c.f.Text9.texto, "0,5");
    // Three empty texts from the fluids window: the checks refuse them.
    c.PonFluido("", "", "");
    EXPECT_FALSE(c.Aplicar());
    EXPECT_EQ(ui.Ultimo(), "Viscosidad no válida");
    // The three coefficients go to tbo[1], tbo[2] and tbo[3]; tbo[0], the pump diameter, is not
    // among them.
    c.PonAjusteBomba(-0.5f, 2, 60);
    EXPECT_EQ(c.f.tbo[1].texto, "-0,5");
    EXPECT_EQ(c.f.tbo[3].texto, "60");
}

TEST_F(Preferencias, AdjustFitsTheDefaultPumpCurveInModeThree) {
    auto& a = dialogos::VentanaAjuste();
    int modo = -1;
    // Plays the user of the fitting window: it runs while Ajustar is showing the window, enters
    // three points, fits and accepts. The mode is noted here, while the window is in use.
    a.Muestra = [&] {
        modo = a.ModoAjuste;
        for (auto [q, h] : {std::pair{"0", "60"}, {"0,01", "55"}, {"0,02", "40"}}) {
            a.CambiaTexto(a.f.q, q);
            a.CambiaTexto(a.f.h, h);
            a.Anade();
        }
        a.Ajusta();
        a.Aceptar();
    };
    c.Ajustar();
    EXPECT_EQ(modo, 3);
    // The points settle the curve h = A·q² + B·q + C. At q = 0, C is 60. Then 0.0001·A + 0.01·B =
    // -5 and 0.0004·A + 0.02·B = -20, which give A = -50000 and B = 0.
    EXPECT_NEAR(*kit::Numero(c.f.tbo[1]), -50000, 5);
    EXPECT_NEAR(*kit::Numero(c.f.tbo[2]), 0, 0.5);
    EXPECT_NEAR(*kit::Numero(c.f.tbo[3]), 60, 1e-3);
    EXPECT_FALSE(a.RecibePreferencias);
    // A cancelled fit leaves the boxes.
    c.CambiaTexto(c.f.tbo[1], "-7");
    a.Muestra = [&] { a.Cancelar(); };
    c.Ajustar();
    EXPECT_EQ(c.f.tbo[1].texto, "-7");
    // Replaces the whole window controller, which also drops the hook that refers to this test's
    // variables.
    a = dialogos::ControlAjuste();
}

TEST_F(Preferencias, DefaultsAreWrittenOnlyAfterAPassingStoreAndOnlyOnYes) {
    c.CambiaTexto(c.f.Text1, "60");
    // Answering No stops everything, not just the writing of defaults: the settings in memory keep
    // 50 and no undo point is taken.
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(c.DefinePredeterminados());
    EXPECT_TRUE(acciones.empty());
    EXPECT_EQ(ajustes().maxiter, 50);
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(c.DefinePredeterminados());
    EXPECT_EQ(acciones.size(), 1u);
    EXPECT_EQ(MaxiterGuardado(), "60");
    // A start-up reads it back.
    ajustes() = Ajustes{};
    ASSERT_TRUE(bdi::CargaParametrosCalculo(ajustes()));
    EXPECT_EQ(ajustes().maxiter, 60);
}

TEST_F(Preferencias, FactoryValuesComeBackAndBecomeTheDefaults) {
    c.CambiaTexto(c.f.Text1, "60");
    c.CambiaTexto(c.f.Diame, "250");
    ui.respuestas = {Respuesta::Si};
    // First makes 60 and 250 the stored defaults, so that the return to the factory values has
    // something to undo, in memory and in the database.
    ASSERT_TRUE(c.DefinePredeterminados());
    // A colour chosen but not stored: the recovery must replace it in the form as well.
    c.EligeColor(4, 5);
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(c.RecuperaOriginales());
    EXPECT_NE(MaxiterGuardado(), "60");
    EXPECT_NE(ajustes().maxiter, 60);
    EXPECT_EQ(c.f.Text1.texto, kit::Texto(ajustes().maxiter));
    // The emitter defaults take their diameter and roughness from the recovered pipe defaults.
    EXPECT_EQ(ajustes().DefEmi[1], ajustes().DefDiam);
    EXPECT_EQ(ajustes().DefEmi[2], ajustes().DefRugo);
    EXPECT_EQ(c.f.ColoresPreferencias[4], ajustes().colordefondo);
}

} // namespace
