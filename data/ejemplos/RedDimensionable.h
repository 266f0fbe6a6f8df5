#pragma once
// A strictly branched network ready for sizing: a reservoir of Id 0 feeding a
// main of six junctions, each with two branches ending at known-consumption
// points (fixed demands, irrigated areas, opening probabilities), 30 PVC-U
// PN 10 pipes of the shipped pipe catalogue, numeric Ids throughout. Every end
// point can get its pressure with the catalogue's pipes.
#include "Red.h"

namespace ombrex::ejemplo {

// Fills `r` (its arrays already dimensioned).
void ConstruyeRedDimensionable(Red& r);

} // namespace ombrex::ejemplo
