// Map editing without a display: hit tests, mouse order, selection, creation,
// deletion and moving, on the program's network model.
#include "../model/RedPrueba.h"
#include "Ajustes.h"
#include "EditorMapa.h"
#include "Module3.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "noveda.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;

namespace {

using ombrex::prueba::Extremos;

// The program's network emptied to capacity `max` of every kind; a twip is
// 0.01 m on the map, so a junction's box is 1.05 m wide.
struct Editor : ::testing::Test {
    UiGuion ui;
    EditorMapa ed;
    std::vector<std::string> guardados;
    int redibujos = 0;

    void SetUp() override {
        Red& r = red();
        r = Red{};
        prueba::Capacidades(r, 20);
        r.MaxVertices = 5;
        r.MaxVerticesSeleccion = 4;
        estado() = EstadoPrograma{};
        ed.tw.fx = 0.01f;
        ed.tw.fy = -0.01f;
        ed.enlaces.GuardaEstado = [this](const std::string& a) { guardados.push_back(a); };
        ed.enlaces.DibujaMapa = [this] { ++redibujos; };
    }
    void TearDown() override {
        red() = Red{};
        estado() = EstadoPrograma{};
    }
    static void Union(int i, float x, float y) {
        Red& r = red();
        r.NodosUnion[i].X = x;
        r.NodosUnion[i].Y = y;
        r.NodosUnion[i].Cota = 100;
        r.NodosUnion[i].Id = "NU" + std::to_string(i);
        r.NumNodosUnion = std::max(r.NumNodosUnion, i);
    }
    void Clic(float x, float y, int boton = 1, int mays = 0) {
        ed.RatonAbajo(x, y, boton, mays);
        ed.RatonArriba(x, y, boton, mays);
    }
};

} // namespace

// ---------------------------------------------------------------- hit tests

TEST_F(Editor, NodeHitOrderAndBoxes) {
    Union(1, 10, 10);
    Union(2, 10.3f, 10); // closer than the box: the lower index wins
    Red& r = red();
    r.Balsas[1].X = 20;
    r.Balsas[1].Y = 10;
    r.NumBalsas = 1;
    r.Hidrantes[1].X = 10;
    r.Hidrantes[1].Y = 10; // under the junction: junctions are tested first
    r.NumHidrantes = 1;
    int t = -1;
    EXPECT_EQ(ed.pisonodo(t, 10.2f, 10.2f), 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(ed.pisonodo(t, 10.7f, 10), 2);
    EXPECT_EQ(ed.pisonodo(t, 11.1f, 10), 5 - 4); // the hydrant's 2.25 m box
    EXPECT_EQ(t, 5);
    // A pond answers above its point only (6 m box standing on it).
    EXPECT_EQ(ed.pisonodo(t, 20, 13), 1);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(ed.pisonodo(t, 20, 9), 0);
    // Strict comparisons: a point exactly on a box's edge is outside it.
    EXPECT_EQ(ed.pisonodo(t, 20.0f + 3.0f, 13), 0);
    EXPECT_EQ(ed.pisonodo(t, 20, 10), 0);
}

TEST_F(Editor, ElementHitTest) {
    Union(1, 0, 0);
    Union(2, 100, 0);
    Union(3, 50, -50);
    Union(4, 50, 50);
    Red& r = red();
    r.ValvulasRegulacion[1] = Extremos<RegValvulaRegulacion>(0, 3, 0, 4, "V1");
    r.NumValvulasRegulacion = 1;
    r.Conducciones[1] = Extremos<RegConduccion>(0, 1, 0, 2, "TU1");
    r.Conducciones[2] = Extremos<RegConduccion>(0, 1, 0, 1, "TU2"); // zero length at (0, 0)
    r.NumConducciones = 2;
    const float T = 1.05f;
    int t = 0;
    // The pipe and the valve cross at (50, 0): pipes first.
    EXPECT_EQ(ed.pisoelem(t, 50, 0), 1);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(ed.pisoelem(t, 30, T), 0); // exactly T away
    EXPECT_EQ(ed.pisoelem(t, 30, T * 0.9f), 1);
    EXPECT_EQ(ed.pisoelem(t, 100 + T * 0.9f, 0), 1); // past the end, inside the widened box
    EXPECT_EQ(ed.pisoelem(t, 50, 30), 1);
    EXPECT_EQ(t, 2);
    // Nothing: 0 and the kind of the last element found stays.
    EXPECT_EQ(ed.pisoelem(t, 80, 80), 0);
    EXPECT_EQ(t, 2);
}

// ---------------------------------------------------------------- mouse and selection

TEST_F(Editor, PlainClickMarksTheNetworkChangedAndRedraws) {
    Clic(500, 500);
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(redibujos, 1);
    // A release at a negative coordinate only beeps.
    ed.RatonArriba(-1, 5, 1, 0);
    EXPECT_EQ(ui.pitidos, 1);
}

TEST_F(Editor, IndividualSelection) {
    Union(1, 10, 10);
    Union(2, 30, 10);
    Red& r = red();
    r.Embalses[1].X = 50;
    r.Embalses[1].Y = 10;
    r.NumEmbalses = 1;
    r.Emisores[1].X = 70;
    r.Emisores[1].Y = 10;
    r.Emisores[1].IndConduccion = 1;
    r.NumEmisores = 1;
    r.Conducciones[1] = Extremos<RegConduccion>(0, 2, 8, 1, "EMS1");
    r.NumConducciones = 1;
    estado().ModoMapa = modo::Seleccion;
    ed.SeleccionIndividualPulsada = true;
    Clic(10, 10);
    Clic(10, 10); // a junction stays selected
    EXPECT_EQ(r.NodosUnion[1].Seleccionado, 1);
    Clic(30, 10, 1, 1); // Shift adds
    EXPECT_EQ(r.NodosUnion[1].Seleccionado, 1);
    EXPECT_EQ(r.NodosUnion[2].Seleccionado, 1);
    Clic(50, 12);
    EXPECT_EQ(r.NodosUnion[1].Seleccionado, 0);
    EXPECT_EQ(r.Embalses[1].Seleccionado, 1);
    Clic(50, 12); // a reservoir toggles
    EXPECT_EQ(r.Embalses[1].Seleccionado, 0);
    Clic(70, 11); // an emitter carries its pipe
    EXPECT_EQ(r.Emisores[1].Seleccionado, 1);
    EXPECT_EQ(r.Conducciones[1].Seleccionado, 1);
    EXPECT_EQ(r.NumNodosSeleccionados, 0); // individual selection changes no list
}

TEST_F(Editor, RectangleThenBoxDragMovesTheSelection) {
    Union(1, 10, 10);
    Union(2, 30, 10);
    Union(3, 80, 10);
    Red& r = red();
    r.Conducciones[1] = Extremos<RegConduccion>(0, 1, 0, 2, "TU1");
    r.Conducciones[1].Vertices.Redimensiona(1);
    r.Conducciones[1].Vertices[1] = {20, 15, 0};
    r.Conducciones[1].NumVertices = 1;
    r.Conducciones[2] = Extremos<RegConduccion>(0, 2, 0, 3, "TU2");
    r.Conducciones[2].Vertices.Redimensiona(1);
    r.Conducciones[2].Vertices[1] = {60, 15, 0};
    r.Conducciones[2].NumVertices = 1;
    r.NumConducciones = 2;
    bool copiar = false;
    ed.enlaces.MenusCopia = [&](bool c, bool) { copiar = c; };
    estado().ModoMapa = modo::Seleccion;
    ed.RatonAbajo(5, 20, 1, 0);
    ed.RatonMovido(40, 0, 1, 0);
    ed.RatonArriba(40, 0, 1, 0);
    EXPECT_EQ(estado().ModoMapa, 0);
    ASSERT_EQ(r.NumNodosSeleccionados, 2);
    ASSERT_EQ(r.NumElementosSeleccionados, 1);
    EXPECT_TRUE(copiar);
    EXPECT_FLOAT_EQ(ed.caja.Left, 5);
    EXPECT_FLOAT_EQ(ed.caja.Top, 20);
    // A press inside shows the box; then the box is dragged by 10 to the right.
    Clic(20, 5);
    EXPECT_TRUE(ed.CajaVisible);
    estado().RedModificada = false;
    ed.RatonAbajo(20, 5, 1, 0);
    ed.RatonMovido(30, 5, 1, 0);
    ed.RatonArriba(30, 5, 1, 0);
    EXPECT_FLOAT_EQ(r.NodosUnion[1].X, 20);
    EXPECT_FLOAT_EQ(r.NodosUnion[2].X, 40);
    EXPECT_FLOAT_EQ(r.Conducciones[1].Vertices[1].X, 30);
    EXPECT_FLOAT_EQ(r.Conducciones[2].Vertices[1].X, 60); // one selected end: vertices stay
    EXPECT_FLOAT_EQ(r.NodosUnion[3].X, 80);
    EXPECT_TRUE(estado().RedModificada);
    // Without Shift, a press outside drops the selection.
    Clic(200, 200);
    EXPECT_EQ(r.NumNodosSeleccionados, 0);
    EXPECT_FALSE(ed.CajaVisible);
}

TEST_F(Editor, PolygonSelection) {
    // A U-shaped (concave) polygon: the pipe between the arms' nodes leaves it.
    Union(1, 10, 80);
    Union(2, 90, 80);
    Union(3, 10, 20);
    Red& r = red();
    r.Conducciones[1] = Extremos<RegConduccion>(0, 1, 0, 2, "TU1");
    r.Conducciones[2] = Extremos<RegConduccion>(0, 1, 0, 3, "TU2");
    r.NumConducciones = 2;
    r.MaxVerticesSeleccion = 10;
    ed.EmpiezaPoligono();
    ed.PoligonoPulsado = true;
    estado().ModoMapa = modo::SeleccionIrregular;
    for (auto [x, y] :
         {std::pair{0.f, 0.f}, {100, 0}, {100, 100}, {80, 100}, {80, 40}, {20, 40}, {20, 100}, {0, 100}})
        ed.RatonAbajo(x, y, 1, 0);
    ed.RatonAbajo(50, 50, 2, 0);
    EXPECT_EQ(estado().ModoMapa, 0);
    EXPECT_EQ(r.NumNodosSeleccionados, 3);
    ASSERT_EQ(r.NumElementosSeleccionados, 1);
    EXPECT_EQ(IndicePar(r.ElementosSeleccionados, 1), 2);
    EXPECT_EQ(r.Conducciones[1].Seleccionado, 0);
    EXPECT_EQ(r.NodosUnion[1].Seleccionado, 1);
    // The point test across vertical edges.
    EXPECT_TRUE(ed.EstaDentroDeLaSeleccionIrregular(90, 50));
    EXPECT_FALSE(ed.EstaDentroDeLaSeleccionIrregular(50, 60));
    EXPECT_TRUE(EditorMapa::HayCorteDeSegmentos(0, 5, 10, 5, 5, 0, 5, 10)); // a vertical edge crosses
}

TEST_F(Editor, PolygonVertexLimitAndSmallPolygons) {
    estado().ModoMapa = modo::SeleccionIrregular;
    ed.EmpiezaPoligono();
    for (int i = 0; i < 5; ++i)
        ed.RatonAbajo(static_cast<float>(i), 1, 1, 0);
    EXPECT_EQ(ed.VerticesSeleccion.size(), 4u);
    EXPECT_NE(ui.Ultimo().find("Se ha superado el número máximo de vértices"), std::string::npos);
    ed.EmpiezaPoligono();
    ed.RatonAbajo(1, 1, 1, 0);
    ed.RatonAbajo(2, 1, 1, 0);
    ed.RatonAbajo(3, 3, 2, 0);
    EXPECT_TRUE(ed.VerticesSeleccion.empty());
    EXPECT_EQ(estado().ModoMapa, modo::SeleccionIrregular);
}

// ---------------------------------------------------------------- creation

TEST_F(Editor, JunctionCreatedOnEmptyMapAndRefusedAtTheLimit) {
    Union(1, 10, 10);
    int pintado = 0;
    ed.enlaces.PintaNodoNuevo = [&](int t, int i) { pintado = t * 100 + i; };
    estado().ModoMapa = modo::NodoUnion;
    estado().ModoResultados = 1;
    Clic(50.12345f, 60);
    Red& r = red();
    ASSERT_EQ(r.NumNodosUnion, 2);
    EXPECT_EQ(r.NodosUnion[2].Id.Recortado(), "NU2");
    EXPECT_FLOAT_EQ(r.NodosUnion[2].X, 50.123f);
    EXPECT_EQ(r.NodosUnion[2].Comentario.Recortado(), "Unión");
    EXPECT_EQ(r.NodosUnion[2].Anotacion, MarcaAnotacionNodo);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(pintado, 2);
    EXPECT_EQ(guardados, std::vector<std::string>{"Creación de Nodo de Unión"});
    // At MaxNodosUnion - 1 a beep, and no undo point.
    r.MaxNodosUnion = 3;
    Clic(70, 60);
    EXPECT_EQ(r.NumNodosUnion, 2);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(guardados.size(), 1u);
}

TEST_F(Editor, PipeWithTwoVerticesThenTheReverseIsRefused) {
    Union(1, 0, 0);
    Union(2, 30, 40);
    estado().ModoMapa = modo::Conduccion;
    Clic(0, 0);
    EXPECT_TRUE(estado().EstaElementoIniciado);
    Clic(30, 0);
    Clic(30, 20);
    ed.RatonMovido(29, 39, 0, 0);
    EXPECT_FLOAT_EQ(ed.XInicioRaya, 30);
    EXPECT_FLOAT_EQ(ed.XFinRaya, 29);
    Clic(30, 40);
    Red& r = red();
    ASSERT_EQ(r.NumConducciones, 1);
    const RegConduccion& c = r.Conducciones[1];
    EXPECT_EQ(c.Id.Recortado(), "TU1");
    EXPECT_EQ(c.NumVertices, 2);
    EXPECT_FLOAT_EQ(c.Longitud, 30 + 20 + 20);
    EXPECT_EQ(c.IndNodoFinal, 2);
    EXPECT_EQ(c.DiametroNominal, -1);
    EXPECT_EQ(c.DiametroInterior, ajustes().DefDiam);
    EXPECT_EQ(c.TipoVálvula.Recortado(), "<Ninguna>");
    EXPECT_FALSE(estado().EstaElementoIniciado);
    EXPECT_EQ(estado().NumVerticesNuevos, 0);
    // From B back to A: already joined, a beep.
    Clic(30, 40);
    Clic(0, 0);
    EXPECT_EQ(r.NumConducciones, 1);
    EXPECT_EQ(ui.pitidos, 1);
    // A third point past MaxVertices beeps and the points placed stay.
    Union(3, 100, 0);
    Clic(0, 0);
    for (int i = 0; i < 6; ++i)
        Clic(10.0f + static_cast<float>(i), 70);
    EXPECT_EQ(estado().NumVerticesNuevos, 5);
    EXPECT_EQ(ui.pitidos, 2);
    Clic(100, 0);
    ASSERT_EQ(r.NumConducciones, 2);
    EXPECT_EQ(r.Conducciones[2].NumVertices, 5);
    EXPECT_EQ(r.Conducciones[2].DiametroInterior, c.DiametroInterior); // the second copies the first
}

TEST_F(Editor, ValvesGoToTheirDialogWithTheNewElement) {
    Union(1, 0, 0);
    Union(2, 30, 40);
    NuevoElementoMapa visto;
    ed.enlaces.CreaElemento = [&](const NuevoElementoMapa& n) { visto = n; };
    estado().ModoMapa = modo::Valvula;
    Clic(0, 0);
    Clic(30, 40);
    EXPECT_EQ(visto.Tipo, CodigoTipoElemento::ValvulaRegulacion);
    EXPECT_EQ(visto.IdNodoInicial, "NU1");
    EXPECT_EQ(visto.IdNodoFinal, "NU2");
    EXPECT_FLOAT_EQ(visto.Longitud, 50);
    EXPECT_EQ(visto.IdPropuesto, "VALV1");
    EXPECT_EQ(red().NumConducciones, 0);
}

// ---------------------------------------------------------------- deletion

TEST_F(Editor, DeletingNodesOnTheMap) {
    Union(1, 0, 0);
    Union(2, 30, 0);
    Union(3, 60, 0);
    Red& r = red();
    r.Conducciones[1] = Extremos<RegConduccion>(0, 1, 0, 2, "TU1");
    r.NumConducciones = 1;
    estado().ModoMapa = modo::Borrar;
    Clic(0, 0);
    EXPECT_EQ(ui.Ultimo(), "No se puede borrar este nodo, \n\rpues tiene un elemento adyacente");
    r.Conducciones[2] = Extremos<RegConduccion>(0, 1, 0, 3, "TU2");
    r.Conducciones[3] = Extremos<RegConduccion>(0, 3, 0, 1, "TU3");
    r.NumConducciones = 3;
    Clic(0, 0);
    EXPECT_EQ(ui.Ultimo(), "No se puede borrar este nodo, \n\rpues tiene 3 elementos adyacentes");
    EXPECT_TRUE(guardados.empty());
    // Cancel changes nothing; OK removes it with its undo point.
    r.NumConducciones = 0;
    ui.respuestas = {Respuesta::Cancelar, Respuesta::Aceptar};
    Clic(30, 0);
    EXPECT_EQ(r.NumNodosUnion, 3);
    estado().ModoResultados = 1;
    Clic(30, 0);
    EXPECT_EQ(ui.Ultimo(), "¿Realmente desea eliminar el nodo NU2?");
    EXPECT_EQ(r.NumNodosUnion, 2);
    EXPECT_EQ(r.NodosUnion[2].Id.Recortado(), "NU3");
    EXPECT_EQ(guardados, std::vector<std::string>{"Eliminar Nodo"});
    EXPECT_EQ(estado().ModoResultados, 0);
}

TEST_F(Editor, DeletingElementsKeepsTheResults) {
    Union(1, 0, 0);
    Union(2, 30, 0);
    Red& r = red();
    r.Bombas[1] = Extremos<RegBomba>(0, 1, 0, 2, "BOM1");
    r.NumBombas = 1;
    estado().ModoMapa = modo::Borrar;
    estado().ModoResultados = 1;
    Clic(15, 0);
    EXPECT_EQ(ui.Ultimo(), "¿Realmente desea eliminar la bomba BOM1?");
    EXPECT_EQ(r.NumBombas, 0);
    EXPECT_EQ(guardados, std::vector<std::string>{"Eliminar Bomba"});
    EXPECT_EQ(estado().ModoResultados, 1);
}

// ---------------------------------------------------------------- clipboard through the editor

TEST_F(Editor, RefusedPasteTakesNoUndoPoint) {
    Union(1, 0, 0);
    Red& r = red();
    r.MaxNodosUnion = 1;
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, 1);
    ed.Copiar();
    EXPECT_FALSE(ed.Pegar(0, 0));
    EXPECT_TRUE(guardados.empty());
    EXPECT_EQ(r.NumNodosUnion, 1);
}

TEST_F(Editor, PasteWithATextPlacesTheCopyAtTheVisibleCorner) {
    Union(1, 10, 10);
    Union(2, 30, 10);
    Red& r = red();
    r.Conducciones[1] = Extremos<RegConduccion>(0, 1, 0, 2, "TU1");
    r.NumConducciones = 1;
    estado().ModoMapa = modo::Seleccion;
    ed.RatonAbajo(5, 20, 1, 0);
    ed.RatonMovido(40, 0, 1, 0);
    ed.RatonArriba(40, 0, 1, 0);
    ed.Copiar();
    ed.enlaces.PidePrefijoPegar = [] {
        estado().PegarConPrefijo = true;
        estado().PrefijoPegar = "A ";
    };
    ui.respuestas = {Respuesta::Si};
    ASSERT_TRUE(ed.Pegar(100, 200));
    ASSERT_EQ(r.NumNodosUnion, 4);
    EXPECT_EQ(r.NodosUnion[3].Id.Recortado(), "ANU1");
    EXPECT_FLOAT_EQ(r.NodosUnion[3].X, 105);
    EXPECT_FLOAT_EQ(r.NodosUnion[3].Y, 190);
    EXPECT_EQ(r.Conducciones[2].IndNodoInicial, 3);
    EXPECT_TRUE(ed.CajaVisible);
    EXPECT_EQ(guardados, std::vector<std::string>{"Pegar"});
    // The pasted copy is dragged into place by its box.
    ed.RatonAbajo(110, 195, 1, 0);
    ed.RatonArriba(120, 195, 1, 0);
    EXPECT_FLOAT_EQ(r.NodosUnion[3].X, 115);
    EXPECT_FLOAT_EQ(r.NodosUnion[1].X, 10);
}

TEST_F(Editor, ASelectionStaysWithShiftAndTheBorderIsOutside) {
    Union(1, 10, 10);
    Union(2, 30, 10);
    estado().ModoMapa = modo::Seleccion;
    ed.RatonAbajo(0, 0, 1, 0);
    ed.RatonMovido(20, 20, 1, 0);
    ed.RatonArriba(20, 20, 1, 0);
    ASSERT_EQ(red().NumNodosSeleccionados, 1);
    // Exactly on the rectangle's border is not inside it.
    ed.RatonMovido(20, 5, 0, 0);
    EXPECT_FALSE(ed.EstamosDentroDeLaSeleccion());
    // With Shift a press outside goes on to the hit test and keeps the selection.
    ed.RatonAbajo(30, 10, 1, 1);
    EXPECT_EQ(red().NumNodosSeleccionados, 1);
    EXPECT_EQ(ed.NodoPulsado, 2);
    ed.RatonArriba(30, 10, 1, 1);
    // Dropping the box where it was moves nothing but redraws.
    Clic(10, 10);
    ASSERT_TRUE(ed.CajaVisible);
    const int antes = redibujos;
    Clic(10, 10);
    EXPECT_FLOAT_EQ(red().NodosUnion[1].X, 10);
    EXPECT_EQ(redibujos, antes + 1);
}

TEST_F(Editor, AnEmitterIsNoEndOfAPipe) {
    Union(1, 10, 10);
    Red& r = red();
    r.Emisores[1].X = 50;
    r.Emisores[1].Y = 10;
    r.NumEmisores = 1;
    estado().ModoMapa = modo::Conduccion;
    Clic(50, 11);
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_FALSE(estado().EstaElementoIniciado);
    // In the emitter mode a press on empty map while its pipe waits is refused.
    estado().ModoMapa = modo::Emisor;
    estado().EstaElementoIniciado = true;
    ed.RatonAbajo(200, 200, 1, 0);
    EXPECT_EQ(ui.Ultimo(), "La conducción asociada al Nodo Emisor debe finalizar en un nodo.");
}

// The selected nodes move by the box's corner less the selection origin; the
// box goes, "Copiar" and "Cortar" are disabled and the map is redrawn.
TEST_F(Editor, MovingTheSelectionToItsOrigin) {
    Union(1, 10, 10);
    Union(2, 30, 10);
    Union(3, 80, 10);
    Red& r = red();
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, 1);
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, 2);
    ed.caja.Left = 15;
    ed.caja.Top = 25;
    ed.CajaVisible = true;
    estado().XOrigenSeleccion = 5;
    estado().YOrigenSeleccion = 20;
    std::vector<std::pair<bool, bool>> menus;
    ed.enlaces.MenusCopia = [&](bool c, bool k) { menus.emplace_back(c, k); };
    ed.MueveSeleccionAlOrigen();
    EXPECT_FLOAT_EQ(r.NodosUnion[1].X, 20);
    EXPECT_FLOAT_EQ(r.NodosUnion[1].Y, 15);
    EXPECT_FLOAT_EQ(r.NodosUnion[2].X, 40);
    EXPECT_FLOAT_EQ(r.NodosUnion[3].X, 80);
    EXPECT_FLOAT_EQ(r.NodosUnion[3].Y, 10);
    EXPECT_FALSE(ed.CajaVisible);
    EXPECT_EQ(menus, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(redibujos, 1);
}
