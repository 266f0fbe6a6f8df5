/*
 * Checks that two networks hold the same number of records of each kind and that the records
 * themselves are equal. EsperaIguales compares the counts first and then hands each pair of arrays
 * to IgualesHasta. The checks are non-fatal, so one run reports all the differences it finds. Only
 * counts and records are looked at: view, ranges, colours, annotations and diameter or roughness
 * groups are not compared here.
 */
#pragma once
// Two networks compared record by record, kind by kind, for the tests of
// what writes a network and reads it back.
#include "Red.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ombrex::prueba {

// Compares records 1 to n, since the arrays are used from index 1; n = 0 compares nothing. A
// failure message joins the kind and the index, as in "bomba 1".
template <class A> void IgualesHasta(const A& a, const A& b, int n, const char* que) {
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(a[i] == b[i]) << que << " " << i;
}

inline void EsperaIguales(const Red& e, const Red& r) {
    EXPECT_EQ(e.NumNodosUnion, r.NumNodosUnion);
    EXPECT_EQ(e.NumEmbalses, r.NumEmbalses);
    EXPECT_EQ(e.NumBalsas, r.NumBalsas);
    EXPECT_EQ(e.NumNodosPresionRegulada, r.NumNodosPresionRegulada);
    EXPECT_EQ(e.NumNodosConsumoConocido, r.NumNodosConsumoConocido);
    EXPECT_EQ(e.NumHidrantes, r.NumHidrantes);
    EXPECT_EQ(e.NumEmisores, r.NumEmisores);
    EXPECT_EQ(e.NumNodosSinCondicion, r.NumNodosSinCondicion);
    EXPECT_EQ(e.NumNodosDobleCondicion, r.NumNodosDobleCondicion);
    EXPECT_EQ(e.NumConducciones, r.NumConducciones);
    EXPECT_EQ(e.NumConsumosEnRuta, r.NumConsumosEnRuta);
    EXPECT_EQ(e.NumBombas, r.NumBombas);
    EXPECT_EQ(e.NumValvulasRegulacion, r.NumValvulasRegulacion);
    EXPECT_EQ(e.NumElesks, r.NumElesks);
    // The smaller count is the limit, so neither network is read past its own records. With 3
    // junctions against 2, the count check above fails and records 1 and 2 are still compared.
    IgualesHasta(e.NodosUnion, r.NodosUnion, std::min(e.NumNodosUnion, r.NumNodosUnion), "unión");
    IgualesHasta(e.Embalses, r.Embalses, std::min(e.NumEmbalses, r.NumEmbalses), "embalse");
    IgualesHasta(e.Balsas, r.Balsas, std::min(e.NumBalsas, r.NumBalsas), "balsa");
    IgualesHasta(e.NodosPresionRegulada, r.NodosPresionRegulada,
                 std::min(e.NumNodosPresionRegulada, r.NumNodosPresionRegulada), "presión");
    IgualesHasta(e.NodosConsumoConocido, r.NodosConsumoConocido,
                 std::min(e.NumNodosConsumoConocido, r.NumNodosConsumoConocido), "consumo");
    IgualesHasta(e.Hidrantes, r.Hidrantes, std::min(e.NumHidrantes, r.NumHidrantes), "hidrante");
    IgualesHasta(e.Emisores, r.Emisores, std::min(e.NumEmisores, r.NumEmisores), "emisor");
    IgualesHasta(e.NodosSinCondicion, r.NodosSinCondicion,
                 std::min(e.NumNodosSinCondicion, r.NumNodosSinCondicion), "sin condición");
    IgualesHasta(e.NodosDobleCondicion, r.NodosDobleCondicion,
                 std::min(e.NumNodosDobleCondicion, r.NumNodosDobleCondicion), "doble condición");
    IgualesHasta(e.Conducciones, r.Conducciones, std::min(e.NumConducciones, r.NumConducciones), "tubo");
    IgualesHasta(e.ConsumosEnRuta, r.ConsumosEnRuta, std::min(e.NumConsumosEnRuta, r.NumConsumosEnRuta),
                 "gotero");
    IgualesHasta(e.Bombas, r.Bombas, std::min(e.NumBombas, r.NumBombas), "bomba");
    IgualesHasta(e.ValvulasRegulacion, r.ValvulasRegulacion,
                 std::min(e.NumValvulasRegulacion, r.NumValvulasRegulacion), "válvula");
    IgualesHasta(e.Elesks, r.Elesks, std::min(e.NumElesks, r.NumElesks), "elesk");
}

} // namespace ombrex::prueba
