// Row orders of the inverse-design group matrices: the solver wants the rows
// of one group together, the copy-back wants them in pipe order.
#include "Calculo.h"

#include <algorithm>
#include <numeric>

namespace ombrex::Calculo {

void OrdenaFilasPorGrupo(MatrizF& m, const std::vector<int>& grupos, Arreglo1<std::int32_t>& orden) {
    const int n = static_cast<int>(grupos.size());
    orden.Redimensiona(n);
    // Stable: rows of one group keep their pipe order.
    std::vector<int> filas(static_cast<std::size_t>(n));
    std::iota(filas.begin(), filas.end(), 1);
    std::stable_sort(filas.begin(), filas.end(), [&](int a, int b) {
        return grupos[static_cast<std::size_t>(a - 1)] < grupos[static_cast<std::size_t>(b - 1)];
    });
    for (int pos = 1; pos <= n; ++pos)
        orden[filas[static_cast<std::size_t>(pos - 1)]] = pos;
    const MatrizF copia = m;
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= m.Columnas(); ++k)
            m(orden[i], k) = copia(i, k);
}

void RestituyeFilas(MatrizF& m, const Arreglo1<std::int32_t>& orden) {
    const MatrizF copia = m;
    for (int i = 1; i <= orden.Ultimo(); ++i)
        for (int k = 1; k <= m.Columnas(); ++k)
            m(i, k) = copia(orden[i], k);
}

Arreglo1<std::int32_t> PrimerasFilasGrupos(const std::vector<int>& grupos, int numGrupos) {
    if (numGrupos < 2) {
        Arreglo1<std::int32_t> uno(1);
        uno[1] = 1;
        return uno;
    }
    std::vector<int> tamano(static_cast<std::size_t>(numGrupos) + 1, 0);
    for (int g : grupos)
        if (g >= 1 && g <= numGrupos) ++tamano[static_cast<std::size_t>(g)];
    Arreglo1<std::int32_t> primeras(numGrupos);
    primeras[1] = 1;
    for (int g = 2; g <= numGrupos; ++g)
        primeras[g] = primeras[g - 1] + tamano[static_cast<std::size_t>(g - 1)];
    return primeras;
}

} // namespace ombrex::Calculo
