#pragma once
// First estimates of the drip laterals: velocities, Reynolds numbers,
// friction laws and integration constants of every stretch, before each
// lateral's inner solution.
#include <cstdint>

namespace solver::CALC_KCD {

// Friction factor of the energy-balance estimate.
inline constexpr float F_ESTIMACION_CR = 0.0338f;
// The least inlet pressure (m) the uniform-outflow estimate takes.
inline constexpr float PRESION_MIN_ESTIMACION_CR = 1.0f;

// Every class, once per calculation. Sets MS to 0. A lateral whose estimate
// cannot be built (no emitters, no pressure to estimate from) is marked
// CR_SIN_ESTIMACION and left to the march of its inner solution; the run goes
// on.
void INICIALIZA_CONSUMO_EN_RUTA(std::int32_t& MS);

// Classes 3 and 4 from the current heads, in every global iteration, marking
// the same way. Leaves MS as it is.
void REINICIALIZA_CONSUMO_EN_RUTA(std::int32_t& MS);

// The two estimates on the current lateral (PELEMT_ACTUAL); -26 in MS when
// there is none.
void ESTIMA_SALIDA_UNIFORME(std::int32_t& MS);
void ESTIMA_BALANCE_ENERGIA(std::int32_t& MS);

} // namespace solver::CALC_KCD
