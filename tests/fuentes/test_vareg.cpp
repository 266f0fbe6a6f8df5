// The valve update of every Newton iteration: which regulating valve changes
// state, by its state, its flow and its heads.
#include "fin.h"
#include "global2.h"
#include "red_prueba.h"
#include "vareg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace solver::GLOBAL2;
using prueba::Red;

namespace {

void Libera() {
    std::int32_t ms = 0, inf = 0;
    solver::TERMINAR::SALIR(ms, inf);
}

// One valve update of the network's two valves (elements 2 and 3), each free
// to close.
void ActualizaLasDos() {
    for (int e : {2, 3}) {
        APUNTAR_AL_ELEMT(e);
        PERMITIR_CERRAR(true);
    }
    solver::VALVREG::ACVALV(4);
}

} // namespace

TEST(ActualizaValvulas, WhichFlowsCloseAValveThatMayClose) {
    // A reservoir at 100 m feeds a junction at 0 m through a pipe; a junction
    // at 42 m (the valve's set head) lies upstream of a sustaining valve into
    // the low junction, or downstream of a reducing valve from the reservoir.
    // The valve has no loss of its own, so that only the closing rule can act.
    // A controlling valve at rest has a flow of zero, which the solution can
    // give as -0: that is no reverse flow for a reducing valve.
    const float menosCero = -0.0f;
    struct Caso {
        const char* nombre;
        int tipo;   // 0 reducing, 1 sustaining
        int estado; // 1 controlling, 2 passive
        float q;
        bool puede;
        float esperado;
    };
    const Caso casos[] = {
        {"reducing, controlling, -0", 0, 1, menosCero, true, 1.0f},
        {"reducing, controlling, +0", 0, 1, 0.0f, true, 1.0f},
        {"reducing, controlling, reverse flow", 0, 1, -1e-6f, true, 3.0f},
        {"reducing, controlling, reverse flow, may not close", 0, 1, -1e-6f, false, 1.0f},
        {"reducing, passive, -0", 0, 2, menosCero, true, 3.0f},
        {"reducing, passive, +0", 0, 2, 0.0f, true, 2.0f},
        {"sustaining, controlling, -0", 1, 1, menosCero, true, 3.0f},
        {"sustaining, controlling, +0", 1, 1, 0.0f, true, 3.0f},
        // A passive valve before closed outlets is at rest, not reversed.
        {"sustaining, passive, -0", 1, 2, menosCero, true, 2.0f},
        {"sustaining, passive, +0", 1, 2, 0.0f, true, 2.0f},
        {"sustaining, passive, reverse flow", 1, 2, -1e-6f, true, 3.0f},
        // A valve at rest solves to a rounding's size either side of zero.
        {"sustaining, passive, reverse flow of rounding size", 1, 2, -1.78e-19f, true, 2.0f},
        {"sustaining, passive, forward flow of rounding size", 1, 2, 1.78e-19f, true, 2.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 42.0f, 0.0f);
        r.Nodo(2, 0.0f, 0.01f);
        r.Tubo(1, 3);
        if (c.tipo == 0)
            r.LAS_VALVULAS.Fila({1, 2, 0.2f, 0, 0, 0, 0, 0, 0.0f, 42, float(c.estado), 0});
        else
            r.LAS_VALVULAS.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, 0.0f, 42, float(c.estado), 1});
        ASSERT_EQ(r.Crea(), 0);
        APUNTAR_AL_ELEMT(2);
        PERMITIR_CERRAR(c.puede);
        r.LAS_VALVULAS(1, 4) = c.q;
        solver::VALVREG::ACVALV(4);
        EXPECT_EQ(r.LAS_VALVULAS(1, 11), c.esperado);
        EXPECT_EQ(solver::VALVREG::CAMBIO_VALV, c.esperado != float(c.estado));
        Libera();
    }
}

TEST(ActualizaValvulas, PassiveSustainingValveClosesOnItsFlowNotOnAPassingHeadRise) {
    // Within the iterations a passive valve's heads and flow need not yet
    // agree: a forward flow with the outlet a little above the inlet is a
    // state on the way, and closing on it starts the valve cycling through
    // closed and controlling. Its loss K·Q·|Q| makes a reverse head and a
    // reverse flow the same thing once solved, so the flow decides.
    struct Caso {
        const char* nombre;
        float h1, h2, q, ajuste;
        float esperado;
    };
    const Caso casos[] = {
        {"forward flow, outlet 1 cm higher", 50.0f, 50.01f, 1e-3f, 20.0f, 2.0f},
        {"reverse flow", 50.01f, 50.0f, -1e-3f, 20.0f, 3.0f},
        {"inlet below the set head", 50.0f, 40.0f, 1e-3f, 60.0f, 3.0f},
        {"forward flow above the set head", 50.0f, 40.0f, 1e-3f, 20.0f, 2.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, c.h1, 0.0f);
        r.Nodo(2, c.h2, 0.0f);
        r.Tubo(1, 2);
        r.Tubo(1, 3);
        r.LAS_VALVULAS.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, 10.0f, c.ajuste, 2.0f, 1});
        ASSERT_EQ(r.Crea(), 0);
        APUNTAR_AL_ELEMT(3);
        PERMITIR_CERRAR(true);
        r.LAS_VALVULAS(1, 4) = c.q;
        solver::VALVREG::ACVALV(4);
        EXPECT_EQ(r.LAS_VALVULAS(1, 11), c.esperado);
        Libera();
    }
}

TEST(ActualizaValvulas, PassiveReducingValveNeverLeavesItsOutletAboveItsSetHead) {
    // At rest the outlet of a passive valve stands at its inlet's head, which
    // no strict head drop tells from a forward flow: before a dead end it
    // must still take its set head, or the dead end shows the upstream
    // pressure; where another source holds its outlet above the set (it may
    // close), it closes, at rest or on a trickle whose loss rounds away. A
    // valve whose outlet rises above its inlet while the water runs back is
    // left to the closing rule: it stays open where its outlet side reaches
    // no reference head but through it, and closes where that side reaches
    // one without it, whatever the run's check found (made with the valves
    // as they stood then).
    const float menosCero = -0.0f;
    struct Caso {
        const char* nombre;
        float h1, h2, q;
        bool puede;
        float esperado;
        bool salidaSinReferencia = false; // the outlet hangs from a junction, not the reservoir
    };
    const Caso casos[] = {
        {"at rest above the set head, may not close", 60.0f, 60.0f, 0.0f, false, 1.0f},
        {"at rest above the set head, -0, may not close", 60.0f, 60.0f, menosCero, false, 1.0f},
        {"at rest above the set head, may close", 60.0f, 60.0f, 0.0f, true, 3.0f},
        {"a trickle with no drop above the set head, may close", 60.0f, 60.0f, 1e-6f, true, 3.0f},
        {"a trickle with no drop above the set head, may not close", 60.0f, 60.0f, 1e-6f, false, 2.0f},
        {"at rest above the set head, -0, may close", 60.0f, 60.0f, menosCero, true, 3.0f},
        {"at rest below the set head", 30.0f, 30.0f, 0.0f, false, 2.0f},
        {"forward flow, outlet above the set head", 60.0f, 59.0f, 1e-3f, false, 1.0f},
        {"reverse flow, outlet above the inlet, outlet side without reference, may not close", 60.0f, 60.01f,
         -1e-3f, false, 2.0f, true},
        {"reverse flow, outlet above the inlet, outlet side with reference, found not to close", 60.0f,
         60.01f, -1e-3f, false, 3.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, c.h1, 0.0f);
        r.Nodo(2, c.h2, 0.0f);
        r.Tubo(1, 2);
        if (c.salidaSinReferencia)
            r.Tubo(r.Nodo(2, c.h2, 0.0f), 3);
        else
            r.Tubo(1, 3);
        r.LAS_VALVULAS.Fila({2, 3, 0.2f, 0, 0, 0, 0, 0, 10.0f, 42.0f, 2.0f, 0});
        ASSERT_EQ(r.Crea(), 0);
        APUNTAR_AL_ELEMT(3);
        PERMITIR_CERRAR(c.puede);
        r.LAS_VALVULAS(1, 4) = c.q;
        solver::VALVREG::ACVALV(4);
        EXPECT_EQ(r.LAS_VALVULAS(1, 11), c.esperado);
        Libera();
    }
}

TEST(ActualizaValvulas, OneNodeHoldsOneHeadTheHigherSetHoldsIt) {
    // Two reducing valves from the reservoir's junction into one outlet; the
    // first controls, holding the outlet at its set of 42 m. A passive second
    // valve set lower finds its outlet above its set: it closes, not
    // controls. A closed second valve set higher finds its outlet below its
    // set: it takes the outlet, and the first, its outlet now above its set,
    // closes.
    struct Caso {
        const char* nombre;
        float segunda, estado;
        float primeraTras, segundaTras;
    };
    const Caso casos[] = {
        {"passive, set lower", 40.0f, 2.0f, 1.0f, 3.0f},
        {"closed, set higher", 45.0f, 3.0f, 3.0f, 1.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 80.0f, 0.0f);
        r.Nodo(2, 42.0f, 0.01f);
        r.Tubo(1, 2);
        r.LAS_VALVULAS.Fila({2, 3, 0.2f, 0.01f, 0, 0, 0, 0, 10.0f, 42.0f, 1.0f, 0});
        r.LAS_VALVULAS.Fila({2, 3, 0.2f, c.estado == 2.0f ? 1e-3f : 0.0f, 0, 0, 0, 0, 10.0f, c.segunda, c.estado, 0});
        ASSERT_EQ(r.Crea(), 0);
        ActualizaLasDos();
        EXPECT_EQ(r.LAS_VALVULAS(1, 11), c.primeraTras);
        EXPECT_EQ(r.LAS_VALVULAS(2, 11), c.segundaTras);
        EXPECT_TRUE(solver::VALVREG::CAMBIO_VALV);
        if (c.segundaTras == 1.0f) {
            EXPECT_EQ(r.NODOS(3, 2), c.segunda);
        }
        Libera();
    }
}

TEST(ActualizaValvulas, FlowLimitingValveHeldAtItsInletClosesOnItsFlowNotOnAReverseHead) {
    // A reducing valve from the reservoir's junction holds the inlet of a
    // passive flow-limiting valve at its set of 42 m; a pipe from the
    // reservoir reaches the flow-limiting valve's outlet too. The inlet's
    // head is the set, not the iterate's: with the outlet a millimetre above
    // it while the water still runs forward, the flow decides. A reducing
    // valve that does not control leaves the inlet's head the iterate's, and
    // a reverse head there closes the valve as before.
    struct Caso {
        const char* nombre;
        float reductora, q;
        float esperado;
    };
    const Caso casos[] = {
        {"held, forward flow", 1.0f, 1e-3f, 2.0f},
        {"held, reverse flow", 1.0f, -1e-3f, 3.0f},
        {"not held, forward flow", 2.0f, 1e-3f, 3.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 42.0f, 0.0f);
        r.Nodo(2, 42.001f, 0.01f);
        r.Tubo(1, 3);
        r.LAS_VALVULAS.Fila({1, 2, 0.2f, 0.01f, 0, 0, 0, 0, 10.0f, 42.0f, c.reductora, 0});
        r.LAS_VALVULAS.Fila({2, 3, 0.2f, c.q, 0, 0, 0, 0, 10.0f, 0.05f, 2.0f, 2});
        ASSERT_EQ(r.Crea(), 0);
        ActualizaLasDos();
        EXPECT_EQ(r.LAS_VALVULAS(1, 11), c.reductora);
        EXPECT_EQ(r.LAS_VALVULAS(2, 11), c.esperado);
        Libera();
    }
}

TEST(ActualizaValvulas, FlowLimitingValveControlsIntoASideAReducingValveDrains) {
    // A passive flow-limiting valve from the reservoir passes 15 l/s, above
    // its limit of 10, to a junction that takes 2 l/s itself; a reducing
    // valve from there holds a junction at 42 m, which a pipe from the
    // reservoir also reaches. What the reducing valve passes on leaves the
    // junction too: with 13 l/s through it the limit has somewhere to go and
    // the valve controls; with none, 2 l/s is all the side takes and it
    // stays passive. Through a passive reducing valve the side has the
    // reservoir's head.
    struct Caso {
        const char* nombre;
        float reductora, qReductora;
        float esperado;
    };
    const Caso casos[] = {
        {"controlling, passes 13 l/s on", 1.0f, 0.013f, 1.0f},
        {"controlling, passes nothing on", 1.0f, 0.0f, 2.0f},
        {"passive", 2.0f, 0.013f, 1.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Red r;
        r.A[5] = 0;
        r.Nodo(1, 100.0f);
        r.Nodo(2, 60.0f, 0.002f);
        r.Nodo(2, 42.0f, 0.02f);
        r.Tubo(1, 3);
        r.LAS_VALVULAS.Fila({1, 2, 0.2f, 0.015f, 0, 0, 0, 0, 10.0f, 0.01f, 2.0f, 2});
        r.LAS_VALVULAS.Fila({2, 3, 0.2f, c.qReductora, 0, 0, 0, 0, 10.0f, 42.0f, c.reductora, 0});
        ASSERT_EQ(r.Crea(), 0);
        ActualizaLasDos();
        EXPECT_EQ(r.LAS_VALVULAS(2, 11), c.reductora);
        EXPECT_EQ(r.LAS_VALVULAS(1, 11), c.esperado);
        Libera();
    }
}
