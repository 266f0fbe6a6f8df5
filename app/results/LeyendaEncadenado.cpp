/*
 * Turns the results held in a network into six bounds that delimit five legend classes of equal
 * width. The statistic in Media picks which field is read from a record, the values of several
 * record kinds are gathered into one vector, and their minimum and maximum go to Reparte. Which
 * kinds take part, and how the minimum is found, depend on the variable. ObtieneValores has to run
 * before valor_0 to valor_5, and Valores() with them, carry a result.
 */
#include "LeyendaEncadenado.h"

#include <cmath>
#include <vector>

namespace ombrex::leyenda {

namespace {

// Member pointers let one rule serve record types that share no base class but carry the same
// field names. The su field is returned as stored; no division by a count takes place here.
template <class T> float Elige(int s, const T& x, float T::*mx, float T::*su, float T::*mn) {
    return s == 0 ? x.*mx : s == 1 ? x.*su : x.*mn;
}

// The network's arrays are 1-based, so record 0 is skipped. The second limit keeps a count larger
// than the array from reading past its last element.
template <class T, class F> void Cada(const Arreglo1<T>& a, int n, F f) {
    for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
        f(a[i]);
}

// From 10 to 60 the step is 10 and the bounds are 10, 20, 30, 40, 50, 60. Equal ends give six
// equal bounds.
std::array<float, 6> Reparte(float min, float max) {
    const float d = (max - min) / 5.0f;
    std::array<float, 6> b{};
    b[0] = min;
    for (int k = 1; k <= 4; ++k)
        b[static_cast<std::size_t>(k)] = min + static_cast<float>(k) * d;
    // The upper end is copied, not computed as min + 5 * d, so rounding cannot leave the largest
    // value outside the last class.
    b[5] = max;
    return b;
}

// Magnitudes: the largest absolute value from 0, then the smallest from it.
std::array<float, 6> Magnitudes(const std::vector<float>& v) {
    // Signs are dropped because a negative value here counts by its size: -8, 3 and 5 give the
    // range 3 to 8. An empty list gives six zeros.
    float max = 0;
    for (float x : v)
        max = std::max(max, std::fabs(x));
    float min = max;
    for (float x : v)
        min = std::min(min, std::fabs(x));
    return Reparte(min, max);
}

std::array<float, 6> Presiones(const Red& r, int s, bool conCota) {
    std::vector<float> v;
    // The lambda is generic because the three node kinds are different types; T recovers the
    // record type to name its fields. With conCota the elevation is added to the pressure, which
    // makes it a head.
    auto p = [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        v.push_back(Elige(s, x, &T::MaxPresion, &T::SumaPresion, &T::MinPresion) + (conCota ? x.Cota : 0.0f));
    };
    Cada(r.NodosUnion, r.NumNodosUnion, p);
    Cada(r.NodosConsumoConocido, r.NumNodosConsumoConocido, p);
    Cada(r.Hidrantes, r.NumHidrantes, p);
    // Both ends start at a real value rather than 0, so an all-positive or all-negative set keeps
    // its own range.
    float max = v.empty() ? 0.0f : v.front(), min = max;
    for (float x : v) {
        max = std::max(max, x);
        min = std::min(min, x);
    }
    // Ponds, emitters and reservoirs sit at pressure 0: the scale reaches it.
    if (r.NumBalsas + r.NumEmisores + r.NumEmbalses > 0) {
        // Only the end on the wrong side of 0 moves: pressures 12 to 30 become 0 to 30, while -5
        // to 30 stays as it is.
        if (max < 0) max = 0;
        if (min > 0) min = 0;
    }
    return Reparte(min, max);
}

std::array<float, 6> Consumos(const Red& r, int s) {
    std::vector<float> v;
    auto c = [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        v.push_back(Elige(s, x, &T::MaxConsumo, &T::SumaConsumo, &T::MinConsumo));
    };
    Cada(r.Embalses, r.NumEmbalses, c);
    Cada(r.Balsas, r.NumBalsas, c);
    Cada(r.NodosPresionRegulada, r.NumNodosPresionRegulada, c);
    Cada(r.Hidrantes, r.NumHidrantes, c);
    Cada(r.Emisores, r.NumEmisores, c);
    float max = 0;
    for (float x : v)
        max = std::max(max, x);
    // The minimum is the smallest consumption above 0, so idle nodes and negative values do not
    // stretch the first class: 0, 4 and 24 give 4 to 24. With nothing above 0 both ends are 0.
    float min = max;
    for (float x : v)
        if (x > 0) min = std::min(min, x);
    return Reparte(min, max);
}

// f is called with four different record types, so callers pass a generic lambda. The order of the
// result does not matter, as Magnitudes looks just for extremes.
template <class F> std::vector<float> DeElementos(const Red& r, F f) {
    std::vector<float> v;
    Cada(r.Conducciones, r.NumConducciones, [&](const auto& x) { v.push_back(f(x)); });
    Cada(r.Bombas, r.NumBombas, [&](const auto& x) { v.push_back(f(x)); });
    Cada(r.ValvulasRegulacion, r.NumValvulasRegulacion, [&](const auto& x) { v.push_back(f(x)); });
    Cada(r.ConsumosEnRuta, r.NumConsumosEnRuta, [&](const auto& x) { v.push_back(f(x)); });
    return v;
}

} // namespace

void LeyendaEncadenado::ObtieneValores(const Red& r) {
    // Copied to a local so that the lambdas below can capture it by value.
    const int s = Media;
    if (s >= 0 && s <= 2) {
        const std::string& n = VariableRepresentable;
        if (n == "Caudal") {
            limites_ = Magnitudes(DeElementos(r, [s](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                return Elige(s, x, &T::MaxCaudal, &T::SumaCaudal, &T::MinCaudal);
            }));
        } else if (n == "Velocidad") {
            limites_ = Magnitudes(DeElementos(r, [s](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                return Elige(s, x, &T::MaxVelocidad, &T::SumaVelocidad, &T::MinVelocidad);
            }));
        } else if (n == "PerdCargaLongitud") {
            // Per length: pipes only. Pumps and valves lose metres, not metres per
            // metre, and the map draws them grey for this variable.
            std::vector<float> v;
            Cada(r.Conducciones, r.NumConducciones, [&](const RegConduccion& x) {
                v.push_back(Elige(s, x, &RegConduccion::MaxPerdidaUnitaria, &RegConduccion::SumaPerdidaUnitaria,
                                  &RegConduccion::MinPerdidaUnitaria));
            });
            limites_ = Magnitudes(v);
        } else if (n == "Presion") {
            limites_ = Presiones(r, s, false);
        } else if (n == "AlturaPiezo") {
            limites_ = Presiones(r, s, true);
        } else if (n == "Consumo") {
            limites_ = Consumos(r, s);
        }
    }
    valor_0 = limites_[0];
    valor_1 = limites_[1];
    valor_2 = limites_[2];
    valor_3 = limites_[3];
    valor_4 = limites_[4];
    valor_5 = limites_[5];
}

// The names must match, letter for letter, those ObtieneValores compares with
// VariableRepresentable. They are string literals, so the caller may keep the pointer and must not
// free it.
const char* NombreEncadenadoNodos(int variable) {
    switch (variable) {
    case 0:
        return "Consumo";
    case 1:
        return "AlturaPiezo";
    case 2:
        return "Presion";
    default:
        return "";
    }
}

const char* NombreEncadenadoElementos(int variable) {
    switch (variable) {
    case 0:
        return "Caudal";
    case 1:
        return "Velocidad";
    case 2:
        return "PerdCargaLongitud";
    default:
        return "";
    }
}

} // namespace ombrex::leyenda
