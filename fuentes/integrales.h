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
float INTEGRAL(float a, float b, INTEGRANDO f, bool& ok);

} // namespace solver::INTEGRALES
