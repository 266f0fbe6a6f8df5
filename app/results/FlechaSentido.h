#pragma once
// The arrow head that shows the flow direction on one straight piece of an
// element's line: two strokes from the base corners to the tip.
#include <optional>

namespace ombrex::leyenda {

struct PuntoF {
    float x = 0, y = 0;
    bool operator==(const PuntoF&) const = default;
};

struct Flecha {
    PuntoF punta, base1, base2;
};

// The piece runs from (x1, y1) to (x2, y2) in the element's own direction.
// `signo` is the flow sign: 0 or a piece of zero length gives no arrow; a
// negative sign swaps the ends in place, as callers rely on. `h` is the arrow
// length in map units (150 twips through the horizontal scale).
std::optional<Flecha> GeometriaFlecha(float& x1, float& y1, float& x2, float& y2, int signo, float h);

} // namespace ombrex::leyenda
