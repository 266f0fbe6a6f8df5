#include "integrales.h"

#include <cmath>

namespace solver::INTEGRALES {

namespace {

// The composite rule on 3n intervals; `absoluta` gets the same rule over |f|,
// the size the integral's tolerance is measured against where f changes sign.
float Regla(std::int32_t n, float a, float b, INTEGRANDO f, float& absoluta) {
    const float h = (b - a) / static_cast<float>(3 * n);
    float x = a;
    float xb = b;
    double fa = f(x), fb = f(xb);
    float s = static_cast<float>(fa + fb);
    float m = static_cast<float>(std::fabs(fa) + std::fabs(fb));
    for (std::int32_t k = 1; k <= n - 1; ++k) {
        float x1 = x + h;
        float x2 = x + 2.0f * h;
        float x3 = x + 3.0f * h;
        const double f1 = f(x1), f2 = f(x2), f3 = f(x3);
        s = static_cast<float>(s + 3.0 * f1 + 3.0 * f2 + 2.0 * f3);
        m = static_cast<float>(m + 3.0 * std::fabs(f1) + 3.0 * std::fabs(f2) + 2.0 * std::fabs(f3));
        x = x + 3.0f * h;
    }
    float x1 = x + h;
    float x2 = x + 2.0f * h;
    const double f1 = f(x1), f2 = f(x2);
    s = static_cast<float>(s + 3.0 * f1 + 3.0 * f2);
    m = static_cast<float>(m + 3.0 * std::fabs(f1) + 3.0 * std::fabs(f2));
    absoluta = std::fabs(m * 3.0f * h * 0.125f);
    return s * 3.0f * h * 0.125f;
}

} // namespace

float SIMPSON3OCTAVOS(std::int32_t n, float a, float b, INTEGRANDO f) {
    float absoluta = 0.0f;
    return Regla(n, a, b, f, absoluta);
}

namespace {

// Adaptive Simpson on [a, b] (the ends' and midpoint's values given, `entero`
// the rule over the whole), halving where the two halves disagree with it.
double Adapta(INTEGRANDO f, float a, float b, double fa, double fm, double fb, double entero, double tol,
              std::int32_t nivel, bool& ok) {
    float m = 0.5f * (a + b);
    float lm = 0.5f * (a + m);
    float rm = 0.5f * (m + b);
    const double flm = f(lm), frm = f(rm);
    const double izq = (static_cast<double>(m) - a) / 6.0 * (fa + 4.0 * flm + fm);
    const double der = (static_cast<double>(b) - m) / 6.0 * (fm + 4.0 * frm + fb);
    const double dif = izq + der - entero;
    if (!std::isfinite(izq + der)) {
        ok = false;
        return izq + der;
    }
    if (std::fabs(dif) <= 15.0 * tol) return izq + der + dif / 15.0;
    // Below the abscissae's own resolution the integrand's rounding is all
    // that is left to refine: the estimate stands.
    if (nivel >= MAX_NIVELES || !(lm > a && rm < b)) return izq + der;
    return Adapta(f, a, m, fa, flm, fm, izq, 0.5 * tol, nivel + 1, ok) +
           Adapta(f, m, b, fm, frm, fb, der, 0.5 * tol, nivel + 1, ok);
}

} // namespace

float INTEGRAL_AJUSTADA(float a, float b, INTEGRANDO f, bool& ok) {
    // Two rules that agree to TOLERANCIA_RELATIVA of the integral of |f| end
    // it. Otherwise the integrand has a narrow peak (the profile nearly loses
    // its pressure at one end, where H^(-a-1) grows fast), which equal panels
    // resolve only in their hundreds: the interval is halved where needed.
    float absoluta = 0.0f;
    const float s1 = Regla(1, a, b, f, absoluta);
    const float s2 = Regla(2, a, b, f, absoluta);
    if (!std::isfinite(s2)) {
        ok = false;
        return s2;
    }
    if (std::fabs(s2 - s1) <= TOLERANCIA_RELATIVA * absoluta) return s2;
    float m = 0.5f * (a + b);
    float xa = a, xb = b;
    const double fa = f(xa), fm = f(m), fb = f(xb);
    const double entero = (static_cast<double>(b) - a) / 6.0 * (fa + 4.0 * fm + fb);
    bool bien = true;
    const double r = Adapta(f, a, b, fa, fm, fb, entero, TOLERANCIA_RELATIVA * absoluta, 0, bien);
    if (!bien || !std::isfinite(r)) ok = false;
    return static_cast<float>(r);
}

float INTEGRAL(float a, float b, INTEGRANDO f, bool& ok) {
    float s1 = SIMPSON3OCTAVOS(1, a, b, f);
    float s2 = SIMPSON3OCTAVOS(2, a, b, f);
    std::int32_t n = 2;
    while (std::fabs(s2 - s1) > 0.01f || !std::isfinite(s2)) {
        if (n >= MAX_REFINAMIENTOS || !std::isfinite(s2)) {
            ok = false;
            return s2;
        }
        s1 = s2;
        n += 1;
        s2 = SIMPSON3OCTAVOS(n, a, b, f);
    }
    return s2;
}

} // namespace solver::INTEGRALES
