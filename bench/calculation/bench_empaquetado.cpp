// Packing a branched network of n junctions (with a hydrant, an emitter and a
// drip lateral every tenth junction) into the solver's arguments, and taking
// the results back: both should grow linearly with the network.
#include "Calculo.h"
#include "EstadoCalculo.h"
#include "Red.h"
#include "RedRamificada.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ombrex;

void Genera(int n) {
    red() = Red{};
    banco::GeneraRedRamificada(red(), n);
}

void BM_Empaquetado(benchmark::State& state) {
    Genera(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ApoyoEmisores::AgregaPerdidasEmisores();
        Calculo::PreparaParametros();
        Calculo::EmpaquetaNodos();
        Calculo::DimensionaPerdidasSingulares();
        Calculo::EmpaquetaElementos();
        Calculo::RecogeResultadosNodos();
        Calculo::RecogeResultadosElementos();
        ApoyoEmisores::QuitaPerdidasEmisores();
        benchmark::DoNotOptimize(Argumentos().NODOS.data());
    }
    state.SetComplexityN(state.range(0));
}
// Indices in the records are 16-bit: the largest networks stay below 32767 of a kind.
BENCHMARK(BM_Empaquetado)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
