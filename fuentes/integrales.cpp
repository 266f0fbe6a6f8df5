#include "integrales.h"

#include <cmath>

namespace solver::INTEGRALES {

float SIMPSON3OCTAVOS(std::int32_t n, float a, float b, INTEGRANDO f) {
    const float h = (b - a) / static_cast<float>(3 * n);
    float x = a;
    float xb = b;
    float s = static_cast<float>(f(x) + f(xb));
    for (std::int32_t k = 1; k <= n - 1; ++k) {
        float x1 = x + h;
        float x2 = x + 2.0f * h;
        float x3 = x + 3.0f * h;
        s = static_cast<float>(s + 3.0 * f(x1) + 3.0 * f(x2) + 2.0 * f(x3));
        x = x + 3.0f * h;
    }
    float x1 = x + h;
    float x2 = x + 2.0f * h;
    s = static_cast<float>(s + 3.0 * f(x1) + 3.0 * f(x2));
    return s * 3.0f * h * 0.125f;
}

float INTEGRAL(float a, float b, INTEGRANDO f, bool& ok) {
    float s1 = SIMPSON3OCTAVOS(1, a, b, f);
    float s2 = SIMPSON3OCTAVOS(2, a, b, f);
    std::int32_t n = 2;
    while (std::fabs(s2 - s1) > 0.01f || !std::isfinite(s2)) {
        if (n >= MAX_REFINAMIENTOS || !std::isfinite(s2)) {
            ok = false;
            return s2;
        }
        s1 = s2;
        n += 1;
        s2 = SIMPSON3OCTAVOS(n, a, b, f);
    }
    return s2;
}

} // namespace solver::INTEGRALES
