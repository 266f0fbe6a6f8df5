// The error measures of a Newton iteration and the convergence test on them.
#include "errores.h"
#include "fin.h"
#include "global2.h"
#include "matriz3.h"
#include "red_prueba.h"
#include "vareg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using prueba::Red;
namespace E = solver::ERRORES;

TEST(ErroresIteracion, ANonFiniteValueIsTheLargestAndNeverConverges) {
    // Three nodes in a row from a reservoir. Against the kept iterate one
    // residual, one head and one flow move by a finite amount, and one value
    // of the kind the case names turns NaN: the maximum must name the NaN
    // (so the iteration log shows it) and the run must not pass it as
    // converged, however wide the tolerances.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    enum Que { residuo, altura, caudal };
    for (const Que que : {residuo, altura, caudal}) {
        SCOPED_TRACE(que == residuo ? "a residual" : que == altura ? "a head" : "a flow");
        Red r;
        r.A[5] = 0;
        r.B[3] = r.B[4] = 1e6f; // tolerances nothing finite fails
        r.Nodo(1, 100.0f);
        r.Nodo(2, 99.0f, 0.01f);
        r.Nodo(2, 98.0f, 0.01f);
        r.Tubo(1, 2);
        r.Tubo(2, 3);
        ASSERT_EQ(r.Crea(), 0);
        E::INICIALIZA_VARIABLES();
        E::GUARDAR_PARA_COMPARAR();
        solver::MATRIZ3::RESIDUO.assign(8, 0.0);
        solver::MATRIZ3::RESIDUO[1] = 1.0;
        r.NODOS(2, 2) += 1.0f;
        r.LOS_TUBOS(1, 4) += 0.001f;
        if (que == residuo) solver::MATRIZ3::RESIDUO[3] = nan;
        if (que == altura) r.NODOS(3, 2) = nan;
        if (que == caudal) r.LOS_TUBOS(2, 4) = nan;
        E::CALCULO_ERRORES();
        EXPECT_EQ(std::isnan(E::MAX_RES), que == residuo) << E::MAX_RES;
        EXPECT_EQ(E::NODMAXRES, que == residuo ? 3 : 1);
        EXPECT_EQ(std::isnan(E::ERRH), que == altura) << E::ERRH;
        EXPECT_EQ(E::NODMAXH, que == altura ? 3 : 2);
        EXPECT_EQ(std::isnan(E::ERRCAUD), que == caudal) << E::ERRCAUD;
        EXPECT_EQ(E::ELMAXQ, que == caudal ? 2 : 1);
        solver::VALVREG::CAMBIO_VALV = false;
        E::INCOGNITAS_SIN_CAMBIO = false;
        EXPECT_FALSE(E::HA_CONVERGIDO(10));
        std::int32_t ms = 0, inf = 0;
        solver::TERMINAR::SALIR(ms, inf);
    }
}

TEST(ErroresIteracion, ALateralCountsByItsFlowAndTheRunEndsBalanced) {
    // A pond (head 22) feeds a junction through 230 m of 100 mm pipe; from
    // it a drip lateral of "Gotero 2 l/h" every 0,5 m, 16 mm, 100 m, runs to
    // a dead end, with the factory settings. The lateral's row holds the
    // number of its last stretch where a pipe holds its flow: counted as a
    // flow, it made the mean flow so large that the first iterate passed
    // with the pipe carrying half of what the lateral takes.
    Red r;
    r.DeFabrica();
    const int balsa = r.Nodo(1, 22.0f), nu1 = r.Nodo(2), nu2 = r.Nodo(2);
    const int tubo = r.Tubo(balsa, nu1, 0.1f, 230.0f);
    r.Lateral(nu1, nu2, {{1.76e-7f, 0.5f, 0.5f, 0.016f, 100.0f}}, {0.0f, 0.0f});
    ASSERT_EQ(r.Calcula(), 0) << r.INFMS;
    const float entra = r.NODOS_CR(1, 2);
    EXPECT_GT(entra, 1.4e-4f);
    EXPECT_NEAR(r.LOS_TUBOS(tubo, 4), entra, 1e-3f * entra) << r.ITERACION << " iterations";
    EXPECT_NEAR(-r.NODOS(balsa, 3), entra, 1e-3f * entra);
    const auto b = r.Balance();
    EXPECT_TRUE(b.Cuadra(r.B[3])) << "node " << b.nodo << " off by " << b.peor << " against " << b.qMedio;
}
