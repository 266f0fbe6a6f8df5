#pragma once
// The solver's argument arrays, under the names both sides use, and the node
// numbering of the last packing. They stay allocated between calculations;
// every packing rewrites what it fills.
#include "Arreglo1.h"
#include "MatrizF.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ombrex {

struct ArgumentosSolver {
    Arreglo1<std::int32_t> PARAM_A{22};
    Arreglo1<float> PARAM_B{8};
    MatrizF NODOS, HIDR_REG;
    MatrizF LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, LOS_ELESK, LOS_MELESD, LOS_MELESR;
    MatrizF LOS_CRUTA, NODOS_CR, ELEM_CR, PSING;
    Arreglo1<std::int32_t> SGELESD{1}, SGELESR{1};

    // Counts of the element packing.
    int NUMTUB = 0, NUMMELESD = 0, NUMMELESR = 0, DIMPSING = 0;

    // Solver number of every model node: NumeracionNodos(kind 0..8, index 1..MaxIndiceNumeracion).
    // 32-bit: nine kinds at their largest capacity number past 32 767 nodes.
    int MaxIndiceNumeracion = 0;
    std::vector<std::int32_t> Numeracion; // 9 x MaxIndiceNumeracion, kind-major
    // 0 steady order, 2 extended-period order.
    int ModoNumeracion = 0;

    // Group-order position of every group row, in pipe order.
    Arreglo1<std::int32_t> OrdenFilasDiametro, OrdenFilasRugosidad;

    // A series of draws packs the network once: while a series runs
    // (SerieEnCurso) and its first packing holds (PaqueteDeSerie), a pass
    // rewrites only the cells a pass can change. Both go false when the
    // series ends.
    bool SerieEnCurso = false, PaqueteDeSerie = false;

    std::int32_t& NumeracionNodos(int tipo, int indice);
    std::int32_t NumeracionNodos(int tipo, int indice) const;
    void RedimensionaNumeracion(int maxIndice);

  private:
    std::size_t PosicionNumeracion(int tipo, int indice) const;
};

// The program-wide arguments.
ArgumentosSolver& Argumentos();

} // namespace ombrex
