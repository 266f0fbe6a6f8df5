#pragma once
// Generated branched on-demand networks whose source may stand short of the
// head their hydrants need: for the hydrant tables and the draw benchmarks.
#include "Azar.h"
#include "CodigosTipo.h"
#include "RedPrueba.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrex::prueba {

namespace arbol_detalle {
namespace T = CodigoTipoNodo;
}

struct NodoGen {
    int padre = -1; // node it hangs from (-1: the source)
    double cota = 0, demanda = 0, largo = 0, diam = 0, c = 0;
    bool hidrante = false;
    int indice = 0;
};

constexpr double kHwSi = 10.67, kPi = 3.14159265358979;

inline double PerdidaHw(const NodoGen& n, double q) {
    return kHwSi * n.largo * std::pow(q, 1.852) / (std::pow(n.c, 1.852) * std::pow(n.diam, 4.871));
}

// A tree from one reservoir: junctions, each a pipe from an earlier one, and
// hydrants hung from them; pipes sized for about 1,2 m/s at full demand.
// `minUniones`–`maxUniones` junctions, one to three hydrants each.
// `presion`: what a hydrant's demand needs at its node (25 m on its law, 0
// without one); the source stands at `parte` of the head the demands need.
inline std::vector<NodoGen> Genera(std::uint64_t semilla, double presion, double parte, double& fuente,
                                   int minUniones = 4, int maxUniones = 25) {
    Azar a(semilla);
    std::vector<NodoGen> g;
    const int uniones = a.E(minUniones, maxUniones);
    std::vector<int> deUnion; // the junctions' places in the table
    for (int k = 0; k < uniones; ++k) {
        NodoGen n;
        n.padre = k == 0 ? -1 : deUnion[static_cast<std::size_t>(a.E(0, k - 1))];
        deUnion.push_back(static_cast<int>(g.size()));
        n.cota = a.U(0, 30);
        n.largo = a.U(100, 800);
        n.c = a.U(120, 145);
        g.push_back(n);
        const int hidrantes = a.E(1, 3);
        for (int h = 0; h < hidrantes; ++h) {
            NodoGen x;
            x.padre = deUnion.back();
            x.hidrante = true;
            x.cota = n.cota + a.U(-5, 10);
            x.demanda = a.U(0.002, 0.02);
            x.largo = a.U(10, 150);
            x.c = a.U(120, 145);
            g.push_back(x);
        }
    }
    std::vector<double> q(g.size(), 0.0);
    for (std::size_t k = g.size(); k-- > 0;) {
        q[k] += g[k].demanda;
        if (g[k].padre >= 0) q[static_cast<std::size_t>(g[k].padre)] += q[k];
    }
    std::vector<double> perdida(g.size(), 0.0);
    double necesita = 0;
    for (std::size_t k = 0; k < g.size(); ++k) {
        NodoGen& n = g[k];
        n.diam = std::max(0.05, std::sqrt(4 * q[k] / (kPi * 1.2)));
        perdida[k] = PerdidaHw(n, q[k]) + (n.padre >= 0 ? perdida[static_cast<std::size_t>(n.padre)] : 0.0);
        if (n.hidrante) necesita = std::max(necesita, n.cota + presion + perdida[k]);
    }
    fuente = parte * necesita;
    return g;
}

// The tree into the program's model: every hydrant regulated by the law
// H − z = (25 / q_d²)·Q² (N 2, 25 m at its demand), or without a law; room
// for `cap` records of every kind.
inline void AlModelo(std::vector<NodoGen>& g, double fuente, bool conLey, int cap = 200) {
    RedVacia(cap);
    AjustesSolver();
    ajustes().tipoperdidas = 2; // Hazen-Williams
    ajustes().maxiter = 200;
    const int e = Embalse("E", static_cast<float>(fuente));
    for (std::size_t k = 0; k < g.size(); ++k) {
        NodoGen& n = g[k];
        const std::string id = "N" + std::to_string(k);
        if (n.hidrante) {
            n.indice = Hidrante(id, static_cast<float>(n.cota), static_cast<float>(n.demanda), 25.0f);
            auto& h = red().Hidrantes[n.indice];
            h.Regulación = conLey ? 1 : 0;
            h.Ks = 0;
            h.KsParc = conLey ? static_cast<float>(25.0 / (n.demanda * n.demanda)) : 0.0f;
            h.N = conLey ? 2.0f : 0.0f;
        } else {
            n.indice = Union(id, static_cast<float>(n.cota));
        }
    }
    for (std::size_t k = 0; k < g.size(); ++k) {
        const NodoGen& n = g[k];
        const int ti = n.padre < 0 ? arbol_detalle::T::Embalse : arbol_detalle::T::NodoUnion;
        const int ii = n.padre < 0 ? e : g[static_cast<std::size_t>(n.padre)].indice;
        Tubo("T" + std::to_string(k), ti, ii, n.hidrante ? arbol_detalle::T::Hidrante : arbol_detalle::T::NodoUnion, n.indice,
             static_cast<float>(n.largo), static_cast<float>(n.diam), static_cast<float>(n.c));
    }
}

} // namespace ombrex::prueba
