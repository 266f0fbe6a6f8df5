#pragma once
// Circling a node on the map in red (the isolated nodes, the alarm marks).
// The model knows where the node is; the map window draws the circle.
#include <functional>

namespace ombrex::noveda {

// An unfilled red circle, line width 1, around node (tipo, indice), of 200
// twips times the node size factor; it lasts until the next redraw. Nothing
// for a node that does not exist or while no map is connected.
void MarcaNodoEnMapa(int tipo, int indice);

// The map's half: draws the circle around a map point.
std::function<void(float x, float y)>& DibujaMarcaNodo();

} // namespace ombrex::noveda
