#pragma once
// Helpers shared by the editing routines of the model (removals, paste,
// snapshot); not for other callers.
#include "Red.h"

#include <array>
#include <string>
#include <vector>

namespace ombrex {
class EtiquetasLibres;
}

namespace ombrex::edicion {

// Calls f(array, count, clipboard twin, kind) for the nine node arrays in
// kind order 0 … 8, and for the five element arrays in the order pipes,
// valves, pumps, elements without characteristic, drip laterals (kind codes).
template <class RedT, class F> void CadaArregloNodos(RedT& r, F&& f) {
    f(r.NodosUnion, r.NumNodosUnion, r.CopiaNodosUnion, CodigoTipoNodo::NodoUnion);
    f(r.Embalses, r.NumEmbalses, r.CopiaEmbalses, CodigoTipoNodo::Embalse);
    f(r.Balsas, r.NumBalsas, r.CopiaBalsas, CodigoTipoNodo::Balsa);
    f(r.NodosPresionRegulada, r.NumNodosPresionRegulada, r.CopiaNodosPresionRegulada,
      CodigoTipoNodo::NodoPresionRegulada);
    f(r.NodosConsumoConocido, r.NumNodosConsumoConocido, r.CopiaNodosConsumoConocido,
      CodigoTipoNodo::NodoConsumoConocido);
    f(r.Hidrantes, r.NumHidrantes, r.CopiaHidrantes, CodigoTipoNodo::Hidrante);
    f(r.NodosSinCondicion, r.NumNodosSinCondicion, r.CopiaNodosSinCondicion,
      CodigoTipoNodo::NodoSinCondicion);
    f(r.NodosDobleCondicion, r.NumNodosDobleCondicion, r.CopiaNodosDobleCondicion,
      CodigoTipoNodo::NodoDobleCondicion);
    f(r.Emisores, r.NumEmisores, r.CopiaEmisores, CodigoTipoNodo::Emisor);
}
template <class RedT, class F> void CadaArregloElementos(RedT& r, F&& f) {
    f(r.Conducciones, r.NumConducciones, r.CopiaConducciones, CodigoTipoElemento::Conduccion);
    f(r.ValvulasRegulacion, r.NumValvulasRegulacion, r.CopiaValvulasRegulacion,
      CodigoTipoElemento::ValvulaRegulacion);
    f(r.Bombas, r.NumBombas, r.CopiaBombas, CodigoTipoElemento::Bomba);
    f(r.Elesks, r.NumElesks, r.CopiaElesks, CodigoTipoElemento::Elesk);
    f(r.ConsumosEnRuta, r.NumConsumosEnRuta, r.CopiaConsumosEnRuta, CodigoTipoElemento::ConsumoEnRuta);
}

// The index every old index takes when the marked records (1 … n) go: it
// falls by the number of removed records below it.
struct Renumeracion {
    explicit Renumeracion(const std::vector<char>& borrados);
    int operator()(int viejo) const;
    std::vector<int> nuevo;
    int quitados = 0;
};

// The selected node pairs, for look-ups in constant time.
struct NodosMarcados {
    explicit NodosMarcados(const Red& r);
    bool operator()(int tipo, int indice) const;
    std::array<std::vector<char>, 9> marcas;
};

void LimpiaMarcas(Red& r);

// The label prefix of an element kind and the stem a paste puts before it.
std::string Prefijo(int tipoElemento);
std::string Raiz(const std::string& prefijo, const EstadoPrograma& e);

// Clipboard element (tipo, viejo) into slot `nuevo` with a new label; `i` the
// flat position of its kind in the element selection (its index follows), or -1.
void PegaElementoDeTipo(int tipo, int nuevo, int viejo, int i, int& nume, std::string& etiqueta,
                        EtiquetasLibres& libres, Red& r, const EstadoPrograma& e);
// Pipe `tubo` becomes pasted emitter `emisor`'s own pipe, relabelled on the pipe prefix.
void EmisorPegado(int emisor, int tubo, int& nume, std::string& etiqueta, EtiquetasLibres& libres, Red& r,
                  const EstadoPrograma& e);

// Removes the marked pipes (1 … count) and the emitters at their ends,
// renumbering emitter ends and emitters' pipe indices.
void BorraTubosYEmisores(const std::vector<char>& tubos, Red& r);

} // namespace ombrex::edicion
