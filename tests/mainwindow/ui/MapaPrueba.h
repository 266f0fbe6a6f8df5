#pragma once
// The program started on a copy of the example in a test's own folder, and
// the mouse on its offscreen map at map coordinates, as the map-editing tests
// drive it.
#include "Arranque.h"
#include "Comun.h"
#include "UiGuion.h"
#include "VentanaMapa.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <string>
#include <utility>

namespace ombrex::prueba {

class MapaEnPrograma : public ::testing::Test {
  protected:
    explicit MapaEnPrograma(std::string prefijo) : prefijo_(std::move(prefijo)) {}
    void SetUp() override {
        App();
        carpeta = CarpetaConEjemplo(prefijo_ + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { p.ventana.reset(); }

    QPointF Px(float x, float y) const {
        const auto& m = *p.ventana->Mapa();
        const mapa::Escala& s = m.vista.EscalaMapa();
        const QRectF a = m.AreaMapa();
        return {a.left() + (x - s.Izquierda) / s.Ancho * a.width(), a.top() + (y - s.Arriba) / s.Alto * a.height()};
    }
    // A mouse event at a pixel of the map picture (off it too, as a drag goes).
    void RatonPx(QEvent::Type t, QPointF q, Qt::MouseButtons botones) {
        QWidget* l = p.ventana->Mapa()->Lienzo();
        const Qt::MouseButton b = t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(t, q, l->mapToGlobal(q), b, botones, Qt::NoModifier);
        QCoreApplication::sendEvent(l, &e);
    }
    void Raton(QEvent::Type t, float x, float y, Qt::MouseButtons botones) { RatonPx(t, Px(x, y), botones); }
    void ClicPx(QPointF q) {
        RatonPx(QEvent::MouseButtonPress, q, Qt::LeftButton);
        RatonPx(QEvent::MouseButtonRelease, q, Qt::NoButton);
    }
    void Clic(float x, float y) {
        Raton(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        Raton(QEvent::MouseButtonRelease, x, y, Qt::NoButton);
    }
    void Arrastra(float x1, float y1, float x2, float y2) {
        Raton(QEvent::MouseButtonPress, x1, y1, Qt::LeftButton);
        Raton(QEvent::MouseMove, (x1 + x2) / 2, (y1 + y2) / 2, Qt::LeftButton);
        Raton(QEvent::MouseMove, x2, y2, Qt::LeftButton);
        Raton(QEvent::MouseButtonRelease, x2, y2, Qt::NoButton);
    }
    void Accion(const char* n) { p.ventana->Accion(n)->trigger(); }
    // The program on the copy of the example, its map drawn at a fixed size;
    // nullptr when it did not start.
    VentanaPrincipal* AbreEjemplo() {
        if (arranque::Inicia(p, {"ombrex", QString::fromStdString((carpeta / "ejemplo.red").string())}) != -1)
            return nullptr;
        p.ventana->resize(1200, 900);
        QCoreApplication::processEvents();
        p.ventana->Mapa()->DibujaMapa();
        return p.ventana.get();
    }

    UiGuion ui;
    arranque::Programa p;
    std::filesystem::path carpeta;

  private:
    std::string prefijo_;
};

} // namespace ombrex::prueba
