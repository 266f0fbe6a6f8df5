#pragma once
// Counts of the elements attached to a node or joining two nodes.
#include "Red.h"

namespace ombrex::NETS {

// Elements in use that start or end at (tipo, indice); one with both ends there counts once.
int CuentaElementosDeNodo(int tipo, int indice, const Red& r = red());
// Elements in use that join the two nodes, in either direction.
int CuentaElementosEntreNodos(int tipo1, int indice1, int tipo2, int indice2, const Red& r = red());

// Asks the system for its memory status and keeps nothing of the answer.
void ConsultaMemoria();

} // namespace ombrex::NETS
