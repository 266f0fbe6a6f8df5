/*
 * Computes the automatic class bounds of the legend from lists of node and element values. A range
 * function finds a minimum and a maximum by the rule of its variable, and Escribe spreads them
 * over rows 0 to 5 of that variable's column in the node or element table. CalculaRangosNodos and
 * CalculaRangosElementos decide which variables are recalculated and pass them to the dispatchers.
 * All results go into the EstadoLeyenda given by the caller.
 */
#include "RangosAutomaticos.h"

#include <algorithm>
#include <initializer_list>

namespace ombrex::leyenda {
namespace {

void Escribe(TablaRangos& t, int var, float m, float M) {
    auto b = LimitesClases(m, M);
    for (int i = 0; i < 6; ++i)
        t[i][var] = b[i];
}

// Both ends start at record 1 of the first kind in `orden` that has records.
bool Semilla(const EntradaRangos& d, const std::array<std::vector<float>, 9>& v,
             std::initializer_list<int> orden, float& s) {
    // A kind needs both a count above 0 and a nonempty list. When none qualifies, s keeps the
    // caller's value.
    for (int k : orden)
        if (d.NumNodos[k] > 0 && !v[k].empty()) {
            s = v[k].front();
            return true;
        }
    return false;
}

// Widens m and M and does not reset them, so the caller must seed both. Heads of 200 to 250
// started from 0 would give 0 to 250.
void MinMax(const std::array<std::vector<float>, 9>& v, float& m, float& M) {
    for (const auto& lista : v)
        for (float x : lista) {
            if (x > M) M = x;
            if (x < m) m = x;
        }
}

// The maximum starts at 0 and the minimum at that maximum, with signs kept: -10, 5 and 20 give -10
// to 20 in steps of 6. If all values are negative the range ends at 0, and an empty list gives
// zeros.
void DesdeCero(TablaRangos& t, int var, const std::vector<float>& v) {
    float M = 0;
    for (float x : v)
        if (x > M) M = x;
    float m = M;
    for (float x : v)
        if (x < m) m = x;
    Escribe(t, var, m, M);
}

// The order in which kinds are tried for the seed; the first with records wins.
constexpr std::initializer_list<int> OrdenGeneral = {
    NodoUnion, NodoConsumoConocido, Hidrante,           Balsa,
    Embalse,   NodoPresionRegulada, NodoDobleCondicion, NodoSinCondicion};

} // namespace

std::array<float, 6> LimitesClases(float m, float M) {
    const float paso = (M - m) / 5.0f;
    std::array<float, 6> b{};
    b[0] = m;
    for (int i = 1; i <= 4; ++i)
        b[i] = m + static_cast<float>(i) * paso;
    // Set from M itself, so rounding in the step cannot leave the top value above the last bound.
    b[5] = M;
    return b;
}

void CalculaRangoConsumo(EstadoLeyenda& e, const EntradaRangos& d) {
    float M = 0;
    for (const auto& lista : d.Consumo)
        for (float x : lista)
            if (x > M) M = x;
    // Starting at the maximum, the minimum drops to the smallest value above 0: consumptions 0, 2
    // and 12 give 2 to 12, in steps of 2. With none above 0 the six bounds are 0.
    float m = M;
    for (const auto& lista : d.Consumo)
        for (float x : lista)
            if (x > 0 && x < m) m = x;
    Escribe(e.RangosNodos, Consumo, m, M);
}

void CalculaRangoAlturaPiezometrica(EstadoLeyenda& e, const EntradaRangos& d) {
    float s = 0;
    Semilla(d, d.AlturaPiezometrica, OrdenGeneral, s);
    float m = s, M = s;
    MinMax(d.AlturaPiezometrica, m, M);
    Escribe(e.RangosNodos, AltPiezom, m, M);
}

void CalculaRangoCota(EstadoLeyenda& e, const EntradaRangos& d) {
    float s = 0;
    Semilla(d, d.Cota, OrdenGeneral, s);
    float m = s, M = s;
    MinMax(d.Cota, m, M);
    Escribe(e.RangosNodos, Cota, m, M);
}

void CalculaRangoPresion(EstadoLeyenda& e, const EntradaRangos& d) {
    const bool libres = d.NumNodos[Balsa] > 0 || d.NumNodos[Embalse] > 0;
    float s = 0;
    // The second group is tried when the first gives nothing and there are no ponds or reservoirs.
    // With them the seed can stay at 0, since the range is stretched to 0 below anyway.
    if (!Semilla(d, d.Presion, {NodoUnion, NodoConsumoConocido, Hidrante}, s) && !libres)
        Semilla(d, d.Presion, {NodoPresionRegulada, NodoDobleCondicion, NodoSinCondicion}, s);
    float m = s, M = s;
    MinMax(d.Presion, m, M);
    if (libres || d.NumNodos[Emisor] > 0) {
        // Pressures 15 and 40 alone give steps of 5 from 15; with one reservoir they give steps of
        // 8 from 0.
        M = std::max(M, 0.0f);
        m = std::min(m, 0.0f);
    }
    Escribe(e.RangosNodos, Presion, m, M);
}

void CalculaRangoCaudal(EstadoLeyenda& e, const EntradaRangos& d) {
    DesdeCero(e.RangosElementos, Caudal, d.Caudal);
}
void CalculaRangoVelocidad(EstadoLeyenda& e, const EntradaRangos& d) {
    DesdeCero(e.RangosElementos, Velocidad, d.Velocidad);
}
void CalculaRangoPerdidaCarga(EstadoLeyenda& e, const EntradaRangos& d) {
    DesdeCero(e.RangosElementos, PerdCarga, d.PerdidaCarga);
}
void CalculaRangoDiametro(EstadoLeyenda& e, const EntradaRangos& d) {
    DesdeCero(e.RangosElementos, Diametro, d.Diametro);
}

// An unlisted variable leaves the table as it was.
void CalculaRangoNodo(EstadoLeyenda& e, int variable, const EntradaRangos& d) {
    switch (variable) {
    case Consumo:
        CalculaRangoConsumo(e, d);
        break;
    case AltPiezom:
        CalculaRangoAlturaPiezometrica(e, d);
        break;
    case Presion:
        CalculaRangoPresion(e, d);
        break;
    case Cota:
        CalculaRangoCota(e, d);
        break;
    default:
        break;
    }
}

void CalculaRangoElemento(EstadoLeyenda& e, int variable, const EntradaRangos& d) {
    switch (variable) {
    case Caudal:
        CalculaRangoCaudal(e, d);
        break;
    case Velocidad:
        CalculaRangoVelocidad(e, d);
        break;
    case PerdCarga:
        CalculaRangoPerdidaCarga(e, d);
        break;
    case Diametro:
        CalculaRangoDiametro(e, d);
        break;
    default:
        break;
    }
}

void CalculaRangosNodos(EstadoLeyenda& e, const EntradaRangos& d, bool evolucionEnCurso) {
    // A flag of 1 in the FilaAutomatico row marks a variable as automatic; the others keep their
    // bounds. evolucionEnCurso overrides the flag and recalculates all four.
    for (int var : {Consumo, AltPiezom, Cota, Presion})
        if (evolucionEnCurso || e.RangosNodos[FilaAutomatico][var] == 1) CalculaRangoNodo(e, var, d);
}

void CalculaRangosElementos(EstadoLeyenda& e, const EntradaRangos& d, bool evolucionEnCurso) {
    for (int var : {Caudal, Velocidad, PerdCarga, Diametro})
        if (evolucionEnCurso || e.RangosElementos[FilaAutomatico][var] == 1) CalculaRangoElemento(e, var, d);
}

} // namespace ombrex::leyenda
