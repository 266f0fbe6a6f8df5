// One cold-start steady-state run on synthetic networks: graph built from the
// argument arrays, solved, results written back.
#include "generador.h"
#include "matriz3.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <map>
#include <utility>

using solver::banco::Red;

namespace {

double PicoMemoriaMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

template <class Genera> void Corre(benchmark::State& st, Genera&& genera) {
    const Red original = genera(static_cast<int>(st.range(0)));
    Red red = original;
    Red::Resultado r;
    const auto antes = solver::MATRIZ3::CuentasKit();
    for (auto _ : st) {
        st.PauseTiming();
        red = original;
        st.ResumeTiming();
        r = red.Calcula();
        benchmark::DoNotOptimize(r);
    }
    if (r.MS != 0 && r.MS != -23) {
        st.SkipWithError(("MS = " + std::to_string(r.MS) + " INFMS = " + std::to_string(r.INFMS)).c_str());
        return;
    }
    const auto despues = solver::MATRIZ3::CuentasKit();
    const double n = static_cast<double>(st.iterations());
    st.counters["nodos"] = original.nodos();
    st.counters["elementos"] = original.elementos();
    st.counters["iter_newton"] = r.ITERACION;
    st.counters["MS"] = r.MS;
    st.counters["analisis_por_llamada"] = (despues.analisis - antes.analisis) / n;
    st.counters["refact_por_llamada"] = (despues.refactorizaciones - antes.refactorizaciones) / n;
    st.counters["pico_MB"] = PicoMemoriaMB();
    st.SetComplexityN(original.nodos());
}

void BM_Ramificada(benchmark::State& st) {
    Corre(st, [](int n) { return solver::banco::Ramificada(n, 12345); });
}
void BM_RamificadaBombeo(benchmark::State& st) {
    Corre(st, [](int n) {
        solver::banco::Opciones op;
        op.estacionBombeo = true;
        return solver::banco::Ramificada(n, 777, op);
    });
}
void BM_RamificadaConsumos(benchmark::State& st) {
    Corre(st, [](int n) {
        solver::banco::Opciones op;
        op.hidrantesReguladores = false;
        return solver::banco::Ramificada(n, 4242, op);
    });
}
void BM_Mallada(benchmark::State& st) {
    Corre(st, [](int n) { return solver::banco::Mallada(n, 99); });
}

} // namespace

BENCHMARK(BM_Ramificada)
    ->MinTime(1.0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_RamificadaBombeo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RamificadaConsumos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mallada)
    ->MinTime(1.0)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
