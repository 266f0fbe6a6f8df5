#pragma once
// The one application object of a test program, made the same way by every
// test file that needs it, whatever order the tests run in.
#include <QApplication>

namespace ombrex::prueba {

inline QApplication& AplicacionQt() {
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return *a;
    static int argc = 1;
    static char nombre[] = "ombrex_prueba";
    static char* argv[] = {nombre, nullptr};
    // Made on the heap and kept to the end of the process: destroyed among the
    // exit handlers it would outlive the input devices a pointer event
    // registers, and the program would crash on its way out.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace ombrex::prueba
