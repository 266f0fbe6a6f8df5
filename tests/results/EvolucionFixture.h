/*
 * Builds a network in memory, gives it results that depend on the number of the instant, and saves
 * a run of such instants to disk. A test asks for its folder and the network, then
 * EscribeInstantes stamps the results of each instant on the network and saves them one after
 * another. The source it returns carries the file path, the record positions and the number of
 * instants, for the table code to read from. The positions pass through the shared
 * Alarmas::EstadosRed(), so each writing starts by clearing them. MismaRed then tells whether two
 * networks still hold the same records.
 */
#pragma once
// A small network with every result-bearing kind and a states file of its
// instants written by the run's own writer, for the time-evolution tables.
#include "EstadosGuardados.h"
#include "Red.h"
#include "TablasEvolucion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace ombrex::prueba {

inline std::filesystem::path CarpetaEvolucion() {
    // GoogleTest gives a null pointer here when no test is running, so call this from inside a
    // test and not from a static initialiser.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together make the folder, as in "Suite.Case", so tests with different
    // names do not write over each other.
    std::filesystem::path p = std::filesystem::path(OMBREX_TEST_WORK_DIR) / "tablas_evolucion" /
                              (std::string(info->test_suite_name()) + "." + info->name());
    // Wipes what an earlier run left. A second call within the same test also deletes the files
    // that test has already written.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// Junctions NU1..NU3, hydrants H1, H2, pond B1, regulated node PR1, known
// consumption CC1, emitter E1 on its pipe TE1, pipes T1, T2, valve VT1, pump BM1.
inline Red RedEvolucion() {
    // Records are numbered from 1, and the arrays are sized above the counts, for example 5 places
    // for 3 junctions, so loops have to stop at the Num fields and not at the array size.
    Red r;
    r.NodosUnion.Redimensiona(5);
    r.Embalses.Redimensiona(2);
    r.Balsas.Redimensiona(2);
    r.NodosPresionRegulada.Redimensiona(2);
    r.NodosConsumoConocido.Redimensiona(2);
    r.Hidrantes.Redimensiona(3);
    r.NodosSinCondicion.Redimensiona(1);
    r.NodosDobleCondicion.Redimensiona(1);
    r.Emisores.Redimensiona(2);
    r.Conducciones.Redimensiona(4);
    r.ValvulasRegulacion.Redimensiona(2);
    r.Bombas.Redimensiona(2);
    r.Elesks.Redimensiona(1);
    r.ConsumosEnRuta.Redimensiona(1);
    r.NumNodosUnion = 3;
    // The ids are out of alphabetical order and one is in lower case, so index order and name
    // order differ. The i - 1 is there because this C array starts at 0.
    const char* nu[] = {"NU2", "NU1", "nu3"};
    for (int i = 1; i <= 3; ++i) {
        r.NodosUnion[i].Id = nu[i - 1];
        // Gives elevations of 90, 80 and 70 for indices 1 to 3.
        r.NodosUnion[i].Cota = 100.0f - 10.0f * static_cast<float>(i);
    }
    r.NumHidrantes = 2;
    r.Hidrantes[1].Id = "H1";
    r.Hidrantes[2].Id = "H2";
    r.Hidrantes[1].Cota = r.Hidrantes[2].Cota = 50;
    r.NumBalsas = 1;
    r.Balsas[1].Id = "B1";
    r.Balsas[1].Cota = 140;
    r.NumNodosPresionRegulada = 1;
    r.NodosPresionRegulada[1].Id = "PR1";
    r.NodosPresionRegulada[1].Cota = 40;
    // ResultadosInstante leaves this field alone, so it stays 35 at every instant.
    r.NodosPresionRegulada[1].AlturaPresión = 35;
    r.NumNodosConsumoConocido = 1;
    r.NodosConsumoConocido[1].Id = "CC1";
    r.NodosConsumoConocido[1].Cota = 60;
    r.NumConducciones = 3;
    r.Conducciones[1].Id = "T1";
    r.Conducciones[1].Longitud = 200;
    r.Conducciones[2].Id = "T2";
    r.Conducciones[2].Longitud = 50;
    r.Conducciones[3].Id = "TE1";
    r.NumEmisores = 1;
    // Points at pipe TE1 by index. Inserting a pipe before it means changing this number too.
    r.Emisores[1].IndConduccion = 3;
    r.NumValvulasRegulacion = 1;
    r.ValvulasRegulacion[1].Id = "VT1";
    r.ValvulasRegulacion[1].TipoNodoInicial = 0;
    r.ValvulasRegulacion[1].IndNodoInicial = 1;
    r.ValvulasRegulacion[1].TipoNodoFinal = 0;
    r.ValvulasRegulacion[1].IndNodoFinal = 2;
    r.NumBombas = 1;
    r.Bombas[1].Id = "BM1";
    return r;
}

// The results of instant i.
inline void ResultadosInstante(Red& r, int i) {
    // Indexes record 1 of several kinds without looking at their counts, so r has to come from
    // RedEvolucion or have at least those records. Each call sets the same fields, so nothing of
    // the previous instant remains in them.
    const float f = static_cast<float>(i);
    // Instant and index both show in the value: at instant 2 junction 3 gets 120 + 2 + 0.75 =
    // 122.75.
    for (int k = 1; k <= r.NumNodosUnion; ++k)
        r.NodosUnion[k].AlturaPiezomCalc = 120 + f + static_cast<float>(k) / 4;
    for (int k = 1; k <= r.NumHidrantes; ++k) {
        r.Hidrantes[k].AltPiezCalc = 80 + f;
        // Grows with instant and index, so hydrant 2 at instant 2 has 0.004, and at instant 0 both
        // have 0.
        r.Hidrantes[k].ConsumoCalc = 0.001f * f * static_cast<float>(k);
        r.Hidrantes[k].Dotación = 0.01f;
        r.Hidrantes[k].Demanda = 0.01f;
        r.Hidrantes[k].DemandaAnterior = 0.01f;
    }
    r.Balsas[1].NivActual = 2 + f / 10;
    r.Balsas[1].ConsumoCalc = -0.02f;
    r.NodosPresionRegulada[1].ConsumoCalc = 0.003f;
    r.NodosConsumoConocido[1].AltPiezCalc = 90 + f;
    r.NodosConsumoConocido[1].Demanda = 0.002f;
    r.NodosConsumoConocido[1].Dotación = 0.002f;
    r.NodosConsumoConocido[1].DemandaAnterior = 0.002f;
    r.Emisores[1].ConsumoCalc = 0.0005f;
    for (int k = 1; k <= r.NumConducciones; ++k) {
        r.Conducciones[k].CaudalCalc = 0.01f * f;
        r.Conducciones[k].Velocidad = 0.5f + f / 100;
        r.Conducciones[k].PérdidaCarga = 0.1f * f;
    }
    r.ValvulasRegulacion[1].Caudal = 0.02f;
    r.ValvulasRegulacion[1].Velocidad = 1.5f;
    r.ValvulasRegulacion[1].PérdidaCarga = 3;
    r.Bombas[1].Caudal = 0.05f;
    r.Bombas[1].Velocidad = 2;
    r.Bombas[1].PérdidaCarga = -40;
}

// Instant 1 is "09:00:00" and instant 16 wraps to "00:00:00". Labels repeat every 24 instants, so
// 1 and 25 share one.
inline std::string Hora(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d:%02d:00", (8 + i) % 24, 0);
    return b;
}

// Writes `n` instants of r to `ruta`; r is left with the results of instant 0.
inline evolucion::FuenteEstados EscribeInstantes(Red& r, const std::filesystem::path& ruta, int n) {
    // The list is shared by the whole program, and positions left by an earlier writing would
    // otherwise mix with these.
    Alarmas::EstadosRed().PosicionesEstados.clear();
    Alarmas::FicheroEstados f;
    // EXPECT and not ASSERT, because the fatal form returns without a value and cannot be used in
    // a function that returns one. After a failure the writing goes on.
    EXPECT_TRUE(f.Abre(ruta));
    for (int i = 1; i <= n; ++i) {
        ResultadosInstante(r, i);
        EXPECT_TRUE(f.Guarda(i, r, "Estado de la red a las " + Hora(i), n, 0.01f));
    }
    EXPECT_TRUE(f.Cierra());
    // Instant 0 is not in the file, so values read from it differ from those left in r: junction 1
    // has 120.25 here and 121.25 at instant 1.
    ResultadosInstante(r, 0);
    evolucion::FuenteEstados fu;
    fu.Ruta = ruta;
    // Taken once the writing is over and before another call clears the shared list.
    fu.Posiciones = Alarmas::EstadosRed().PosicionesEstados;
    fu.Pases = n;
    return fu;
}

// Every record array of two networks equal, selections included.
inline bool MismaRed(const Red& a, const Red& b) {
    return a.NodosUnion == b.NodosUnion && a.Embalses == b.Embalses && a.Balsas == b.Balsas &&
           a.NodosPresionRegulada == b.NodosPresionRegulada &&
           a.NodosConsumoConocido == b.NodosConsumoConocido && a.Hidrantes == b.Hidrantes &&
           a.Emisores == b.Emisores && a.NodosSinCondicion == b.NodosSinCondicion &&
           a.NodosDobleCondicion == b.NodosDobleCondicion && a.Conducciones == b.Conducciones &&
           a.ValvulasRegulacion == b.ValvulasRegulacion && a.Bombas == b.Bombas && a.Elesks == b.Elesks &&
           a.NumNodosUnion == b.NumNodosUnion && a.NumHidrantes == b.NumHidrantes &&
           a.NumConducciones == b.NumConducciones && a.NumValvulasRegulacion == b.NumValvulasRegulacion &&
           a.NumBombas == b.NumBombas && a.NodosSeleccionados == b.NodosSeleccionados;
}

} // namespace ombrex::prueba
