// Export and import of the network database for a branched network of as
// many junctions as the shipped capacities allow (about 48 000 rows): each
// should take well under a second.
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

BENCHMARK(BM_Exporta)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importa)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
