// The main bar's result buttons on every path that draws or drops results,
// "Resultados en evolución..." with its menu, and what "Cerr&ar red" leaves
// for the next network: no draw series, a fresh run dialog, no draw window
// with the old counts, and the caption of the network kept when the user
// cancels the close.
#include "EligeEnDialogo.h"
#include "CriticosForm.h"
#include "DialogosNodos.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "Evolu.h"
#include "MapaPrueba.h"
#include "Module3.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Sorteos.h"
#include "SorteosForm.h"
#include "VentanaEvolucion.h"
#include "VentanaResultados.h"
#include "VentanaPrincipal.h"
#include "noveda.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Botones looks these up by name, and the activation case below switches the same three off
// through their menus::clave constants, so the two lists have to change together.
const char* const BotonesResultados[] = {"tb:leyco", "tb:QuitLeyCo", "tb:TabRes"};

// The using declarations make Accion, Clic and ui public here, so the free functions and table
// lambdas that receive a CierreRed& can reach them.
struct CierreRed : MapaEnPrograma {
    CierreRed() : MapaEnPrograma("w_cierre_") {}
    using MapaEnPrograma::Accion;
    using MapaEnPrograma::Clic;
    using MapaEnPrograma::ui;

    VentanaPrincipal& V() { return *p.ventana; }
    // "aut" is a toggle, so it is triggered only when the option differs from `si`; triggering it
    // regardless would flip a setting that is already right.
    void Automatico(bool si) {
        if (Opciones().Automatico != si) Accion("aut");
        ASSERT_EQ(Opciones().Automatico, si);
    }
    // The form is looked up whether or not it is showing, so tests that need it on screen check
    // isVisible() themselves.
    SorteoForm* Sorteo() {
        Accion("tb:dado");
        return V().findChild<SorteoForm*>();
    }
    EvoluForm* RunDialog() {
        Accion("tb:reloj");
        return V().findChild<EvoluForm*>();
    }
    // The three buttons, each as `si`.
    void Botones(bool si) {
        for (const char* b : BotonesResultados)
            EXPECT_EQ(V().Accion(b)->isEnabled(), si) << b;
    }
    // The file dialog of the command answers `ruta`, or is cancelled.
    static void DialogoFichero(const std::string& ruta) {
        // Call this before the command that opens the dialog. `ruta` is captured by value because
        // the handler runs after this function has returned.
        Cuando("QFileDialog", [ruta](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            if (ruta.empty()) return d->reject();
            EligeEnDialogo(d, QString::fromStdString(ruta));
            // QFileDialog makes accept() protected. Through the QDialog base it is public, and the
            // virtual call still reaches the file dialog's own version.
            static_cast<QDialog*>(d)->accept();
        });
    }
    // The chained-draw window run by "Encadenados", `dentro` done in it, then put away.
    void Encadenados(SorteoForm* s, std::function<void(SorencaForm*)> dentro) {
        // Queued before the click below so that it runs in the event loop the click enters.
        // Callers read what `dentro` did as soon as Encadenados returns.
        QTimer::singleShot(0, [this, dentro] {
            auto* f = V().findChild<SorencaForm*>();
            ASSERT_NE(f, nullptr);
            dentro(f);
            f->Command1->click();
        });
        s->encadena->click();
    }
};

// ---- The result buttons ---------------------------------------------------------------

struct CasoBotones {
    const char* nombre;
    std::function<void(CierreRed&)> antes; // the state the path starts from
    std::function<void(CierreRed&)> paso;
    // This fixes the starting state too: `antes` has to leave the buttons at the opposite value,
    // because the test checks for !resultados before running `paso`. A path that was already in
    // its final state would prove nothing.
    bool resultados; // shown after the path
};

class BotonesTrasCamino : public CierreRed, public ::testing::WithParamInterface<CasoBotones> {};

TEST_P(BotonesTrasCamino, TheResultButtonsFollowWhetherResultsAreShown) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    const CasoBotones& c = GetParam();
    c.antes(*this);
    // A failed ASSERT inside `antes` returns from that lambda only, so the test has to stop itself
    // here.
    ASSERT_FALSE(HasFatalFailure());
    {
        SCOPED_TRACE("before");
        Botones(!c.resultados);
    }
    c.paso(*this);
    // The mode is checked before the buttons, so a path that failed to show or drop results is
    // told apart from buttons that failed to follow.
    ASSERT_EQ(estado().ModoResultados != 0, c.resultados) << ui.Ultimo();
    Botones(c.resultados);
    // Some cases switch the option on in `antes`; it is put back off here.
    Automatico(false);
}

void Calcula(CierreRed& t) {
    t.Accion("calcula");
}

INSTANTIATE_TEST_SUITE_P(
    Caminos, BotonesTrasCamino,
    ::testing::Values(
        CasoBotones{"AplicarDelSorteoConAutomatico", [](CierreRed& t) { t.Automatico(true); },
                    [](CierreRed& t) { t.Sorteo()->Command3->click(); }, true},
        CasoBotones{"HidranteDelMapaConAutomatico", [](CierreRed& t) { t.Automatico(true); },
                    [](CierreRed& t) {
                        const int h = noveda::BuscaNodoPorId("H3");
                        ASSERT_GT(h, 0);
                        t.Accion("tb:grifo");
                        // Nothing in this path triggers "calcula", so the results have to come
                        // from the automatic option.
                        t.Clic(red().Hidrantes[h].X, red().Hidrantes[h].Y);
                    },
                    true},
        CasoBotones{"BotonDeSorteo", Calcula, [](CierreRed& t) { t.Sorteo(); }, false},
        CasoBotones{"EvolucionTemporalCancelar", Calcula,
                    [](CierreRed& t) {
                        // The path covers opening the dialog as well as cancelling it; the case
                        // does not tell which of the two drops the results.
                        EvoluForm* f = t.RunDialog();
                        ASSERT_NE(f, nullptr);
                        f->Command3->click();
                    },
                    false},
        CasoBotones{"AplicarSinAutomatico",
                    [](CierreRed& t) {
                        // The form is opened before calculating because its command drops results,
                        // as the case "BotonDeSorteo" shows. In the other order the buttons would
                        // be off before the step.
                        ASSERT_NE(t.Sorteo(), nullptr);
                        Calcula(t);
                    },
                    [](CierreRed& t) { t.V().findChild<SorteoForm*>()->Command3->click(); }, false},
        // Whatever another window left, the main window activated puts them right.
        CasoBotones{"ActivacionDeLaVentanaPrincipal",
                    [](CierreRed& t) {
                        Calcula(t);
                        // Sets up a mismatch on purpose: results are shown while their buttons are
                        // off, which the "before" check then sees.
                        t.V().comandos.menus.Pon(
                            {menus::clave::Leyco, menus::clave::QuitLeyCo, menus::clave::TabRes}, false);
                        t.V().AplicaMenus();
                        // Another window of the program is active first.
                        auto* otra = new QWidget(&t.V(), Qt::Window);
                        otra->show();
                        otra->activateWindow();
                        QApplication::processEvents();
                        // Activating a window that is already active changes nothing, so the step
                        // needs the main window to be inactive first.
                        ASSERT_FALSE(t.V().isActiveWindow());
                    },
                    [](CierreRed& t) {
                        t.V().activateWindow();
                        QApplication::processEvents();
                        ASSERT_TRUE(t.V().isActiveWindow());
                    },
                    true}),
    [](const ::testing::TestParamInfo<CasoBotones>& i) { return std::string(i.param.nombre); });

// The item of the menu "&Resultados" is on with its menu; after a steady
// calculation it shows nothing, even when an earlier run saved instants.
TEST_F(CierreRed, ResultadosEnEvolucionGoesWithItsMenuAndShowsOnlyARunsTables) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    QAction* item = V().Accion("ResEvolucion");
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(V().Accion("tb:TabResEvolucion")->isEnabled());
    item->trigger();
    // This expects that no tables window exists yet. After the run below one may exist, so the
    // last check accepts a window that is merely hidden.
    EXPECT_EQ(evolucion::Tablas(false), nullptr);

    EvoluForm* f = RunDialog();
    ASSERT_NE(f, nullptr);
    CincoIntervalos(f);
    ASSERT_TRUE(estado().EvolucionEnCurso) << ui.Ultimo();
    item->trigger();
    ASSERT_TRUE(evolucion::Tablas(false) && evolucion::Tablas(false)->isVisible());

    // Taking the results away also ends the run, so the calculation that follows is a steady one
    // made after a run.
    Accion("tb:QuitLeyCo");
    ASSERT_FALSE(estado().EvolucionEnCurso);
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    const evolucion::VentanaTablas* t = evolucion::Tablas(false);
    EXPECT_FALSE(t && t->isVisible());
    // The tables are reached through a free function, not through the fixture; closing them keeps
    // a window from being left for a test that expects none.
    evolucion::CierraTablas();
}

// ---- What the close leaves ----------------------------------------------------------

TEST_F(CierreRed, TheNextNetworkFindsNoSeriesAFreshRunDialogAndNoOldCounts) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    // The series are shared state outside the form. They are emptied so that the size of 1
    // expected below counts just the series added here.
    sorteos::Series().clear();
    SorteoForm* s = Sorteo();
    ASSERT_TRUE(s && s->isVisible()) << ui.Ultimo();
    const QString cuentas = s->Label4->text();
    Encadenados(s, [](SorencaForm* f) {
        Escribe(f->t1, "15");
        Escribe(f->t2, "100");
        f->anade->click();
    });
    ASSERT_EQ(sorteos::Series().size(), 1u) << ui.Ultimo();
    EvoluForm* e = RunDialog();
    ASSERT_NE(e, nullptr);
    // A value other than the default is typed and the dialog cancelled. If the close kept the old
    // dialog, the 7 would show up again where "1" is expected.
    Escribe(e->Text1_0, "7");
    e->Command3->click();

    // With no unsaved changes the close asks nothing, so no answer is prepared.
    estado().RedModificada = false;
    Accion("cierrared");
    ASSERT_FALSE(estado().EstaRedAbierta);
    EXPECT_TRUE(sorteos::Series().empty());
    // `s` is still read after the close: the test relies on the form being hidden, not deleted.
    EXPECT_FALSE(s->isVisible()) << "still reads " << s->Label4->text().toStdString();

    // A different network is opened, so that its counts in Label4 can be told from the ones kept
    // in `cuentas`.
    DialogoFichero(OMBREX_DIMENSIONABLE_RED);
    Accion("openred");
    ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    EvoluForm* nuevo = RunDialog();
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(nuevo->Text1_0->text(), "1");
    EXPECT_EQ(nuevo->Text1_1->text(), "1");
    EXPECT_EQ(nuevo->NumInt->value(), 1);
    nuevo->Command3->click();
    s = Sorteo();
    ASSERT_TRUE(s && s->isVisible()) << ui.Ultimo();
    EXPECT_NE(s->Label4->text(), cuentas);
    // Starting at -1 makes the 0 expected below prove that the callback ran and found an empty
    // list.
    int listadas = -1;
    Encadenados(s, [&listadas](SorencaForm* f) { listadas = f->List1->count(); });
    EXPECT_EQ(listadas, 0);
    s->Command1->click();
}

struct CasoCancelar {
    const char* nombre;
    std::function<void(CierreRed&)> cierra;
};

class CancelarCierre : public CierreRed, public ::testing::WithParamInterface<CasoCancelar> {};

TEST_P(CancelarCierre, TheNetworkStaysOpenUnderItsOwnCaption) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    const QString titulo = V().windowTitle();
    // Makes sure the caption names the network; otherwise the comparison at the end could pass on
    // a caption that never did.
    ASSERT_TRUE(titulo.endsWith("ejemplo.red")) << titulo.toStdString();
    // Unsaved changes are what make the command ask, which gives the user something to cancel.
    estado().RedModificada = true;
    GetParam().cierra(*this);
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_GT(Module3::NumNodos(), 0);
    EXPECT_EQ(V().windowTitle(), titulo);
    estado().RedModificada = false;
}

void CancelaPregunta(CierreRed& t, const char* orden) {
    // The answer is set before the command runs, since the question comes up while Accion is still
    // working.
    t.ui.respuestas = {Respuesta::Cancelar};
    t.Accion(orden);
}

void CancelaDialogo(CierreRed& t, const char* orden) {
    // No file yet: "Sí" opens the save dialog, which the user cancels.
    t.V().comandos.FicheroGuardado.clear();
    t.ui.respuestas = {Respuesta::Si};
    // An empty path makes the handler reject the dialog. The user has then said yes to saving but
    // gone no further, which has to stop the close just as cancelling the question does.
    CierreRed::DialogoFichero("");
    t.Accion(orden);
}

INSTANTIATE_TEST_SUITE_P(
    Ordenes, CancelarCierre,
    ::testing::Values(CasoCancelar{"CerrarRedPregunta", [](CierreRed& t) { CancelaPregunta(t, "cierrared"); }},
                      CasoCancelar{"CerrarRedDialogo", [](CierreRed& t) { CancelaDialogo(t, "cierrared"); }},
                      CasoCancelar{"ImportarPregunta",
                                   [](CierreRed& t) { CancelaPregunta(t, "ImporDBAccess"); }},
                      CasoCancelar{"ImportarDialogo", [](CierreRed& t) { CancelaDialogo(t, "ImporDBAccess"); }},
                      CasoCancelar{"CalcularBaseDeDatosPregunta",
                                   [](CierreRed& t) { CancelaPregunta(t, "CalcularBaseDeDatos"); }}),
    [](const ::testing::TestParamInfo<CasoCancelar>& i) { return std::string(i.param.nombre); });

// A close the user cancels at the save question loses nothing: the state
// browser with its run, the results shown and "Sorteos aleatorios" stay up;
// a close that goes ahead takes them all.
TEST_F(CierreRed, ACancelledCloseKeepsTheRunItsBrowserAndTheNetworksWindows) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    SorteoForm* s = Sorteo();
    ASSERT_TRUE(s && s->isVisible()) << ui.Ultimo();
    EvoluForm* e = RunDialog();
    ASSERT_NE(e, nullptr);
    CincoIntervalos(e);
    auto* c = V().findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible()) << ui.Ultimo();
    // One step is taken first, so `instante` is a position the user moved to and a browser that
    // was reset would show up.
    c->Mas->click();
    const QString instante = c->Text1->text();
    Accion("Listado");
    QWidget* r = Resuls::Resultados();
    ASSERT_TRUE(r->isVisible());
    ASSERT_TRUE(s->isVisible());
    estado().RedModificada = true;
    ui.respuestas = {Respuesta::Cancelar};
    Accion("cierrared");
    ASSERT_TRUE(estado().EstaRedAbierta);
    // Objects given to deleteLater() go when their event is delivered. Forcing that here means a
    // browser already marked for deletion cannot pass as kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comparing the pointer shows it is the same browser and not a new one; `c` is used right
    // after, so a mismatch ends the test.
    ASSERT_EQ(V().findChild<CriticosForm*>(), c);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->Text1->text(), instante);
    EXPECT_TRUE(estado().EvolucionEnCurso);
    EXPECT_NE(estado().ModoResultados, 0);
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(s->isVisible());
    // The browser goes on from where it was.
    c->Mas->click();
    EXPECT_NE(c->Text1->text(), instante);

    // "No" lets the close go ahead without saving.
    ui.respuestas = {Respuesta::No};
    Accion("cierrared");
    ASSERT_FALSE(estado().EstaRedAbierta);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The browser is deleted by the close, so `c` must not be used from here on, whereas `r` and
    // `s` are hidden and can still be read.
    EXPECT_EQ(V().findChild<CriticosForm*>(), nullptr);
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(s->isVisible());
}

// "Abrir/Cerrar hidrantes" left up after the network closed: an Id typed
// there names no outlet, and says so, taking no undo point.
TEST_F(CierreRed, AbrirCerrarHidrantesWithNoNetworkSaysTheIdDoesNotExist) {
    ASSERT_NE(AbreEjemplo(), nullptr) << ui.Ultimo();
    Accion("AbrirCerrar");
    dialogos::DialogoAbrirCerrar* o = dialogos::FormAbrirCerrar();
    ASSERT_TRUE(o && o->isVisible());
    estado().RedModificada = false;
    Accion("cierrared");
    ASSERT_FALSE(estado().EstaRedAbierta);
    ASSERT_TRUE(o->isVisible());
    QAction* deshacer = V().Accion("Deshacer");
    // The undo item's text and enabled state are kept because a new undo point would show in them.
    const QString texto = deshacer->text();
    const bool activo = deshacer->isEnabled();
    // Emptied so that exactly one message, the one about the Id, is counted below.
    ui.dichos.clear();
    o->nuh->setFocus();
    QTest::keyClicks(o->nuh, "h1");
    o->Actua->click();
    ASSERT_EQ(ui.dichos.size(), 1u);
    // The Id was typed as "h1", yet the message gives it in capitals.
    EXPECT_EQ(ui.Ultimo(), "No existe el hidrante H1");
    EXPECT_EQ(ui.dichos.back().icono, Icono::Aviso);
    EXPECT_EQ(deshacer->text(), texto);
    EXPECT_EQ(deshacer->isEnabled(), activo);
    EXPECT_FALSE(estado().RedModificada);
    // The close leaves this dialog up, so the test puts it away itself.
    o->hide();
}

} // namespace
