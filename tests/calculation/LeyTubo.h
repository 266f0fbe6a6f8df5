#pragma once
// A pipe's friction law worked out in double precision, apart from the
// solver and from the check, for the tests that set a calculation beside the
// exact answer of a line of pipes.
#include <cmath>
#include <functional>

namespace ombrex::prueba {

struct LeyTubo {
    double d = 0.1, l = 100, rug = 0.0001; // rug: C of Hazen-Williams under formulation 3
    int formula = 9;                       // 9: laminar, Colebrook above Re 2300; 3: Hazen-Williams above
    double vis = 0.001, den = 1000, g = 9.81;

    static constexpr double kPi = 3.14159265358979323846;
    static constexpr double kTransicion = 2300;

    double Reynolds(double q) const { return 4 * den * std::fabs(q) / (kPi * d * vis); }
    // The flow of the transition Reynolds number.
    double CaudalTransicion() const { return kPi * d * kTransicion * vis / (4 * den); }

    double Laminar(double re) const { return 64 / re; }
    double Turbulento(double re) const {
        if (formula == 3) {
            const double co1 = 2 * g * std::pow(d, -1.0 / 54) * std::pow(den, 4.0 / 27) /
                               (std::pow(0.3545 * rug, 50.0 / 27) * std::pow(vis, 4.0 / 27));
            return co1 / std::pow(re, 4.0 / 27);
        }
        // Colebrook-White by fixed point on 1/√f.
        double x = 8;
        for (int i = 0; i < 200; ++i) {
            const double nuevo = -2 * std::log10(rug / (3.7 * d) + 2.51 * x / re);
            if (std::fabs(nuevo - x) < 1e-14 * x) break;
            x = nuevo;
        }
        return 1 / (x * x);
    }
    double PerdidaCon(double f, double q) const {
        return 8 * f * l / (g * kPi * kPi * std::pow(d, 5)) * q * std::fabs(q);
    }
    // The loss at flow q off the jump.
    double Perdida(double q) const {
        if (q == 0) return 0;
        const double re = Reynolds(q);
        return PerdidaCon(re <= kTransicion ? Laminar(re) : Turbulento(re), q);
    }
    // The two losses the law has at the jump, the laminar and the turbulent.
    double PerdidaLaminarEnSalto() const { return PerdidaCon(Laminar(kTransicion), CaudalTransicion()); }
    double PerdidaTurbulentaEnSalto() const {
        return PerdidaCon(Turbulento(kTransicion), CaudalTransicion());
    }
};

// The flow q ≥ 0 at which a rising, possibly jumping, loss `perdida(q)`
// reaches `dh` (at a jump the loss may be anything between its two values:
// the flow is that of the jump).
inline double CaudalConPerdida(const std::function<double(double)>& perdida, double dh) {
    double a = 0, b = 1e-6;
    while (perdida(b) < dh)
        b *= 2;
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        (perdida(m) < dh ? a : b) = m;
    }
    return 0.5 * (a + b);
}

} // namespace ombrex::prueba
