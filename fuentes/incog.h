#pragma once
// The solution of a linear system into the places of the unknowns: the first
// system's values, and each Newton iteration's relaxed correction.
#include <cstdint>

namespace solver::ACTUALIZAR_INCOGNITAS {

void GUARDAR_INCOGNITAS();
void RELAJACION_INCOGNITAS(std::int32_t ITERACION);

// Set by both when a value they stored is a NaN or an infinity (a solution
// that took a NaN, or a value beyond single precision).
inline bool INCOGNITA_NO_FINITA = false;

} // namespace solver::ACTUALIZAR_INCOGNITAS
