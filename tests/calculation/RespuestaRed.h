// What a user sees of a steady answer, and how far two answers of the same
// network may lie apart from two starts (warm and cold, or before a save and
// after reopening it).
#pragma once

#include "Red.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ombrex::prueba {

// Every node's head, every element's flow and every valve's state, in one list.
struct RespuestaRed {
    std::vector<float> alturas, caudales;
    std::vector<int> estados;
    // Per flow: whether its element's law ties it to the heads (a pipe that
    // loses less than a centimetre does not: in a loop of such pipes the
    // split is free within the solver's residual).
    std::vector<char> ligado;
};

inline RespuestaRed TomaRespuesta() {
    const Red& r = red();
    RespuestaRed a;
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        a.alturas.push_back(r.NodosUnion[i].AlturaPiezomCalc);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        a.alturas.push_back(r.NodosConsumoConocido[i].AltPiezCalc);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        a.alturas.push_back(r.Hidrantes[i].AltPiezCalc);
    for (int i = 1; i <= r.NumBalsas; ++i)
        a.alturas.push_back(r.Balsas[i].Cota + r.Balsas[i].NivActual);
    for (int i = 1; i <= r.NumConducciones; ++i) {
        a.caudales.push_back(r.Conducciones[i].CaudalCalc);
        a.ligado.push_back(std::fabs(r.Conducciones[i].PérdidaCarga) >= 0.01f);
    }
    for (int i = 1; i <= r.NumBombas; ++i)
        a.caudales.push_back(r.Bombas[i].Caudal);
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        a.caudales.push_back(r.ValvulasRegulacion[i].Caudal);
        a.estados.push_back(r.ValvulasRegulacion[i].Estado);
    }
    for (int i = 1; i <= r.NumHidrantes; ++i)
        a.caudales.push_back(r.Hidrantes[i].ConsumoCalc);
    return a;
}

// Within the solver's tolerance: the heads it converges to a millimetre of
// change per iteration lie within some centimetres of each other from two
// starts. A flow follows its element's head difference: flows agree within
// 0,1 l/s plus 2 % of the flow, but for pipes that lose less than a
// centimetre, whose flows those heads do not fix.
constexpr double kTolAltura = 0.05;
constexpr double kTolCaudal = 1.0;

// The largest difference of heads (m) between two answers, and the largest
// difference of flows as a share of what the tolerance allows (above 1: beyond it).
inline std::pair<double, double> DiferenciaRespuestas(const RespuestaRed& a, const RespuestaRed& b) {
    double h = 0, q = 0;
    if (a.alturas.size() != b.alturas.size() || a.caudales.size() != b.caudales.size()) return {1e30, 1e30};
    for (std::size_t i = 0; i < a.alturas.size(); ++i)
        h = std::max(h, std::fabs(static_cast<double>(a.alturas[i]) - b.alturas[i]));
    for (std::size_t i = 0; i < a.caudales.size(); ++i) {
        if (i < a.ligado.size() && !a.ligado[i] && !b.ligado[i]) continue;
        const double qa = a.caudales[i], qb = b.caudales[i];
        q = std::max(q, std::fabs(qa - qb) / (1e-4 + 0.02 * std::max(std::fabs(qa), std::fabs(qb))));
    }
    return {h, q};
}

} // namespace ombrex::prueba
