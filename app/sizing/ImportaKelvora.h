#pragma once
// The import of optimal diameters: the pipes of the open network take the
// inner diameter, material, pressure class and roughness that Kelvora chose
// for each line of an exchange file it predimensioned ("Pred") or optimised
// ("Opti"). Line r of the file belongs to the r-th pipe. Everything is checked
// before the first pipe changes; the changes go in as one undoable action,
// "Dimensionado Kelvora", and mark the network modified.
#include <string>

namespace ombrex::varsdi1 {

// The menu command "&Dimensionado Kelvora...": checks the network, names the
// file (open dialog), asks the variant (DemCoKel) and imports.
void ImportaRedKelvora();
// The open dialog; false when the user cancelled.
bool AbreFicheroKelvora();
// The import proper, from RutaFicheroExportacion with VarianteKelvora set.
void ImportaDiametrosOptimos();

} // namespace ombrex::varsdi1
