#pragma once
// State changes of the regulating valves between Newton iterations.
#include <cstdint>

namespace solver::VALVREG {

// ACVALV changed the state of at least one valve in this iteration.
inline bool CAMBIO_VALV = false;

void ACVALV(std::int32_t ITERACION);

// At an answer that has converged in one of the first three iterations (a
// warm start, whose previous answer is close), before the valve update has
// judged any answer of the call: the same valve states are judged on it,
// as from the fourth iteration on they are judged on every answer. True
// when a valve changed state: the answer is not one, and the iterations go
// on from the new states.
bool REVISA_AL_CONVERGER(std::int32_t ITERACION);

// At an answer that has converged, the passive valves it leaves off their
// law close: a sustaining valve whose inlet stands below its set cannot
// keep it there, and closes even where its closure check forbids it (what
// it alone feeds is then left without reference head, as it is); a
// flow-limiting valve passing water back, where closing it cuts nothing
// off (where both its ends stand at one head, each Newton step only halves
// such a flow, and the answer converges with it). A closed sustaining
// valve whose inlet a controlling reducing valve holds above its set, with
// a forward head, opens there, and so does a controlling sustaining valve
// whose flow takes more loss through it wide open than its heads leave.
// True when one changed: the answer is not one, and the iterations go on
// from the new states.
bool CIERRA_PASIVAS_FUERA_DE_LEY();

// The iteration the valves were last examined in: the same number while a
// failed solution is retried within one iteration, the flows unchanged.
std::int32_t ITERACION_EXAMINADA();

} // namespace solver::VALVREG
