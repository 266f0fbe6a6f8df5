// The time-evolution tables of a large run: the "Presión" table of 10,000
// junctions over 168 saved instants, the sort of one of its columns, and a
// graph of 20 series over 1,000 instants drawn into an image (offscreen).
#include "EstadosGuardados.h"
#include "TablasEvolucion.h"
#include "VentanaEvolucion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace ombrex;
using namespace ombrex::evolucion;

namespace {

struct Corrida {
    Red r;
    FuenteEstados f;
};

// Built on the first call and kept static, so both table benchmarks share one network and one
// state file, and the network handed to the tables outlives them.
Corrida& Grande() {
    static Corrida c = [] {
        Corrida x;
        const int n = 10000, instantes = 168;
        x.r.NodosUnion.Redimensiona(n);
        x.r.NumNodosUnion = n;
        for (int i = 1; i <= n; ++i) {
            // 7919 shares no factor with 10,000, so the labels run through NU1 to NU10000 once
            // each, out of order: junction 1 is NU7920, junction 2 is NU5839.
            x.r.NodosUnion[i].Id = "NU" + std::to_string((i * 7919) % n + 1);
            x.r.NodosUnion[i].Cota = 100 + static_cast<float>(i % 50);
        }
        const auto ruta = std::filesystem::temp_directory_path() / "bench_evolucion_dfg251.tmp";
        // The positions live in program-wide state: emptied before the first instant is saved and
        // copied into x.f after the last, so that positions from earlier saves don't get mixed in.
        Alarmas::EstadosRed().PosicionesEstados.clear();
        Alarmas::FicheroEstados f;
        f.Abre(ruta);
        for (int k = 1; k <= instantes; ++k) {
            for (int i = 1; i <= n; ++i)
                x.r.NodosUnion[i].AlturaPiezomCalc = 130 + static_cast<float>((i * k) % 97) / 7.0f;
            f.Guarda(k, x.r, "Estado de la red a las 08:00:00", instantes, 0.01f);
        }
        f.Cierra();
        x.f.Ruta = ruta;
        x.f.Posiciones = Alarmas::EstadosRed().PosicionesEstados;
        x.f.Pases = instantes;
        return x;
    }();
    return c;
}

// The tables over the large run, "Presión" chosen.
std::unique_ptr<TablasParaGraficos> Presion() {
    Corrida& c = Grande();
    auto t = std::make_unique<TablasParaGraficos>(c.r);
    t->Fuente = c.f;
    t->Combo1 = {"Presión"};
    t->Combo1Indice = 0;
    return t;
}

// Presion() stays outside the loop, so writing the state file isn't timed; each pass times filling
// the table and ordering it.
void TablaPresion(benchmark::State& s) {
    auto p = Presion();
    TablasParaGraficos& t = *p;
    for (auto _ : s) {
        t.Option2ValueTrue();
        t.OrdenaRejilla();
        benchmark::DoNotOptimize(t.Tabla.Cols);
    }
}
BENCHMARK(TablaPresion)->Unit(benchmark::kMillisecond);

void OrdenaColumna(benchmark::State& s) {
    auto p = Presion();
    TablasParaGraficos& t = *p;
    t.Option2ValueTrue();
    const Rejilla original = t.Tabla;
    for (auto _ : s) {
        // The rows are sorted in place, so each pass gets the unsorted table back with the clock
        // stopped; otherwise the second pass would sort rows already in order.
        s.PauseTiming();
        t.Tabla = original;
        s.ResumeTiming();
        t.OrdenaFilas(5000);
    }
}
BENCHMARK(OrdenaColumna)->Unit(benchmark::kMillisecond);

void ImagenGrafico(benchmark::State& s) {
    const int series = 20, n = 1000;
    for (auto _ : s) {
        auto g = std::make_unique<OmbrexGraph>();
        g->NumeroDeSeries = 1 + series;
        g->NumeroDeIntervalos = n;
        g->Dimensiona();
        for (int k = 2; k <= 1 + series; ++k)
            g->AsignaTitulo(k, "NU" + std::to_string(k) + " ");
        for (int i = 1; i <= n; ++i) {
            // Series 1 takes the instant's number as text; series 2 to 21 take the values, from 0
            // to 112.
            g->AsignaDato(i, 1, std::to_string(i));
            for (int k = 2; k <= 1 + series; ++k)
                g->AsignaDato(i, k, static_cast<float>((i * k) % 113));
        }
        // The window takes over the graph and leaves g empty, so each pass builds and fills a new
        // one, and that work is timed with the drawing.
        VentanaGrafico v(std::move(g));
        v.resize(1000, 700);
        benchmark::DoNotOptimize(v.Imagen(QSize(1000, 700)).width());
    }
}
BENCHMARK(ImagenGrafico)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform already set. This must come before QApplication, which picks
    // its platform when it is built.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
