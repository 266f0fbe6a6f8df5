#pragma once
// Element coefficients of the nodal system: the conductance KC (flow =
// KC · head loss), the exponent excess P, the Newton derivative KD of pumps
// and the flow derivatives of the inverse-analysis groups, for the first
// system of a fresh calculation, of a recalculation, and of every Newton
// iteration (with the pump and hydrant state changes).
#include <cstdint>

namespace solver::CALC_KCD {

inline constexpr float REYNOLDS_BAJO = 1e-6f; // vanishing Reynolds number
inline constexpr float ALTURA_BAJA = 0.001f;  // negligible head loss (m)

// First system of a fresh calculation, from the start values.
void CALC_KC_INI();
// First system of a recalculation, from the state in the caller's arrays.
void CALC_KC();
// Newton iteration number ITERACION.
void CALC_KD(std::int32_t ITERACION);

// Resistance coefficient F and exponent excess P of the current element at the
// Reynolds number consistent with its head loss (column 7 is updated).
void AREYCP(float& F, float& P);
// The same, plus the flow derivative with respect to the diameter.
void AREYCPDIAM(float& F, float& P, float& KDIAM0);
// The same, plus the flow derivative with respect to the roughness.
void AREYCPRUG(float& F, float& P, float& KRUG0);

} // namespace solver::CALC_KCD
