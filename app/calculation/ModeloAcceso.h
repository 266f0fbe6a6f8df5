#pragma once
// The few questions the calculation asks of the network model as a whole.
#include "Module3.h"
#include "Red.h"
#include "noveda.h"

#include <string>

namespace ombrex::modelo {

inline Red& R() {
    return red();
}

inline int NumNodos() {
    return Module3::NumNodos();
}

// Every element: pipes (emitters' own pipes included), pumps, valves,
// elements without characteristic and drip laterals.
inline int NumElementos() {
    const Red& r = red();
    return r.NumConducciones + r.NumBombas + r.NumValvulasRegulacion + r.NumElesks + r.NumConsumosEnRuta;
}

inline int NumConducciones() {
    return red().NumConducciones;
}
inline int NumBombas() {
    return red().NumBombas;
}
inline const RegBomba& Bomba(int i) {
    return red().Bombas[i];
}

// Count of one node kind (CodigoTipoNodo); 0 for any other value.
inline int NumNodosDeTipo(int tipo) {
    return Module3::NumNodosDeTipo(tipo);
}

inline float CotaNodo(int tipo, int indice) {
    return noveda::CotaNodo(tipo, indice);
}
inline std::string IdNodo(int tipo, int indice) {
    return noveda::IdNodo(tipo, indice);
}

// The last value of the initialisation file: the magnitude below which a
// returned element result is negligible (0 when the file gave none).
inline float ValorDespreciable() {
    return red().ReservaReal;
}

} // namespace ombrex::modelo
