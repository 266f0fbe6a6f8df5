// The main window's two tool bars as a user meets them: a click on a bar
// beside its buttons, what every main-bar button does first, the draw and
// calculation refusals, the label value lists, and the status strip's picture.
#include "EligeEnDialogo.h"
#include "DialogosNodos.h"
#include "EstadoCalculo.h"
#include "Iconos.h"
#include "MapaPrueba.h"
#include "SorteosForm.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <set>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct Barras : MapaEnPrograma {
    Barras() : MapaEnPrograma("w_barras_") {}

    VentanaPrincipal* Abre() {
        VentanaPrincipal* v = AbreEjemplo();
        // Wide enough for every button of the main bar and room after them.
        if (v) v->resize(1700, 900);
        QCoreApplication::processEvents();
        if (v) v->Mapa()->DibujaMapa();
        return v;
    }

    // Mouse press and release on `w` at `q`, delivered as the window system
    // does: what `w` leaves goes on to its parent.
    static void Pulsa(QWidget* w, QPoint q) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(q), w->mapToGlobal(QPointF(q)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        }
    }
    // A click on a separator of the bar (the main bar has them).
    static void ClicEnSeparador(QToolBar* b) {
        for (QAction* a : b->actions())
            if (a->isSeparator())
                if (QWidget* w = b->widgetForAction(a)) {
                    Pulsa(w, w->rect().center());
                    return;
                }
        ADD_FAILURE() << "no separator on " << b->objectName().toStdString();
    }
    // A click on the bar after its last button.
    static void ClicTrasBotones(QToolBar* b) {
        const QPoint q(b->width() - 4, b->height() / 2);
        ASSERT_EQ(b->childAt(q), nullptr)
            << b->objectName().toStdString() << " has no room after its buttons";
        Pulsa(b, q);
    }

    // Junction 1's neighbourhood selected with the rectangle tool.
    void SeleccionaUnion1() {
        const RegNodoUnion& n = red().NodosUnion[1];
        const float d = p.ventana->Mapa()->vista.EscalaMapa().Ancho * 0.01f;
        Accion("tb:sele");
        Arrastra(n.X - d, n.Y - d, n.X + d, n.Y + d);
    }
    // A pipe started at junction 1 and not finished.
    void EmpiezaTubo() {
        Accion("tb:etubo");
        Clic(red().NodosUnion[1].X, red().NodosUnion[1].Y);
    }
    bool Pulsado(const char* clave) { return p.ventana->Accion(clave)->isChecked(); }
    bool Habilitado(const char* clave) { return p.ventana->Accion(clave)->isEnabled(); }
    bool AlgunBotonEdicionPulsado() {
        for (QAction* a : p.ventana->BarraEdicion()->actions())
            if (a->isChecked()) return true;
        return false;
    }
};

} // namespace

TEST_F(Barras, AClickOnABarBesideItsButtonsLeavesEveryMapTool) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    struct Caso {
        const char* nombre;
        bool barraEdicion; // which bar is clicked
        bool enSeparador;  // on a separator, else after the last button
        std::function<void()> prepara;
        int modo; // the map mode it leaves
    };
    const Caso casos[] = {
        {"zoom, main bar separator", false, true, [this] { Accion("tb:zoommas"); }, 14},
        {"zoom, after the main bar's buttons", false, false, [this] { Accion("tb:zoommas"); }, 14},
        {"junction tool, edit bar", true, false, [this] { Accion("tb:nu"); }, 5},
        {"irregular selection, edit bar", true, false, [this] { Accion("tb:sele2"); }, 101},
        {"half-drawn pipe, main bar", false, false, [this] { EmpiezaTubo(); }, 1},
        {"half-drawn pipe, edit bar", true, false, [this] { EmpiezaTubo(); }, 1},
    };
    Accion("tb:vvn");
    ASSERT_TRUE(Pulsado("tb:vvn"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        ASSERT_EQ(estado().ModoMapa, c.modo);
        ASSERT_TRUE(Pulsado("tb:zoommas") || AlgunBotonEdicionPulsado());
        QToolBar* b = c.barraEdicion ? v->BarraEdicion() : v->BarraPrincipal();
        if (c.enSeparador)
            ClicEnSeparador(b);
        else
            ClicTrasBotones(b);
        EXPECT_EQ(estado().ModoMapa, 0);
        EXPECT_FALSE(Pulsado("tb:zoommas"));
        EXPECT_FALSE(AlgunBotonEdicionPulsado());
        EXPECT_FALSE(estado().EstaElementoIniciado);
        EXPECT_FALSE(v->Mapa()->editor.ZoomEnCurso);
        // The value buttons keep their state.
        EXPECT_TRUE(Pulsado("tb:vvn"));
        // The edit bar gives the map its normal pointer back.
        if (c.barraEdicion) {
            EXPECT_FALSE(v->Mapa()->Lienzo()->testAttribute(Qt::WA_SetCursor));
        }
    }
    // A pipe started after the clicks ends at a node as a new one does.
    EmpiezaTubo();
    EXPECT_TRUE(estado().EstaElementoIniciado);
    // A click on a button itself is the button's.
    Accion("tb:zoommas");
    QToolBar* b1 = v->BarraPrincipal();
    Pulsa(b1->widgetForAction(v->Accion("tb:vve")), QPoint(2, 2));
    EXPECT_EQ(estado().ModoMapa, 14);
}

TEST_F(Barras, EveryMainBarButtonFirstReleasesTheOthersCancelsADrawingAndDropsTheSelection) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    // Each button with what answers the window it opens, if any.
    struct Caso {
        const char* clave;
        std::function<void()> responde;
    };
    auto cierraModal = [](const char* titulo) {
        return [titulo] {
            Cuando(
                "QDialog", [](QWidget* w) { w->close(); },
                [titulo](QWidget* w) { return w->windowTitle() == QString::fromUtf8(titulo); });
        };
    };
    const Caso casos[] = {
        {"dado", {}},   {"leyco", {}},     {"TabResEvolucion", {}}, {"alarmas", cierraModal("Alarmas")},
        {"TabRes", {}}, {"zoommenos", {}},
    };
    Accion("tb:vvn");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        const QString clave = QString("tb:") + c.clave;
        // A state in which every button of the bar can be pressed.
        Accion("calcula");
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
        v->comandos.menus.Pon({menus::clave::TabResEvolucion}, true);
        v->AplicaMenus();
        ASSERT_TRUE(v->Accion(clave)->isEnabled());

        // The zoom button down and a selection. The rectangle drops the
        // results, and the result buttons with them: put back, so that every
        // button can be pressed.
        Accion("tb:zoommas");
        SeleccionaUnion1();
        estado().ModoResultados = 1;
        v->comandos.SigueResultados();
        ASSERT_TRUE(Pulsado("tb:zoommas"));
        ASSERT_TRUE(v->Accion(clave)->isEnabled());
        ASSERT_GT(red().NumNodosSeleccionados, 0);
        if (c.responde) c.responde();
        v->Accion(clave)->trigger();
        EXPECT_FALSE(Pulsado("tb:zoommas"));
        EXPECT_EQ(red().NumNodosSeleccionados, 0);
        EXPECT_TRUE(Pulsado("tb:vvn"));

        // A pipe half drawn.
        if (estado().ModoResultados != 1) Accion("calcula");
        v->comandos.menus.Pon({menus::clave::TabResEvolucion}, true);
        v->AplicaMenus();
        EmpiezaTubo();
        ASSERT_TRUE(estado().EstaElementoIniciado);
        if (c.responde) c.responde();
        v->Accion(clave)->trigger();
        EXPECT_FALSE(estado().EstaElementoIniciado);
        if (auto* s = v->findChild<SorteoForm*>()) s->hide();
    }
}

TEST_F(Barras, TheTimeEvolutionTablesWithoutSavedInstantsDoNothing) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    for (const char* clave : {"ResEvolucion", "tb:TabResEvolucion"}) {
        SCOPED_TRACE(clave);
        // Reachable once a run has ended, though no instant was kept.
        v->comandos.menus.Pon({menus::clave::TabResEvolucion}, true);
        v->AplicaMenus();
        ASSERT_TRUE(v->Accion(clave)->isEnabled());
        const int pitidos = ui.pitidos;
        const std::size_t dichos = ui.dichos.size();
        v->Accion(clave)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.pitidos, pitidos);
        EXPECT_EQ(ui.dichos.size(), dichos);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible() && w->windowTitle() == QString::fromUtf8("Tablas para gráficos"));
    }
}

TEST_F(Barras, TheDrawButtonAndItsRefusalsBeep) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    const mapa::Escala s = v->Mapa()->vista.EscalaMapa();
    const float x0 = s.Izquierda + s.Ancho * 0.05f, y0 = s.Arriba + s.Alto * 0.9f;

    // A network of inverse design: a no-condition node.
    Accion("calcula");
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    Accion("tb:nsc");
    Cuando("Nodos", [](QWidget*) {
        dialogos::DialogoNodos* d = dialogos::FormNodos();
        d->Command1->click();
        if (d->isVisible()) d->Command2->click(); // a refusal would keep it open: do not hang
    });
    Clic(x0, y0);
    ASSERT_EQ(red().NumNodosSinCondicion, 1);
    Accion("tb:nsc");
    v->comandos.menus.Pon({menus::clave::TabRes}, true);
    v->AplicaMenus();
    ASSERT_TRUE(Habilitado("tb:TabRes"));
    int pitidos = ui.pitidos;
    Accion("tb:dado");
    EXPECT_EQ(ui.pitidos, pitidos + 1);
    EXPECT_EQ(ui.Ultimo(), "No es posible efectuar sorteos en redes con diseño inverso");
    EXPECT_FALSE(Habilitado("tb:TabRes"));
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(v->findChild<SorteoForm*>(), nullptr);

    // A new network: without nodes the button drops the colours and beeps;
    // with a junction and no consumer the opener says why, with a beep.
    ui.respuestas = {Respuesta::No};
    Accion("cierrared");
    ASSERT_FALSE(estado().EstaRedAbierta);
    Cuando("escala", [](QWidget* w) { w->close(); });
    Accion("tb:nuevo");
    ASSERT_TRUE(estado().EstaRedAbierta);
    estado().ModoResultados = 1;
    pitidos = ui.pitidos;
    std::size_t dichos = ui.dichos.size();
    Accion("tb:dado");
    EXPECT_EQ(ui.pitidos, pitidos + 1);
    EXPECT_EQ(ui.dichos.size(), dichos);
    EXPECT_EQ(estado().ModoResultados, 0);

    const mapa::Escala n = v->Mapa()->vista.EscalaMapa();
    Accion("tb:nu");
    Clic(n.Izquierda + n.Ancho / 2, n.Arriba + n.Alto / 2);
    ASSERT_EQ(red().NumNodosUnion, 1);
    Accion("tb:nu");
    for (const char* orden : {"tb:dado", "DemandaAleatoria"}) {
        SCOPED_TRACE(orden);
        pitidos = ui.pitidos;
        Accion(orden);
        EXPECT_EQ(ui.pitidos, pitidos + 1);
        EXPECT_EQ(ui.Ultimo(), "No hay hidrantes en esta red");
    }
    EXPECT_EQ(v->findChild<SorteoForm*>(), nullptr);
}

TEST_F(Barras, TheCalculationRefusalsOfTheButtonPutTheWayOutOnALineOfItsOwn) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    struct Caso {
        const char* orden;
        bool sorteo; // the chained-draw view, else an extended-period run
        const char* texto;
    };
    const Caso casos[] = {
        {"tb:calcu", true,
         "Para realizar un cálculo simple, debe desactivar el Sorteo Encadenado.\n\rPulse el botón Quitar "
         "Colores."},
        {"tb:calcu", false,
         "Para realizar un cálculo simple, debe desactivar la Evolución Temporal. \n\rPulse el botón Quitar "
         "Colores."},
        {"calcula", true,
         "Para realizar un cálculo simple, debe desactivar el Sorteo Encadenado. Pulse el botón Quitar "
         "Colores."},
        {"calcula", false,
         "Para realizar un cálculo simple, debe desactivar la Evolución Temporal. Pulse el botón Quitar "
         "Colores."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + (c.sorteo ? " draw" : " run"));
        (c.sorteo ? estado().VistaSorteoEncadenado : estado().EvolucionEnCurso) = true;
        Accion(c.orden);
        ASSERT_FALSE(ui.dichos.empty());
        EXPECT_EQ(ui.dichos.back().texto, c.texto);
        EXPECT_EQ(ui.dichos.back().icono, Icono::Aviso);
        estado().VistaSorteoEncadenado = estado().EvolucionEnCurso = false;
    }
    v->Accion("calcula")->trigger();
    EXPECT_EQ(estado().ModoResultados, 1);
}

TEST_F(Barras, AChoiceInEitherValueListDropsTheSelection) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    const std::pair<QComboBox*, const char*> listas[] = {{v->ListaNodos(), "Cota"},
                                                         {v->ListaElementos(), "Longitud"}};
    for (const auto& [lista, entrada] : listas) {
        SCOPED_TRACE(lista->objectName().toStdString());
        SeleccionaUnion1();
        ASSERT_GT(red().NumNodosSeleccionados, 0);
        Elige(lista, QString::fromUtf8(entrada));
        EXPECT_EQ(red().NumNodosSeleccionados, 0);
        EXPECT_EQ(lista->currentText(), QString::fromUtf8(entrada));
        Elige(lista, "Ident.");
    }
    EXPECT_EQ(v->Mapa()->ajustes.IndiceEtiquetaNodos, 0);
    EXPECT_EQ(v->Mapa()->ajustes.IndiceEtiquetaElementos, 0);
}

TEST(FotosEstado, EachPictureIsDrawnAndTellsItsCommandApart) {
    App();
    std::set<QByteArray> vistas;
    for (int n : {1, 2, 3, 4, 6}) {
        SCOPED_TRACE(n);
        const QImage img = FotoEstado(n).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(img.size(), QSize(LadoFotoEstado, LadoFotoEstado));
        int tinta = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) > 128) ++tinta;
        EXPECT_GT(tinta, LadoFotoEstado * 2);
        vistas.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()));
    }
    EXPECT_EQ(vistas.size(), 5u);
    const QImage vacia = FotoEstado(5).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(PixelesDeColor(vacia, qRgb(0, 0, 0)), LadoFotoEstado * LadoFotoEstado); // all transparent
}

TEST_F(Barras, TheStatusPictureFollowsTheFileCommandsPrintingAndTheCalculation) {
    VentanaPrincipal* v = Abre();
    ASSERT_NE(v, nullptr) << ui.Ultimo();
    // The picture panel of the status strip.
    QLabel* panel = nullptr;
    for (QLabel* l : v->statusBar()->findChildren<QLabel*>())
        if (l != v->Estado()) panel = l;
    ASSERT_NE(panel, nullptr);
    auto muestra = [&](int n) {
        return v->FotoMostrada() == n && panel->pixmap().toImage() == FotoEstado(n).toImage();
    };
    // The command line's network opened: the finished picture.
    EXPECT_TRUE(muestra(6));

    // While each command's window is up, its own picture; the finished one after.
    struct Caso {
        const char* orden;
        const char* ventana;
        int foto;
    };
    const Caso casos[] = {
        {"salvared", "QFileDialog", 3}, {"imprimir", "QPrintDialog", 4}, {"tb:impr", "QPrintDialog", 4},
        {"cierrared", "", 0},           {"tb:nuevo", "escala", 1},       {"cierrared", "", 0},
        {"openred", "QFileDialog", 2},  {"tb:abre", "QFileDialog", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.orden);
        ASSERT_TRUE(v->Accion(c.orden)->isEnabled());
        if (!*c.ventana) {
            ui.respuestas = {Respuesta::No};
            Accion(c.orden);
            continue;
        }
        bool durante = false;
        const std::string ejemplo = (carpeta / "ejemplo.red").string();
        Cuando(c.ventana, [&, c, ejemplo](QWidget* w) {
            durante = muestra(c.foto);
            if (c.foto == 2 && std::string(c.orden) == "tb:abre") {
                // Opened as the user chooses it.
                auto* d = static_cast<QFileDialog*>(w);
                EligeEnDialogo(d, QString::fromStdString(ejemplo));
                static_cast<QDialog*>(d)->accept();
                return;
            }
            w->close();
        });
        Accion(c.orden);
        EXPECT_TRUE(durante);
        EXPECT_TRUE(muestra(6));
    }
    ASSERT_TRUE(estado().EstaRedAbierta);
    // The print's picture stays until its command has ended.
    Cuando("QPrintDialog", [&](QWidget* w) {
        w->close();
        EXPECT_TRUE(muestra(4));
    });
    Accion("imprimir");
    EXPECT_TRUE(muestra(6));
    Accion("tb:calcu");
    EXPECT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    EXPECT_TRUE(muestra(6));
}
