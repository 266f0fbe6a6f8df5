#pragma once
// A network past 32 767 nodes for the calculation tests.
#include "RedPrueba.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace ombrex::prueba {

// A binary tree of 32 767 pipes from one reservoir: junctions 1 to 16 383 at
// its forks, known-consumption nodes at its 16 384 leaves, so that the last
// leaves are solver nodes past 32 767. A tree's flows follow from its
// demands alone: every pipe carries what the leaves below it take.
inline constexpr int kNodosArbol = 32767;   // tree nodes below the reservoir (heap order)
inline constexpr int kPrimeraHoja = 16384;  // the first leaf
inline constexpr float kDemandaHoja = 1e-5f; // m3/s

// The kind and index within its kind of tree node k (1 to kNodosArbol).
inline std::pair<int, int> NodoArbol(int k) {
    return k < kPrimeraHoja ? std::pair{CodigoTipoNodo::NodoUnion, k}
                            : std::pair{CodigoTipoNodo::NodoConsumoConocido, k - kPrimeraHoja + 1};
}
// The leaves below tree node k.
inline int HojasBajo(int k) {
    int nivel = 0;
    while ((k << (nivel + 1)) <= kNodosArbol)
        ++nivel;
    return 1 << nivel;
}

inline void Arbol() {
    RedVacia(kNodosArbol);
    const int e = Embalse("EMB1", 60);
    for (int k = 1; k < kPrimeraHoja; ++k)
        Union("NU" + std::to_string(k), 0);
    for (int k = kPrimeraHoja; k <= kNodosArbol; ++k)
        ConsumoConocido("CC" + std::to_string(k), 0, kDemandaHoja);
    // Pipe k joins tree node k to its parent (the reservoir for the root),
    // sized for about 0,5 m/s.
    for (int k = 1; k <= kNodosArbol; ++k) {
        const auto [tf, fi] = NodoArbol(k);
        const auto [ti, ii] = k == 1 ? std::pair{CodigoTipoNodo::Embalse, e} : NodoArbol(k / 2);
        const float d = std::max(0.02f, 0.005f * std::sqrt(static_cast<float>(HojasBajo(k))));
        Tubo("TU" + std::to_string(k), ti, ii, tf, fi, 10, d);
    }
}

} // namespace ombrex::prueba
