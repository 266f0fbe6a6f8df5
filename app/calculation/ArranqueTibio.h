#pragma once
// The warm start ("Recalcular"): a calculation starts from the previous
// results only when the records still hold the answer of the last
// calculation of this same network, and a warm answer is taken only when it
// keeps every regulating valve on its law; otherwise the cold start runs.
#include "MatrizF.h"

namespace ombrex::Calculo {

// The records now hold a solver answer for the network as it stands.
// `instante`: an extended-period instant, whose pumps run as column 12 of
// LAS_BOMBAS says; otherwise every pump runs.
void AnotaEstadoPrevio(bool instante);
// No answer to start from: the next calculation starts cold.
void OlvidaEstadoPrevio();
// Whether the records still hold the answer noted last, for the same nodes,
// elements and ends, the same closed pipes and check valves, the same
// running pumps, and results that nothing has touched since (a network
// opened, merged or edited, or a saved state loaded, has none to start from).
bool EstadoPrevioVigente(bool instante);

// Whether the branch numbers the records carry can be handed to the solver
// again: every pump has its own, every numbered pipe too, and the pipes
// still without one fit behind the highest.
bool RamasReutilizables();

// Whether the answer still in the solver's arrays keeps every regulating
// valve on its law: a state among its three; controlling, it holds its set
// (outlet head, inlet head or flow) forward with the head to do it; passive,
// it carries water from the higher head, a reducing valve's outlet not above
// its set, a sustaining valve's inlet not below it, a flow-limiting valve's
// flow not above its limit; closed, it carries nothing and no forward head
// would reopen it. Heads within the solver's head tolerance, flows within
// 1 ml/s plus 1 % of the flow. `balsas`: the extended-period step's ponds
// (numbered after its NODOS rows), or none in the steady calculation.
bool ValvulasEnSuLey(const MatrizF* balsas = nullptr);

} // namespace ombrex::Calculo
