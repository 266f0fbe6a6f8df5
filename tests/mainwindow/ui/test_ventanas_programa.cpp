// The result and legend windows around the commands that take the results
// away and give them back, on the example network as the user drives it.
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "KORBA.h"
#include "MapaPrueba.h"
#include "ParametrosCalculo.h"
#include "ProgramaPrueba.h"
#include "Sorteos.h"
#include "SorteosForm.h"
#include "VentanaEvolucion.h"
#include "VentanaLeyenda.h"
#include "VentanaResultados.h"
#include "noveda.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// "Quitar colores" takes the results window and the floating legends away as
// the program; the next "Calcular" brings them back where they were.
TEST(VentanasPrograma, QuitarColoresThenCalcularBringsTheResultWindowsBack) {
    ProgramaPrueba prog("w_ventanas_quitar");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    v.Accion("LeyendaNodos")->trigger();
    v.Accion("LeyendaElementos")->trigger();
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(res->isVisible());
    ASSERT_TRUE(Resuls::LeyendaNodos()->isVisible());
    ASSERT_TRUE(Resuls::LeyendaElementos()->isVisible());
    res->move(res->x() + 37, res->y() + 23);
    const QPoint sitio = res->pos();

    v.Accion("tb:QuitLeyCo")->trigger();
    ASSERT_EQ(estado().ModoResultados, 0);
    EXPECT_FALSE(res->isVisible());
    EXPECT_FALSE(Resuls::LeyendaNodos()->isVisible());
    EXPECT_FALSE(Resuls::LeyendaElementos()->isVisible());

    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    EXPECT_TRUE(res->isVisible());
    EXPECT_EQ(res->pos(), sitio);
    EXPECT_TRUE(Resuls::LeyendaNodos()->isVisible());
    EXPECT_TRUE(Resuls::LeyendaElementos()->isVisible());
}

struct AperturaAutomatica : MapaEnPrograma {
    AperturaAutomatica() : MapaEnPrograma("w_ventanas_apertura_") {}
};

// With "Automático" on, a click of the tap or of the opening-kind tool on a
// hydrant recalculates, and the windows that were up come back.
TEST_F(AperturaAutomatica, TheResultWindowsComeBackAfterTheRecalculation) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    Accion("aut");
    ASSERT_TRUE(Opciones().Automatico);
    Accion("tb:TabRes");
    Accion("LeyendaNodos");
    Accion("LeyendaElementos");
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(res->isVisible());

    for (const char* herramienta : {"tb:grifo", "tb:CambiaProb"}) {
        SCOPED_TRACE(herramienta);
        const float demanda = r.Hidrantes[h].Demanda;
        const int tipo = r.Hidrantes[h].TipoProb;
        Accion(herramienta);
        Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
        ASSERT_TRUE(r.Hidrantes[h].Demanda != demanda || r.Hidrantes[h].TipoProb != tipo);
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        EXPECT_TRUE(res->isVisible());
        EXPECT_TRUE(Resuls::LeyendaNodos()->isVisible());
        EXPECT_TRUE(Resuls::LeyendaElementos()->isVisible());
    }
}

// The results belong to their network: "Cerr&ar red" takes the window away,
// a network opened next shows no old numbers, and its own calculation
// shows the window again at its place.
TEST(VentanasPrograma, CerrarRedTakesTheResultsAwayUntilTheNextNetworkIsCalculated) {
    ProgramaPrueba prog("w_ventanas_cierre");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(res->isVisible());
    res->move(res->x() + 41, res->y() + 19);
    const QPoint sitio = res->pos();

    v.Accion("cierrared")->trigger();
    ASSERT_FALSE(estado().EstaRedAbierta);
    EXPECT_FALSE(res->isVisible());

    const std::string ruta = (prog.carpeta / "ejemplo.red").string();
    v.comandos.enlaces.DialogoAbrir = [ruta](const DialogoFichero&) { return ruta; };
    v.Accion("tb:abre")->trigger();
    ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
    EXPECT_FALSE(res->isVisible());
    v.Accion("tb:TabRes")->trigger();
    EXPECT_FALSE(res->isVisible());

    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    EXPECT_TRUE(res->isVisible());
    EXPECT_EQ(res->pos(), sitio);
}

// "Cancelar" of the colour-code dialog disables the main window's "Leyenda".
TEST(VentanasPrograma, CancelarOfTheColourCodeDisablesTheLeyendaMenu) {
    ProgramaPrueba prog("w_ventanas_cancelar");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    ASSERT_TRUE(v.Accion("Leyenda")->isEnabled());
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    QPushButton* cancelar = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == "Cancelar") cancelar = b;
    ASSERT_NE(cancelar, nullptr);
    cancelar->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(leyenda::Leyenda().LeyendaVisible);
    EXPECT_FALSE(v.Accion("Leyenda")->isEnabled());
}

// "Filtrar" puts the results window away while its dialog is up; either
// button of the dialog shows it again where the user had moved it, not at
// the place remembered before.
TEST(VentanasPrograma, TheFilterShowsTheResultsWindowWhereTheUserLeftIt) {
    ProgramaPrueba prog("w_ventanas_filtro");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(res->isVisible());
    // A place remembered: closed once and opened again.
    res->close();
    v.Accion("tb:TabRes")->trigger();
    ASSERT_TRUE(res->isVisible());
    QAction* filtrar = res->findChild<QAction*>("mnuFiltrar");
    ASSERT_NE(filtrar, nullptr);
    QPoint sitio = res->geometry().topLeft();
    for (const char* boton : {"Aceptar", "Cancelar"}) {
        SCOPED_TRACE(boton);
        sitio += QPoint(37, 23);
        res->setGeometry(QRect(sitio, res->size()));
        Cuando("FiltroParaResultados", [boton](QWidget* w) {
            if (auto* b = w->findChild<QPushButton*>(boton)) b->click();
            if (w->isVisible()) w->close(); // do not hang
        });
        filtrar->trigger();
        ASSERT_TRUE(res->isVisible());
        EXPECT_EQ(res->geometry().topLeft(), sitio);
    }
}

// Escape in the colour-code dialog does exactly what its "Cancelar" does:
// with results the dialog goes, its places kept, its flag and the main
// window's "Leyenda" entry off; without results (a pipe begun on the map
// dropped them, the dialog still up) neither does anything.
TEST_F(AperturaAutomatica, EscapeInTheColourCodeDoesWhatCancelarDoes) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    const leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    struct Tras {
        bool visible, cargada, bandera, menu, lugarGuardado;
    };
    QPoint sitio(60, 80);
    auto prueba = [&](bool conResultados, bool escape) {
        Accion("calcula");
        EXPECT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        Accion("CodigoColores");
        Resuls::DialogoLeyenda* d = Resuls::Leyenda();
        EXPECT_TRUE(d->isVisible());
        sitio += QPoint(31, 17);
        d->setGeometry(QRect(sitio, d->size()));
        if (!conResultados) {
            Accion("tb:etubo");
            Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
            EXPECT_EQ(estado().ModoResultados, 0);
            EXPECT_TRUE(d->isVisible());
        }
        if (escape) {
            QWidget* foco = d->focusWidget();
            QTest::keyClick(foco ? foco : d, Qt::Key_Escape);
        } else {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == "Cancelar") b->click();
        }
        const auto& p = l.PosicionVentanasLeyenda;
        const Tras t{d->isVisible(), l.LeyendaCargada, l.LeyendaVisible, pv->Accion("Leyenda")->isEnabled(),
                     QPoint(p.LeftLeyenda, p.TopLeyenda) == sitio};
        if (!conResultados) Accion("tb:sele"); // the pipe left undrawn
        return t;
    };
    for (const bool conResultados : {true, false}) {
        SCOPED_TRACE(conResultados ? "with results" : "without results");
        const Tras cancelar = prueba(conResultados, false);
        EXPECT_EQ(cancelar.visible, !conResultados);
        const Tras escape = prueba(conResultados, true);
        EXPECT_EQ(escape.visible, cancelar.visible);
        EXPECT_EQ(escape.cargada, cancelar.cargada);
        EXPECT_EQ(escape.bandera, cancelar.bandera);
        EXPECT_EQ(escape.menu, cancelar.menu);
        EXPECT_EQ(escape.lugarGuardado, cancelar.lugarGuardado);
    }
}

struct VistaMapa : MapaEnPrograma {
    VistaMapa() : MapaEnPrograma("w_ventanas_vista_") {}
    QScrollBar* Barra(Qt::Orientation o) {
        for (QScrollBar* b : p.ventana->Mapa()->findChildren<QScrollBar*>())
            if (b->orientation() == o) return b;
        return nullptr;
    }
    int Marcados() const {
        const Red& r = red();
        int n = 0;
        for (int i = 1; i <= r.NumHidrantes; ++i)
            n += r.Hidrantes[i].Seleccionado != 0;
        for (int i = 1; i <= r.NumNodosUnion; ++i)
            n += r.NodosUnion[i].Seleccionado != 0;
        return n;
    }
};

// A scroll empties the node count but keeps the flags, and pulls the moving
// end of an element being drawn back to its fixed end.
TEST_F(VistaMapa, AScrollDropsTheNodeCountAndPullsTheRubberBandBack) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    Accion("ZoomIn");
    // A pipe started at a node, the pointer away from it.
    Accion("tb:etubo");
    const mapa::Escala t = pv->Mapa()->vista.EscalaMapa();
    int n = 0;
    for (int i = 1; i <= r.NumNodosUnion && !n; ++i)
        if (r.NodosUnion[i].X > t.Izquierda + t.Ancho * 0.2f && r.NodosUnion[i].X < t.Izquierda + t.Ancho * 0.8f &&
            r.NodosUnion[i].Y < t.Arriba + t.Alto * 0.2f && r.NodosUnion[i].Y > t.Arriba + t.Alto * 0.8f)
            n = i;
    ASSERT_GT(n, 0);
    Clic(r.NodosUnion[n].X, r.NodosUnion[n].Y);
    ASSERT_TRUE(estado().EstaElementoIniciado);
    Raton(QEvent::MouseMove, r.NodosUnion[n].X + t.Ancho * 0.1f, r.NodosUnion[n].Y, Qt::NoButton);
    mapa::EditorMapa& e = pv->Mapa()->editor;
    ASSERT_NE(e.XFinRaya, e.XInicioRaya);
    QScrollBar* vb = Barra(Qt::Vertical);
    ASSERT_NE(vb, nullptr);
    vb->setValue(vb->value() > 500 ? vb->value() - 100 : vb->value() + 100);
    EXPECT_EQ(e.XFinRaya, e.XInicioRaya);
    EXPECT_EQ(e.YFinRaya, e.YInicioRaya);

    // A rectangle over the window shown, then a scroll.
    KORBA::CancelaCreacionEnCurso();
    Accion("tb:sele");
    const mapa::Escala s = pv->Mapa()->vista.EscalaMapa();
    Arrastra(s.Izquierda + s.Ancho * 0.01f, s.Arriba + s.Alto * 0.01f, s.Izquierda + s.Ancho * 0.99f,
             s.Arriba + s.Alto * 0.99f);
    ASSERT_GE(r.NumNodosSeleccionados, 2);
    const int marcados = Marcados();
    QScrollBar* h = Barra(Qt::Horizontal);
    ASSERT_NE(h, nullptr);
    h->setValue(h->value() + 100);
    EXPECT_EQ(r.NumNodosSeleccionados, 0);
    EXPECT_EQ(Marcados(), marcados);
}

// Zoom out, from the menu and from the bar, drops the selection, and the
// results window keeps the place the user moved it to over the redraw.
TEST_F(VistaMapa, ZoomOutDropsTheSelectionAndKeepsTheResultsWindowWhereTheUserPutIt) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    const char* ordenes[] = {"ZoomOut", "tb:zoommenos"};
    for (const char* orden : ordenes) {
        SCOPED_TRACE(orden);
        Accion("ZoomIn");
        const mapa::Escala s = pv->Mapa()->vista.EscalaMapa();
        Accion("tb:sele");
        Arrastra(s.Izquierda + s.Ancho * 0.01f, s.Arriba + s.Alto * 0.01f, s.Izquierda + s.Ancho * 0.99f,
                 s.Arriba + s.Alto * 0.99f);
        ASSERT_GT(r.NumNodosSeleccionados, 0);
        ASSERT_GT(r.NumElementosSeleccionados, 0);
        Accion(orden);
        EXPECT_EQ(r.NumNodosSeleccionados, 0);
        EXPECT_EQ(r.NumElementosSeleccionados, 0);
        EXPECT_EQ(Marcados(), 0);
    }

    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    Accion("tb:TabRes");
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(res->isVisible());
    for (const char* orden : ordenes) {
        SCOPED_TRACE(orden);
        Accion("ZoomIn");
        res->move(res->x() + 29, res->y() + 17);
        const QPoint sitio = res->pos();
        Accion(orden);
        EXPECT_TRUE(res->isVisible());
        EXPECT_EQ(res->pos(), sitio);
    }
}

// "Resultados en evolución" opened on flagged pipes offers no node table;
// opened again once the flags are cleared it covers the whole network and
// offers both fixed tables.
TEST(VentanasPrograma, TheWholeNetworkTablesOfferNodoFijoAndElementoFijoAgain) {
    ProgramaPrueba prog("w_ventanas_tablas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    ASSERT_TRUE(f && f->isVisible());
    CincoIntervalos(f);
    QAction* menu = v.Accion("ResEvolucion");
    ASSERT_TRUE(menu && menu->isEnabled());
    Red& r = red();
    r.Conducciones[1].Seleccionado = 1;
    menu->trigger();
    evolucion::VentanaTablas* t = evolucion::Tablas(false);
    ASSERT_TRUE(t && t->isVisible());
    ASSERT_FALSE(t->Option1->isEnabled());
    r.Conducciones[1].Seleccionado = 0;
    menu->trigger();
    EXPECT_TRUE(t->Option4->isChecked());
    EXPECT_TRUE(t->Option1->isEnabled());
    EXPECT_TRUE(t->Option3->isEnabled());
    evolucion::CierraTablas();
    v.Accion("tb:QuitLeyCo")->trigger();
    EXPECT_FALSE(estado().EvolucionEnCurso);
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Records the order in which the program raises windows.
struct Elevaciones : QObject {
    QList<QObject*> orden;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::ZOrderChange && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            orden << o;
        return false;
    }
};

// "leyco" over the results window and the floating legends: the colour-code
// dialog is the last window raised, in front of them.
TEST(VentanasPrograma, LeycoRaisesTheColourCodeAboveTheResultWindows) {
    ProgramaPrueba prog("w_ventanas_leyco");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    v.Accion("LeyendaNodos")->trigger();
    ASSERT_TRUE(Resuls::Resultados()->isVisible());
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Elevaciones e;
        qApp->installEventFilter(&e);
        v.Accion("tb:leyco")->trigger();
        qApp->removeEventFilter(&e);
        Resuls::DialogoLeyenda* d = Resuls::Leyenda();
        ASSERT_TRUE(d->isVisible());
        ASSERT_TRUE(e.orden.contains(Resuls::Resultados()));
        ASSERT_FALSE(e.orden.isEmpty());
        EXPECT_EQ(e.orden.last(), d);
    }
}

} // namespace

namespace {

// "Cerr&ar red" unloads both floating legends, up or hidden by "Quitar
// colores": neither comes up unasked over the next network's results.
TEST(VentanasPrograma, CerrarRedUnloadsTheFloatingLegendsShownOrHidden) {
    ProgramaPrueba prog("w_ventanas_cierre_leyendas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const std::string ruta = (prog.carpeta / "ejemplo.red").string();
    v.comandos.enlaces.DialogoAbrir = [ruta](const DialogoFichero&) { return ruta; };
    Resuls::LeyendaFlotante* ln = Resuls::LeyendaNodos();
    Resuls::LeyendaFlotante* le = Resuls::LeyendaElementos();
    const leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    for (const bool quitarColores : {true, false}) {
        SCOPED_TRACE(quitarColores ? "hidden by Quitar colores" : "up");
        v.Accion("calcula")->trigger();
        ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
        v.Accion("LeyendaNodos")->trigger();
        v.Accion("LeyendaElementos")->trigger();
        ASSERT_TRUE(ln->isVisible());
        ASSERT_TRUE(le->isVisible());
        if (quitarColores) {
            v.Accion("tb:QuitLeyCo")->trigger();
            ASSERT_FALSE(ln->isVisible());
            ASSERT_FALSE(le->isVisible());
        }

        v.Accion("cierrared")->trigger();
        ASSERT_FALSE(estado().EstaRedAbierta);
        EXPECT_FALSE(l.LeyendaNodosVisible);
        EXPECT_FALSE(l.LeyendaElementosVisible);
        EXPECT_FALSE(l.CierreLeyendaNodosPorPrograma);
        EXPECT_FALSE(l.CierreLeyendaElementosPorPrograma);

        v.Accion("tb:abre")->trigger();
        ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
        v.Accion("calcula")->trigger();
        ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
        EXPECT_FALSE(ln->isVisible());
        EXPECT_FALSE(le->isVisible());
    }
}

// Every way the program redraws the map with the colour-code dialog up ends
// with the dialog raised after the results window it brought back, so the
// user's next click lands in the dialog: its "Aceptar" and both "Mostrar",
// "Quitar colores" then "Calcular", and the tap's automatic recalculation.
// The results window stays where the user moved it.
TEST_F(AperturaAutomatica, TheColourCodeEndsInFrontOfTheResultsAfterEveryRedraw) {
    VentanaPrincipal* pv = AbreEjemplo();
    ASSERT_NE(pv, nullptr) << ui.Ultimo();
    Red& r = red();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    Accion("tb:TabRes");
    Accion("CodigoColores");
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_TRUE(d->isVisible());
    ASSERT_TRUE(res->isVisible());
    // A place remembered, as every calculation remembers it; the user then
    // moves the results window before each redraw.
    Accion("tb:QuitLeyCo");
    Accion("calcula");
    ASSERT_TRUE(res->isVisible());
    if (!d->isVisible()) Accion("CodigoColores");
    QPoint sitio(40, 60);

    struct Caso {
        const char* nombre;
        std::function<void()> orden;
    };
    const Caso casos[] = {
        {"Aceptar", [d] { d->BotonAceptar()->click(); }},
        {"Mostrar nodos", [d] { d->BotonMostrar(false)->click(); }},
        {"Mostrar elementos", [d] { d->BotonMostrar(true)->click(); }},
        {"Quitar colores, Calcular",
         [this] {
             Accion("tb:QuitLeyCo");
             Accion("calcula");
         }},
        {"grifo",
         [this, &r, h] {
             Accion("aut");
             Accion("tb:grifo");
             Clic(r.Hidrantes[h].X, r.Hidrantes[h].Y);
             Accion("aut");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sitio += QPoint(37, 23);
        res->setGeometry(QRect(sitio, res->size()));
        Elevaciones e;
        qApp->installEventFilter(&e);
        c.orden();
        qApp->removeEventFilter(&e);
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        ASSERT_TRUE(d->isVisible());
        ASSERT_TRUE(res->isVisible());
        ASSERT_TRUE(e.orden.contains(res));
        EXPECT_GT(e.orden.lastIndexOf(d), e.orden.lastIndexOf(res));
        EXPECT_EQ(res->geometry().topLeft(), sitio);
    }
}

// The places "Cancelar" of the colour-code dialog remembers are those its
// next loading puts the windows back at, in the same terms (the window's
// inside, whatever frame the window manager adds), cycle after cycle, a
// closed legend's included.
TEST(VentanasPrograma, CancelarAndCtrlLPutTheLegendWindowsBackWhereTheyWere) {
    ProgramaPrueba prog("w_ventanas_lugares");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    v.Accion("LeyendaNodos")->trigger();
    v.Accion("LeyendaElementos")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    QWidget* ventanas[] = {d, Resuls::LeyendaNodos(), Resuls::LeyendaElementos()};
    const QPoint sitios[] = {{311, 207}, {1502, 199}, {1401, 233}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ventanas[i]->isVisible());
        ventanas[i]->setGeometry(QRect(sitios[i], ventanas[i]->size()));
    }
    // The element legend closed by its box; a window manager letting go of a
    // window may move it (here by a title bar): the place kept is the one it
    // had on the screen.
    ventanas[2]->close();
    ventanas[2]->setGeometry(QRect(sitios[2] - QPoint(1, 20), ventanas[2]->size()));
    QPushButton* cancelar = nullptr;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->text() == "Cancelar") cancelar = b;
    ASSERT_NE(cancelar, nullptr);
    const leyenda::RegPosicionVentanasLeyenda& p = leyenda::Leyenda().PosicionVentanasLeyenda;
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        cancelar->click();
        ASSERT_FALSE(d->isVisible());
        EXPECT_EQ(QPoint(p.LeftLeyenda, p.TopLeyenda), sitios[0]);
        EXPECT_EQ(QPoint(p.LeftLeyendaNodos, p.TopLeyendaNodos), sitios[1]);
        EXPECT_EQ(QPoint(p.LeftLeyendaElementos, p.TopLeyendaElementos), sitios[2]);
        v.Accion("CodigoColores")->trigger();
        ASSERT_TRUE(d->isVisible());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ventanas[i]->geometry().topLeft(), sitios[i]) << i;
    }
}

// "Resultados" and "Código de colores" up, "Cerr&ar red", the network again
// and a chained series of 2 passes at 100 %: the windows come back over the
// series window, giving up their place above the others while it is up, and
// take it back once it has gone, which restacks them. From then on the
// dialog is raised after the results window, so the dialog ends in front.
TEST(VentanasPrograma, TheColourCodeEndsInFrontOfTheResultsAfterAChainedSeries) {
    ProgramaPrueba prog("w_ventanas_serie");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("tb:TabRes")->trigger();
    v.Accion("CodigoColores")->trigger();
    ASSERT_TRUE(Resuls::Resultados()->isVisible());
    ASSERT_TRUE(Resuls::Leyenda()->isVisible());
    estado().RedModificada = false;
    v.Accion("cierrared")->trigger();
    const std::string ruta = (prog.carpeta / "ejemplo.red").string();
    v.comandos.enlaces.DialogoAbrir = [ruta](const DialogoFichero&) { return ruta; };
    v.Accion("tb:abre")->trigger();
    ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();

    sorteos::Series().clear();
    sorteos::EnlacesEncadenados().Espera = [](double) {};
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
    Elevaciones e;
    QTimer::singleShot(0, [&] {
        auto* f = v.findChild<SorencaForm*>();
        ASSERT_NE(f, nullptr);
        Escribe(f->t1, "2");
        Escribe(f->t2, "100");
        f->anade->click();
        f->Emp->click();
        if (f->isVisible()) f->hide(); // do not hang
        qApp->installEventFilter(&e);
    });
    sorteo->encadena->click();
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&e);
    sorteos::Series().clear();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    Resuls::VentanaResultados* res = Resuls::Resultados();
    ASSERT_EQ(estado().ModoCalculo, 1) << prog.ui.Ultimo();
    ASSERT_TRUE(d->isVisible());
    ASSERT_TRUE(res->isVisible());
    EXPECT_TRUE(e.orden.contains(d));
    EXPECT_GT(e.orden.lastIndexOf(d), e.orden.lastIndexOf(res));
}

} // namespace
