// The chained draw series of SerieSorteos.h: passes per second with the real
// solver, every pass alarmed (saved as a critical case) or every pass valid
// (into the statistics); the time of a pass outside the solver (the same
// series through the stand-in library, which answers at once); and the check
// every success passes, alone, on a real pass's answer.
//
// The stand-in writes recognisable values that keep no law, so the check
// would refuse every pass, count it failed and build its message: the pass
// outside the solver is measured with the check off (packing, results back,
// alarms, statistics and critical cases, as in a real pass), and the check
// has a measure of its own on a lawful answer.
#include "Autocomprobacion.h"
#include "Calculo.h"
#include "SerieSorteos.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ombrex;

void Serie(benchmark::State& state, const std::string& libreria, float maxima = 0.8f) {
    banco::PreparaSerie(libreria, maxima);
    sorteos::ResultadoSerie r;
    for (auto _ : state)
        r = banco::CorreSerie();
    state.counters["pases/s"] = benchmark::Counter(
        static_cast<double>(banco::PasesSerie) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["us/pase"] =
        benchmark::Counter(static_cast<double>(banco::PasesSerie) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["validos"] = EstadoCalc().NumSorteosValidos;
    state.counters["errores"] = EstadoCalc().NumErroresCalculo;
    state.counters["alarmados"] = Alarmas::EstadosRed().NuAl;
    vorsol16::Descarga();
}

void BM_SeriesVorsol(benchmark::State& state) {
    Serie(state, OMBREX_VORSOL_DIR);
}
BENCHMARK(BM_SeriesVorsol)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same series with a band no pass leaves: every pass goes into the
// statistics instead of the critical cases.
void BM_SeriesVorsolValidas(benchmark::State& state) {
    Serie(state, OMBREX_VORSOL_DIR, 10.0f);
}
BENCHMARK(BM_SeriesVorsolValidas)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same series without the check after every success: the work a build
// that had no check did, for comparing the solver and the kit with it.
void BM_SeriesVorsolSinComprobar(benchmark::State& state) {
    Autocomprobacion::Activa() = false;
    Serie(state, OMBREX_VORSOL_DIR);
    Autocomprobacion::Activa() = true;
}
BENCHMARK(BM_SeriesVorsolSinComprobar)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef OMBREX_VORSOL_FALSO_DIR
void BM_SeriesFueraDelSolver(benchmark::State& state) {
    Autocomprobacion::Activa() = false;
    Serie(state, OMBREX_VORSOL_FALSO_DIR);
    Autocomprobacion::Activa() = true;
}
BENCHMARK(BM_SeriesFueraDelSolver)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// The check of one pass's answer (a pass of the series, 40 % open).
void BM_ComprobacionDeUnPase(benchmark::State& state) {
    banco::PreparaSerie(OMBREX_VORSOL_DIR);
    sorteos::ReiniciaAleatorio();
    sorteos::SorteoHomogeneo(red(), 40, true);
    estado().ModoCalculo = 1;
    Calculo::CalculaRegimenPermanente();
    if (EstadoCalc().MS != 0) {
        state.SkipWithError(("MS = " + std::to_string(EstadoCalc().MS)).c_str());
        return;
    }
    std::size_t faltas = 0;
    for (auto _ : state) {
        const auto f = Autocomprobacion::Juzga(Argumentos());
        faltas = f.size();
        benchmark::DoNotOptimize(f.data());
    }
    state.counters["faltas"] = static_cast<double>(faltas);
    vorsol16::Descarga();
}
BENCHMARK(BM_ComprobacionDeUnPase)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
