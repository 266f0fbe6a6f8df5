#pragma once
// The catalogue data a new pipe n starts with: those of pipe n − 1 (whatever
// its kind), or for the network's first pipe an own inner diameter with the
// default diameter and roughness.
#include "Red.h"

namespace ombrex {

void DatosTuberiaNueva(RegConduccion& c, int n, const Red& r = red());

} // namespace ombrex
