#pragma once
// Pointing out on the map the node or element of a row of the results grids.
#include "Red.h"
#include "TablasResultados.h"

#include <optional>

namespace ombrex::Resuls {

struct Punto {
    float X = 0, Y = 0;
};

// The map point of the row clicked in the node grid (`elementos` false) or
// the element grid: nothing unless the click is in column 1 of a data row and
// its label (column 0, cut or padded to 10 characters) names a node or
// element. A pipe or drip lateral gives its middle vertex (or the middle of
// the two middle ones, or of its end nodes when it has none); the other
// elements the middle of their end nodes.
std::optional<Punto> PuntoSenalado(bool elementos, const Rejilla& g, int fila, int columna,
                                   const Red& r = red());

} // namespace ombrex::Resuls
