// Full redraws of large networks: a grid of junctions and hydrants joined by
// pipes, drawn plain and in result colours, on an image and on the recording
// painter.
#include "DibujoMapa.h"
#include "PintorQt.h"
#include "RangosAutomaticos.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace ombrex::mapa;
namespace ley = ombrex::leyenda;

namespace {

// Makes lado * lado nodes, but pipes along one direction only, lado * (lado - 1) of them: 9,900
// for a side of 100.
RedMapa Malla(int lado) {
    RedMapa r;
    auto& u = r.Nodos[NodoUnion];
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            NodoMapa n;
            n.X = 10.0f * static_cast<float>(i);
            n.Y = 10.0f * static_cast<float>(j);
            n.Cota = 100;
            // Heads run from 120 to 149 over a level of 100, so the differences of 20 to 49 spread
            // over the pressure bounds set in Dibuja.
            n.AlturaCalc = 120 + static_cast<float>((i * 7 + j * 3) % 30);
            n.Id = "NU" + std::to_string(i * lado + j);
            u.push_back(n);
        }
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j + 1 < lado; ++j) {
            ElementoMapa e;
            e.TipoNodoInicial = e.TipoNodoFinal = NodoUnion;
            // Pipes count nodes from 1 although the vector starts at 0, hence the added 1.
            e.IndNodoInicial = i * lado + j + 1;
            e.IndNodoFinal = i * lado + j + 2;
            // Velocities go from -1.0 to 0.9, so both flow directions occur.
            e.Velocidad = static_cast<float>((i + j) % 20) / 10.0f - 1.0f;
            e.Id = "TU" + std::to_string(r.Tubos.size() + 1);
            r.Tubos.push_back(e);
        }
    return r;
}

// Body shared by the three benchmarks; the side of the grid comes from the benchmark's argument.
// Network, legend and image are made once, while painter and DibujoMapa are built inside the timed
// loop.
void Dibuja(benchmark::State& st, bool resultados, bool imagen) {
    const int lado = static_cast<int>(st.range(0));
    const RedMapa red = Malla(lado);
    AjustesMapa aj;
    // Values are written only up to a side of 100, so the larger case draws no labels and its time
    // does not compare node for node.
    aj.VerValoresNodos = aj.VerValoresElementos = lado <= 100;
    ley::EstadoLeyenda leyenda;
    for (int i = 0; i < 6; ++i) {
        leyenda.RangosNodos[i][ley::Presion] = 20.0f + 6.0f * static_cast<float>(i);
        leyenda.RangosElementos[i][ley::Velocidad] = 0.2f * static_cast<float>(i);
    }
    EstadoVista v;
    v.ModoResultados = resultados ? 1 : 0;
    // For a side of 100 the nodes reach 990, and the scale runs from -5 to 1005 to leave a margin.
    const float ext = 10.0f * static_cast<float>(lado);
    const Escala esc{-5, ext + 5, ext + 10, -(ext + 10)};
    QImage img(1600, 1200, QImage::Format_RGB32);
    for (auto _ : st) {
        if (imagen) {
            PintorQt p(&img);
            p.EstableceEscala(esc);
            DibujoMapa d(p, red, aj, leyenda, v, Twips::De(esc, 1600, 1200));
            d.Dibuja();
        } else {
            PintorGrabador p(1600, 1200);
            p.EstableceEscala(esc);
            DibujoMapa d(p, red, aj, leyenda, v, Twips::De(esc, 1600, 1200));
            d.Dibuja();
            benchmark::DoNotOptimize(p.trazos.data());
        }
    }
    st.counters["nodos"] = static_cast<double>(lado) * lado;
}

void BM_PlanoImagen(benchmark::State& st) {
    Dibuja(st, false, true);
}
void BM_ResultadosImagen(benchmark::State& st) {
    Dibuja(st, true, true);
}
void BM_ResultadosGrabador(benchmark::State& st) {
    Dibuja(st, true, false);
}

// The sides give 10,000 and 99,856 nodes.
BENCHMARK(BM_PlanoImagen)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultadosImagen)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultadosGrabador)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
