#pragma once
// The pictures of the tool-bar buttons and of the status strip, drawn at run time.
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ombrex {

QIcon IconoBoton(const QString& clave);

// Picture `numero` of the status strip's picture panel, the mark of the last
// operation: 1 a new network, 2 an open, 3 a save under a name, 4 printing,
// 6 a finished command or calculation. Any other number is an empty picture.
QPixmap FotoEstado(int numero);
// The side of those pictures, in pixels.
inline constexpr int LadoFotoEstado = 20;

} // namespace ombrex
