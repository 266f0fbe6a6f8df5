/*
 * Keeps a use count per label key in two maps, one for nodes and one for elements, filled once
 * from the network. After that the maps change only through this object's calls, so a caller that
 * relabels records must report it here. Both kinds of request go through one search, which counts
 * the label it returns.
 */
#include "EtiquetasLibres.h"

#include "Texto.h"

#include <limits>

namespace ombrex {

namespace {

// Stops at the array's last index even if the record count is larger.
template <class R, class F> void CadaId(const Arreglo1<R>& a, int num, F&& f) {
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i)
        f(a[i].Id.str());
}

} // namespace

EtiquetasLibres::EtiquetasLibres(const Red& r) {
    auto nodo = [this](const std::string& id) { AnadeNodo(id); };
    auto elemento = [this](const std::string& id) { AnadeElemento(id); };
    CadaId(r.NodosUnion, r.NumNodosUnion, nodo);
    CadaId(r.Embalses, r.NumEmbalses, nodo);
    CadaId(r.Balsas, r.NumBalsas, nodo);
    CadaId(r.NodosPresionRegulada, r.NumNodosPresionRegulada, nodo);
    CadaId(r.NodosConsumoConocido, r.NumNodosConsumoConocido, nodo);
    CadaId(r.Hidrantes, r.NumHidrantes, nodo);
    CadaId(r.NodosSinCondicion, r.NumNodosSinCondicion, nodo);
    CadaId(r.NodosDobleCondicion, r.NumNodosDobleCondicion, nodo);
    // An emitter uses its pipe's Id, so that label counts as a node here and as an element below.
    for (int e = 1; e <= r.NumEmisores && e <= r.Emisores.Ultimo(); ++e) {
        const int p = r.Emisores[e].IndConduccion;
        if (r.Conducciones.Valido(p)) AnadeNodo(r.Conducciones[p].Id.str());
    }
    CadaId(r.Conducciones, r.NumConducciones, elemento);
    CadaId(r.Bombas, r.NumBombas, elemento);
    CadaId(r.ValvulasRegulacion, r.NumValvulasRegulacion, elemento);
    CadaId(r.Elesks, r.NumElesks, elemento);
    CadaId(r.ConsumosEnRuta, r.NumConsumosEnRuta, elemento);
}

std::string EtiquetasLibres::Libre(std::string_view prefijo, int& contador, Claves& usadas) {
    for (;;) {
        // Restarts at 1 instead of overflowing. With prefix "N", counter 4 and N5 taken, the
        // result is N6 and the counter ends at 6.
        contador = contador < std::numeric_limits<int>::max() ? contador + 1 : 1;
        std::string candidato = texto::Recorta(std::string(prefijo) + std::to_string(contador));
        const std::string clave = texto::Clave(candidato);
        auto it = usadas.find(clave);
        // A key whose count fell to zero is free again.
        if (it == usadas.end() || it->second <= 0) {
            ++usadas[clave];
            return candidato;
        }
    }
}

std::string EtiquetasLibres::Nodo(std::string_view prefijo, int& contador) {
    return Libre(prefijo, contador, nodos_);
}

std::string EtiquetasLibres::Elemento(std::string_view prefijo, int& contador) {
    return Libre(prefijo, contador, elementos_);
}

void EtiquetasLibres::QuitaElemento(std::string_view id) {
    auto it = elementos_.find(texto::Clave(id));
    // With two elements sharing a label, removing one leaves it taken; unknown labels are ignored.
    if (it != elementos_.end() && it->second > 0) --it->second;
}

void EtiquetasLibres::AnadeElemento(std::string_view id) {
    ++elementos_[texto::Clave(id)];
}

void EtiquetasLibres::AnadeNodo(std::string_view id) {
    ++nodos_[texto::Clave(id)];
}

} // namespace ombrex
