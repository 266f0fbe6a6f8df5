#pragma once
// A synthetic network in EPANET's input format, for timing the same network
// in the reference engine: the program's own EPANET writer gives the
// junctions (known consumptions and hydrants with their demands), the
// reservoirs and the pipes; the pumps and pressure-reducing valves, which
// that export leaves out, are added here as EPANET pumps on a three-point
// curve and PRVs.
#include "generador.h"

#include <string>

namespace solver::banco {

// The .inp text; node Ids are "N<i>" (known consumption), "E<i>" (known head)
// and "H<h>" (hydrant), from the graph numbers of the arrays.
std::string TextoInp(const Red& r);

// The Id the text gives graph node `n`.
std::string IdNodo(const Red& r, int n);

} // namespace solver::banco
