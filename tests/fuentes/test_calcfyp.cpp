// Friction laws, singular losses and tee losses against their textbook forms
// computed in double precision.
#include "calcfyp.h"
#include "fin.h"
#include "global2.h"
#include "red_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace solver::GLOBAL2;
using namespace solver::CALCFYP;
using prueba::Red;

namespace {

// Each test fills the solver's tables through a small network, builds it with Crea, and then
// writes Reynolds numbers, roughnesses or flows straight into the pipe rows before calling one
// routine. The friction and singular-loss routines work on the element chosen with
// APUNTAR_AL_ELEMT, while the tee routine leaves its results in the graph elements. All of that
// state is global to the solver, so every network ends with Libera. Expected values come from
// local formulas in double precision with a tolerance, except for the Moody iteration, which is
// repeated in single precision and compared for exact equality.
constexpr double kPi = 3.14159265358979323846;

void Libera() {
    std::int32_t ms = 0, inf = 0;
    solver::TERMINAR::SALIR(ms, inf);
}

// One pipe from a reservoir to a consumption node, the cursor on it.
struct UnTubo : ::testing::Test {
    Red r;
    void SetUp() override {
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Tubo(1, 2, 0.2f, 1000.0f, 1e-4f);
        ASSERT_EQ(r.Crea(), 0);
        APUNTAR_AL_ELEMT(1);
    }
    void TearDown() override { Libera(); }
    // Writes the law into the global PA1 and the Reynolds number and roughness into columns 7 and
    // 10 of pipe 1. No flow is set, so a law is tested at exactly the number given, even one that
    // the network's own flow would not produce.
    void Fija(int ley, float re, float rug) {
        PA1 = ley;
        r.LOS_TUBOS(1, 7) = re;
        r.LOS_TUBOS(1, 10) = rug;
    }
};

// Colebrook-White in double precision by fixed point.
double Colebrook(double re, double eps, double d) {
    // The unknown is x = 1/sqrt(f), so the start of 8 means f = 1/64, about 0.016. Each pass
    // shrinks the error: at Re 1000 with eps 1e-4 and d 0.2 by a factor of roughly five, and
    // faster at higher Re, so 200 passes are far more than needed.
    double x = 8.0;
    for (int i = 0; i < 200; ++i)
        x = -2.0 * std::log10(eps / (3.71 * d) + 2.51 * x / re);
    return 1.0 / (x * x);
}

double HazenWilliamsF(double re, double c, double d) {
    // Comes from V = 0.3545·C·D^0.63·S^0.54 with S = f·V²/(2·g·D), where 0.3545 is 0.849 / 4^0.63.
    // Solving for S raises V to 1/0.54 = 50/27, which leaves f with V^(-4/27), and replacing V by
    // Re·vis/(den·D) brings the exponent of D to -1/6 + 4/27 = -1/54.
    const double vis = 1e-3, den = 1000, g = 9.81;
    return 2 * g * std::pow(d, -1.0 / 54) * std::pow(den, 4.0 / 27) /
           (std::pow(0.3545 * c, 50.0 / 27) * std::pow(vis, 4.0 / 27)) / std::pow(re, 4.0 / 27);
}

} // namespace

TEST_F(UnTubo, LeyesEnLaminarTransicionYTurbulento) {
    const double d = 0.2, vis = 1e-3, den = 1000;
    struct C {
        int ley;
        float rug;
        double re;
        double f;
        double p; // NaN: from the derivative of the law
    };
    const double nan = std::nan("");
    // The slope p is d ln f / d ln Re, so a pure power law has its exponent as slope: -4/27 here,
    // -1 for 64/Re and -0.25 for law 4.
    const double hwExp = -4.0 / 27.0;
    // Laws 3 and 9 change formula at 2300 and are tested on both sides of it. Exactly at 2300 they
    // still give 64/Re, but with a slope of 0 instead of -1.
    const C casos[] = {
        {1, 0, 1000, 64.0 / 1000, -1},
        {1, 0, 2300, 64.0 / 2300, -1},
        {1, 0, 1e5, 64.0 / 1e5, -1},
        {2, 140, 1000, HazenWilliamsF(1000, 140, d), hwExp},
        {2, 140, 1e5, HazenWilliamsF(1e5, 140, d), hwExp},
        {3, 140, 2299, 64.0 / 2299, -1},
        {3, 140, 2300, 64.0 / 2300, 0},
        {3, 140, 2301, HazenWilliamsF(2301, 140, d), hwExp},
        {4, 0, 1000, 0.3164 * std::pow(1000.0, -0.25), -0.25},
        {4, 0, 2300, 0.3164 * std::pow(2300.0, -0.25), -0.25},
        {4, 0, 1e5, 0.3164 * std::pow(1e5, -0.25), -0.25},
        {5, 1e-4f, 1e5, 0.18 * std::cbrt(1e-4), 0},
        {6, 1e-4f, 1e5, 0.25 * den * d / (vis * std::pow(std::log(1e-4 / 3.7), 2)) / 1e5, -1},
        {6, 1e-4f, 2300, 0.25 * den * d / (vis * std::pow(std::log(1e-4 / 3.7), 2)) / 2300, -1},
        {7, 0, 1000, 0.917 * std::pow(1000.0, -0.41) + 0.01113, -0.1784627},
        {7, 0, 1e5, 0.917 * std::pow(1e5, -0.41) + 0.01113, -0.1784627},
        {8, 1e-4f, 1000, Colebrook(1000, 1e-4, d), nan},
        {8, 1e-4f, 2300, Colebrook(2300, 1e-4, d), nan},
        {8, 1e-4f, 1e5, Colebrook(1e5, 1e-4, d), nan},
        {9, 1e-4f, 2299, 64.0 / 2299, -1},
        {9, 1e-4f, 2300, 64.0 / 2300, 0},
        {9, 1e-4f, 2301, Colebrook(2301, 1e-4, d), nan},
        {9, 1e-4f, 1e5, Colebrook(1e5, 1e-4, d), nan},
    };
    for (const C& c : casos) {
        SCOPED_TRACE("ley " + std::to_string(c.ley) + " Re " + std::to_string(c.re));
        Fija(c.ley, static_cast<float>(c.re), c.rug);
        float f = 0, p = 0;
        FORMU4(f, p);
        EXPECT_NEAR(f, c.f, 2e-5 * c.f);
        double pEsperado = c.p;
        if (std::isnan(pEsperado)) {
            // Central difference in logarithms over ±0.01 % of Re. Both points use the Colebrook
            // formula even at Re 2301, where a step down crosses 2300, because the slope wanted is
            // that of the formula in force.
            const double h = 1e-4;
            pEsperado = (std::log(Colebrook(c.re * (1 + h), 1e-4, d)) -
                         std::log(Colebrook(c.re * (1 - h), 1e-4, d))) /
                        (std::log(1 + h) - std::log(1 - h));
        }
        // The added 1e-7 keeps a usable tolerance where the expected slope is 0, as in law 5 and
        // at Re 2300, since a purely relative one would shrink to nothing there.
        EXPECT_NEAR(p, pEsperado, 1e-4 * std::fabs(pEsperado) + 1e-7);
    }
}

TEST_F(UnTubo, MoodyComoColebrook) {
    // 63662 is the Reynolds number of the fixture's demand: 4·0.01·1000 / (π·0.2·0.001).
    Fija(8, 63662.0f, 1e-4f);
    float f = 0, p = 0;
    MOODY(f, p);
    EXPECT_NEAR(f, Colebrook(63662, 1e-4, 0.2), 1e-5);
    EXPECT_NEAR(f, 0.021687, 1e-5);
}

TEST_F(UnTubo, HazenWilliamsComoElTexto) {
    // V = 0.849·C·R^0.63·S^0.54, R = D/4: the head loss of the law gives back the velocity.
    const double d = 0.2, c = 140, g = 9.81;
    for (double q : {0.005, 0.03, 0.1}) {
        const double v = 4 * q / (kPi * d * d);
        const double re = 1000 * v * d / 1e-3;
        Fija(2, static_cast<float>(re), static_cast<float>(c));
        float f = 0, p = 0;
        FORMU4(f, p);
        // Slope of the energy line from the friction factor, S = f·V²/(2·g·D). Putting it back
        // into the velocity formula closes the circle without using HazenWilliamsF, so an error
        // shared with that helper would show up here.
        const double s = f * v * v / (2 * g * d);
        const double vTexto = 0.849 * c * std::pow(d / 4, 0.63) * std::pow(s, 0.54);
        EXPECT_NEAR(vTexto / v, 1.0, 1e-3) << q;
    }
}

TEST_F(UnTubo, RugosidadNulaEnLeyes5y6) {
    for (int ley : {5, 6})
        for (float rug : {0.0f, -1e-4f}) {
            Fija(ley, 1e5f, rug);
            // Starting at -1 makes the check fail if FORMU4 returns without writing its results.
            // Zero roughness would put a logarithm of 0 into law 6, and a negative one has no real
            // logarithm, yet f must be exactly 0 for both.
            float f = -1, p = -1;
            FORMU4(f, p);
            EXPECT_EQ(f, 0.0f) << ley << " " << rug;
            EXPECT_TRUE(std::isfinite(p));
        }
}

TEST(Leyes, ValvulaReguladora) {
    // The ninth value of the valve row is its loss coefficient. The case of 0 requires a friction
    // factor of 0, not a division that fails.
    for (float kdv : {0.5f, 0.0f}) {
        Red r;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.LAS_VALVULAS.Fila({1, 2, 0.2f, 0.01f, 0, 0, 5e4f, 0, kdv, 50, 2, 1});
        ASSERT_EQ(r.Crea(), 0);
        APUNTAR_AL_ELEMT(1);
        // The pipe law in PA1 must not matter for a valve: each of the nine has to give the same
        // resistance and a slope of 0, because the coefficient does not depend on Re.
        for (int ley = 1; ley <= 9; ++ley) {
            PA1 = ley;
            float f = -1, p = -1;
            FORMU4(f, p);
            EXPECT_EQ(p, 0.0f);
            ASSERT_TRUE(std::isfinite(f));
            // The pipe law's resistance 8·f·L/(G·π²·D⁵) is the valve's coefficient.
            const float d5 = 0.2f * 0.2f * 0.2f * 0.2f * 0.2f;
            const float resistencia = 8.0f * f * LONG() / (9.81f * PI * PI * d5);
            EXPECT_NEAR(resistencia, kdv, 1e-6f);
        }
        Libera();
    }
}

TEST(Leyes, PerdidasSingulares) {
    Red r;
    r.Nodo(1, 100.0f);
    r.Nodo(2, 0.0f, 0.01f);
    // Each row holds a type, a coefficient and an exponent, and the last two arguments of a pipe
    // give the range of rows it uses. Pipe 1 covers all four, but the sum expected below leaves
    // out the 9.0 of the type 3 row, so MENORES must skip that type.
    r.PSING.Fila({4, 0.5f, 2});
    r.PSING.Fila({3, 9.0f, 2});
    r.PSING.Fila({5, 0.3f, 2});
    r.PSING.Fila({5, 0.2f, 1.8f});
    r.Tubo(1, 2, 0.2f, 1000.0f, 1e-4f, 1, 4);
    r.Tubo(1, 2, 0.2f, 1000.0f, 1e-4f, 2, 1); // none: last row below the first
    ASSERT_EQ(r.Crea(), 0);
    APUNTAR_AL_ELEMT(1);
    r.LOS_TUBOS(1, 7) = 1e5f;
    // Turns Re back into a flow, Q = π·D·Re·vis/(4·den), about 0.0157 for Re 1e5, because only the
    // Reynolds number was written to the row.
    const double qRe = kPi * 0.2 * 1e5 * 1e-3 / (4 * 1000);
    // A loss 0.2·Q^1.8 written as a coefficient of Q² becomes 0.2·Q^(1.8 - 2). With Q at 0.0157
    // that is about 0.459.
    const double k5 = 0.2 * std::pow(qRe, -0.2);
    float kd = 0, pd = 0;
    MENORES(kd, pd);
    EXPECT_NEAR(kd, 0.5 + 0.3 + k5, 1e-5);
    // Logarithmic slope of the sum. Only the 1.8 row varies with flow, so its slope of -0.2 is
    // weighted by its share: -0.2·0.459/1.259, about -0.073.
    EXPECT_NEAR(pd, -0.2 * k5 / (0.8 + k5), 1e-6);
    float kdi = 0;
    PEXPN(3, kdi);
    EXPECT_EQ(kdi, 0.3f); // exponent 2: the coefficient itself
    // At zero flow the loss with exponent below 2 stays finite.
    r.LOS_TUBOS(1, 7) = 0.0f;
    PEXPN(4, kdi);
    EXPECT_TRUE(std::isfinite(kdi));
    EXPECT_GT(kdi, 0.0f);
    APUNTAR_AL_ELEMT(2);
    MENORES(kd, pd);
    EXPECT_EQ(kd, 0.0f);
    EXPECT_EQ(pd, 0.0f);
    Libera();
}

namespace {

// A tee at node 2: pipe 1 enters it (D 0.3), pipes 2 (D 0.25) and 3 (D 0.1) leave it.
struct Te : ::testing::Test {
    Red r;
    void SetUp() override {
        r.A[6] = 1;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Nodo(1, 90.0f);
        r.Nodo(1, 90.0f);
        r.Tubo(1, 2, 0.3f);
        r.Tubo(2, 3, 0.25f);
        r.Tubo(2, 4, 0.1f);
        ASSERT_EQ(r.Crea(), 0);
        G = 9.81f;
    }
    void TearDown() override { Libera(); }
    // Flows leaving the tee through branches 1, 2, 3.
    void Caudales(float q1, float q2, float q3) {
        // Pipe 1 is drawn towards the tee and the other two away from it, so only its sign is
        // turned: an outflow of -0.05 is stored as a pipe flow of +0.05.
        r.LOS_TUBOS(1, 4) = -q1;
        r.LOS_TUBOS(2, 4) = q2;
        r.LOS_TUBOS(3, 4) = q3;
    }
    // The coefficient that CALCULO_KS_TES leaves for branch j, compared below as a head difference
    // divided by the square of that branch's flow.
    double KS(int j) { return ELEMENTOS_GRAFO[j].OTROS_DATOS[3]; }
};

double D(int j) {
    return j == 1 ? 0.3 : j == 2 ? 0.25 : 0.1;
}
// Velocity head of branch j.
double Hv(int j, double q) {
    return 16 * q * q / (kPi * kPi * std::pow(D(j), 4) * 2 * 9.81);
}
// Proportional to the velocity only: the factor 4/π is dropped because the result is used just in
// ratios between branches.
double V(int j, double q) {
    return std::fabs(q) / (D(j) * D(j));
}

} // namespace

TEST_F(Te, SeisCasosDeSignos) {
    struct C {
        const char* nombre;
        double q[3];
    };
    // Positive flows leave the tee. The three cases dividing from 1 differ in the velocity ratio
    // of branch 3 to branch 1: 0.02/0.01 over 0.05/0.09 gives 3.6, then 0.36 and 0.18. They fall
    // above 1, between 0.22 and 1, and below 0.22, so each piece of the straight-outlet formula is
    // reached.
    const C casos[] = {
        {"1 y 3 se unen en 2", {-0.03, 0.05, -0.02}},
        {"2 y 3 se unen en 1", {0.05, -0.03, -0.02}},
        {"1 se divide, lateral rapido", {-0.05, 0.03, 0.02}},
        {"1 se divide", {-0.05, 0.048, 0.002}},
        {"1 se divide, lateral lento", {-0.05, 0.049, 0.001}},
        {"2 se divide", {0.03, -0.05, 0.002}},
        {"3 se divide", {0.03, 0.02, -0.05}},
        {"1 y 2 se unen en 3", {-0.03, -0.02, 0.05}},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nombre);
        Caudales(static_cast<float>(c.q[0]), static_cast<float>(c.q[1]), static_cast<float>(c.q[2]));
        CALCULO_KS_TES();
        const double* q = c.q;
        double esperado[4] = {0, 0, 0, 0};
        // Head differences per Q²: combining into c, (1 + K)·hv(c) − hv(j); dividing from c, (K − 1)·hv(c) +
        // hv(j).
        auto une = [&](int j, int cm, double k) {
            // Branches count from 1 and q from 0, hence the -1. Dividing by the branch's own flow
            // squared means no flow may be 0 here; the next test covers that.
            esperado[j] += ((1 + k) * Hv(cm, q[cm - 1]) - Hv(j, q[j - 1])) / (q[j - 1] * q[j - 1]);
        };
        auto divide = [&](int j, int cm, double k) {
            esperado[j] += ((k - 1) * Hv(cm, q[cm - 1]) + Hv(j, q[j - 1])) / (q[j - 1] * q[j - 1]);
        };
        auto r = [&](int a, int b) { return V(a, q[a - 1]) / V(b, q[b - 1]); };
        // Both parabolas equal -0.03 at x = 0.22, so the coefficient has no jump where the formula
        // changes.
        auto kc = [](double x) {
            return x <= 0.22 ? 1.55 * (0.22 - x) * (0.22 - x) - 0.03 : 0.65 * (x - 0.22) * (x - 0.22) - 0.03;
        };
        auto kd = [](double x) { return 0.917 - 0.942 * x + 0.894 * x * x; };
        const bool s1 = q[0] > 0, s2 = q[1] > 0, s3 = q[2] > 0;
        if (!s1 && s2 && !s3) {
            une(1, 2, 0.9 * r(3, 2) + 0.045 - 0.723 * r(3, 2) * r(3, 2));
            une(3, 2, 0.837 - 0.746 * r(1, 2) - 0.939 * r(1, 2) * r(1, 2));
        } else if (s1 && !s2 && !s3) {
            une(2, 1, 0.9 * r(3, 1) + 0.045 - 0.723 * r(3, 1) * r(3, 1));
            une(3, 1, 0.837 - 0.746 * r(2, 1) - 0.939 * r(2, 1) * r(2, 1));
        } else if (!s1 && s2 && s3) {
            // Above a ratio of 1 the straight outlet gets no term and its expected value stays 0,
            // while the side branch still has its loss.
            if (r(3, 1) <= 1) divide(2, 1, kc(r(3, 1)));
            divide(3, 1, kd(r(3, 1)));
        } else if (s1 && !s2 && s3) {
            if (r(3, 2) <= 1) divide(1, 2, kc(r(3, 2)));
            divide(3, 2, kd(r(3, 2)));
        } else if (s1 && s2 && !s3) {
            // With the flow arriving through the side branch, the two outlets are equivalent and
            // share one formula, each with its own velocity ratio to branch 3.
            for (int j : {1, 2})
                divide(j, 3, 0.714 * r(j, 3) + 0.59 - 0.467 * r(j, 3) * r(j, 3));
        } else {
            une(1, 3, 0.869 - 1.557 * r(2, 3) + 1.171 * r(2, 3) * r(2, 3));
            une(2, 3, 0.869 - 1.557 * r(1, 3) + 1.171 * r(1, 3) * r(1, 3));
        }
        for (int j = 1; j <= 3; ++j)
            EXPECT_NEAR(KS(j), esperado[j], 1e-4 * std::fabs(esperado[j]) + 1e-6) << j;
    }
    // The fast side branch of the first dividing case leaves the straight outlet without loss.
    Caudales(-0.05f, 0.03f, 0.02f);
    CALCULO_KS_TES();
    EXPECT_EQ(KS(2), 0.0);
    EXPECT_NE(KS(3), 0.0);
}

TEST_F(Te, CaudalNuloOTodosDelMismoSigno) {
    // None of these flows is a joining or dividing pattern: one is zero, or all share a sign. The
    // result must be 0 everywhere, with no division by a zero flow. The -0.0f checks that a signed
    // zero is not taken for a direction.
    for (auto q : {std::array<float, 3>{-0.05f, 0.05f, 0.0f}, std::array<float, 3>{-0.0f, 0.05f, -0.05f},
                   std::array<float, 3>{0.01f, 0.02f, 0.03f}, std::array<float, 3>{-0.01f, -0.02f, -0.03f}}) {
        ELEMENTOS_GRAFO[1].OTROS_DATOS[3] = 7.0f; // rebuilt from zero
        Caudales(q[0], q[1], q[2]);
        CALCULO_KS_TES();
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(KS(j), 0.0) << j;
    }
}

namespace {

// The Newton iteration on Colebrook-White taken step by step, ten steps at most.
void MoodyPasoAPaso(float re, float rug, float d, float& f, float& lamin) {
    // Solves x + 0.868589·ln(A·x + B) = 0 for x = 1/sqrt(f), where 0.868589 is 2/ln 10. The
    // callers demand bit-equal results, so the single-precision types and the order of operations
    // are part of the reference; rearranging an expression can break the comparison.
    const float A = 2.51f / re;
    const float B = rug / (3.71f * d);
    float x = std::fabs(0.8685890f * std::log(B + 5.74f * std::pow(re, -0.9f)));
    for (int i = 0; i < 10; ++i) {
        const float t = A * x + B;
        const float paso = (x + 0.8685890f * std::log(std::fabs(t))) / (1.0f + 0.8685890f * A / t);
        x = x - paso;
        // The step is applied before it is tested, so the last small correction is included in x.
        if (std::fabs(paso) <= 1e-7f) break;
    }
    f = 1.0f / (std::fabs(x) * std::fabs(x));
    // Slope d ln f / d ln Re from differentiating the equation implicitly; 2.1801584 is
    // 2.51·0.868589. It needs the final x, so it comes after the loop.
    const float dd = -2.1801584f / (A * x + B);
    lamin = 2.0f * dd / (re - dd);
}

} // namespace

TEST_F(UnTubo, MoodyIgualAlPasoAPaso) {
    int n = 0;
    // Thirty Reynolds numbers by six roughnesses make 180 comparisons; the count at the end guards
    // against a loop that hardly ran.
    for (float re = 2000.0f; re < 2e7f; re *= 1.37f)
        for (float rug : {0.0f, 1e-6f, 1e-5f, 1e-4f, 1e-3f, 5e-3f}) {
            Fija(8, re, rug);
            float f = 0, p = 0, fr = 0, pr = 0;
            MOODY(f, p);
            MoodyPasoAPaso(re, rug, 0.2f, fr, pr);
            ASSERT_EQ(f, fr) << re << " " << rug;
            ASSERT_EQ(p, pr) << re << " " << rug;
            ++n;
        }
    EXPECT_GT(n, 100);
}

// Solutions are kept from one evaluation to the next, and from one call of the
// solver to the next: a pipe must get the solution of its own inputs whether
// they were met before, were pushed out by others, or share a place with
// inputs that differ in one of them only.
TEST_F(UnTubo, MoodyIgualLoHayaResueltoAntesONo) {
    // A fixed seed gives the same inputs and the same shuffle in every run, so a failure can be
    // repeated.
    std::mt19937 azar(20261217);
    std::uniform_real_distribution<float> exponente(3.3f, 7.3f);
    const float rugosidades[] = {0.0f, 1e-6f, 2e-5f, 1e-4f, 1.5e-3f};
    // 0.2 and the next representable float are both present, so a stored solution found by a
    // rounded diameter would be handed to the wrong pipe.
    const float diametros[] = {0.05f, 0.0627f, 0.2f, std::nextafter(0.2f, 1.0f), 0.8f};
    std::vector<std::tuple<float, float, float>> entradas;
    // More inputs than places kept, so that solutions are pushed out, and
    // inputs that differ in one of the three only meet in one place too.
    for (int i = 0; i < 4000; ++i) {
        // Re is spread evenly in its logarithm from about 2e3 to 2e7. With five roughnesses and
        // five diameters, the 4000 draws make 100000 inputs.
        const float re = std::pow(10.0f, exponente(azar));
        for (float rug : rugosidades)
            for (float d : diametros)
                entradas.emplace_back(re, rug, d);
    }
    auto comprueba = [&](const char* vuelta) {
        for (const auto& [re, rug, d] : entradas) {
            Fija(8, re, rug);
            // Fija leaves the diameter alone, so column 3 has to be changed as well before each
            // call.
            r.LOS_TUBOS(1, 3) = d;
            float f = 0, p = 0, fr = 0, pr = 0;
            MOODY(f, p);
            MoodyPasoAPaso(re, rug, d, fr, pr);
            ASSERT_EQ(f, fr) << vuelta << " Re " << re << " rug " << rug << " D " << d;
            ASSERT_EQ(p, pr) << vuelta << " Re " << re << " rug " << rug << " D " << d;
        }
    };
    comprueba("first");
    comprueba("again");
    // Reversing starts with the inputs solved last, the likeliest to be still kept, while the
    // shuffle then mixes repeated and displaced ones. The expected value is computed afresh each
    // time, so the order must not change a single bit.
    std::reverse(entradas.begin(), entradas.end());
    comprueba("backwards");
    std::shuffle(entradas.begin(), entradas.end(), azar);
    comprueba("shuffled");
}
