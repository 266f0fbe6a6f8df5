/*
 * Exercises the operations on the network model: finding free labels, looking records up,
 * resetting, measuring, deleting a pipe, counting attached elements and moving a selection. Most
 * tests start from a fresh ready-made network and change a few records before the call. Nodes and
 * elements are addressed by a kind code plus an index that starts at 1, and 0 means not found.
 * Lists can hold more slots than are in use, so a separate count decides which records exist. Two
 * pieces of state are shared by the whole program, the settings and the global network, and the
 * tests that touch them put them back or empty them.
 */
#include "Ajustes.h"
#include "Module3.h"
#include "NETS.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "noveda.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ombrex;
using prueba::RedCompleta;

TEST(LabelsLibres, NodeAndElementLabelsAreApart) {
    Red r = RedCompleta();
    // A pipe now carries the label NU3, yet the node search below still offers NU3, because only
    // node labels block it.
    r.Conducciones[1].Id = "NU3";
    int contador = 0;
    // NU1 and NU2 are taken, so the third candidate wins and the counter is left at 3 for the next
    // call.
    EXPECT_EQ(ficheros::IdNodoLibre("NU", contador, r), "NU3");
    EXPECT_EQ(contador, 3);
    // The counter carries on from where it stopped.
    EXPECT_EQ(ficheros::IdNodoLibre("NU", contador, r), "NU4");
    // Without the reset the search would carry on at 4 and never try NU1.
    contador = 0;
    EXPECT_EQ(ficheros::IdElementoLibre("NU", contador, r), "NU1");
    // TU1 was renamed NU3, so it is free again.
    contador = 0;
    EXPECT_EQ(ficheros::IdElementoLibre("TU", contador, r), "TU1");
}

// An emitter takes its label from the pipe it owns, so EMS1 is in use on both sides and each
// search moves on to EMS2.
TEST(LabelsLibres, AnEmittersLabelCountsForNodesAndElements) {
    Red r = RedCompleta();
    int contador = 0;
    EXPECT_EQ(ficheros::IdNodoLibre("EMS", contador, r), "EMS2");
    contador = 0;
    EXPECT_EQ(ficheros::IdElementoLibre("EMS", contador, r), "EMS2");
}

TEST(LabelsLibres, CandidatesAreComparedWithoutRegardToCaseAndTrimmed) {
    Red r = RedCompleta();
    // Leading blanks and lower case must not hide the clash: this still blocks NU1, and NU2 is
    // taken by the next record.
    r.NodosUnion[1].Id = "  nu1";
    r.Bombas[1].Id = "bom1";
    int contador = 0;
    EXPECT_EQ(ficheros::IdNodoLibre("NU", contador, r), "NU3");
    contador = 0;
    EXPECT_EQ(ficheros::IdElementoLibre("BOM", contador, r), "BOM2");
    // Blanks around the prefix go, inner ones stay.
    contador = 4;
    EXPECT_EQ(ficheros::IdNodoLibre(" A NU", contador, r), "A NU5");
    // The counter is raised before each try, so -3 gives -2, and the label is the prefix X
    // followed by "-2".
    contador = -3;
    EXPECT_EQ(ficheros::IdNodoLibre("X", contador, r), "X-2");
}

TEST(LabelsLibres, OnlyRecordsInUseCount) {
    Red r = RedCompleta();
    r.NodosUnion[3].Id = "NU3"; // stale slot above the count
    int contador = 0;
    EXPECT_EQ(ficheros::IdNodoLibre("NU", contador, r), "NU3");
}

// A lookup answers twice: the index is returned and the kind is written into the network. An index
// alone does not identify a record, since HID1 and SC1 are both number 1 of their kind.
TEST(Busquedas, ByLabelAreCaseBlindAndSetTheKind) {
    Red r = RedCompleta();
    EXPECT_EQ(noveda::BuscaNodoPorId("HID1", r), 1);
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::Hidrante);
    EXPECT_EQ(noveda::BuscaNodoPorId("nu2", r), 2);
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::NodoUnion);
    r.NodosSinCondicion[1].Id = "  sc1 ";
    EXPECT_EQ(noveda::BuscaNodoPorId("SC1", r), 1);
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::NodoSinCondicion);
    // An emitter is found by its pipe's label.
    EXPECT_EQ(noveda::BuscaNodoPorId("EMS1", r), 1);
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::Emisor);

    EXPECT_EQ(noveda::BuscaElementoPorId("GOT1", r), 1);
    EXPECT_EQ(r.TipoElementoActual, CodigoTipoElemento::ConsumoEnRuta);
    EXPECT_EQ(noveda::BuscaElementoPorId("esk1", r), 1);
    EXPECT_EQ(r.TipoElementoActual, CodigoTipoElemento::Elesk);
    // The same label that gave emitter 1 as a node gives pipe 3 as an element.
    EXPECT_EQ(noveda::BuscaElementoPorId("ems1", r), 3);
    EXPECT_EQ(r.TipoElementoActual, CodigoTipoElemento::Conduccion);

    // Not found: 0, and the kind stays.
    EXPECT_EQ(noveda::BuscaNodoPorId("TU1", r), 0);
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::Emisor);
    EXPECT_EQ(noveda::BuscaElementoPorId("NU1", r), 0);
    EXPECT_EQ(r.TipoElementoActual, CodigoTipoElemento::Conduccion);
}

// With duplicate labels the result depends on the order in which kinds are searched: reservoirs
// come before hydrants, and regulating valves before pumps.
TEST(Busquedas, TheFirstKindInOrderWins) {
    Red r = RedCompleta();
    r.Hidrantes[1].Id = "X";
    r.Embalses[1].Id = "x";
    EXPECT_EQ(noveda::BuscaNodoPorId("X", r), 1);
    EXPECT_EQ(r.TipoNodoActual, CodigoTipoNodo::Embalse);
    r.Bombas[1].Id = "Y";
    r.ValvulasRegulacion[1].Id = "Y";
    EXPECT_EQ(noveda::BuscaElementoPorId("Y", r), 1);
    EXPECT_EQ(r.TipoElementoActual, CodigoTipoElemento::ValvulaRegulacion);
}

TEST(Busquedas, OnAnEmptyNetworkFindNothing) {
    Red r;
    prueba::Capacidades(r, 3);
    // Preset to a kind the search could not have left by accident, so that an unwanted write
    // shows.
    r.TipoNodoActual = 5;
    EXPECT_EQ(noveda::BuscaNodoPorId("NU1", r), 0);
    EXPECT_EQ(r.TipoNodoActual, 5);
}

TEST(Busquedas, ByKindAndIndex) {
    Red r = RedCompleta();
    // Labels come back padded with blanks to ten characters, so callers comparing them have to
    // trim or pad too.
    EXPECT_EQ(noveda::IdNodo(0, 2, r), "NU2       ");
    EXPECT_EQ(noveda::IdNodo(8, 1, r), "EMS1      ");
    // An unknown kind or an index out of range gives an empty text here and 0 for the coordinates
    // below, not an error.
    EXPECT_EQ(noveda::IdNodo(9, 1, r), "");
    EXPECT_EQ(noveda::IdNodo(0, 99, r), "");
    EXPECT_EQ(noveda::XNodo(5, 1, r), 70);
    EXPECT_EQ(noveda::YNodo(8, 1, r), 15);
    EXPECT_EQ(noveda::CotaNodo(1, 1, r), 130); // a reservoir's Lámina
    EXPECT_EQ(noveda::CotaNodo(2, 1, r), 90);
    EXPECT_EQ(noveda::XNodo(0, 0, r), 0);
    EXPECT_EQ(noveda::XNodo(0, 11, r), 0);
    EXPECT_EQ(noveda::XNodo(-1, 1, r), 0);
    EXPECT_EQ(noveda::CotaNodo(9, 1, r), 0);
    EXPECT_EQ(noveda::Minimo(3, 2.5), 2.5);
    EXPECT_EQ(noveda::Maximo(3, 2.5), 3);
}

// The answer is -1 for selected and 0 for not selected, so comparing it with 1 would fail.
TEST(Busquedas, SelectedNodesAreTheFirstCountPairs) {
    Red r = RedCompleta();
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 5, 1);
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, 2);
    EXPECT_EQ(noveda::EstaNodoSeleccionado(0, 2, r), -1);
    EXPECT_EQ(noveda::EstaNodoSeleccionado(5, 1, r), -1);
    EXPECT_EQ(noveda::EstaNodoSeleccionado(0, 1, r), 0);
    // Lowering the count is enough to deselect the second pair, although the pair itself stays in
    // the list.
    r.NumNodosSeleccionados = 1;
    EXPECT_EQ(noveda::EstaNodoSeleccionado(0, 2, r), 0);
}

namespace {

// Stands in for the settings source: it counts the loads and leaves a recognisable label, so the
// test can tell that a reset reloads the preferences and does so once.
class FuenteContada : public FuenteAjustes {
  public:
    bool CargaPreferencias(Ajustes& a) override {
        ++llamadas;
        a.PrEti[0] = "NUDO";
        return true;
    }
    bool CargaParametrosCalculo(Ajustes&) override { return true; }
    int llamadas = 0;
};

} // namespace

// A reset does not clear everything: some counts return to 1 rather than 0, valve, pump and
// similar counts are left alone, and calculated results such as Reynolds survive. The test fills
// each sort of field first so that both outcomes can be seen.
TEST(IniciaRed, EmptiesTheNetworkAndBlanksItsSlots) {
    Red r = RedCompleta();
    // Starts above 1 here and below 1 on the next line, so both directions have to end at 1.
    r.NumGruposDiametro = 4;
    r.NumGruposRugosidad = 0;
    r.XMinimaLeida = -100;
    r.YMinimaLeida = -200;
    r.NumCopiaConducciones = 2;
    r.CopiaNodosUnion[1].Id = "NU9";
    r.Conducciones[1].Vertices.Redimensiona(2);
    r.Conducciones[1].NumVertices = 2;
    r.Conducciones[1].TipoVálvula = "Mariposa";
    r.Conducciones[1].Anotacion = "nota";
    r.Conducciones[1].Reynolds = 1234; // not blanked
    r.NodosUnion[1].SumaPresion = 7;   // not blanked

    FuenteContada fuente;
    // The previous source is kept because the replacement is a local object; it has to be put back
    // before this test returns, or the program would hold a dangling pointer.
    FuenteAjustes* previa = EstableceFuenteAjustes(&fuente);
    // The reset overwrites the shared settings, so a copy is taken to restore them for later
    // tests.
    Ajustes antes = ajustes();
    Module3::IniciaRed(r);
    EstableceFuenteAjustes(previa);
    EXPECT_EQ(fuente.llamadas, 1);
    EXPECT_EQ(ajustes().PrEti[0].str(), "NUDO");
    ajustes() = antes;

    EXPECT_EQ(Module3::NumNodos(r), 0);
    EXPECT_EQ(r.NumGruposDiametro, 1);
    EXPECT_EQ(r.NumGruposRugosidad, 1);
    EXPECT_EQ(r.NumConducciones, 0);
    EXPECT_EQ(r.NumConsumosEnRuta, 0);
    EXPECT_EQ(r.NumCopiaConducciones, 0);
    EXPECT_EQ(r.XMinimaLeida, 0);
    EXPECT_EQ(r.YMinimaLeida, 0);
    // Valves, pumps and elements without characteristic are closed elsewhere.
    EXPECT_EQ(r.NumValvulasRegulacion, 1);
    EXPECT_EQ(r.NumBombas, 1);
    EXPECT_EQ(r.NumElesks, 1);

    EXPECT_EQ(r.NodosUnion[1].Id.Recortado(), "");
    EXPECT_EQ(r.NodosUnion[1].Cota, 0);
    EXPECT_EQ(r.NodosUnion[1].SumaPresion, 7);
    EXPECT_EQ(r.CopiaNodosUnion[1].Id.Recortado(), "");
    EXPECT_EQ(r.Embalses[1].Lámina, 0);
    EXPECT_EQ(r.Emisores[1].IndConduccion, 0);
    EXPECT_EQ(r.Emisores[1].KsEmisor, 0);
    EXPECT_EQ(r.Emisores[1].NEmisor, 0);
    const RegConduccion& c = r.Conducciones[1];
    // The valve type is reset to the text "0", not to blanks.
    EXPECT_EQ(c.TipoVálvula.Recortado(), "0");
    EXPECT_EQ(c.NumVertices, 0);
    EXPECT_EQ(c.Vertices.Ultimo(), 2); // lists are kept, their counts go
    EXPECT_EQ(c.Anotacion, "");
    EXPECT_EQ(c.Reynolds, 1234);
    EXPECT_EQ(c.IndNodoFinal, 0);
    EXPECT_EQ(r.ConsumosEnRuta[1].NumSubnodos, 0);
    // Every node slot, in use or not, carries the mark.
    for (int i = 1; i <= r.NodosUnion.Ultimo(); ++i)
        EXPECT_EQ(r.NodosUnion[i].Anotacion, "-9Z8Y7X");
    EXPECT_EQ(r.Emisores[10].Anotacion, "-9Z8Y7X");
    EXPECT_EQ(r.NodosDobleCondicion[5].Anotacion, "-9Z8Y7X");
}

TEST(IniciaRed, WorksOnTheProgramWideModel) {
    Red& r = red();
    // The overloads without an argument work on this shared network, so it is filled here and
    // replaced by an empty one at the end.
    r = RedCompleta();
    EXPECT_EQ(Module3::NumNodos(), 10);
    Module3::IniciaRed();
    EXPECT_EQ(Module3::NumNodos(), 0);
    EXPECT_EQ(r.NumGruposDiametro, 1);
    r = Red{};
}

TEST(Geometria, LengthThroughVertices) {
    Red r = RedCompleta();
    // The straight run from (0,0) to (30,40) at equal elevation is 50 long. Going through the
    // vertex (30,0) below makes it 30 + 40 = 70.
    EXPECT_FLOAT_EQ(noveda::LongitudElemento(1, 0, 1, 0, 2, r), 50);
    RegConduccion& c = r.Conducciones[1];
    c.Vertices.Redimensiona(1);
    c.Vertices[1] = {30, 0, -999}; // its own Cota is not used
    c.NumVertices = 1;
    EXPECT_FLOAT_EQ(noveda::LongitudElemento(1, 0, 1, 0, 2, r), 70);
    // The climb of 12 is shared equally between the two legs, 6 each, whatever their lengths: the
    // root of 30² + 6² plus the root of 40² + 6² is about 71.04.
    r.NodosUnion[2].Cota = 112;
    EXPECT_NEAR(noveda::LongitudElemento(1, 0, 1, 0, 2, r), 71.0416f, 1e-4);
    EXPECT_FLOAT_EQ(noveda::LongitudElemento(1, 0, 1, 0, 2, r),
                    std::sqrt(30.f * 30 + 36) + std::sqrt(40.f * 40 + 36));
}

TEST(Geometria, ElevationsSpreadByVertexCountAndThePipeBeingDrawn) {
    Red r = RedCompleta();
    EstadoPrograma e;
    r.NodosUnion[2].Cota = 103; // three legs climbing 1 m each
    e.VerticesNuevos.Redimensiona(5);
    e.VerticesNuevos[1] = {10, 0, 0};
    e.VerticesNuevos[2] = {10, 10, 0};
    // Five slots but two in use, so the path has three legs of 10, 10 and 20.
    e.NumVerticesNuevos = 2;
    r.NodosUnion[2].X = 30;
    r.NodosUnion[2].Y = 10;
    const float esperado = std::sqrt(100.f + 1) + std::sqrt(100.f + 1) + std::sqrt(400.f + 1);
    // Index -1 selects the pipe being drawn, whose vertices come from the program state instead of
    // a stored record.
    EXPECT_FLOAT_EQ(noveda::LongitudElemento(-1, 0, 1, 0, 2, r, e), esperado);
    // A count beyond the list reads only the list.
    e.NumVerticesNuevos = 9;
    // With no vertices left, the count of 9 must neither read past the list nor divide the climb:
    // a single leg of 30 by 10 climbing 3 remains.
    e.VerticesNuevos.Redimensiona(0);
    EXPECT_FLOAT_EQ(noveda::LongitudElemento(-1, 0, 1, 0, 2, r, e), std::sqrt(900.f + 100 + 9));
}

// The first three arguments are the coefficients of Ax + By + C = 0, followed by the point. For 3,
// 4, 0 and the point (3,4) the distance is |9 + 16| / 5 = 5. With A and B both 0 there is no line,
// and the result is 0 instead of a division by zero.
TEST(Geometria, PointLineDistance) {
    EXPECT_EQ(noveda::DistanciaPuntoRecta(0, 0, 5, 3, 4), 0);
    EXPECT_FLOAT_EQ(noveda::DistanciaPuntoRecta(3, 4, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(noveda::DistanciaPuntoRecta(0, 1, -2, 7, 5), 3);
}

TEST(BorraConduccion, LaterPipesMoveDownAndEmittersFollow) {
    Red r = RedCompleta();
    RegConduccion& tu2 = r.Conducciones[2];
    // The deleted pipe gets one vertex and its successor two, so a list that was left behind or
    // only partly copied would show in the checks.
    tu2.Vertices.Redimensiona(1);
    tu2.NumVertices = 1;
    r.Conducciones[3].Vertices.Redimensiona(2);
    r.Conducciones[3].Vertices[1] = {1, 2, 3};
    r.Conducciones[3].Vertices[2] = {4, 5, 6};
    r.Conducciones[3].NumVertices = 2;
    r.Conducciones[3].Accesorios.Redimensiona(1);
    r.Conducciones[3].Accesorios[1].Tipo = "Codo";
    r.Conducciones[3].NumAccesorios = 1;
    r.Conducciones[3].Comentario = "propia";
    r.Conducciones[3].Longitud = 12;
    r.Conducciones[3].MaxCaudal = 9;
    r.Conducciones[2].MaxCaudal = 1;

    // Pipe 3 moves into slot 2. Emitters refer to their pipe by index, so the one that owned pipe
    // 3 has to be renumbered in the same operation or it would lose its label.
    noveda::BorraConduccion(2, r);
    EXPECT_EQ(r.NumConducciones, 2);
    EXPECT_EQ(r.Conducciones[1].Id.Recortado(), "TU1");
    const RegConduccion& c = r.Conducciones[2];
    EXPECT_EQ(c.Id.Recortado(), "EMS1");
    EXPECT_EQ(c.TipoNodoFinal, 8);
    EXPECT_EQ(c.IndNodoInicial, 1);
    EXPECT_EQ(c.TipoNodoInicial, 4);
    EXPECT_EQ(c.Comentario.Recortado(), "propia");
    EXPECT_EQ(c.Longitud, 12);
    EXPECT_EQ(c.NumVertices, 2);
    ASSERT_EQ(c.Vertices.Ultimo(), 2);
    EXPECT_EQ(c.Vertices[2], (RegVertice{4, 5, 6}));
    ASSERT_EQ(c.Accesorios.Ultimo(), 1);
    EXPECT_EQ(c.Accesorios[1].Tipo.Recortado(), "Codo");
    EXPECT_EQ(c.MaxCaudal, 9); // statistics follow their record
    // The emitter that owned pipe 3 now names pipe 2 and keeps its label.
    EXPECT_EQ(r.Emisores[1].IndConduccion, 2);
    EXPECT_EQ(noveda::IdNodo(8, 1, r), "EMS1      ");
    // The vacated slot has no label and no lists.
    EXPECT_EQ(r.Conducciones[3].Id.Recortado(), "");
    EXPECT_EQ(r.Conducciones[3].Vertices.Ultimo(), 0);
    EXPECT_EQ(r.Conducciones[3].NumVertices, 0);

    // Out of range: nothing happens.
    noveda::BorraConduccion(0, r);
    // Index 3 was valid before the deletion, but the count is now 2, so it is out of range
    // although its slot still exists.
    noveda::BorraConduccion(3, r);
    EXPECT_EQ(r.NumConducciones, 2);
}

// Pipes, valves, pumps and drip laterals all count, and either end is enough to be attached. A
// node is matched on kind and index together.
TEST(CuentaElementos, AttachedToANodeAndBetweenTwo) {
    Red r = RedCompleta();
    // NU1: TU1, the valve and the pump.
    EXPECT_EQ(NETS::CuentaElementosDeNodo(0, 1, r), 3);
    // NU2: TU1, TU2 and the drip lateral.
    EXPECT_EQ(NETS::CuentaElementosDeNodo(0, 2, r), 3);
    EXPECT_EQ(NETS::CuentaElementosDeNodo(8, 1, r), 1);
    EXPECT_EQ(NETS::CuentaElementosDeNodo(6, 1, r), 1);
    EXPECT_EQ(NETS::CuentaElementosDeNodo(0, 3, r), 0);
    // A pipe from a junction to itself counts once.
    r.Conducciones[4] = prueba::Extremos<RegConduccion>(0, 3, 0, 3, "TU4");
    r.NumConducciones = 4;
    EXPECT_EQ(NETS::CuentaElementosDeNodo(0, 3, r), 1);
    // Elements past the count do not count.
    r.NumConducciones = 3;
    EXPECT_EQ(NETS::CuentaElementosDeNodo(0, 3, r), 0);

    // A valve from NU1 to NU2 and the pipe TU1 from NU2 to NU1: 2 either way.
    r.ValvulasRegulacion[1] = prueba::Extremos<RegValvulaRegulacion>(0, 1, 0, 2, "VALV1");
    // The pipe runs against the valve on purpose: direction must not matter when counting between
    // two nodes.
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 2, 0, 1, "TU1");
    EXPECT_EQ(NETS::CuentaElementosEntreNodos(0, 1, 0, 2, r), 2);
    EXPECT_EQ(NETS::CuentaElementosEntreNodos(0, 2, 0, 1, r), 2);
    EXPECT_EQ(NETS::CuentaElementosEntreNodos(0, 2, 5, 1, r), 1);
    EXPECT_EQ(NETS::CuentaElementosEntreNodos(0, 1, 5, 1, r), 0);
    // Same index, other kind: not the same node.
    EXPECT_EQ(NETS::CuentaElementosEntreNodos(0, 1, 1, 2, r), 0);
}

TEST(CuentaElementos, JunctionWithTwoPipesAndAPump) {
    Red r;
    prueba::Capacidades(r, 5);
    r.NumNodosUnion = 3;
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "A");
    r.Conducciones[2] = prueba::Extremos<RegConduccion>(0, 3, 0, 1, "B");
    r.NumConducciones = 2;
    r.Bombas[1] = prueba::Extremos<RegBomba>(0, 1, 0, 3, "C");
    r.NumBombas = 1;
    EXPECT_EQ(NETS::CuentaElementosDeNodo(0, 1, r), 3);
}

// Selected nodes take their own coordinates along; selected pipes take their vertices and drip
// laterals their subnodes. Elevations stay as they are.
TEST(Desplaza, MovesExactlyTheSelectedItems) {
    Red r = RedCompleta();
    // A second pipe with vertices, not selected.
    r.Conducciones[1].Vertices.Redimensiona(1);
    r.Conducciones[1].Vertices[1] = {15, 20, 0};
    r.Conducciones[1].NumVertices = 1;
    r.Conducciones[2].Vertices.Redimensiona(2);
    r.Conducciones[2].Vertices[1] = {40, 40, 0};
    r.Conducciones[2].Vertices[2] = {50, 30, 0};
    // The second slot holds a point beyond the count, which must stay at (50,30) while the first
    // moves from (40,40) to (50,35).
    r.Conducciones[2].NumVertices = 1; // only the first vertex is in use
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, 2);
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 5, 1);
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 8, 1);
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 1, 2);
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 5, 1);
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, 3, 1); // a pump: nothing to move
    // A full copy taken before the move, against which the untouched records are compared.
    const Red antes = r;

    noveda::DesplazaNodosSeleccion(10, -5, r);

    EXPECT_EQ(r.NodosUnion[2].X, 40);
    EXPECT_EQ(r.NodosUnion[2].Y, 35);
    EXPECT_EQ(r.NodosUnion[2].Cota, 100);
    EXPECT_EQ(r.Hidrantes[1].X, 80);
    EXPECT_EQ(r.Emisores[1].Y, 10);
    EXPECT_EQ(r.Conducciones[2].Vertices[1], (RegVertice{50, 35, 0}));
    EXPECT_EQ(r.Conducciones[2].Vertices[2], (RegVertice{50, 30, 0}));
    EXPECT_EQ(r.ConsumosEnRuta[1].Subnodos[1].X, 70);
    EXPECT_EQ(r.ConsumosEnRuta[1].Subnodos[2].Y, 35);

    // Everything else is as it was.
    Red esperado = antes;
    // Records that were meant to move are taken over from the result, so the whole-list
    // comparisons below can fail only on a record that should have stayed put.
    esperado.NodosUnion[2] = r.NodosUnion[2];
    esperado.Hidrantes[1] = r.Hidrantes[1];
    esperado.Emisores[1] = r.Emisores[1];
    esperado.Conducciones[2] = r.Conducciones[2];
    esperado.ConsumosEnRuta[1] = r.ConsumosEnRuta[1];
    EXPECT_TRUE(r.NodosUnion == esperado.NodosUnion);
    EXPECT_TRUE(r.Conducciones == esperado.Conducciones);
    EXPECT_TRUE(r.Hidrantes == esperado.Hidrantes);
    EXPECT_TRUE(r.Embalses == esperado.Embalses);
    EXPECT_TRUE(r.Bombas == esperado.Bombas);
    EXPECT_EQ(r.Conducciones[1].Vertices[1], (RegVertice{15, 20, 0}));
}
