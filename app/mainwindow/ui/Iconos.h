#pragma once
// The pictures of the tool-bar buttons, drawn at run time.
#include <QIcon>
#include <QString>

namespace ombrex {

QIcon IconoBoton(const QString& clave);

} // namespace ombrex
