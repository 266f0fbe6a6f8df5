// Element coefficients of the Newton passes and the state changes of
// hydrants, pumps and regulating valves.
#include "calc_kcd.h"
#include "calcfyp.h"
#include "fichiter.h"
#include "fin.h"
#include "global2.h"
#include "red_prueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using namespace solver::GLOBAL2;
using namespace solver::CALC_KCD;
using prueba::Red;

namespace {

constexpr double kPi = 3.14159265358979323846;

void Libera() {
    std::int32_t ms = 0, inf = 0;
    solver::TERMINAR::SALIR(ms, inf);
}

float KcLaminar(float d, float l) {
    return PI * 1000.0f * 9.81f * d * d * d * d / (128.0f * 1e-3f * l);
}

struct TuboBlasius : ::testing::Test {
    Red r;
    void SetUp() override {
        r.A[0] = 4; // Blasius
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Tubo(1, 2, 0.2f, 1000.0f);
        r.Tubo(1, 2, 0.2f, 1000.0f);
        ASSERT_EQ(r.Crea(), 0);
    }
    void TearDown() override { Libera(); }
    // Pipe 1's state before a pass; pipe 2 is kept far from the branch threshold.
    void Estado(float dh, float re, float q, float kc) {
        r.LOS_TUBOS(1, 6) = dh;
        r.LOS_TUBOS(1, 7) = re;
        r.LOS_TUBOS(1, 4) = q;
        ELEMENTOS_GRAFO[1].OTROS_DATOS[0] = kc;
        r.LOS_TUBOS(2, 6) = 1.0f;
        r.LOS_TUBOS(2, 7) = 1e5f;
    }
    float Kc() { return ELEMENTOS_GRAFO[1].OTROS_DATOS[0]; }
    float P() { return ELEMENTOS_GRAFO[1].OTROS_DATOS[1]; }
};

} // namespace

TEST_F(TuboBlasius, PerdidaNulaDaLaminarYRama) {
    Estado(0.0f, 5000.0f, 0.01f, -3.0f);
    CALC_KD(1);
    EXPECT_FLOAT_EQ(Kc(), -KcLaminar(0.2f, 1000.0f)); // the sign of the previous KC
    EXPECT_EQ(P(), -1.0f);
    EXPECT_EQ(r.LOS_TUBOS(1, 7), 0.0f); // the Reynolds number of no head loss
    EXPECT_EQ(r.LOS_TUBOS(1, 4), 0.0f);
    EXPECT_EQ(r.LOS_TUBOS(1, 8), 1.0f);
    EXPECT_EQ(NBR, 1);
    EXPECT_EQ(LUGAR_INCOGNITA[NN + 1].DATO, &r.LOS_TUBOS(1, 4));
    EXPECT_EQ(PBR->P2, &ELEMENTOS_GRAFO[1]);
    EXPECT_EQ(ULT_PBR, &ELEMENTOS_GRAFO[1]);
    EXPECT_EQ(PTIPOK1->P2, &ELEMENTOS_GRAFO[2]);
    EXPECT_EQ(ELEMENTOS_GRAFO[2].A2, PTIPOK1);
    // A branch stays a branch.
    Estado(0.0f, 5000.0f, 0.01f, 1.0f);
    CALC_KD(2);
    EXPECT_EQ(NBR, 1);
}

TEST_F(TuboBlasius, PerdidaDiminutaYPerdidaNormal) {
    Estado(0.0005f, 5000.0f, 0.01f, 1.0f);
    CALC_KD(1);
    EXPECT_GT(Kc(), 0.0f);
    EXPECT_EQ(P(), -1.0f);
    EXPECT_EQ(r.LOS_TUBOS(1, 8), 1.0f); // below 1 mm: a branch with no flow
    EXPECT_EQ(r.LOS_TUBOS(1, 4), 0.0f);

    for (float dh : {0.5f, -2.0f}) {
        Estado(dh, 5000.0f, 0.01f, 1.0f);
        CALC_KD(2);
        // The Reynolds number found reproduces the head loss through the law.
        const double re = r.LOS_TUBOS(1, 7);
        const double qc = kPi * 0.2 * re * 1e-3 / (4 * 1000);
        const double f = 0.3164 * std::pow(re, -0.25);
        const double F = 8 * f * 1000 / (9.81 * kPi * kPi * std::pow(0.2, 5));
        EXPECT_NEAR(F * qc * qc, std::fabs(dh), 1e-3 * std::fabs(dh)) << dh;
        EXPECT_NEAR(Kc() * std::fabs(dh), qc, 2e-3 * qc) << dh;
        EXPECT_GT(Kc(), 0.0f);
        EXPECT_FLOAT_EQ(P(), -0.25f);
        EXPECT_EQ(r.LOS_TUBOS(1, 8), 1.0f); // no new branch
    }
}

TEST_F(TuboBlasius, FlujoInversoVuelveASuLeyTrasElLaminar) {
    // A reverse flow at a vanishing Reynolds number: one pass on the laminar
    // law, whose Reynolds number is that of the flow's size, so the next pass
    // is back on the pipe's own law.
    Estado(-3.0f, 1e-7f, -0.01f, 2.0f);
    CALC_KD(1);
    const float esperado = 4.0f * 1000.0f * 0.01f / (PI * 0.2f * 1e-3f);
    EXPECT_FLOAT_EQ(r.LOS_TUBOS(1, 7), esperado);
    EXPECT_FLOAT_EQ(Kc(), KcLaminar(0.2f, 1000.0f));
    EXPECT_EQ(P(), -1.0f);
    CALC_KD(2);
    EXPECT_FLOAT_EQ(P(), -0.25f); // Blasius again
    const double re = r.LOS_TUBOS(1, 7);
    const double qc = kPi * 0.2 * re * 1e-3 / (4 * 1000);
    EXPECT_NEAR(Kc() * 3.0, qc, 2e-3 * qc);
}

TEST_F(TuboBlasius, ArranqueDesdeUnReynoldsNulo) {
    Libera();
    r.B[5] = 0.0f; // VALINICIO
    r.B[7] = 1e6f; // CONDICION
    ASSERT_EQ(r.Crea(), 0);
    CALC_KC_INI();
    EXPECT_EQ(r.LOS_TUBOS(1, 4), 0.0f);
    EXPECT_FLOAT_EQ(Kc(), KcLaminar(0.2f, 1000.0f));
    EXPECT_EQ(NBR, 0);
    // A conditioning coefficient below the laminar conductance makes branches.
    Libera();
    r.B[7] = 0.3f; // the laminar conductance is 0.385
    ASSERT_EQ(r.Crea(), 0);
    CALC_KC_INI();
    EXPECT_EQ(NBR, 2);
}

TEST(Coeficientes, AntirretornoConPerdidaInversa) {
    Red r;
    r.Nodo(1, 100.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.PSING.Fila({3, 0, 0});
    r.Tubo(1, 2, 0.2f, 1000.0f, 1e-4f, 1, 1);
    r.Tubo(1, 2);
    ASSERT_EQ(r.Crea(), 0);
    r.LOS_TUBOS(1, 6) = -1.0f;
    r.LOS_TUBOS(1, 4) = -0.01f;
    r.LOS_TUBOS(1, 7) = 500.0f;
    CALC_KC_INI();
    EXPECT_EQ(r.LOS_TUBOS(1, 4), 0.0f);
    EXPECT_EQ(r.LOS_TUBOS(1, 7), 0.0f);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS[0], 0.0f);
    for (int it = 1; it <= 2; ++it) {
        r.LOS_TUBOS(1, 4) = -0.01f;
        if (it == 1)
            CALC_KC();
        else
            CALC_KD(it);
        EXPECT_EQ(r.LOS_TUBOS(1, 4), 0.0f);
        EXPECT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS[0], 0.0f);
    }
    EXPECT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS[1], -1.0f);
    Libera();
}

namespace {

// A pump from node 1 to node 2 on the curve 60 − 5·Q − 100·Q².
struct Bomba : ::testing::Test {
    Red r;
    void SetUp() override {
        r.Nodo(1, 10.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.LAS_BOMBAS.Fila({1, 2, 0.2f, 0, 0, 0, 0, 0, -100, -5, 60, 1});
        r.A[3] = 2;
        ASSERT_EQ(r.Crea(), 0);
        APUNTAR_AL_ELEMT(1);
    }
    void TearDown() override { Libera(); }
    float Kc() { return ELEMENTOS_GRAFO[1].OTROS_DATOS[0]; }
    float Kd() { return ELEMENTOS_GRAFO[1].OTROS_DATOS[2]; }
};

} // namespace

TEST_F(Bomba, ArranqueDesdeLaCurva) {
    CALC_KC_INI();
    EXPECT_FLOAT_EQ(r.LAS_BOMBAS(1, 4), 0.375f); // half the flow of zero gain (0.75)
    EXPECT_FLOAT_EQ(Kc(), -5.0f - 100.0f * 0.375f);
    EXPECT_FLOAT_EQ(r.LAS_BOMBAS(1, 7), 4.0f * 1000.0f * 0.375f / (PI * 0.2f * 1e-3f));
    // A straight curve (A = 0).
    r.LAS_BOMBAS(1, 9) = 0.0f;
    CALC_KC_INI();
    EXPECT_FLOAT_EQ(r.LAS_BOMBAS(1, 4), 6.0f);
    EXPECT_FLOAT_EQ(Kc(), -5.0f);
}

TEST_F(Bomba, CaudalInversoCierreYReapertura) {
    ELEMENTOS_GRAFO[1].OTROS_DATOS[3] = 0.0f;
    for (int it = 1; it <= 3; ++it) {
        r.LAS_BOMBAS(1, 4) = -0.01f;
        CALC_KD(it);
        EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 2) << it;
        EXPECT_FLOAT_EQ(Kc(), -5.0f + 1.0f);
        EXPECT_FLOAT_EQ(Kd(), -5.0f + 2.0f);
        EXPECT_FALSE(CAMBIO_BOMBA);
    }
    CALC_KD(4);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 16);
    EXPECT_EQ(r.LAS_BOMBAS(1, 4), 0.0f);
    EXPECT_TRUE(CAMBIO_BOMBA);
    EXPECT_FLOAT_EQ(Kc(), -4.0f); // kept from the pass before
    EXPECT_FLOAT_EQ(Kd(), -3.0f);
    APUNTAR_AL_ELEMT(1);
    EXPECT_TRUE(ELEMENTO_CERRADO());

    // A head rise of 70 m is beyond the curve: it stays closed.
    r.LAS_BOMBAS(1, 6) = -70.0f;
    CALC_KD(5);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 16);
    EXPECT_FALSE(CAMBIO_BOMBA);
    EXPECT_FLOAT_EQ(Kc(), -4.0f);

    // At 50 m it reopens at the flow where the curve gives 50 m.
    r.LAS_BOMBAS(1, 6) = -50.0f;
    CALC_KD(6);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 2);
    EXPECT_TRUE(CAMBIO_BOMBA);
    const float q = r.LAS_BOMBAS(1, 4);
    EXPECT_NEAR(60.0f - 5.0f * q - 100.0f * q * q, 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Kc(), -5.0f - 100.0f * q);
    EXPECT_FLOAT_EQ(Kd(), -5.0f - 200.0f * q);

    // No flow while running: the curve's slope.
    r.LAS_BOMBAS(1, 4) = 0.0f;
    CALC_KD(7);
    EXPECT_FLOAT_EQ(Kc(), -5.0f);
    EXPECT_FLOAT_EQ(Kd(), -5.0f);
}

TEST_F(Bomba, CoeficienteDeTeEnElPrimerSistemaYEnNewton) {
    ELEMENTOS_GRAFO[1].OTROS_DATOS[3] = 10.0f; // a tee coefficient left from somewhere
    r.LAS_BOMBAS(1, 4) = 0.1f;
    CALC_KC();
    EXPECT_FLOAT_EQ(Kc(), -5.0f - 100.0f * 0.1f); // without tees: A alone
    CALC_KD(1);
    EXPECT_FLOAT_EQ(Kc(), -5.0f - 110.0f * 0.1f);
    EXPECT_FLOAT_EQ(Kd(), -5.0f - 220.0f * 0.1f);
}

TEST(Coeficientes, BombaApagada) {
    Red r;
    r.Nodo(1, 10.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.LAS_BOMBAS.Fila({1, 2, 0.2f, 0.3f, 0, 0, 0, 0, -100, -5, 60, 0});
    ASSERT_EQ(r.Crea(), 0);
    for (int it = 1; it <= 5; ++it) {
        CALC_KD(it);
        EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 13);
        EXPECT_EQ(r.LAS_BOMBAS(1, 4), 0.0f);
        EXPECT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS[0], 0.0f);
        EXPECT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS[2], 0.0f);
    }
    Libera();
}

namespace {

// One regulated hydrant (node 3) behind a pipe; threshold 10 + 2·0.1² = 10.02.
struct Hidrante : ::testing::Test {
    Red r;
    const float umbral = 10.0f + 2.0f * 0.1f * 0.1f;
    void Crea(float h, float qdem = 0.1f) {
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Tubo(1, 2);
        r.Tubo(2, 3);
        r.HIDR_REG.Fila({h, 0.05f, qdem, 2, 0, 2, 10});
        ASSERT_EQ(r.Crea(), 0);
    }
    void TearDown() override { Libera(); }
    TP_NODO_GRAFO* Lista() {
        for (TP_NODO_GRAFO* l : {PHCREG, PHSREG, PHCERR})
            for (TP_NODO_GRAFO* n = l->P2; n != nullptr; n = n->P2)
                if (n == &NODOS_GRAFO[3]) return l;
        return nullptr;
    }
};

} // namespace

TEST_F(Hidrante, SinRegulacionAlcanzaElUmbralExacto) {
    Crea(10.01f); // above its elevation, below its threshold
    ASSERT_EQ(Lista(), PHSREG);
    r.HIDR_REG(1, 1) = umbral;
    CALC_KD(1);
    EXPECT_EQ(Lista(), PHCREG);
    EXPECT_EQ(r.HIDR_REG(1, 2), 0.1f);
    EXPECT_EQ(NODOS_GRAFO[3].OTROS_DATOS[2], 0.1f);
    EXPECT_EQ(NHIDSREG, 0);
}

TEST_F(Hidrante, ReguladoJustoBajoElUmbralPierdeLaRegulacion) {
    Crea(20.0f);
    ASSERT_EQ(Lista(), PHCREG);
    r.HIDR_REG(1, 1) = std::nextafter(umbral, 0.0f);
    CALC_KD(1);
    EXPECT_EQ(Lista(), PHSREG);
    EXPECT_EQ(NHIDSREG, 1);
    APUNTAR_AL_NODO(3);
    EXPECT_FLOAT_EQ(INVKC_HREG(), 2.0f * 0.1f);
    EXPECT_FLOAT_EQ(INVKD_HREG(), 4.0f * 0.1f);
}

TEST_F(Hidrante, SinDemandaSiempreRegulado) {
    Crea(20.0f, 0.0f);
    r.HIDR_REG(1, 1) = 1.0f;
    CALC_KD(1);
    EXPECT_EQ(Lista(), PHCREG);
}

TEST_F(Hidrante, CerradoQueRecuperaPresion) {
    Crea(-1.0f);
    ASSERT_EQ(Lista(), PHCERR);
    EXPECT_EQ(r.HIDR_REG(1, 2), 0.0f);
    // Closed → without regulation → regulating, within one pass.
    r.HIDR_REG(1, 1) = 11.0f;
    CALC_KD(1);
    EXPECT_EQ(Lista(), PHCREG);
    EXPECT_EQ(r.HIDR_REG(1, 2), 0.1f);
}

// A closed hydrant's head is that of the pipe it hangs from: between 0 and
// its elevation (10 m) its law delivers nothing and it stays closed; above
// its elevation it reopens on its law, at the flow its law gives there
// (2·Q² = 0.005 m), not at no flow, where the slope of its law is 0.
TEST_F(Hidrante, CerradoConPocaPresionQuedaSinRegulacion) {
    Crea(-1.0f);
    for (float h : {5.0f, 10.0f}) {
        r.HIDR_REG(1, 1) = h;
        CALC_KD(1);
        EXPECT_EQ(Lista(), PHCERR) << h;
        EXPECT_EQ(r.HIDR_REG(1, 2), 0.0f);
    }
    r.HIDR_REG(1, 1) = 10.005f;
    CALC_KD(1);
    EXPECT_EQ(Lista(), PHSREG);
    EXPECT_EQ(NHIDSREG, 1);
    EXPECT_NEAR(r.HIDR_REG(1, 2), 0.05f, 1e-4f);
    APUNTAR_AL_NODO(3);
    EXPECT_GT(INVKD_HREG(), 0.0f);
    r.HIDR_REG(1, 1) = 0.0f;
    NODOS_GRAFO[3].OTROS_DATOS[2] = -0.01f;
    CALC_KD(2); // without regulation, below the threshold and flowing back: closed
    EXPECT_EQ(Lista(), PHCERR);
    EXPECT_EQ(r.HIDR_REG(1, 2), 0.0f);
    CALC_KD(3);
    EXPECT_EQ(Lista(), PHCERR);
}

// A hydrant without a law (no regulator given) holds its node at its
// elevation while it delivers less than its demand; its head there rounds
// to its change-over head (the elevation itself), so its flow decides: it
// keeps its law's row until the flow reaches its demand, and then regulates.
// Closed, it comes back with a pressure above 0 holding its elevation, not
// with its whole demand at once.
TEST(Hidrantes, SinLeyRegulaPorSuCaudal) {
    Red r;
    r.A[5] = 0;
    r.Nodo(1, 100.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Tubo(1, 2);
    r.Tubo(2, 3);
    r.HIDR_REG.Fila({5.0f, 0.05f, 0.1f, 0, 0, 0, 10});
    ASSERT_EQ(r.Crea(), 0);
    auto lista = [] {
        for (TP_NODO_GRAFO* n = PHSREG->P2; n != nullptr; n = n->P2)
            if (n == &NODOS_GRAFO[3]) return PHSREG;
        return PHCREG->P2 == &NODOS_GRAFO[3] ? PHCREG : PHCERR;
    };
    ASSERT_EQ(lista(), PHCERR); // below its elevation in the last answer
    r.HIDR_REG(1, 1) = 10.5f;
    CALC_KD(1);
    EXPECT_EQ(lista(), PHSREG);
    EXPECT_EQ(r.HIDR_REG(1, 2), 0.0f);
    r.HIDR_REG(1, 1) = 10.0f;
    NODOS_GRAFO[3].OTROS_DATOS[2] = 0.05f;
    CALC_KD(2);
    EXPECT_EQ(lista(), PHSREG);
    NODOS_GRAFO[3].OTROS_DATOS[2] = 0.1f;
    CALC_KD(3);
    EXPECT_EQ(lista(), PHCREG);
    EXPECT_EQ(r.HIDR_REG(1, 2), 0.1f);
    Libera();
}

TEST(Hidrantes, LeySinReguladorEnReposo) {
    // H - z = a·Q² + b·Q^n through its inverse conductance a·Q + b·Q^(n-1) and
    // derivative 2·a·Q + n·b·Q^(n-1). A hydrant whose regulator is not given
    // comes with a = b = n = 0, and one closed or at rest has Q = 0: without a
    // power term the law is finite there (it is 0), never 0·∞.
    struct Caso {
        const char* nombre;
        float q, a, b, n;
        float invkc, invkd;
    };
    const Caso casos[] = {
        {"no regulator data, at rest", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"quadratic only, at rest, exponent below 1", 0.0f, 2.0f, 0.0f, 0.5f, 0.0f, 0.0f},
        {"quadratic only, flowing", 0.1f, 2.0f, 0.0f, 0.0f, 0.2f, 0.4f},
        {"quadratic and power terms, flowing", 0.1f, 2.0f, 3.0f, 2.0f, 0.2f + 0.3f, 0.4f + 0.6f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Tubo(1, 2);
        r.Tubo(2, 3);
        r.HIDR_REG.Fila({50.0f, c.q, 0.0f, c.a, c.b, c.n, 10.0f});
        ASSERT_EQ(r.Crea(), 0);
        r.HIDR_REG(1, 2) = c.q; // the building gives a regulated hydrant its demand
        APUNTAR_AL_NODO(3);
        ASIGNA_INVKC_HREG();
        ASIGNA_INVKD_HREG();
        EXPECT_FLOAT_EQ(INVKC_HREG(), c.invkc);
        EXPECT_FLOAT_EQ(INVKD_HREG(), c.invkd);
        Libera();
    }
}

TEST(Valvulas, PrestamoYDevolucionDeRanuras) {
    Red r;
    r.A[5] = 0;
    r.Nodo(1, 100.0f);
    r.Nodo(2, 60.0f, 0.01f);
    r.Nodo(2, 30.0f, 0.01f);
    r.Nodo(2, 20.0f, 0.01f);
    r.LAS_VALVULAS.Fila({1, 2, 0.2f, 0.02f, 0, 0, 0, 0, 0.5f, 42, 2, 0});    // reducing, passive
    r.LAS_VALVULAS.Fila({2, 3, 0.2f, 0.02f, 0, 0, 0, 0, 0.5f, 55, 3, 1});    // sustaining, closed
    r.LAS_VALVULAS.Fila({3, 4, 0.2f, 0.02f, 0, 0, 0, 0, 0.5f, 0.03f, 2, 2}); // flow-limiting
    ASSERT_EQ(r.Crea(), 0);

    APUNTAR_AL_ELEMT(1);
    CONTROLAR_VRP();
    EXPECT_EQ(r.LAS_VALVULAS(1, 11), 1.0f);
    EXPECT_EQ(r.NODOS(2, 2), 42.0f);
    EXPECT_EQ(r.LAS_VALVULAS(1, 6), 58.0f);
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.LAS_VALVULAS(1, 4));
    EXPECT_EQ(AUX_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    PASIVIZAR_VRP(50.0f);
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    EXPECT_EQ(r.NODOS(2, 2), 50.0f);
    EXPECT_EQ(r.LAS_VALVULAS(1, 6), 50.0f);
    EXPECT_EQ(r.LAS_VALVULAS(1, 11), 2.0f);
    // Passivating or closing a valve that does not control leaves the slot alone.
    LUGAR_INCOGNITA[2].DATO = &r.NODOS(4, 3);
    PASIVIZAR_VRP(49.0f);
    CERRAR_VRP();
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.NODOS(4, 3));
    LUGAR_INCOGNITA[2].DATO = &r.NODOS(2, 2);
    CONTROLAR_VRP();
    CERRAR_VRP();
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    EXPECT_EQ(r.LAS_VALVULAS(1, 4), 0.0f);
    EXPECT_EQ(r.LAS_VALVULAS(1, 11), 3.0f);
    EXPECT_TRUE(ELEMENTO_CERRADO());

    APUNTAR_AL_ELEMT(2);
    CONTROLAR_VSP();
    EXPECT_EQ(r.NODOS(2, 2), 55.0f);
    EXPECT_EQ(r.LAS_VALVULAS(2, 6), 25.0f);
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.LAS_VALVULAS(2, 4));
    PASIVIZAR_VSP(57.0f);
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    EXPECT_EQ(r.LAS_VALVULAS(2, 6), 27.0f);
    EXPECT_FALSE(ELEMENTO_CERRADO());
    CONTROLAR_VSP();
    CERRAR_VSP();
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    EXPECT_EQ(r.LAS_VALVULAS(2, 11), 3.0f);

    APUNTAR_AL_ELEMT(3);
    CONTROLAR_VLQ();
    EXPECT_EQ(r.LAS_VALVULAS(3, 4), 0.03f);
    EXPECT_TRUE(VR_CONTROLANDO());
    PASIVIZAR_VLQ();
    EXPECT_TRUE(VR_PASIVA());
    CERRAR_VLQ();
    EXPECT_TRUE(VR_CERRADA());
    EXPECT_EQ(r.LAS_VALVULAS(3, 4), 0.0f);
    Libera();
}

TEST(Coeficientes, LineasDelRegistroDeIteraciones) {
    Red r;
    r.A[4] = 1; // log
    r.Nodo(1, 10.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.LAS_BOMBAS.Fila({1, 2, 0.2f, 0, 0, 0, 0, 0, -100, -5, 60, 1});
    r.Tubo(1, 2, 0.2f, 1000.0f);   // KC 0.385 at the start: a low-resistance branch
    r.Tubo(1, 2, 0.2f, 100000.0f); // KC 0.00385: not one
    r.B[7] = 0.1f;
    ASSERT_EQ(r.Crea(), 0);
    ASSERT_TRUE(solver::fichiter::AbreLog());
    CALC_KC_INI();
    r.LOS_TUBOS(1, 6) = 1.0f;
    r.LOS_TUBOS(2, 6) = 0.0f; // no head loss: a branch of zero flow
    CALC_KD(1);
    solver::fichiter::CierraLog();
    Libera();
    std::ifstream f("iterac.dat");
    std::stringstream s;
    s << f.rdbuf();
    const std::string texto = s.str();
    EXPECT_NE(
        texto.find("SE DESENSAMBLAN LAS ECUACIONES DE COMPORTAMIENTO DE LAS BOMBAS DESDE br=           1 "
                   "HASTA br=           1\n"),
        std::string::npos)
        << texto;
    EXPECT_NE(
        texto.find("DE LOS ELEMENTOS DE BAJA RESISTENCIA DESDE br=           2 HASTA br=           2\n"),
        std::string::npos)
        << texto;
    EXPECT_NE(texto.find("DE LOS ELEMENTOS DE CAUDAL NULO DESDE BR=           3 HASTA BR=           3\n"),
              std::string::npos)
        << texto;
}

TEST_F(Bomba, ReaperturaConCurvaRecta) {
    // A = 0: the head gain C + B·Q equals a rise of 50 m at Q = 2.
    r.LAS_BOMBAS(1, 9) = 0.0f;
    r.LAS_BOMBAS(1, 4) = -0.01f;
    CALC_KD(4);
    ASSERT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 16);
    r.LAS_BOMBAS(1, 6) = -50.0f;
    CALC_KD(5);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 2);
    EXPECT_FLOAT_EQ(r.LAS_BOMBAS(1, 4), 2.0f);
    EXPECT_FLOAT_EQ(Kc(), -5.0f);
    // A rising straight curve never reopens.
    r.LAS_BOMBAS(1, 10) = 5.0f;
    r.LAS_BOMBAS(1, 4) = -0.01f;
    CALC_KD(6);
    ASSERT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 16);
    CALC_KD(7);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 16);
    EXPECT_TRUE(std::isfinite(Kc()));
}

TEST(Coeficientes, DerivadasDeGrupoConReynoldsQueSeAnula) {
    Red r;
    r.A[0] = 8;
    r.Nodo(1, 100.0f);
    r.Nodo(3, 90.0f, 0.01f);
    r.Nodo(3, 90.0f, 0.01f);
    for (int i = 0; i < 2; ++i)
        r.LOS_MELESD.Fila({1, 2, 0.2f, 0.02f, 0, 0, 0, 0, 100, 1e-4f, 0, -1});
    r.SGELESD = {1};
    r.LOS_MELESR.Fila({1, 3, 0.2f, 0.02f, 0, 0, 0, 0, 100, 1e-4f, 0, -1});
    r.SGELESR = {1};
    ASSERT_EQ(r.Crea(), 0);
    // Element 1: an ordinary head loss; element 2: so small that the Reynolds
    // number found vanishes, yet DH·F is not zero.
    r.LOS_MELESD(1, 6) = 0.5f;
    r.LOS_MELESD(1, 7) = 5e4f;
    r.LOS_MELESD(1, 4) = 0.05f;
    r.LOS_MELESD(2, 6) = 1e-25f;
    r.LOS_MELESD(2, 7) = 5e4f;
    r.LOS_MELESD(2, 4) = 0.003f;
    r.LOS_MELESR(1, 6) = 1e-25f;
    r.LOS_MELESR(1, 7) = 5e4f;
    r.LOS_MELESR(1, 4) = 0.003f;
    CALC_KD(1);
    const float d = r.LOS_MELESD(2, 3);
    EXPECT_LT(r.LOS_MELESD(2, 7), REYNOLDS_BAJO);
    EXPECT_GT(ELEMENTOS_GRAFO[2].OTROS_DATOS[0], 0.0f);                    // turbulent conductance
    // Each derivative is taken at the flow the element's law gives at its
    // present loss (conductance times loss), not at the flow the last pass left.
    const float q2 = ELEMENTOS_GRAFO[2].OTROS_DATOS[0] * r.LOS_MELESD(2, 6);
    EXPECT_FLOAT_EQ(ELEMENTOS_GRAFO[2].OTROS_DATOS[4], 4.0f * q2 / d); // its own laminar derivative
    EXPECT_NE(ELEMENTOS_GRAFO[2].OTROS_DATOS[4], 4.0f * 0.003f / d);
    EXPECT_NE(ELEMENTOS_GRAFO[2].OTROS_DATOS[4], ELEMENTOS_GRAFO[1].OTROS_DATOS[4]);
    // The roughness group's only pipe has no turbulent law at its loss
    // either, but the balances send it 3 l/s, a turbulent flow: its group
    // would have no derivative at all, and it takes Colebrook's at that
    // flow, where more roughness carries less water.
    EXPECT_LT(ELEMENTOS_GRAFO[3].OTROS_DATOS[4], 0.0f);
    EXPECT_TRUE(std::isfinite(ELEMENTOS_GRAFO[3].OTROS_DATOS[4]));
    // The ordinary one: ∂Q/∂D = 5·Q/(D·(P + 2)).
    const float p = ELEMENTOS_GRAFO[1].OTROS_DATOS[1];
    const float q1 = ELEMENTOS_GRAFO[1].OTROS_DATOS[0] * r.LOS_MELESD(1, 6);
    EXPECT_FLOAT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS[4], 5.0f * q1 / (d * (p + 2.0f)));
    Libera();
}

// A tee branch whose flow is so small that its square leaves single precision
// counts as no flow: the tee adds nothing rather than an infinite coefficient.
TEST(Coeficientes, TeConCaudalEvanescente) {
    Red r;
    r.A[6] = 1; // tee losses
    r.Nodo(1, 100.0f);
    r.Nodo(2, 0.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 1e-21f);
    r.Tubo(1, 2);
    r.Tubo(2, 3);
    r.Tubo(2, 4);
    ASSERT_EQ(r.Crea(), 0);
    for (const float q : {1e-21f, 1e-30f, 0.005f}) {
        r.LOS_TUBOS(1, 4) = 0.01f + q;
        r.LOS_TUBOS(2, 4) = 0.01f;
        r.LOS_TUBOS(3, 4) = q;
        solver::CALCFYP::CALCULO_KS_TES();
        for (int k = 1; k <= 3; ++k) {
            const float ks = ELEMENTOS_GRAFO[static_cast<std::size_t>(k)].OTROS_DATOS[3];
            EXPECT_TRUE(std::isfinite(ks)) << q << " " << k;
            if (q < 1e-9f) {
                EXPECT_EQ(ks, 0.0f) << q << " " << k;
            }
        }
    }
    Libera();
}
