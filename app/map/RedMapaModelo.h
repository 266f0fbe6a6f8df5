#pragma once
// The picture of the network model that the map draws, and the map view kept
// with the network.
#include "RedMapa.h"
#include "VistaMapa.h"

#include "Red.h"

#include <cstdint>
#include <optional>

namespace ombrex::mapa {

RedMapa DesdeModelo(const Red& r = red());

// The visible window stored with the network, to and from the map view.
void VistaDesdeModelo(VistaMapa& v, const ombrex::VistaMapa& m);
void VistaAModelo(const VistaMapa& v, ombrex::VistaMapa& m);
// The view an undo or redo puts back: as from the network, then the map's
// scale as it was stored, which the scroll values give only to their step.
void VistaDeInstantanea(VistaMapa& v, const ombrex::VistaMapa& m);

// Moves every node, pipe vertex and lateral sub-node of the model (the origin shift).
void DesplazaModelo(float dx, float dy, Red& r = red());

// X and Y of node i of the kind found last (red().TipoNodoActual, kinds 0 to 7);
// nothing for any other kind. The element drawing takes its rubber band's
// fixed end from them.
std::optional<float> lineaX(int i, const Red& r = red());
std::optional<float> lineaY(int i, const Red& r = red());

// True when the remainder of n by 2 is 1 (a negative odd number gives false):
// the irregular selection decides inside or outside with it.
constexpr bool EsImpar(std::int16_t n) {
    return n % 2 == 1;
}

// Closing the map: the node counts of kinds 0 to 7 and the pipe, valve, pump
// and element counts to 0 (emitters and laterals wait for the next reset).
void iniciamatrices(Red& r = red());

} // namespace ombrex::mapa
