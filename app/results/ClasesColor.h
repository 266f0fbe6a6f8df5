#pragma once
// Which legend class a value falls into, and its colour.
#include "EstadoLeyenda.h"

#include <optional>

namespace ombrex::leyenda {

// Colour of a node value in the current node legend: the background colour
// outside the bounds, the first class that holds it, or nothing when the bounds
// do not ascend and no class qualifies.
std::optional<ColorRGB> ColorNodo(const EstadoLeyenda& e, float v, ColorRGB colordefondo);
// Same for elements; the outer bounds are widened by a thousandth of themselves.
std::optional<ColorRGB> ColorElemento(const EstadoLeyenda& e, float v, ColorRGB colordefondo);

// The painters use an empty answer as black.
inline ColorRGB OBlanco(std::optional<ColorRGB> c) {
    return c.value_or(Negro);
}

} // namespace ombrex::leyenda
