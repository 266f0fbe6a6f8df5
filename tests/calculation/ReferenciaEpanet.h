#pragma once
// The reference engine's answer, taken only where it is one: solved with no
// error and no warning, and balanced at every junction.
#ifdef OMBREX_EPANET
#include "epanet2_2.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace ombrex::prueba {

// Solves the project's hydraulics. True when the engine reports neither an
// error nor a warning (unconverged, unbalanced valves, negative pressures:
// with one its heads may stand far from any solution while its balance
// still holds) and what enters each junction less what leaves it matches
// its outflow within 1E-3 plus 1E-3 of the flows through it, in the
// project's flow units. `aviso`, when given, gets the engine's code.
inline bool ResuelveLimpioYCuadrado(EN_Project ph, int* aviso = nullptr) {
    const int cod = EN_solveH(ph);
    if (aviso) *aviso = cod;
    if (cod != 0) return false;
    int nodos = 0, enlaces = 0;
    EN_getcount(ph, EN_NODECOUNT, &nodos);
    EN_getcount(ph, EN_LINKCOUNT, &enlaces);
    std::vector<double> resto(static_cast<std::size_t>(nodos) + 1, 0.0), suma(resto.size(), 0.0);
    for (int l = 1; l <= enlaces; ++l) {
        int a = 0, b = 0;
        double q = 0;
        EN_getlinknodes(ph, l, &a, &b);
        EN_getlinkvalue(ph, l, EN_FLOW, &q);
        resto[static_cast<std::size_t>(a)] -= q;
        resto[static_cast<std::size_t>(b)] += q;
        suma[static_cast<std::size_t>(a)] += std::fabs(q);
        suma[static_cast<std::size_t>(b)] += std::fabs(q);
    }
    for (int n = 1; n <= nodos; ++n) {
        int tipo = 0;
        double q = 0;
        EN_getnodetype(ph, n, &tipo);
        EN_getnodevalue(ph, n, EN_DEMAND, &q);
        if (tipo == EN_JUNCTION &&
            std::fabs(resto[static_cast<std::size_t>(n)] - q) > 1e-3 + 1e-3 * suma[static_cast<std::size_t>(n)])
            return false;
    }
    return true;
}

} // namespace ombrex::prueba
#endif
