// Map editing on a large network (30,000 junctions and 30,000 pipes in a
// grid): hit tests, undo points and restores, deleting and pasting 10,000
// selected nodes with their pipes, rectangle and 100-vertex polygon selections.
#include "EditorMapa.h"
#include "Instantanea.h"
#include "Portapapeles.h"
#include "ficheros.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace ombrex;
using namespace ombrex::mapa;

namespace {

// 174 * 174 stays below 32,767, the largest index the 16-bit node fields of a pipe can hold.
constexpr int Lado = 174; // 30,276 junctions

// Junctions every 10 m; pipes along the rows and down the first column.
void Malla(Red& r, int lado = Lado) {
    // Starts from an empty network, so each call gives the same grid whatever the previous
    // benchmark left behind. The limits are filled in before DimensionaRed, and the elements are
    // written only after it.
    r = Red{};
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = 10;
    r.MaxNodosUnion = r.MaxConducciones = CapacidadMaxima;
    ficheros::DimensionaRed(r);
    int n = 0;
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            // Elements count from 1, so the junction in row i and column j has the number i * lado
            // + j + 1, which the pipe loops below rely on.
            auto& u = r.NodosUnion[++n];
            u.X = 10.0f * static_cast<float>(j);
            u.Y = 10.0f * static_cast<float>(i);
            u.Cota = 100;
            u.Id = "NU" + std::to_string(n);
        }
    r.NumNodosUnion = n;
    int p = 0;
    // The casts to 16 bits limit `lado` to 181, as 182 * 182 is already 33,124.
    auto tubo = [&](int a, int b) {
        auto& t = r.Conducciones[++p];
        t.TipoNodoInicial = t.TipoNodoFinal = 0;
        t.IndNodoInicial = static_cast<std::int16_t>(a);
        t.IndNodoFinal = static_cast<std::int16_t>(b);
        t.Id = "TU" + std::to_string(p);
    };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j + 1 < lado; ++j)
            tubo(i * lado + j + 1, i * lado + j + 2);
    // These pipes join the rows into one connected tree, with one pipe fewer than junctions:
    // 30,275 for the full grid.
    for (int i = 0; i + 1 < lado; ++i)
        tubo(i * lado + 1, (i + 1) * lado + 1);
    r.NumConducciones = p;
}

// The first 10,000 junctions and every pipe between two of them.
void SeleccionaDiezMil(Red& r) {
    // Lists and counters are reset together, since AnadePar is given both. The chosen junctions
    // are whole rows and the start of the next one, so they stay connected and bring 9,999 pipes
    // with them.
    r.NodosSeleccionados.clear();
    r.ElementosSeleccionados.clear();
    r.NumNodosSeleccionados = r.NumElementosSeleccionados = 0;
    for (int i = 1; i <= 10000; ++i)
        AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, i);
    for (int k = 1; k <= r.NumConducciones; ++k)
        if (r.Conducciones[k].IndNodoInicial <= 10000 && r.Conducciones[k].IndNodoFinal <= 10000)
            AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 1, k);
}

EditorMapa Editor() {
    EditorMapa ed;
    ed.tw.fx = 0.01f;
    ed.tw.fy = -0.01f;
    return ed;
}

void BM_PruebaDeToque(benchmark::State& st) {
    Malla(red());
    EditorMapa ed = Editor();
    for (auto _ : st) {
        int t = 0;
        // Between the grid lines: every node and every pipe is looked at.
        benchmark::DoNotOptimize(ed.pisonodo(t, 5, 5) + ed.pisoelem(t, 5, 5));
    }
}
BENCHMARK(BM_PruebaDeToque)->Unit(benchmark::kMillisecond);

// One snapshot is reused by all the iterations, so after the first one the copy goes into an
// object that has already been filled.
void BM_PuntoDeDeshacer(benchmark::State& st) {
    Malla(red());
    Deshacer_Rehacer::InstantaneaRed b;
    for (auto _ : st)
        Deshacer_Rehacer::CopiaEstado(b);
}
BENCHMARK(BM_PuntoDeDeshacer)->Unit(benchmark::kMillisecond);

// The snapshot is taken once, outside the timing; only the restores are measured.
void BM_Restauracion(benchmark::State& st) {
    Malla(red());
    Deshacer_Rehacer::InstantaneaRed b;
    Deshacer_Rehacer::CopiaEstado(b);
    for (auto _ : st)
        Deshacer_Rehacer::RestauraEstado(b);
}
BENCHMARK(BM_Restauracion)->Unit(benchmark::kMillisecond);

// Deleting uses up the selection, so the grid and the selection are made anew, untimed, for each
// iteration. The fixed count of three keeps that hidden preparation from being repeated many
// times.
void BM_BorraDiezMilNodos(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        Malla(red());
        SeleccionaDiezMil(red());
        st.ResumeTiming();
        Module3::BorraSeleccion(red());
    }
}
BENCHMARK(BM_BorraDiezMilNodos)->Unit(benchmark::kMillisecond)->Iterations(3);

// Indices are 16-bit, so 10,000 pasted nodes join a network of 20,000 to
// make the 30,000 of the other cases.
void BM_PegaDiezMilNodos(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        // 20,164 junctions and 10,000 pasted ones make 30,164, still within 16 bits; the full grid
        // would reach 40,276.
        Malla(red(), 142); // 20,164 junctions
        SeleccionaDiezMil(red());
        Module3::CopiaSeleccion(red().NodosSeleccionados, red().NumNodosSeleccionados,
                                red().ElementosSeleccionados, red().NumElementosSeleccionados, {});
        st.ResumeTiming();
        // A refused paste is reported as an error, so that its short time is not taken for a
        // result.
        if (!Module3::PegaSeleccion(0, 0)) st.SkipWithError("pegado rechazado");
    }
}
BENCHMARK(BM_PegaDiezMilNodos)->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid reaches 1,730 both ways, so the rectangle covers every row and about half of the
// columns, with its right side exactly on the column at x = 870.
void BM_Rectangulo(benchmark::State& st) {
    Malla(red());
    EstadoPrograma& e = estado();
    e.XInicioRectangulo = 0;
    e.YInicioRectangulo = 0;
    e.XFinRectangulo = 870;
    e.YFinRectangulo = 1735;
    for (auto _ : st)
        Module3::CompletaSeleccionRectangulo();
}
BENCHMARK(BM_Rectangulo)->Unit(benchmark::kMillisecond);

// The vertices lie on a circle of radius 800 around (870, 870), from 70 to 1,670 on each axis, so
// junctions fall both inside and outside. They are added before the timing starts.
void BM_Poligono100(benchmark::State& st) {
    Malla(red());
    EditorMapa ed = Editor();
    for (int k = 0; k < 100; ++k) {
        const double a = 2 * 3.141592653589793 * k / 100;
        ed.VerticesSeleccion.push_back(
            {static_cast<float>(870 + 800 * std::cos(a)), static_cast<float>(870 + 800 * std::sin(a))});
    }
    for (auto _ : st)
        ed.EstableceSeleccionIrregular();
}
BENCHMARK(BM_Poligono100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
