#pragma once
// Wires the calculation's hooks to the legends and the map: a calculation
// then ends with automatic class bounds and a redraw in result colours.
namespace ombrex::mapa {

class VentanaMapa;

// `mapa` may be null: the bounds are still recomputed, nothing is drawn.
void ConectaCalculo(VentanaMapa* mapa);

} // namespace ombrex::mapa
