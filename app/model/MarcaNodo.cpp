/*
 * Gets a node's coordinates through ConNodo and passes them to the drawing callback that
 * DibujaMarcaNodo shares; an empty callback draws nothing.
 */
#include "MarcaNodo.h"

#include "Red.h"

namespace ombrex::noveda {

std::function<void(float, float)>& DibujaMarcaNodo() {
    static std::function<void(float, float)> f;
    return f;
}

void MarcaNodoEnMapa(int tipo, int indice) {
    float x = 0, y = 0;
    if (!ConNodo(red(), tipo, indice, [&](const auto& n) {
            x = n.X;
            y = n.Y;
        }))
        return;
    if (DibujaMarcaNodo()) DibujaMarcaNodo()(x, y);
}

} // namespace ombrex::noveda
