// Removals, renumbering, re-pointing, clipboard and undo snapshots of the model.
#include "Ajustes.h"
#include "Capacidad.h"
#include "EdicionRed.h"
#include "Instantanea.h"
#include "Module3.h"
#include "NETS.h"
#include "Portapapeles.h"
#include "RedPrueba.h"
#include "Texto.h"
#include "base/UiGuion.h"
#include "noveda.h"

#include <gtest/gtest.h>
#include <random>

using namespace ombrex;
using prueba::Extremos;

namespace {

// Junctions NU1 … NUn at (10·i, 0, 100), pipes TUk between given junctions.
Red Cadena(int nodos, std::initializer_list<std::pair<int, int>> tubos, int max = 40) {
    // Builds the small network that many tests here start from. Records are numbered from 1 and X
    // is ten times the index, so a junction can still be recognised by its X after it has moved to
    // another slot: X 50 means it began as junction 5.
    Red r;
    // Capacities come first because the loops below write straight into the slots. max therefore
    // has to cover both the junctions and the pipes asked for, and tests of a full network pass it
    // explicitly.
    prueba::Capacidades(r, max);
    for (int i = 1; i <= nodos; ++i) {
        auto& n = r.NodosUnion[i];
        n.X = 10.0f * static_cast<float>(i);
        n.Y = 0;
        n.Cota = 100;
        n.Id = "NU" + std::to_string(i);
    }
    r.NumNodosUnion = nodos;
    int k = 0;
    for (auto [a, b] : tubos) {
        ++k;
        // Extremos takes type and index of the initial node, then type and index of the final one,
        // then the label. Type 0 is a junction, so the pair {4, 5} becomes a pipe from junction 4
        // to junction 5.
        r.Conducciones[k] = Extremos<RegConduccion>(0, a, 0, b, ("TU" + std::to_string(k)).c_str());
    }
    r.NumConducciones = k;
    return r;
}

// Replaces the whole selection with (type, index) pairs, kept in the order given; several tests
// depend on that order. It fills only the lists and leaves the Seleccionado flag of each record
// alone, so a test about the flag sets it by itself.
void Selecciona(Red& r, std::initializer_list<std::pair<int, int>> nodos,
                std::initializer_list<std::pair<int, int>> elementos = {}) {
    r.NumNodosSeleccionados = r.NumElementosSeleccionados = 0;
    r.NodosSeleccionados.clear();
    r.ElementosSeleccionados.clear();
    for (auto [t, i] : nodos)
        AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, t, i);
    for (auto [t, i] : elementos)
        AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, t, i);
}

// Puts the current selection of r on the clipboard that r itself carries. Selecciona has to run
// first, and a later PegaSeleccion on the same network reads what was stored here.
void Copia(Red& r) {
    Module3::CopiaSeleccion(r.NodosSeleccionados, r.NumNodosSeleccionados, r.ElementosSeleccionados,
                            r.NumElementosSeleccionados, {}, r);
}

// Gives each paste test a fresh program state and message recorder, so a prefix switched on in one
// test cannot alter the labels expected in the next. Without such a change, pasted records take
// the next number of their kind.
struct SinPrefijo : ::testing::Test {
    EstadoPrograma e;
    UiGuion ui;
};

} // namespace

// ---------------------------------------------------------------- nodes

TEST(BorraNodo, Junction3Of5RenumbersOnlyJunctionEndsAndTheFlagFollowsItsRecord) {
    // Removing junction 3 moves 4 to 3 and 5 to 4, so pipe 4-5 must end up as 3-4 while pipe 1-2
    // keeps its numbers. The valve has one end of each type: its type 1 end stays at 4 although
    // the number is above 3, and its junction end goes from 5 to 4. No element reaches junction 3,
    // which is why the removal is accepted.
    Red r = Cadena(5, {{4, 5}, {1, 2}});
    r.ValvulasRegulacion[1] = Extremos<RegValvulaRegulacion>(1, 4, 0, 5, "V"); // reservoir 4 end untouched
    r.NumValvulasRegulacion = 1;
    r.NodosUnion[4].Seleccionado = 1;
    ASSERT_TRUE(Nodos::Eliminar_Nodo(0, 3, r));
    EXPECT_EQ(r.NumNodosUnion, 4);
    EXPECT_EQ(r.NodosUnion[3].Id.Recortado(), "NU4");
    EXPECT_EQ(r.NodosUnion[3].Seleccionado, 1);
    EXPECT_EQ(r.NodosUnion[4].Seleccionado, 0);
    // The slot freed at the end goes back to its empty state, annotation mark included, so that no
    // trace of the old junction 5 is left past the count.
    EXPECT_EQ(r.NodosUnion[5].Id.Recortado(), "");
    EXPECT_EQ(r.NodosUnion[5].Anotacion, MarcaAnotacionNodo);
    EXPECT_EQ(r.Conducciones[1].IndNodoInicial, 3);
    EXPECT_EQ(r.Conducciones[1].IndNodoFinal, 4);
    EXPECT_EQ(r.Conducciones[2].IndNodoFinal, 2);
    EXPECT_EQ(r.ValvulasRegulacion[1].IndNodoInicial, 4);
    EXPECT_EQ(r.ValvulasRegulacion[1].IndNodoFinal, 4);
    // Refused: an element still reaches it; an emitter; a stale index.
    EXPECT_FALSE(Nodos::Eliminar_Nodo(0, 1, r));
    EXPECT_FALSE(Nodos::Eliminar_Nodo(8, 1, r));
    EXPECT_FALSE(Nodos::Eliminar_Nodo(0, 9, r));
    EXPECT_EQ(r.NumNodosUnion, 4);
}

TEST(BorraNodo, TheLastOneOnlyLowersTheCount) {
    Red r = Cadena(3, {});
    // With the highest index there is no later record to move down, so the neighbour in slot 2
    // must come through unchanged.
    Nodos::borranodoviejo(0, 3, r);
    EXPECT_EQ(r.NumNodosUnion, 2);
    EXPECT_EQ(r.NodosUnion[2].Id.Recortado(), "NU2");
}

TEST(CambiaNodoEnElementos, EveryKindRepointedByValue) {
    Red r = prueba::RedCompleta();
    // The arguments are the old type and index, then the new type and index. The index is 1 on
    // both sides, so only the type changes, and it has to change at whichever end holds the node:
    // the initial end of the pipe, the final end of the valve and the pump.
    Module3::CambiaNodoEnElementos(0, 1, 6, 1, r); // NU1 becomes the no-condition node
    EXPECT_EQ(r.Conducciones[1].TipoNodoInicial, 6);
    EXPECT_EQ(r.ValvulasRegulacion[1].TipoNodoFinal, 6);
    EXPECT_EQ(r.Bombas[1].TipoNodoFinal, 6);
    EXPECT_EQ(r.Conducciones[2].TipoNodoInicial, 0); // NU2 stays
}

// ---------------------------------------------------------------- elements

TEST(BorraElemento, SecondOfFourPumpsMovesWholeRecords) {
    Red r = Cadena(5, {});
    for (int b = 1; b <= 4; ++b) {
        r.Bombas[b] = Extremos<RegBomba>(0, b, 0, b + 1, ("B" + std::to_string(b)).c_str());
        // Curve point and power get different values per pump, so a record moved only in part
        // would show. After pump 2 goes, slot 2 must hold B3 together with 30 and 3, and slot 3
        // must hold the 40 of the old pump 4.
        r.Bombas[b].DatosCurva[4] = static_cast<float>(b * 10);
        r.Bombas[b].MaxPotencia = static_cast<float>(b);
    }
    r.NumBombas = 4;
    bomba::borrabomba(2, r);
    ASSERT_EQ(r.NumBombas, 3);
    EXPECT_EQ(r.Bombas[2].Id.Recortado(), "B3");
    EXPECT_EQ(r.Bombas[2].DatosCurva[4], 30);
    EXPECT_EQ(r.Bombas[3].DatosCurva[4], 40);
    EXPECT_EQ(r.Bombas[2].MaxPotencia, 3);
    EXPECT_EQ(r.Bombas[4].Id.Recortado(), "");
}

TEST(BorrarEmisor, SecondOfThreeRenumbersEndsAndOwnPipes) {
    Red r = Cadena(3, {{1, 2}, {2, 3}, {1, 3}});
    for (int e = 1; e <= 3; ++e) {
        // Emitter and pipe point at each other: emitter e stores pipe 3 + e, and that pipe ends at
        // node (8, e). Emitters 1, 2 and 3 thus own pipes 4, 5 and 6, and a removal has to keep
        // both directions in step.
        r.Emisores[e].IndConduccion = static_cast<std::int16_t>(3 + e);
        r.Emisores[e].KsEmisor = static_cast<float>(e);
        r.Conducciones[3 + e] = Extremos<RegConduccion>(0, 1, 8, e, ("EMS" + std::to_string(e)).c_str());
        r.Conducciones[3 + e].GrupoDiseñoInverso = static_cast<std::int16_t>(e);
    }
    r.NumEmisores = 3;
    r.NumConducciones = 6;
    // The argument is the index of the pipe, not of the emitter: 5 selects emitter 2. Both records
    // go, then emitter 3 becomes 2 and its pipe 6 becomes 5, so IndConduccion drops from 6 to 5
    // and the pipe's final index from 3 to 2. Label and group still say 3 because they travel with
    // the record.
    emisor::Borrar_Emisor(5, r);
    ASSERT_EQ(r.NumEmisores, 2);
    ASSERT_EQ(r.NumConducciones, 5);
    EXPECT_EQ(r.Emisores[2].IndConduccion, 5);
    EXPECT_EQ(r.Emisores[2].KsEmisor, 3);
    EXPECT_EQ(r.Conducciones[5].IndNodoFinal, 2);
    EXPECT_EQ(r.Conducciones[5].Id.Recortado(), "EMS3");
    EXPECT_EQ(r.Conducciones[5].GrupoDiseñoInverso, 3);
    EXPECT_EQ(r.Conducciones[4].IndNodoFinal, 1);
    // A pipe that is no emitter's, or a stale one, does nothing.
    emisor::Borrar_Emisor(1, r);
    emisor::Borrar_Emisor(9, r);
    EXPECT_EQ(r.NumConducciones, 5);
}

// ---------------------------------------------------------------- selection deletion

TEST(BorraSeleccion, JunctionWithOneOfItsTwoPipesStays) {
    Red r = Cadena(3, {{1, 2}, {2, 3}});
    // Pipe 1 is deleted, yet TU2 still reaches junction 2, so the junction is refused and all
    // three remain. The selection is emptied all the same, since its pairs would no longer name
    // the records they were made for.
    Selecciona(r, {{0, 2}}, {{1, 1}});
    Module3::BorraSeleccion(r);
    EXPECT_EQ(r.NumConducciones, 1);
    EXPECT_EQ(r.Conducciones[1].Id.Recortado(), "TU2");
    EXPECT_EQ(r.NumNodosUnion, 3);
    EXPECT_EQ(r.NumNodosSeleccionados, 0);
}

TEST(BorraSeleccion, SameResultAsOneByOne) {
    // The fixed seed makes each run produce the same twenty networks, so a failure can be
    // repeated. Random ends may coincide or repeat, which also brings in pipes from a junction to
    // itself and parallel pipes.
    std::mt19937 azar(7);
    for (int vuelta = 0; vuelta < 20; ++vuelta) {
        Red r = Cadena(12, {}, 60);
        for (int k = 1; k <= 15; ++k) {
            const int a = static_cast<int>(azar() % 12) + 1, b = static_cast<int>(azar() % 12) + 1;
            r.Conducciones[k] = Extremos<RegConduccion>(0, a, 0, b, ("TU" + std::to_string(k)).c_str());
        }
        r.NumConducciones = 15;
        for (int i = 1; i <= 12; ++i)
            if (azar() % 2) AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, i);
        for (int k = 1; k <= 15; ++k)
            if (azar() % 2) AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 1, k);
        // The copy is taken once the selection is complete, so both routes start from identical
        // networks and identical lists.
        Red uno = r;
        // One by one, as the deletion is described: each removal lowers the later pairs.
        auto& el = uno.ElementosSeleccionados;
        // Elements go before junctions because a junction can be removed only when no element
        // reaches it. With pipes 2 and 5 selected, removing 2 turns the pending 5 into 4; without
        // that correction the loop would delete a different pipe. Pairs already handled need no
        // change, hence the start at i + 1.
        for (int i = 1; i <= uno.NumElementosSeleccionados; ++i) {
            const int k = IndicePar(el, i);
            Module3::BorraElementosSeleccion(1, k, uno);
            for (int j = i + 1; j <= uno.NumElementosSeleccionados; ++j)
                if (IndicePar(el, j) > k) PonIndicePar(el, j, IndicePar(el, j) - 1);
        }
        auto& no = uno.NodosSeleccionados;
        for (int i = 1; i <= uno.NumNodosSeleccionados; ++i) {
            const int k = IndicePar(no, i);
            // A refused junction stays where it is and nothing is renumbered, so the pending pairs
            // must not be lowered either.
            if (!Nodos::Eliminar_Nodo(0, k, uno)) continue;
            for (int j = i + 1; j <= uno.NumNodosSeleccionados; ++j)
                if (IndicePar(no, j) > k) PonIndicePar(no, j, IndicePar(no, j) - 1);
        }
        Module3::BorraSeleccion(r);
        ASSERT_EQ(r.NumNodosUnion, uno.NumNodosUnion);
        ASSERT_EQ(r.NumConducciones, uno.NumConducciones);
        // Labels are unique within each kind, so equal labels slot by slot mean that the same
        // records survived in the same order. The pipe ends are compared as well, because they
        // show whether the junction renumbering reached them.
        for (int i = 1; i <= r.NumNodosUnion; ++i)
            EXPECT_EQ(r.NodosUnion[i].Id, uno.NodosUnion[i].Id);
        for (int k = 1; k <= r.NumConducciones; ++k) {
            EXPECT_EQ(r.Conducciones[k].Id, uno.Conducciones[k].Id);
            EXPECT_EQ(r.Conducciones[k].IndNodoInicial, uno.Conducciones[k].IndNodoInicial);
            EXPECT_EQ(r.Conducciones[k].IndNodoFinal, uno.Conducciones[k].IndNodoFinal);
        }
    }
}

// ---------------------------------------------------------------- paste

TEST_F(SinPrefijo, CopiedJunctionNU7PastesAsNU8AtTheOffset) {
    Red r = Cadena(7, {});
    Selecciona(r, {{0, 7}});
    Copia(r);
    // The copy frame is set by hand to give round offsets. Pasting at (100, 50) shifts by 100 - 60
    // = 40 in X and 50 - 5 = 45 in Y, so the junction at (70, 0) lands at (110, 45).
    r.MarcoSeleccionCopiado.ScaleLeft = 60;
    r.MarcoSeleccionCopiado.ScaleTop = 5;
    ASSERT_TRUE(Module3::PegaSeleccion(100, 50, r, e));
    ASSERT_EQ(r.NumNodosUnion, 8);
    EXPECT_EQ(r.NodosUnion[8].Id.Recortado(), "NU8");
    EXPECT_FLOAT_EQ(r.NodosUnion[8].X, 70 + 40);
    EXPECT_FLOAT_EQ(r.NodosUnion[8].Y, 45);
    // After a paste the selection names the new record, not the one it was copied from.
    EXPECT_EQ(IndicePar(r.NodosSeleccionados, 1), 8);
}

TEST_F(SinPrefijo, PasteTextTrimmedBeforeThePrefix) {
    Red r = Cadena(2, {{1, 2}});
    Selecciona(r, {{0, 1}, {0, 2}}, {{1, 1}});
    Copia(r);
    e.PegarConPrefijo = true;
    // The blank at the end of the prefix must not reach the labels: the result is ANU1, not A NU1.
    // With a prefix the copied label is kept behind it instead of taking the next free number.
    // Both ends of the pipe are on the clipboard, so it joins the new junctions 3 and 4 and not 1
    // and 2.
    e.PrefijoPegar = "A ";
    ASSERT_TRUE(Module3::PegaSeleccion(0, 0, r, e));
    EXPECT_EQ(r.NodosUnion[3].Id.Recortado(), "ANU1");
    EXPECT_EQ(r.NodosUnion[4].Id.Recortado(), "ANU2");
    EXPECT_EQ(r.Conducciones[2].Id.Recortado(), "ATU1");
    EXPECT_EQ(r.Conducciones[2].IndNodoInicial, 3);
    EXPECT_EQ(r.Conducciones[2].IndNodoFinal, 4);
}

TEST_F(SinPrefijo, Junctions5Then4IntoThreeGive4And5WithThePipeFollowing) {
    Red r = Cadena(5, {{5, 4}});
    Selecciona(r, {{0, 5}, {0, 4}}, {{1, 1}});
    Copia(r);
    // The network shrinks to three junctions before the paste: cut the two.
    Red destino = Cadena(3, {});
    // The clipboard is carried over piece by piece: the pair lists with their counts, the labels
    // of the pipe ends and the copied records. The counts have to match the lists, here two
    // junctions and one pipe.
    destino.NodosCopiados = r.NodosCopiados;
    destino.NumNodosCopiados = 2;
    destino.ElementosCopiados = r.ElementosCopiados;
    destino.NumElementosCopiados = 1;
    destino.EtiquetasExtremosCopiados = r.EtiquetasExtremosCopiados;
    destino.CopiaNodosUnion = r.CopiaNodosUnion;
    destino.CopiaConducciones = r.CopiaConducciones;
    ASSERT_TRUE(Module3::PegaSeleccion(0, 0, destino, e));
    // New indices follow clipboard order, not the old numbering: junction 5 was listed first and
    // takes slot 4. The pipe ran from 5 to 4, so it must now run from 4 to 5; keeping its old
    // numbers would turn it round.
    EXPECT_FLOAT_EQ(destino.NodosUnion[4].X, 50); // from old 5
    EXPECT_FLOAT_EQ(destino.NodosUnion[5].X, 40); // from old 4
    EXPECT_EQ(destino.Conducciones[1].IndNodoInicial, 4);
    EXPECT_EQ(destino.Conducciones[1].IndNodoFinal, 5);
}

TEST_F(SinPrefijo, PipeCopiedAloneJoinsTheSameNodesAndCarriesItsData) {
    Red r = Cadena(12, {});
    // The pipes form a ring: pipe k goes from junction k to the next one, and pipe 12 closes it
    // back to junction 1. Pipe 7 therefore joins 7 and 8.
    for (int k = 1; k <= 12; ++k)
        r.Conducciones[k] = Extremos<RegConduccion>(0, k, 0, k % 12 + 1, ("TU" + std::to_string(k)).c_str());
    r.NumConducciones = 12;
    RegConduccion& t7 = r.Conducciones[7];
    t7.KsVálvula = 3.5f;
    // Each list is sized before its count is set, so that the count never exceeds the slots.
    // Losses and fittings are data that must reach the copy, whereas the calculated flow and the
    // selected flag set below must come out as 0.
    t7.Accesorios.Redimensiona(1);
    t7.NumAccesorios = 1;
    t7.Pérdidas.Redimensiona(2);
    t7.NumPérdidas = 2;
    t7.CaudalCalc = 4;
    t7.Seleccionado = 1;
    Selecciona(r, {}, {{1, 7}});
    Copia(r);
    ASSERT_TRUE(Module3::PegaSeleccion(0, 0, r, e));
    ASSERT_EQ(r.NumConducciones, 13);
    const RegConduccion& c = r.Conducciones[13];
    EXPECT_EQ(c.Id.Recortado(), "TU13");
    EXPECT_EQ(c.KsVálvula, 3.5f);
    EXPECT_EQ(c.NumAccesorios, 1);
    EXPECT_EQ(c.NumPérdidas, 2);
    EXPECT_EQ(c.CaudalCalc, 0);
    EXPECT_EQ(c.Seleccionado, 0);
    // No junction was copied, so the ends resolve to the existing junctions 7 and 8 and the new
    // pipe lies parallel to its source.
    EXPECT_EQ(c.IndNodoInicial, 7);
    EXPECT_EQ(c.IndNodoFinal, 8);
}

TEST_F(SinPrefijo, MixedElementKindsNumberOnFromEachOther) {
    Red r = Cadena(6, {{1, 2}, {2, 3}, {4, 5}});
    r.ValvulasRegulacion[1] = Extremos<RegValvulaRegulacion>(0, 3, 0, 4, "VALV1");
    r.NumValvulasRegulacion = 1;
    // A valve sits between the pipes in the list. Each kind keeps its own numbering, so the valve
    // becomes VALV2 without using up a pipe number, and the second pipe has to count the TU4 that
    // this same paste has just added.
    Selecciona(r, {}, {{1, 1}, {1, 2}, {2, 1}, {1, 3}});
    Copia(r);
    ASSERT_TRUE(Module3::PegaSeleccion(0, 0, r, e));
    EXPECT_EQ(r.Conducciones[4].Id.Recortado(), "TU4");
    EXPECT_EQ(r.Conducciones[5].Id.Recortado(), "TU5");
    EXPECT_EQ(r.ValvulasRegulacion[2].Id.Recortado(), "VALV2");
    EXPECT_EQ(r.Conducciones[6].Id.Recortado(), "TU6");
}

TEST_F(SinPrefijo, RefusedPastesChangeNothing) {
    // Over capacity: the whole paste is refused with the capacity warning.
    Red r = Cadena(3, {{1, 2}}, 3);
    Selecciona(r, {{0, 1}}, {});
    Copia(r);
    const Red antes = r;
    EXPECT_FALSE(Module3::CompruebaPegado(r));
    EXPECT_FALSE(Module3::PegaSeleccion(0, 0, r, e));
    EXPECT_EQ(ui.Ultimo(), NETS::TextoCapacidad(3, "nodos de unión"));
    EXPECT_EQ(r.NumNodosUnion, 3);
    EXPECT_EQ(r.NodosSeleccionados, antes.NodosSeleccionados);

    // An end node off the clipboard whose label is gone.
    Red s = Cadena(3, {{1, 2}});
    Selecciona(s, {}, {{1, 1}});
    Copia(s);
    // Junction 2 still exists under its index, but an end that is not on the clipboard is found by
    // its label. Once NU2 has been renamed the paste has nothing to join, so it is refused as a
    // whole and the message gives the missing label.
    s.NodosUnion[2].Id = "OTRO";
    EXPECT_FALSE(Module3::PegaSeleccion(0, 0, s, e));
    EXPECT_EQ(ui.Ultimo(), "No se puede pegar la selección: no existe el nodo NU2");
    EXPECT_EQ(s.NumConducciones, 1);
}

TEST_F(SinPrefijo, CutEmitterAndJunctionThenPasteJoinsTheRenumberedJunction) {
    Red r = Cadena(3, {});
    r.Emisores[1].X = 5;
    r.Emisores[1].KsEmisor = 2;
    r.Emisores[1].NEmisor = 0.5f;
    r.Emisores[1].IndConduccion = 1;
    r.NumEmisores = 1;
    // The pipe starts at junction 3, which is not selected, and ends at the emitter, which is. One
    // end must therefore be found again in the network and the other on the clipboard.
    r.Conducciones[1] = Extremos<RegConduccion>(0, 3, 8, 1, "EMS1");
    r.NumConducciones = 1;
    // Selection as a rectangle gives it: junction 1, the emitter and its pipe.
    Selecciona(r, {{0, 1}, {8, 1}}, {{1, 1}});
    Module3::CortaSeleccion(r.NodosSeleccionados, r.NumNodosSeleccionados, r.ElementosSeleccionados,
                            r.NumElementosSeleccionados, {}, r);
    // Cutting junction 1 moves NU2 and NU3 down to slots 1 and 2. The stored index 3 no longer
    // fits, so the paste has to reach the former junction 3 through its label, at index 2.
    ASSERT_EQ(r.NumNodosUnion, 2);
    ASSERT_EQ(r.NumEmisores, 0);
    ASSERT_EQ(r.NumConducciones, 0);
    ASSERT_TRUE(Module3::PegaSeleccion(0, 0, r, e));
    ASSERT_EQ(r.NumEmisores, 1);
    ASSERT_EQ(r.NumConducciones, 1);
    EXPECT_EQ(r.Conducciones[1].TipoNodoInicial, 0);
    EXPECT_EQ(r.Conducciones[1].IndNodoInicial, 2); // the former junction 3
    EXPECT_EQ(r.Conducciones[1].IndNodoFinal, 1);
    // Pasting restores the link in both directions: the pipe ends at emitter 1 and the emitter
    // names pipe 1. The pipe comes back with an ordinary pipe label, TU1, and not as EMS1.
    EXPECT_EQ(r.Emisores[1].IndConduccion, 1);
    EXPECT_EQ(r.Emisores[1].KsEmisor, 2);
    EXPECT_EQ(r.Conducciones[1].Id.Recortado(), "TU1");
    EXPECT_EQ(r.NodosUnion[3].Id.Recortado(), "NU1");
}

// ---------------------------------------------------------------- open / close

TEST(AbreCierra, TwiceGivesTheDemandsBackAndAForcedNodeStopsTheWalk) {
    Red r = prueba::RedCompleta();
    UiGuion ui;
    r.Hidrantes[1].Demanda = 3;
    // The known-consumption node starts closed, with the demand to give back held in
    // DemandaAnterior. One toggle takes the hydrant from 3 to 0 and this node from 0 to 2, and the
    // second reverses both. The junction in the list has nothing to toggle and does not stop the
    // walk.
    r.NodosConsumoConocido[1].Demanda = 0;
    r.NodosConsumoConocido[1].DemandaAnterior = 2;
    Selecciona(r, {{5, 1}, {4, 1}, {0, 1}});
    ASSERT_TRUE(Module3::AbreCierraHidrantesSeleccion(r));
    EXPECT_EQ(r.Hidrantes[1].Demanda, 0);
    EXPECT_EQ(r.NodosConsumoConocido[1].Demanda, 2);
    ASSERT_TRUE(Module3::AbreCierraHidrantesSeleccion(r));
    EXPECT_EQ(r.Hidrantes[1].Demanda, 3);
    EXPECT_EQ(r.NodosConsumoConocido[1].Demanda, 0);

    // TipoProb 1 marks the node as forced. The walk follows list order and undoes nothing when it
    // stops, so the hydrant ahead of it goes from 3 to 0 and stays there although the call returns
    // false.
    r.NodosConsumoConocido[1].TipoProb = 1;
    r.NodosConsumoConocido[1].Demanda = 0;
    EXPECT_FALSE(Module3::AbreCierraHidrantesSeleccion(r));
    EXPECT_EQ(r.Hidrantes[1].Demanda, 0);            // listed before the forced one: toggled
    EXPECT_EQ(r.NodosConsumoConocido[1].Demanda, 0); // the forced one: untouched
    EXPECT_EQ(r.NumNodosSeleccionados, 3);           // the selection stays
    EXPECT_EQ(ui.Ultimo(), "Hay algún nodo de  Consumo Conocido abierto o cerrado incondicionalmente.\n\r"
                           "Debe abrirlo con el botón Abrir/Cerrar Incondicional");
}

// ---------------------------------------------------------------- rectangle

TEST(SeleccionRectangulo, ElementsNeedBothEndsAndPointsInside) {
    Red r = Cadena(3, {{1, 2}, {2, 3}});
    r.Conducciones[2].Vertices.Redimensiona(1);
    r.Conducciones[2].NumVertices = 1;
    // Both ends of pipe 2 are inside, but this vertex at Y 50 lies beyond the limit of 5 and is
    // enough to leave the pipe out.
    r.Conducciones[2].Vertices[1] = {25, 50, 0}; // outside
    r.ValvulasRegulacion[1] = Extremos<RegValvulaRegulacion>(0, 1, 0, 3, "V1");
    // This valve has an end of type 1, which is not among the nodes inside the rectangle, so one
    // end at junction 1 does not suffice. What remains is pipe 1 and valve 1.
    r.ValvulasRegulacion[2] = Extremos<RegValvulaRegulacion>(0, 1, 1, 1, "V2");
    r.NumValvulasRegulacion = 2;
    EstadoPrograma e;
    e.XInicioRectangulo = 5;
    e.XFinRectangulo = 30; // node 3 at X 30 on the border: inside
    e.YInicioRectangulo = -5;
    e.YFinRectangulo = 5;
    ASSERT_TRUE(Module3::CompletaSeleccionRectangulo(r, e));
    EXPECT_EQ(r.NumNodosSeleccionados, 3);
    ASSERT_EQ(r.NumElementosSeleccionados, 2);
    EXPECT_EQ(IndicePar(r.ElementosSeleccionados, 1), 1);
    EXPECT_EQ(TipoPar(r.ElementosSeleccionados, 2), 2);
    EXPECT_EQ(IndicePar(r.ElementosSeleccionados, 2), 1);

    // A rectangle with nothing in it returns false and must also drop the elements that the
    // previous call had gathered.
    e.XInicioRectangulo = 1000;
    e.XFinRectangulo = 2000;
    EXPECT_FALSE(Module3::CompletaSeleccionRectangulo(r, e));
    EXPECT_EQ(r.NumElementosSeleccionados, 0);
}

// ---------------------------------------------------------------- snapshot

TEST(Instantanea, UndoAcrossADeletionGivesEveryFieldBackToItsRecord) {
    Red r = prueba::RedCompleta();
    Ajustes a;
    r.Emisores[1].KsEmisor = 7;
    r.Conducciones[1].Vertices.Redimensiona(1);
    r.Conducciones[1].NumVertices = 1;
    r.Conducciones[1].Vertices[1] = {1, 2, 33};
    r.NumComentarios = 1;
    r.TextoComentarios.Redimensiona(50);
    r.TextoComentarios[1] = "Hola";
    a.maxiter = 77;
    Deshacer_Rehacer::InstantaneaRed b;
    // The snapshot covers the network and the settings together, so both are changed afterwards
    // and both must come back. The full copy taken next serves only for comparison.
    Deshacer_Rehacer::CopiaEstado(b, r, a);
    const Red antes = r;
    // Removing pipe 3 takes its emitter along, and removing pipe 1 then moves the remaining pipe
    // down a slot. Restoring must therefore put whole records back where they were: comparing
    // pipes 1 and 3 entire shows that vertices and ends return to their own pipe.
    Module3::BorraElementosSeleccion(1, 3, r); // the emitter and its pipe
    noveda::BorraConduccion(1, r);
    r.NumComentarios = 0;
    a.maxiter = 5;
    Deshacer_Rehacer::RestauraEstado(b, r, a);
    EXPECT_EQ(r.NumEmisores, 1);
    EXPECT_EQ(r.Emisores[1].KsEmisor, 7);
    EXPECT_EQ(r.NumConducciones, 3);
    EXPECT_EQ(r.Conducciones[1], antes.Conducciones[1]);
    EXPECT_EQ(r.Conducciones[3], antes.Conducciones[3]);
    EXPECT_EQ(r.NumComentarios, 1);
    EXPECT_EQ(r.TextoComentarios[1].Recortado(), "Hola");
    EXPECT_EQ(a.maxiter, 77);
}

TEST(Instantanea, SlotsPastTheRestoredCountAreEmptyAndNothingIsSelected) {
    Red r = Cadena(2, {});
    Deshacer_Rehacer::InstantaneaRed b;
    Deshacer_Rehacer::CopiaEstado(b, r, ajustes());
    // A third junction is added after the snapshot. Lowering the count alone would leave its
    // elevation of 55 in slot 3, so the restore has to empty the slot too.
    r.NodosUnion[3].Id = "NU3";
    r.NodosUnion[3].Cota = 55;
    r.NumNodosUnion = 3;
    r.NodosUnion[1].Seleccionado = 1;
    Selecciona(r, {{0, 1}});
    Deshacer_Rehacer::RestauraEstado(b, r, ajustes());
    EXPECT_EQ(r.NumNodosUnion, 2);
    EXPECT_EQ(r.NodosUnion[3].Cota, 0);
    EXPECT_EQ(r.NodosUnion[3].Id.Recortado(), "");
    // The flag in the record and the selection list are separate, and both have to be cleared; a
    // pair left in the list could name a junction that the restore has taken away.
    EXPECT_EQ(r.NodosUnion[1].Seleccionado, 0);
    EXPECT_EQ(r.NumNodosSeleccionados, 0);
}

// ---------------------------------------------------------------- twins of selected pipes

TEST(DuplicaConduccionesSeleccion, EachSelectedPipeGetsATwinWithoutVerticesOrResults) {
    struct Caso {
        int capacidad;
        int pipes;                       // NumConducciones afterwards
        std::vector<int> seleccion;      // the pipe each selection entry names afterwards
        std::vector<std::string> nuevas; // labels of pipes 3 …
    };
    // With room for four pipes both selected pipes get a twin, 3 and 4, and their selection
    // entries move to them. With room for three only the first twin fits, so the last entry still
    // names pipe 2. The middle entry is a valve and stays as it was in both cases.
    for (const Caso& c : {Caso{4, 4, {3, 1, 4}, {"TU3", "TU4"}}, Caso{3, 3, {3, 1, 2}, {"TU3"}}}) {
        SCOPED_TRACE(c.capacidad);
        Red r = Cadena(3, {{1, 2}, {2, 3}}, c.capacidad);
        r.ValvulasRegulacion[1] = Extremos<RegValvulaRegulacion>(0, 1, 0, 3, "VALV1");
        r.NumValvulasRegulacion = 1;
        RegConduccion& t = r.Conducciones[1];
        t.Vertices.Redimensiona(1);
        t.Vertices[1] = {5, 5, 0};
        t.NumVertices = 1;
        t.DiametroInterior = 0.2f;
        t.Material = "PE 100";
        t.Accesorios.Redimensiona(1);
        t.Accesorios[1].Ks = 0.5f;
        t.NumAccesorios = 1;
        t.Pérdidas.Redimensiona(1);
        t.Pérdidas[1] = {2, 1.5f, 2};
        t.NumPérdidas = 1;
        // Results the calculation leaves on a pipe, Rama among them: the
        // twin has none of them.
        struct Resultado {
            const char* campo;
            // A pointer to member lets one table drive both the filling and the later checks, so a
            // further result field needs just one more row.
            float RegConduccion::*miembro;
        };
        const Resultado resultados[] = {
            {"CaudalCalc", &RegConduccion::CaudalCalc},
            {"Velocidad", &RegConduccion::Velocidad},
            {"PérdidaCarga", &RegConduccion::PérdidaCarga},
            {"Reynolds", &RegConduccion::Reynolds},
            {"MaxCaudal", &RegConduccion::MaxCaudal},
            {"MinVelocidad", &RegConduccion::MinVelocidad},
            {"SumaPerdidaUnitaria", &RegConduccion::SumaPerdidaUnitaria},
            {"Rama", &RegConduccion::Rama},
        };
        // The eight fields receive 1.5, 2.5 and so on up to 8.5, all different, so two swapped
        // fields would be noticed. These values are exact in float, which allows plain equality.
        float valor = 0.5f;
        for (const Resultado& x : resultados)
            t.*x.miembro = valor += 1;
        Selecciona(r, {}, {{1, 1}, {2, 1}, {1, 2}});
        Ajustes a;
        // The prefix ends in a blank that must not appear inside the label: TU3 is expected, and
        // trimming the outside of TU 3 would not hide it.
        a.PrEti[9] = "TU ";
        noveda::DuplicaConduccionesSeleccion(r, a);
        ASSERT_EQ(r.NumConducciones, c.pipes);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(IndicePar(r.ElementosSeleccionados, i), c.seleccion[static_cast<std::size_t>(i - 1)])
                << i;
        EXPECT_EQ(TipoPar(r.ElementosSeleccionados, 2), 2);
        for (std::size_t k = 0; k < c.nuevas.size(); ++k)
            EXPECT_EQ(texto::Recorta(r.Conducciones[static_cast<int>(k) + 3].Id.str()), c.nuevas[k]);
        const RegConduccion& d = r.Conducciones[3];
        EXPECT_EQ(d.TipoNodoInicial, 0);
        EXPECT_EQ(d.IndNodoInicial, 1);
        EXPECT_EQ(d.IndNodoFinal, 2);
        EXPECT_EQ(d.NumVertices, 0);
        // The list itself has to be empty, not just its count, so the twin is a straight pipe
        // between the same junctions.
        EXPECT_EQ(d.Vertices.Ultimo(), 0);
        EXPECT_EQ(d.DiametroInterior, 0.2f);
        EXPECT_EQ(d.Material.str(), t.Material.str());
        EXPECT_EQ(d.NumAccesorios, 1);
        EXPECT_EQ(d.Accesorios[1].Ks, 0.5f);
        EXPECT_EQ(d.NumPérdidas, 1);
        EXPECT_EQ(d.Pérdidas[1], (RegPerdida{2, 1.5f, 2}));
        // The counter starts again from the same value so that the loop repeats the sequence used
        // for filling: pipe 1 must still hold 1.5 to 8.5 while its twin holds 0 in each field.
        valor = 0.5f;
        for (const Resultado& x : resultados) {
            EXPECT_EQ(d.*x.miembro, 0) << x.campo;
            // The original keeps everything.
            EXPECT_EQ(r.Conducciones[1].*x.miembro, valor += 1) << x.campo;
        }
        EXPECT_EQ(r.Conducciones[1].NumVertices, 1);
    }
}
