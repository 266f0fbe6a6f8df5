#pragma once
// The value axis of a graph checked from outside: the next finer step of 1,
// 2, 2,5 or 5 times a power of ten than the one an axis shows, and how its
// numbers would stand over the same values.
#include <cmath>

namespace ombrex::prueba {

struct PasoFino {
    double paso = 0;        // the finer step
    int marcas = 0;         // its gridlines from the step at or below the least value to the one at or above the greatest
    double separacion = 0;  // how far apart they would stand on a plot `alto` high
};

inline PasoFino PasoMasFino(double paso, double minimo, double maximo, double alto) {
    PasoFino f;
    for (double decada = std::pow(10.0, std::floor(std::log10(paso)) - 1); f.paso == 0 || decada < paso; decada *= 10)
        for (double m : {1.0, 2.0, 2.5, 5.0})
            if (m * decada < paso * (1 - 1e-9)) f.paso = m * decada;
    f.marcas = static_cast<int>(std::lround(std::ceil(maximo / f.paso - 1e-9) - std::floor(minimo / f.paso + 1e-9))) + 1;
    f.separacion = alto / (f.marcas - 1);
    return f;
}

} // namespace ombrex::prueba
