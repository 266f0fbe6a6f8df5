// Packing a branched network of n junctions (with a hydrant, an emitter and a
// drip lateral every tenth junction) into the solver's arguments, and taking
// the results back: both should grow linearly with the network.
#include "Calculo.h"
#include "EstadoCalculo.h"
#include "Red.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ombrex;
namespace T = CodigoTipoNodo;

void Genera(int n) {
    Red& r = red();
    r = Red{};
    const int extra = n / 10 + 1;
    r.NodosUnion.Redimensiona(n);
    r.Embalses.Redimensiona(1);
    r.Hidrantes.Redimensiona(extra);
    r.Emisores.Redimensiona(extra);
    r.NodosConsumoConocido.Redimensiona(extra);
    r.Conducciones.Redimensiona(n + 2 * extra);
    r.ConsumosEnRuta.Redimensiona(extra);
    r.NumEmbalses = 1;
    r.Embalses[1].Lámina = 100;
    auto tubo = [&](int ti, int ii, int tf, int fi) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = static_cast<std::int16_t>(tf);
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = 100;
        c.DiametroInterior = 0.2f;
        c.Rugosidad = 0.0001f;
        return r.NumConducciones;
    };
    for (int i = 1; i <= n; ++i) {
        r.NodosUnion[i].Cota = static_cast<float>(i % 50);
        ++r.NumNodosUnion;
        // A tree: junction i hangs from junction i / 2 (the first from the reservoir).
        if (i == 1)
            tubo(T::Embalse, 1, T::NodoUnion, 1);
        else
            tubo(T::NodoUnion, i / 2, T::NodoUnion, i);
        if (i % 10 == 0) {
            const int h = ++r.NumHidrantes;
            r.Hidrantes[h].Demanda = 0.01f;
            tubo(T::NodoUnion, i, T::Hidrante, h);
            const int e = ++r.NumEmisores;
            r.Emisores[e].KsEmisor = 1e5f;
            r.Emisores[e].NEmisor = 2;
            r.Emisores[e].IndConduccion = static_cast<std::int16_t>(tubo(T::NodoUnion, i, T::Emisor, e));
            const int c = ++r.NumNodosConsumoConocido;
            auto& g = r.ConsumosEnRuta[++r.NumConsumosEnRuta];
            g.TipoNodoInicial = T::NodoUnion;
            g.IndNodoInicial = static_cast<std::int16_t>(i);
            g.TipoNodoFinal = T::NodoConsumoConocido;
            g.IndNodoFinal = static_cast<std::int16_t>(c);
            g.NumSubnodos = 3;
            g.Subnodos.Redimensiona(3);
            g.Subelementos.Redimensiona(4);
        }
    }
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
