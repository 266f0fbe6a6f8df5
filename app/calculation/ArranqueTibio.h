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

// The iterations a warm start is given of the `maximas` allowed: half. A
// warm start is taken to save the cold start's iterations; one that has not
// converged in half of them has none left to save, and the cold start
// decides the calculation without waiting for the warm one to run out.
int IteracionesTibias(int maximas);

// Whether the answer still in the solver's arrays keeps every element on
// the law the solver used, by the same check every success passes before it
// is shown (a warm answer that does not is decided again from a cold start).
// `balsas`: the extended-period step's ponds (numbered after its NODOS
// rows), or none in the steady calculation.
bool EnSuLey(const MatrizF* balsas = nullptr);

// Whether the answer still in the solver's arrays has a regulating valve
// with no water through it, in whatever state. Such a valve holds a region
// at rest, whose heads more than one set of valve states holds lawfully
// (the valve controlling and another closed, or the valve closed and the
// other open, metres apart), and behind a closed one even a single set of
// states more than one (hydrants there drawing nothing at any head below
// theirs): which one a start lands on depends on where it starts, and the
// answer the user reads must not. The cold start decides them.
bool ValvulaEnReposo();

// Whether the network as the records hold it has a regulating valve that
// no water can pass: one side of it reaches no known head (reservoir, pond,
// node of known head) and draws nothing (every hydrant and consumer there
// closed) but through the valve. Such a valve is at rest in every answer,
// and the cold start decides its state (see ValvulaEnReposo): a warm start
// would only be run to be set aside. Pumps, check valves and the other
// valves count as open, closed pipes as none, laterals and emitters as
// drawing.
bool ValvulaSinPaso();

// Whether a failed cold calculation is tried again from the previous answer
// the records hold: only for networks with regulating valves, whose states
// the cold start has to find from nothing, when the records still hold an
// answer of this same network (`instante` as for EstadoPrevioVigente).
bool ReintentaDesdePrevio(bool instante);

} // namespace ombrex::Calculo
