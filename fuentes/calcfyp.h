#pragma once
// Hydraulic laws of the elements: the Darcy friction factor of the nine
// formulations with its local exponent, the Colebrook-White solution, the
// singular losses of an element and the extra losses of tees. Everything in
// single precision, on the element under the cursor (GLOBAL2::PELEMT_ACTUAL).
#include "global2.h"

#include <cstdint>

namespace solver::CALCFYP {

// Friction factor f of the current element and d ln f / d ln Re.
void FORMU4(float& F1, float& P1);
// Colebrook-White friction factor at the element's Reynolds number, roughness
// and diameter, and its local exponent.
void MOODY(float& FRICCION, float& LAMIN);

// The Reynolds number at which formulations 3 and 9 pass from the laminar law
// to their turbulent one.
inline constexpr float REYNOLDS_TRANSICION = 2300.0f;
// Whether the current element's law jumps at REYNOLDS_TRANSICION (formulation
// 3 or 9, not a regulating valve).
inline bool SALTA_EN_TRANSICION() {
    return !GLOBAL2::ES_VAREG() && (GLOBAL2::PA1 == 3 || GLOBAL2::PA1 == 9);
}
// The friction factor and exponent of the turbulent side of formulation 3 or
// 9 at the element's Reynolds number, whichever side of the jump it lies on.
void FORMU4_TURBULENTA(float& F1, float& P1);
// Sum of the element's singular-loss coefficients (head loss KD·Q²) and their
// coefficient-weighted exponent excess.
void MENORES(float& KD, float& PD);
// Equivalent quadratic coefficient of singular-loss row J at the current Reynolds number.
void PEXPN(std::int32_t J, float& KDI);
// Rebuilds the tee loss coefficient of every branch of every tee.
void CALCULO_KS_TES();

// The tee loss polynomials (loss coefficient against a velocity ratio).
float Ka(float x);
float Kb(float x);
float Kc(float x);
float Kd(float x);
float Ke(float x);
float Kf(float x);

} // namespace solver::CALCFYP
