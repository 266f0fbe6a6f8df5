// Export and import of the network database for a branched network of as
// many junctions as the shipped capacities allow (about 48 000 rows): each
// should take well under a second. The import of a database whose pipes
// carry many accessories and losses (two million rows, a file of about
// 70 MB) should need little more memory than the network it gives: run it
// alone under /usr/bin/time -v (--benchmark_filter=BM_ImportaSingulares)
// and compare the maximum resident size with the model's counter.
#include "RedRamificada.h"
#include "basedato.h"
#include "ficheros.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace ombrex;
namespace fs = std::filesystem;

// The shipped capacities.
Red Dimensionada() {
    Red r;
    EstadoPrograma e;
    if (!ficheros::LeeFicheroInicializacion(OMBREX_INI, r, e)) std::abort();
    return r;
}

fs::path Fichero(const char* nombre) {
    return fs::temp_directory_path() / ("ombrex_bench_" + std::to_string(::getpid()) + "_" + nombre);
}

void BM_Exporta(benchmark::State& state) {
    Red r = Dimensionada();
    banco::GeneraRedRamificada(r, static_cast<int>(state.range(0)), true);
    const fs::path p = Fichero("exporta.mdb");
    for (auto _ : state)
        if (!basedato::EscribeBaseDatosRed(p, r, true)) state.SkipWithError("no se escribió");
    state.counters["filas"] = r.NumNodosUnion + r.NumEmbalses + r.NumHidrantes + r.NumEmisores +
                              r.NumNodosConsumoConocido + r.NumConducciones - r.NumEmisores + 1;
    fs::remove(p);
}

void BM_Importa(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Red r = Dimensionada();
    banco::GeneraRedRamificada(r, n, true);
    const fs::path p = Fichero("importa.mdb");
    if (!basedato::EscribeBaseDatosRed(p, r, false)) state.SkipWithError("no se escribió");
    Red b = Dimensionada();
    const Ajustes a;
    for (auto _ : state)
        if (basedato::ImportaRedAccess(p, b, a) != basedato::Importacion::Correcta)
            state.SkipWithError("no se leyó");
    fs::remove(p);
}

// n junctions whose pipes carry `por` accessories and por / 4 losses each.
void BM_ImportaSingulares(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0)), por = static_cast<int>(state.range(1));
    const fs::path p = Fichero("singulares.mdb");
    long long filas = 0;
    {
        Red r = Dimensionada();
        banco::GeneraRedRamificada(r, n, true);
        for (int i = 1; i <= r.NumConducciones; ++i) {
            RegConduccion& c = r.Conducciones[i];
            c.NumAccesorios = static_cast<std::int16_t>(por);
            c.Accesorios.Redimensiona(por);
            for (int j = 1; j <= por; ++j) {
                c.Accesorios[j].Tipo = "Codo 90 radio largo";
                c.Accesorios[j].Parámetro = "R/D = 1,5";
                c.Accesorios[j].Ks = 0.3f;
                c.Accesorios[j].Num = 1;
            }
            c.NumPérdidas = static_cast<std::int16_t>(por / 4);
            c.Pérdidas.Redimensiona(por / 4);
            for (int j = 1; j <= por / 4; ++j)
                c.Pérdidas[j] = {1, 0.5f, 2};
            filas += por + por / 4;
        }
        if (!basedato::EscribeBaseDatosRed(p, r, false)) state.SkipWithError("no se escribió");
    }
    std::error_code ec;
    state.counters["MB fichero"] = static_cast<double>(fs::file_size(p, ec)) / 1e6;
    state.counters["filas"] = static_cast<double>(filas);
    for (auto _ : state) {
        Red b = Dimensionada();
        if (basedato::ImportaRedAccess(p, b, Ajustes{}) != basedato::Importacion::Correcta)
            state.SkipWithError("no se leyó");
    }
    fs::remove(p);
}

BENCHMARK(BM_Exporta)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importa)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportaSingulares)->Args({20000, 80})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
