#pragma once
// The continuity of every node after the program's last calculation, read
// from the arrays it handed to the solver, and the solver tolerance it used.
#include "ArgumentosSolver.h"
#include "BalanceNodos.h"

#include <gtest/gtest.h>

namespace ombrex::prueba {

inline prueba_balance::Balance BalanceCalculo() {
    ArgumentosSolver& a = Argumentos();
    return prueba_balance::BalanceNodos(a.PARAM_A.data(), a.NODOS.data(), a.HIDR_REG.data(), a.LOS_TUBOS.data(),
                                        a.LAS_BOMBAS.data(), a.LAS_VALVULAS.data(), a.LOS_ELESK.data(),
                                        a.LOS_MELESD.data(), a.LOS_MELESR.data(), a.LOS_CRUTA.data(),
                                        a.NODOS_CR.data());
}

// Every node balanced to the solver's tolerance times the mean element flow;
// the failure names the node.
inline ::testing::AssertionResult NodosEquilibrados() {
    const prueba_balance::Balance b = BalanceCalculo();
    const float tol = Argumentos().PARAM_B[4];
    if (b.Cuadra(tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "graph node " << b.nodo << " out of balance by " << b.peor
                                         << " m³/s, the mean element flow " << b.qMedio << " m³/s, tolerance "
                                         << tol << (b.finito ? "" : ", a flow not finite");
}

} // namespace ombrex::prueba
