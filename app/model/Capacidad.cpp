/*
 * Builds and shows the capacity warning: a kind code gives a plural noun, which is joined to the
 * limit in one sentence. Nouns and text are separate functions, so a caller can obtain the wording
 * without opening a message box.
 */
#include "Capacidad.h"

#include "Registros.h"
#include "base/FormatoNumero.h"
#include "base/InterfazUsuario.h"

namespace ombrex::NETS {

// Node and element codes overlap, so the caller must pick the matching function: 1 is "embalses"
// here but "conducciones" in PluralElemento.
std::string PluralNodo(int tipo) {
    switch (tipo) {
    case CodigoTipoNodo::NodoUnion: return "nodos de unión";
    case CodigoTipoNodo::Embalse: return "embalses";
    case CodigoTipoNodo::Balsa: return "balsas";
    case CodigoTipoNodo::NodoPresionRegulada: return "nodos de presión regulada";
    case CodigoTipoNodo::NodoConsumoConocido: return "nodos de consumo conocido";
    case CodigoTipoNodo::Hidrante: return "hidrantes reguladores";
    case CodigoTipoNodo::NodoSinCondicion: return "nodos sin condición";
    case CodigoTipoNodo::NodoDobleCondicion: return "nodos de doble condición";
    case CodigoTipoNodo::Emisor: return "emisores";
    default: return {};
    }
}

std::string PluralElemento(int tipo) {
    switch (tipo) {
    case CodigoTipoElemento::Conduccion: return "conducciones";
    case CodigoTipoElemento::ValvulaRegulacion: return "válvulas de regulación";
    case CodigoTipoElemento::Bomba: return "bombas";
    case CodigoTipoElemento::Elesk: return "elementos sin característica pasiva";
    case CodigoTipoElemento::ConsumoEnRuta: return "ramales de goteo";
    default: return {};
    }
}

// The plural is inserted as given; an empty one, from an unknown kind, leaves the sentence without
// its noun.
std::string TextoCapacidad(int maximo, const std::string& plural) {
    return "Solamente se admiten " + formato::Entero(maximo) + " " + plural + " como máximo.\n\r" +
           "Puede modificar este número en el fichero ombrex.ini";
}

void AvisoCapacidad(int maximo, const std::string& plural) { MsgBox(TextoCapacidad(maximo, plural), Icono::Aviso); }

} // namespace ombrex::NETS
