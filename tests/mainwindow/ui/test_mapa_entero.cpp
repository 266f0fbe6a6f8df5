// At the whole-map zoom the whole map is on the screen: points on its four
// edges lie inside the map picture, and the picture is not covered by the
// status bar or the tool bars, whatever the window's size, for a network
// digitised and for the same network opened.
#include "EligeEnDialogo.h"
#include "DigitalizacionPrueba.h"
#include "FormulariosMapa.h"
#include "ProgramaPrueba.h"
#include "VentanaMapa.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct Punto {
    float x, y;
};

// The map's four edges: X from 0 to 5000, Y from 0 to 3000.
const Punto Bordes[] = {{0, 1500}, {5000, 1500}, {2500, 0}, {2500, 3000}, {0, 0}, {5000, 3000}};

QRect EnPantalla(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void TodoElMapaALaVista(VentanaPrincipal& v, const char* que) {
    mapa::VentanaMapa* m = v.Mapa();
    const QScreen* s = v.screen();
    ASSERT_NE(s, nullptr);
    const QRect libre = s->availableGeometry();
    // As the program leaves it, then frames of other sizes, each in the free area.
    const QSize tamanos[] = {QSize(), libre.size(), QSize(640, 480), QSize(1000, 520), QSize(520, 700)};
    for (const QSize& t : tamanos) {
        SCOPED_TRACE(std::string(que) + " " + std::to_string(t.width()) + "x" + std::to_string(t.height()));
        if (t.isValid()) {
            v.showNormal();
            QCoreApplication::processEvents();
            const QSize borde = v.frameGeometry().size() - v.size();
            v.move(libre.topLeft());
            v.resize(t.boundedTo(libre.size()) - borde);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(m->vista.Scr, 100);
        const QRect marco = v.frameGeometry();
        EXPECT_TRUE(libre.contains(marco))
            << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height() << " in "
            << libre.width() << "x" << libre.height();
        const QWidget* lienzo = m->Lienzo();
        const QRect dibujo = EnPantalla(lienzo);
        // Nothing of the main window lies over the map picture.
        const QRect barra = EnPantalla(v.statusBar()), centro = EnPantalla(v.centralWidget());
        EXPECT_FALSE(dibujo.intersects(barra))
            << "map " << dibujo.y() << "+" << dibujo.height() << " bar " << barra.y() << " central "
            << centro.y() << "+" << centro.height() << " window " << v.height() << " page " << m->height();
        for (const QToolBar* b : v.findChildren<QToolBar*>()) {
            if (b->isVisible()) {
                EXPECT_FALSE(dibujo.intersects(EnPantalla(b))) << b->objectName().toStdString();
            }
        }
        EXPECT_TRUE(EnPantalla(v.centralWidget()).contains(dibujo));
        // Every edge point falls on a pixel of the picture, by the window's own
        // reading of the cursor position.
        const QPointF o = m->AMapa(QPointF(0, 0)), u = m->AMapa(QPointF(1, 1));
        for (const Punto& p : Bordes) {
            const double px = (p.x - o.x()) / (u.x() - o.x()), py = (p.y - o.y()) / (u.y() - o.y());
            EXPECT_GE(px, 0.0) << p.x << " " << p.y;
            EXPECT_LE(px, lienzo->width() - 1.0) << p.x << " " << p.y;
            EXPECT_GE(py, 0.0) << p.x << " " << p.y;
            EXPECT_LE(py, lienzo->height() - 1.0) << p.x << " " << p.y;
        }
    }
}

TEST(MapaEntero, PointsOnTheFourEdgesAreInSightDigitisedAndOpened) {
    ProgramaPrueba prog("w_mapa_entero");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    prog.ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());
    const auto puntos = prog.carpeta / "bordes.dig";
    {
        std::ofstream f(puntos);
        int n = 0;
        for (const Punto& p : Bordes)
            f << "B" << ++n << "," << p.x << "," << p.y << ",10\n";
    }
    // The scale dialog given the points' own extent: they lie on its edges.
    Cuando("QFileDialog", [puntos](QWidget* w) {
        EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(puntos.string()));
        static_cast<QDialog*>(w)->accept();
    });
    Cuando("digita", AceptaConBoton);
    Cuando("escala", [](QWidget* w) {
        auto* d = static_cast<mapa::DialogoEscala*>(w);
        d->Text1->setText("5000");
        d->Text2->setText("3000");
        AceptaConBoton(w);
    });
    v.Accion("M1OpenInput")->trigger();
    ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
    ASSERT_FLOAT_EQ(v.Mapa()->vista.MapXMax, 5000);
    ASSERT_FLOAT_EQ(v.Mapa()->vista.MapYMax, 3000);
    TodoElMapaALaVista(v, "digitalizada");

    // Saved, closed and opened again.
    const auto red = prog.carpeta / "bordes.red";
    Cuando("QFileDialog", [red](QWidget* w) {
        EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(red.string()));
        static_cast<QDialog*>(w)->accept();
    });
    v.Accion("salvared")->trigger();
    ASSERT_TRUE(std::filesystem::exists(red)) << prog.ui.Ultimo();
    v.Accion("cierrared")->trigger();
    ASSERT_FALSE(estado().EstaRedAbierta) << prog.ui.Ultimo();
    Cuando("QFileDialog", [red](QWidget* w) {
        EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(red.string()));
        static_cast<QDialog*>(w)->accept();
    });
    v.Accion("openred")->trigger();
    ASSERT_TRUE(estado().EstaRedAbierta) << prog.ui.Ultimo();
    TodoElMapaALaVista(v, "abierta");
}

} // namespace
