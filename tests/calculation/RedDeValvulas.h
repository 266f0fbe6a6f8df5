#pragma once
// The valve-network draw benchmark's random network, shared with the tests
// that take one of its networks: a reservoir, one or two regulating valves
// (in a row or side by side, now and then a bypass) and 3 to 8 hydrants
// behind them.
#include "CodigosTipo.h"
#include "RedPrueba.h"

#include <random>
#include <string>

namespace ombrex::prueba {

// Builds the network of seed `semilla` and gives back the generator as the
// network left it, for whoever draws more from the same seed.
inline std::mt19937 RedDeValvulas(unsigned semilla) {
    namespace T = CodigoTipoNodo;
    std::mt19937 azar(semilla);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float lamina = 120.0f + 40.0f * u(azar);
    const int nv = u(azar) < 0.5f ? 1 : 2;
    const bool enFila = u(azar) < 0.5f, bypass = u(azar) < 0.3f;
    const int nh = 3 + static_cast<int>(u(azar) * 6.0f);
    RedVacia(40);
    AjustesSolver();
    Red& r = red();
    r.MaxNodosUnion = r.MaxHidrantes = r.MaxConducciones = r.MaxValvulasRegulacion = 40;
    const float cota1 = lamina - 40.0f - 30.0f * u(azar);
    const int e = Embalse("E1", lamina);
    const int n1 = Union("N1", cota1 + 2.0f), n2 = Union("N2", cota1), n3 = Union("N3", cota1);
    Tubo("T1", T::Embalse, e, T::NodoUnion, n1, 500.0f, 0.15f + 0.15f * u(azar));
    for (int k = 0; k < nv; ++k) {
        const int tipo = static_cast<int>(u(azar) * 3.0f) % 3;
        const float consigna = tipo == 2 ? 0.008f + 0.03f * u(azar) : 10.0f + 25.0f * u(azar);
        if (k == 0)
            Valvula("V1", T::NodoUnion, n1, T::NodoUnion, n2, tipo, consigna);
        else
            Valvula("V2", T::NodoUnion, enFila ? n2 : n1, T::NodoUnion, n3, tipo, consigna);
    }
    if (nv == 1 || !enFila) Tubo("T2", T::NodoUnion, n2, T::NodoUnion, n3, 200.0f, 0.1f);
    if (bypass) Tubo("TB", T::NodoUnion, n1, T::NodoUnion, n3, 2000.0f, 0.04f);
    for (int i = 0; i < nh; ++i) {
        const float demanda = 0.001f + 0.005f * u(azar);
        const int h = Hidrante("H" + std::to_string(i + 1), cota1 - 5.0f * u(azar), demanda);
        r.Hidrantes[h].DemandaAnterior = r.Hidrantes[h].Dotación = demanda;
        Tubo("TH" + std::to_string(i + 1), T::NodoUnion, i % 2 ? n2 : n3, T::Hidrante, h,
             50.0f + 300.0f * u(azar), 0.1f);
    }
    return azar;
}

} // namespace ombrex::prueba
