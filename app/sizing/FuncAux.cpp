/*
 * Works out pipe friction, unit head loss, diameter ranges, node pressures and a normal table,
 * reading the run's data through vandrel(). PerdidaCargaUnitaria has FactorFriccion refine the
 * caller's f before using it, so f carries over between calls as the next starting guess.
 * CalculaPresionesDinamicas needs AlturaNudo and NudosDim filled first.
 */
#include "FuncAux.h"

#include "DatosVandrel.h"

#include <cmath>

namespace ombrex::Func_Aux {

float Minimo(float a, float b) {
    return a < b ? a : b;
}
float Maximo(float a, float b) {
    return a > b ? a : b;
}

namespace {
// f must be positive too, because the first pass divides by its square root; a NaN fails the
// comparisons and is refused.
bool Util(float Q, float D, float f) {
    return Q > 0 && std::isfinite(Q) && D > 0 && std::isfinite(D) && f > 0 && std::isfinite(f);
}
} // namespace

float FactorFriccion(float Q, float D, float& f, double k) {
    if (!Util(Q, D, f)) return f;
    // The fallback keeps a zero or negative viscosity out of the Reynolds division.
    const double nu = vandrel().ViscosidadCinematica > 0 ? vandrel().ViscosidadCinematica : 1.12e-6;
    const float Re = static_cast<float>(4.0 * Q / (Pi * nu * D));
    const double rel = k / (3.71 * D);
    for (int pasada = 0; pasada < 100; ++pasada) {
        const float anterior = f;
        const double arg = rel + 2.51 / (Re * std::sqrt(static_cast<double>(anterior)));
        const double raiz = -2.0 * std::log(arg) / std::log(10.0);
        const float nuevo = static_cast<float>(1.0 / (raiz * raiz));
        if (!std::isfinite(nuevo) || nuevo <= 0) break; // keep the last sound value
        f = nuevo;
        if (std::fabs(nuevo - anterior) <= 1e-5f) break;
    }
    return f;
}

float PerdidaCargaUnitaria(float Q, float D, float& f, double k) {
    if (!Util(Q, D, f)) return 0;
    FactorFriccion(Q, D, f, k);
    return 8.0f * f * Q * Q / (Pi * Pi * 9.81f * std::pow(D, 5.0f));
}

float DiametroMinimoMaterial(int m) {
    float d = 1e20f;
    for (const auto& t : vandrel().Material(m).Timbrajes)
        for (const auto& x : t.Diametros)
            if (x.Diametro < d) d = x.Diametro;
    return d;
}

float DiametroMaximoMaterial(int m) {
    float d = 1e-20f;
    for (const auto& t : vandrel().Material(m).Timbrajes)
        for (const auto& x : t.Diametros)
            if (x.Diametro > d) d = x.Diametro;
    return d;
}

void CalculaPresionesDinamicas() {
    auto& v = vandrel();
    const int n = v.NumLineasDim();
    // Sized n + 1 so that line numbers index it directly; lines beyond the end of AlturaNudo keep
    // 0.
    v.PresionDinamica.assign(static_cast<std::size_t>(n + 1), 0.0f);
    for (int i = 1; i <= n && i < static_cast<int>(v.AlturaNudo.size()); ++i)
        v.PresionDinamica[static_cast<std::size_t>(i)] =
            v.AlturaNudo[static_cast<std::size_t>(i)] - v.NudosDim[static_cast<std::size_t>(i)].Cota;
}

const TablaNormal& CargaTablaNormal() {
    // Built once, on the first call, and shared afterwards. Entry 101, for example, has z = 1.00
    // and P = 0.8413.
    static const TablaNormal t = [] {
        TablaNormal r;
        for (int k = 1; k <= 400; ++k) {
            const double z = (k - 1) / 100.0;
            const double p = 0.5 * std::erfc(-z / std::sqrt(2.0));
            double p4 = std::round(p * 10000.0);
            // The printed table this one follows is a unit higher in five places.
            if (k == 20 || k == 61 || k == 69 || k == 72 || k == 85) p4 += 1;
            r.Z[static_cast<std::size_t>(k)] = static_cast<float>(z);
            r.P[static_cast<std::size_t>(k)] = static_cast<float>(p4 / 10000.0);
        }
        return r;
    }();
    return t;
}

} // namespace ombrex::Func_Aux
