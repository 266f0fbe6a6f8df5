// Filling and sorting both results grids of a large network built in code:
// 30,000 junctions and 30,000 pipes with results, labels in shuffled order.
#include "GuardaResultados.h"
#include "TablasResultados.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace ombrex;

namespace {

// Keeps one network between calls and rebuilds it when n differs from the size last built. The
// reference is to the same static object each time, so asking for another size also changes the
// network seen through references obtained earlier.
Red& Grande(int n) {
    static Red r;
    static int hecho = 0;
    if (hecho == n) return r;
    r = Red{};
    r.NodosUnion.Redimensiona(n);
    r.Conducciones.Redimensiona(n);
    std::vector<int> orden(static_cast<std::size_t>(n));
    std::iota(orden.begin(), orden.end(), 1);
    // The fixed seed gives the same order on each run, so timings of different runs compare the
    // same sorting work.
    std::shuffle(orden.begin(), orden.end(), std::mt19937(7));
    for (int i = 1; i <= n; ++i) {
        auto& u = r.NodosUnion[i];
        u.Id = "NU" + std::to_string(orden[static_cast<std::size_t>(i - 1)]);
        u.Cota = 100 + static_cast<float>(i % 50);
        u.AlturaPiezomCalc = 130 + static_cast<float>(i % 97) / 7.0f;
        auto& c = r.Conducciones[i];
        // Pipe labels read the shuffled order from its far end: pipe 1 gets the number that
        // junction n has, so the two grids start from different orders.
        c.Id = "TU" + std::to_string(orden[static_cast<std::size_t>(n - i)]);
        c.TipoNodoInicial = c.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
        c.IndNodoInicial = static_cast<std::int16_t>(i);
        // The pipes form a ring: with n = 30,000, pipe 29,999 ends at junction 30,000 and pipe
        // 30,000 returns to junction 1. The indexes are 16-bit, so n has to stay within 32,767.
        c.IndNodoFinal = static_cast<std::int16_t>(i % n + 1);
        c.Longitud = 100 + static_cast<float>(i % 300);
        c.DiametroInterior = 0.1f + static_cast<float>(i % 5) / 10.0f;
        c.Rugosidad = 0.0001f;
        c.PérdidaCarga = static_cast<float>(i % 13) / 3.0f;
        c.CaudalCalc = static_cast<float>(i % 17) / 1000.0f;
        c.Velocidad = static_cast<float>(i % 23) / 10.0f;
    }
    r.NumNodosUnion = r.NumConducciones = n;
    hecho = n;
    return r;
}

// The network is built before the loop, and the passes refill the same tables object, so later
// passes start from tables that already hold rows.
void LlenaYOrdena(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const Red& r = Grande(n);
    EstadoPrograma e;
    e.ModoResultados = 1;
    e.TipoResultados = 1;
    Resuls::Filtro f;
    f.fill(1);
    Resuls::TablasResultados t;
    for (auto _ : st) {
        Resuls::LlenaTablasResultados(t, r, e, f);
        benchmark::DoNotOptimize(t.rE.Filas.data());
    }
    st.counters["filas"] = static_cast<double>(t.rN.NumFilas() + t.rE.NumFilas());
}

// The grids are filled once, before the loop, so the time is that of composing the text alone.
void FicheroTexto(benchmark::State& st) {
    const Red& r = Grande(static_cast<int>(st.range(0)));
    EstadoPrograma e;
    e.ModoResultados = e.TipoResultados = 1;
    Resuls::Filtro f;
    f.fill(1);
    Resuls::TablasResultados t;
    Resuls::LlenaTablasResultados(t, r, e, f);
    for (auto _ : st)
        benchmark::DoNotOptimize(Resuls::TextoFicheroResultados(t));
}

} // namespace

// Both grids of 30,000 nodes and 30,000 pipes: goal 0.2 s.
BENCHMARK(LlenaYOrdena)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(FicheroTexto)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
