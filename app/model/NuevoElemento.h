#pragma once
// A pipe or valve drawn on the map, as the map hands it to the element
// dialog that completes it: both ends, the points drawn between them, the
// length through them and the label proposed. The dialog fills the rest and
// appends the element when it is accepted.
#include "Registros.h"

#include <string>
#include <vector>

namespace ombrex {

struct NuevoElementoMapa {
    int Tipo = CodigoTipoElemento::Conduccion; // CodigoTipoElemento
    int TipoNodoInicial = 0, IndNodoInicial = 0;
    std::string IdNodoInicial; // trimmed
    int TipoNodoFinal = 0, IndNodoFinal = 0;
    std::string IdNodoFinal;
    std::vector<RegVertice> Vertices; // the intermediate points, in drawing order
    float Longitud = 0;               // through the points (noveda::LongitudElemento with -1)
    std::string IdPropuesto;          // first free element label on the kind's prefix
};

} // namespace ombrex
