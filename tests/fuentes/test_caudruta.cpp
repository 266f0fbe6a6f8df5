// Drip laterals: friction laws, first estimates, the inner Newton solution and
// the pressures along the lateral, checked against an independent fine-step
// integration of the emitter law.
#include "calc_kcd_cr.h"
#include "caudruta.h"
#include "funciones.h"
#include "global2.h"
#include "integrales.h"
#include "marcha_lateral.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace G2 = solver::GLOBAL2;
namespace CR = solver::CAUDRUTA;
namespace F = solver::FUNCIONES;
namespace KCD = solver::CALC_KCD;

namespace {

struct Tramo {
    float kd; // emitter coefficient q = kd·p^x (m³/s, m)
    float e;  // emitter spacing (m)
    float x;  // emitter exponent
    float d;  // inner diameter (m)
    float l;  // length (m)
};

// One lateral wired into the solver's graph by hand: two end nodes, the
// lateral's LOS_CRUTA row, its sub-nodes and stretches with their solver rows,
// and its class list. The caller's arrays are members, as a caller's would be.
class Lateral {
  public:
    // clase 1: heads h1, h2 at both ends; clase 2: head h1 at the start and the
    // flow qFin leaving at a dead end. cotas: elevation of every sub-node.
    Lateral(int clase, std::vector<Tramo> tramos, std::vector<float> cotas, float h1, float h2, float qFin)
        : clase_(clase), tramos_(std::move(tramos)) {
        const int n = static_cast<int>(tramos_.size());
        G2::G = 9.81f;
        G2::DEN = 1000.0f;
        G2::VIS = 1.0e-3f;
        nodos_ = {clase == 1 ? 1.0f : 1.0f, clase == 1 ? 1.0f : 2.0f, h1, h2, 0.0f, qFin};
        G2::NODOS_GRAFO.Crea(2);
        for (int i = 1; i <= 2; ++i) {
            auto& nodo = G2::NODOS_GRAFO[i];
            nodo.DATOS_ES = {&nodos_[static_cast<std::size_t>(2 + i - 1)], 2, 2};
            nodo.TIPO_NODO = static_cast<int>(nodos_[static_cast<std::size_t>(i - 1)]);
            nodo.IP1 = i;
            nodo.NUM_ELEM = 1;
        }
        float largo = 0;
        for (const auto& t : tramos_)
            largo += t.l;
        cruta_ = {1,
                  2,
                  1,
                  static_cast<float>(n),
                  1,
                  h1 - h2,
                  static_cast<float>(n + 1),
                  static_cast<float>(clase),
                  largo};
        G2::ELEMENTOS_GRAFO.Crea(1);
        auto& e = G2::ELEMENTOS_GRAFO[1];
        e.DATOS_ES = {cruta_.data(), 1, 9};
        e.NODO_I = &G2::NODOS_GRAFO[1];
        e.NODO_F = &G2::NODOS_GRAFO[2];
        e.TIPO_ELEMT = 16 + clase;

        const auto nn = static_cast<std::size_t>(n + 1);
        nodosCr_.assign(nn * 3, 0.0f);
        trabajoN_.assign(nn, {});
        G2::PNODOS_CR.Crea(n + 1);
        for (std::size_t k = 0; k < nn; ++k) {
            nodosCr_[2 * nn + k] = cotas[k];
            G2::PNODOS_CR[static_cast<int>(k) + 1].DATO1 = {&nodosCr_[k], n + 1, 3};
            G2::PNODOS_CR[static_cast<int>(k) + 1].DATO2 = trabajoN_[k].data();
        }
        elemCr_.assign(static_cast<std::size_t>(n) * 6, 0.0f);
        trabajoE_.assign(static_cast<std::size_t>(n), {});
        G2::PELEM_CR.Crea(n);
        for (int j = 1; j <= n; ++j) {
            const auto& t = tramos_[static_cast<std::size_t>(j - 1)];
            const auto c = [&](int col) -> float& {
                return elemCr_[static_cast<std::size_t>((col - 1) * n + j - 1)];
            };
            c(1) = t.kd;
            c(2) = t.e;
            c(3) = t.x;
            c(4) = t.d;
            c(6) = t.l;
            auto& w = trabajoE_[static_cast<std::size_t>(j - 1)];
            w[0] = static_cast<float>(j);
            w[1] = static_cast<float>(j + 1);
            w[8] = G2::PI * 0.25f * t.d * t.d;
            w[9] = (cotas[static_cast<std::size_t>(j - 1)] - cotas[static_cast<std::size_t>(j)]) / t.l;
            G2::PELEM_CR[j].DATO1 = {&elemCr_[static_cast<std::size_t>(j - 1)], n, 6};
            G2::PELEM_CR[j].DATO2 = w.data();
        }
        // Boundary values, as the graph construction leaves them.
        P(1) = h1 - cotas.front();
        if (clase == 1)
            P(n + 1) = h2 - cotas.back();
        else
            Q(n + 1) = qFin;

        G2::INICIO_BUCLE_CRUTA();
        G2::PTIPOCR->P2 = &e;
        Cabeza()->P3 = &e;
        G2::PELEMT_ACTUAL = &e;
    }

    ~Lateral() {
        for (auto* h : {G2::PCRHH, G2::PCRHV, G2::PCRHINCOGV, G2::PCROTROS})
            h->P3 = nullptr;
        G2::PTIPOCR->P2 = nullptr;
        G2::PELEMT_ACTUAL = nullptr;
        G2::PNODO_ACTUAL = nullptr;
        G2::PNODOS_CR.Libera();
        G2::PELEM_CR.Libera();
        G2::ELEMENTOS_GRAFO.Libera();
        G2::NODOS_GRAFO.Libera();
    }

    G2::TP_ELEMT_GRAFO* Cabeza() const {
        switch (clase_) {
        case 1:
            return G2::PCRHH;
        case 2:
            return G2::PCRHV;
        case 3:
            return G2::PCRHINCOGV;
        default:
            return G2::PCROTROS;
        }
    }

    // The whole inner solution as the steady-state driver runs it.
    int Resuelve() {
        std::int32_t ms = 0;
        KCD::INICIALIZA_CONSUMO_EN_RUTA(ms);
        if (ms < 0) return ms;
        CR::RESUELVE_ELEMCR1(ms);
        if (ms < 0) return ms;
        F::HALLAR_P_CRUTA();
        return ms;
    }

    int N() const { return static_cast<int>(tramos_.size()); }
    float& P(int k) { return nodosCr_[static_cast<std::size_t>(k - 1)]; }
    float& Q(int k) { return nodosCr_[static_cast<std::size_t>(N() + 1 + k - 1)]; }
    float Cota(int k) const { return nodosCr_[static_cast<std::size_t>(2 * (N() + 1) + k - 1)]; }
    float CabezaFinal() const { return nodos_[3]; }
    float Dh() const { return cruta_[5]; }
    const Tramo& T(int j) const { return tramos_[static_cast<std::size_t>(j - 1)]; }

  private:
    int clase_;
    std::vector<Tramo> tramos_;
    std::vector<float> nodos_, cruta_, nodosCr_, elemCr_;
    std::vector<std::array<float, 2>> trabajoN_;
    std::vector<std::array<float, 13>> trabajoE_;
};

// The tests' march of the continuous-outflow lateral from its inlet
// (marcha_lateral.h), stretch by stretch with each stretch's friction law.
// Returns the pressure and the flow at the outlet, or where the pressure
// ran out.
struct Extremo {
    double p, q;
};
Extremo Integra(const Lateral& lat, const std::vector<std::pair<double, double>>& leyes, double p0,
                double q0) {
    marcha::CasoA c;
    std::vector<marcha::Ley> l;
    for (int j = 1; j <= lat.N(); ++j) {
        const Tramo& t = lat.T(j);
        c.tramos.push_back({t.kd, t.e, t.x, t.d, t.l});
        c.cotas.push_back(lat.Cota(j));
        l.push_back({leyes[static_cast<std::size_t>(j - 1)].first, leyes[static_cast<std::size_t>(j - 1)].second});
    }
    c.cotas.push_back(lat.Cota(lat.N() + 1));
    const marcha::Marcha m = marcha::Marchar(c, l, p0, q0);
    return {m.p, m.q};
}

// Inlet flow for which `objetivo` of the outlet is met, by bisection.
double Dispara(double lo, double hi, const std::function<double(double)>& objetivo) {
    for (int it = 0; it < 200; ++it) {
        const double mid = 0.5 * (lo + hi);
        if ((objetivo(mid) > 0) == (objetivo(lo) > 0))
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

std::vector<std::pair<double, double>> Leyes(const Lateral& lat) {
    std::vector<std::pair<double, double>> v;
    for (int j = 1; j <= lat.N(); ++j)
        v.emplace_back(G2::FI0_CR(j), G2::M_CR(j));
    return v;
}

double Blasius(double d) {
    return 0.316 * std::pow(1.01e-6 / d, 0.25);
}

// Emitter of 8 l/h at 10 m, every 0.5 m, on a 13.6 mm lateral.
constexpr float kKd = static_cast<float>(8.0 / 3.6e6 / 3.1622777);
const Tramo kGotero{kKd, 0.5f, 0.5f, 0.0136f, 20.0f};

} // namespace

TEST(CalcF0M, RegimesAtTheirEdges) {
    const struct {
        float rey;
        float m;
    } casos[] = {{0.0f, 1.0f},       {2300.0f, 1.0f},    {2300.4f, 1.0f},     {2301.0f, 1.75f},
                 {100000.0f, 1.75f}, {100000.4f, 1.75f}, {100001.0f, 1.828f}, {5.0e6f, 1.828f}};
    for (const auto& c : casos) {
        Lateral lat(2, {kGotero}, {0.0f, 0.0f}, 10.0f, 0.0f, 0.0f);
        G2::ASIGNA_REY1CR(1, c.rey);
        G2::ASIGNA_REY2CR(1, c.rey);
        bool cambio = false;
        CR::CALC_F0_M(1, cambio);
        EXPECT_TRUE(cambio) << c.rey;
        EXPECT_EQ(G2::M_CR(1), c.m) << c.rey;
        const float nud = 1.01e-6f / 0.0136f;
        const float fi0 = c.m == 1.0f    ? 64.0f * nud
                          : c.m == 1.75f ? 0.316f * std::pow(nud, 0.25f)
                                         : 0.13f * std::pow(nud, 0.172f);
        EXPECT_EQ(G2::FI0_CR(1), fi0) << c.rey;
        // Same regime again: no change.
        CR::CALC_F0_M(1, cambio);
        EXPECT_FALSE(cambio) << c.rey;
    }
    // A negative mean (the flow runs back towards the start) takes the
    // regime of its size.
    Lateral lat(2, {kGotero}, {0.0f, 0.0f}, 10.0f, 0.0f, 0.0f);
    G2::ASIGNA_REY1CR(1, -5000.0f);
    G2::ASIGNA_REY2CR(1, -5000.0f);
    bool cambio = false;
    CR::CALC_F0_M(1, cambio);
    EXPECT_TRUE(cambio);
    EXPECT_EQ(G2::M_CR(1), 1.75f);
    EXPECT_EQ(G2::REYM2(1), 5000.0f);
}

TEST(CalcF0M, AnAlternatingLawFreezesAtTheMeanRegime) {
    Lateral lat(2, {kGotero}, {0.0f, 0.0f}, 10.0f, 0.0f, 0.0f);
    const auto evalua = [](float rey) {
        G2::ASIGNA_REY1CR(1, rey);
        G2::ASIGNA_REY2CR(1, rey);
        bool cambio = false;
        CR::CALC_F0_M(1, cambio);
        return cambio;
    };
    EXPECT_TRUE(evalua(2000.0f)); // laminar
    EXPECT_TRUE(evalua(3000.0f)); // Blasius
    // Back to 2000 = two evaluations ago: frozen at the mean 2500 (Blasius),
    // which is the present law, so no change is reported.
    EXPECT_FALSE(evalua(2000.0f));
    EXPECT_EQ(G2::CR_E2(1, 13), 2500.0f);
    EXPECT_EQ(G2::M_CR(1), 1.75f);
    // Inside the band round the boundary the frozen law stands...
    EXPECT_FALSE(evalua(2100.0f));
    EXPECT_EQ(G2::M_CR(1), 1.75f);
    // ...but a flow that has left it for good takes its own law.
    EXPECT_TRUE(evalua(200000.0f));
    EXPECT_EQ(G2::M_CR(1), 1.828f);
    EXPECT_TRUE(evalua(1640.0f));
    EXPECT_EQ(G2::M_CR(1), 1.0f);
}

TEST(Integrales, SimpsonIsExactForCubicsAndRefinesUntilSettled) {
    static int llamadas = 0;
    const solver::INTEGRALES::INTEGRANDO cubo = [](float& x) -> double {
        ++llamadas;
        return static_cast<double>(x) * x * x;
    };
    EXPECT_NEAR(solver::INTEGRALES::SIMPSON3OCTAVOS(1, 0.0f, 2.0f, cubo), 4.0f, 1e-5f);
    EXPECT_NEAR(solver::INTEGRALES::SIMPSON3OCTAVOS(5, 0.0f, 2.0f, cubo), 4.0f, 1e-5f);
    llamadas = 0;
    bool ok = true;
    EXPECT_NEAR(solver::INTEGRALES::INTEGRAL(0.0f, 2.0f, cubo, ok), 4.0f, 1e-5f);
    EXPECT_TRUE(ok);
    EXPECT_EQ(llamadas, 4 + 7); // n = 1 and n = 2, no more
    // An integrand that blows up inside the interval never settles: the
    // refinement stops at its bound and says so.
    const solver::INTEGRALES::INTEGRANDO polo = [](float& x) -> double { return 1.0 / std::fabs(x - 0.5f); };
    ok = true;
    solver::INTEGRALES::INTEGRAL(0.0f, 1.0f, polo, ok);
    EXPECT_FALSE(ok);
}

TEST(Integrales, TheLengthIntegralHoldsToAShareOfItsSizeWhereItsIntegrandPeaks) {
    // H^(-1/3) and H^(-4/3) of a profile that nearly loses its pressure at
    // one end: small integrals with a steep peak, which equal panels settle
    // to 0.01 long before they are right.
    struct Caso {
        solver::INTEGRALES::INTEGRANDO f;
        double exacto;
    };
    const double e = 1e-4;
    const Caso casos[] = {
        {[](float& x) -> double { return 0.01 * std::pow(1.0001 - x, -1.0 / 3.0); },
         0.01 * 1.5 * (std::pow(1.0001, 2.0 / 3.0) - std::pow(e, 2.0 / 3.0))},
        {[](float& x) -> double { return 1e-5 * std::pow(1.0001 - x, -4.0 / 3.0); },
         1e-5 * 3.0 * (std::pow(e, -1.0 / 3.0) - std::pow(1.0001, -1.0 / 3.0))},
    };
    for (const Caso& c : casos) {
        bool ok = true;
        const double r = solver::INTEGRALES::INTEGRAL_AJUSTADA(0.0f, 1.0f, c.f, ok);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(r, c.exacto, 1e-3 * c.exacto);
    }
}

TEST(Laterales, SystemPatternsOfBothShapes) {
    struct Caso {
        int clase, n;
        std::vector<std::pair<int, int>> entradas;
    };
    const std::vector<Caso> casos = {
        {2, 1, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
        {1, 1, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}},
        {2, 2, {{1, 1}, {1, 2}, {3, 1}, {3, 2}, {3, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {4, 3}, {4, 4}}},
    };
    for (const auto& c : casos) {
        std::vector<Tramo> tramos(static_cast<std::size_t>(c.n), kGotero);
        std::vector<float> cotas(static_cast<std::size_t>(c.n + 1), 0.0f);
        Lateral lat(c.clase, tramos, cotas, 15.0f, c.clase == 1 ? 14.5f : 0.0f, 0.0f);
        std::int32_t ms = 0;
        KCD::INICIALIZA_CONSUMO_EN_RUTA(ms);
        ASSERT_EQ(ms, 0);
        const bool pf = c.clase == 1;
        const int nInc = CR::N_INCOGNITAS(c.n, pf);
        const int nz = CR::N_ENTRADAS(c.n, pf);
        EXPECT_EQ(nz, static_cast<int>(c.entradas.size()));
        std::vector<std::int32_t> irn(static_cast<std::size_t>(nz)), icn(static_cast<std::size_t>(nz));
        std::vector<double> a(static_cast<std::size_t>(nz)), rhs(static_cast<std::size_t>(nInc));
        G2::PELEMT_ACTUAL = &G2::ELEMENTOS_GRAFO[1];
        ASSERT_TRUE(CR::ENSAMBLA_SISTEMA_CR(pf, irn.data(), icn.data(), a.data(), rhs.data()));
        for (int e = 0; e < nz; ++e) {
            EXPECT_EQ(irn[static_cast<std::size_t>(e)], c.entradas[static_cast<std::size_t>(e)].first) << e;
            EXPECT_EQ(icn[static_cast<std::size_t>(e)], c.entradas[static_cast<std::size_t>(e)].second) << e;
        }
    }
    EXPECT_EQ(CR::N_INCOGNITAS(1, false), 2);
    EXPECT_EQ(CR::N_INCOGNITAS(1, true), 3);
}

TEST(Laterales, OneStretchOnASlopeMatchesAFineStepIntegration) {
    // A dead-end lateral running down 0.6 m over its 20 m and one running up:
    // the descent gains pressure downstream, the climb loses it, and both
    // match the fine-step integration of the same law.
    for (const float caida : {0.6f, -0.6f}) {
        Lateral lat(2, {kGotero}, {0.0f, -caida}, 15.0f, 0.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0) << caida;
        ASSERT_EQ(G2::M_CR(1), 1.75f);
        const auto leyes = Leyes(lat);
        const double p0 = lat.P(1);
        const double q0 = Dispara(1e-6, 1e-3, [&](double q) { return Integra(lat, leyes, p0, q).q; });
        const Extremo fin = Integra(lat, leyes, p0, q0);
        const double difSolver = lat.P(1) - lat.P(2);
        const double difRef = p0 - fin.p;
        EXPECT_NEAR(difSolver, difRef, 0.01 * std::fabs(difRef)) << caida;
        EXPECT_NEAR(lat.Q(1), q0, 0.01 * q0) << caida;
        // The dead end's head follows its pressure.
        EXPECT_FLOAT_EQ(lat.CabezaFinal(), lat.Cota(2) + lat.P(2));
        EXPECT_FLOAT_EQ(lat.Dh(), 15.0f - lat.CabezaFinal());
        if (caida > 0)
            EXPECT_LT(difRef, 0.0); // pressure rises down the slope
        else
            EXPECT_GT(difRef, 0.6);
    }
}

TEST(Laterales, FlatDeadEndInTheBlasiusRegimeLosesJLOverMPlusOne) {
    Lateral lat(2, {kGotero}, {0.0f, 0.0f}, 15.0f, 0.0f, 0.0f);
    ASSERT_EQ(lat.Resuelve(), 0);
    ASSERT_EQ(G2::M_CR(1), 1.75f);
    const double p1 = lat.P(1), p2 = lat.P(2);
    ASSERT_LT(std::fabs(p1 - p2) / p1, 0.05);
    const double d = 0.0136, a = 3.1415927 * 0.25 * d * d;
    const double u = lat.Q(1) / a;
    const double j = Blasius(d) * std::pow(u, 1.75) / (2.0 * 9.81 * d);
    const double esperado = j * 20.0 / 2.75;
    EXPECT_NEAR(p1 - p2, esperado, 0.02 * esperado);
    // 40 emitters at about 8 l/h·sqrt(15/10) each.
    EXPECT_NEAR(lat.Q(1), 40 * 8.0 / 3.6e6 * std::sqrt(15.0 / 10.0), 0.03 * lat.Q(1));
    EXPECT_EQ(lat.Q(2), 0.0f);
}

TEST(Laterales, ALongDescentMatchesAFineStepIntegration) {
    // "Gotero 2 l/h" every 0.5 m on a 40 mm lateral of 185 m, running down
    // 5 m and 20 m to a dead end: downhill the slope outweighs friction, so
    // the pressure rises towards the end and the profile's constant lies far
    // above the usual start of the search for it.
    const Tramo t{1.76e-7f, 0.5f, 0.5f, 0.04f, 185.0f};
    for (const float caida : {5.0f, 20.0f}) {
        Lateral lat(2, {t}, {90.0f, 90.0f - caida}, 130.0f, 0.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0) << caida;
        const auto leyes = Leyes(lat);
        const double p0 = lat.P(1);
        const double q0 = Dispara(1e-6, 1e-2, [&](double q) { return Integra(lat, leyes, p0, q).q; });
        const Extremo fin = Integra(lat, leyes, p0, q0);
        std::printf("drop %g m: inlet %.6g l/s (integration %.6g), end pressure %.6g m (integration %.6g)\n",
                    caida, lat.Q(1) * 1000.0, q0 * 1000.0, lat.P(2), fin.p);
        EXPECT_NEAR(lat.Q(1), q0, 0.01 * q0) << caida;
        EXPECT_NEAR(lat.P(2), fin.p, 0.01 * fin.p) << caida;
        EXPECT_GT(lat.P(2), lat.P(1)) << caida;
    }
}

TEST(Laterales, BetweenTwoHeadsOverSeveralStretches) {
    // Three stretches of two diameters between heads 16 m and 14.8 m.
    Tramo ancho = kGotero;
    ancho.d = 0.0176f;
    ancho.l = 15.0f;
    Tramo estrecho = kGotero;
    estrecho.l = 10.0f;
    Lateral lat(1, {ancho, ancho, estrecho}, {0.0f, 0.0f, 0.0f, 0.0f}, 16.0f, 14.8f, 0.0f);
    ASSERT_EQ(lat.Resuelve(), 0);
    const auto leyes = Leyes(lat);
    const double p0 = lat.P(1);
    const double pFin = lat.P(4);
    EXPECT_FLOAT_EQ(lat.P(4), 14.8f); // the given end keeps its pressure
    const double q0 = Dispara(1e-6, 1e-3, [&](double q) { return Integra(lat, leyes, p0, q).p - pFin; });
    EXPECT_NEAR(lat.Q(1), q0, 0.01 * q0);
    const Extremo fin = Integra(lat, leyes, p0, q0);
    EXPECT_NEAR(lat.Q(4), fin.q, 0.01 * q0);
    // Flows fall along the lateral; inner pressures lie between the ends.
    for (int k = 1; k <= 3; ++k)
        EXPECT_GT(lat.Q(k), lat.Q(k + 1)) << k;
    for (int k = 2; k <= 3; ++k) {
        EXPECT_LT(lat.P(k), 16.0f) << k;
        EXPECT_GT(lat.P(k), 14.0f) << k;
    }
}

TEST(Laterales, BetweenEqualHeadsIsFedFromBothEnds) {
    // Equal heads at both ends of a level lateral: each end feeds half its
    // emitters, the water meeting in the middle, as the integration says.
    Lateral lat(1, {kGotero, kGotero}, {0.0f, 0.0f, 0.0f}, 12.0f, 12.0f, 0.0f);
    lat.Q(1) = lat.Q(2) = lat.Q(3) = 7.0f; // stale values of an earlier run
    lat.P(2) = 7.0f;
    ASSERT_EQ(lat.Resuelve(), 0);
    const auto leyes = Leyes(lat);
    const double q0 = Dispara(-1e-3, 1e-3, [&](double q) { return Integra(lat, leyes, 12.0, q).p - 12.0; });
    const Extremo fin = Integra(lat, leyes, 12.0, q0);
    EXPECT_GT(q0, 0.0);
    EXPECT_NEAR(lat.Q(1), q0, 0.01 * q0);
    EXPECT_NEAR(lat.Q(3), fin.q, 0.01 * q0);
    EXPECT_NEAR(lat.Q(1), -lat.Q(3), 0.01 * q0);
    EXPECT_NEAR(lat.Q(2), 0.0f, 0.01 * q0);
    EXPECT_LT(lat.P(2), 12.0f);
    EXPECT_GT(lat.P(2), 11.0f);
    EXPECT_EQ(lat.P(1), 12.0f);
    EXPECT_EQ(lat.P(3), 12.0f);
}

TEST(Laterales, ConvergenceDecision) {
    // A lateral whose corrections are under 0.01 with no law change is
    // converged, whatever its previous step; close steps above it stagnate.
    EXPECT_EQ(CR::DECIDE_PASO(0.005f, 0.00505f, false), CR::PASO_CONVERGIDO);
    EXPECT_EQ(CR::DECIDE_PASO(1e-7f, 1e-7f, false), CR::PASO_CONVERGIDO);
    EXPECT_EQ(CR::DECIDE_PASO(0.05f, 0.05005f, false), CR::PASO_ESTANCADO);
    EXPECT_EQ(CR::DECIDE_PASO(0.005f, 0.00505f, true), CR::PASO_ESTANCADO);
    EXPECT_EQ(CR::DECIDE_PASO(0.05f, 0.5f, false), CR::PASO_SIGUE);
    EXPECT_EQ(CR::DECIDE_PASO(0.005f, -1.0f, true), CR::PASO_SIGUE);
}

TEST(Laterales, StatesWithoutMeaningFailWithTheirCodesAndPipesWithoutEmittersCalculate) {
    // A stretch with no outflow (outlet velocity equal to the inlet's) has no
    // length equation to solve for its constant.
    {
        Lateral lat(2, {kGotero}, {0.0f, 0.0f}, 15.0f, 0.0f, 0.0f);
        G2::ASIGNA_VEL1CR(1, 0.5f);
        G2::ASIGNA_VEL2CR(1, 0.5f);
        G2::ASIGNA_REY1CR(1, 6800.0f);
        G2::ASIGNA_REY2CR(1, 6800.0f);
        bool cambio = false;
        CR::CALC_F0_M(1, cambio);
        std::int32_t ms = 0;
        F::CALCULO_CINI(1, ms);
        EXPECT_EQ(ms, -26);
    }
    // No pressure at the inlet: no pressurised answer, and the run says so.
    {
        Lateral lat(2, {kGotero}, {0.0f, 0.0f}, -3.0f, 0.0f, 0.0f);
        EXPECT_EQ(lat.Resuelve(), -25);
    }
    // An end pressure above the start's: the water enters at the end and
    // leaves at the start what the emitters do not take.
    {
        Lateral lat(1, {kGotero}, {0.0f, 0.0f}, 10.0f, 30.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0);
        const auto leyes = Leyes(lat);
        const double q0 = Dispara(-1e-1, 1e-3, [&](double q) { return Integra(lat, leyes, 10.0, q).p - 30.0; });
        ASSERT_LT(q0, 0.0);
        EXPECT_NEAR(lat.Q(1), q0, 0.01 * std::fabs(q0));
        EXPECT_NEAR(lat.Q(2), Integra(lat, leyes, 10.0, q0).q, 0.01 * std::fabs(q0));
    }
    // A stretch without emitters has no length equation for its constant,
    // yet the lateral calculates as a pipe that gives no water: a dead end
    // of it carries nothing, with the inlet's pressure at its end.
    {
        Tramo ciego = kGotero;
        ciego.kd = 0.0f;
        Lateral lat(2, {ciego}, {0.0f, 0.0f}, 15.0f, 0.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0);
        EXPECT_EQ(lat.Q(1), 0.0f);
        EXPECT_EQ(lat.Q(2), 0.0f);
        EXPECT_NEAR(lat.P(2), 15.0f, 1e-4f);
    }
    // As the stretch editor opens (no emitter, coefficient and exponent 0)
    // it is the same pipe.
    {
        const Tramo abierto{0.0f, 0.5f, 0.0f, 0.0136f, 20.0f};
        Lateral lat(2, {abierto}, {0.0f, 0.0f}, 15.0f, 0.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0);
        EXPECT_EQ(lat.Q(1), 0.0f);
        EXPECT_NEAR(lat.P(2), 15.0f, 1e-4f);
    }
    // An exponent of 0: every emitter gives its coefficient whatever its
    // pressure, so the dead end takes in the lateral's whole emission.
    {
        Tramo constante = kGotero;
        constante.x = 0.0f;
        Lateral lat(2, {constante}, {0.0f, 0.0f}, 15.0f, 0.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0);
        const double q = static_cast<double>(constante.kd) / constante.e * constante.l;
        EXPECT_NEAR(lat.Q(1), q, 1e-4 * q);
        const auto leyes = Leyes(lat);
        EXPECT_NEAR(lat.P(2), Integra(lat, leyes, 15.0, q).p, 0.01);
    }
    // Between two heads it carries the through-flow of a pipe: its law's
    // loss over its length is the head difference.
    {
        Tramo ciego = kGotero;
        ciego.kd = 0.0f;
        Lateral lat(1, {ciego}, {0.0f, 0.0f}, 15.0f, 14.0f, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0);
        EXPECT_FLOAT_EQ(lat.Q(1), lat.Q(2));
        const double a = 3.1415927 * 0.25 * 0.0136 * 0.0136;
        const double u = lat.Q(1) / a;
        const double perdida = G2::FI0_CR(1) * std::pow(u, G2::M_CR(1)) / (2.0 * 9.81 * 0.0136) * 20.0;
        EXPECT_NEAR(perdida, 1.0, 0.01);
    }
}

TEST(Laterales, SteepLongAndThroughFlowLateralsMatchAFineStepIntegration) {
    // "Gotero 2 l/h" and a 4 l/h emitter every 0.5 m on 40 and 23.5 mm
    // laterals. Steep descents raise the pressure far downstream, so the
    // profile's constant lies far above where the search for it starts; long
    // laterals between two heads carry flow through their end, so the
    // constant is below 0; between close heads the water enters at both ends
    // and the end's flow is below 0. None ends in a stalled or circling
    // Newton step.
    const float kd2 = 1.76e-7f, kd4 = 3.52e-7f;
    const struct {
        const char* nombre;
        int clase;
        Tramo t;
        float cotaIni, cotaFin, h1, h2;
    } casos[] = {
        {"dead end down 40 m", 2, {kd2, 0.5f, 0.5f, 0.04f, 185.0f}, 90, 50, 130, 0},
        {"dead end down 90 m", 2, {kd2, 0.5f, 0.5f, 0.04f, 195.0f}, 90, 0, 120, 0},
        {"dead end flat, 23.5 mm", 2, {kd4, 0.5f, 0.5f, 0.0235f, 200.0f}, 90, 90, 120, 0},
        {"two heads 47 and 22 m, 500 m", 1, {kd4, 0.5f, 0.5f, 0.04f, 500.0f}, 0, 0, 47, 22},
        {"two heads 40 and 20 m, 150 m", 1, {kd2, 0.5f, 0.5f, 0.04f, 150.0f}, 0, 0, 40, 20},
        // Heads too close for the water to reach the end: it is fed from both.
        {"two heads 30 and 29 m, 500 m", 1, {kd4, 0.5f, 0.5f, 0.04f, 500.0f}, 0, 0, 30, 29},
        {"two heads 141.5 and 140 m, 500 m", 1, {kd4, 0.5f, 0.5f, 0.04f, 500.0f}, 93, 88, 141.455f, 139.988f},
    };
    for (const auto& c : casos) {
        Lateral lat(c.clase, {c.t}, {c.cotaIni, c.cotaFin}, c.h1, c.h2, 0.0f);
        ASSERT_EQ(lat.Resuelve(), 0) << c.nombre;
        const auto leyes = Leyes(lat);
        const double p0 = lat.P(1);
        const double pFin = lat.P(2);
        const double q0 =
            c.clase == 2 ? Dispara(1e-6, 1e-1, [&](double q) { return Integra(lat, leyes, p0, q).q; })
                         : Dispara(1e-6, 1e-1, [&](double q) { return Integra(lat, leyes, p0, q).p - pFin; });
        const Extremo fin = Integra(lat, leyes, p0, q0);
        std::printf("%s: inlet %.6g l/s (integration %.6g), end pressure %.6g m (integration %.6g), end flow "
                    "%.6g l/s (integration %.6g)\n",
                    c.nombre, lat.Q(1) * 1000.0, q0 * 1000.0, lat.P(2), fin.p, lat.Q(2) * 1000.0, fin.q * 1000.0);
        EXPECT_NEAR(lat.Q(1), q0, 0.01 * q0) << c.nombre;
        EXPECT_NEAR(lat.P(2), fin.p, 0.01 * fin.p) << c.nombre;
        if (c.clase == 1) {
            EXPECT_NEAR(lat.Q(2), fin.q, 0.01 * q0) << c.nombre;
        }
        if (c.h1 - c.h2 < 2.0f) {
            EXPECT_LT(lat.Q(2), 0.0f) << c.nombre;
        }
    }
}

namespace {

// Whether stretch j holds the law of its own mean Reynolds number (the mean of
// the sizes at its ends), or one across the boundary it lies near.
bool LeyDeSuFlujo(Lateral& lat, int j, Tramo t) {
    const double a = 3.1415927 * 0.25 * t.d * t.d;
    const double rey = 0.5 * (std::fabs(lat.Q(j)) + std::fabs(lat.Q(j + 1))) / a * t.d / 1.0e-6;
    const float m = G2::M_CR(j);
    const float propia = rey <= 2300.0 ? 1.0f : rey <= 100000.0 ? 1.75f : 1.828f;
    return m == propia || std::fabs(rey - 2300.0) <= 230.0 || std::fabs(rey - 100000.0) <= 10000.0;
}

struct CasoDibujado {
    const char* nombre;
    int clase;
    std::vector<Tramo> tramos;
    std::vector<float> cotas;
    float h1, h2, qFin;
};

// Solves each case and checks it against the fine-step integration under the
// laws the solver chose, each of which must be its stretch's own.
void CompruebaDibujados(const std::vector<CasoDibujado>& casos) {
    for (const auto& c : casos) {
        Lateral lat(c.clase, c.tramos, c.cotas, c.h1, c.h2, c.qFin);
        ASSERT_EQ(lat.Resuelve(), 0) << c.nombre;
        const int n = lat.N();
        for (int j = 1; j <= n; ++j)
            EXPECT_TRUE(LeyDeSuFlujo(lat, j, c.tramos[static_cast<std::size_t>(j - 1)]))
                << c.nombre << ": stretch " << j << " holds M " << G2::M_CR(j);
        const auto leyes = Leyes(lat);
        const double p0 = lat.P(1), pFin = lat.P(n + 1);
        // The far end's miss rises with the inlet flow.
        const auto falta = [&](double q) {
            const Extremo e = Integra(lat, leyes, p0, q);
            return c.clase == 2 ? e.q - c.qFin : pFin - e.p;
        };
        double lo = c.clase == 2 ? c.qFin : -0.1, hi = 0.1;
        for (int it = 0; it < 60; ++it)
            (falta(0.5 * (lo + hi)) < 0 ? lo : hi) = 0.5 * (lo + hi);
        const double q0 = 0.5 * (lo + hi);
        const Extremo fin = Integra(lat, leyes, p0, q0);
        const double escala = std::max(std::fabs(q0), std::fabs(fin.q));
        std::printf("%s: inlet %.6g l/s (integration %.6g), end %.6g l/s (%.6g), end pressure %.6g m (%.6g)\n",
                    c.nombre, lat.Q(1) * 1000.0, q0 * 1000.0, lat.Q(n + 1) * 1000.0, fin.q * 1000.0, lat.P(n + 1),
                    fin.p);
        EXPECT_NEAR(lat.Q(1), q0, 0.01 * escala) << c.nombre;
        if (c.clase == 2)
            EXPECT_NEAR(lat.P(n + 1), fin.p, std::max(0.01 * fin.p, 0.05)) << c.nombre;
        else
            EXPECT_NEAR(lat.Q(n + 1), fin.q, 0.01 * escala) << c.nombre;
    }
}

// Emitters of 1, 2 and 4 l/h at 10 m (x 0.5).
constexpr float kKd1 = 8.78e-8f, kKd2 = 1.76e-7f, kKd4 = 3.51e-7f;

} // namespace

TEST(Laterales, AFlowThatLeavesItsFrozenLawTakesItsOwn) {
    // 2 l/h every metre on a 13.6 mm lateral fed at 50.35 m: the law seen to
    // alternate early, near a mean Reynolds number of 1 640, no longer holds
    // once the flow is turbulent; the answer grows smoothly with the length.
    std::vector<CasoDibujado> casos;
    for (const float l : {300.0f, 350.0f, 400.0f, 500.0f, 600.0f})
        casos.push_back({"13.6 mm, every metre", 2, {{kKd2, 1.0f, 0.5f, 0.0136f, l}}, {90, 90}, 140.35f, 0, 0});
    CompruebaDibujados(casos);
}

TEST(Laterales, BetweenTwoHeadsAsUsersDrawThem) {
    const Tramo t40{kKd2, 0.5f, 0.5f, 0.04f, 150.0f};
    Tramo cien = t40, cincuenta = t40;
    cien.l = 100.0f;
    cincuenta.l = 50.0f;
    CompruebaDibujados({
        // The end's head above the start's: the water enters at the end.
        {"drawn from the lower head, 30 m up", 1, {t40}, {100, 130}, 130, 140, 0},
        {"drawn from the lower head, level", 1, {t40}, {140, 140}, 143, 145, 0},
        // Heads a centimetre and a millimetre apart: fed from both ends.
        {"heads 1 cm apart", 1, {t40}, {140, 140.99f}, 143, 142.99f, 0},
        {"heads 1 mm apart", 1, {t40}, {140, 140.999f}, 143, 142.999f, 0},
        // A bend whose sub-node lies low: the water turns in either stretch.
        {"two stretches, turning in the last", 1, {cien, cincuenta}, {95, 90, 93}, 139.5f, 139.2f, 0},
        {"two stretches, turning in the first", 1, {cincuenta, cien}, {95, 90, 93}, 139.5f, 139.2f, 0},
        {"three stretches between equal heads", 1, {cincuenta, cincuenta, cincuenta}, {95, 90, 92, 95}, 139.5f,
         139.5f, 0},
        // Climbing 11,5 m over 93,6 m of 39,6 mm, about 5,7 l/h every
        // 1,23 m: friction costs a few decimetres, and a miss of the end
        // pressure small beside the pressure is a few hundredths of the flow.
        {"climbing, friction a few decimetres", 1, {{4.60695162e-07f, 1.2315315f, 0.53748244f, 0.0396437012f, 93.5879822f}},
         {100, 111.540451f}, 119.444778f, 119.282005f, 0},
    });
    // Between two trunk junctions of the example, N2 and N4: 4 l/h every
    // 0,5 m over 200 m, 2 l/h over a few metres.
    std::vector<CasoDibujado> troncales;
    troncales.push_back({"N2 to N4, 4 l/h, 200 m", 1, {{kKd4, 0.5f, 0.5f, 0.04f, 200.0f}}, {93, 88}, 141.455f,
                         139.988f, 0});
    for (const float l : {0.5f, 5.0f, 20.0f, 40.0f})
        troncales.push_back(
            {"N2 to N4, 2 l/h, short", 1, {{kKd2, 0.5f, 0.5f, 0.04f, l}}, {93, 88}, 141.455f, 139.988f, 0});
    CompruebaDibujados(troncales);
}

TEST(Laterales, ALawThatFlipsBetweenTwoHeadsStaysAtTheRegimeOfTheMean) {
    // 2 l/h every 0,5 m over 50 m of 13,6 mm, level, from a pond at 143 m to
    // one at 142,82 m or 143,19 m: under the laminar law the answer's mean
    // Reynolds number lies above 2 300, under Blasius below, each well outside
    // the band round the boundary. The law is that of the mean of the two
    // numbers, and the answer the integration's under it.
    const Tramo t{kKd2, 0.5f, 0.5f, 0.0136f, 50.0f};
    const double area = 3.1415927 * 0.25 * t.d * t.d;
    for (const float h2 : {142.82f, 143.19f}) {
        SCOPED_TRACE(h2);
        Lateral lat(1, {t}, {140, 140}, 143.0f, h2, 0);
        ASSERT_EQ(lat.Resuelve(), 0);
        const double p0 = lat.P(1), pFin = lat.P(2);
        // The integration's answer under a law, and its mean Reynolds number.
        struct Respuesta {
            double q0, qFin, rey;
        };
        const auto bajo = [&](double fi0, double m) {
            const std::vector<std::pair<double, double>> leyes{{fi0, m}};
            double lo = -0.1, hi = 0.1;
            for (int it = 0; it < 80; ++it) {
                const double mid = 0.5 * (lo + hi);
                (pFin - Integra(lat, leyes, p0, mid).p < 0 ? lo : hi) = mid;
            }
            const Extremo e = Integra(lat, leyes, p0, lo);
            return Respuesta{lo, e.q, 0.5 * (std::fabs(lo) + std::fabs(e.q)) / area * t.d / 1.0e-6};
        };
        const Respuesta laminar = bajo(64 * 1.01e-6 / t.d, 1.0);
        const Respuesta blasius = bajo(Blasius(t.d), 1.75);
        std::printf("end head %.2f: laminar answer at a mean Reynolds number of %.0f, Blasius at %.0f\n", h2,
                    laminar.rey, blasius.rey);
        ASSERT_GT(laminar.rey, 2530.0);
        ASSERT_LT(blasius.rey, 2070.0);
        const bool esLaminar = 0.5 * (laminar.rey + blasius.rey) <= 2300.0;
        const Respuesta& ref = esLaminar ? laminar : blasius;
        EXPECT_EQ(G2::M_CR(1), esLaminar ? 1.0f : 1.75f);
        const double escala = std::max(std::fabs(ref.q0), std::fabs(ref.qFin));
        EXPECT_NEAR(lat.Q(1), ref.q0, 0.01 * escala);
        EXPECT_NEAR(lat.Q(2), ref.qFin, 0.01 * escala);
    }
}

TEST(Laterales, ALawThatFlipsInOneOfTwoStretchesWeighsTheAnswersThatDifferInItAlone) {
    // Two stretches of 21 m of 12,5 mm dipping 2,9 m between heads 4 cm
    // apart, fed from both ends: the first stretch stays laminar; under the
    // laminar law the second one's answer lies at a mean Reynolds number
    // above 2 530, under Blasius below 2 070. Its law is that of the mean of
    // those two answers' numbers (the first stretch laminar in both), and the
    // flows the integration's under it.
    const Tramo t{4.03722737e-07f, 1.21462723f, 0.460972932f, 0.0124908301f, 20.9894809f};
    Lateral lat(1, {t, t}, {100, 97.1327656f, 98.8959238f}, 139.949593f, 139.993425f, 0);
    ASSERT_EQ(lat.Resuelve(), 0);
    const double p0 = lat.P(1), pFin = lat.P(3);
    const double area = 3.1415927 * 0.25 * t.d * t.d;
    const auto rey = [&](double a, double b) { return 0.5 * (std::fabs(a) + std::fabs(b)) / area * t.d / 1.0e-6; };
    const std::pair<double, double> laminar{64 * 1.01e-6 / t.d, 1.0}, blasius{Blasius(t.d), 1.75};
    struct Respuesta {
        double q0, q1, q2;
    };
    const auto bajo = [&](std::pair<double, double> segunda) {
        const std::vector<std::pair<double, double>> leyes{laminar, segunda};
        marcha::CasoA c;
        c.clase = 1;
        c.tramos = {{t.kd, t.e, t.x, t.d, t.l}, {t.kd, t.e, t.x, t.d, t.l}};
        c.cotas = {lat.Cota(1), lat.Cota(2), lat.Cota(3)};
        const std::vector<marcha::Ley> l{{laminar.first, laminar.second}, {segunda.first, segunda.second}};
        double lo = -0.01, hi = 0.01;
        for (int it = 0; it < 80; ++it) {
            const double mid = 0.5 * (lo + hi);
            (pFin - Integra(lat, leyes, p0, mid).p < 0 ? lo : hi) = mid;
        }
        const marcha::Marcha m = marcha::Marchar(c, l, p0, lo);
        return Respuesta{lo, m.qs[1], m.qs[2]};
    };
    const Respuesta conLaminar = bajo(laminar), conBlasius = bajo(blasius);
    const double r1 = rey(conLaminar.q1, conLaminar.q2), r2 = rey(conBlasius.q1, conBlasius.q2);
    std::printf("second stretch: laminar answer at a mean Reynolds number of %.0f, Blasius at %.0f\n", r1, r2);
    ASSERT_GT(r1, 2530.0);
    ASSERT_LT(r2, 2070.0);
    // The first stretch's laminar law fits both answers' flows (in the band
    // round the boundary under Blasius in the second).
    ASSERT_LT(rey(conLaminar.q0, conLaminar.q1), 2300.0);
    ASSERT_LT(rey(conBlasius.q0, conBlasius.q1), 2530.0);
    const bool esLaminar = 0.5 * (r1 + r2) <= 2300.0;
    const Respuesta& ref = esLaminar ? conLaminar : conBlasius;
    EXPECT_EQ(G2::M_CR(1), 1.0f);
    EXPECT_EQ(G2::M_CR(2), esLaminar ? 1.0f : 1.75f);
    const double escala = std::max(std::fabs(ref.q0), std::fabs(ref.q2));
    EXPECT_NEAR(lat.Q(1), ref.q0, 0.01 * escala);
    EXPECT_NEAR(lat.Q(3), ref.q2, 0.01 * escala);
}

TEST(Laterales, FedFromOneEndAsUsersDrawThem) {
    Tramo corto{kKd2, 0.5f, 0.5f, 0.04f, 5.0f};
    std::vector<CasoDibujado> casos;
    for (const float l : {0.5f, 2.0f, 20.0f}) {
        corto.l = l;
        casos.push_back({"short, 40 mm", 2, {corto}, {90, 90}, 140.35f, 0, 0});
    }
    casos.push_back({"short, 20 mm", 2, {{kKd2, 0.5f, 0.5f, 0.02f, 5.0f}}, {90, 90}, 140.35f, 0, 0});
    casos.push_back(
        {"two short slow stretches, 32 mm", 2, {{kKd1, 0.5f, 0.5f, 0.032f, 10.0f}, {kKd1, 0.5f, 0.5f, 0.032f, 10.0f}},
         {0, 0, 0}, 20, 0, 0});
    casos.push_back({"two short stretches, 25 mm", 2,
                     {{kKd2, 0.5f, 0.5f, 0.025f, 10.0f}, {1.7568e-7f, 0.5f, 0.5f, 0.025f, 10.0f}}, {0, 0, 0}, 20, 0, 0});
    for (const float e : {0.6f, 1.0f})
        casos.push_back({"downhill from a pond", 2, {{kKd2, e, 0.5f, 0.04f, 150.0f}}, {140, 120}, 143, 0, 0});
    casos.push_back({"16 mm falling 15 m", 2, {{kKd2, 0.5f, 0.5f, 0.0136f, 100.0f}}, {140, 125}, 143, 0, 0});
    casos.push_back({"a 30 % fall from 3 m", 2, {{kKd2, 0.5f, 0.5f, 0.04f, 212.0f}}, {140, 76.4f}, 143, 0, 0});
    // Dead ends that climb: a fast flow in a narrow lateral loses tens of
    // metres, not a few.
    casos.push_back({"climbing 20 m, 16 mm", 2, {{kKd4, 1.0f, 0.5f, 0.016f, 214.1f}}, {0, 20}, 153.4f, 0, 0});
    casos.push_back({"climbing 0.2 m, 16 mm", 2, {{kKd4, 1.0f, 0.5f, 0.016f, 214.1f}}, {0, 0.2f}, 153.4f, 0, 0});
    casos.push_back({"climbing 5 m, 23.5 mm", 2, {{3.52e-7f, 0.5f, 0.5f, 0.0235f, 200.0f}}, {90, 95}, 140.35f, 0, 0});
    // A dead end with a demand: the end delivers it, no more.
    casos.push_back(
        {"dead end with a demand", 2, {{7.344e-7f, 0.64f, 0.476f, 0.0189f, 162.43f}}, {100, 93.838f}, 127.19f, 0, 1.827e-4f});
    // Falling 40 m over 300 m of 14 mm with a fast inflow: friction takes the
    // whole pressure a third of the way down and the fall gives it back. The
    // inlet flow meeting the end lies within a few parts in ten million of
    // one whose water loses its pressure, finer than the flows are stored: the
    // end pressure is the answer's own, not that of a march from the stored
    // inlet flow.
    casos.push_back({"falling 40 m, pressure all but gone mid-way", 2,
                     {{4.66776968e-07f, 0.35910291f, 0.527455533f, 0.0144447766f, 302.83293f}}, {100, 59.4627124f},
                     112.521962f, 0, 0});
    casos.push_back({"falling 50 m, pressure all but gone mid-way, a demand", 2,
                     {{2.2740363e-07f, 0.391721093f, 0.526763644f, 0.0120047668f, 383.177945f}}, {100, 50.1210373f},
                     124.763025f, 0, 8.52057565e-06f});
    CompruebaDibujados(casos);
}
