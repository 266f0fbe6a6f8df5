#pragma once
// Quadrature of the drip-lateral length equations: the composite Simpson 3/8
// rule, refined until two successive results agree.
#include <cstdint>

namespace solver::INTEGRALES {

// An integrand; it receives the abscissa by reference, as the lateral
// functions expect.
using INTEGRANDO = double (*)(float& x);

// Composite Simpson 3/8 rule on 3n equal intervals of [a, b]; abscissa, step
// and running sum in single precision.
float SIMPSON3OCTAVOS(std::int32_t n, float a, float b, INTEGRANDO f);

// Most refinements INTEGRAL makes before it gives up.
inline constexpr std::int32_t MAX_REFINAMIENTOS = 200;

// Integral of f over [a, b]: n = 1, 2, … until two successive rules differ by
// 0.01 at most. `ok` turns false (and stays so until the caller resets it)
// when the result does not settle within MAX_REFINAMIENTOS or is not finite:
// the integrand reached a state where the lateral's laws do not hold.
// Good enough for the Jacobian's entries, which only steer Newton's steps.
float INTEGRAL(float a, float b, INTEGRANDO f, bool& ok);

// How closely INTEGRAL_AJUSTADA's result must hold, as a share of the
// integral of |f| over [a, b].
inline constexpr float TOLERANCIA_RELATIVA = 1.0e-4f;
// Most halvings of an interval INTEGRAL_AJUSTADA makes; the estimate there
// stands.
inline constexpr std::int32_t MAX_NIVELES = 20;

// Integral of f over [a, b] to TOLERANCIA_RELATIVA of the integral of |f|:
// the rules with n = 1 and 2, and where they differ by more, adaptive
// Simpson. For the length a stretch's profile spans, which sets the answer
// itself: against a length integral of a few tenths, INTEGRAL's fixed 0.01
// leaves the inlet flow a few per cent off. `ok` turns false (and stays so
// until the caller resets it) when the result is not finite.
float INTEGRAL_AJUSTADA(float a, float b, INTEGRANDO f, bool& ok);

} // namespace solver::INTEGRALES
