// The pipe dialog on large data: "Aceptar" over a selection of 10 000 pipes
// with an in-line valve and three accessories (the catalogues read once per
// store), and the opening of one pipe over a pipe catalogue of 20 000
// commercial pipes.
#include "VentanaConduccion.h"

#include "BasesCatalogo.h"
#include "Red.h"
#include "ZZtRAVEN.h"
#include "ficheros.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::dialogos;
namespace fs = std::filesystem;

namespace {

// A work folder of the benchmark's own, with the shipped catalogues.
// 20 000 more commercial pipes spread over the other classes.
void Catalogos() {
    const int tuberiasExtra = 20000;
    // Both benchmarks call this, and the library may run a benchmark function several times to
    // settle its iterations; the flag lets the catalogues be built once per process.
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    const fs::path trabajo = fs::temp_directory_path() / ("ombrex_bench_tub_" + std::to_string(::getpid()));
    fs::remove_all(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    // Comes after OMBREX_WORK_DIR is set, so that the catalogues are restored in the benchmark's
    // own folder.
    ZZtRAVEN::RestauraBasesDatos(true);
    {
        // The block ends the life of this connection before the pipe catalogue is opened for
        // reading below.
        dao::BaseDatos b = catalogos::AbreCatalogo(catalogos::kTuberias);
        b.IniciaTransaccion();
        // The second value cycles through 10 to 18: i = 0 gives 1000, 10, "700", 700, 650, and i =
        // 10 gives 1010, 11, "710", 710, 660.
        for (int i = 0; i < tuberiasExtra; ++i)
            b.Ejecuta("INSERT INTO \"TUB_COMERC\" VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {dao::Valor(1000 + i), dao::Valor(10 + i % 9), dao::Valor(std::to_string(700 + i)),
                       dao::Valor(700.0 + i), dao::Valor(650.0 + i), dao::Valor(25.0), dao::Valor(100.0)});
        b.ConfirmaTransaccion();
    }
    catalogos::AbreCatalogoTuberias();
    // Stops the program if the added rows are not seen in the opened table, since the times would
    // then be those of a small catalogue.
    if (catalogos::Tuberias().TablaTubComerc.RecuentoRegistros() < tuberiasExtra) std::abort();
}

// Builds a chain in which pipe i joins node i to node i + 1, so 10 pipes need 11 nodes; hence the
// capacities of one more than the pipes.
void Prepara(int tuberias) {
    Red& r = red();
    r = Red{};
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = tuberias + 1;
    r.MaxConsignas = 1;
    ficheros::DimensionaRed(r);
    r.NumNodosUnion = tuberias + 1;
    for (int i = 1; i <= tuberias + 1; ++i)
        r.NodosUnion[i].Id = "N" + std::to_string(i);
    for (int i = 1; i <= tuberias; ++i) {
        auto& c = r.Conducciones[i];
        c.Id = "P" + std::to_string(i);
        // The indexes are 16-bit, so the chain can have at most 32 766 pipes. The node types keep
        // the values of a new Red.
        c.IndNodoInicial = static_cast<std::int16_t>(i);
        c.IndNodoFinal = static_cast<std::int16_t>(i + 1);
        c.Longitud = 100;
        c.Fabricante = "Fabricante A", c.Material = "PE 100", c.Timbraje = "PN 10";
        c.DiametroNominal = 0.11f, c.DiametroInterior = 0.0968f, c.Rugosidad = 0.00002f;
        c.TipoVálvula = "Compuerta", c.PorcentajeCierre = 37;
        c.NumAccesorios = 3;
        // The list is sized before its entries, numbered from 1, are written.
        c.Accesorios.Redimensiona(3);
        c.Accesorios[1] = {"Codo", "Ángulo (º)", 90, 2, 1};
        c.Accesorios[2] = {"Curva", "R/D", 1.5f, 1, 1};
        c.Accesorios[3] = {"Te paso directo", "<Ninguno>", 0, 1, 1};
    }
    r.NumConducciones = tuberias;
}

void BM_SeleccionDeTuberias(benchmark::State& st) {
    const int n = static_cast<int>(st.range(0));
    Catalogos();
    Prepara(n);
    Red& r = red();
    for (int i = 1; i <= n; ++i)
        AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, CodigoTipoElemento::Conduccion, i);
    ControlConduccion& c = VentanaConduccion();
    // With an empty Muestra the opening only fills the form; Aceptar is called apart, inside the
    // timed loop.
    c.Muestra = [] {};
    Conducciones::SacaVentanaConduccion(2, 1);
    const ListasSingulares filas = c.f.listas;
    // Prepara gives every pipe three accessories; with any other number the loop would time a
    // different store.
    if (filas.Accesorios.size() != 3) st.SkipWithError("accessories not read");
    for (auto _ : st) {
        c.f.listas = filas; // the store empties the working lists
        c.Aceptar();
        if (c.HayErrorDatos) st.SkipWithError("refused");
        // Shows the window again, so that each pass accepts it from the same state.
        c.f.Visible = true;
    }
}
BENCHMARK(BM_SeleccionDeTuberias)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AbrirConCatalogoGrande(benchmark::State& st) {
    Catalogos();
    // Ten pipes keep the network's share of the time small beside that of the catalogue.
    Prepara(10);
    ControlConduccion& c = VentanaConduccion();
    c.Muestra = [] {};
    for (auto _ : st)
        Conducciones::SacaVentanaConduccion(1, 1);
}
BENCHMARK(BM_AbrirConCatalogoGrande)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
