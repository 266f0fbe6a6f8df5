/*
 * Copies the fields that are set in each change into the network's pipe record, saving the undo
 * state just before the first write.
 */
#include "CambiosTuberias.h"

#include "Enganches.h"
#include "Red.h"

namespace ombrex {

int AplicaCambiosTuberias(const std::vector<CambioTuberia>& cambios, const std::string& accion) {
    Red& r = red();
    int aplicados = 0;
    for (const CambioTuberia& c : cambios) {
        if (c.Indice < 1 || c.Indice > r.NumConducciones) continue;
        // True for the first valid change only; a list with no valid index takes no undo point and
        // leaves RedModificada alone.
        if (aplicados++ == 0) LlamaGancho(Ganchos().GuardaEstado, accion);
        RegConduccion& t = r.Conducciones[c.Indice];
        if (c.DiametroInterior) t.DiametroInterior = *c.DiametroInterior;
        if (c.DiametroNominal) t.DiametroNominal = *c.DiametroNominal;
        if (c.Rugosidad) t.Rugosidad = *c.Rugosidad;
        if (c.Fabricante) t.Fabricante = *c.Fabricante;
        if (c.Timbraje) t.Timbraje = *c.Timbraje;
        if (c.Material) t.Material = *c.Material;
        if (c.Comentario) t.Comentario = *c.Comentario;
    }
    if (aplicados > 0) estado().RedModificada = true;
    return aplicados;
}

} // namespace ombrex
