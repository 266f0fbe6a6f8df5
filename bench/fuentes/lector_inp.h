#pragma once
// A reader of the part of the EPANET input format that public benchmark
// networks use, into the solver's argument arrays: junctions with their base
// demands and [DEMANDS], reservoirs, tanks (their initial level as a known
// head), pipes on Darcy-Weisbach or Hazen-Williams (one closed at the start is
// left out), pumps on a head curve of one or three points (taken as the
// quadratic through them), SI or US units, and the demand multiplier and
// viscosity options: the network at its start, its base demands. For
// benchmarks only; anything else in the file (valves, emitters, minor losses,
// check valves) makes the reader refuse it; patterns and controls are not read.
#include "generador.h"

#include <optional>
#include <string>

namespace solver::banco {

// The network of an .inp file at the factory settings; empty with `error`
// saying why when the file cannot be read or uses what the reader leaves out.
std::optional<Red> LeeInp(const std::string& ruta, std::string* error = nullptr);

} // namespace solver::banco
