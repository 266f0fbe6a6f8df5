#pragma once
// State changes of the regulating valves between Newton iterations.
#include <cstdint>

namespace solver::VALVREG {

// ACVALV changed the state of at least one valve in this iteration.
inline bool CAMBIO_VALV = false;

void ACVALV(std::int32_t ITERACION);

} // namespace solver::VALVREG
