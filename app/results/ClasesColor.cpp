#include "ClasesColor.h"

#include "ColorNumero.h"
#include "FormularioLeyenda.h"

#include <cmath>
#include <string>

namespace ombrex::leyenda {
namespace {

ColorRGB Color(const TablaColores& t, int k, int var) {
    return ColorDeNumero(t[k][var]);
}

// What the rounding of a bound's text may have lost: half a unit of the last
// place the text is rounded to, the fourth decimal of "0.0###", or the second
// decimal of the mantissa of "0,00E+00" (0,005 times the power of ten).
double MediaUnidadMostrada(float b) {
    const std::string t = TextoLimite(b);
    const auto e = t.find('E');
    if (e == std::string::npos) return 0.00005;
    return 0.005 * std::pow(10.0, std::stoi(t.substr(e + 1)));
}

} // namespace

double HolguraLimite(float limite) {
    if (!std::isfinite(limite)) return 0;
    // A value a hair past the rounded bound was rounded to that same bound;
    // the single's own step is added, since the value was stored as one.
    const float siguiente = std::nextafter(limite, limite < 0 ? -INFINITY : INFINITY);
    return MediaUnidadMostrada(limite) + std::fabs(static_cast<double>(siguiente) - limite);
}

namespace {

} // namespace

std::optional<ColorRGB> ColorNodo(const EstadoLeyenda& e, float v, ColorRGB colordefondo) {
    const int var = e.VariableLeyendaNodos;
    if (var < 0 || var > 3) return std::nullopt;
    const auto& r = e.RangosNodos;
    // Automatic bounds are stored as their boxes show them, rounded: the
    // node that set the top or bottom bound may lie just past it, and still
    // belongs to the end class. Bounds the user typed are taken as typed.
    if (r[FilaAutomatico][var] == 1 && r[0][var] <= r[5][var]) {
        const double d = v;
        if (d < r[0][var] && d >= r[0][var] - HolguraLimite(r[0][var])) return Color(e.ColoresLeyendaNodos, 0, var);
        if (d > r[5][var] && d <= r[5][var] + HolguraLimite(r[5][var])) return Color(e.ColoresLeyendaNodos, 4, var);
    }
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
