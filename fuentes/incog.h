#pragma once
// The solution of a linear system into the places of the unknowns: the first
// system's values, and each Newton iteration's relaxed correction.
#include <cstdint>

namespace solver::ACTUALIZAR_INCOGNITAS {

void GUARDAR_INCOGNITAS();
void RELAJACION_INCOGNITAS(std::int32_t ITERACION);

} // namespace solver::ACTUALIZAR_INCOGNITAS
