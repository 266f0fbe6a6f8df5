// The search for nodes without a reference head: the order in which the set
// is written, against a recursive walk written here, on a set large enough
// that a recursive search would need a deep stack.
#include "vorsol16.h"

#include "carpeta_propia.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

namespace {

struct Arista {
    int i, f;
    bool cerrada;
};

// The order of the recursive search: from a marked node, the elements leaving
// it, then those entering it, each in element order; closed ones are not crossed.
std::vector<int> OrdenRecursivo(int nodos, const std::vector<Arista>& aristas, int inicio) {
    std::vector<char> marcado(static_cast<std::size_t>(nodos) + 1, 0);
    std::vector<int> orden{inicio};
    marcado[static_cast<std::size_t>(inicio)] = 1;
    std::function<void(int)> busca = [&](int x) {
        for (int pasada = 0; pasada < 2; ++pasada)
            for (const auto& a : aristas) {
                const int desde = pasada == 0 ? a.i : a.f, hacia = pasada == 0 ? a.f : a.i;
                if (desde != x || a.cerrada || marcado[static_cast<std::size_t>(hacia)]) continue;
                marcado[static_cast<std::size_t>(hacia)] = 1;
                orden.push_back(hacia);
                busca(hacia);
            }
    };
    busca(inicio);
    return orden;
}

std::vector<int> LeeAislados() {
    std::ifstream f("aislados.txt");
    std::vector<int> v;
    for (int n; f >> n;)
        v.push_back(n);
    return v;
}

// Runs VORSOL on junctions fed from reservoir 1, the pipes given; all nodes but
// the reservoir are junctions without consumption except node 2.
std::int32_t Corre(int nodos, const std::vector<Arista>& aristas) {
    std::vector<float> N(static_cast<std::size_t>(nodos) * 3, 0.0f);
    N[0] = 1.0f;
    N[static_cast<std::size_t>(nodos)] = 100.0f;
    for (int i = 1; i < nodos; ++i)
        N[static_cast<std::size_t>(i)] = 2.0f;
    N[static_cast<std::size_t>(2 * nodos + 1)] = 0.001f;
    const auto nt = aristas.size();
    std::vector<float> T(nt * 12, 0.0f);
    auto celda = [&](std::size_t e, int k) -> float& { return T[static_cast<std::size_t>(k - 1) * nt + e]; };
    for (std::size_t e = 0; e < nt; ++e) {
        celda(e, 1) = static_cast<float>(aristas[e].i);
        celda(e, 2) = static_cast<float>(aristas[e].f);
        celda(e, 3) = 0.1f;
        celda(e, 9) = 100.0f;
        celda(e, 10) = 1e-4f;
        celda(e, 11) = 1.0f; // the closed-valve row, or none when the last is below it
        celda(e, 12) = aristas[e].cerrada ? 1.0f : 0.0f;
    }
    std::vector<float> PS = {2.0f, 0.0f, 2.0f}; // one closed-valve row
    const auto n = static_cast<std::int32_t>(nt);
    std::int32_t A[22] = {4, 20, 1, 2, 0, 1, 0, nodos, 0, n, n, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    float B[8] = {1e-3f, 1000.0f, 9.81f, 1e-3f, 1e-3f, 1.0f, 1.0f, 1e6f};
    std::vector<float> v(16, 0.0f);
    std::int32_t vi[4] = {}, tiempo = 0, it = 0, ms = 0, inf = 0;
    solver::VORSOL(A, B, N.data(), v.data(), T.data(), v.data(), v.data(), v.data(), v.data(), v.data(),
                   v.data(), v.data(), v.data(), vi, vi, PS.data(), &tiempo, &it, &ms, &inf);
    return ms;
}

} // namespace

TEST(Aislados, SetIsWrittenInTheOrderOfTheRecursiveSearch) {
    const CarpetaPropia carpeta;
    // 1 reservoir – 2; a closed valve 2 → 3; behind it a set with a loop, a
    // branch leaving and one entering.
    const std::vector<Arista> aristas = {{1, 2, false}, {2, 3, true},  {3, 4, false}, {3, 5, false},
                                         {4, 6, false}, {6, 5, false}, {7, 3, false}, {5, 8, false}};
    std::remove("aislados.txt");
    EXPECT_EQ(Corre(8, aristas), -24);
    const auto esperado = OrdenRecursivo(8, aristas, 3);
    EXPECT_EQ(esperado, (std::vector<int>{3, 4, 6, 5, 8, 7}));
    EXPECT_EQ(LeeAislados(), esperado);
}

TEST(Aislados, LongChainNeedsNoDeepStack) {
    const CarpetaPropia carpeta;
    // 60 000 junctions in a chain behind a closed valve, walked against the
    // element direction half of the way.
    const int n = 60000;
    std::vector<Arista> aristas = {{1, 2, false}, {2, 3, true}};
    for (int i = 3; i < n; ++i)
        aristas.push_back(i % 2 ? Arista{i, i + 1, false} : Arista{i + 1, i, false});
    std::remove("aislados.txt");
    EXPECT_EQ(Corre(n, aristas), -24);
    const auto v = LeeAislados();
    ASSERT_EQ(v.size(), static_cast<std::size_t>(n - 2));
    for (std::size_t k = 0; k < v.size(); ++k)
        ASSERT_EQ(v[k], static_cast<int>(k) + 3);
}

TEST(Aislados, TheFirstBoundaryNodeIsTheNextStart) {
    const CarpetaPropia carpeta;
    // Reservoir 1 with closed pipes to 2 and to 3: both are sets of their
    // own, and the first met on the boundary is written.
    const std::vector<Arista> aristas = {{1, 2, true}, {1, 3, true}};
    std::remove("aislados.txt");
    EXPECT_EQ(Corre(3, aristas), -24);
    EXPECT_EQ(LeeAislados(), std::vector<int>{2});
}
