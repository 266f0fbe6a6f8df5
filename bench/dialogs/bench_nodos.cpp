// The node dialog on large networks: "Aceptar" over a selection of 10 000
// hydrants (every box applied), and "Aceptar" of one node, whose Id check
// runs over every node of a 30 000-node network.
#include "VentanaNodos.h"

#include "Red.h"
#include "ficheros.h"

#include <benchmark/benchmark.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

// Replaces the whole shared network. The capacities are set before DimensionaRed and the hydrants
// filled after it, from index 1 to `nodos`.
void Prepara(int nodos) {
    Red& r = red();
    r = Red{};
    // Each of these lists gets the same capacity, though only the hydrants are filled.
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = nodos;
    r.MaxConsignas = 1;
    ficheros::DimensionaRed(r);
    for (int i = 1; i <= nodos; ++i) {
        auto& h = r.Hidrantes[i];
        h.Id = "H" + std::to_string(i);
        h.X = h.Y = static_cast<float>(i);
        h.Dotación = h.Demanda = h.DemandaAnterior = 0.01f;
        h.SuperficieRegada = 5;
        h.CaudalFicticio = 0.6f;
        h.Rendimiento = 0.75f;
        h.GradosLibertad = 2.5f;
        h.Probabilidad = 0.4f;
        h.PresiónConsigna = h.Ks = h.KsParc = h.N = -1;
    }
    r.NumHidrantes = nodos;
}

void BM_SeleccionDeHidrantes(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Prepara(n);
    Red& r = red();
    // The selection is part of the network, so it is filled after Prepara, whose new Red would
    // drop it.
    for (int i = 1; i <= n; ++i)
        AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, CodigoTipoNodo::Hidrante, i);
    ControlNodos& c = VentanaNodos();
    // Muestra presses Aceptar itself, so that each opening of the dialog is also accepted without
    // a user.
    c.Muestra = [&] { c.Aceptar(); };
    for (auto _ : st) {
        Nodos::sacaventananodo(2, CodigoTipoNodo::Hidrante, 1);
        // A refused store would skip the writing and give a time that means nothing, so it is
        // reported as an error.
        if (c.HayErrorDatos) st.SkipWithError("refused");
    }
}
BENCHMARK(BM_SeleccionDeHidrantes)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AceptarUnNodo(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Prepara(n);
    ControlNodos& c = VentanaNodos();
    c.Muestra = [&] { c.Aceptar(); };
    for (auto _ : st) {
        // Mode 1 takes the node given here and not the selection: with 30 000 nodes, hydrant 15
        // 000, in the middle of the list.
        Nodos::sacaventananodo(1, CodigoTipoNodo::Hidrante, n / 2);
        if (c.HayErrorDatos) st.SkipWithError("refused");
    }
}
BENCHMARK(BM_AceptarUnNodo)->Arg(30000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
