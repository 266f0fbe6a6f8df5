// A chained draw series on a network of irrigation-district size built in
// code (443 drawable hydrants, 4 reservoirs, 454 pipes): 1,000 passes at
// 40 % open, a velocity band tested after every pass and the alarmed passes
// saved as critical cases. Reports passes per second with the real solver,
// and the time of a pass outside the solver (the same series through the
// stand-in library, which answers at once).
#include "BibliotecaVorsol.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Sorteos.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace ombrex;
namespace T = CodigoTipoNodo;

constexpr int NumHidrantes = 443, NumEmbalses = 4, NumTubos = 454, Pases = 1000;

void Red443() {
    Red& r = red();
    r = Red{};
    r.Embalses.Redimensiona(NumEmbalses);
    r.Hidrantes.Redimensiona(NumHidrantes);
    r.Conducciones.Redimensiona(NumTubos);
    r.ReservaReal = 0.000001f;
    for (int e = 1; e <= NumEmbalses; ++e) {
        r.Embalses[e].Lámina = 160;
        r.Embalses[e].Id = "E" + std::to_string(e);
    }
    r.NumEmbalses = NumEmbalses;
    for (int h = 1; h <= NumHidrantes; ++h) {
        auto& n = r.Hidrantes[h];
        n.Id = "H" + std::to_string(h);
        n.Cota = static_cast<float>(h % 40);
        n.Demanda = n.DemandaAnterior = n.Dotación = 0.003f;
        n.PresiónConsigna = 20;
        n.Probabilidad = 0.4f;
    }
    r.NumHidrantes = NumHidrantes;
    auto tubo = [&](int ti, int ii, int fi, float d) {
        auto& c = r.Conducciones[++r.NumConducciones];
        c.TipoNodoInicial = static_cast<std::int16_t>(ti);
        c.IndNodoInicial = static_cast<std::int16_t>(ii);
        c.TipoNodoFinal = T::Hidrante;
        c.IndNodoFinal = static_cast<std::int16_t>(fi);
        c.Longitud = 150;
        c.DiametroInterior = d;
        c.Rugosidad = 0.00002f;
        c.Id = "P" + std::to_string(r.NumConducciones);
    };
    // A tree of hydrants, wider pipes near its root.
    tubo(T::Embalse, 1, 1, 0.8f);
    for (int h = 2; h <= NumHidrantes; ++h) {
        const int profundidad = static_cast<int>(std::log2(h));
        tubo(T::Hidrante, h / 2, h,
             profundidad <= 2   ? 0.7f
             : profundidad <= 4 ? 0.45f
             : profundidad <= 6 ? 0.3f
                                : 0.15f);
    }
    for (int e = 2; e <= NumEmbalses; ++e)
        tubo(T::Embalse, e, 100 * (e - 1), 0.3f);
    // A few loops.
    for (int k = 1; r.NumConducciones < NumTubos; ++k)
        tubo(T::Hidrante, 200 + 20 * k, 201 + 20 * k, 0.1f);
}

void Prepara(const std::string& libreria) {
    const auto trabajo = std::filesystem::temp_directory_path() / "ombrex_bench_sorteos";
    std::filesystem::create_directories(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    ::setenv("OMBREX_LIB_DIR", libreria.c_str(), 1);
    vorsol16::Descarga();
    Ganchos() = Enganches{};
    EstadoCalc() = EstadoCalculo{};
    estado() = EstadoPrograma{};
    Opciones() = OpcionesCalculo{};
    sorteos::InstalaGanchos();
    auto& a = Alarmas::EstadoAlarm();
    a = {};
    a.Configuracion.Activa[Alarmas::VelocidadTubos] = 1;
    a.Configuracion.Minimo[Alarmas::VelocidadTubos] = 0.0f;
    a.Configuracion.Maximo[Alarmas::VelocidadTubos] = 0.8f;
    a.Formulario.GuardarCasosCriticos = true;
    Red443();
}

void Serie(benchmark::State& state, const std::string& libreria) {
    Prepara(libreria);
    const std::vector<sorteos::Serie> series(Pases / 100, sorteos::Serie{100, 40});
    sorteos::ResultadoSerie r;
    for (auto _ : state) {
        sorteos::ReiniciaAleatorio();
        r = sorteos::EjecutaSeries(series, {true, true});
    }
    state.counters["pases/s"] =
        benchmark::Counter(static_cast<double>(Pases) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["us/pase"] = benchmark::Counter(static_cast<double>(Pases) * state.iterations(),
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

#ifdef OMBREX_VORSOL_FALSO_DIR
void BM_SeriesFueraDelSolver(benchmark::State& state) {
    Serie(state, OMBREX_VORSOL_FALSO_DIR);
}
BENCHMARK(BM_SeriesFueraDelSolver)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

} // namespace

BENCHMARK_MAIN();
