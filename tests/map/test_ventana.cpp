/*
 * Renders the example network through VentanaMapa into an image, saves it as mapa.png in the
 * current directory and counts bright pixels to prove that something was drawn.
 */
#include "RedEjemplo.h"
#include "VentanaMapa.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace ombrex::mapa;

namespace {

// QApplication keeps references to argc and argv, so they are static and outlive it. An instance
// that already exists is reused, since Qt allows only one.
QApplication& App() {
    static int argc = 1;
    static char nombre[] = "test_map";
    static char* argv[] = {nombre, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    return app ? *app : *static_cast<QApplication*>(QApplication::instance());
}

void Prepara(VentanaMapa& v) {
    v.FuenteRed = [] { return prueba::RedDeEjemplo(); };
    // The extents come before VistaCompleta, which sizes the window from them.
    v.vista.MapXMax = 1150;
    v.vista.MapYMax = 1000;
    v.vista.VistaCompleta();
    v.ajustes.VerValoresNodos = true;
    v.ajustes.VerValoresElementos = true;
}

} // namespace

TEST(VentanaMapa, RedDeEjemploSeDibujaEnUnaImagen) {
    App();
    VentanaMapa v;
    Prepara(v);
    QImage img = v.RenderizaImagen(QSize(1000, 850));
    ASSERT_FALSE(img.isNull());
    const QString salida = QDir::current().filePath("mapa.png");
    EXPECT_TRUE(img.save(salida));
    // Not a blank picture: pipes in white on the black background.
    int claros = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (qGray(img.pixel(x, y)) > 200) ++claros;
    EXPECT_GT(claros, 200);
}
