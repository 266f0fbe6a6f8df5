// Chained draw series with "Recalcular" off and on through the real solver,
// on seeded random networks of one or two regulating valves (in a row or
// side by side, now and then a bypass) before 3 to 8 hydrants: the warm
// series should take less time than the cold one. Counters: passes run,
// passes failed ("Errores de cálculo").
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedDeValvulas.h"
#include "Sorteos.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ombrex;
using namespace ombrex::prueba;

constexpr int kRedes = 60;

// The network of seed `semilla`, with the series to draw on it.
std::vector<sorteos::Serie> ConstruyeRed(unsigned semilla) {
    std::mt19937 azar = RedDeValvulas(semilla);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<sorteos::Serie> series;
    for (int k = 0; k < 3; ++k)
        series.push_back({static_cast<std::int16_t>(8 + static_cast<int>(u(azar) * 10.0f)),
                          static_cast<float>(20 + static_cast<int>(u(azar) * 70.0f))});
    return series;
}

void BM_SeriesValvulas(benchmark::State& state) {
    const auto trabajo = std::filesystem::temp_directory_path() / "ombrex_bench_tibio";
    std::filesystem::create_directories(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    ::setenv("OMBREX_LIB_DIR", OMBREX_VORSOL_DIR, 0);
    vorsol16::Descarga();
    const bool recalcular = state.range(0) != 0;
    int pases = 0, errores = 0;
    for (auto _ : state) {
        pases = errores = 0;
        for (int s = 1; s <= kRedes; ++s) {
            state.PauseTiming();
            const std::vector<sorteos::Serie> series = ConstruyeRed(static_cast<unsigned>(s));
            Ganchos() = Enganches{};
            EstadoCalc() = EstadoCalculo{};
            estado() = EstadoPrograma{};
            Opciones() = OpcionesCalculo{};
            Alarmas::EstadoAlarm() = {};
            Alarmas::EstadosRed() = {};
            leyenda::Leyenda() = leyenda::EstadoLeyenda{};
            sorteos::InstalaGanchos();
            sorteos::EnlacesEncadenados() = {};
            state.ResumeTiming();
            Opciones().Recalcular = recalcular;
            Calculo::CalculaRegimenPermanente();
            if (EstadoCalc().MS < 0) continue;
            sorteos::ReiniciaAleatorio();
            sorteos::EjecutaSeries(series, {true, false});
            pases += EstadoCalc().PasTot;
            errores += EstadoCalc().NumErroresCalculo;
        }
    }
    state.counters["pases"] = pases;
    state.counters["errores"] = errores;
    vorsol16::Descarga();
}
BENCHMARK(BM_SeriesValvulas)->Arg(0)->Arg(1)->ArgName("recalcular")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
