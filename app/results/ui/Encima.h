#pragma once
// The result and legend windows stay above the others, but only when they
// are first shown while no editing window is open: a dialog the user is
// typing in is never covered. The choice is made before the window is shown.
#include "KORBA.h"

#include <QVariant>
#include <QWidget>

namespace ombrex {

inline void EncimaEnPrimeraMuestra(QWidget* w) {
    if (w->property("primeraMuestra").toBool()) return;
    w->setProperty("primeraMuestra", true);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, KORBA::NingunaVentanaEdicionAbierta());
}

} // namespace ombrex
