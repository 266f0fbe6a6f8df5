// Chained draw series with "Recalcular" off and on through the real solver,
// on seeded random networks of one or two regulating valves (in a row or
// side by side, now and then a bypass) before 3 to 8 hydrants: the warm
// series should take less time than the cold one. Counters: passes run,
// passes failed ("Errores de cálculo").
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedPrueba.h"
#include "Sorteos.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

constexpr int kRedes = 60;

// The network of seed `semilla`, with the series to draw on it.
std::vector<sorteos::Serie> ConstruyeRed(unsigned semilla) {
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
