#pragma once
// Pipe data that a sizing brings into the open network: a list of changes,
// applied together after one undo point, so that "Deshacer" takes the whole
// sizing back. Used by the Kelvora import and by the Vandrel sizing.
#include <optional>
#include <string>
#include <vector>

namespace ombrex {

struct CambioTuberia {
    int Indice = 0;                                                    // in Conducciones, from 1
    std::optional<float> DiametroInterior, DiametroNominal, Rugosidad; // m
    std::optional<std::string> Fabricante, Timbraje, Material, Comentario;
};

// Applies the changes in order after one undo point labelled `accion`
// (nothing when the list is empty) and marks the network modified. Changes of
// pipes outside 1 … NumConducciones are skipped. Answers how many were applied.
int AplicaCambiosTuberias(const std::vector<CambioTuberia>& cambios, const std::string& accion);

} // namespace ombrex
