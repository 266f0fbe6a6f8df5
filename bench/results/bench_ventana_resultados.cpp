// The results window shown over both grids of a large network: 30,000
// junctions and 30,000 pipes, filled, sorted and loaded into the two views
// (offscreen).
#include "VentanaResultados.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace ombrex;

namespace {

// Fills the program-wide network and state rather than returning them, because MuestraResultados
// takes no arguments. It has to run before the window is shown.
void Red30000(int n) {
    Red& r = red();
    r = Red{};
    r.NodosUnion.Redimensiona(n);
    r.Conducciones.Redimensiona(n);
    for (int i = 1; i <= n; ++i) {
        auto& u = r.NodosUnion[i];
        u.Id = "NU" + std::to_string((7919LL * i) % n + 1);
        u.Cota = 100 + static_cast<float>(i % 50);
        u.AlturaPiezomCalc = 130 + static_cast<float>(i % 97) / 7.0f;
        auto& c = r.Conducciones[i];
        // The product needs 64 bits: 104729 · 30,000 is about 3.14 thousand million, beyond a
        // 32-bit int. Neither multiplier shares a factor with 30,000, so no label repeats; pipe 1
        // is TU14730.
        c.Id = "TU" + std::to_string((104729LL * i) % n + 1);
        c.TipoNodoInicial = c.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
        c.IndNodoInicial = static_cast<std::int16_t>(i);
        c.IndNodoFinal = static_cast<std::int16_t>(i % n + 1);
        c.Longitud = 100 + static_cast<float>(i % 300);
        c.DiametroInterior = 0.1f + static_cast<float>(i % 5) / 10.0f;
        c.PérdidaCarga = static_cast<float>(i % 13) / 3.0f;
        c.CaudalCalc = static_cast<float>(i % 17) / 1000.0f;
        c.Velocidad = static_cast<float>(i % 23) / 10.0f;
    }
    r.NumNodosUnion = r.NumConducciones = n;
    estado().ModoResultados = 1;
    estado().TipoResultados = 1;
}

void MuestraVentana(benchmark::State& st) {
    Red30000(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        Resuls::MuestraResultados();
        // Handles the events pending after the call, so that the work the window leaves to the
        // event loop counts in the pass.
        QApplication::processEvents();
    }
    // Counts the rows of the elements view, not those of both grids; read after the loop, once the
    // window has been shown.
    st.counters["filas"] = Resuls::Resultados()->RejillaElementos()->model()->rowCount();
}

} // namespace

BENCHMARK(MuestraVentana)->Arg(30000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Offscreen is the fallback; a platform chosen in the environment wins. It must be set before
    // QApplication is built.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
