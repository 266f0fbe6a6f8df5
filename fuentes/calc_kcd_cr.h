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

// Every class, once per calculation. Sets MS to 0 first; -26 on failure.
void INICIALIZA_CONSUMO_EN_RUTA(std::int32_t& MS);

// Classes 3 and 4 from the current heads, in every global iteration. Does not
// reset MS; -26 on failure.
void REINICIALIZA_CONSUMO_EN_RUTA(std::int32_t& MS);

// The two estimates on the current lateral (PELEMT_ACTUAL).
void ESTIMA_SALIDA_UNIFORME(std::int32_t& MS);
void ESTIMA_BALANCE_ENERGIA(std::int32_t& MS);

} // namespace solver::CALC_KCD
