#pragma once
// The few questions the calculation asks of the network model as a whole.
#include "Red.h"

#include <string>

namespace ombrex::modelo {

inline Red& R() {
    return red();
}

inline int NumNodos() {
    const Red& r = red();
    return r.NumNodosUnion + r.NumEmbalses + r.NumBalsas + r.NumNodosPresionRegulada +
           r.NumNodosConsumoConocido + r.NumHidrantes + r.NumNodosSinCondicion + r.NumNodosDobleCondicion +
           r.NumEmisores;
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
    const Red& r = red();
    switch (tipo) {
    case 0:
        return r.NumNodosUnion;
    case 1:
        return r.NumEmbalses;
    case 2:
        return r.NumBalsas;
    case 3:
        return r.NumNodosPresionRegulada;
    case 4:
        return r.NumNodosConsumoConocido;
    case 5:
        return r.NumHidrantes;
    case 6:
        return r.NumNodosSinCondicion;
    case 7:
        return r.NumNodosDobleCondicion;
    case 8:
        return r.NumEmisores;
    default:
        return 0;
    }
}

// The node's elevation field (a reservoir's water surface); 0 for any other kind.
inline float CotaNodo(int tipo, int indice) {
    const Red& r = red();
    switch (tipo) {
    case 0:
        return r.NodosUnion[indice].Cota;
    case 1:
        return r.Embalses[indice].Lámina;
    case 2:
        return r.Balsas[indice].Cota;
    case 3:
        return r.NodosPresionRegulada[indice].Cota;
    case 4:
        return r.NodosConsumoConocido[indice].Cota;
    case 5:
        return r.Hidrantes[indice].Cota;
    case 6:
        return r.NodosSinCondicion[indice].Cota;
    case 7:
        return r.NodosDobleCondicion[indice].Cota;
    case 8:
        return r.Emisores[indice].Cota;
    default:
        return 0.0f;
    }
}

// The node's label as stored; an emitter shows its own pipe's label.
inline std::string IdNodo(int tipo, int indice) {
    const Red& r = red();
    switch (tipo) {
    case 0:
        return r.NodosUnion[indice].Id.str();
    case 1:
        return r.Embalses[indice].Id.str();
    case 2:
        return r.Balsas[indice].Id.str();
    case 3:
        return r.NodosPresionRegulada[indice].Id.str();
    case 4:
        return r.NodosConsumoConocido[indice].Id.str();
    case 5:
        return r.Hidrantes[indice].Id.str();
    case 6:
        return r.NodosSinCondicion[indice].Id.str();
    case 7:
        return r.NodosDobleCondicion[indice].Id.str();
    case 8:
        return r.Conducciones[r.Emisores[indice].IndConduccion].Id.str();
    default:
        return std::string();
    }
}

// The last value of the initialisation file: the magnitude below which a
// returned element result is negligible (0 when the file gave none).
inline float ValorDespreciable() {
    return red().ReservaReal;
}

} // namespace ombrex::modelo
