// The solver's graph: input checks with their status codes, construction of
// nodes, elements, lists, tees, groups, extra unknowns and drip laterals, the
// accessors, and the clean-up over every exit path.
#include "fin.h"
#include "global2.h"
#include "incog.h"
#include "matriz3.h"
#include "red_prueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace solver::GLOBAL2;
using prueba::Red;

namespace {

void Libera() {
    std::int32_t ms = 0, inf = 0;
    solver::TERMINAR::SALIR(ms, inf);
}

// Reservoir at 100 m feeding two consumption nodes in a line.
Red Basica() {
    Red r;
    r.Nodo(1, 100.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.005f);
    r.Tubo(1, 2);
    r.Tubo(2, 3);
    return r;
}

// A drip lateral of `tramos` stretches from ni to nf, its sub-rows appended.
int Lateral(Red& r, int ni, int nf, int tramos) {
    const int n1 = r.NODOS_CR.filas + 1, e1 = r.ELEM_CR.filas + 1;
    for (int k = 0; k <= tramos; ++k)
        r.NODOS_CR.Fila({0.0f, 0.0f, 10.0f - static_cast<float>(k)});
    for (int j = 0; j < tramos; ++j)
        r.ELEM_CR.Fila({1e-6f, 0.5f, 0.0f, 0.016f, 0.0f, 50.0f});
    return r.LOS_CRUTA.Fila({float(ni), float(nf), float(e1), float(e1 + tramos - 1), float(n1), 0.0f,
                             float(n1 + tramos), 0.0f, 0.0f});
}

struct Caso {
    std::string nombre;
    std::function<void(Red&)> cambia;
    std::int32_t ms;
    std::int32_t infms;
};

std::vector<Caso> CasosDeEntrada() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {
        {"valida", [](Red&) {}, 0, 0},
        {"formulacion 0 antes que todo",
         [](Red& r) {
             r.A[0] = 0;
             r.NODOS(2, 1) = 7;
         },
         -15, 0},
        {"formulacion 10", [](Red& r) { r.A[0] = 10; }, -15, 10},
        {"error 3", [](Red& r) { r.A[2] = 3; }, -16, 3},
        {"inicio 0", [](Red& r) { r.A[3] = 0; }, -17, 0},
        {"inicio 4", [](Red& r) { r.A[3] = 4; }, -17, 4},
        {"iteraciones cualesquiera", [](Red& r) { r.A[1] = -5; }, 0, 0},
        {"nodo tipo 5", [](Red& r) { r.NODOS(2, 1) = 5; }, -19, 2},
        {"nodo tipo 0", [](Red& r) { r.NODOS(3, 1) = 0; }, -19, 3},
        {"nodo tipo 2,9 es 2", [](Red& r) { r.NODOS(3, 1) = 2.9f; }, 0, 0},
        {"perdida tipo 1",
         [](Red& r) {
             r.PSING.Fila({1, 0.5f, 2});
             r.LOS_TUBOS(2, 11) = 1;
             r.LOS_TUBOS(2, 12) = 1;
         },
         -21, 2},
        {"perdida tipo 6",
         [](Red& r) {
             r.PSING.Fila({4, 0.5f, 2});
             r.PSING.Fila({6, 0.5f, 2});
             r.LOS_TUBOS(1, 11) = 1;
             r.LOS_TUBOS(1, 12) = 2;
         },
         -21, 1},
        {"perdida tipo 0",
         [](Red& r) {
             r.PSING.Fila({0, 0.5f, 2});
             r.LOS_TUBOS(1, 11) = 1;
             r.LOS_TUBOS(1, 12) = 1;
         },
         -21, 1},
        {"valvula cerrada oculta las filas siguientes",
         [](Red& r) {
             r.PSING.Fila({2, 0, 0});
             r.PSING.Fila({7, 0, 0});
             r.LOS_TUBOS(1, 11) = 1;
             r.LOS_TUBOS(1, 12) = 2;
         },
         0, 0},
        {"doble condicion de mas", [](Red& r) { r.NODOS(3, 1) = 3; }, -18, 0},
        {"nodo sin elementos", [](Red& r) { r.Nodo(2); }, -22, 4},
        {"hidrante sin elementos",
         [](Red& r) {
             r.HIDR_REG.Fila({10, 0, 0.01f, 0, 0, 2, 0});
         },
         -22, 4},
        {"lateral desde nodo final de consumo",
         [](Red& r) {
             r.Nodo(2);
             Lateral(r, 4, 3, 2);
         },
         -27, 0},
        {"lateral hasta hidrante",
         [](Red& r) {
             r.HIDR_REG.Fila({10, 0, 0.01f, 0, 0, 2, 0});
             Lateral(r, 1, 4, 1);
         },
         -27, 0},
        // Input no other code names.
        {"nodo 0 en un tubo", [](Red& r) { r.LOS_TUBOS(1, 1) = 0; }, -35, 0},
        {"nodo mas alla del ultimo", [](Red& r) { r.LOS_TUBOS(2, 2) = 4; }, -35, 0},
        {"nodo NaN", [nan](Red& r) { r.LOS_TUBOS(2, 2) = nan; }, -35, 0},
        {"nodo enorme", [](Red& r) { r.LOS_TUBOS(2, 2) = 3e9f; }, -35, 0},
        {"fila de perdidas fuera",
         [](Red& r) {
             r.PSING.Fila({4, 0.5f, 2});
             r.LOS_TUBOS(1, 11) = 1;
             r.LOS_TUBOS(1, 12) = 3;
         },
         -35, 0},
        {"cuenta de elementos que no suma",
         [](Red& r) {
             r.Cuentas();
             r.A[9] += 1;
             r.cuentas_fijas = true;
         },
         -35, 0},
        {"cuenta negativa",
         [](Red& r) {
             r.Cuentas();
             r.A[16] = -1;
             r.cuentas_fijas = true;
         },
         -35, 0},
        {"matriz sin direccion",
         [](Red& r) {
             r.Cuentas();
             r.A[16] = 2;
             r.cuentas_fijas = true;
         },
         -35, 0},
        {"clase de valvula 3",
         [](Red& r) {
             r.LAS_VALVULAS.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, 0.5f, 50, 2, 3});
         },
         -35, 0},
        {"clase de elemento sin caracteristica 5",
         [](Red& r) {
             r.NODOS(3, 1) = 3;
             r.LOS_ELESK.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, 100, 1e-4f, 0, 0, 5});
         },
         -35, 0},
        {"bomba sin rama sin arranque en frio",
         [](Red& r) {
             r.A[5] = 0;
             r.LAS_BOMBAS.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, -100, 0, 50, 1});
         },
         -35, 0},
        {"ramas repetidas",
         [](Red& r) {
             r.A[5] = 0;
             r.LOS_TUBOS(1, 8) = 1;
             r.LOS_TUBOS(2, 8) = 1;
         },
         -35, 0},
        {"rama mas alla de los elementos",
         [](Red& r) {
             r.A[5] = 0;
             r.LOS_TUBOS(1, 8) = 3;
         },
         -35, 0},
        {"ramas que no caben",
         [](Red& r) {
             r.A[5] = 0;
             r.LOS_TUBOS(1, 8) = 2; // pipe 2 may still become branch 3
         },
         -35, 0},
        {"lateral con subnodos de menos",
         [](Red& r) {
             Lateral(r, 1, 2, 2);
             r.LOS_CRUTA(1, 7) -= 1;
         },
         -35, 0},
        {"laterales solapados",
         [](Red& r) {
             Lateral(r, 1, 2, 2);
             r.LOS_CRUTA.Fila({1, 2, 1, 2, 1, 0, 3, 0, 0});
         },
         -35, 0},
        {"tramo de longitud 0",
         [](Red& r) {
             Lateral(r, 1, 2, 1);
             r.ELEM_CR(1, 6) = 0;
         },
         -35, 0},
        {"primer grupo que no empieza en 1",
         [](Red& r) {
             r.NODOS(3, 1) = 3;
             r.LOS_MELESD.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, 100, 1e-4f, 0, -1});
             r.SGELESD = {2};
         },
         -35, 0},
        {"viscosidad 0", [](Red& r) { r.B[0] = 0; }, -35, 0},
        {"tubo de diametro 0", [](Red& r) { r.LOS_TUBOS(1, 3) = 0; }, -35, 0},
    };
}

} // namespace

TEST(Grafo, CodigosDeLaEntrada) {
    for (const Caso& c : CasosDeEntrada()) {
        SCOPED_TRACE(c.nombre);
        Red r = Basica();
        c.cambia(r);
        r.Crea();
        EXPECT_EQ(r.MS, c.ms);
        EXPECT_EQ(r.INFMS, c.infms);
        Libera();
        EXPECT_EQ(NODOS_GRAFO.Tamano(), 0);
        EXPECT_EQ(PAC->P2, nullptr);
    }
}

// Every exit path, built and released over and over: AddressSanitizer finds
// what is freed twice, never freed or used after its release.
TEST(Grafo, MilesDeConstruccionesYLiberaciones) {
    const std::vector<Caso> casos = CasosDeEntrada();
    std::vector<Red> redes;
    for (const Caso& c : casos) {
        redes.push_back(Basica());
        c.cambia(redes.back());
    }
    for (int i = 0; i < 10000; ++i) {
        Red r = redes[static_cast<std::size_t>(i) % redes.size()];
        r.Crea();
        ASSERT_EQ(r.MS, casos[static_cast<std::size_t>(i) % casos.size()].ms);
        Libera();
    }
    Libera(); // a second release of nothing is harmless
}

TEST(Grafo, NodosListasYRanuras) {
    Red r = Basica();
    r.Tubo(3, 3); // an element joining a node to itself
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(NN, 3);
    EXPECT_EQ(NET, 3);
    EXPECT_EQ(NAC, 1);
    EXPECT_EQ(NCC, 2);
    EXPECT_EQ(NODOS_GRAFO[3].NUM_ELEM, 3);
    EXPECT_EQ(NODOS_GRAFO[3].P1ER_ELEM_I, &ELEMENTOS_GRAFO[3]);
    EXPECT_EQ(NODOS_GRAFO[3].P1ER_ELEM_F, &ELEMENTOS_GRAFO[2]);
    EXPECT_EQ(ELEMENTOS_GRAFO[2].SIG_ELEM_F, &ELEMENTOS_GRAFO[3]);
    // Slot 1 is the reservoir's consumption, 2 and 3 the heads; a cold start
    // zeroes them all.
    EXPECT_EQ(LUGAR_INCOGNITA[1].DATO, &r.NODOS(1, 3));
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    EXPECT_EQ(r.NODOS(3, 2), 0.0f);
    // Writing through the graph writes the caller's array.
    APUNTAR_AL_ELEMT(2);
    ASIGNA_CAUDAL_ACTUAL(0.25f);
    EXPECT_EQ(r.LOS_TUBOS(2, 4), 0.25f);
    APUNTAR_AL_NODO(2);
    EXPECT_EQ(ORDEN_NODO(), 2);
    EXPECT_FALSE(ES_AC());
    // Empty lists: the first advance is false and leaves the cursor empty.
    INICIO_BUCLE_HIDCREG();
    EXPECT_FALSE(HAY_OTRO_HCREG());
    EXPECT_EQ(PNODO_ACTUAL, nullptr);
    INICIO_BUCLE_VAREP();
    EXPECT_FALSE(HAY_ELEMT_VAREP());
    EXPECT_EQ(PELEMT_ACTUAL, nullptr);
    EXPECT_FALSE(CONTINUA_BUCLE_BR());
    int n = 0;
    INICIO_BUCLE_PASSP();
    while (HAY_ELEMT_PASSP())
        ++n;
    EXPECT_EQ(n, 3);
    Libera();
}

TEST(Grafo, LecturaDeEnterosYRamas) {
    EXPECT_EQ(solver::TRUNCA(2.9f), 2);
    EXPECT_EQ(solver::TRUNCA(-0.5f), 0);
    EXPECT_EQ(solver::TRUNCA(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
    Red r = Basica();
    ASSERT_EQ(r.Crea(), 0);
    APUNTAR_AL_ELEMT(1);
    for (float v : {0.9f, -0.9f, 0.0f}) {
        r.LOS_TUBOS(1, 8) = v;
        EXPECT_FALSE(ES_BR()) << v;
    }
    r.LOS_TUBOS(1, 8) = 1.0f;
    EXPECT_TRUE(ES_BR());
    Libera();
}

TEST(Grafo, ArranqueEnFrioRamasYValvulas) {
    Red r = Basica();
    r.Nodo(2, 0.0f, 0.001f); // 4
    r.Nodo(2, 0.0f, 0.001f); // 5
    r.Nodo(2, 0.0f, 0.001f); // 6
    r.LOS_TUBOS(1, 8) = 7;   // branch numbers of an earlier run are dropped
    r.LAS_BOMBAS.Fila({3, 4, 0.2f, 0.1f, 0, 0, 0, 9, -100, -5, 60, 1});
    r.LAS_BOMBAS.Fila({4, 5, 0.2f, 0.1f, 0, 0, 0, 9, -100, -5, 60, 0});
    r.LAS_VALVULAS.Fila({5, 6, 0.2f, 0.3f, 0, 0, 0, 0, 0.5f, 42, 3, 0});
    r.LAS_VALVULAS.Fila({3, 6, 0.2f, 0.3f, 0, 0, 0, 0, 0.5f, 42, 3, 1});
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(r.LOS_TUBOS(1, 8), 0.0f);
    EXPECT_EQ(r.LAS_BOMBAS(1, 8), 1.0f);
    EXPECT_EQ(r.LAS_BOMBAS(2, 8), 2.0f);
    EXPECT_EQ(NBR, 2);
    EXPECT_EQ(ELEMENTOS_GRAFO[3].TIPO_ELEMT, 2);
    EXPECT_EQ(ELEMENTOS_GRAFO[4].TIPO_ELEMT, 13);
    EXPECT_EQ(r.LAS_BOMBAS(2, 4), 0.0f);
    EXPECT_EQ(LUGAR_INCOGNITA[NN + 2].DATO, &r.LAS_BOMBAS(2, 4));
    // The reducing valve controls: its final node's head is the set point and
    // the node's slot solves the valve's flow (started at 0).
    EXPECT_EQ(r.LAS_VALVULAS(1, 11), 1.0f);
    EXPECT_EQ(r.NODOS(6, 2), 42.0f);
    EXPECT_EQ(LUGAR_INCOGNITA[6].DATO, &r.LAS_VALVULAS(1, 4));
    EXPECT_EQ(AUX_INCOGNITA[6].DATO, &r.NODOS(6, 2));
    EXPECT_EQ(r.LAS_VALVULAS(1, 4), 0.0f);
    EXPECT_EQ(r.LAS_VALVULAS(2, 11), 2.0f);
    // Valve flow slots: reducing first, then sustaining.
    EXPECT_EQ(LUGAR_INCOGNITA[NN + NET + 1].DATO, &r.LAS_VALVULAS(1, 4));
    EXPECT_EQ(LUGAR_INCOGNITA[NN + NET + 2].DATO, &r.LAS_VALVULAS(2, 4));
    Libera();
}

TEST(Grafo, ValvulaQueNoControlaConservaSuNodo) {
    Red r = Basica();
    r.A[5] = 0;
    r.Nodo(2);
    r.LAS_VALVULAS.Fila({3, 4, 0.2f, 0.3f, 0, 0, 0, 0, 0.5f, 42, 2, 0});
    r.LAS_VALVULAS.Fila({4, 2, 0.2f, 0.3f, 0, 0, 0, 0, 0.5f, 42, 2, 1});
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(LUGAR_INCOGNITA[4].DATO, &r.NODOS(4, 2)); // passive reducing valve
    EXPECT_EQ(r.LAS_VALVULAS(1, 11), 2.0f);             // states stay as given
    Libera();
    // A closed reducing valve keeps its node too; a controlling sustaining
    // valve holds its initial node (2).
    r.LAS_VALVULAS(1, 11) = 3;
    r.LAS_VALVULAS(2, 1) = 2;
    r.LAS_VALVULAS(2, 2) = 4;
    r.LAS_VALVULAS(2, 11) = 1;
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(LUGAR_INCOGNITA[4].DATO, &r.NODOS(4, 2));
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.LAS_VALVULAS(2, 4));
    EXPECT_EQ(AUX_INCOGNITA[2].DATO, &r.NODOS(2, 2));
    Libera();
}

TEST(Grafo, HidrantesSegunSuAltura) {
    // Threshold: elevation 10 + 2·0.1² + 3·0.1^1.5 for a demand of 0.1.
    const float q = 0.1f;
    const float umbral = 10.0f + 2.0f * q * q + 3.0f * std::pow(q, 1.5f);
    struct C {
        float h;
        bool frio;
        TP_NODO_GRAFO* lista;
        float caudal;
    };
    const C casos[] = {{umbral, false, PHCREG, q},
                       {std::nextafter(umbral, 0.0f), false, PHSREG, 0.05f},
                       {-1.0f, false, PHCERR, 0.0f},
                       // At or below its elevation (10) a hydrant delivers
                       // nothing: from the last answer it starts closed.
                       {-0.0f, false, PHCERR, 0.0f},
                       {10.0f, false, PHCERR, 0.0f},
                       {-1.0f, true, PHCREG, q}};
    for (const C& c : casos) {
        SCOPED_TRACE(c.h);
        Red r = Basica();
        r.A[5] = c.frio ? 1 : 0;
        r.HIDR_REG.Fila({c.h, 0.05f, q, 2, 3, 1.5f, 10});
        r.Tubo(2, 4);
        ASSERT_EQ(r.Crea(), 0);
        EXPECT_EQ(c.lista->P2, &NODOS_GRAFO[4]);
        EXPECT_EQ(NODOS_GRAFO[4].A2, c.lista);
        EXPECT_FLOAT_EQ(NODOS_GRAFO[4].OTROS_DATOS[0], umbral);
        EXPECT_EQ(r.HIDR_REG(1, 2), c.caudal);
        EXPECT_EQ(NHIDSREG, c.lista == PHSREG ? 1 : 0);
        EXPECT_EQ(LUGAR_INCOGNITA[4].DATO, &r.HIDR_REG(1, 1));
        EXPECT_EQ(LUGAR_INCOGNITA[4 + NET + 1].DATO, &r.HIDR_REG(1, 2));
        Libera();
    }
}

TEST(Grafo, ValvulasCerradasYAntirretorno) {
    Red r = Basica();
    r.PSING.Fila({3, 0, 0}); // check valve, then closed valve: closed only
    r.PSING.Fila({2, 0, 0});
    r.PSING.Fila({4, 0.5f, 2}); // check valve plus an accessory loss
    r.PSING.Fila({3, 0, 0});
    r.LOS_TUBOS(1, 11) = 1;
    r.LOS_TUBOS(1, 12) = 2;
    r.LOS_TUBOS(2, 11) = 3;
    r.LOS_TUBOS(2, 12) = 4;
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].TIPO_ELEMT, 11);
    EXPECT_EQ(ELEMENTOS_GRAFO[2].TIPO_ELEMT, 12);
    EXPECT_EQ(PVCERR->P3, &ELEMENTOS_GRAFO[1]);
    EXPECT_EQ(ELEMENTOS_GRAFO[1].P3, nullptr);
    EXPECT_EQ(PVANTIRR->P3, &ELEMENTOS_GRAFO[2]);
    EXPECT_EQ(PPASSP->P3, nullptr);
    EXPECT_EQ(TIPO_PERD(3), 4);
    EXPECT_EQ(KDP(3), 0.5f);
    Libera();
}

TEST(Grafo, TesOrdenadasPorDiametro) {
    Red r;
    r.Nodo(1, 100.0f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.01f);
    r.A[6] = 1;
    r.Tubo(2, 1, 0.2f); // leaves node 2
    r.Tubo(3, 2, 0.3f); // enter node 2
    r.Tubo(4, 2, 0.3f);
    r.Tubo(1, 3, 0.3f);
    r.Tubo(1, 4, 0.3f);
    ASSERT_EQ(r.Crea(), 0);
    // Tees in node order: node 1 (pipes 4 and 5 leave, pipe 1 enters), then node 2.
    const TP_TES* te1 = PTES->SIG_TE;
    ASSERT_NE(te1, nullptr);
    EXPECT_EQ(te1->ELEM[0].D, &r.LOS_TUBOS(4, 3));
    EXPECT_EQ(te1->ELEM[1].D, &r.LOS_TUBOS(5, 3));
    EXPECT_EQ(te1->ELEM[2].D, &r.LOS_TUBOS(1, 3));
    EXPECT_FALSE(te1->ELEM[2].Q_SALE);
    const TP_TES* te = te1->SIG_TE;
    ASSERT_NE(te, nullptr);
    EXPECT_EQ(te->ELEM[0].D, &r.LOS_TUBOS(2, 3));
    EXPECT_EQ(te->ELEM[1].D, &r.LOS_TUBOS(3, 3));
    EXPECT_EQ(te->ELEM[2].D, &r.LOS_TUBOS(1, 3));
    EXPECT_FALSE(te->ELEM[0].Q_SALE);
    EXPECT_TRUE(te->ELEM[2].Q_SALE);
    EXPECT_EQ(te->ELEM[2].KS, &ELEMENTOS_GRAFO[1].OTROS_DATOS[3]);
    EXPECT_EQ(te->SIG_TE, nullptr);
    Libera();
}

TEST(Grafo, SinTeConElementoSinCaracteristicaNiLateral) {
    for (bool lateral : {false, true}) {
        Red r;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Nodo(lateral ? 1 : 3, 50.0f, 0.01f);
        r.A[6] = 1;
        r.Tubo(1, 2);
        r.Tubo(2, 3);
        if (lateral)
            Lateral(r, 2, 4, 2);
        else
            r.LOS_ELESK.Fila({2, 4, 0.2f, 0, 0, 0, 0, 0, 100, 1e-4f, 0, 0, 1});
        r.Tubo(3, 4);
        ASSERT_EQ(r.Crea(), 0) << lateral;
        EXPECT_EQ(PTES->SIG_TE, nullptr) << lateral;
        Libera();
    }
    Red r = Basica();
    r.Tubo(1, 2);
    r.Tubo(1, 3);
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(PTES->SIG_TE, nullptr); // tees only when asked
    Libera();
}

// A correction that drives a diameter group to minus infinity: the group
// only halves (from the start value 1 the builder gave it, to 0,5) before the
// unknowns are judged, so the iteration goes on; an infinite head is still caught.
TEST(Grafo, GrupoNegativoInfinitoVuelveASuMinimoSinCortarLaIteracion) {
    using solver::ACTUALIZAR_INCOGNITAS::INCOGNITA_NO_FINITA;
    const double inf = std::numeric_limits<double>::infinity();
    for (const bool cabeza : {false, true}) {
        SCOPED_TRACE(cabeza ? "altura" : "grupo");
        Red r;
        r.Nodo(1, 100.0f);
        r.Nodo(3, 90.0f, 0.01f);
        r.LOS_MELESD.Fila({1, 2, 0.5f, 0, 0, 0, 0, 0, 100, 1e-4f, 0, -1});
        r.SGELESD = {1};
        ASSERT_EQ(r.Crea(), 0);
        CAMBIAR_INCOGNITA_MELES();
        int grupo = 0;
        for (int i = 1; i <= NN + NBR; ++i)
            if (LUGAR_INCOGNITA[i].DATO == &r.LOS_MELESD(1, 3)) grupo = i;
        ASSERT_GT(grupo, 0);
        solver::MATRIZ3::INCOG.assign(static_cast<std::size_t>(LUGAR_INCOGNITA.Tamano()) + 1, 0.0);
        solver::MATRIZ3::INCOG[static_cast<std::size_t>(grupo)] = -inf;
        int otra = 0;
        for (int i = 1; i <= NN + NBR && otra == 0; ++i)
            if (i != grupo && LUGAR_INCOGNITA[i].DATO) otra = i;
        ASSERT_GT(otra, 0);
        if (cabeza) solver::MATRIZ3::INCOG[static_cast<std::size_t>(otra)] = inf;
        solver::ACTUALIZAR_INCOGNITAS::RELAJACION_INCOGNITAS(1);
        EXPECT_EQ(r.LOS_MELESD(1, 3), 0.5f);
        EXPECT_EQ(INCOGNITA_NO_FINITA, cabeza);
        Libera();
    }
}

TEST(Grafo, GruposEIncognitasExtra) {
    Red r;
    r.Nodo(1, 100.0f);
    r.Nodo(3, 90.0f, 0.01f);
    r.Nodo(3, 80.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.01f);
    r.Nodo(2, 0.0f, 0.01f);
    // Diameter groups: rows 1-3 and 4-5.
    for (int i = 0; i < 5; ++i)
        r.LOS_MELESD.Fila({1, float(2 + i % 4), 0.5f, 0, 0, 0, 0, 0, 100, 1e-4f, 0, -1});
    r.SGELESD = {1, 4};
    r.LOS_ELESK.Fila({3, 5, 0.2f, 0.02f, 0, 0, 0, 0, 100, 1e-4f, 0, 0, 1});
    // Two groups and one element without characteristic for... three
    // double-condition nodes; make node 4 one too.
    r.NODOS(4, 1) = 3;
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(r.LOS_MELESD(2, 3), 1.0f); // start value of the group unknowns
    EXPECT_EQ(r.LOS_MELESD(2, 8), 2.0f); // cold start: branches 1..5
    // Group links: head → group 1 → group 2, members along SIG_EL.
    const TP_INCOG_MELES* g1 = INCOG_MELESD->SIG_G;
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->INCOG, &r.LOS_MELESD(1, 3));
    EXPECT_EQ(g1->SIG_EL->INCOG, &r.LOS_MELESD(2, 3));
    EXPECT_EQ(g1->SIG_EL->SIG_EL->SIG_EL, nullptr);
    const TP_INCOG_MELES* g2 = g1->SIG_G;
    EXPECT_EQ(g2->INCOG, &r.LOS_MELESD(4, 3));
    EXPECT_EQ(g1->SIG_EL->SIG_EL->SIG_G, g2);
    EXPECT_EQ(g2->SIG_G, nullptr);
    EXPECT_EQ(g2->SIG_EL->SIG_G, nullptr);
    int grupos = 0;
    INICIO_BUCLE_GELESD();
    while (HAY_GRUPOSD())
        ++grupos;
    EXPECT_EQ(grupos, 2);
    // Elements: the one without characteristic first, then the group rows.
    APUNTAR_AL_ELEMT(4);
    EXPECT_EQ(GRMELES(), 1);
    APUNTAR_AL_ELEMT(5);
    EXPECT_EQ(GRMELES(), 2);
    // Double-condition nodes 2 and 3 take solver cells (the groups), node 4 the element's flow.
    for (int n : {2, 3}) {
        EXPECT_NE(LUGAR_INCOGNITA[n].DATO, &r.NODOS(n, 2));
        EXPECT_NE(LUGAR_INCOGNITA[n].DATO, &r.NODOS(n, 3));
    }
    EXPECT_EQ(LUGAR_INCOGNITA[4].DATO, &r.LOS_ELESK(1, 4));
    EXPECT_EQ(ELEMENTOS_GRAFO[1].OTROS_DATOS, nullptr);
    // The slots of those nodes then take the group values; negative groups are
    // mended and copied to their members.
    CAMBIAR_INCOGNITA_MELES();
    EXPECT_EQ(LUGAR_INCOGNITA[2].DATO, &r.LOS_MELESD(1, 3));
    EXPECT_EQ(LUGAR_INCOGNITA[3].DATO, &r.LOS_MELESD(4, 3));
    r.LOS_MELESD(1, 3) = -0.2f;
    r.LOS_MELESD(4, 3) = 0.0f;
    COMPLETAR_INCOG_MELES();
    EXPECT_EQ(r.LOS_MELESD(3, 3), 0.001f);
    EXPECT_EQ(r.LOS_MELESD(1, 3), 0.001f);
    EXPECT_EQ(r.LOS_MELESD(5, 3), 0.0f);
    Libera();
}

TEST(Grafo, LateralDeUnTramo) {
    Red r = Basica();
    r.NODOS_CR.Fila({0, 0, 0}); // an unused first row
    r.ELEM_CR.Fila({0, 0, 0, 0, 0, 1});
    const int fila = Lateral(r, 1, 2, 1);
    r.Nodo(2, 0.0f, 0.003f);
    const int otro = Lateral(r, 1, 4, 3); // class 2: reservoir to a dead-end consumption node
    ASSERT_EQ(r.Crea(), 0);
    EXPECT_EQ(fila, 1);
    // Sub-nodes 2 and 3, sub-element 2.
    EXPECT_EQ(PNODOS_CR[2].DATO2[0], 0.0f);
    EXPECT_EQ(PNODOS_CR[2].DATO2[1], 2.0f);
    EXPECT_EQ(PNODOS_CR[3].DATO2[0], 2.0f);
    EXPECT_EQ(PNODOS_CR[3].DATO2[1], 0.0f);
    EXPECT_EQ(PELEM_CR[2].DATO2[0], 2.0f);
    EXPECT_EQ(PELEM_CR[2].DATO2[1], 3.0f);
    EXPECT_FLOAT_EQ(AREA_CR(2), 3.1415927f / 4.0f * 0.016f * 0.016f);
    EXPECT_FLOAT_EQ(PEND_CR(2), 1.0f / 50.0f);
    // Lateral 1 runs between a known head and a consumption node that is not a dead end: class 4.
    EXPECT_EQ(r.LOS_CRUTA(1, 8), 4.0f);
    EXPECT_EQ(ELEMENTOS_GRAFO[3].TIPO_ELEMT, 20);
    EXPECT_EQ(r.LOS_CRUTA(otro, 8), 2.0f);
    EXPECT_EQ(PCRHV->P3, &ELEMENTOS_GRAFO[4]);
    // The dead end's head is solved by the lateral: a solver cell; its last sub-node carries the consumption.
    EXPECT_NE(LUGAR_INCOGNITA[4].DATO, &r.NODOS(4, 2));
    EXPECT_EQ(r.NODOS_CR(7, 2), 0.003f);
    EXPECT_FLOAT_EQ(r.NODOS_CR(4, 1), 100.0f - 10.0f);
    Libera();
}

namespace {

// Every kind of node and element at once, valid as it stands.
Red Completa() {
    Red r;
    r.A[5] = 0;
    r.A[6] = 1;
    r.Nodo(1, 100.0f);        // 1
    r.Nodo(2, 0.0f, 0.01f);   // 2
    r.Nodo(2, 0.0f, 0.01f);   // 3
    r.Nodo(3, 80.0f, 0.01f);  // 4: two groups and one element without characteristic
    r.Nodo(3, 80.0f, 0.01f);  // 5
    r.Nodo(3, 80.0f, 0.01f);  // 6
    r.Nodo(2, 0.0f, 0.002f);  // 7: dead end of a lateral
    r.Nodo(4);                // 8: no condition
    r.Nodo(3, 70.0f, 0.001f); // 9: pairs with node 8
    r.PSING.Fila({4, 0.5f, 2});
    r.PSING.Fila({5, 0.2f, 1.8f});
    r.PSING.Fila({3, 0, 0});
    r.Tubo(1, 2, 0.3f, 500, 1e-4f, 1, 2);
    r.Tubo(2, 3, 0.2f, 500, 1e-4f, 3, 3);
    r.Tubo(3, 8, 0.1f, 500);
    r.Tubo(8, 9, 0.1f, 500);
    r.LOS_TUBOS(1, 8) = 1;
    Lateral(r, 1, 7, 3);
    r.LAS_BOMBAS.Fila({2, 4, 0.2f, 0.05f, 0, 0, 0, 2, -100, -5, 60, 1});
    r.LAS_VALVULAS.Fila({3, 5, 0.2f, 0.02f, 0, 0, 0, 0, 0.5f, 42, 1, 0});
    r.LAS_VALVULAS.Fila({5, 6, 0.2f, 0.02f, 0, 0, 0, 0, 0.5f, 30, 2, 1});
    r.LAS_VALVULAS.Fila({6, 4, 0.2f, 0.02f, 0, 0, 0, 0, 0.5f, 0.01f, 2, 2});
    r.LOS_ELESK.Fila({4, 6, 0.2f, 0.02f, 0, 0, 0, 0, 100, 1e-4f, 0, 0, 2});
    r.LOS_MELESD.Fila({2, 5, 0.2f, 0.02f, 0, 0, 0, 3, 100, 1e-4f, 1, 0});
    r.LOS_MELESD.Fila({5, 9, 0.2f, 0.02f, 0, 0, 0, 4, 100, 1e-4f, 3, 3});
    r.SGELESD = {1};
    r.LOS_MELESR.Fila({6, 9, 0.2f, 0.02f, 0, 0, 0, 5, 100, 1e-4f, 3, 2});
    r.SGELESR = {1};
    r.HIDR_REG.Fila({30, 0.01f, 0.01f, 2, 1, 1.5f, 10});
    r.HIDR_REG.Fila({-1, 0.01f, 0.01f, 2, 1, 1.5f, 10});
    r.Tubo(3, 10, 0.1f, 100);
    r.Tubo(3, 11, 0.1f, 100);
    return r;
}

} // namespace

TEST(Grafo, RedCompleta) {
    Red r = Completa();
    ASSERT_EQ(r.Crea(), 0) << r.INFMS;
    EXPECT_EQ(NN, 11);
    EXPECT_EQ(NBR, 5);
    EXPECT_EQ(NSK, 1);
    EXPECT_EQ(NDC, 4);
    EXPECT_EQ(r.LOS_CRUTA(1, 8), 2.0f);
    EXPECT_EQ(ELEMENTOS_GRAFO[2].TIPO_ELEMT, 12); // pipe 2: check valve
    // Pipes 1-6, lateral 7, pump 8, valves 9-11, element 12, groups 13-15.
    EXPECT_EQ(ELEMENTOS_GRAFO[14].TIPO_ELEMT, 12); // group element with a check valve
    EXPECT_EQ(PMELESD->P3, &ELEMENTOS_GRAFO[13]);
    EXPECT_EQ(ELEMENTOS_GRAFO[13].P3, nullptr);
    EXPECT_EQ(PVANTIRR->P3, &ELEMENTOS_GRAFO[2]);
    EXPECT_EQ(ELEMENTOS_GRAFO[2].P3, &ELEMENTOS_GRAFO[14]);
    // The no-condition node 8 joins pipes 3 and 4.
    EXPECT_EQ(NODOS_GRAFO[8].NUM_ELEM, 2);
    Libera();
}

// Cells of every matrix overwritten with values the solver must not trust:
// whatever status comes back, nothing is read or written outside the arrays.
TEST(Grafo, CeldasArbitrariasNoRompenNada) {
    const float raros[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           0.0f,
                           -0.0f,
                           -1.0f,
                           1e9f,
                           -3e9f,
                           0.5f,
                           1.0f,
                           2.0f,
                           3.0f,
                           4.0f,
                           5.0f,
                           7.0f,
                           12.0f,
                           13.0f};
    const Red base = Completa();
    std::uint32_t semilla = 12345;
    auto azar = [&](std::uint32_t n) {
        semilla = semilla * 1664525u + 1013904223u;
        return (semilla >> 8) % n;
    };
    int aceptadas = 0;
    for (int vuelta = 0; vuelta < 3000; ++vuelta) {
        Red r = base;
        prueba::Matriz* ms[] = {&r.NODOS,        &r.HIDR_REG,  &r.LOS_TUBOS,  &r.LAS_BOMBAS,
                                &r.LAS_VALVULAS, &r.LOS_ELESK, &r.LOS_MELESD, &r.LOS_MELESR,
                                &r.LOS_CRUTA,    &r.NODOS_CR,  &r.ELEM_CR,    &r.PSING};
        const int cambios = 1 + static_cast<int>(azar(3));
        for (int c = 0; c < cambios; ++c) {
            prueba::Matriz* m = ms[azar(12)];
            m->v[azar(static_cast<std::uint32_t>(m->v.size()))] = raros[azar(sizeof raros / sizeof raros[0])];
        }
        if (azar(4) == 0) r.SGELESD[0] = static_cast<std::int32_t>(azar(4)) - 1;
        r.A[5] = static_cast<std::int32_t>(azar(2));
        r.Crea();
        aceptadas += r.MS == 0;
        Libera();
    }
    EXPECT_GT(aceptadas, 0);
}

namespace {
int liberaciones = 0;
void CuentaLiberacion() {
    ++liberaciones;
}
} // namespace

TEST(Terminar, CadaModuloRegistradoSeLiberaUnaVezPorSalida) {
    solver::TERMINAR::AL_SALIR(&CuentaLiberacion);
    solver::TERMINAR::AL_SALIR(&CuentaLiberacion);
    solver::TERMINAR::AL_SALIR(nullptr);
    const int antes = liberaciones;
    Red r = Basica();
    r.Crea();
    Libera();
    EXPECT_EQ(liberaciones, antes + 1);
    EXPECT_EQ(NODOS_GRAFO.Tamano(), 0);
    Libera(); // nothing built: still safe
    EXPECT_EQ(liberaciones, antes + 2);
}
