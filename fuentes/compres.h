#pragma once
// What only the final state gives: velocities, Reynolds numbers of the
// controlling valves, and the results of the inverse analysis.
#include <cstdint>

namespace solver::RESULTADOS {

// MS becomes -34 when a roughness found is not physical; otherwise it is kept.
void COMPLETAR_RESULTADOS(std::int32_t& MS);

} // namespace solver::RESULTADOS
