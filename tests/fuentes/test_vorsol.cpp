// Whole steady-state runs on small networks checked by hand or by an
// independent Newton solution written here in double precision.
#include "matriz3.h"
#include "vorsol16.h"

#include "carpeta_propia.h"
#include "red_vorsol.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using prueba_vorsol::Red;

// Reservoir at 100 m – pipe – junction – pipe – consumption 0.01 m³/s.
Red DosTubos(int pa1, float rug) {
    Red r(pa1);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Tubo(1, 2, 0.2f, 1000.0f, rug);
    r.Tubo(2, 3, 0.2f, 1000.0f, rug);
    return r;
}

} // namespace

TEST(Vorsol, HandCheckedSeriesPipes) {
    {
        Red r = DosTubos(1, 1e-4f);
        r.Calcula();
        ASSERT_EQ(r.MS, 0);
        EXPECT_EQ(r.ITERACION, 1);
        EXPECT_NEAR(r.H(2), 99.97404f, 1e-4);
        EXPECT_NEAR(r.H(3), 99.94808f, 1e-4);
        EXPECT_NEAR(r.Q(1), -0.01f, 1e-6);
        EXPECT_NEAR(r.Tub(1, 4), 0.01f, 5e-6); // KC × a small head difference of single-precision heads
        EXPECT_NEAR(r.Tub(2, 5), 0.01f / (3.1415927f * 0.01f), 2e-4);
        EXPECT_GE(r.TIEMPO, 0);
    }
    {
        Red r = DosTubos(4, 1e-4f);
        r.Calcula();
        ASSERT_EQ(r.MS, 0);
        EXPECT_NEAR(r.H(2), 99.4857f, 1e-3);
        EXPECT_NEAR(r.H(3), 98.9713f, 1e-3);
    }
    {
        Red r = DosTubos(8, 1e-4f);
        r.Calcula();
        ASSERT_EQ(r.MS, 0);
        EXPECT_NEAR(100.0f - r.H(2), 0.55998f, 1e-3);
        EXPECT_NEAR(r.H(2) - r.H(3), 0.55998f, 1e-3);
        EXPECT_NEAR(r.Tub(1, 6), 0.55998f, 1e-3);
    }
}

TEST(Vorsol, StatusOfBadParametersAndIterationLimit) {
    Red r = DosTubos(8, 1e-4f);
    r.A[1] = 0; // MNI below 1: nothing is computed that could be judged
    r.Calcula();
    EXPECT_EQ(r.MS, -23);
    EXPECT_EQ(r.ITERACION, 0);
    Red s = DosTubos(8, 1e-4f);
    s.A[1] = 1;
    s.Calcula();
    EXPECT_EQ(s.MS, -23); // a turbulent law needs more than one iteration
    EXPECT_EQ(s.ITERACION, 1);
}

namespace {

// Blasius head loss of a pipe and its derivative, in double precision.
struct Blasius {
    double d, l;
    double h(double q) const {
        const double a = 3.141592653589793 * d * d / 4.0, v = std::fabs(q) / a;
        if (v == 0.0) return 0.0;
        const double re = 1000.0 * v * d / 1.0e-3;
        const double f = 0.3164 * std::pow(re, -0.25);
        return (q < 0 ? -1.0 : 1.0) * f * l / d * v * v / (2.0 * 9.81);
    }
    double dh(double q) const { return 1.75 * h(q) / q; }
};

} // namespace

TEST(Vorsol, LoopedNetworkMatchesAnIndependentNewton) {
    // Reservoir 1 (50 m) feeds a square loop 2-3-4-5 with a diagonal 2-4.
    struct T {
        int i, f;
        double d, l;
    };
    const std::vector<T> tubos = {{1, 2, 0.3, 500}, {2, 3, 0.2, 400},  {3, 4, 0.15, 300},
                                  {4, 5, 0.2, 400}, {5, 2, 0.25, 350}, {2, 4, 0.1, 600}};
    const std::vector<double> consumo = {0, 0.0, 0.02, 0.03, 0.015};
    Red r(4);
    r.Nodo(1, 50.0f, 0.0f);
    for (int i = 1; i < 5; ++i)
        r.Nodo(2, 0.0f, static_cast<float>(consumo[static_cast<std::size_t>(i)]));
    for (const auto& t : tubos)
        r.Tubo(t.i, t.f, static_cast<float>(t.d), static_cast<float>(t.l));
    r.B[4] = 1e-5f;
    r.Calcula();
    ASSERT_EQ(r.MS, 0);
    EXPECT_LT(r.ITERACION, 15);

    // Independent solution: Newton on the heads of nodes 2..5 (flows from heads).
    std::vector<Blasius> ley;
    for (const auto& t : tubos)
        ley.push_back({t.d, t.l});
    std::vector<double> H = {50, 45, 44, 43, 44}; // node 1 fixed
    auto caudal = [&](std::size_t e, const std::vector<double>& h) {
        // Invert the law by Newton on q for the head difference.
        const double dh =
            h[static_cast<std::size_t>(tubos[e].i - 1)] - h[static_cast<std::size_t>(tubos[e].f - 1)];
        double q = dh >= 0 ? 0.01 : -0.01;
        for (int k = 0; k < 100; ++k)
            q -= (ley[e].h(q) - dh) / ley[e].dh(q);
        return q;
    };
    for (int it = 0; it < 50; ++it) {
        // Residuals of nodes 2..5 and a numerical Jacobian.
        auto res = [&](const std::vector<double>& h) {
            std::vector<double> f(4, 0.0);
            for (std::size_t e = 0; e < tubos.size(); ++e) {
                const double q = caudal(e, h);
                if (tubos[e].i > 1) f[static_cast<std::size_t>(tubos[e].i - 2)] -= q;
                if (tubos[e].f > 1) f[static_cast<std::size_t>(tubos[e].f - 2)] += q;
            }
            for (std::size_t i = 0; i < 4; ++i)
                f[i] -= consumo[i + 1];
            return f;
        };
        const auto f0 = res(H);
        double J[4][4];
        for (std::size_t j = 0; j < 4; ++j) {
            auto h = H;
            h[j + 1] += 1e-6;
            const auto f1 = res(h);
            for (std::size_t i = 0; i < 4; ++i)
                J[i][j] = (f1[i] - f0[i]) / 1e-6;
        }
        // Gaussian elimination on J dx = -f0.
        double b[4] = {-f0[0], -f0[1], -f0[2], -f0[3]};
        for (int k = 0; k < 4; ++k)
            for (int i = k + 1; i < 4; ++i) {
                const double m = J[i][k] / J[k][k];
                for (int j = k; j < 4; ++j)
                    J[i][j] -= m * J[k][j];
                b[i] -= m * b[k];
            }
        double x[4];
        for (int i = 3; i >= 0; --i) {
            double s = b[i];
            for (int j = i + 1; j < 4; ++j)
                s -= J[i][j] * x[j];
            x[i] = s / J[i][i];
        }
        for (std::size_t i = 0; i < 4; ++i)
            H[i + 1] += x[i];
    }
    for (int i = 2; i <= 5; ++i)
        EXPECT_NEAR(r.H(i), H[static_cast<std::size_t>(i - 1)], 1e-3) << "nodo " << i;
    for (std::size_t e = 0; e < tubos.size(); ++e)
        EXPECT_NEAR(r.Tub(static_cast<int>(e) + 1, 4), caudal(e, H), 2e-5) << "tubo " << e + 1;
}

namespace {

// Blasius loss of the 0.2 m × 1000 m pipes of these networks at 0.01 m³/s.
constexpr double HF = 0.514290;

} // namespace

TEST(Vorsol, PressureReducingValveActiveAndPassive) {
    for (const float consigna : {80.0f, 120.0f}) {
        Red r(4);
        r.Nodo(1, 100.0f, 0.0f);
        r.Nodo(2, 0.0f, 0.0f);
        r.Nodo(2, 0.0f, 0.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Tubo(1, 2, 0.2f, 1000.0f);
        r.Valvula(2, 3, 0.2f, 100.0f, consigna, 0);
        r.Tubo(3, 4, 0.2f, 1000.0f);
        r.Calcula();
        ASSERT_EQ(r.MS, 0) << consigna;
        EXPECT_NEAR(r.H(2), 100.0 - HF, 1e-3);
        EXPECT_NEAR(r.Val(1, 4), 0.01f, 1e-5);
        if (consigna < 100.0f) {
            EXPECT_EQ(r.Val(1, 11), 1.0f); // controlling
            EXPECT_NEAR(r.H(3), 80.0f, 1e-4);
            EXPECT_GE(r.ITERACION, 4); // a valve changes state from the fourth iteration on
        } else {
            EXPECT_EQ(r.Val(1, 11), 2.0f); // passive: fully open
            EXPECT_NEAR(r.H(2) - r.H(3), 100.0f * 0.01f * 0.01f, 1e-4);
        }
        EXPECT_NEAR(r.H(3) - r.H(4), HF, 1e-3);
    }
}

TEST(Vorsol, PumpWorksOnItsCurve) {
    // Suction reservoir at 10 m, delivery reservoir at 50 m through a pipe.
    Red r(4);
    r.Nodo(1, 10.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(1, 50.0f, 0.0f);
    const float A = -2.0e4f, C = 60.0f;
    r.Bomba(1, 2, 0.2f, A, 0.0f, C);
    r.Tubo(2, 3, 0.2f, 1000.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0);
    // 10 + C + A·Q² − hf(Q) = 50, solved here by bisection.
    const Blasius ley{0.2, 1000.0};
    double lo = 1e-6, hi = 0.05;
    for (int k = 0; k < 200; ++k) {
        const double q = 0.5 * (lo + hi);
        (10.0 + C + A * q * q - ley.h(q) - 50.0 > 0 ? lo : hi) = q;
    }
    const double q = 0.5 * (lo + hi);
    EXPECT_NEAR(r.Bom(1, 4), q, 2e-5);
    EXPECT_NEAR(r.H(2), 10.0 + C + A * q * q, 2e-3);
    EXPECT_NEAR(r.Q(1), -q, 2e-5);
}

TEST(Vorsol, CheckValveClosesOnReverseFlow) {
    // Reservoir 1 (50 m) behind a check valve, reservoir 4 (60 m) higher: the
    // consumption at 2 comes from reservoir 4 alone.
    Red r(4);
    r.Nodo(1, 50.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(1, 60.0f, 0.0f);
    const int fila = r.Perdida(3, 0.0f, 2.0f);
    r.Tubo(1, 2, 0.2f, 1000.0f, 1e-4f, fila, fila);
    r.Tubo(3, 2, 0.2f, 1000.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0);
    EXPECT_EQ(r.Tub(1, 4), 0.0f);
    EXPECT_NEAR(r.Tub(2, 4), 0.01f, 1e-5);
    EXPECT_NEAR(r.H(2), 60.0 - HF, 1e-3);
}

TEST(Vorsol, RegulatedHydrantsDeliverTheirDemandOrWhatTheHeadGives) {
    // Hydrant 1 with head to spare delivers its demand; hydrant 2, high up,
    // falls short and discharges by its law H − z = a·Q²; hydrant 3 asks for nothing.
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    const int h1 = r.Hidrante(0.0f, 0.005f, 1.0e5f, 50.0f);
    const int h2 = r.Hidrante(0.0f, 0.005f, 1.0e5f, 98.0f);
    const int h3 = r.Hidrante(0.0f, 0.0f, 1.0e5f, 50.0f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    r.Tubo(2, r.NodoHidrante(h1), 0.1f, 10.0f);
    r.Tubo(2, r.NodoHidrante(h2), 0.1f, 10.0f);
    r.Tubo(2, r.NodoHidrante(h3), 0.1f, 10.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0);
    EXPECT_NEAR(r.Hid(h1, 2), 0.005f, 1e-6);
    const float q2 = r.Hid(h2, 2);
    EXPECT_LT(q2, 0.005f);
    EXPECT_GT(q2, 0.0f);
    EXPECT_NEAR(r.Hid(h2, 1) - 98.0f, 1.0e5f * q2 * q2, 2e-3);
    EXPECT_NEAR(r.Hid(h3, 2), 0.0f, 1e-7);
    EXPECT_NEAR(r.Hid(h3, 1), r.H(2), 1e-3);
}

TEST(Vorsol, ElementOfUnknownKIsFoundFromADoubleConditionNode) {
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(3, 90.0f, 0.01f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    r.Elesk(2, 3, 0.2f, 10.0f, 1e-4f, 1);
    r.Calcula();
    ASSERT_EQ(r.MS, 0);
    EXPECT_NEAR(r.Sk(1, 4), 0.01f, 1e-5);
    EXPECT_EQ(r.Sk(1, 11), 0.0f); // passive
    EXPECT_NEAR(r.Sk(1, 12), (100.0 - HF - 90.0) / 1e-4, 20.0);
}

TEST(Vorsol, JunctionBehindAClosedValveIsReportedIsolated) {
    const CarpetaPropia carpeta;
    std::remove("aislados.txt");
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.0f);
    const int cerrada = r.Perdida(2, 0.0f, 2.0f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    r.Tubo(2, 3, 0.2f, 100.0f, 1e-4f, cerrada, cerrada);
    r.Calcula();
    EXPECT_EQ(r.MS, -24);
    std::ifstream f("aislados.txt");
    ASSERT_TRUE(f.good());
    std::vector<int> nodos;
    for (int n; f >> n;)
        nodos.push_back(n);
    EXPECT_EQ(nodos, std::vector<int>{3});
}

TEST(Vorsol, SetIsolatedOnlyByARegulatedHydrantIsConvertedAndSolves) {
    const CarpetaPropia carpeta;
    std::remove("aislados.txt");
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.0f);
    const int h = r.Hidrante(0.0f, 0.005f, 1.0e5f, 40.0f);
    const int cerrada = r.Perdida(2, 0.0f, 2.0f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    r.Tubo(2, 3, 0.2f, 100.0f, 1e-4f, cerrada, cerrada);
    r.Tubo(3, r.NodoHidrante(h), 0.1f, 10.0f);
    r.Calcula();
    EXPECT_EQ(r.MS, 0);
    EXPECT_FALSE(std::ifstream("aislados.txt").good());
    // Nothing reaches the hydrant: it stands at its elevation and delivers nothing.
    EXPECT_NEAR(r.Hid(h, 2), 0.0f, 1e-6);
    EXPECT_NEAR(r.Hid(h, 1), 40.0f, 1e-3);
    EXPECT_NEAR(r.H(3), 40.0f, 1e-3);
    EXPECT_NEAR(r.H(2), 100.0 - HF, 1e-3);
}

TEST(Vorsol, FlowLimitingValveHoldsItsLimit) {
    // Two reservoirs 10 m apart: without the valve far more than 5 l/s would flow.
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(1, 90.0f, 0.0f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    r.Valvula(2, 3, 0.2f, 100.0f, 0.005f, 2);
    r.Tubo(3, 4, 0.2f, 1000.0f);
    r.Calcula();
    ASSERT_EQ(r.MS, 0);
    EXPECT_EQ(r.Val(1, 11), 1.0f); // controlling
    EXPECT_NEAR(r.Val(1, 4), 0.005f, 1e-6);
    const Blasius ley{0.2, 1000.0};
    EXPECT_NEAR(r.H(2), 100.0 - ley.h(0.005), 1e-3);
    EXPECT_NEAR(r.H(3), 90.0 + ley.h(0.005), 1e-3);
    EXPECT_NEAR(r.Q(1), -0.005f, 1e-6);
}

TEST(Vorsol, SustainingValveThatCannotHoldItsSetClosesEvenWhereThatIsolates) {
    // Its set head is above what the upstream side can hold, and closing it
    // leaves the consumption without a reference head. Passive it would
    // keep its inlet below its set, off its law: it closes, and the run
    // names the nodes it alone fed.
    const CarpetaPropia carpeta;
    Red r(4);
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Tubo(1, 2, 0.2f, 1000.0f);
    r.Valvula(2, 3, 0.2f, 100.0f, 99.8f, 1);
    r.Tubo(3, 4, 0.2f, 1000.0f);
    r.Calcula();
    EXPECT_EQ(r.MS, -24);
    EXPECT_EQ(r.Val(1, 11), 3.0f); // closed
    EXPECT_EQ(r.Val(1, 4), 0.0f);
}

TEST(Vorsol, DrawsWithOtherHydrantsOpenReuseTheAnalysis) {
    // The same network, solved again with another set of hydrants open (those
    // closed ask for nothing, and their pipes carry no flow): the systems keep
    // their pattern, so the second run refactors without a new analysis and
    // still delivers what each open hydrant asks for.
    auto serie = [](std::array<bool, 4> abiertos) {
        Red r = prueba_vorsol::RedDeFabrica();
        r.Nodo(1, 100.0f, 0.0f);
        r.Nodo(2, 0.0f, 0.0f);
        r.Nodo(2, 0.0f, 0.0f);
        r.Tubo(1, 2, 0.3f, 500.0f);
        r.Tubo(2, 3, 0.2f, 400.0f);
        r.Tubo(1, 3, 0.15f, 800.0f); // a loop
        std::array<int, 4> h{};
        for (std::size_t k = 0; k < h.size(); ++k) {
            h[k] =
                r.Hidrante(0.0f, abiertos[k] ? 0.004f : 0.0f, 1.0e4f, 10.0f + 5.0f * static_cast<float>(k));
            r.Tubo(k < 2 ? 2 : 3, r.NodoHidrante(h[k]), 0.1f, 200.0f);
        }
        r.Calcula();
        EXPECT_EQ(r.MS, 0);
        for (std::size_t k = 0; k < h.size(); ++k)
            EXPECT_NEAR(r.Hid(h[k], 2), abiertos[k] ? 0.004f : 0.0f, 1e-6) << k;
    };
    serie({true, false, true, false});
    const int antes = solver::MATRIZ3::CuentasKit().analisis;
    serie({false, true, false, true});
    serie({true, true, false, false});
    EXPECT_EQ(solver::MATRIZ3::CuentasKit().analisis, antes);
    EXPECT_GT(solver::MATRIZ3::CuentasKit().refactorizaciones, 0);
}

namespace {

// A reservoir at 160 m, a reducing valve set at 120 m and, behind it, one
// hydrant without regulator data (a = b = n = 0, as the program packs a
// hydrant whose regulator is not given) at 84 m.
Red ValvulaAnteHidrante(float demanda) {
    Red r = prueba_vorsol::RedDeFabrica();
    r.Nodo(1, 160.0f, 0.0f);
    r.Nodo(2, 0.0f, 0.0f);
    r.hidrantes.push_back({84.0f, demanda, demanda, 0.0f, 0.0f, 0.0f, 84.0f});
    r.Valvula(1, 2, 0.15f, 800.0f, 120.0f, 0);
    r.Tubo(2, r.NodoHidrante(1), 0.11f, 260.0f);
    return r;
}

} // namespace

TEST(Vorsol, ReducingValveAtRestBeforeAClosedHydrantHoldsItsSetHead) {
    // With the hydrant asking for nothing the valve controls at zero flow:
    // it must not be closed for a flow of -0, which would leave the hydrant
    // without a reference head.
    struct Caso {
        const char* nombre;
        bool tibio; // solved first with the hydrant open, then again from those results
    };
    for (const Caso& c : {Caso{"cold start", false}, Caso{"recalculation", true}}) {
        SCOPED_TRACE(c.nombre);
        Red r = ValvulaAnteHidrante(c.tibio ? 0.008f : 0.0f);
        r.Calcula();
        if (c.tibio) {
            ASSERT_EQ(r.MS, 0) << "with the hydrant open";
            r.HIDR_REG[2] = 0.0f; // the hydrant's demand (row 1, column 3)
            r.Recalcula();
        }
        ASSERT_EQ(r.MS, 0) << r.INFMS;
        EXPECT_EQ(r.Val(1, 11), 1.0f) << "controlling";
        EXPECT_EQ(r.Val(1, 4), 0.0f);
        EXPECT_NEAR(r.H(2), 120.0f, 1e-3);
        EXPECT_NEAR(r.Hid(1, 1), 120.0f, 1e-3);
        EXPECT_EQ(r.Hid(1, 2), 0.0f);
        EXPECT_LE(r.ITERACION, 10);
    }
}

TEST(Vorsol, AnUnknownBeyondSinglePrecisionEndsTheRunAsACalculationError) {
    // A demand no thin pipe can carry: the first solution puts the node's head
    // below what single precision holds. The run ends there, with the status of
    // values the solver cannot take, instead of iterating on an infinite head.
    Red r = prueba_vorsol::RedDeFabrica();
    r.Nodo(1, 100.0f, 0.0f);
    r.Nodo(2, 0.0f, 1e20f);
    r.Tubo(1, 2, 1e-5f, 1e7f);
    r.Calcula();
    EXPECT_EQ(r.MS, solver::estado::ENTRADA_NO_VALIDA);
    EXPECT_EQ(r.INFMS, 1) << "before the iterations";
    EXPECT_EQ(r.ITERACION, 0);
}
