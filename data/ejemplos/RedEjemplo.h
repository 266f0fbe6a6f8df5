#pragma once
// The example irrigation network the program opens on its first run: a river
// intake lifted by a pumping station into a pond, and a branched network of
// hydrants fed by gravity from the pond, with a pressure-reducing valve,
// known consumptions and sprinkler emitters.
#include "Red.h"

namespace ombrex::ejemplo {

// Fills `r` (its arrays already dimensioned, e.g. by the initialisation file).
void ConstruyeRedEjemplo(Red& r);

} // namespace ombrex::ejemplo
