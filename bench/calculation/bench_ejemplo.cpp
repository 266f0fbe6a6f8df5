// The example network under draws through the real solver, at the program's
// factory settings: how many passes fail, besides how long they take.
// - Sondeo: 200 single draws per share open, 0 to 100 % by tens, each from
//   the data (cold) or from the last pass's results ("Recalcular", warm).
//   Counters: passes that failed, and of them those ending -23 and -24.
// - Serie: a chained series of 1,000 passes at one share open. Counters:
//   passes run, "Errores de cálculo", whether the series reached its summary.
// The solver library is the build's; OMBREX_LIB_DIR set in the environment
// names another one (an earlier build's, to compare).
#include "../EjemploEnRed.h"
#include "ReinicioBanco.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Sorteos.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace ombrex;

void Prepara() {
    banco::Reinicia("ombrex_bench_ejemplo");
    Red& r = red();
    banco::CargaEjemplo(r);
}

// A library that does not load would leave every pass unsolved, not failed.
bool Cargada(benchmark::State& state) {
    Prepara();
    std::string error;
    if (vorsol16::Vorsol(&error) != nullptr) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_Sondeo(benchmark::State& state) {
    if (!Cargada(state)) return;
    const bool tibio = state.range(0) != 0;
    int fallos = 0, sinConvergencia = 0, aislados = 0, otros = 0;
    for (auto _ : state) {
        Prepara();
        sorteos::ReiniciaAleatorio();
        fallos = sinConvergencia = aislados = otros = 0;
        for (int p = 0; p <= 100; p += 10)
            for (int k = 0; k < 200; ++k) {
                sorteos::SorteoHomogeneo(red(), p, true);
                Opciones().Recalcular = tibio;
                estado().ModoCalculo = 1;
                Calculo::CalculaRegimenPermanente();
                const int ms = EstadoCalc().MS;
                if (ms == 0) continue;
                ++fallos;
                (ms == -23 ? sinConvergencia : ms == -24 ? aislados : otros) += 1;
            }
    }
    state.counters["pases"] = 11 * 200;
    state.counters["fallos"] = fallos;
    state.counters["ms-23"] = sinConvergencia;
    state.counters["ms-24"] = aislados;
    state.counters["otros"] = otros;
    vorsol16::Descarga();
}
BENCHMARK(BM_Sondeo)->Arg(0)->Arg(1)->ArgName("recalcular")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Serie(benchmark::State& state) {
    if (!Cargada(state)) return;
    const double porcentaje = static_cast<double>(state.range(0));
    sorteos::ResultadoSerie r;
    for (auto _ : state) {
        Prepara();
        sorteos::ReiniciaAleatorio();
        r = sorteos::EjecutaSeries(
            std::vector<sorteos::Serie>(10, sorteos::Serie{100, static_cast<float>(porcentaje)}),
            {true, false});
    }
    state.counters["pases"] = EstadoCalc().PasTot;
    state.counters["errores"] = EstadoCalc().NumErroresCalculo;
    state.counters["terminada"] = r.Terminada ? 1 : 0;
    vorsol16::Descarga();
}
BENCHMARK(BM_Serie)->Arg(78)->Arg(30)->ArgName("abiertos")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
