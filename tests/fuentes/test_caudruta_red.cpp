// Drip laterals and ponds inside whole solver runs: the graph built from the
// caller's arrays, the steady-state driver with its lateral passes, and the
// extended-period step on a real network.
#include "draliv.h"
#include "global2.h"
#include "marcha_lateral.h"
#include "red_prueba.h"
#include "vorsol16.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace G2 = solver::GLOBAL2;

namespace {

std::vector<float> PorColumnas(const std::vector<std::vector<float>>& filas, std::size_t cols) {
    std::vector<float> m(std::max<std::size_t>(1, filas.size()) * cols, 0.0f);
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (std::size_t k = 0; k < filas[i].size(); ++k)
            m[k * filas.size() + i] = filas[i][k];
    return m;
}

float Celda(const std::vector<float>& m, std::size_t filas, int i, int k) {
    return m[static_cast<std::size_t>(k - 1) * filas + static_cast<std::size_t>(i - 1)];
}

// Emitter of 8 l/h at 10 m every 0.5 m on a 13.6 mm lateral of 20 m.
constexpr float kKd = static_cast<float>(8.0 / 3.6e6 / 3.1622777);

// A reservoir at 15 m feeding one lateral of `n` equal stretches that ends at
// a dead-end node without consumption, and (when `otra`) a second lateral from
// the same reservoir to a second reservoir at `hOtra`.
struct RedLateral {
    std::array<std::int32_t, 22> A{};
    std::array<float, 8> B{1.0e-3f, 1000.0f, 9.81f, 1.0e-4f, 1.0e-4f, 1.0f, 1.0f, 1.0e6f};
    std::vector<float> NODOS, CRUTA, NODOS_CR, ELEM_CR, vacio = std::vector<float>(16, 0.0f);
    std::vector<std::int32_t> vacioEntero = std::vector<std::int32_t>(4, 0);
    std::int32_t TIEMPO = 0, ITERACION = 0, MS = 99, INFMS = 99;
    std::size_t nNodosCr = 0, nElemCr = 0, nCruta = 0;

    RedLateral(int n, bool otra, float hOtra = 14.0f) {
        std::vector<std::vector<float>> nodos = {{1, 15.0f, 0}, {2, 0, 0}};
        if (otra) nodos.push_back({1, hOtra, 0});
        std::vector<std::vector<float>> cruta, ncr, ecr;
        const auto lateral = [&](int ni, int nf, int tramos) {
            const int e0 = static_cast<int>(ecr.size()) + 1;
            const int s0 = static_cast<int>(ncr.size()) + 1;
            for (int k = 0; k <= tramos; ++k)
                ncr.push_back({0, 0, 0});
            for (int k = 0; k < tramos; ++k)
                ecr.push_back({kKd, 0.5f, 0.5f, 0.0136f, 0, 20.0f / tramos});
            cruta.push_back({static_cast<float>(ni), static_cast<float>(nf), static_cast<float>(e0),
                             static_cast<float>(e0 + tramos - 1), static_cast<float>(s0), 0,
                             static_cast<float>(s0 + tramos), 0, 20.0f});
        };
        lateral(1, 2, n);
        if (otra) lateral(1, 3, 2);
        NODOS = PorColumnas(nodos, 3);
        CRUTA = PorColumnas(cruta, 9);
        NODOS_CR = PorColumnas(ncr, 3);
        ELEM_CR = PorColumnas(ecr, 6);
        nCruta = cruta.size();
        nNodosCr = ncr.size();
        nElemCr = ecr.size();
        A = {1,
             50,
             1,
             2,
             0,
             1,
             0,
             static_cast<std::int32_t>(nodos.size()),
             0,
             static_cast<std::int32_t>(nCruta),
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             static_cast<std::int32_t>(nCruta),
             static_cast<std::int32_t>(nNodosCr),
             static_cast<std::int32_t>(nElemCr)};
    }
    void Calcula() {
        solver::VORSOL(A.data(), B.data(), NODOS.data(), vacio.data(), vacio.data(), vacio.data(),
                       vacio.data(), vacio.data(), vacio.data(), vacio.data(), CRUTA.data(), NODOS_CR.data(),
                       ELEM_CR.data(), vacioEntero.data(), vacioEntero.data(), vacio.data(), &TIEMPO,
                       &ITERACION, &MS, &INFMS);
    }
    float Nodo(int i, int k) const { return Celda(NODOS, static_cast<std::size_t>(A[7]), i, k); }
    float SubNodo(int i, int k) const { return Celda(NODOS_CR, nNodosCr, i, k); }
    float Cruta(int i, int k) const { return Celda(CRUTA, nCruta, i, k); }
};

} // namespace

TEST(LateralesEnLaRed, OneStretchHasTwoSubNodesAndIsClassTwo) {
    RedLateral r(1, false);
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_EQ(r.Cruta(1, 8), 2.0f);
    // The reservoir supplies what the lateral takes in; nothing reaches the
    // dead end; its head is its last sub-node's pressure (elevation 0).
    EXPECT_GT(r.SubNodo(1, 2), 0.0f);
    EXPECT_FLOAT_EQ(r.Nodo(1, 3), -r.SubNodo(1, 2));
    EXPECT_EQ(r.SubNodo(2, 2), 0.0f);
    EXPECT_FLOAT_EQ(r.Nodo(2, 2), r.SubNodo(2, 1));
    EXPECT_LT(r.SubNodo(2, 1), 15.0f);
    EXPECT_FLOAT_EQ(r.Cruta(1, 6), 15.0f - r.Nodo(2, 2));
}

TEST(LateralesEnLaRed, TheGraphJoinsEachStretchToItsTwoSubNodes) {
    RedLateral r(3, false);
    std::int32_t ms = 0, inf = 0;
    G2::CREA_ESTRUCTURA_DATOS(r.vacioEntero.data(), r.vacioEntero.data(), r.A.data(), r.B.data(),
                              r.NODOS.data(), r.vacio.data(), r.vacio.data(), r.vacio.data(), r.vacio.data(),
                              r.vacio.data(), r.vacio.data(), r.vacio.data(), r.CRUTA.data(),
                              r.NODOS_CR.data(), r.ELEM_CR.data(), r.vacio.data(), ms, inf);
    ASSERT_EQ(ms, 0) << inf;
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(G2::CR_E2(j, 1), static_cast<float>(j)) << j;
        EXPECT_EQ(G2::CR_E2(j, 2), static_cast<float>(j + 1)) << j;
        EXPECT_FLOAT_EQ(G2::AREA_CR(j), G2::PI * 0.25f * 0.0136f * 0.0136f);
        EXPECT_EQ(G2::PEND_CR(j), 0.0f);
    }
    EXPECT_EQ(G2::PELEM_CR.Tamano(), 3);
    EXPECT_EQ(G2::PNODOS_CR.Tamano(), 4);
    G2::LIBERAR_GRAFO();
}

TEST(LateralesEnLaRed, MoreStretchesGiveTheSameLateral) {
    RedLateral uno(1, false), cuatro(4, false);
    uno.Calcula();
    cuatro.Calcula();
    ASSERT_EQ(uno.MS, 0);
    ASSERT_EQ(cuatro.MS, 0) << cuatro.INFMS;
    EXPECT_NEAR(cuatro.SubNodo(1, 2), uno.SubNodo(1, 2), 0.01f * uno.SubNodo(1, 2));
    EXPECT_NEAR(cuatro.SubNodo(5, 1), uno.SubNodo(2, 1), 0.01f);
    // Pressures and flows fall along the lateral.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_GT(cuatro.SubNodo(k, 2), cuatro.SubNodo(k + 1, 2)) << k;
        EXPECT_GT(cuatro.SubNodo(k, 1), cuatro.SubNodo(k + 1, 1)) << k;
    }
}

TEST(LateralesEnLaRed, ALateralBetweenTwoReservoirsIsClassOne) {
    RedLateral r(1, true, 14.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_EQ(r.Cruta(2, 8), 1.0f);
    // Reservoir 1 feeds both laterals; reservoir 2 receives what is left
    // at the end of the second one.
    const float entra = r.SubNodo(1, 2) + r.SubNodo(3, 2);
    EXPECT_FLOAT_EQ(r.Nodo(1, 3), -entra);
    EXPECT_FLOAT_EQ(r.Nodo(3, 3), r.SubNodo(5, 2));
    EXPECT_EQ(r.SubNodo(5, 1), 14.0f);
    EXPECT_GT(r.SubNodo(4, 1), 14.0f);
    EXPECT_LT(r.SubNodo(4, 1), 15.0f);
    EXPECT_GT(r.SubNodo(5, 2), 0.0f);

    // Heads so close that both ends feed the lateral: water enters at the
    // second reservoir's end too, and both reservoirs balance with the flows
    // the laterals take in.
    RedLateral cerca(1, true, 14.8f);
    cerca.Calcula();
    ASSERT_EQ(cerca.MS, 0) << cerca.INFMS;
    EXPECT_LT(cerca.SubNodo(5, 2), 0.0f);
    EXPECT_GT(cerca.SubNodo(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(cerca.Nodo(1, 3), -(cerca.SubNodo(1, 2) + cerca.SubNodo(3, 2)));
    EXPECT_FLOAT_EQ(cerca.Nodo(3, 3), cerca.SubNodo(5, 2));
    // The inner sub-node lies below both ends' pressures, where the two
    // inflows meet.
    EXPECT_LT(cerca.SubNodo(4, 1), 14.8f);
    EXPECT_GT(cerca.SubNodo(4, 1), 13.0f);
}

// A lateral from a junction, solved again in every global iteration: a law
// seen to alternate early (near a mean Reynolds number of 1 640) must not
// hold once the flow is turbulent. 2 l/h every metre on a 13.6 mm lateral fed
// at 50.35 m, as from the example's N3; the answer grows smoothly with the
// length and agrees with the march.
TEST(LateralesEnLaRed, AJunctionFedLateralEndsWithTheLawOfItsFlow) {
    for (const double l : {300.0, 350.0, 400.0, 500.0, 600.0}) {
        marcha::CasoA c;
        c.clase = 3;
        c.tramos = {{1.76e-7, 1.0, 0.5, 0.0136, l}};
        c.cotas = {90.0, 90.0};
        c.h1 = 140.355;
        const marcha::Resultado r = marcha::Calcular(c);
        ASSERT_EQ(r.ms, 0) << l;
        const marcha::Referencia ref = marcha::Resolver(c, r.p0, 0.0);
        ASSERT_TRUE(ref.hay) << l;
        EXPECT_NEAR(r.q0, ref.q0, 0.01 * ref.q0) << l;
        EXPECT_NEAR(r.pFin, ref.fin.p, std::max(0.01 * ref.fin.p, 0.05)) << l;
        EXPECT_LE(r.desequilibrio, 1e-4 * r.caudalMedio) << l;
    }
}

// Laterals whose start heads are unknowns of the network: a reservoir feeds a
// junction through a pipe; from it one lateral runs to a dead end (class 3)
// and, when `conOtra`, another to a junction fed by a second reservoir (class 4).
TEST(LateralesEnLaRed, LateralsFollowingTheNetworkHeads) {
    for (const bool conOtra : {false, true}) {
        std::vector<std::vector<float>> nodos = {{1, 16.0f, 0}, {2, 0, 0}, {2, 0, 0}};
        std::vector<std::vector<float>> tubos = {{1, 2, 0.05f, 0, 0, 0, 0, 0, 100, 1e-4f, 1, 0}};
        std::vector<std::vector<float>> cruta = {{2, 3, 1, 2, 1, 0, 3, 0, 20}};
        std::vector<std::vector<float>> ncr(3, std::vector<float>{0, 0, 0});
        std::vector<std::vector<float>> ecr(2, std::vector<float>{kKd, 0.5f, 0.5f, 0.0136f, 0, 10});
        if (conOtra) {
            nodos.push_back({2, 0, 0});
            nodos.push_back({1, 13.0f, 0});
            tubos.push_back({5, 4, 0.05f, 0, 0, 0, 0, 0, 100, 1e-4f, 1, 0});
            // From the first junction to the second one.
            cruta.push_back({2, 4, 3, 3, 4, 0, 5, 0, 20});
            ncr.push_back({0, 0, 0});
            ncr.push_back({0, 0, 0});
            ecr.push_back({kKd, 0.5f, 0.5f, 0.0136f, 0, 20});
        }
        std::vector<float> NODOS = PorColumnas(nodos, 3), TUBOS = PorColumnas(tubos, 12),
                           CRUTA = PorColumnas(cruta, 9), NCR = PorColumnas(ncr, 3),
                           ECR = PorColumnas(ecr, 6), vacio(16, 0.0f);
        std::vector<std::int32_t> vi(4, 0);
        const auto n = static_cast<std::int32_t>(nodos.size());
        const auto nt = static_cast<std::int32_t>(tubos.size());
        const auto nc = static_cast<std::int32_t>(cruta.size());
        std::array<std::int32_t, 22> A = {1,
                                          50,
                                          1,
                                          2,
                                          0,
                                          1,
                                          0,
                                          n,
                                          0,
                                          nt + nc,
                                          nt,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          0,
                                          nc,
                                          static_cast<std::int32_t>(ncr.size()),
                                          static_cast<std::int32_t>(ecr.size())};
        std::array<float, 8> B{1.0e-3f, 1000.0f, 9.81f, 1.0e-4f, 1.0e-4f, 1.0f, 1.0f, 1.0e6f};
        std::int32_t tiempo = 0, it = 0, ms = 99, inf = 99;
        solver::VORSOL(A.data(), B.data(), NODOS.data(), vacio.data(), TUBOS.data(), vacio.data(),
                       vacio.data(), vacio.data(), vacio.data(), vacio.data(), CRUTA.data(), NCR.data(),
                       ECR.data(), vi.data(), vi.data(), vacio.data(), &tiempo, &it, &ms, &inf);
        ASSERT_EQ(ms, 0) << conOtra << " " << inf;
        const auto nodo = [&](int i, int k) { return Celda(NODOS, nodos.size(), i, k); };
        const auto sub = [&](int i, int k) { return Celda(NCR, ncr.size(), i, k); };
        EXPECT_EQ(Celda(CRUTA, cruta.size(), 1, 8), 3.0f);
        // The lateral starts at the junction's solved head, below the reservoir.
        EXPECT_LT(nodo(2, 2), 16.0f);
        EXPECT_NEAR(sub(1, 1), nodo(2, 2), 1e-4f);
        // Its dead end gets the head of its last sub-node.
        EXPECT_FLOAT_EQ(nodo(3, 2), sub(3, 1));
        EXPECT_LT(sub(3, 1), sub(1, 1));
        if (!conOtra) {
            // All the reservoir gives goes into the lateral.
            EXPECT_NEAR(-nodo(1, 3), sub(1, 2), 1e-3f * sub(1, 2));
        } else {
            EXPECT_EQ(Celda(CRUTA, cruta.size(), 2, 8), 4.0f);
            EXPECT_NEAR(sub(4, 1), nodo(2, 2), 1e-4f);
            EXPECT_NEAR(sub(5, 1), nodo(4, 2), 1e-4f);
            // What the first reservoir gives leaves through both laterals'
            // emitters and the second lateral's end.
            EXPECT_NEAR(-nodo(1, 3), sub(1, 2) + sub(4, 2), 1e-3f * (sub(1, 2) + sub(4, 2)));
        }
    }
}

namespace {

// A network for the extended-period step: NODOS ×4, HIDR_REG ×8, pond rows ×5.
struct RedPaso {
    float INCT = 3600.0f;
    std::int32_t NUMBALSAS = 0;
    std::array<std::int32_t, 22> A{};
    std::array<float, 8> B{1.0e-3f, 1000.0f, 9.81f, 1.0e-4f, 1.0e-4f, 1.0f, 1.0f, 1.0e6f};
    std::vector<float> NODOS, HIDR_REG = std::vector<float>(8, 0.0f), TUBOS,
                              VACIO = std::vector<float>(16, 0.0f), BALSAS;
    std::int32_t TIEMPO = 0, ITERACIONES = 0, MS = 99, INFMS = 99;

    RedPaso(const std::vector<std::vector<float>>& nodos, const std::vector<std::vector<float>>& tubos,
            const std::vector<std::vector<float>>& balsas) {
        NODOS = PorColumnas(nodos, 4);
        TUBOS = PorColumnas(tubos, 12);
        BALSAS = PorColumnas(balsas, 5);
        NUMBALSAS = static_cast<std::int32_t>(balsas.size());
        A = {1,
             50,
             1,
             2,
             0,
             1,
             0,
             static_cast<std::int32_t>(nodos.size()),
             0,
             static_cast<std::int32_t>(tubos.size()),
             static_cast<std::int32_t>(tubos.size()),
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0};
    }
    void Paso() {
        solver::DRALIV(&INCT, &NUMBALSAS, A.data(), B.data(), NODOS.data(), HIDR_REG.data(), TUBOS.data(),
                       VACIO.data(), VACIO.data(), BALSAS.data(), VACIO.data(), &TIEMPO, &ITERACIONES, &MS,
                       &INFMS);
    }
    float Nodo(int i, int k) const { return Celda(NODOS, static_cast<std::size_t>(A[7]), i, k); }
    float Tubo(int i, int k) const { return Celda(TUBOS, static_cast<std::size_t>(A[10]), i, k); }
    float Balsa(int i, int k) const { return Celda(BALSAS, static_cast<std::size_t>(NUMBALSAS), i, k); }
};

std::vector<float> Tubo(int ni, int nf, float d, float l) {
    return {float(ni), float(nf), d, 0, 0, 0, 0, 0, l, 1e-4f, 1, 0};
}

} // namespace

TEST(PasoTemporal, WithoutPondsTheStepSolvesTwiceIdentically) {
    RedPaso r({{1, 40.0f, 0, 0}, {2, 0, 0, 0}, {2, 0, 0.02f, 0}},
              {Tubo(1, 2, 0.2f, 800), Tubo(2, 3, 0.15f, 400)}, {});
    r.INCT = 900.0f;
    r.Paso();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_EQ(r.ITERACIONES, 1);
    EXPECT_EQ(r.INCT, 900.0f);
    EXPECT_FLOAT_EQ(r.Nodo(3, 4), 0.02f * 900.0f);
    EXPECT_NEAR(r.Nodo(1, 4), -0.02f * 900.0f, 0.02f); // the solved supply, to the tolerance
    EXPECT_EQ(r.A[7], 3);
    // The same network solved once by the steady-state routine.
    RedPaso s({{1, 40.0f, 0, 0}, {2, 0, 0, 0}, {2, 0, 0.02f, 0}},
              {Tubo(1, 2, 0.2f, 800), Tubo(2, 3, 0.15f, 400)}, {});
    std::vector<float> nodos3(9);
    for (int i = 1; i <= 3; ++i)
        for (int k = 1; k <= 3; ++k)
            nodos3[static_cast<std::size_t>((k - 1) * 3 + i - 1)] = s.Nodo(i, k);
    std::int32_t it = 0;
    std::vector<std::int32_t> vi(4, 0);
    solver::VORSOL(s.A.data(), s.B.data(), nodos3.data(), s.VACIO.data(), s.TUBOS.data(), s.VACIO.data(),
                   s.VACIO.data(), s.VACIO.data(), s.VACIO.data(), s.VACIO.data(), s.VACIO.data(),
                   s.VACIO.data(), s.VACIO.data(), vi.data(), vi.data(), s.VACIO.data(), &s.TIEMPO, &it,
                   &s.MS, &s.INFMS);
    ASSERT_EQ(s.MS, 0);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(r.Nodo(i, 2), nodos3[static_cast<std::size_t>(3 + i - 1)]) << i;
    for (int k = 4; k <= 7; ++k)
        EXPECT_EQ(r.Tubo(2, k), s.Tubo(2, k)) << k;
}

TEST(PasoTemporal, AConicalPondFedAtAConstantFlow) {
    // 45° wall, 2 m of water above the apex, 0.05 m³/s injected beside it for
    // an hour: 180 m³ more.
    RedPaso r({{2, 0, -0.05f, 0}}, {Tubo(1, 2, 0.2f, 100)}, {{102.0f, 0, 0, 1.0f, 100.0f}});
    r.Paso();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_NEAR(r.Balsa(1, 1) - 100.0f, 5.6450f, 2e-4f);
    EXPECT_NEAR(r.Balsa(1, 2), 0.05f, 5e-5f); // to the solver's tolerance
    EXPECT_NEAR(r.Balsa(1, 3), 180.0f, 0.01f);
    EXPECT_NEAR(r.Nodo(1, 4), -180.0f, 0.01f);
    EXPECT_EQ(r.INCT, 3600.0f);
    EXPECT_EQ(r.ITERACIONES, 1);
}

TEST(PasoTemporal, APondFilledFromAReservoirStopsAtItsLevel) {
    // A small pond 1 m below a reservoir, joined by a short wide pipe: over an
    // hour it would rise past the reservoir. The step is cut at the moment its
    // level reaches the reservoir's, where its flow stops.
    RedPaso r({{1, 101.0f, 0, 0}}, {Tubo(1, 2, 0.3f, 50)}, {{100.0f, 0, 0, 0.5f, 98.0f}});
    r.Paso();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    EXPECT_LT(r.INCT, 3600.0f);
    EXPECT_GT(r.INCT, 0.0f);
    EXPECT_NEAR(r.Balsa(1, 1), 101.0f, 0.01f);
    EXPECT_EQ(r.Balsa(1, 2), 0.0f);
}

TEST(PasoTemporal, TwoPondsExchangeWaterAndKeepTheVolume) {
    // An upper pond drains into a lower one through a long pipe beside a
    // junction drawing 5 l/s: what one loses is what the other and the
    // consumption gain, and the levels move towards each other.
    RedPaso r({{2, 0, 0.005f, 0}}, {Tubo(2, 1, 0.15f, 400), Tubo(1, 3, 0.15f, 400)},
              {{110.0f, 0, 0, 2.0f, 105.0f}, {100.0f, 0, 0, 2.0f, 97.0f}});
    r.INCT = 600.0f;
    r.A[0] = 4; // turbulent pipes (Blasius)
    r.Paso();
    ASSERT_EQ(r.MS, 0) << r.INFMS;
    // The pass that settles the levels, and the one that solves the network
    // at them.
    EXPECT_EQ(r.ITERACIONES, 2);
    EXPECT_LT(r.Balsa(1, 1), 110.0f);
    EXPECT_GT(r.Balsa(2, 1), 100.0f);
    EXPECT_LT(r.Balsa(1, 3), 0.0f);
    EXPECT_GT(r.Balsa(2, 3), 0.0f);
    EXPECT_NEAR(r.Balsa(1, 3) + r.Balsa(2, 3) + r.Nodo(1, 4), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.Nodo(1, 4), 0.005f * 600.0f);
    // Each new level holds its pond's volume change.
    for (int k = 1; k <= 2; ++k) {
        const float z0 = k == 1 ? 5.0f : 3.0f;
        const float z1 = r.Balsa(k, 1) - r.Balsa(k, 5);
        EXPECT_NEAR(3.1416f / 3.0f * 4.0f * (z1 * z1 * z1 - z0 * z0 * z0), r.Balsa(k, 3),
                    1e-3f * std::fabs(r.Balsa(k, 3)) + 0.01f)
            << k;
    }
}

namespace {

// "Gotero 2 l/h" every 0,5 m on 16 mm, as the stretch editor describes it.
constexpr prueba::Red::Tramo kTramo{1.76e-7f, 0.5f, 0.5f, 0.016f, 50.0f};

// With the factory settings, a reservoir at 30 m and `uniones` junctions, the
// first (node 2) fed through 200 m of 100 mm pipe.
prueba::Red EmbalseYUniones(int uniones) {
    prueba::Red r;
    r.DeFabrica();
    r.Nodo(1, 30.0f);
    for (int i = 0; i < uniones; ++i)
        r.Nodo(2);
    r.Tubo(1, 2, 0.1f, 200.0f);
    return r;
}

} // namespace

TEST(LateralesEnLaRed, ANodeThatOnlyLateralsReachIsRefusedByName) {
    // A reservoir feeds junctions 2 and 4 through pipes (4 is a new one in
    // the first case); junction 3 is new. In the nodal system a lateral is a known flow, never a conductance: a
    // junction whose every element is a lateral has nothing that sets its
    // head, and the system it gives is singular. The run says which node.
    struct Caso {
        const char* que;
        std::function<void(prueba::Red&)> laterales;
        std::int32_t ms, infms;
        bool uneCuatro = true;
    };
    const Caso casos[] = {
        {"two laterals in a row, 2 -> 3 -> 4",
         [](prueba::Red& r) {
             r.Lateral(2, 3, {kTramo}, {0, 0});
             r.Lateral(3, 4, {kTramo}, {0, 0});
         },
         solver::estado::NODO_SOLO_LATERALES, 3, false},
        {"two laterals into junction 3",
         [](prueba::Red& r) {
             r.Lateral(2, 3, {kTramo}, {0, 0});
             r.Lateral(1, 3, {kTramo}, {0, 0});
         },
         solver::estado::NODO_SOLO_LATERALES, 3},
        {"a lateral from junction 3 back to itself",
         [](prueba::Red& r) { r.Lateral(3, 3, {kTramo}, {0, 0}); }, solver::estado::NODO_SOLO_LATERALES, 3},
        {"a dead end and a lateral between two fed junctions",
         [](prueba::Red& r) {
             r.Lateral(2, 3, {kTramo}, {0, 0});
             r.Lateral(2, 4, {kTramo}, {0, 0});
         },
         0, 0},
        {"the dead end of one lateral", [](prueba::Red& r) { r.Lateral(2, 3, {kTramo, kTramo}, {0, 0, 0}); }, 0,
         0},
        // Other elements that bring no water: a closed pipe, or a pipe on to
        // a junction that nothing else reaches.
        {"a lateral and a closed pipe into junction 3",
         [](prueba::Red& r) {
             r.Lateral(2, 3, {kTramo}, {0, 0});
             const int cerrada = r.PSING.Fila({2, 0, 0});
             r.Tubo(1, 3, 0.1f, 200.0f, 1e-4f, float(cerrada), float(cerrada));
         },
         solver::estado::NODO_SOLO_LATERALES, 3},
        {"a lateral into junction 3, a pipe on to junction 4 and no further",
         [](prueba::Red& r) {
             r.Lateral(2, 3, {kTramo}, {0, 0});
             r.Tubo(3, 4, 0.1f, 200.0f);
         },
         solver::estado::NODO_SOLO_LATERALES, 3, false},
        {"a lateral into junction 3 that an open pipe feeds too",
         [](prueba::Red& r) {
             r.Lateral(2, 3, {kTramo}, {0, 0});
             r.Tubo(1, 3, 0.1f, 200.0f);
         },
         0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        prueba::Red r = EmbalseYUniones(3);
        c.laterales(r);
        if (c.uneCuatro) r.Tubo(1, 4, 0.1f, 200.0f);
        EXPECT_EQ(r.Calcula(), c.ms) << r.INFMS;
        EXPECT_EQ(r.INFMS, c.infms);
        if (c.ms == 0) {
            EXPECT_TRUE(r.Balance().Cuadra(r.B[3]));
        }
    }
}

TEST(LateralesEnLaRed, AStretchTheEditorRefusesIsRefusedAsInput) {
    // What a file may hold and the stretch editor never stores: the solver
    // takes it as it takes a pipe of diameter 0, and changes nothing.
    struct Caso {
        const char* que;
        prueba::Red::Tramo tramo;
    };
    const Caso casos[] = {
        {"diameter 0", {1.76e-7f, 0.5f, 0.5f, 0.0f, 50.0f}},
        {"diameter negative", {1.76e-7f, 0.5f, 0.5f, -0.016f, 50.0f}},
        {"exponent below 0", {1.76e-7f, 0.5f, -0.1f, 0.016f, 50.0f}},
        {"coefficient below 0", {-1.76e-7f, 0.5f, 0.5f, 0.016f, 50.0f}},
        {"spacing 0", {1.76e-7f, 0.0f, 0.5f, 0.016f, 50.0f}},
        // Lengths no lateral has: the march would take minutes, or count its
        // steps beyond any integer.
        {"length above 10 km", {1.76e-7f, 0.5f, 0.5f, 0.016f, 10001.0f}},
        {"length 1E12 m", {1.76e-7f, 0.5f, 0.5f, 0.016f, 1e12f}},
        // Each stretch within the bound, the lateral not: 50 m and 9 960 m.
        {"the lateral's length above 10 km", {1.76e-7f, 0.5f, 0.5f, 0.016f, 9960.0f}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        prueba::Red r = EmbalseYUniones(2);
        r.Lateral(2, 3, {kTramo, c.tramo}, {0, 0, 0});
        const std::vector<float> antes = r.NODOS_CR.v;
        EXPECT_EQ(r.Calcula(), solver::estado::ENTRADA_NO_VALIDA);
        EXPECT_EQ(r.NODOS_CR.v, antes);
    }
}

TEST(LateralesEnLaRed, ALateralFromAJunctionBackToItselfIsFedFromBothEnds) {
    // Both its ends stand at the junction's head: the water enters at each
    // end, about half the emitters' each, and the pipe brings what they give.
    prueba::Red r = EmbalseYUniones(1);
    r.B[3] = r.B[4] = 1e-5f;
    r.Lateral(2, 2, {kTramo, kTramo}, {0, -0.5f, 0});
    ASSERT_EQ(r.Calcula(), 0) << r.INFMS;
    const float entra = r.NODOS_CR(1, 2), sale = r.NODOS_CR(3, 2);
    EXPECT_GT(entra, 0.0f);
    EXPECT_LT(sale, 0.0f);
    EXPECT_NEAR(entra, -sale, 0.01f * entra);
    EXPECT_NEAR(r.LOS_TUBOS(1, 4), entra - sale, 1e-4f * (entra - sale));
    EXPECT_TRUE(r.Balance().Cuadra(r.B[3]));
}
