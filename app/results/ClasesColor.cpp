#include "ClasesColor.h"

#include "ColorNumero.h"

namespace ombrex::leyenda {
namespace {

ColorRGB Color(const TablaColores& t, int k, int var) {
    return ColorDeNumero(t[k][var]);
}

} // namespace

std::optional<ColorRGB> ColorNodo(const EstadoLeyenda& e, float v, ColorRGB colordefondo) {
    const int var = e.VariableLeyendaNodos;
    if (var < 0 || var > 3) return std::nullopt;
    const auto& r = e.RangosNodos;
    if (v < r[0][var] || v > r[5][var]) return colordefondo;
    for (int k = 0; k < 5; ++k)
        if (r[k][var] <= v && v <= r[k + 1][var]) return Color(e.ColoresLeyendaNodos, k, var);
    return std::nullopt;
}

std::optional<ColorRGB> ColorElemento(const EstadoLeyenda& e, float v, ColorRGB colordefondo) {
    const int var = e.VariableLeyendaElementos;
    if (var < 0 || var > 3) return std::nullopt;
    const auto& r = e.RangosElementos;
    const float b0 = r[0][var], b5 = r[5][var];
    const float bajo = b0 - b0 / 1000.0f;
    const float alto = b5 + b5 / 1000.0f;
    if (v < bajo || v > alto) return colordefondo;
    if (bajo <= v && v <= r[1][var]) return Color(e.ColoresLeyendaElementos, 0, var);
    for (int k = 1; k <= 3; ++k)
        if (r[k][var] <= v && v <= r[k + 1][var]) return Color(e.ColoresLeyendaElementos, k, var);
    if (r[4][var] <= v && v <= b5 + b5 / 5.0f) return Color(e.ColoresLeyendaElementos, 4, var);
    return std::nullopt;
}

} // namespace ombrex::leyenda
