// Whole-table writes and reads through the database layer, at the size of a
// large network's element table (the network database exchange works this way).
#include "BaseDatos.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace ombrex::dao;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps two runs at the same time from writing to one file.
fs::path Fichero() {
    return fs::temp_directory_path() / ("ombrex_bench_dao_" + std::to_string(::getpid()) + ".mdb");
}

// The order fixes the positions that Escribe writes by: 0 is Id, 1 Comentario, 2 to 10 the nine
// Single columns, 11 Cerrado.
std::vector<DefCampo> Columnas() {
    std::vector<DefCampo> c{{"Id", TipoCampo::Texto, 10, false}, {"Comentario", TipoCampo::Texto, 20, true}};
    for (const char* n :
         {"X", "Y", "Cota", "Longitud", "Diámetro", "Rugosidad", "Caudal", "Velocidad", "Pérdida"})
        c.push_back({n, TipoCampo::Single});
    c.push_back({"Cerrado", TipoCampo::Entero});
    return c;
}

// Removes the file of the pass before, so that Crea starts from nothing, and writes all the rows
// in one transaction.
void Escribe(const fs::path& f, long filas) {
    fs::remove(f);
    BaseDatos b = BaseDatos::Crea(f);
    b.CreaTabla("Conducciones", Columnas());
    b.IniciaTransaccion();
    Recordset r = b.AbreTabla("Conducciones");
    for (long i = 0; i < filas; ++i) {
        r.Nuevo();
        r.Asigna(0, "TU" + std::to_string(i));
        r.Asigna(1, "");
        // Row 4 gets 4 * 0.5 + 6 = 8 in column 6, Diámetro.
        for (int k = 2; k < 11; ++k)
            r.Asigna(k, static_cast<float>(i) * 0.5f + static_cast<float>(k));
        r.Asigna(11, 0);
        r.Actualiza();
    }
    b.ConfirmaTransaccion();
}

void BM_EscribeTabla(benchmark::State& st) {
    const fs::path f = Fichero();
    for (auto _ : st)
        Escribe(f, st.range(0));
    st.SetItemsProcessed(st.iterations() * st.range(0));
    fs::remove(f);
}
BENCHMARK(BM_EscribeTabla)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LeeTabla(benchmark::State& st) {
    const fs::path f = Fichero();
    // The table is written once, outside the timed loop; each pass then opens the database again,
    // so the time includes the opening.
    Escribe(f, st.range(0));
    for (auto _ : st) {
        BaseDatos b = BaseDatos::Abre(f);
        Recordset r = b.AbreTabla("Conducciones");
        double suma = 0;
        for (; !r.Eof(); r.MueveSiguiente())
            suma += r.Lee("diámetro").Numero();
        // Using the sum keeps the compiler from dropping the reads.
        benchmark::DoNotOptimize(suma);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
    fs::remove(f);
}
BENCHMARK(BM_LeeTabla)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
