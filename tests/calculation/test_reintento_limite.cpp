// A cold start that reaches the iteration limit is made again with the
// valves waiting for the hydrants; where that fails too, the call fails as
// its first start did. That failure is given back from a copy kept before
// the second start, except with the iterations' file asked for, where the
// first start is made again so that the file is its own: both ways must give
// the caller the same status, iteration count and arrays, bit for bit.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "CodigosTipo.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// The valve-network draw benchmark's network of seed `semilla`: a reservoir,
// one or two regulating valves (in a row or side by side, now and then a
// bypass) and 3 to 8 hydrants behind them.
void RedDeValvulas(unsigned semilla) {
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
}

// What a failed call leaves the caller: its status and the arrays as bytes.
struct Fallo {
    std::array<std::int32_t, 3> estado{};
    std::vector<std::vector<unsigned char>> matrices;
};

Fallo Calcula(unsigned semilla, bool ficheroIteraciones) {
    vorsol16::Descarga();
    RedDeValvulas(semilla);
    Opciones().Recalcular = false;
    Opciones().CrearFicheroIteraciones = ficheroIteraciones;
    Calculo::CalculaRegimenPermanente();
    Opciones().CrearFicheroIteraciones = false;
    const EstadoCalculo& e = EstadoCalc();
    Fallo f;
    f.estado = {e.MS, e.INFMS, e.ITERACION};
    ArgumentosSolver& a = Argumentos();
    for (MatrizF* m : {&a.NODOS, &a.HIDR_REG, &a.LOS_TUBOS, &a.LAS_BOMBAS, &a.LAS_VALVULAS, &a.LOS_ELESK,
                       &a.LOS_MELESD, &a.LOS_MELESR, &a.LOS_CRUTA, &a.NODOS_CR, &a.ELEM_CR, &a.PSING}) {
        const auto n = static_cast<std::size_t>(m->Filas()) * static_cast<std::size_t>(m->Columnas());
        std::vector<unsigned char> b(n * sizeof(float));
        if (n > 0) std::memcpy(b.data(), m->data(), b.size());
        f.matrices.push_back(std::move(b));
    }
    return f;
}

} // namespace

// A network of the benchmark's kind whose cold starts all reach the limit,
// with the valves judged as always and waiting for the hydrants, each start
// leaving other values in the arrays.
TEST(ReintentoLimite, TheFailureGivenBackIsTheFirstStartsAsMadeAgain) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"reintento_limite_"};
    const Fallo guardado = Calcula(1215, false), repetido = Calcula(1215, true);
    ASSERT_EQ(repetido.estado[0], -23) << ui.Ultimo();
    ASSERT_EQ(repetido.estado[2], 50);
    EXPECT_EQ(guardado.estado, repetido.estado);
    ASSERT_EQ(guardado.matrices.size(), repetido.matrices.size());
    for (std::size_t k = 0; k < guardado.matrices.size(); ++k)
        EXPECT_TRUE(guardado.matrices[k] == repetido.matrices[k]) << "array " << k;
}
