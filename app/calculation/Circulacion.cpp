#include "Circulacion.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ombrex {

namespace {

// An element of the answer that may carry water round: its matrix and row.
struct Arco {
    MatrizF* m;
    int fila;
    int desde() const { return static_cast<int>((*m)(fila, (*m)(fila, 4) > 0 ? 1 : 2)); }
    int hasta() const { return static_cast<int>((*m)(fila, (*m)(fila, 4) > 0 ? 2 : 1)); }
    float caudal() const { return std::fabs((*m)(fila, 4)); }
};

// One closed path along the flow, as the elements it goes through; empty
// when there is none. An iterative search, since a network's paths can be
// longer than the stack is deep.
std::vector<int> CaminoCerrado(const std::vector<Arco>& arcos, int nodos) {
    std::vector<std::vector<int>> salen(static_cast<std::size_t>(nodos) + 1);
    for (std::size_t k = 0; k < arcos.size(); ++k)
        if (arcos[k].caudal() > 0)
            salen[static_cast<std::size_t>(arcos[k].desde())].push_back(static_cast<int>(k));
    // 0 unseen, 1 on the present path, 2 done.
    std::vector<char> visto(salen.size(), 0);
    std::vector<std::size_t> siguiente(salen.size(), 0);
    std::vector<int> pila;    // nodes of the present path
    std::vector<int> llegada; // the element that reached each of them (-1 at the start)
    for (int inicio = 1; inicio <= nodos; ++inicio) {
        if (visto[static_cast<std::size_t>(inicio)] != 0) continue;
        pila.assign(1, inicio);
        llegada.assign(1, -1);
        visto[static_cast<std::size_t>(inicio)] = 1;
        while (!pila.empty()) {
            const auto n = static_cast<std::size_t>(pila.back());
            if (siguiente[n] == salen[n].size()) {
                visto[n] = 2;
                pila.pop_back();
                llegada.pop_back();
                continue;
            }
            const int k = salen[n][siguiente[n]++];
            const auto d = static_cast<std::size_t>(arcos[static_cast<std::size_t>(k)].hasta());
            if (visto[d] == 0) {
                visto[d] = 1;
                pila.push_back(static_cast<int>(d));
                llegada.push_back(k);
            } else if (visto[d] == 1) {
                // Back to a node of the present path: the path from it
                // closes through this element.
                std::vector<int> camino{k};
                for (std::size_t j = pila.size(); j-- > 0 && static_cast<std::size_t>(pila[j]) != d;)
                    camino.push_back(llegada[j]);
                return camino;
            }
        }
    }
    return {};
}

// The velocity and the Reynolds number of the row, to its new flow.
void Sigue(const Arco& e, float antes) {
    const float ahora = (*e.m)(e.fila, 4);
    const float r = antes != 0 ? ahora / antes : 0.0f;
    (*e.m)(e.fila, 5) *= r;
    (*e.m)(e.fila, 7) *= r;
}

} // namespace

int QuitaCirculacion(ArgumentosSolver& a) {
    std::vector<Arco> arcos;
    int nodos = 0;
    auto toma = [&](MatrizF& m, int fila) {
        const int i = static_cast<int>(m(fila, 1)), f = static_cast<int>(m(fila, 2));
        if (i < 1 || f < 1 || i == f || !std::isfinite(m(fila, 4))) return;
        nodos = std::max({nodos, i, f});
        arcos.push_back({&m, fila});
    };
    for (int i = 1; i <= a.NUMTUB && i <= a.LOS_TUBOS.Filas(); ++i)
        toma(a.LOS_TUBOS, i);
    // A regulating valve's flow is its own (a limit, what its set lets
    // through): only passive ones are plain elements here.
    for (int i = 1; i <= a.PARAM_A[13] && i <= a.LAS_VALVULAS.Filas(); ++i)
        if (static_cast<int>(a.LAS_VALVULAS(i, 11)) == 2) toma(a.LAS_VALVULAS, i);
    int vaciados = 0;
    // Every closed path emptied leaves one of its elements without flow, so
    // there are no more rounds than elements.
    for (std::size_t vuelta = 0; vuelta <= arcos.size(); ++vuelta) {
        const std::vector<int> camino = CaminoCerrado(arcos, nodos);
        if (camino.empty()) break;
        int menor = camino.front();
        for (const int k : camino)
            if (arcos[static_cast<std::size_t>(k)].caudal() < arcos[static_cast<std::size_t>(menor)].caudal())
                menor = k;
        const float q = arcos[static_cast<std::size_t>(menor)].caudal();
        for (const int k : camino) {
            const Arco& e = arcos[static_cast<std::size_t>(k)];
            float& c = (*e.m)(e.fila, 4);
            const float antes = c;
            c = k == menor ? 0.0f : (c > 0 ? c - q : c + q);
            Sigue(e, antes);
        }
        ++vaciados;
    }
    return vaciados;
}

} // namespace ombrex
