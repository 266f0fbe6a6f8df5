// The extended-period step: pond levels from their volume balance, the
// repeated solutions, the cut of the step at a pond's zero-flow level, and
// the refusal of arguments the step has no arrays for. The steady-state
// routine is replaced by small stand-ins whose flows are known exactly.
#include "draliv.h"
#include "reloj.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace DM = solver::DRALIVMOD;

namespace {

// The stand-in's view of one solution: the working node rows (type, head,
// consumption) with R rows, and the call number.
struct Solucion {
    float* nodos;
    int filas;
    int llamada;
    float& Tipo(int i) { return nodos[i - 1]; }
    float& Altura(int i) { return nodos[filas + i - 1]; }
    float& Consumo(int i) { return nodos[2 * filas + i - 1]; }
};

std::function<int(Solucion&)> g_red; // returns the status of the run
int g_llamadas = 0;

void VorsolFalso(std::int32_t* PARAM_A, float*, float* NODOS, float*, float*, float*, float*, float*, float*,
                 float*, float*, float*, float*, std::int32_t*, std::int32_t*, float*, std::int32_t* TIEMPO,
                 std::int32_t* ITERACION, std::int32_t* MS, std::int32_t* INFMS) {
    ++g_llamadas;
    Solucion s{NODOS, PARAM_A[7], g_llamadas};
    *MS = g_red(s);
    *INFMS = *MS != 0 ? 77 : 0;
    *ITERACION = 3;
    *TIEMPO = 0;
}

double g_reloj = 0.0;
double RelojFalso() {
    return g_reloj += 1.5;
}

// A step of a network with NUMNODOS ordinary nodes and the given ponds
// (level, apex, tan), arrays sized as the caller's would be.
struct Paso {
    float INCT = 3600.0f;
    std::int32_t NUMBALSAS = 0;
    std::int32_t PARAM_A[22] = {1, 50, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    float PARAM_B[8] = {1e-3f, 1000.0f, 9.81f, 1e-4f, 1e-3f, 0.0f, 1.0f, 1e-5f};
    std::vector<float> NODOS, HIDR_REG, LOS_TUBOS{0}, LAS_BOMBAS{0}, LAS_VALVULAS{0}, BALSAS, PSING{0};
    std::int32_t TIEMPO = -1, ITERACIONES = -1, MS = -1, INFMS = -1;

    Paso(std::vector<std::array<float, 3>> nodos, std::vector<std::array<float, 3>> balsas) {
        const int n = static_cast<int>(nodos.size());
        PARAM_A[7] = n;
        NODOS.assign(static_cast<std::size_t>(4 * n), 0.0f);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                NODOS[static_cast<std::size_t>(k * n + i)] = nodos[static_cast<std::size_t>(i)][k];
        NUMBALSAS = static_cast<std::int32_t>(balsas.size());
        const int b = NUMBALSAS;
        BALSAS.assign(static_cast<std::size_t>(5 * std::max(b, 1)), 0.0f);
        for (int i = 0; i < b; ++i) {
            const auto& x = balsas[static_cast<std::size_t>(i)];
            BALSAS[static_cast<std::size_t>(i)] = x[0];         // level
            BALSAS[static_cast<std::size_t>(4 * b + i)] = x[1]; // apex
            BALSAS[static_cast<std::size_t>(3 * b + i)] = x[2]; // tan
        }
        HIDR_REG.assign(8, 0.0f);
    }
    float& Nodo(int i, int k) { return NODOS[static_cast<std::size_t>((k - 1) * PARAM_A[7] + i - 1)]; }
    float& Balsa(int i, int k) { return BALSAS[static_cast<std::size_t>((k - 1) * NUMBALSAS + i - 1)]; }

    void Llama() {
        solver::DRALIV(&INCT, &NUMBALSAS, PARAM_A, PARAM_B, NODOS.data(), HIDR_REG.data(), LOS_TUBOS.data(),
                       LAS_BOMBAS.data(), LAS_VALVULAS.data(), BALSAS.data(), PSING.data(), &TIEMPO,
                       &ITERACIONES, &MS, &INFMS);
    }
};

class Draliv : public ::testing::Test {
  protected:
    void SetUp() override {
        g_llamadas = 0;
        DM::FIJAR_VORSOL(&VorsolFalso);
        g_reloj = 0.0;
        solver::RELOJ::FIJAR_FUENTE(&RelojFalso);
    }
    void TearDown() override {
        DM::FIJAR_VORSOL(nullptr);
        solver::RELOJ::FIJAR_FUENTE(nullptr);
        g_red = nullptr;
    }
};

// One reservoir (node 1) beside one pond (row 2): the pond takes `caudal(h)`
// from the reservoir at pond head h; as a known-consumption row it shows
// `cero` as its head.
void RedDeUnaBalsa(std::function<float(float)> caudal, float cero) {
    g_red = [caudal, cero](Solucion& s) {
        if (s.Tipo(2) == 1.0f) {
            s.Consumo(2) = caudal(s.Altura(2));
        } else {
            s.Altura(2) = cero;
            s.Consumo(2) = 0.0f;
        }
        s.Consumo(1) = -s.Consumo(2);
        return 0;
    };
}

} // namespace

TEST(Balsas, ConeVolumeAndSignedCubeRoot) {
    // 45° wall, 2 m of water, 180 m³ more: 5.6450 m above the apex.
    EXPECT_NEAR(DM::ALTURA_TRAS_VOLUMEN(2.0f, 180.0f, 1.0f), 5.6450f, 5e-5f);
    EXPECT_NEAR(DM::ALTURA_TRAS_VOLUMEN(2.0f, 0.0f, 0.5f), 2.0f, 1e-6f);
    // Emptied past the apex: a level below it.
    EXPECT_NEAR(DM::ALTURA_TRAS_VOLUMEN(1.0f, -3.1416f * 2.0f / 3.0f, 1.0f), -1.0f, 1e-5f);
}

TEST_F(Draliv, ConstantInflowRaisesTheConeByItsVolume) {
    RedDeUnaBalsa([](float) { return 0.05f; }, 0.0f);
    // The pond is the only known head; node 1 injects 0.05 m³/s beside it.
    Paso p({{2.0f, 0.0f, -0.05f}}, {{102.0f, 100.0f, 1.0f}});
    p.Llama();
    ASSERT_EQ(p.MS, 0);
    EXPECT_EQ(p.ITERACIONES, 1);
    EXPECT_EQ(g_llamadas, 2);
    EXPECT_EQ(p.INCT, 3600.0f);
    EXPECT_NEAR(p.Balsa(1, 1) - 100.0f, 5.6450f, 1e-4f);
    EXPECT_FLOAT_EQ(p.Balsa(1, 2), 0.05f);
    EXPECT_NEAR(p.Balsa(1, 3), 180.0f, 1e-3f);
    EXPECT_NEAR(p.Nodo(1, 4), -180.0f, 1e-3f); // volume over the step
    EXPECT_EQ(p.PARAM_A[7], 1);
    // The processor time comes back in whole seconds.
    EXPECT_EQ(p.TIEMPO, 1);
}

// A pond filled from a reservoir at a flow that falls as it rises: the step
// ends with the flow of the level it gives (the network solved at that
// level), not with the flow of the level a fraction of a millimetre off that
// its last pass solved; the levels given hold the step's volume.
TEST_F(Draliv, TheStepEndsWithTheFlowOfTheLevelItGives) {
    const auto caudal = [](float h) { return 0.02f * (110.0f - h); };
    RedDeUnaBalsa(caudal, 110.0f);
    Paso p({{1.0f, 112.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}});
    p.INCT = 600.0f;
    p.Llama();
    ASSERT_EQ(p.MS, 0);
    EXPECT_EQ(p.INCT, 600.0f);
    EXPECT_GT(p.Balsa(1, 1), 102.0f);
    EXPECT_EQ(p.Balsa(1, 2), caudal(p.Balsa(1, 1)));
    const float z = p.Balsa(1, 1) - 100.0f;
    EXPECT_NEAR(3.1416f / 3.0f * (z * z * z - 8.0f), p.Balsa(1, 3), 1e-3f * p.Balsa(1, 3));
}

TEST_F(Draliv, WithoutPondsTheStepSolvesTwiceAndKeepsItsLength) {
    // A reservoir feeding a known consumption; a no-condition node keeps the
    // flow of the first solution.
    g_red = [](Solucion& s) {
        s.Consumo(1) = -0.02f;
        s.Altura(2) = 37.5f;
        s.Consumo(3) = 0.125f;
        return 0;
    };
    Paso p({{1.0f, 40.0f, 0.0f}, {2.0f, 0.0f, 0.02f}, {4.0f, 0.0f, 0.0f}}, {});
    p.INCT = 600.0f;
    p.Llama();
    ASSERT_EQ(p.MS, 0);
    EXPECT_EQ(g_llamadas, 2);
    EXPECT_EQ(p.ITERACIONES, 1);
    EXPECT_EQ(p.INCT, 600.0f);
    EXPECT_FLOAT_EQ(p.Nodo(1, 4), -12.0f);
    EXPECT_FLOAT_EQ(p.Nodo(2, 4), 12.0f);
    EXPECT_FLOAT_EQ(p.Nodo(3, 4), 0.125f);
    EXPECT_FLOAT_EQ(p.Nodo(2, 2), 37.5f);
}

TEST_F(Draliv, APondReachingItsZeroFlowLevelCutsTheStep) {
    // The pond fills at 0.05 m³/s while below 104 m and drains at the same
    // rate above it: its level would swing around 104 m. The step ends when
    // the inflow, falling evenly to zero, has raised it from 102 m to 104 m.
    RedDeUnaBalsa([](float h) { return h < 104.0f ? 0.05f : h > 104.0f ? -0.05f : 0.0f; }, 104.0f);
    Paso p({{1.0f, 110.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}});
    p.Llama();
    ASSERT_EQ(p.MS, 0);
    const float esperado = 2.0f * 3.1416f * (64.0f - 8.0f) / (3.0f * 0.05f);
    EXPECT_NEAR(p.INCT, esperado, 1e-4f * esperado);
    EXPECT_LT(p.INCT, 3600.0f);
    EXPECT_NEAR(p.Balsa(1, 1), 104.0f, 1e-3f);
    EXPECT_EQ(p.Balsa(1, 2), 0.0f);
    EXPECT_EQ(p.ITERACIONES, 3);
    EXPECT_EQ(g_llamadas, 5); // first, three passes and the zero-flow run
}

TEST_F(Draliv, AStopAtOrBeyondTheStepsEndNeverLengthensIt) {
    // The same swing around 104 m, but solved without flow the pond shows
    // the level of its stop at 106 m: more water than the step brings at a
    // flow falling from 0.05 m³/s to zero. The step keeps its length and the
    // level settles near 104 m.
    for (const float cero : {106.0f, 104.0f + 1e-7f}) {
        SCOPED_TRACE(cero);
        RedDeUnaBalsa([](float h) { return h < 104.0f ? 0.05f : h > 104.0f ? -0.05f : 0.0f; }, cero);
        Paso p({{1.0f, 110.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}});
        p.INCT = 2000.0f; // shorter than the 2 345 s to 104 m
        p.Llama();
        // At its full inflow it gets there sooner: the step may stop there.
        EXPECT_LE(p.INCT, 2000.0f);
        EXPECT_TRUE(p.MS == 0 || p.MS == solver::estado::ENTRADA_NO_VALIDA) << p.MS;
        EXPECT_EQ(p.PARAM_A[7], 1);
    }
}

TEST_F(Draliv, APondDrawnPastItsApexEndsTheStepNamingIt) {
    // 8.4 m³ above the apex of pond 2. It gives 0.05 m³/s from the start, or
    // only from the first pass on (its start flow alone would leave water).
    struct Caso {
        const char* nombre;
        float inicio;
    };
    for (const Caso c : {Caso{"from the start", 0.05f}, Caso{"from the first pass", 0.001f}}) {
        SCOPED_TRACE(c.nombre);
        g_llamadas = 0;
        g_red = [c](Solucion& s) {
            s.Consumo(2) = 0.01f;
            s.Consumo(3) = s.llamada == 1 ? -c.inicio : -0.05f;
            s.Consumo(1) = -(s.Consumo(2) + s.Consumo(3));
            return 0;
        };
        Paso p({{1.0f, 110.0f, 0.0f}}, {{52.0f, 50.0f, 1.0f}, {102.0f, 100.0f, 1.0f}});
        p.Llama();
        EXPECT_EQ(p.MS, DM::BALSA_AGOTADA);
        EXPECT_EQ(p.INFMS, 2);
        EXPECT_EQ(p.PARAM_A[7], 1);
        EXPECT_EQ(p.Balsa(2, 1), 102.0f); // the caller's level is not touched
        // Run dry only once solved at its apex, where it gives the least, and
        // with pond 1's level settled: its first solution moved it from the
        // step's start, so one more solution is needed in both cases.
        EXPECT_EQ(g_llamadas, 3);
    }
}

TEST_F(Draliv, APondWhoseFlowFallsWithItsLevelKeepsWaterItsStartFlowWouldTake) {
    // 8.38 m³ above the apex; it gives 0.05 m³/s at the start and, as another
    // pond would take over, less as it empties: in proportion to its water.
    // At its start flow 300 s would take 15 m³; under the step's trapezoidal
    // balance it keeps 0.464 m³, 0.762 m above its apex.
    RedDeUnaBalsa([](float h) { return -0.05f * std::pow((h - 100.0f) / 2.0f, 3.0f); }, 100.0f);
    Paso p({{1.0f, 110.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}});
    p.INCT = 300.0f;
    p.Llama();
    ASSERT_EQ(p.MS, 0);
    EXPECT_EQ(p.INCT, 300.0f);
    const double v = 8.3776 * (1.0 - 150.0 * 0.05 / 8.3776) / (1.0 + 150.0 * 0.05 / 8.3776);
    EXPECT_NEAR(p.Balsa(1, 1) - 100.0f, std::cbrt(3.0 * v / 3.1416), 2e-3);
}

TEST_F(Draliv, ASwingFromZeroStartFlowNeverLengthensTheStepAndEnds) {
    // Pond 2 starts without flow and then swings around 104 m; pond 1 takes a
    // steady inflow so that the balance is not empty.
    g_red = [](Solucion& s) {
        s.Consumo(2) = 0.01f;
        if (s.Tipo(3) == 1.0f)
            s.Consumo(3) = s.llamada == 1 ? 0.0f : s.Altura(3) < 104.0f ? 0.05f : -0.05f;
        else {
            s.Altura(3) = 104.0f;
            s.Consumo(3) = 0.0f;
        }
        s.Consumo(1) = -(s.Consumo(2) + s.Consumo(3));
        return 0;
    };
    Paso p({{1.0f, 110.0f, 0.0f}}, {{52.0f, 50.0f, 1.0f}, {102.0f, 100.0f, 1.0f}});
    p.Llama();
    EXPECT_LE(p.INCT, 3600.0f);
    // Drained at 0.05 m³/s the small pond would give more than it holds.
    EXPECT_TRUE(p.MS == 0 || p.MS == solver::estado::ENTRADA_NO_VALIDA || p.MS == DM::BALSA_AGOTADA) << p.MS;
    EXPECT_LE(p.ITERACIONES, DM::MAX_PASADAS);
    EXPECT_EQ(p.PARAM_A[7], 1);
}

TEST_F(Draliv, TwoPondsThatMeetWithinTheStepKeepTheirWater) {
    // Two cones (45° walls, apexes at 100 m) at 2 m and 5 m that only
    // exchange water, 0,01 m³/s per metre of difference: they stand within a
    // centimetre of each other after some 5 h. Over steps of a few minutes up
    // to 11 days, each level agrees with the volume the step gives the pond,
    // the two hold what they held, and the step is never lengthened.
    g_red = [](Solucion& s) {
        if (s.Tipo(2) == 1.0f && s.Tipo(3) == 1.0f) {
            s.Consumo(2) = 0.01f * (s.Altura(3) - s.Altura(2));
        } else {
            // A pond solved without flow stands at the other's level.
            const int sin = s.Tipo(2) == 1.0f ? 3 : 2;
            s.Altura(sin) = s.Altura(5 - sin);
            s.Consumo(2) = 0.0f;
        }
        s.Consumo(3) = -s.Consumo(2);
        return 0;
    };
    const auto volumen = [](float h) { return 3.1416 / 3.0 * std::pow(static_cast<double>(h) - 100.0, 3); };
    for (const float inct : {300.0f, 3600.0f, 86400.0f, 1e6f}) {
        SCOPED_TRACE(inct);
        Paso p({{2.0f, 0.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}, {105.0f, 100.0f, 1.0f}});
        p.INCT = inct;
        const double agua = volumen(102.0f) + volumen(105.0f);
        p.Llama();
        ASSERT_EQ(p.MS, 0);
        EXPECT_LE(p.INCT, inct);
        EXPECT_NEAR(volumen(p.Balsa(1, 1)) + volumen(p.Balsa(2, 1)), agua, 0.005 * agua);
        for (int b = 1; b <= 2; ++b) {
            EXPECT_GE(p.Balsa(b, 1), 100.0f);
            const float antes = b == 1 ? 102.0f : 105.0f;
            EXPECT_LE(DM::DESCUADRE_BALSA(antes, p.Balsa(b, 1), p.Balsa(b, 3), 1.0f, 100.0f), 1.0) << b;
        }
        EXPECT_EQ(p.PARAM_A[7], 1);
    }
}

TEST_F(Draliv, LevelsThatNeverSettleEndAtTheBound) {
    // A pond whose flow drifts with every run never repeats a level.
    RedDeUnaBalsa([](float) { return 0.01f * static_cast<float>(g_llamadas % 7); }, 0.0f);
    Paso p({{1.0f, 110.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}});
    p.Llama();
    EXPECT_EQ(p.MS, solver::estado::ENTRADA_NO_VALIDA);
    // Over the whole step, then over its halves, each up to the bound.
    EXPECT_GE(p.ITERACIONES, DM::MAX_PASADAS);
    EXPECT_LE(p.ITERACIONES, ((2 << DM::MAX_TROCEOS_SIN_ASENTAR) - 1) * DM::MAX_PASADAS);
    EXPECT_EQ(p.PARAM_A[7], 1);
}

TEST_F(Draliv, AFailedSolutionEndsTheStepAndGivesTheCountBack) {
    g_red = [](Solucion& s) {
        s.Consumo(2) = 0.05f;
        s.Consumo(1) = -0.05f;
        s.Altura(1) = 999.0f; // written into the working copy only
        return s.llamada == 2 ? -24 : 0;
    };
    Paso p({{1.0f, 110.0f, 0.0f}}, {{102.0f, 100.0f, 1.0f}});
    p.Llama();
    EXPECT_EQ(p.MS, -24);
    EXPECT_EQ(p.INFMS, 77);
    EXPECT_EQ(p.PARAM_A[7], 1);
    EXPECT_EQ(p.Nodo(1, 2), 110.0f);
    EXPECT_EQ(p.Balsa(1, 1), 102.0f);
    EXPECT_FLOAT_EQ(p.Balsa(1, 2), 0.05f); // the first balance's flow
    EXPECT_EQ(p.ITERACIONES, 1);
}

TEST_F(Draliv, RefusesWhatItHasNoArraysFor) {
    g_red = [](Solucion&) { return 0; };
    for (const int slot : {14, 15, 16, 18, 19, 20, 21, 22}) {
        Paso p({{1.0f, 110.0f, 0.0f}}, {});
        p.PARAM_A[slot - 1] = 2;
        p.Llama();
        EXPECT_EQ(p.MS, solver::estado::ENTRADA_NO_VALIDA) << slot;
        EXPECT_EQ(p.INFMS, slot);
        EXPECT_EQ(p.PARAM_A[7], 1);
    }
    // Slot 17 (singular losses) is the step's own.
    Paso conPerdidas({{1.0f, 110.0f, 0.0f}}, {});
    conPerdidas.PARAM_A[16] = 0;
    conPerdidas.Llama();
    EXPECT_EQ(conPerdidas.MS, 0);
    EXPECT_EQ(g_llamadas, 2);

    const struct {
        std::int32_t balsas, nodos;
        float inct, tan;
    } malos[] = {{-1, 1, 60.0f, 1.0f}, {0, -2, 60.0f, 1.0f}, {1, 1, NAN, 1.0f}, {1, 1, 60.0f, 0.0f}};
    for (const auto& m : malos) {
        Paso p({{1.0f, 110.0f, 0.0f}}, {{102.0f, 100.0f, m.tan}});
        p.NUMBALSAS = m.balsas;
        p.PARAM_A[7] = m.nodos;
        p.INCT = m.inct;
        p.Llama();
        EXPECT_EQ(p.MS, solver::estado::ENTRADA_NO_VALIDA);
        EXPECT_EQ(p.PARAM_A[7], m.nodos);
    }
}
