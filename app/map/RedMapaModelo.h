#pragma once
// The picture of the network model that the map draws, and the map view kept
// with the network.
#include "RedMapa.h"
#include "VistaMapa.h"

#include "Red.h"

namespace ombrex::mapa {

RedMapa DesdeModelo(const Red& r = red());

// The visible window stored with the network, to and from the map view.
void VistaDesdeModelo(VistaMapa& v, const ombrex::VistaMapa& m);
void VistaAModelo(const VistaMapa& v, ombrex::VistaMapa& m);

// Moves every node, pipe vertex and lateral sub-node of the model (the origin shift).
void DesplazaModelo(float dx, float dy, Red& r = red());

} // namespace ombrex::mapa
