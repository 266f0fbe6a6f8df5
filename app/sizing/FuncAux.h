#pragma once
// The numerical routines of the Vandrel sizing engine: friction factor and
// unit head loss, the catalogue's diameter range of a material, the nodes'
// dynamic pressures and the standard normal table of the Clément flows.
#include <array>

namespace ombrex::Func_Aux {

// The engine's pi.
inline constexpr float Pi = 3.1415926f;

float Minimo(float a, float b);
float Maximo(float a, float b);

// Colebrook-White by fixed-point passes from f (updated in place); at most 100
// passes. A flow not above 0 or a diameter that is not positive and finite
// keeps f as it came.
float FactorFriccion(float Q, float D, float& f, double k);
// Darcy-Weisbach unit head loss (m/m), updating f; 0 where the friction
// factor cannot be formed.
float PerdidaCargaUnitaria(float Q, float D, float& f, double k);

// Smallest / largest inner diameter of material m (from 1) over all its
// classes: 1e20 / 1e-20 when it has none.
float DiametroMinimoMaterial(int m);
float DiametroMaximoMaterial(int m);

// PresionDinamica(i) = AlturaNudo(i) − Cota(i) for every line i.
void CalculaPresionesDinamicas();

// Entries 1 … 400 (entry 0 unused): z = (k − 1)/100 and its cumulative
// probability to four decimals.
struct TablaNormal {
    std::array<float, 401> Z{}, P{};
};
const TablaNormal& CargaTablaNormal();

} // namespace ombrex::Func_Aux
