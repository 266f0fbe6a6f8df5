#pragma once
// The one application object of the form tests (offscreen).
#include <QApplication>

namespace ombrex::prueba {

inline QApplication& Aplicacion() {
    static int argc = 1;
    static char nombre[] = "test_calculation_ui";
    static char* argv[] = {nombre, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace ombrex::prueba
