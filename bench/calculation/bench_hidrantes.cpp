// Chained draw passes on a network whose hydrants run short of pressure as
// more of them open: Balerma with every hydrant regulated (N 2, 25 m at its
// demand), 200 passes at 40, 60 and 80 % open, from the data (cold) and
// with "Recalcular" (warm); and the same network with its hydrants without
// a law. Counters: passes failed, of them those ending at the iteration
// limit (-23), without reference head (-24) and refused by the check of the
// answer; mean Newton iterations a pass; the time a pass takes.
// The same on a generated branched tree of about 500 hydrants, every one on
// its law (N 2, 25 m at its demand) or every one without a law, its source at
// 70 % of the head its demands need.
// OMBREX_LIB_DIR set in the environment names another solver library (an
// earlier build's, to compare); OMBREX_RED_HIDRANTES another network file.
#include "ArbolesHidrantes.h"
#include "Autocomprobacion.h"
#include "ReinicioBanco.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Sorteos.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ombrex;

bool Prepara(benchmark::State& state) {
    banco::Reinicia("ombrex_bench_hidrantes");
    Red& r = red();
    r = Red{};
    constexpr int kCabida = 3000;
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = kCabida;
    ficheros::DimensionaRed(r);
    const char* otra = std::getenv("OMBREX_RED_HIDRANTES");
    const std::filesystem::path ruta = otra ? std::filesystem::path(otra) : std::filesystem::path(OMBREX_RED_HIDRANTES);
    if (!ficheros::AbreRed(ruta).correcta) {
        state.SkipWithError(("the network does not open: " + ruta.string()).c_str());
        return false;
    }
    std::string error;
    if (vorsol16::Vorsol(&error) == nullptr) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// Draws `kPases` chained passes at `porcentaje` open on the network in the
// model, from the data or from the last pass's answer, and counts them.
void Pases(benchmark::State& state, float porcentaje, bool tibio) {
    int fallos = 0, limite = 0, aislados = 0, rechazos = 0;
    long long iteraciones = 0;
    double segundos = 0;
    constexpr int kPases = 200;
    sorteos::ReiniciaAleatorio();
    for (int k = 0; k < kPases; ++k) {
        sorteos::SorteoHomogeneo(red(), porcentaje, true);
        Opciones().Recalcular = tibio;
        estado().ModoCalculo = 1;
        const auto t0 = std::chrono::steady_clock::now();
        Calculo::CalculaRegimenPermanente();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const EstadoCalculo& e = EstadoCalc();
        iteraciones += e.ITERACION;
        if (e.MS != 0) ++fallos;
        if (e.MS == -23) ++limite;
        if (e.MS == -24) ++aislados;
        if (e.MS == Autocomprobacion::Rechazo) ++rechazos;
    }
    state.counters["pases"] = kPases;
    state.counters["fallos"] = fallos;
    state.counters["ms-23"] = limite;
    state.counters["ms-24"] = aislados;
    state.counters["rechazos"] = rechazos;
    state.counters["iter/pase"] = static_cast<double>(iteraciones) / kPases;
    state.counters["ms/pase"] = 1000 * segundos / kPases;
}

// Args: share open (%), "Recalcular" (0/1), hydrants without a law
// ("Regulación" unticked, Ks 0) (0/1).
void BM_SerieHidrantes(benchmark::State& state) {
    const float porcentaje = static_cast<float>(state.range(0));
    const bool tibio = state.range(1) != 0, sinLey = state.range(2) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Prepara(state)) return;
        if (sinLey)
            for (int i = 1; i <= red().NumHidrantes; ++i) {
                red().Hidrantes[i].Regulación = 0;
                red().Hidrantes[i].Ks = 0;
            }
        state.ResumeTiming();
        Pases(state, porcentaje, tibio);
    }
    vorsol16::Descarga();
}
BENCHMARK(BM_SerieHidrantes)
    ->Args({60, 0, 0})
    ->Args({60, 1, 0})
    ->Args({80, 0, 0})
    ->Args({80, 1, 0})
    ->Args({40, 0, 0})
    ->Args({40, 1, 0})
    ->Args({40, 0, 1})
    ->Args({40, 1, 1})
    ->Args({60, 0, 1})
    ->Args({60, 1, 1})
    ->ArgNames({"abiertos", "recalcular", "sinley"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Args as above, on the generated tree.
void BM_ArbolHidrantes(benchmark::State& state) {
    const float porcentaje = static_cast<float>(state.range(0));
    const bool tibio = state.range(1) != 0, conLey = state.range(2) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        banco::Reinicia("ombrex_bench_hidrantes");
        double fuente = 0;
        std::vector<prueba::NodoGen> g = prueba::Genera(4951, conLey ? 25 : 0, 0.7, fuente, 250, 250);
        prueba::AlModelo(g, fuente, conLey, 1000);
        // A draw opens a hydrant at the demand it had before the draws.
        for (int i = 1; i <= red().NumHidrantes; ++i)
            red().Hidrantes[i].DemandaAnterior = red().Hidrantes[i].Demanda;
        std::string error;
        if (vorsol16::Vorsol(&error) == nullptr) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.counters["hidrantes"] = red().NumHidrantes;
        state.ResumeTiming();
        Pases(state, porcentaje, tibio);
    }
    vorsol16::Descarga();
}
BENCHMARK(BM_ArbolHidrantes)
    ->Args({60, 0, 0})
    ->Args({60, 1, 0})
    ->Args({60, 0, 1})
    ->Args({60, 1, 1})
    ->ArgNames({"abiertos", "recalcular", "sinley"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
