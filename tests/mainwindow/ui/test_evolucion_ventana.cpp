// The extended period as the user meets it in the main window: "reloj" shows
// the run dialog, "Ejecutar" runs and opens the state browser, "Quitar
// colores" closes it and the network is as before.
#include "Arranque.h"
#include "Comun.h"
#include "CriticosForm.h"
#include "EstadoLeyenda.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "FormatoNumero.h"
#include "KORBA.h"
#include "LeyEstado.h"
#include "NavegadorEstados.h"
#include "ProgramaPrueba.h"
#include "SorteosForm.h"
#include "TablasResultados.h"
#include "UiGuion.h"
#include "UiQt.h"
#include "VentanaEvolucion.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QChart>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <functional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

TEST(EvolucionVentana, RelojRunsAndTheBrowserClosesWithTheColours) {
    App();
    UiGuion ui;
    const auto carpeta = CarpetaNueva("w_evolucion");
    Entorno trabajo("OMBREX_WORK_DIR", (carpeta / "trabajo").string());
    Entorno datos("XDG_DATA_HOME", (carpeta / "datos").string());
    const auto ruta = carpeta / "ejemplo.red";
    std::filesystem::copy_file(Ejemplo(), ruta);
    arranque::Programa p;
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
    ASSERT_TRUE(p.ventana);
    Red& r = red();
    const float demanda = r.Hidrantes[4].Demanda; // closed in the example
    ASSERT_EQ(demanda, 0.0f);

    QAction* reloj = p.ventana->Accion("tb:reloj");
    ASSERT_TRUE(reloj && reloj->isEnabled());
    reloj->trigger();
    auto* f = p.ventana->findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    // "&Recalcular" is the menu's, in both directions.
    f->Check1->click();
    EXPECT_TRUE(p.ventana->Accion("recalcula")->isChecked());
    p.ventana->Accion("recalcula")->trigger();
    EXPECT_FALSE(f->Check1->isChecked());

    CincoIntervalos(f);
    EXPECT_EQ(Falso().llamadas, 5);
    EXPECT_FALSE(f->isVisible());

    auto* c = p.ventana->findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    EXPECT_EQ(c->Text1->text(), "1");
    EXPECT_TRUE(estado().EvolucionEnCurso);
    EXPECT_EQ(r.Hidrantes[4].Demanda, r.Hidrantes[4].DemandaAnterior); // opened by the pattern
    EXPECT_TRUE(p.ventana->Mapa()->isEnabled());                       // enabled again after the run

    QAction* quitar = p.ventana->Accion("tb:QuitLeyCo");
    ASSERT_TRUE(quitar && quitar->isEnabled());
    quitar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p.ventana->findChild<CriticosForm*>(), nullptr);
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(r.Hidrantes[4].Demanda, demanda);
    p.ventana.reset();
}

TEST(EvolucionVentana, TheBrowsersResultsShowItsStateAndClosingTheNetworkTakesTheLegends) {
    ProgramaPrueba prog("w_evolucion_tabla");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    auto* c = v.findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());

    // "Resultados" lists the state shown, and each move refills the list.
    ASSERT_TRUE(c->tabla->isEnabled());
    c->tabla->trigger();
    EXPECT_TRUE(Resuls::Resultados()->isVisible());
    EXPECT_GT(Resuls::Tablas().rN.NumFilas(), 0);
    Resuls::Tablas().rN.Filas.clear();
    c->Mas->click();
    EXPECT_EQ(c->Text1->text(), "2");
    EXPECT_GT(Resuls::Tablas().rN.NumFilas(), 0);
    EXPECT_EQ(Resuls::Resultados()->RejillaNodos()->model()->rowCount(), Resuls::Tablas().rN.NumFilas());

    // The colour code and both legends go with the network, the program closing them.
    KORBA::VentanasKorba().MuestraLeyenda();
    v.Accion("LeyendaNodos")->trigger();
    v.Accion("LeyendaElementos")->trigger();
    ASSERT_TRUE(Resuls::Leyenda()->isVisible());
    ASSERT_TRUE(Resuls::LeyendaNodos()->isVisible());
    ASSERT_TRUE(Resuls::LeyendaElementos()->isVisible());
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_FALSE(Resuls::Leyenda()->isVisible());
    EXPECT_FALSE(Resuls::LeyendaNodos()->isVisible());
    EXPECT_FALSE(Resuls::LeyendaElementos()->isVisible());
    EXPECT_TRUE(leyenda::Leyenda().LeyendaVisible); // the user's choice stays for the next results
    EXPECT_FALSE(leyenda::Leyenda().CierreLeyendaPorPrograma);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(v.findChild<CriticosForm*>(), nullptr);
}

// "Resultados en evolución..." covers what is flagged on the map when it is
// opened; opened again after the flags were cleared, it covers the whole
// network, table and scope alike.
TEST(EvolucionVentana, TheTablesCoverTheWholeNetworkAgainOnceTheSelectionIsCleared) {
    ProgramaPrueba prog("w_evolucion_alcance");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    QAction* menu = v.Accion("ResEvolucion");
    ASSERT_TRUE(menu && menu->isEnabled());

    struct Vista {
        bool deTodaLaRed;
        QString variable;
        int columnas;
    };
    auto abre = [&] {
        menu->trigger();
        evolucion::VentanaTablas* t = evolucion::Tablas(false);
        EXPECT_TRUE(t && t->isVisible());
        if (!t) return Vista{};
        Vista r{t->Option4->isChecked(), t->Combo1->currentText(), t->Rejilla->model()->columnCount()};
        t->Command2->click(); // "Cancelar" hides the window
        return r;
    };
    Red& r = red();
    const Vista todas = abre();
    ASSERT_TRUE(todas.deTodaLaRed);
    ASSERT_GT(todas.columnas, 3);

    r.Hidrantes[1].Seleccionado = 1;
    r.Hidrantes[2].Seleccionado = 1;
    const Vista seleccion = abre();
    EXPECT_FALSE(seleccion.deTodaLaRed);
    EXPECT_EQ(seleccion.variable, todas.variable);
    EXPECT_LT(seleccion.columnas, todas.columnas);

    r.Hidrantes[1].Seleccionado = 0;
    r.Hidrantes[2].Seleccionado = 0;
    const Vista otraVez = abre();
    EXPECT_TRUE(otraVez.deTodaLaRed);
    EXPECT_EQ(otraVez.variable, todas.variable);
    EXPECT_EQ(otraVez.columnas, todas.columnas);
    evolucion::CierraTablas();
    // The run's colours go, so that the tests after this one find no run.
    v.Accion("tb:QuitLeyCo")->trigger();
    EXPECT_FALSE(estado().EvolucionEnCurso);
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "&Configurar" of the run dialog shows the alarm window modally, over the
// run dialog, which has the focus again once the alarm window is closed by
// "Aceptar" or by Escape: the user's next Escape closes the run dialog.
TEST(EvolucionVentana, ConfigurarShowsTheAlarmWindowModallyAndTheFocusComesBack) {
    ProgramaPrueba prog("w_evolucion_configurar");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    struct Caso {
        const char* nombre;
        std::function<void(AlarmasForm*)> cierra;
    };
    const Caso casos[] = {
        {"Aceptar", [](AlarmasForm* a) { a->Aceptar->click(); }},
        {"Escape", [](AlarmasForm* a) { QTest::keyClick(a, Qt::Key_Escape); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        v.Accion("tb:reloj")->trigger();
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible());
        ASSERT_TRUE(f->Command2->isEnabled());
        bool modal = false;
        QWindow* dueno = nullptr;
        QTimer::singleShot(0, [&] {
            auto* a = qobject_cast<AlarmasForm*>(QApplication::activeModalWidget());
            if (!a) return;
            modal = true;
            dueno = a->windowHandle() ? a->windowHandle()->transientParent() : nullptr;
            c.cierra(a);
            if (a->isVisible()) a->close(); // do not hang
        });
        f->Command2->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(modal);
        EXPECT_EQ(dueno, f->windowHandle());
        QWidget* activa = QApplication::activeWindow();
        EXPECT_EQ(activa, f) << (activa ? activa->objectName().toStdString() : "none");
        if (activa) QTest::keyClick(activa, Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
        f->hide();
    }
}

// Escape and the close box of the progress window are its "Cancelar":
// pressed between two instants they stop the run there, and the window, with
// the one button that stops a run, stays up until the run has ended.
TEST(EvolucionVentana, EscapeOrTheCloseBoxInTheProgressWindowStopsTheRun) {
    const struct {
        const char* como;
        std::function<void(QDialog*)> salida;
    } casos[] = {
        {"Escape", [](QDialog* p) {
             QWidget* foco = p->focusWidget();
             QTest::keyClick(foco ? foco : p, Qt::Key_Escape);
         }},
        {"close box", [](QDialog* p) { p->close(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        ProgramaPrueba prog("w_evolucion_escape");
        ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
        // The run lets the window events through between two instants, as the program's does.
        struct UiConEventos : UiGuion {
            bool ProcesaEventos() override {
                QCoreApplication::processEvents();
                return detener;
            }
        } ui;
        VentanaPrincipal& v = prog.Ventana();
        v.Accion("tb:reloj")->trigger();
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible());
        bool pulsada = false, visibleTrasSalida = false;
        QTimer salida;
        QObject::connect(&salida, &QTimer::timeout, [&] {
            if (pulsada || Temporal::Evolucion().IntervaloActual != 3 || !f->Progreso->isVisible()) return;
            pulsada = true;
            c.salida(f->Progreso);
            visibleTrasSalida = f->Progreso->isVisible();
        });
        salida.start(0);
        Intervalos(f, 10);
        salida.stop();
        ASSERT_TRUE(pulsada);
        EXPECT_TRUE(visibleTrasSalida);
        EXPECT_EQ(Falso().llamadas, 2);
        EXPECT_FALSE(f->Progreso->isVisible());
        // The run's colours go, so that the tests after this one find no run.
        if (QAction* quitar = v.Accion("tb:QuitLeyCo"); quitar->isEnabled()) quitar->trigger();
        estado().RedModificada = false;
        v.Accion("cierrared")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The progress window is the window the user works in while the run goes
// on: Escape, typed with no click, reaches it and stops the run. A
// window shown offscreen is made active by the platform itself, which a
// window manager does not do for a tool window: here the window is up before
// the run and the main window has the keyboard, so that only the program's
// own request makes the progress window active.
TEST(EvolucionVentana, EscapeTypedWithNoClickStopsTheRun) {
    {
        const Qt::Key tecla = Qt::Key_Escape;
        ProgramaPrueba prog("w_evolucion_teclas");
        ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
        struct UiConEventos : UiGuion {
            bool ProcesaEventos() override {
                QCoreApplication::processEvents();
                return detener;
            }
        } ui;
        VentanaPrincipal& v = prog.Ventana();
        v.Accion("tb:reloj")->trigger();
        auto* f = v.findChild<EvoluForm*>();
        ASSERT_TRUE(f && f->isVisible());
        f->Progreso->show();
        v.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &v);
        QWidget* activa = nullptr;
        bool pulsada = false;
        QTimer teclado;
        QObject::connect(&teclado, &QTimer::timeout, [&] {
            if (pulsada || Temporal::Evolucion().IntervaloActual != 3) return;
            pulsada = true;
            // A moment after the window came up: what the window system
            // had pending is through.
            QCoreApplication::processEvents();
            activa = QApplication::activeWindow();
            // Where the keyboard sends a key: the focus, else the active window.
            QWidget* w = QApplication::focusWidget();
            if (!w) w = activa;
            if (w) QTest::keyClick(w, tecla);
        });
        teclado.start(0);
        Intervalos(f, 10);
        teclado.stop();
        ASSERT_TRUE(pulsada);
        EXPECT_EQ(activa, f->Progreso) << (activa ? activa->objectName().toStdString() : "none");
        EXPECT_EQ(Falso().llamadas, 2);
        EXPECT_FALSE(f->Progreso->isVisible());
        if (QAction* quitar = v.Accion("tb:QuitLeyCo"); quitar->isEnabled()) quitar->trigger();
        estado().RedModificada = false;
        v.Accion("cierrared")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// Ctrl+E, Ctrl+L, both "Mostrar", then an extended-period run: the state
// browser comes up clear of the legends; at every step of it the legends,
// redrawn with the map, are not raised over it (the last window raised is in
// front), and keep their places on top of the main window; a legend shown
// anew while it is up goes below it.
TEST(EvolucionVentana, TheFloatingLegendsNeverClimbOverTheStateBrowser) {
    ProgramaPrueba prog("w_evolucion_leyendas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    d->BotonMostrar(false)->click();
    d->BotonMostrar(true)->click();
    Resuls::LeyendaFlotante* ln = Resuls::LeyendaNodos();
    Resuls::LeyendaFlotante* le = Resuls::LeyendaElementos();
    ASSERT_TRUE(ln->isVisible() && le->isVisible());
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    auto* c = v.findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    ASSERT_TRUE(ln->isVisible() && le->isVisible());
    const QPoint lugarN = ln->pos(), lugarE = le->pos();

    // The window raised or shown last is in front: the program's stacking order.
    const auto vez = [](const QWidget* w) { return w->property("vezApilada").toULongLong(); };
    const auto mira = [&](const char* paso) {
        SCOPED_TRACE(paso);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ln->isVisible() && le->isVisible());
        EXPECT_GT(vez(c), vez(ln)) << "node legend raised over the browser";
        EXPECT_GT(vez(c), vez(le)) << "element legend raised over the browser";
        EXPECT_GT(vez(c), vez(d)) << "colour-code dialog raised over the browser";
        // Clear of the legends: their tops are not covered.
        EXPECT_FALSE(c->frameGeometry().intersects(ln->frameGeometry()));
        EXPECT_FALSE(c->frameGeometry().intersects(le->frameGeometry()));
        EXPECT_EQ(ln->pos(), lugarN);
        EXPECT_EQ(le->pos(), lugarE);
        EXPECT_TRUE(ln->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(le->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    };
    mira("opened");
    c->Mas->click();
    mira("next");
    c->Command2->click();
    mira("last");
    c->Menos->click();
    mira("previous");
    c->raise(); // a click on its title
    c->Command1->click();
    mira("first after a click on the title");
    // The node legend closed by its box and shown again with F11.
    ln->close();
    v.Accion("LeyendaNodos")->trigger();
    ASSERT_TRUE(ln->isVisible());
    EXPECT_EQ(ln->pos(), lugarN);
    c->Mas->click();
    mira("next after F11");
}

// A network whose one pond feeds its known-consumption nodes and ten hydrants
// (0,237 m³/s) and runs dry some 1 800 s into the first interval: run from
// "reloj" over four intervals of 6 300 s typed in seconds, the run ends at
// that moment with a message naming the pond, no solver advice, and the
// browser shows that instant.
TEST(EvolucionVentana, APondRunningDryStopsTheRunNamingItAndItsInstantIsShown) {
    App();
    UiGuion ui;
    ui.respuestas.push_back(Respuesta::Si); // see the run so far
    const auto carpeta = CarpetaNueva("w_evolucion_seca");
    Entorno trabajo("OMBREX_WORK_DIR", (carpeta / "trabajo").string());
    Entorno datos("XDG_DATA_HOME", (carpeta / "datos").string());
    const auto ruta = carpeta / "balsa.red";
    std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / "balsa-se-vacia.red",
                               ruta);
    arranque::Programa p;
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
    ASSERT_TRUE(p.ventana);
    Red& r = red();
    ASSERT_EQ(r.NumBalsas, 1);

    p.ventana->Accion("tb:reloj")->trigger();
    auto* f = p.ventana->findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    // The pattern: the known-consumption nodes and the first ten hydrants open.
    patrones().PatronApertura.Dimensiona(Patron::NumItems(), 4);
    for (int i = 1; i <= Patron::NumItems(); ++i)
        for (int j = 1; j <= 4; ++j)
            patrones().PatronApertura(i, j) = i <= r.NumNodosConsumoConocido + 10 ? 1 : 0;
    patrones().PatronAperturaAnterior = patrones().PatronApertura;
    patrones().Existe = true;
    f->Op2->click();
    f->Unids_1->setCurrentIndex(0); // Segundos
    emit f->Unids_1->activated(0);
    Escribe(f->Text1_1, "6300");
    f->NumInt->setValue(4);
    ASSERT_EQ(evolu().NumInt, 4);
    ASSERT_EQ(evolu().TInt, 6300.0f);
    f->Star->click();

    auto dijo = [&](const std::string& trozo) {
        for (const auto& d : ui.dichos)
            if (d.texto.find(trozo) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(dijo("La balsa B1 se ha quedado vacía en el instante 1.")) << ui.Ultimo();
    EXPECT_FALSE(dijo("coeficiente de condicionado")) << ui.Ultimo();
    EXPECT_FALSE(dijo("situación estacionaria"));
    auto* c = p.ventana->findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible());
    EXPECT_EQ(c->Text1->text(), "1");
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 1);
    EXPECT_GE(r.Balsas[1].NivActual, 0.0f);
    EXPECT_LT(r.Balsas[1].NivActual, 0.001f);

    if (QAction* quitar = p.ventana->Accion("tb:QuitLeyCo"); quitar->isEnabled()) quitar->trigger();
    estado().RedModificada = false;
    p.ventana->Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.ventana.reset();
}

// A network of tests/data/calculation opened in the program as main builds it,
// in a work folder of its own, with "Sí" ready for the question that offers
// the run; closed again (colours off, network closed) when it goes.
struct RedAbierta {
    explicit RedAbierta(const char* fichero, const char* nombreCarpeta)
        : carpeta(CarpetaNueva(nombreCarpeta)),
          trabajo("OMBREX_WORK_DIR", (carpeta / "trabajo").string()),
          datos("XDG_DATA_HOME", (carpeta / "datos").string()) {
        ui.respuestas.push_back(Respuesta::Si); // see the run
        const auto ruta = carpeta / "red.red";
        std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / fichero, ruta);
        p.mostrar = true;
        EXPECT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
    }
    ~RedAbierta() {
        if (!p.ventana) return;
        if (QAction* quitar = p.ventana->Accion("tb:QuitLeyCo"); quitar->isEnabled()) quitar->trigger();
        estado().RedModificada = false;
        p.ventana->Accion("cierrared")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        p.ventana.reset();
    }
    // Whether the program said something holding `trozo`.
    bool Dijo(const std::string& trozo) const {
        for (const auto& d : ui.dichos)
            if (d.texto.find(trozo) != std::string::npos) return true;
        return false;
    }
    const bool conAplicacion = (App(), true); // before the script that answers its messages
    UiGuion ui;
    const std::filesystem::path carpeta;
    Entorno trabajo, datos;
    arranque::Programa p;
};

// The run dialog over a network of tests/data/calculation: `n` intervals of
// `segundos`, the known-consumption nodes and the first `hidrantes` hydrants
// open; "Ejecutar".
void EjecutaRed(arranque::Programa& p, int n, const char* segundos, int hidrantes) {
    Red& r = red();
    p.ventana->Accion("tb:reloj")->trigger();
    auto* f = p.ventana->findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    if (Patron::Necesario()) {
        patrones().PatronApertura.Dimensiona(Patron::NumItems(), n);
        for (int i = 1; i <= Patron::NumItems(); ++i)
            for (int j = 1; j <= n; ++j)
                patrones().PatronApertura(i, j) = i <= r.NumNodosConsumoConocido + hidrantes ? 1 : 0;
        patrones().PatronAperturaAnterior = patrones().PatronApertura;
        patrones().Existe = true;
    }
    f->Op2->click();
    f->Unids_1->setCurrentIndex(0); // Segundos
    emit f->Unids_1->activated(0);
    Escribe(f->Text1_1, segundos);
    f->NumInt->setValue(n);
    ASSERT_EQ(evolu().NumInt, n);
    f->Star->click();
}

// A run whose last instant came sooner: the message, the states offered (the
// stopping instant among them), and the graph's footnote saying when it came.
// Pond BA feeds pond BB until their levels meet within the second interval of
// 2 h (a steady situation), or within the first of 4 h (one state: its
// footnote counts from the start, and its values, with no line between them,
// are drawn as points); a pond that runs dry in the last interval.
TEST(EvolucionVentana, AShortenedLastInstantIsOfferedAndTheGraphSaysWhenItCame) {
    const struct {
        const char* red;
        int intervalos;
        const char* segundos;
        int hidrantes;
        const char* mensaje;
        const char* pregunta;
        int estados;
        const char* nota;   // the footnote's second line, before the seconds
        const char* desde;  // and after them
    } casos[] = {
        {"balsa-en-balsa.red", 8, "7200", 0, "Se ha alcanzado una situación estacionaria en el instante 2.",
         "Sólo se han completado 2 pases de los 8 necesarios.", 2, "\nEl último instante llegó antes: ",
         " segundos después del anterior."},
        {"balsa-en-balsa.red", 4, "14400", 0, "Se ha alcanzado una situación estacionaria en el instante 1.",
         "Sólo se han completado 1 pases de los 4 necesarios.", 1, "\nEl único instante llegó antes: ",
         " segundos después del comienzo."},
        {"balsa-se-vacia.red", 2, "1000", 10, "La balsa B1 se ha quedado vacía en el instante 2.",
         "Se han completado los 2 pases, el último más corto que los demás.", 2, "\nEl último instante llegó antes: ",
         " segundos después del anterior."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        RedAbierta abierta(c.red, "w_evolucion_corta");
        UiGuion& ui = abierta.ui;
        arranque::Programa& p = abierta.p;
        ASSERT_TRUE(p.ventana) << ui.Ultimo();
        EjecutaRed(p, c.intervalos, c.segundos, c.hidrantes);

        auto dijo = [&](const std::string& trozo) { return abierta.Dijo(trozo); };
        EXPECT_TRUE(dijo(c.mensaje)) << ui.Ultimo();
        EXPECT_TRUE(dijo(c.pregunta)) << ui.Ultimo();
        EXPECT_FALSE(dijo("Error")) << ui.Ultimo();
        EXPECT_FALSE(dijo("iteraciones")) << ui.Ultimo();
        auto* b = p.ventana->findChild<CriticosForm*>();
        ASSERT_TRUE(b && b->isVisible());
        EXPECT_EQ(Alarmas::EstadosRed().NuAl, c.estados);
        const float ultimo = Alarmas::EstadosRed().UltimoIntervalo;
        EXPECT_GT(ultimo, 0.0f);
        EXPECT_LT(ultimo, std::stof(c.segundos));

        // The graph of the ponds' levels: its footnote under the plot.
        p.ventana->Accion("ResEvolucion")->trigger();
        evolucion::VentanaTablas* t = evolucion::Tablas(false);
        ASSERT_TRUE(t && t->isVisible());
        t->Option2->click();
        const int i = t->Combo1->findText(QString::fromUtf8("Nivel"));
        ASSERT_GE(i, 0);
        t->Combo1->setCurrentIndex(i);
        emit t->Combo1->activated(i);
        emit t->Rejilla->clicked(t->Rejilla->model()->index(0, 1));
        t->Command1->click();
        QCoreApplication::processEvents();
        evolucion::VentanaGrafico* g = t->Grafico();
        ASSERT_NE(g, nullptr) << ui.Ultimo();
        const std::string nota = g->Grafico().NotaAlPie;
        const std::string segunda = c.nota;
        ASSERT_NE(nota.find(segunda), std::string::npos) << nota;
        EXPECT_EQ(nota.substr(nota.find(segunda)),
                  segunda + formato::Corto(std::round(ultimo * 10.0) / 10.0) + c.desde);
        bool dibujada = false;
        for (QGraphicsItem* it : g->Chart()->childItems())
            if (auto* x = dynamic_cast<QGraphicsTextItem*>(it))
                dibujada = dibujada || x->toPlainText().toStdString() == nota;
        EXPECT_TRUE(dibujada);
        // Every value of the graph is in sight: a line, or a point alone.
        const QImage im = g->Imagen();
        for (QAbstractSeries* s : g->Chart()->series()) {
            auto* l = static_cast<QLineSeries*>(s);
            if (l->count() != 1) continue;
            const QPointF q = g->Chart()->mapToPosition(l->at(0), s);
            bool visto = false;
            for (int dy = -3; dy <= 3 && !visto; ++dy)
                for (int dx = -3; dx <= 3 && !visto; ++dx) {
                    const QColor v = im.pixelColor(static_cast<int>(q.x()) + dx, static_cast<int>(q.y()) + dy);
                    const QColor p = l->pen().color();
                    visto = std::abs(v.red() - p.red()) + std::abs(v.green() - p.green()) +
                                std::abs(v.blue() - p.blue()) < 30;
                }
            EXPECT_TRUE(visto) << l->name().toStdString();
        }

        g->close();
        evolucion::CierraTablas();
    }
}

// The water pond `b` holds above its bottom with `nivel` metres in it (m³).
double AguaDeBalsa(const RegBalsa& b, double nivel) {
    const double pi = 3.14159265358979, t = std::tan(b.Pendiente * pi / 180.0);
    const double zf = std::sqrt(b.Sección / pi) / t, z = zf + nivel;
    return pi / 3.0 * t * t * (z * z * z - zf * zf * zf);
}

// Ponds that only exchange water, run from "reloj" as a user does: over a
// day the two ponds of 100 m² meet and keep the water they had (one run
// showed them at 11,69 m each); over intervals of 2 309,6 s no pond of the
// three is named empty (one was, holding 2,96 m). Two ponds that meet within
// the first interval once ended the run in "Se ha superado el máximo número
// de iteraciones". Ponds that run dry into the others are named empty at
// their bottom with the water they gave kept by the others: a small pond
// into a cone and a wide-walled one of 25 cm once had their instant refused
// ("no cuadra"), and a third once took 0,81 % of the water with it; three
// ponds over steps cut in pieces once had their fourth instant refused, and
// three over intervals of more than a day ran out of pieces; a cone
// left with less than a litre where the longer steps do not converge once
// ended the run in "Se ha superado el máximo número de iteraciones", and was
// then named empty with its last flow climbing into the other pond: the two
// meet 9,6 cm above its bottom.
TEST(EvolucionVentana, PondsKeepTheirWaterAndAreNamedEmptyOnlyAtTheirBottom) {
    const struct {
        const char* red;
        int intervalos;
        const char* segundos;
        float tint;
        float nivel;       // the level both ponds end at, 0 when not asked
        const char* vacia; // the message naming a pond empty, or none
        bool entreSi;      // the ponds only exchange water (nothing else draws it)
    } casos[] = {
        {"dos-balsas-100m2.red", 8, "86400", 86400.0f, 3.44f, nullptr, true},
        {"balsa-vacia-con-2.96m.red", 4, "2309,6", 2309.6f, 0.0f, nullptr, false},
        {"dos-balsas-se-igualan-en-medio-paso.red", 4, "777,54834", 777.54834f, 0.0f, nullptr, true},
        {"agua-al-vaciarse-una-balsa.red", 5, "19856,9", 19856.9f, 0.0f,
         "La balsa B2 se ha quedado vacía en el instante 1.", true},
        {"tres-balsas-paso-en-trozos.red", 4, "1788,40259", 1788.40259f, 0.0f, nullptr, true},
        {"tres-balsas-en-intervalos-de-un-dia.red", 4, "94714,7734", 94714.7734f, 0.0f, nullptr, true},
        {"cono-vacio-cuando-el-paso-no-converge.red", 4, "1777,75171", 1777.75171f, 0.0f, nullptr, true},
        {"balsa-se-vacia-hacia-un-cono.red", 7, "1132,18", 1132.18f, 0.0f,
         "La balsa B1 se ha quedado vacía en el instante 3.", true},
        {"balsa-empinada-se-vacia.red", 4, "468,133", 468.133f, 0.0f,
         "La balsa B3 se ha quedado vacía en el instante 1.", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        RedAbierta abierta(c.red, "w_evolucion_agua");
        UiGuion& ui = abierta.ui;
        arranque::Programa& p = abierta.p;
        ASSERT_TRUE(p.ventana) << ui.Ultimo();
        double agua = 0;
        for (int i = 1; i <= red().NumBalsas; ++i)
            agua += AguaDeBalsa(red().Balsas[i], red().Balsas[i].NivInicial);
        EjecutaRed(p, c.intervalos, c.segundos, 0);
        ASSERT_NEAR(evolu().TInt, c.tint, 0.01f);

        auto dijo = [&](const std::string& trozo) { return abierta.Dijo(trozo); };
        if (c.vacia) {
            EXPECT_TRUE(dijo(c.vacia)) << ui.Ultimo();
        } else {
            EXPECT_FALSE(dijo("vacía")) << ui.Ultimo();
        }
        EXPECT_FALSE(dijo("no cuadra")) << ui.Ultimo();
        EXPECT_FALSE(dijo("Error")) << ui.Ultimo();
        EXPECT_FALSE(dijo("iteraciones")) << ui.Ultimo();
        auto* b = p.ventana->findChild<CriticosForm*>();
        ASSERT_TRUE(b && b->isVisible());
        const int estados = Alarmas::EstadosRed().NuAl;
        ASSERT_GE(estados, 1);
        for (int k = 1; k <= (c.entreSi ? estados : 0); ++k) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            double ahora = 0;
            for (int i = 1; i <= red().NumBalsas; ++i)
                ahora += AguaDeBalsa(red().Balsas[i], red().Balsas[i].NivActual);
            EXPECT_NEAR(ahora, agua, 0.005 * agua) << "instante " << k;
        }
        ASSERT_TRUE(Alarmas::LeeCasoMalo(estados));
        for (int i = 1; i <= red().NumBalsas; ++i) {
            const RegBalsa& balsa = red().Balsas[i];
            const std::string id = balsa.Id.Recortado();
            if (c.vacia && std::string(c.vacia).find("balsa " + id + " ") != std::string::npos) {
                EXPECT_LT(balsa.NivActual, 0.01f) << id;
                EXPECT_GE(balsa.NivActual, 0.0f) << id;
            } else {
                EXPECT_GT(balsa.NivActual, 0.0f) << id;
            }
            if (c.nivel > 0.0f) {
                EXPECT_NEAR(balsa.NivActual, c.nivel, 0.01f);
            }
        }
    }
}

// Every state of a run started from the run dialog is one answer: its pipes
// carry what the heads of their ends give, the ponds at the levels shown.
// Two ponds in a chain once froze a millimetre apart with 1,6 l/s running
// from the lower into the higher over every state; a needle cone was shown
// empty with 134 l/s leaving it against 3 m; a pond running dry within the
// fourth instant had it refused ("no cuadra"); a pond was named empty while
// a cone beside it ran dry first. Every item open, alarms off.
TEST(EvolucionVentana, EveryStateOfARunIsOneAnswerAndTheFirstPondToRunDryIsNamed) {
    const struct {
        const char* red;
        int intervalos;
        const char* segundos;
        const char* dice; // what the run says at its end
    } casos[] = {
        {"nivelacion-en-cadena-se-congela.red", 20, "14916,6", "Se ha alcanzado una situación estacionaria"},
        {"balsa-aguja.red", 4, "600", "La balsa BA se ha quedado vacía en el instante 1."},
        {"balsa-se-vacia-rechazada.red", 4, "647,098", "La balsa B2 se ha quedado vacía en el instante 4."},
        {"cono-se-vacia-antes-que-otra.red", 4, "2011,4", "La balsa B1 se ha quedado vacía en el instante 1."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        RedAbierta abierta(c.red, "w_evolucion_una_respuesta");
        arranque::Programa& p = abierta.p;
        ASSERT_TRUE(p.ventana) << abierta.ui.Ultimo();
        evolu().AaA = false;
        EjecutaRed(p, c.intervalos, c.segundos, red().NumHidrantes + red().NumBombas);
        EXPECT_TRUE(abierta.Dijo(c.dice)) << abierta.ui.Ultimo();
        for (const char* mal : {"no cuadra", "Error", "iteraciones"})
            EXPECT_FALSE(abierta.Dijo(mal)) << abierta.ui.Ultimo();
        auto* b = p.ventana->findChild<CriticosForm*>();
        ASSERT_TRUE(b && b->isVisible());
        for (int k = 1; k <= Alarmas::EstadosRed().NuAl; ++k) {
            ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
            const LeyDelEstado ley = LeyEnTubos();
            EXPECT_FALSE(ley.cuestaArriba) << "instante " << k << ", " << ley.tubo;
            EXPECT_LE(ley.desvio, 0.01) << "instante " << k << ", " << ley.tubo;
        }
    }
}

// A pond whose initial level in its file lies below its bottom (its window
// refuses such a level) is refused at the run, in the window's words, and
// nothing is run: such a run once stored levels below the bottom.
TEST(EvolucionVentana, APondStartingBelowItsBottomIsRefusedAtTheRun) {
    RedAbierta abierta("dos-balsas-100m2.red", "w_evolucion_bajo_fondo");
    arranque::Programa& p = abierta.p;
    ASSERT_TRUE(p.ventana) << abierta.ui.Ultimo();
    // As the file holds it.
    red().Balsas[2].NivInicial = red().Balsas[2].NivActual = -0.4f;
    const std::string id = red().Balsas[2].Id.Recortado();
    EjecutaRed(p, 4, "3600", 0);
    EXPECT_EQ(abierta.ui.Ultimo(), "Niv.Inic: Número no válido\nBalsa " + id);
    auto* b = p.ventana->findChild<CriticosForm*>();
    EXPECT_FALSE(b && b->isVisible());
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(red().Balsas[2].NivInicial, -0.4f);
}

// One of the run dialog's two options is always chosen: its letter or a click
// on the option already chosen keeps it, and the other one moves the choice.
TEST(EvolucionVentana, OneOfTheTwoRunOptionsIsAlwaysChosen) {
    ProgramaPrueba prog("w_evolucion_opciones");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    f->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Op1->isChecked());
    // "&Patrones" reads the dialog into the controller; its grid is not wanted here.
    int patrones = 0;
    const auto abre = std::exchange(f->AbrePatrones, [&patrones] { ++patrones; });
    const auto letra = [f](Qt::Key k) {
        return [f, k] {
            QWidget* w = QApplication::focusWidget();
            QTest::keyClick(w && w->window() == f ? w : f, k, Qt::AltModifier);
        };
    };
    const auto clic = [](QRadioButton* b) { return [b] { QTest::mouseClick(b, Qt::LeftButton); }; };
    const struct {
        const char* paso;
        std::function<void()> haz;
        bool total; // "&Tiempo total de la simulación:" chosen after it
    } pasos[] = {
        {"Alt+T on the chosen total time", letra(Qt::Key_T), true},
        {"a click on the chosen total time", clic(f->Op1), true},
        {"a click on the number of intervals", clic(f->Op2), false},
        {"a click on the chosen number of intervals", clic(f->Op2), false},
        {"Alt+N on the chosen number of intervals", letra(Qt::Key_N), false},
        {"Alt+T", letra(Qt::Key_T), true},
        {"Alt+T again", letra(Qt::Key_T), true},
        {"Alt+N", letra(Qt::Key_N), false},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.paso);
        p.haz();
        // A letter's press shows the option pressed for a moment before it acts.
        QTest::qWait(300);
        EXPECT_EQ(f->Op1->isChecked(), p.total);
        EXPECT_EQ(f->Op2->isChecked(), !p.total);
        // "&Patrones" reads the dialog: the choice is the controller's too.
        f->Command1->click();
        EXPECT_EQ(evolu().Op1, p.total);
        EXPECT_EQ(evolu().Op2, !p.total);
    }
    EXPECT_EQ(patrones, static_cast<int>(std::size(pasos)));
    f->AbrePatrones = abre;
    f->hide();
}

// The play of the state browser waits while a message is up: the states do
// not go on under "Número no válido" and reload the colour code the user is
// answering for; once the message is closed the play goes on.
TEST(EvolucionVentana, ThePlayWaitsWhileAMessageIsUp) {
    ProgramaPrueba prog("w_evolucion_play_mensaje");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    Intervalos(f, 14);
    auto* c = v.findChild<CriticosForm*>();
    ASSERT_TRUE(c && c->isVisible()) << prog.ui.Ultimo();
    // The run's questions answered, the program's own message boxes from here on.
    UiQt mensajes;
    mensajes.padre = &v;
    InterfazUsuario* previo = EstableceUi(&mensajes);
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    d->Manual(false)->click();
    c->play->trigger();
    QLineEdit* limite = d->Limite(false, 2);
    QString antes, despues;
    Cuando("QMessageBox", [&](QWidget* m) {
        antes = c->Text1->text();
        // Three steps of the play and more.
        QTest::qWait(3 * NavegadorEstados::IntervaloMs);
        despues = c->Text1->text();
        QTest::keyClick(m, Qt::Key_Return);
        if (m->isVisible()) m->close();
    });
    limite->setFocus();
    Escribe(limite, "x");
    d->BotonAceptar()->click();
    EXPECT_FALSE(antes.isEmpty());
    EXPECT_EQ(despues, antes);
    // The refused text is still there to mend.
    EXPECT_EQ(limite->text(), "x");
    QTest::qWait(3 * NavegadorEstados::IntervaloMs);
    EXPECT_NE(c->Text1->text(), antes);
    c->pausa->trigger();
    EstableceUi(previo);
}
