#pragma once
// A stored state of an extended-period run judged as one answer: every pipe's
// flow against the heads of its ends (its law), and every pond's change of
// water from one state to the next against its flows at both.
#include "Calculo.h"
#include "Red.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ombrex::prueba {

// How far the state in the records lies from its pipes' law: for every open
// pipe, the head difference of its ends against the loss its law gives for
// its flow (the solver's loss for that flow, signed by it), and whether water
// runs from the lower end to the higher.
struct LeyDelEstado {
    double desvio = 0;         // the largest |head difference - loss| (m)
    bool cuestaArriba = false; // some pipe carries water uphill
    std::string tubo;          // the pipe of either
};

// `subida`: a head difference (m) below which a flow's direction is not
// judged (the heads are solved to a fraction of a millimetre); `caudal`: a
// flow (m³/s) below which it is not judged either.
inline LeyDelEstado LeyEnTubos(double subida = 2e-4, double caudal = 1e-5) {
    const Red& r = red();
    LeyDelEstado l;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        if (c.Cerrado != 0) continue;
        const double dh = static_cast<double>(Calculo::AlturaNodoActual(c.TipoNodoInicial, c.IndNodoInicial)) -
                          Calculo::AlturaNodoActual(c.TipoNodoFinal, c.IndNodoFinal);
        const double perdida = std::copysign(std::fabs(static_cast<double>(c.PérdidaCarga)), c.CaudalCalc);
        const double d = std::fabs(dh - perdida);
        if (d > l.desvio && !l.cuestaArriba) {
            l.desvio = d;
            l.tubo = c.Id.Recortado();
        }
        if (std::fabs(c.CaudalCalc) > caudal && c.CaudalCalc * dh < 0.0 && std::fabs(dh) > subida) {
            l.desvio = std::max(l.desvio, d);
            l.cuestaArriba = true;
            l.tubo = c.Id.Recortado();
        }
    }
    return l;
}

// The ponds of the state in the records: the water above each bottom (m³),
// each flow into it (m³/s), and the water of 2 mm over its surface (m³).
struct BalsasDelEstado {
    std::vector<double> agua, caudal, capa;
};

inline BalsasDelEstado TomaBalsas() {
    const Red& r = red();
    BalsasDelEstado e;
    for (int i = 1; i <= r.NumBalsas; ++i) {
        const RegBalsa& b = r.Balsas[i];
        const double pi = 3.14159265358979, t = std::tan(b.Pendiente * pi / 180.0);
        const double zf = std::sqrt(b.Sección / pi) / t, z = zf + b.NivActual;
        e.agua.push_back(pi / 3.0 * t * t * (z * z * z - zf * zf * zf));
        e.caudal.push_back(b.ConsumoCalc);
        e.capa.push_back(0.002 * pi * t * t * z * z);
    }
    return e;
}

// How far each pond's change of water over an instant of `dt` seconds, from
// state `antes` to state `despues`, lies outside what its flows at both ends
// allow: its mean flow between the two, widened by a fifth of the larger,
// plus 0,5 % of the change and 2 mm of its surface (above 1: outside). A
// flow that keeps its value while the level stands still, or a level that
// moves against both flows, lies far outside. `balsa`: the pond (1-based).
inline double CambioFueraDeCaudales(const BalsasDelEstado& antes, const BalsasDelEstado& despues, double dt,
                                    int* balsa = nullptr) {
    double peor = 0;
    for (std::size_t i = 0; i < antes.agua.size() && i < despues.agua.size(); ++i) {
        const double cambio = despues.agua[i] - antes.agua[i];
        const double q1 = antes.caudal[i], q2 = despues.caudal[i];
        const double holgura = 0.2 * std::max(std::fabs(q1), std::fabs(q2)) * dt;
        const double bajo = std::min(q1, q2) * dt - holgura, alto = std::max(q1, q2) * dt + holgura;
        const double fuera = std::max({bajo - cambio, cambio - alto, 0.0});
        const double tol = std::max({0.005 * std::fabs(cambio), std::max(antes.capa[i], despues.capa[i]), 1e-4});
        if (fuera / tol > peor) {
            peor = fuera / tol;
            if (balsa) *balsa = static_cast<int>(i) + 1;
        }
    }
    return peor;
}

} // namespace ombrex::prueba
