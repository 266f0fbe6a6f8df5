// Treatment, predimensioning and report of the Vandrel sizing on generated
// trees fed straight into the engine's tables: one material, five pressure
// classes of twelve diameters each, minimum pressures at every node or only at
// the end nodes.
#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "InformeVandrel.h"
#include "Predimen.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

using namespace ombrex;

namespace {

DatosVandrel Genera(int n, bool todos) {
    std::mt19937 azar(12345u + static_cast<unsigned>(n));
    auto entre = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(azar); };
    DatosVandrel v;
    v.NudosDim.resize(static_cast<std::size_t>(n + 1));
    v.LineasDim.resize(static_cast<std::size_t>(n + 1));
    v.PosicionNudos.resize(static_cast<std::size_t>(n + 1));
    std::vector<int> padre(static_cast<std::size_t>(n + 1)), hijos(padre);
    std::vector<float> camino(padre.size());
    for (int i = 1; i <= n; ++i) {
        // Each line leaves a node taken at random among those before it (paths of
        // some e·ln n lines); the whole network draws some 0,25 m3/s whatever its size.
        const int p = i == 1 ? 0 : 1 + static_cast<int>(azar() % static_cast<unsigned>(i - 1));
        padre[static_cast<std::size_t>(i)] = p;
        ++hijos[static_cast<std::size_t>(p)];
    }
    float requerida = 0;
    for (int i = 1; i <= n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        RegLineaDim& l = v.LineasDim[ii];
        l.NumLinea = l.NudoAbajo = static_cast<std::int16_t>(i);
        l.NudoArriba = static_cast<std::int16_t>(padre[ii]);
        l.Longitud = entre(100, 500);
        camino[ii] = camino[static_cast<std::size_t>(padre[ii])] + l.Longitud;
        RegNudoDim& nd = v.NudosDim[ii];
        nd.NumNudo = static_cast<std::int16_t>(i);
        nd.Cota = entre(20, 60);
        nd.NumHidrantesNudo = 1;
        nd.HidranteUnico = -1;
        nd.Dotacion = hijos[ii] == 0 || todos ? entre(0.1f, 0.4f) / static_cast<float>(n) : 0.0f;
        nd.PresionMinima = hijos[ii] == 0 || todos ? 25.0f : 0.0f;
        requerida = std::max(requerida, nd.Cota + nd.PresionMinima + 0.001f * camino[ii]);
        v.PosicionNudos[ii] = static_cast<std::int16_t>(i);
    }
    v.CotaDepositoDim = requerida + 80;
    v.PeriodoAmortizacionDim = 20;
    v.TasaInteresDim = 0.08f;
    v.VMaxima = 2;
    RegMaterialDim m;
    m.IdMaterial = 1;
    m.Denominacion = "PE";
    m.Rugosidad = 0.000007;
    for (int j = 1; j <= 5; ++j) {
        RegTimbrajeDim t;
        t.IdTimbraje = static_cast<std::int16_t>(j);
        t.PresMax = 40.0f * static_cast<float>(j);
        for (int k = 1; k <= 12; ++k) {
            const float d = 0.05f * std::pow(1.25f, static_cast<float>(k - 1));
            t.Diametros.push_back({d, (1 + 0.15f * static_cast<float>(j)) * 150 * std::pow(d, 1.6f),
                                   std::to_string(static_cast<int>(d * 1000))});
        }
        m.Timbrajes.push_back(t);
        v.ExponentePrecio.push_back(1.6);
        v.CoeficientePrecio.push_back((1 + 0.15 * j) * 150);
    }
    v.MaterialesDim.push_back(m);
    v.MaterialPorDefecto = 1;
    v.HayTuberiasDim = -1;
    return v;
}

void Dimensionado(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const DatosVandrel base = Genera(n, state.range(1) != 0);
    std::size_t bytes = 0;
    UiGuion ui; // a stop's messages go nowhere
    dimensionado().ModoExportacion = -1;
    for (auto _ : state) {
        state.PauseTiming();
        vandrel() = base;
        dimensionado().ExportacionAbortada = 0;
        state.ResumeTiming();
        Trat_Datos::TrataDatos();
        Predimen::Predimensiona();
        if (dimensionado().ExportacionAbortada != 0 || !vandrel().ErroresTratamiento.empty()) {
            fprintf(stderr, "%s\n", ui.dichos.front().texto.c_str());
            state.SkipWithError("the sizing stopped");
            break;
        }
        bytes += Resul_Predimensionado::TextoInforme().size();
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["lineas"] = n;
}

} // namespace

BENCHMARK(Dimensionado)
    ->ArgsProduct({{250, 3000}, {0, 1}})
    ->ArgNames({"lineas", "pmin_todos"})
    ->Unit(benchmark::kMillisecond);

// The engine writes its error lists (Errores.txt, ErrTrat.txt) beside the
// export file: the export file and the work folder go to a private temporary
// folder, never to the folder the benchmark was started in.
int main(int argc, char** argv) {
    const auto trabajo = std::filesystem::temp_directory_path() / ("ombrex_bench_vandrel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    dimensionado().RutaFicheroExportacion = (trabajo / "bench.kel").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(trabajo, ec);
    return 0;
}
