#pragma once
// Which legend class a value falls into, and its colour.
#include "EstadoLeyenda.h"

#include <optional>

namespace ombrex::leyenda {

// Colour of a node value in the current node legend: the background colour
// outside the bounds, the first class that holds it, or nothing when the bounds
// do not ascend and no class qualifies. With automatic bounds, a value past an
// end bound by no more than `HolguraLimite` of it takes the end class.
std::optional<ColorRGB> ColorNodo(const EstadoLeyenda& e, float v, ColorRGB colordefondo);
// How far past a bound shown in its box a value may lie and still be shown
// as that bound: half a unit of the last place of the bound's text (0,00005
// in "0.0###"; 0,005E+nn in "0,00E+00"), plus one step of a single.
double HolguraLimite(float limite);
// Same for elements; the outer bounds are widened by a thousandth of themselves.
std::optional<ColorRGB> ColorElemento(const EstadoLeyenda& e, float v, ColorRGB colordefondo);

// The painters use an empty answer as black.
inline ColorRGB OBlanco(std::optional<ColorRGB> c) {
    return c.value_or(Negro);
}

} // namespace ombrex::leyenda
