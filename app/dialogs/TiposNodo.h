#pragma once
// Count, capacity and an emptied slot by node kind, for the node dialog's
// openers and stores.
#include "Red.h"

#include <type_traits>

namespace ombrex::dialogos {

// The count of node kind 0 … 7, or nullptr for any other kind.
inline int* ContadorNodos(int tipo, Red& r) {
    namespace T = CodigoTipoNodo;
    switch (tipo) {
    case T::NodoUnion:
        return &r.NumNodosUnion;
    case T::Embalse:
        return &r.NumEmbalses;
    case T::Balsa:
        return &r.NumBalsas;
    case T::NodoPresionRegulada:
        return &r.NumNodosPresionRegulada;
    case T::NodoConsumoConocido:
        return &r.NumNodosConsumoConocido;
    case T::Hidrante:
        return &r.NumHidrantes;
    case T::NodoSinCondicion:
        return &r.NumNodosSinCondicion;
    case T::NodoDobleCondicion:
        return &r.NumNodosDobleCondicion;
    default:
        return nullptr;
    }
}

inline int CapacidadNodos(int tipo, const Red& r) {
    namespace T = CodigoTipoNodo;
    switch (tipo) {
    case T::NodoUnion:
        return r.MaxNodosUnion;
    case T::Embalse:
        return r.MaxEmbalses;
    case T::Balsa:
        return r.MaxBalsas;
    case T::NodoPresionRegulada:
        return r.MaxNodosPresionRegulada;
    case T::NodoConsumoConocido:
        return r.MaxNodosConsumoConocido;
    case T::Hidrante:
        return r.MaxHidrantes;
    case T::NodoSinCondicion:
        return r.MaxNodosSinCondicion;
    case T::NodoDobleCondicion:
        return r.MaxNodosDobleCondicion;
    default:
        return 0;
    }
}

// ConNodo over the kinds that carry an Id and a comment (0 … 7).
template <class RedT, class F> bool ConNodoConId(RedT& r, int tipo, int indice, F&& f) {
    if (tipo < CodigoTipoNodo::NodoUnion || tipo > CodigoTipoNodo::NodoDobleCondicion) return false;
    return ConNodo(r, tipo, indice, [&](auto& n) {
        if constexpr (requires {
                          n.Id;
                          n.Comentario;
                      })
            f(n);
    });
}

// A slot about to take a new record: nothing a removed or undone record left
// there (selected flag, statistics, draw type) may show through.
inline void VaciaRanura(int tipo, int indice, Red& r) {
    ConNodo(r, tipo, indice, [](auto& n) {
        n = std::remove_reference_t<decltype(n)>{};
        n.Anotacion = MarcaAnotacionNodo;
    });
}

// Moves node (tipo, indice) to the end of kind `nuevo`'s array: the old
// record leaves its array, every element end follows. Answers the new index;
// the new slot is left for the caller to write.
int MueveNodo(int tipo, int indice, int nuevo, Red& r = red());

} // namespace ombrex::dialogos
