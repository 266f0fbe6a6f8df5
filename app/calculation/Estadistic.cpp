/*
 * Turns the results of a series of draws into per-element statistics, legend classes and map
 * colours. AcumulaEstadisticas folds one draw at a time into the sum, maximum and minimum stored
 * in each network element, and CalculaMedias then divides the sums in place. From that point the
 * "Suma" fields hold means, which is how the class builders read them. The builders reduce each
 * quantity to six bounds per statistic in the legend tables, and Limites and ColorSorteo turn
 * those bounds into a colour for one value. The order is therefore accumulate, average once, build
 * classes, colour.
 */
#include "Estadistic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ombrex::Estadistic {

namespace {

// One quantity into its (sum, max, min).
struct Acumulador {
    // When true, the value overwrites all three fields, so whatever an earlier series left there
    // needs no separate reset.
    bool primero;
    void operator()(float q, float& suma, float& max, float& min) const {
        if (primero) {
            suma = max = min = q;
            return;
        }
        if (q > max) max = q;
        if (q < min) min = q;
        suma = suma + q;
    }
};

// A head loss per length; a length of 0 counts as 0.
float PorLongitud(float perdida, float longitud) {
    // The ratio loses its sign, and an infinite or NaN result becomes 0 so that it cannot spoil
    // the running sum for the rest of the series.
    if (longitud == 0) return 0.0f;
    const float x = std::fabs(perdida / longitud);
    return std::isfinite(x) ? x : 0.0f;
}

// Elements are numbered from 1. The loop stops at the smaller of the count and the array's last
// index, so a count larger than the array does not read past its end.
template <class T, class F> void Cada(const Arreglo1<T>& a, int n, F f) {
    for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
        f(a[i]);
}
template <class T, class F> void CadaMut(Arreglo1<T>& a, int n, F f) {
    for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
        f(a[i]);
}

} // namespace

// `validos` counts the draws folded so far, including this one; 1 or less starts a new series.
// Values 3, 5 and 4 passed with 1, 2 and 3 leave sum 12, maximum 5 and minimum 3, and
// CalculaMedias with 3 then makes the sum 4.
void AcumulaEstadisticas(Red& r, int validos) {
    const Acumulador a{validos <= 1};
    CadaMut(r.NodosUnion, r.NumNodosUnion,
            [&](auto& n) { a(n.AlturaPiezomCalc - n.Cota, n.SumaPresion, n.MaxPresion, n.MinPresion); });
    // Consumption keeps its sign, unlike flows and velocities, because CalculaClasesConsumo later
    // separates positive from negative values.
    auto consumo = [&](auto& n) { a(n.ConsumoCalc, n.SumaConsumo, n.MaxConsumo, n.MinConsumo); };
    CadaMut(r.Embalses, r.NumEmbalses, consumo);
    CadaMut(r.Balsas, r.NumBalsas, consumo);
    CadaMut(r.NodosPresionRegulada, r.NumNodosPresionRegulada, consumo);
    auto presion = [&](auto& n) { a(n.AltPiezCalc - n.Cota, n.SumaPresion, n.MaxPresion, n.MinPresion); };
    CadaMut(r.NodosConsumoConocido, r.NumNodosConsumoConocido, presion);
    CadaMut(r.Hidrantes, r.NumHidrantes, [&](RegHidrante& n) {
        consumo(n);
        presion(n);
    });
    CadaMut(r.Emisores, r.NumEmisores, consumo);
    // Magnitudes are folded, not signed values: a pipe running at 1 in one draw and -1 in the next
    // would otherwise average 0.
    CadaMut(r.Conducciones, r.NumConducciones, [&](RegConduccion& t) {
        a(std::fabs(t.Velocidad), t.SumaVelocidad, t.MaxVelocidad, t.MinVelocidad);
        a(std::fabs(t.CaudalCalc), t.SumaCaudal, t.MaxCaudal, t.MinCaudal);
        a(PorLongitud(t.PérdidaCarga, t.Longitud), t.SumaPerdidaUnitaria, t.MaxPerdidaUnitaria,
          t.MinPerdidaUnitaria);
    });
    CadaMut(r.ValvulasRegulacion, r.NumValvulasRegulacion, [&](RegValvulaRegulacion& v) {
        a(std::fabs(v.Velocidad), v.SumaVelocidad, v.MaxVelocidad, v.MinVelocidad);
        a(std::fabs(v.Caudal), v.SumaCaudal, v.MaxCaudal, v.MinCaudal);
        a(std::fabs(v.PérdidaCarga), v.SumaPerdidaCarga, v.MaxPerdidaCarga, v.MinPerdidaCarga);
    });
    CadaMut(r.Bombas, r.NumBombas, [&](RegBomba& b) {
        a(std::fabs(b.Velocidad), b.SumaVelocidad, b.MaxVelocidad, b.MinVelocidad);
        a(std::fabs(b.Caudal), b.SumaCaudal, b.MaxCaudal, b.MinCaudal);
        a(std::fabs(b.PérdidaCarga), b.SumaPerdidaCarga, b.MaxPerdidaCarga, b.MinPerdidaCarga);
        a(std::fabs(b.Potencia), b.SumaPotencia, b.MaxPotencia, b.MinPotencia);
    });
    CadaMut(r.ConsumosEnRuta, r.NumConsumosEnRuta, [&](RegConsumoEnRuta& g) {
        // The subnodes split the line into one more section than their number. `hay` is false when
        // the array does not hold all those sections, and zeros are then folded in place of
        // reading them.
        const int tramos = g.NumSubnodos + 1;
        const bool hay = tramos >= 1 && g.Subelementos.Ultimo() >= tramos;
        a(PorLongitud(g.PérdidaCarga, g.LongitudTotal), g.SumaPerdidaUnitaria, g.MaxPerdidaUnitaria,
          g.MinPerdidaUnitaria);
        // What the line delivers along its way is the flow entering the first section less the
        // flow leaving the last: 10 in and 4 out give 6.
        const float emitido =
            hay ? std::fabs(g.Subelementos[1].CaudalEntrada - g.Subelementos[tramos].CaudalSalida) : 0.0f;
        a(emitido, g.SumaCaudal, g.MaxCaudal, g.MinCaudal);
        a(hay ? std::fabs(g.Subelementos[1].VelocidadCalc) : 0.0f, g.SumaVelocidad, g.MaxVelocidad,
          g.MinVelocidad);
    });
}

// Must run once per series, after the last draw, since a second call would divide the means again.
void CalculaMedias(Red& r, int validos) {
    // With one draw the sum already is the mean, and with none this avoids dividing by zero.
    if (validos < 2) return;
    const float n = static_cast<float>(validos);
    auto d = [n](float& s) { s = s / n; };
    CadaMut(r.NodosUnion, r.NumNodosUnion, [&](auto& x) { d(x.SumaPresion); });
    CadaMut(r.Embalses, r.NumEmbalses, [&](auto& x) { d(x.SumaConsumo); });
    CadaMut(r.Balsas, r.NumBalsas, [&](auto& x) { d(x.SumaConsumo); });
    CadaMut(r.NodosPresionRegulada, r.NumNodosPresionRegulada, [&](auto& x) { d(x.SumaConsumo); });
    CadaMut(r.NodosConsumoConocido, r.NumNodosConsumoConocido, [&](auto& x) { d(x.SumaPresion); });
    CadaMut(r.Hidrantes, r.NumHidrantes, [&](auto& x) {
        d(x.SumaPresion);
        d(x.SumaConsumo);
    });
    CadaMut(r.Emisores, r.NumEmisores, [&](auto& x) { d(x.SumaConsumo); });
    CadaMut(r.Conducciones, r.NumConducciones, [&](auto& x) {
        d(x.SumaVelocidad);
        d(x.SumaCaudal);
        d(x.SumaPerdidaUnitaria);
    });
    CadaMut(r.Bombas, r.NumBombas, [&](auto& x) {
        d(x.SumaVelocidad);
        d(x.SumaCaudal);
        d(x.SumaPerdidaCarga);
        d(x.SumaPotencia);
    });
    CadaMut(r.ValvulasRegulacion, r.NumValvulasRegulacion, [&](auto& x) {
        d(x.SumaVelocidad);
        d(x.SumaCaudal);
        d(x.SumaPerdidaCarga);
    });
    CadaMut(r.ConsumosEnRuta, r.NumConsumosEnRuta, [&](auto& x) {
        d(x.SumaPerdidaUnitaria);
        d(x.SumaCaudal);
        d(x.SumaVelocidad);
    });
}

namespace {

// Any value of `s` other than Maximo or Media selects the minimum.
template <class T> float Elige(int s, const T& sMax, const T& sSuma, const T& sMin) {
    return s == Maximo ? sMax : s == Media ? sSuma : sMin;
}

// Fills column `s` with six evenly spaced bounds: a minimum of 0 and a maximum of 10 give 0, 2, 4,
// 6, 8, 10.
void Escribe(leyenda::TablaClasesSorteo& t, int s, float max, float min) {
    t[0][s] = min;
    const float w = (max - min) / 5.0f;
    for (int k = 1; k <= 5; ++k)
        t[k][s] = min + static_cast<float>(k) * w;
    // Stored again exactly, because min + 5 * w may differ from the maximum by rounding.
    t[5][s] = max;
}

// Magnitudes of pipes, pumps and valves: MAX from 0, MIN from the MAX found.
template <class F>
void ClasesElementos(const Red& r, leyenda::TablaClasesSorteo& t, int s, bool conBombas, F valor) {
    float max = 0;
    // The values are gathered first because the minimum search has to start from the final
    // maximum. With no elements all six bounds are 0.
    std::vector<float> v;
    Cada(r.Conducciones, r.NumConducciones,
         [&](const RegConduccion& x) { v.push_back(std::fabs(valor(x, s))); });
    if (conBombas) {
        Cada(r.Bombas, r.NumBombas, [&](const RegBomba& x) { v.push_back(std::fabs(valor(x, s))); });
        Cada(r.ValvulasRegulacion, r.NumValvulasRegulacion,
             [&](const RegValvulaRegulacion& x) { v.push_back(std::fabs(valor(x, s))); });
    }
    for (float x : v)
        max = std::max(max, x);
    float min = max;
    for (float x : v)
        min = std::min(min, x);
    Escribe(t, s, max, min);
}

} // namespace

void CalculaClasesCaudal(const Red& r, leyenda::EstadoLeyenda& l, int s) {
    ClasesElementos(r, l.ClasesSorteoCaudal, s, true,
                    [](const auto& x, int e) { return Elige(e, x.MaxCaudal, x.SumaCaudal, x.MinCaudal); });
}

void CalculaClasesVelocidad(const Red& r, leyenda::EstadoLeyenda& l, int s) {
    ClasesElementos(r, l.ClasesSorteoVelocidad, s, true, [](const auto& x, int e) {
        return Elige(e, x.MaxVelocidad, x.SumaVelocidad, x.MinVelocidad);
    });
}

void CalculaClasesPerdidaUnitaria(const Red& r, leyenda::EstadoLeyenda& l, int s) {
    ClasesElementos(r, l.ClasesSorteoPerdidaUnitaria, s, false, [](const auto& x, int e) {
        // The lambda is also compiled for pumps and valves, although `conBombas` is false at run
        // time. Types without this quantity need the branch that returns 0 for the call to
        // compile.
        if constexpr (requires { x.SumaPerdidaUnitaria; })
            return Elige(e, x.MaxPerdidaUnitaria, x.SumaPerdidaUnitaria, x.MinPerdidaUnitaria);
        else
            return 0.0f;
    });
}

// Emitters at 2 and 5, a reservoir at -8 and a pond at 9 give classes from 2 to 9, as the
// reservoir is left out.
void CalculaClasesConsumo(const Red& r, leyenda::EstadoLeyenda& l, int s) {
    std::vector<float> v;
    auto c = [s](const auto& x) { return Elige(s, x.MaxConsumo, x.SumaConsumo, x.MinConsumo); };
    Cada(r.Emisores, r.NumEmisores, [&](const auto& x) { v.push_back(c(x)); });
    // Reservoirs, ponds and regulated nodes that take in water or none do not shape the classes.
    auto positivo = [&](const auto& x) {
        if (c(x) > 0) v.push_back(c(x));
    };
    Cada(r.Embalses, r.NumEmbalses, positivo);
    Cada(r.Balsas, r.NumBalsas, positivo);
    Cada(r.NodosPresionRegulada, r.NumNodosPresionRegulada, positivo);
    float max = 0;
    for (float x : v)
        max = std::max(max, x);
    float min = max;
    for (float x : v)
        min = std::min(min, x);
    Escribe(l.ClasesSorteoConsumo, s, max, min);
}

namespace {

// Pressure (plus the elevation when `conCota`) of every junction, known-
// consumption node and hydrant; both ends start at the first such node.
void ClasesPresion(const Red& r, leyenda::TablaClasesSorteo& t, int s, bool conCota) {
    std::vector<float> v;
    auto p = [&](const auto& x) {
        // Adding the elevation undoes the subtraction made while accumulating. A constant
        // elevation shifts maximum, mean and minimum alike, so this holds for all three.
        v.push_back(Elige(s, x.MaxPresion, x.SumaPresion, x.MinPresion) + (conCota ? x.Cota : 0.0f));
    };
    Cada(r.NodosUnion, r.NumNodosUnion, p);
    Cada(r.NodosConsumoConocido, r.NumNodosConsumoConocido, p);
    Cada(r.Hidrantes, r.NumHidrantes, p);
    // Starting from a real value and not from 0 keeps all-negative pressures right: -4 and -2 give
    // bounds from -4 to -2.
    float max = v.empty() ? 0.0f : v.front(), min = max;
    for (float x : v) {
        max = std::max(max, x);
        min = std::min(min, x);
    }
    Escribe(t, s, max, min);
}

} // namespace

void CalculaClasesPresion(const Red& r, leyenda::EstadoLeyenda& l, int s) {
    ClasesPresion(r, l.ClasesSorteoPresion, s, false);
}

void CalculaClasesAlturaPiezometrica(const Red& r, leyenda::EstadoLeyenda& l, int s) {
    ClasesPresion(r, l.ClasesSorteoAlturaPiezometrica, s, true);
}

// Rebuilds only the columns whose automatic flag is exactly 1; the others keep the bounds they
// have.
void CalculaClasesEstadisticas(const Red& r, leyenda::EstadoLeyenda& l) {
    using Constructor = void (*)(const Red&, leyenda::EstadoLeyenda&, int);
    // Each table is paired with the function that writes it, so the flag tested and the column
    // rebuilt belong together.
    const struct {
        leyenda::TablaClasesSorteo* tabla;
        Constructor f;
    } tablas[] = {{&l.ClasesSorteoCaudal, CalculaClasesCaudal},
                  {&l.ClasesSorteoVelocidad, CalculaClasesVelocidad},
                  {&l.ClasesSorteoPerdidaUnitaria, CalculaClasesPerdidaUnitaria},
                  {&l.ClasesSorteoConsumo, CalculaClasesConsumo},
                  {&l.ClasesSorteoPresion, CalculaClasesPresion},
                  {&l.ClasesSorteoAlturaPiezometrica, CalculaClasesAlturaPiezometrica}};
    for (int s = 0; s < 3; ++s)
        for (const auto& t : tablas)
            if ((*t.tabla)[leyenda::FilaAutomatico][s] == 1.0f) t.f(r, l, s);
}

// Only raises the flags. The bounds stay as they were until CalculaClasesEstadisticas runs.
void ClasesAutomaticas(leyenda::EstadoLeyenda& l) {
    for (auto* t : {&l.ClasesSorteoCaudal, &l.ClasesSorteoVelocidad, &l.ClasesSorteoPerdidaUnitaria,
                    &l.ClasesSorteoConsumo, &l.ClasesSorteoPresion, &l.ClasesSorteoAlturaPiezometrica})
        for (int s = 0; s < 3; ++s)
            (*t)[leyenda::FilaAutomatico][s] = 1.0f;
}

// Returns nullptr for a variable without draw classes, so callers must check before use. The
// pointer refers into `l` and lives no longer than it.
const leyenda::TablaClasesSorteo* ClasesNodos(const leyenda::EstadoLeyenda& l, int variable) {
    switch (variable) {
    case 0:
        return &l.ClasesSorteoConsumo;
    case 1:
        return &l.ClasesSorteoAlturaPiezometrica;
    case 2:
        return &l.ClasesSorteoPresion;
    default:
        return nullptr;
    }
}

const leyenda::TablaClasesSorteo* ClasesElementos(const leyenda::EstadoLeyenda& l, int variable) {
    switch (variable) {
    case 0:
        return &l.ClasesSorteoCaudal;
    case 1:
        return &l.ClasesSorteoVelocidad;
    case 2:
        return &l.ClasesSorteoPerdidaUnitaria;
    default:
        return nullptr;
    }
}

std::array<float, 6> Limites(const leyenda::TablaClasesSorteo& t, int s) {
    std::array<float, 6> b{};
    // An unknown statistic falls back to the mean, which also keeps the column index within the
    // table.
    if (s < 0 || s > 2) s = Media;
    for (int k = 0; k < 6; ++k)
        b[k] = t[k][s];
    return b;
}

// Values beyond the widened ends get `fondo`. With ascending bounds, an empty result means NaN,
// since every comparison with it fails.
std::optional<leyenda::ColorRGB> ColorSorteo(float v, const std::array<float, 6>& b,
                                             const std::array<leyenda::ColorRGB, 5>& colores,
                                             leyenda::ColorRGB fondo) {
    // Widened outwards whatever the sign, so the extreme values keep their class.
    const float bajo = b[0] < 0 ? 1.01f * b[0] : 0.99f * b[0];
    // Bounds of -10 and 50 become -10.1 and 50.5, while an upper bound of -2 becomes -1.98. A
    // bound of 0 is not widened.
    const float alto = b[5] < 0 ? 0.99f * b[5] : 1.01f * b[5];
    if (v < bajo || v > alto) return fondo;
    // A value on a shared bound takes the lower class: with 0, 2, 4, 6, 8, 10, a 4 gets
    // colores[1].
    if (v <= b[1]) return colores[0];
    for (int i = 1; i <= 3; ++i)
        if (b[i] <= v && v <= b[i + 1]) return colores[static_cast<std::size_t>(i)];
    // Also covers the margin between b[5] and `alto`.
    if (b[4] < v) return colores[4];
    return std::nullopt;
}

} // namespace ombrex::Estadistic
