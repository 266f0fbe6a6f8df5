// Whole runs at the factory settings on networks the size of real ones,
// judged against the double-precision reference (referencia_newton.h): the
// run must say it converged, and its heads must be the right ones.
#include "red_vorsol.h"
#include "referencia_newton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

using prueba_vorsol::Entrada;
using prueba_vorsol::Red;
using prueba_vorsol::RedDeFabrica;

namespace {

constexpr double MM = 1e-3;

// A branched irrigation network of 971 nodes: a main from a reservoir, two
// sub-mains at each of its nodes, a hydrant or a known consumption at every
// sub-main junction. Half the first sub-mains start with a pressure-reducing
// valve set low (it controls), half with one set above the reservoir (it
// stays open, though the cold start sets it controlling).
struct Ramificada {
    Red r = RedDeFabrica();
    std::vector<int> reductoras, abiertas;

    Ramificada() {
        const int embalse = r.Nodo(1, 200.0f, 0.0f);
        int anterior = embalse;
        for (int m = 0; m < 10; ++m) {
            const float zm = 50.0f - 3.0f * static_cast<float>(m);
            const int nm = r.Nodo(2, 0.0f, 0.0f);
            r.Tubo(anterior, nm, 0.5f, 300.0f, 2e-5f);
            anterior = nm;
            for (int s = 0; s < 2; ++s) {
                int a = nm;
                if (s == 0) {
                    const int v = r.Nodo(2, 0.0f, 0.0f);
                    const bool controla = m % 2 == 0;
                    const int fila = r.Valvula(nm, v, 0.2f, 50.0f, controla ? 150.0f : 260.0f, 0);
                    (controla ? reductoras : abiertas).push_back(fila);
                    a = v;
                }
                for (int j = 0; j < 24; ++j) {
                    const float z = zm - 0.5f * static_cast<float>(j);
                    const int n = r.Nodo(2, 0.0f, 0.0f);
                    r.Tubo(a, n, 0.2f, 100.0f, 5e-5f);
                    a = n;
                    if (j % 3 == 2) {
                        r.Tubo(n, r.Nodo(2, 0.0f, 0.001f), 0.1f, 10.0f);
                    } else {
                        const float q = (j + m + s) % 5 < 2 ? 0.002f : 0.0f;
                        const int h = r.Hidrante(z + 10.0f, q, 3.0f / (0.002f * 0.002f), z - 0.5f);
                        pendientes.push_back({n, h});
                    }
                }
            }
        }
        // Hydrants take their graph numbers after the last node.
        for (const auto& [n, h] : pendientes)
            r.Tubo(n, r.NodoHidrante(h), 0.1f, 10.0f);
    }
    std::vector<std::pair<int, int>> pendientes;
};

} // namespace

TEST(VorsolConvergencia, BranchedNetworkMeetsItsExactTreeSolution) {
    Ramificada red;
    Red& r = red.r;
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_LE(r.ITERACION, 15);
    EXPECT_EQ(static_cast<int>(r.nodos.size() + r.hidrantes.size()), 981);
    for (int v : red.reductoras)
        EXPECT_EQ(r.Val(v, 11), 1.0f) << v;
    for (int v : red.abiertas)
        EXPECT_EQ(r.Val(v, 11), 2.0f) << v;
    const auto arbol = referencia::Arbol(Entrada(r));
    ASSERT_TRUE(arbol.has_value());
    EXPECT_LE(referencia::DiferenciaMaxima(Entrada(r), *arbol), 1 * MM);
    // Every open hydrant had the head to deliver its demand.
    for (std::size_t h = 1; h <= r.hidrantes.size(); ++h) {
        const auto& fila = r.hidrantes[h - 1];
        EXPECT_NEAR(r.Hid(static_cast<int>(h), 2), fila[2], 1e-7) << h;
    }
    // The reference's Newton meets the exact tree solution as well.
    const auto newton = referencia::Newton(Entrada(r));
    ASSERT_TRUE(newton.convergida);
    for (std::size_t i = 1; i < arbol->H.size(); ++i)
        EXPECT_NEAR(newton.H[i], arbol->H[i], 1e-6) << i;
}

TEST(VorsolConvergencia, LoopedGridMeetsTheReference) {
    // A 30 × 30 grid of mains fed from two reservoirs at opposite corners.
    Red r = RedDeFabrica();
    const int lado = 30;
    auto id = [&](int i, int j) { return i * lado + j + 1; };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j)
            r.Nodo(2, 0.0f, 0.0005f + 0.0002f * static_cast<float>((i * 7 + j * 3) % 5));
    auto d = [](int i) { return i % 6 == 0 ? 0.362f : 0.145f; };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            const float l = 150.0f + 10.0f * static_cast<float>((i * 13 + j * 5) % 15);
            if (j + 1 < lado) r.Tubo(id(i, j), id(i, j + 1), d(i), l, 5e-5f);
            if (i + 1 < lado) r.Tubo(id(i, j), id(i + 1, j), d(j), l, 5e-5f);
        }
    const int e1 = r.Nodo(1, 140.0f, 0.0f), e2 = r.Nodo(1, 135.0f, 0.0f);
    r.Tubo(e1, id(0, 0), 0.7f, 200.0f, 2e-5f);
    r.Tubo(e2, id(lado - 1, lado - 1), 0.7f, 200.0f, 2e-5f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_LE(r.ITERACION, 20);
    const auto ref = referencia::Newton(Entrada(r));
    ASSERT_TRUE(ref.convergida);
    EXPECT_LE(referencia::DiferenciaMaxima(Entrada(r), ref), 1 * MM);
}

TEST(VorsolConvergencia, LoopsCarryingTinyFlowsConverge) {
    // A rural 20 × 20 grid of 450 mm pipes, 500–2,000 m long, on flat ground,
    // fed at a corner from a reservoir 70 m above it, with demands of
    // 0.25–0.75 l/s: most loops carry flows far below 1 l/s, many pipes lose
    // under a millimetre and become branches whose flows swing in their last
    // bits while the heads stand still.
    Red r = RedDeFabrica();
    r.A[0] = 8; // Colebrook-White throughout
    const int lado = 20;
    std::uint32_t semilla = 12345;
    auto azar = [&] { // uniform in [0, 1)
        semilla = semilla * 1664525u + 1013904223u;
        return static_cast<float>(semilla >> 8) / 16777216.0f;
    };
    auto id = [&](int i, int j) { return i * lado + j + 1; };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j)
            r.Nodo(2, 0.0f, 0.00025f + 0.0005f * azar());
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            if (j + 1 < lado) r.Tubo(id(i, j), id(i, j + 1), 0.45f, 500.0f + 1500.0f * azar(), 1.2e-5f);
            if (i + 1 < lado) r.Tubo(id(i, j), id(i + 1, j), 0.45f, 500.0f + 1500.0f * azar(), 1.2e-5f);
        }
    r.Tubo(r.Nodo(1, 170.0f, 0.0f), id(0, 0), 0.5f, 1000.0f, 1.2e-5f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_LE(r.ITERACION, 20);
    // The reference starts from the solver's heads: from a level start its
    // Newton crawls through the near-still loops.
    std::vector<double> h0(r.nodos.size() + 1, 0.0);
    for (std::size_t n = 1; n < h0.size(); ++n)
        h0[n] = r.H(static_cast<int>(n));
    const auto ref = referencia::Newton(Entrada(r), h0);
    ASSERT_TRUE(ref.convergida);
    EXPECT_LE(referencia::DiferenciaMaxima(Entrada(r), ref), 1 * MM);
}

TEST(VorsolConvergencia, DeadEndBehindAValveThatTurnsOpenConverges) {
    // The cold start sets the valve controlling; its set head is above the
    // reservoir, so it turns open and the dead-end pipe behind it swings
    // between the two flow directions until it settles.
    Red r = RedDeFabrica();
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    const int v = r.Valvula(2, 3, 0.2f, 100.0f, 120.0f, 0);
    r.Tubo(3, 4, 0.2f, 1000.0f);
    r.Tubo(3, 5, 0.1f, 500.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_EQ(r.Val(v, 11), 2.0f);
    EXPECT_LE(r.ITERACION, 20);
    const auto ref = referencia::Newton(Entrada(r));
    ASSERT_TRUE(ref.convergida);
    EXPECT_LE(referencia::DiferenciaMaxima(Entrada(r), ref), 1 * MM);
    EXPECT_NEAR(r.H(5), r.H(3), 1 * MM); // no flow: the dead end stands at its start's head
}

TEST(VorsolConvergencia, LoopWithPumpAndValvesMeetsTheReference) {
    // A pump lifts from a low reservoir into a loop; one reducing valve
    // controls a branch, another stays open inside the loop.
    Red r = RedDeFabrica();
    const int baja = r.Nodo(1, 20.0f, 0.0f);
    const int n2 = r.Nodo(2, 0.0f, 0.0f);
    const int n3 = r.Nodo(2, 0.0f, 0.02f);
    const int n4 = r.Nodo(2, 0.0f, 0.015f);
    const int n5 = r.Nodo(2, 0.0f, 0.0f);
    const int n6 = r.Nodo(2, 0.0f, 0.01f);
    const int n7 = r.Nodo(2, 0.0f, 0.0f);
    const int n8 = r.Nodo(2, 0.0f, 0.005f);
    r.Bomba(baja, n2, 0.3f, -5000.0f, 0.0f, 70.0f);
    r.Tubo(n2, n3, 0.25f, 800.0f);
    r.Tubo(n3, n4, 0.2f, 600.0f);
    r.Tubo(n2, n5, 0.2f, 500.0f);
    const int abierta = r.Valvula(n5, n4, 0.2f, 50.0f, 200.0f, 0);
    r.Tubo(n4, n6, 0.15f, 400.0f);
    const int reductora = r.Valvula(n3, n7, 0.15f, 50.0f, 60.0f, 0);
    r.Tubo(n7, n8, 0.1f, 300.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_LE(r.ITERACION, 20);
    EXPECT_EQ(r.Val(abierta, 11), 2.0f);
    EXPECT_EQ(r.Val(reductora, 11), 1.0f);
    const auto ref = referencia::Newton(Entrada(r));
    ASSERT_TRUE(ref.convergida);
    EXPECT_LE(referencia::DiferenciaMaxima(Entrada(r), ref), 1 * MM);
}
