#include "bomba_curva.h"

#include <cmath>

namespace ombrex::bomba {

int CurvaSinSolucion = 0;

float Solucion(float A, float B, float C) {
    const float disc = B * B - 4.0f * A * C;
    if (disc < 0.0f) {
        CurvaSinSolucion = -1;
        return 0.0f;
    }
    if (A == 0.0f) {
        // A flat curve (B = 0 as well) has no root to give.
        if (B == 0.0f) {
            CurvaSinSolucion = -1;
            return 0.0f;
        }
        return -C / B;
    }
    const float raiz = std::sqrt(disc);
    const float x1 = (-B - raiz) / (2.0f * A);
    if (x1 > 0.0f) return x1;
    const float x2 = (raiz - B) / (2.0f * A);
    return x2 > 0.0f ? x2 : 0.0f;
}

} // namespace ombrex::bomba
