#pragma once
// The continuity of every node after a calculation, read from the solver's
// argument arrays as the run left them: what leaves a node through its
// elements and its consumption minus what enters it. A drip lateral takes
// its start sub-node's flow out of its start node and delivers its end
// sub-node's flow at its end node. Independent of the solver's own residual.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace prueba_balance {

struct Balance {
    double peor = 0.0;   // largest |imbalance| of a node (m³/s)
    int nodo = 0;        // its graph node (0 when none)
    double qMedio = 0.0; // mean |flow| of the elements, a lateral by the larger of its end flows
    bool finito = true;  // every flow and consumption read is finite

    // Every node balanced to `tol` times the mean element flow.
    bool Cuadra(double tol) const { return finito && peor <= tol * qMedio; }
};

// The arrays as the solver takes them (column after column, 1-based cells,
// row counts from PARAM_A); an array with no rows may be null.
inline Balance BalanceNodos(const std::int32_t* A, const float* NODOS, const float* HIDR_REG,
                            const float* LOS_TUBOS, const float* LAS_BOMBAS, const float* LAS_VALVULAS,
                            const float* LOS_ELESK, const float* LOS_MELESD, const float* LOS_MELESR,
                            const float* LOS_CRUTA, const float* NODOS_CR) {
    const auto celda = [](const float* m, int filas, int i, int k) {
        return static_cast<double>(m[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas) +
                                     static_cast<std::size_t>(i - 1)]);
    };
    const int nNodos = A[7], nHidr = A[8];
    std::vector<double> neto(static_cast<std::size_t>(nNodos + nHidr) + 1, 0.0);
    Balance b;
    double suma = 0.0;
    int elementos = 0;
    const auto apunta = [&](int n, double q) {
        if (!std::isfinite(q)) b.finito = false;
        if (n >= 1 && n <= nNodos + nHidr) neto[static_cast<std::size_t>(n)] += q;
    };
    for (int i = 1; i <= nNodos; ++i)
        apunta(i, celda(NODOS, nNodos, i, 3));
    for (int h = 1; h <= nHidr; ++h)
        apunta(nNodos + h, celda(HIDR_REG, nHidr, h, 2));
    const std::pair<const float*, int> elementosConFlujo[] = {{LOS_TUBOS, A[10]},    {LAS_BOMBAS, A[11]},
                                                              {LAS_VALVULAS, A[12]}, {LOS_ELESK, A[13]},
                                                              {LOS_MELESD, A[14]},   {LOS_MELESR, A[15]}};
    for (const auto& [m, filas] : elementosConFlujo)
        for (int i = 1; i <= filas; ++i) {
            const double q = celda(m, filas, i, 4);
            apunta(static_cast<int>(celda(m, filas, i, 1)), q);
            apunta(static_cast<int>(celda(m, filas, i, 2)), -q);
            suma += std::fabs(q);
            ++elementos;
        }
    const int nCruta = A[19], nSub = A[20];
    for (int i = 1; i <= nCruta; ++i) {
        const double q1 = celda(NODOS_CR, nSub, static_cast<int>(celda(LOS_CRUTA, nCruta, i, 5)), 2);
        const double q2 = celda(NODOS_CR, nSub, static_cast<int>(celda(LOS_CRUTA, nCruta, i, 7)), 2);
        apunta(static_cast<int>(celda(LOS_CRUTA, nCruta, i, 1)), q1);
        apunta(static_cast<int>(celda(LOS_CRUTA, nCruta, i, 2)), -q2);
        suma += std::max(std::fabs(q1), std::fabs(q2));
        ++elementos;
    }
    b.qMedio = elementos > 0 ? suma / elementos : 0.0;
    for (std::size_t n = 1; n < neto.size(); ++n)
        if (std::fabs(neto[n]) > b.peor) {
            b.peor = std::fabs(neto[n]);
            b.nodo = static_cast<int>(n);
        }
    return b;
}

} // namespace prueba_balance
