#pragma once
// The node kinds and the element kinds, coded as every node and element
// reference stores them (records, files, solver arguments). The one
// enumeration of both: the model, the map's picture of the network and the
// legend's class bounds all name the kinds through it.
namespace ombrex {

namespace CodigoTipoNodo {
enum TipoNodo : int {
    NodoUnion = 0,
    Embalse = 1,
    Balsa = 2,
    NodoPresionRegulada = 3,
    NodoConsumoConocido = 4,
    Hidrante = 5,
    NodoSinCondicion = 6,
    NodoDobleCondicion = 7,
    Emisor = 8
};
} // namespace CodigoTipoNodo

namespace CodigoTipoElemento {
enum TipoElemento : int { Conduccion = 1, ValvulaRegulacion = 2, Bomba = 3, Elesk = 4, ConsumoEnRuta = 5 };
} // namespace CodigoTipoElemento

} // namespace ombrex
