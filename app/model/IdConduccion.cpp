/*
 * Finds a pipe by the number written in the Id of the node it ends in. The pipes are walked in
 * index order, each end node is looked up by kind and index in its own array, and the first match
 * ends the search.
 */
#include "IdConduccion.h"

#include "NUMEROS.h"
#include "Texto.h"

#include <cmath>

namespace ombrex::KORBA {

std::string IdConduccionQueLlegaANodo(int numero, const Red& r) {
    auto coincide = [&](const std::string& id) {
        const std::string s = texto::Recorta(id);
        if (s.empty()) return false;
        // The whole trimmed Id must read as that number, whatever the locale.
        const std::optional<float> v = NUMEROS::LeeNumero(s);
        // The comparison is by value, not by text: "7", "007" and "7,0" all match 7.
        return v && std::isfinite(*v) && static_cast<double>(*v) == static_cast<double>(numero);
    };
    for (int i = 1; i <= r.NumConducciones && r.Conducciones.Valido(i); ++i) {
        const auto& c = r.Conducciones[i];
        const int k = c.IndNodoFinal;
        bool ok = false;
        switch (c.TipoNodoFinal) {
        case CodigoTipoNodo::NodoUnion:
            // The index is checked against the count before the array is read, so an unset 0
            // simply fails to match.
            ok = k >= 1 && k <= r.NumNodosUnion && coincide(r.NodosUnion[k].Id);
            break;
        case CodigoTipoNodo::NodoConsumoConocido:
            ok = k >= 1 && k <= r.NumNodosConsumoConocido && coincide(r.NodosConsumoConocido[k].Id);
            break;
        case CodigoTipoNodo::Hidrante:
            ok = k >= 1 && k <= r.NumHidrantes && coincide(r.Hidrantes[k].Id);
            break;
        default:
            break;
        }
        if (ok) return texto::Recorta(c.Id.str());
    }
    return "";
}

} // namespace ombrex::KORBA
