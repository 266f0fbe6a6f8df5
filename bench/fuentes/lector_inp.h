#pragma once
// A reader of the part of the EPANET input format that public benchmark
// networks use, into the solver's argument arrays: junctions with their base
// demands and [DEMANDS], reservoirs, tanks (their initial level as a known
// head), pipes on Darcy-Weisbach, and the units, demand multiplier and
// viscosity options. For benchmarks only; anything else in the file (pumps,
// valves, minor losses, patterns) makes the reader refuse it.
#include "generador.h"

#include <optional>
#include <string>

namespace solver::banco {

// The network of an .inp file at the factory settings; empty with `error`
// saying why when the file cannot be read or uses what the reader leaves out.
std::optional<Red> LeeInp(const std::string& ruta, std::string* error = nullptr);

} // namespace solver::banco
