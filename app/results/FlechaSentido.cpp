/*
 * Places an arrow head at the midpoint of a piece: the tip lies h beyond it in the flow direction
 * and the two base corners lie h/2 to either side.
 */
#include "FlechaSentido.h"

#include <cmath>
#include <utility>

namespace ombrex::leyenda {

std::optional<Flecha> GeometriaFlecha(float& x1, float& y1, float& x2, float& y2, int signo, float h) {
    if (signo == 0) return std::nullopt;
    if (signo < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
    const double l = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that NaN is refused too, before the divisions. From (0,0) to (10,0)
    // with h = 2 and a positive sign, the tip is (7,0) and the corners are (5,-1) and (5,1).
    if (!(l > 0) || !std::isfinite(l)) return std::nullopt;
    const double ux = dx / l, uy = dy / l;
    const float mx = static_cast<float>((static_cast<double>(x1) + x2) / 2);
    const float my = static_cast<float>((static_cast<double>(y1) + y2) / 2);
    Flecha f;
    f.punta = {static_cast<float>(mx + h * ux), static_cast<float>(my + h * uy)};
    f.base1 = {static_cast<float>(mx + h * uy / 2), static_cast<float>(my - h * ux / 2)};
    f.base2 = {static_cast<float>(mx - h * uy / 2), static_cast<float>(my + h * ux / 2)};
    return f;
}

} // namespace ombrex::leyenda
