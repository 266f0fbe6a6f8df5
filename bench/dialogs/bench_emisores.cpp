// The emitter dialog over a selection of 10 000 emitters: each emitter's pipe
// found (through its back pointer) and the emitter frame stored into each.
#include "VentanaEmisor.h"

#include "Red.h"
#include "RedPrueba.h"

#include <benchmark/benchmark.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

void Prepara(int n) {
    Red& r = red();
    r = Red{};
    prueba::Capacidades(r, n + 1);
    r.NumNodosUnion = 1;
    r.NumEmisores = r.NumConducciones = n;
    for (int i = 1; i <= n; ++i) {
        auto& c = r.Conducciones[i];
        c.Id = "EMS" + std::to_string(i);
        c.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
        c.IndNodoInicial = 1;
        c.TipoNodoFinal = CodigoTipoNodo::Emisor;
        c.IndNodoFinal = static_cast<std::int16_t>(i);
        r.Emisores[i].IndConduccion = static_cast<std::int16_t>(i);
        r.Emisores[i].X = r.Emisores[i].Y = static_cast<float>(i);
        AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, CodigoTipoNodo::Emisor, i);
    }
}

void BM_GuardaSeleccionEmisores(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Prepara(n);
    ControlMarcoEmisor c;
    kit::Cambia(c.m.text41, "12,5");
    for (auto _ : st) {
        Red& r = red();
        for (int t : TubosDeEmisoresSeleccionados(r))
            c.Guarda(r.Emisores[r.Conducciones[t].IndNodoFinal], 4);
        benchmark::DoNotOptimize(r.Emisores[n].Cota);
    }
}
BENCHMARK(BM_GuardaSeleccionEmisores)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
