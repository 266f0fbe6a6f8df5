#pragma once
// The one application object of the form tests (offscreen).
#include "AplicacionQt.h"

#include <QApplication>

namespace ombrex::prueba {

inline QApplication& Aplicacion() {
    return AplicacionQt();
}

} // namespace ombrex::prueba
