/*
 * Checks the Id typed for an emitter in steps that go from the text itself to the other elements
 * and then to the nodes, stopping at the first refusal.
 */
#include "VentanaEmisor.h"

#include "Elementos.h"
#include "Module3.h"
#include "Texto.h"
#include "noveda.h"

namespace ombrex::dialogos {

bool VerificaIdEmis(kit::Formulario& f, kit::Caja& id, int era, const Red& r) {
    // The box is normalised before the tests, so an Id made of blanks counts as missing.
    kit::Cambia(id, texto::Clave(id.texto));
    auto rechaza = [&](const char* m) {
        f.foco = id.nombre;
        return kit::Rechaza(f, id, m, kit::Forma::SinMarca);
    };
    if (id.texto.empty()) return rechaza("Todo emisor debe tener un identificador");
    if (!kit::CaracteresIdValidos(id.texto))
        return rechaza("El identificador del emisor sólo puede contener caracteres alfanuméricos");
    // The emitter's pipe is an element like any other: the element check
    // passes its own unchanged Id and compares every other element.
    if (!VerificaIdElem(f, id, CodigoTipoElemento::Conduccion, era, r)) return false;
    const std::string clave = texto::Clave(TextoId(id.texto).str());
    // An unchanged Id is accepted before the node scan, so a pipe that already shares its Id with
    // some node can still be edited.
    if (r.Conducciones.Valido(era) && era <= r.NumConducciones &&
        texto::Clave(r.Conducciones[era].Id.str()) == clave)
        return true;
    // Emitter nodes, kind 8, stay out of the scan: their Id is that of their pipe, which the
    // element check has compared.
    for (int tipo = CodigoTipoNodo::NodoUnion; tipo <= CodigoTipoNodo::NodoDobleCondicion; ++tipo) {
        const int n = Module3::NumNodosDeTipo(tipo, r);
        for (int i = 1; i <= n; ++i)
            if (texto::Clave(noveda::IdNodo(tipo, i, r)) == clave)
                return rechaza("Ya existe algún nodo con ese identificador");
    }
    return true;
}

} // namespace ombrex::dialogos
