// The emitter dialog over a selection of 10 000 emitters: each emitter's pipe
// found (through its back pointer) and the emitter frame stored into each;
// and the whole dialog opened over the selection and accepted (mode 2), with
// the catalogues of a work folder of its own.
#include "VentanaEmisor.h"

#include "BasesCatalogo.h"
#include "ZZtRAVEN.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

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
        c.Longitud = 10, c.DiametroInterior = 0.02f, c.DiametroNominal = -1, c.Rugosidad = 0.00002f;
        c.Fabricante = "<Ninguno>", c.TipoVálvula = "<Ninguna>";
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

// "&Aceptar" of the dialog in mode 2: every check, the undo point's hook, and
// the pipe and emitter of each selected emitter written.
void BM_AceptaDialogoSeleccion(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    const auto trabajo = std::filesystem::temp_directory_path() / ("ombrex_bench_emi_" + std::to_string(::getpid()));
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    ZZtRAVEN::RestauraBasesDatos(true);
    Prepara(n);
    ControlEmisor& c = VentanaEmisor();
    for (auto _ : st) {
        st.PauseTiming();
        c.Muestra = [&] {
            c.CambiaTexto(c.f.longitud, "33");
            st.ResumeTiming();
            c.Aceptar();
            st.PauseTiming();
        };
        emisor::Rellena_y_Saca_Ventana_Emisor(2, 1);
        if (c.f.Visible) st.SkipWithError("refused");
        st.ResumeTiming();
    }
    benchmark::DoNotOptimize(red().Conducciones[n].Longitud);
    std::filesystem::remove_all(trabajo);
}
BENCHMARK(BM_AceptaDialogoSeleccion)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
