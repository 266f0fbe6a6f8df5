// Packing the network model into the solver's arguments, and the results back.
#include "RedPrueba.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// Each test starts from the empty network that RedVacia leaves and then adds the nodes and
// elements it needs. The two references are bound when the fixture is built, before SetUp runs, so
// they stay useful because Argumentos() and red() hand out shared objects that the Calculo
// functions also work on.
class Empaquetado : public ::testing::Test {
  protected:
    void SetUp() override { RedVacia(); }
    ArgumentosSolver& a = Argumentos();
    Red& r = red();

    // Parameters, nodes and elements as the driver packs them before the call.
    void EmpaquetaTodo() {
        // The order matters: element rows name their ends by solver node number, so the nodes are
        // numbered before the elements are packed, and the table of singular losses gets its size
        // before the pipes fill it.
        Calculo::PreparaParametros();
        Calculo::EmpaquetaNodos();
        Calculo::DimensionaPerdidasSingulares();
        Calculo::EmpaquetaElementos();
        Calculo::PreparaGruposDiametro();
        Calculo::PreparaGruposRugosidad();
    }
};

// Writes a distinct value into each setting so that a value landing in the wrong slot shows up,
// then repeats the packing with the three switches changed.
TEST_F(Empaquetado, ParametersCopySettingsOptionsAndCounts) {
    Ajustes& s = ajustes();
    s.viscosidad = 0.0011f;
    s.densidad = 999.0f;
    s.maxresiduo = 0.002f;
    s.errordinam = 0.003f;
    s.valorini = 1.5f;
    s.relaja = 0.8f;
    s.condicion = 1e5f;
    s.tipoperdidas = 2.4f; // stored as a single, rounded to the nearest whole number
    // Rounded to the nearest whole number and not cut: 29.6 arrives as 30 in slot 2, while the 2.4
    // above arrives as 2 in slot 1.
    s.maxiter = 29.6f;
    s.tipoerror = 2;
    s.tipoini = 3;
    s.PerdidasBifurcaciones = 1;
    Opciones().CrearFicheroIteraciones = true;
    const int e = Embalse("E", 50);
    Union("N1", 10);
    Hidrante("H1", 5, 0.01f);
    Tubo("T1", T::Embalse, e, T::NodoUnion, 1);
    Bomba("B1", T::NodoUnion, 1, T::Hidrante, 1, -100, 0, 40);

    Calculo::PreparaParametros();
    // The third value, 9.81, is not among the settings written above; the packing supplies it. The
    // solver's slots count from 1 and this array from 0, hence the i - 1 below.
    const float esperadoB[8] = {0.0011f, 999.0f, 9.81f, 0.002f, 0.003f, 1.5f, 0.8f, 1e5f};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(a.PARAM_B[i], esperadoB[i - 1]) << "PARAM_B " << i;
    // Pairs of slot and value, because slots 11 and 15 to 19 are not judged here. Slot 8 is 2, the
    // reservoir and the junction, so the hydrant is not counted in it; slot 10 is 2, the pipe and
    // the pump together.
    const std::pair<int, int> esperadoA[] = {{1, 2},  {2, 30}, {3, 2},  {4, 3},  {5, 1},  {6, 1},
                                             {7, 1},  {8, 2},  {9, 1},  {10, 2}, {12, 1}, {13, 0},
                                             {14, 0}, {20, 0}, {21, 0}, {22, 0}};
    for (auto [slot, v] : esperadoA)
        EXPECT_EQ(a.PARAM_A[slot], v) << "PARAM_A " << slot;

    // Recalcular goes on while the other two switches go off, yet slots 5 to 7 must all fall to 0:
    // a switch turned on does not always mean a 1 in its slot.
    Opciones().Recalcular = true;
    Opciones().CrearFicheroIteraciones = false;
    s.PerdidasBifurcaciones = 2; // only 1 turns tee losses on
    Calculo::PreparaParametros();
    EXPECT_EQ(a.PARAM_A[5], 0);
    EXPECT_EQ(a.PARAM_A[6], 0);
    EXPECT_EQ(a.PARAM_A[7], 0);
}

// An emitter brings a node and a pipe of its own, so three emitters must raise the node count and
// the element count by three each.
TEST_F(Empaquetado, ThreeEmittersCountAsNodesAndTheirPipesAsElements) {
    // The junction is needed while the emitters are built, as the start of their pipes. Its count
    // is cleared afterwards so that slot 8 shows 3 and not 4.
    const int j = Union("N1", 0);
    Emisor("EMS1", T::NodoUnion, j, 0, 1, 0.5f);
    Emisor("EMS2", T::NodoUnion, j, 0, 1, 0.5f);
    Emisor("EMS3", T::NodoUnion, j, 0, 1, 0.5f);
    r.NumNodosUnion = 0; // only the emitters remain as nodes
    Calculo::PreparaParametros();
    EXPECT_EQ(a.PARAM_A[8], 3);
    EXPECT_EQ(a.PARAM_A[10], 3);
}

// The solver number depends on the kind of node and not on the order of creation: each kind takes
// the block after the previous one, in the order of the table below, and hydrants come after the
// last of them.
TEST_F(Empaquetado, NodesAreNumberedByKindWithHydrantsLast) {
    // One node of every kind, added out of numbering order.
    Hidrante("H1", 3, 0.02f);
    // The lists count from 1, so raising the counter first gives both the new count and the index
    // of the new entry. Filled directly, this emitter has no pipe, which the node packing does not
    // need.
    r.Emisores[++r.NumEmisores].Cota = 8;
    r.NodosSinCondicion[++r.NumNodosSinCondicion].Cota = 6;
    auto& dc = r.NodosDobleCondicion[++r.NumNodosDobleCondicion];
    dc.Cota = 7;
    dc.AlturaPresión = 20;
    dc.Demanda = 0.07f;
    ConsumoConocido("C1", 4, 0.04f);
    auto& pr = r.NodosPresionRegulada[++r.NumNodosPresionRegulada];
    pr.Cota = 3;
    pr.AlturaPresión = 30;
    auto& b = r.Balsas[++r.NumBalsas];
    b.Cota = 2;
    b.NivInicial = 1.5f;
    Embalse("E1", 51);
    Union("N1", 1);

    Calculo::EmpaquetaNodos();
    // Nine nodes but eight rows: the hydrant gets number 9 without a row in NODOS. The assertion
    // also stops the test before the loop reads rows that do not exist.
    ASSERT_EQ(a.NODOS.Filas(), 8);
    // kind, solver number, type code, head, consumption
    struct Fila {
        int tipo, numero;
        float codigo, altura, consumo;
    };
    // The head is the elevation plus whatever the node adds to it: the pond 2 + 1.5 = 3.5, the
    // regulated node 3 + 30 = 33, the double-condition node 7 + 20 = 27. The type code is 1 where
    // the head is given, 2 where the consumption is, 3 for both and 4 for neither.
    const Fila filas[] = {{T::NodoUnion, 1, 2, 1, 0},
                          {T::Embalse, 2, 1, 51, 0},
                          {T::Balsa, 3, 1, 3.5f, 0},
                          {T::NodoPresionRegulada, 4, 1, 33, 0},
                          {T::NodoConsumoConocido, 5, 2, 4, 0.04f},
                          {T::NodoDobleCondicion, 6, 3, 27, 0.07f},
                          {T::NodoSinCondicion, 7, 4, 6, 0},
                          {T::Emisor, 8, 1, 8, 0}};
    for (const Fila& f : filas) {
        EXPECT_EQ(a.NumeracionNodos(f.tipo, 1), f.numero) << "kind " << f.tipo;
        EXPECT_EQ(a.NODOS(f.numero, 1), f.codigo) << "kind " << f.tipo;
        EXPECT_FLOAT_EQ(a.NODOS(f.numero, 2), f.altura) << "kind " << f.tipo;
        EXPECT_FLOAT_EQ(a.NODOS(f.numero, 3), f.consumo) << "kind " << f.tipo;
    }
    EXPECT_EQ(a.NumeracionNodos(T::Hidrante, 1), 9);

    // TipoDeNodo must undo NumeracionNodos: from the solver number back to the kind and the index
    // within the kind. Both start at -1 so that a call that writes nothing fails the check.
    for (const Fila& f : filas) {
        int tipo = -1, indice = -1;
        MDIMain::TipoDeNodo(f.numero, tipo, indice);
        EXPECT_EQ(tipo, f.tipo);
        EXPECT_EQ(indice, 1);
    }
    int tipo = -1, indice = -1;
    MDIMain::TipoDeNodo(9, tipo, indice);
    EXPECT_EQ(tipo, T::Hidrante);
    // 42 is neither a kind nor an index in this network, so it tells an untouched output from one
    // that was written. Number 10 is one past the last node.
    tipo = indice = 42;
    MDIMain::TipoDeNodo(10, tipo, indice);
    EXPECT_EQ(tipo, 42); // outside every range: left as it was
    EXPECT_EQ(indice, 42);
}

// Hydrants continue the numbering after the other nodes, here 3 and 4 after a junction and a
// reservoir, but their data go to HIDR_REG, with rows counted from 1 again.
TEST_F(Empaquetado, JunctionReservoirAndTwoHydrants) {
    Union("N1", 12);
    Embalse("E1", 60);
    Hidrante("H1", 10, 0.01f);
    const int h2 = Hidrante("H2", 11, 0.02f);
    auto& h = r.Hidrantes[h2];
    // This hydrant has the same loss data as the other but no regulation, so its columns 4 to 6
    // must be packed as zeros although Ks, KsParc and N are filled in.
    h.Regulación = 0;
    h.Ks = 5;
    h.KsParc = 6;
    h.N = 1.8f;
    r.Hidrantes[1].Regulación = 1;
    r.Hidrantes[1].Ks = 5;
    r.Hidrantes[1].KsParc = 6;
    r.Hidrantes[1].N = 1.8f;
    // The last calculated consumption goes to column 2 as the starting value, apart from the
    // demand of 0.01 in column 3. The second hydrant has none yet and starts at 0.
    r.Hidrantes[1].ConsumoCalc = 0.009f;

    Calculo::EmpaquetaNodos();
    EXPECT_EQ(a.NODOS.Filas(), 2);
    EXPECT_EQ(a.NumeracionNodos(T::NodoUnion, 1), 1);
    EXPECT_EQ(a.NumeracionNodos(T::Embalse, 1), 2);
    EXPECT_EQ(a.NumeracionNodos(T::Hidrante, 1), 3);
    EXPECT_EQ(a.NumeracionNodos(T::Hidrante, 2), 4);
    ASSERT_EQ(a.HIDR_REG.Filas(), 2);
    // Columns 1 and 7 both start as the elevation. Column 1 is where the calculated head comes
    // back later, so the elevation needs a column of its own.
    const float h1[7] = {10, 0.009f, 0.01f, 5, 6, 1.8f, 10};
    const float h2v[7] = {11, 0, 0.02f, 0, 0, 0, 11};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_FLOAT_EQ(a.HIDR_REG(1, k), h1[k - 1]) << k;
        EXPECT_FLOAT_EQ(a.HIDR_REG(2, k), h2v[k - 1]) << k;
    }
    // Number 4 is the second hydrant, after two nodes and the first hydrant. The numbers 0 and 5
    // lie just outside the range in use, 1 to 4.
    EXPECT_EQ(MDIMain::OrdenDeNodo(4), r.Hidrantes[2].Id.str());
    EXPECT_EQ(MDIMain::OrdenDeNodo(0), "");
    EXPECT_EQ(MDIMain::OrdenDeNodo(5), "");
}

// With no hydrants the matrix still keeps one filler row instead of shrinking to none.
TEST_F(Empaquetado, WithoutHydrantsOneRowOfSevens) {
    Union("N1", 1);
    Calculo::EmpaquetaNodos();
    ASSERT_EQ(a.HIDR_REG.Filas(), 1);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(a.HIDR_REG(1, k), 7.0f);
}

// A recalculation replaces the starting guesses with earlier results but keeps what is given: the
// junction starts at its calculated 45 and not at its elevation 12, while the reservoir keeps its
// head of 60 and takes just the calculated flow.
TEST_F(Empaquetado, RecalculationStartsFromThePreviousResults) {
    const int j = Union("N1", 12);
    r.NodosUnion[j].AlturaPiezomCalc = 45;
    const int e = Embalse("E1", 60);
    r.Embalses[e].ConsumoCalc = -0.03f;
    auto& dc = r.NodosDobleCondicion[++r.NumNodosDobleCondicion];
    dc.Cota = 7;
    dc.AlturaPresión = 20;
    dc.Demanda = 0.07f;
    const int em = Emisor("EMS1", T::NodoUnion, j, 3, 1, 0.5f);
    r.Emisores[em].ConsumoCalc = 0.002f;

    Calculo::EmpaquetaNodosRecalculo();
    EXPECT_EQ(a.NODOS(1, 2), 45.0f);
    EXPECT_EQ(a.NODOS(2, 2), 60.0f);
    EXPECT_EQ(a.NODOS(2, 3), -0.03f);
    EXPECT_EQ(a.NODOS(3, 2), 27.0f);
    EXPECT_EQ(a.NODOS(3, 3), 0.07f);
    EXPECT_EQ(a.NODOS(4, 2), 3.0f);
    EXPECT_EQ(a.NODOS(4, 3), 0.002f);
    // An emitter is reported under the Id of its pipe, which is the element reached through
    // IndConduccion.
    EXPECT_EQ(MDIMain::OrdenDeNodo(4), r.Conducciones[r.Emisores[em].IndConduccion].Id.str());
    // Packing again the ordinary way must overwrite the earlier results: the junction goes back
    // from 45 to its elevation of 12.
    Calculo::EmpaquetaNodos();
    EXPECT_EQ(a.NODOS(3, 2), 27.0f); // a double-condition node packs the same either way
    EXPECT_EQ(a.NODOS(1, 2), 12.0f);
}

// Each singular feature of a pipe takes one row of PSING, made of a code, a constant and an
// exponent, and the pipe's own row says which stretch of PSING is its own.
TEST_F(Empaquetado, SingularLossRowsOfAPipe) {
    const int e = Embalse("E1", 60);
    const int j = Union("N1", 0);
    const int t = Tubo("T1", T::Embalse, e, T::NodoUnion, j);
    Tubo("T2", T::NodoUnion, j, T::Embalse, e);
    auto& c = r.Conducciones[t];
    c.Cerrado = 1;
    c.ValvAntirretorno = 1;
    // A constant of -1 adds no row: the four rows expected below come from the closure, the check
    // valve, the fittings and the one free loss.
    c.KsVálvula = -1;
    c.NumAccesorios = 2;
    // The counter and the size of the list are separate and must be set together, here and for the
    // losses below.
    c.Accesorios.Redimensiona(2);
    c.Accesorios[1].Ks = 0.5f;
    c.Accesorios[1].Num = 2;
    c.Accesorios[2].Ks = 1.0f;
    c.Accesorios[2].Num = 1;
    c.NumPérdidas = 1;
    c.Pérdidas.Redimensiona(1);
    c.Pérdidas[1] = RegPerdida{3, 2.0f, 1.85f};

    EmpaquetaTodo();
    ASSERT_EQ(a.PSING.Filas(), 4);
    EXPECT_EQ(a.PARAM_A[17], 0); // the driver sets it after the packing
    EXPECT_EQ(a.DIMPSING, 4);
    // The fittings are merged into one row, 2 x 0.5 + 1 x 1.0 = 2. The free loss is its number
    // times its constant, 3 x 2.0 = 6, and keeps its exponent of 1.85.
    const float filas[4][3] = {{2, 0, 0}, {3, 0, 0}, {4, 2.0f, 0}, {5, 6, 1.85f}};
    for (int i = 1; i <= 4; ++i)
        for (int k = 1; k <= 3; ++k)
            EXPECT_FLOAT_EQ(a.PSING(i, k), filas[i - 1][k - 1]) << i << "," << k;
    // Columns 11 and 12 hold the first and last row in PSING. Last minus first plus one gives the
    // count: 4 - 1 + 1 = 4 here, and -1 - 0 + 1 = 0 for the pipe without losses.
    EXPECT_EQ(a.LOS_TUBOS(1, 11), 1.0f);
    EXPECT_EQ(a.LOS_TUBOS(1, 12), 4.0f);
    // A pipe with nothing singular.
    EXPECT_EQ(a.LOS_TUBOS(2, 11), 0.0f);
    EXPECT_EQ(a.LOS_TUBOS(2, 12), -1.0f);
    // Ends, data and the start Reynolds number of a new pipe.
    const float tubo1[10] = {2, 1, 0.2f, 0, 0, 0, 0.001f, 0, 100, 0.0001f};
    for (int k = 1; k <= 10; ++k)
        EXPECT_FLOAT_EQ(a.LOS_TUBOS(1, k), tubo1[k - 1]) << k;
}

// The emitter's own loss is written into the loss list of its pipe for the calculation and taken
// out afterwards. The two calls go in pairs, or the network would keep a loss that the user never
// entered.
TEST_F(Empaquetado, EmitterLossIsAddedAsTheLastLossAndRemoved) {
    const int j = Union("N1", 0);
    const int em = Emisor("EMS1", T::NodoUnion, j, 0, 0.25f, 0.55f);
    auto& c = r.Conducciones[r.Emisores[em].IndConduccion];
    c.NumPérdidas = 2;
    c.Pérdidas.Redimensiona(2);
    c.Pérdidas[1] = RegPerdida{2, 1.0f, 2.0f};
    c.Pérdidas[2] = RegPerdida{1, 3.0f, 1.5f};
    // A separate object and not a reference, so that the list can be compared with its former
    // content once the emitter loss is gone.
    const auto antes = c.Pérdidas;

    ApoyoEmisores::AgregaPerdidasEmisores();
    ASSERT_EQ(c.NumPérdidas, 3);
    EXPECT_EQ(c.Pérdidas[3], (RegPerdida{1, 0.25f, 0.55f}));
    Calculo::PreparaParametros();
    Calculo::EmpaquetaNodos();
    Calculo::DimensionaPerdidasSingulares();
    Calculo::EmpaquetaElementos();
    ASSERT_EQ(a.DIMPSING, 3);
    EXPECT_EQ(a.PSING(3, 1), 5.0f);
    EXPECT_EQ(a.PSING(3, 2), 0.25f); // exactly "Ks Emisor"
    EXPECT_EQ(a.PSING(3, 3), 0.55f);
    EXPECT_EQ(a.PSING(1, 2), 2.0f);

    ApoyoEmisores::QuitaPerdidasEmisores();
    EXPECT_EQ(c.NumPérdidas, 2);
    EXPECT_EQ(c.Pérdidas, antes);
}

// The same pair of calls on a pipe that had no loss to begin with: the count goes from 0 to 1 and
// back to 0.
TEST_F(Empaquetado, EmitterPipeWithoutLossesKeepsAnEmptyList) {
    const int j = Union("N1", 0);
    const int em = Emisor("EMS1", T::NodoUnion, j, 0, 0.25f, 0.55f);
    auto& c = r.Conducciones[r.Emisores[em].IndConduccion];
    ApoyoEmisores::AgregaPerdidasEmisores();
    EXPECT_EQ(c.NumPérdidas, 1);
    ApoyoEmisores::QuitaPerdidasEmisores();
    EXPECT_EQ(c.NumPérdidas, 0);
}

// The set point of a valve is packed by kind: a pressure becomes a head by adding the elevation of
// the end it governs, and the third kind passes its value unchanged.
TEST_F(Empaquetado, PumpsValvesAndElementsWithoutCharacteristic) {
    const int e = Embalse("E1", 60);
    const int j1 = Union("N1", 5);
    const int j2 = Union("N2", 4);
    const int e2 = Embalse("E2", 20);
    Bomba("B1", T::Embalse, e, T::NodoUnion, j1, -100, 2, 40);
    auto& b = r.Bombas[1];
    // Reynolds number and Rama go into columns 7 and 8 as the pump holds them, so a new
    // calculation starts from these and not from fixed values.
    b.Reynolds = 5000;
    b.Rama = 2;
    Valvula("V0", T::NodoUnion, j1, T::Embalse, e2, 0, 15);   // reducing: set point + end elevation
    Valvula("V1", T::NodoUnion, j1, T::NodoUnion, j2, 1, 25); // sustaining: + start elevation
    Valvula("V2", T::NodoUnion, j2, T::NodoUnion, j1, 2, 0.03f);
    r.ValvulasRegulacion[2].Estado = 2;
    auto& s = r.Elesks[++r.NumElesks];
    s.TipoNodoInicial = T::NodoUnion;
    s.IndNodoInicial = 2;
    s.TipoNodoFinal = T::Embalse;
    s.IndNodoFinal = 2;
    s.Tipo = 3;
    s.Diámetro = 0.3f;
    s.Longitud = 40;
    s.Rugosidad = 0.001f;

    EmpaquetaTodo();
    // Without pipes the counts are 0, yet LOS_TUBOS keeps one row.
    EXPECT_EQ(a.NUMTUB, 0);
    EXPECT_EQ(a.NUMMELESD, 0);
    EXPECT_EQ(a.NUMMELESR, 0);
    EXPECT_EQ(a.DIMPSING, 0);
    EXPECT_EQ(a.LOS_TUBOS.Filas(), 1);
    const float bomba[12] = {3, 1, 0.2f, 0, 0, 0, 5000, 2, -100, 2, 40, 1};
    for (int k = 1; k <= 12; ++k)
        EXPECT_FLOAT_EQ(a.LAS_BOMBAS(1, k), bomba[k - 1]) << k;
    // Worked heads: V0 adds the elevation of its end, 15 + 20 = 35; V1 that of its start, 25 + 5 =
    // 30; V2 passes 0.03 as it is.
    EXPECT_FLOAT_EQ(a.LAS_VALVULAS(1, 10), 35.0f);
    EXPECT_FLOAT_EQ(a.LAS_VALVULAS(2, 10), 30.0f);
    EXPECT_FLOAT_EQ(a.LAS_VALVULAS(3, 10), 0.03f);
    EXPECT_EQ(a.LAS_VALVULAS(2, 11), 2.0f);
    EXPECT_EQ(a.LAS_VALVULAS(3, 12), 2.0f);
    EXPECT_EQ(a.LAS_VALVULAS(1, 9), 10.0f);
    EXPECT_EQ(a.LAS_VALVULAS(1, 7), 0.001f);
    // The ends 2 and 4 are N2 and E2, because the two junctions take numbers 1 and 2 and the
    // reservoirs 3 and 4.
    const float elesk[13] = {2, 4, 0.3f, 0, 0, 0, 0.001f, 0, 40, 0.001f, 0, 0, 3};
    for (int k = 1; k <= 13; ++k)
        EXPECT_FLOAT_EQ(a.LOS_ELESK(1, k), elesk[k - 1]) << k;
}

// A lateral with n sub-nodes takes n + 2 rows of nodes, both ends included, and n + 1 stretches.
// With 2 and 3 sub-nodes that makes 4 + 5 = 9 nodes and 3 + 4 = 7 stretches.
TEST_F(Empaquetado, DripLateralsWithTwoAndThreeSubNodes) {
    const int e = Embalse("E1", 60);
    const int c1 = ConsumoConocido("C1", 1, 0.001f);
    const int c2 = ConsumoConocido("C2", 2, 0.001f);
    Gotero("G1", T::Embalse, e, T::NodoConsumoConocido, c1, 2);
    Gotero("G2", T::Embalse, e, T::NodoConsumoConocido, c2, 3, 80);

    EmpaquetaTodo();
    EXPECT_EQ(a.PARAM_A[20], 2);
    EXPECT_EQ(a.PARAM_A[21], 9);
    EXPECT_EQ(a.PARAM_A[22], 7);
    EXPECT_EQ(Calculo::PrimerSubnodoRuta(2), 5);
    EXPECT_EQ(Calculo::UltimoSubnodoRuta(2), 9);
    // After the two end nodes come the first and last stretch, 1 to 3 and then 4 to 7, and in
    // columns 5 and 7 the first and last row of nodes, 1 to 4 and then 5 to 9. The length closes
    // the row.
    const float cruta1[9] = {1, 2, 1, 3, 1, 0, 4, 0, 50};
    const float cruta2[9] = {1, 3, 4, 7, 5, 0, 9, 0, 80};
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(a.LOS_CRUTA(1, k), cruta1[k - 1]) << k;
        EXPECT_EQ(a.LOS_CRUTA(2, k), cruta2[k - 1]) << k;
    }
    // Each lateral repeats its end nodes in its own rows, so the reservoir's 60 appears twice, at
    // rows 1 and 5.
    const float cotas[9] = {60, 1, 2, 1, 60, 1, 2, 3, 2};
    for (int i = 1; i <= 9; ++i) {
        EXPECT_EQ(a.NODOS_CR(i, 3), cotas[i - 1]) << i;
        EXPECT_EQ(a.NODOS_CR(i, 1), 0.0f);
    }
    // Stretch 2 of the second lateral: ELEM_CR row 5.
    const auto& s = r.ConsumosEnRuta[2].Subelementos[2];
    const float fila[6] = {s.CoefEmisor, s.EspacioEmisores, s.ExpEmisor, s.DiametroInterior, 0, s.Longitud};
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(a.ELEM_CR(5, k), fila[k - 1]) << k;
}

TEST_F(Empaquetado, DripLateralWithoutSubNodes) {
    const int e = Embalse("E1", 60);
    const int c1 = ConsumoConocido("C1", 1, 0.001f);
    Gotero("G1", T::Embalse, e, T::NodoConsumoConocido, c1, 0);
    EmpaquetaTodo();
    EXPECT_EQ(a.PARAM_A[21], 2);
    EXPECT_EQ(a.PARAM_A[22], 1);
    // Results: one stretch, loss Hs - He.
    r.NodosConsumoConocido[c1].AltPiezCalc = 55;
    // Flows written by hand where the solver would leave them. What the lateral emits is the
    // difference between entry and exit, 0.004 - 0.001 = 0.003, and the velocity is taken from the
    // entry flow.
    a.NODOS_CR(1, 2) = 0.004f;
    a.NODOS_CR(2, 2) = 0.001f;
    Calculo::RecogeResultadosElementos();
    const auto& g = r.ConsumosEnRuta[1];
    EXPECT_FLOAT_EQ(g.Subelementos[1].PerdidaCargaCalc, 5.0f);
    EXPECT_FLOAT_EQ(g.Subelementos[1].CaudalEntrada, 0.004f);
    EXPECT_FLOAT_EQ(g.Subelementos[1].CaudalSalida, 0.001f);
    EXPECT_FLOAT_EQ(g.PérdidaCarga, 5.0f);
    EXPECT_FLOAT_EQ(g.CaudalEmitido, 0.003f);
    EXPECT_FLOAT_EQ(g.Subelementos[1].VelocidadCalc, 0.004f / (0.0136f * 0.0136f * 3.14159f / 4.0f));
}

TEST_F(Empaquetado, DripLateralResultsAlongTheSubNodes) {
    const int e = Embalse("E1", 60);
    const int c1 = ConsumoConocido("C1", 1, 0.001f);
    Gotero("G1", T::Embalse, e, T::NodoConsumoConocido, c1, 2);
    r.NodosConsumoConocido[c1].AltPiezCalc = 40;
    EmpaquetaTodo();
    // rows: start, sub-node 1 (elevation 1), sub-node 2 (elevation 2), end
    const float p[4] = {0, 30, 20, 0}, q[4] = {0.009f, 0.006f, 0.003f, 0.001f};
    for (int i = 1; i <= 4; ++i) {
        a.NODOS_CR(i, 1) = p[i - 1];
        a.NODOS_CR(i, 2) = q[i - 1];
    }
    Calculo::RecogeResultadosElementos();
    const auto& g = r.ConsumosEnRuta[1];
    EXPECT_FLOAT_EQ(g.Subnodos[1].PresionCalc, 30);
    EXPECT_FLOAT_EQ(g.Subnodos[2].CaudalCalc, 0.003f);
    EXPECT_FLOAT_EQ(g.Subelementos[1].PerdidaCargaCalc, 60 - 31.0f);
    EXPECT_FLOAT_EQ(g.Subelementos[2].PerdidaCargaCalc, 31.0f - 22.0f);
    // A rise in head along a stretch keeps its negative sign, so the three losses, 29, 9 and -18,
    // add up to the 20 between both ends.
    EXPECT_FLOAT_EQ(g.Subelementos[3].PerdidaCargaCalc, 22.0f - 40.0f);
    EXPECT_FLOAT_EQ(g.Subelementos[2].CaudalEntrada, 0.006f);
    EXPECT_FLOAT_EQ(g.Subelementos[2].CaudalSalida, 0.003f);
    EXPECT_FLOAT_EQ(g.Subelementos[3].CaudalEntrada, 0.003f);
    EXPECT_FLOAT_EQ(g.Subelementos[3].CaudalSalida, 0.001f);
    EXPECT_FLOAT_EQ(g.CaudalEmitido, 0.008f);
    EXPECT_FLOAT_EQ(g.PérdidaCarga, 20.0f);
}

// Pipes of a diameter group leave LOS_TUBOS for LOS_MELESD, where the rows are sorted by group for
// the solver and put back in pipe order afterwards. The lengths of 100 to 400 tell which pipe a
// row belongs to.
TEST_F(Empaquetado, DiameterGroupsTwoOneTwoAreReorderedAndPutBack) {
    const int e = Embalse("E1", 60);
    const int j = Union("N1", 0);
    for (int i = 1; i <= 4; ++i)
        Tubo("T" + std::to_string(i), T::Embalse, e, T::NodoUnion, j, 100.0f * i);
    r.Conducciones[1].GrupoDiseñoInverso = 2;
    r.Conducciones[2].GrupoDiseñoInverso = 1;
    r.Conducciones[3].GrupoDiseñoInverso = 0;
    r.Conducciones[4].GrupoDiseñoInverso = 2;
    r.NumGruposDiametro = 2;
    // A stored count that no pipe backs up: the packing counts the groups in use and resets this
    // one to 0.
    r.NumGruposRugosidad = 1;

    EmpaquetaTodo();
    EXPECT_EQ(a.NUMTUB, 1);
    EXPECT_EQ(a.NUMMELESD, 3);
    EXPECT_EQ(a.PARAM_A[18], 2);
    EXPECT_EQ(a.PARAM_A[19], 0); // no roughness group in use
    EXPECT_EQ(r.NumGruposRugosidad, 0);
    ASSERT_EQ(a.SGELESD.Ultimo(), 2);
    // The row where each group starts after sorting, not its size: group 1 at row 1, group 2 at
    // row 2. The roughness test below, with two pipes in one group, also expects 1.
    EXPECT_EQ(a.SGELESD[1], 1);
    EXPECT_EQ(a.SGELESD[2], 2);
    EXPECT_EQ(a.LOS_MELESD(1, 7), 0.0001f);
    const MatrizF antes = a.LOS_MELESD;

    Calculo::OrdenaGruposDiametro();
    EXPECT_EQ(a.LOS_MELESD(1, 9), 200.0f); // group 1's pipe first
    EXPECT_EQ(a.LOS_MELESD(2, 9), 100.0f); // then group 2 in pipe order
    EXPECT_EQ(a.LOS_MELESD(3, 9), 400.0f);
    Calculo::RestituyeFilasDiametro();
    EXPECT_EQ(a.LOS_MELESD, antes);

    // The solved diameters come back to their pipes.
    Calculo::OrdenaGruposDiametro();
    for (int i = 1; i <= 3; ++i)
        a.LOS_MELESD(i, 3) = i <= 1 ? 0.15f : 0.25f;
    Calculo::RestituyeFilasDiametro();
    Calculo::RecogeResultadosElementos();
    EXPECT_EQ(r.Conducciones[1].DiametroInterior, 0.25f);
    EXPECT_EQ(r.Conducciones[2].DiametroInterior, 0.15f);
    EXPECT_EQ(r.Conducciones[3].DiametroInterior, 0.2f);
    EXPECT_EQ(r.Conducciones[4].DiametroInterior, 0.25f);
}

TEST_F(Empaquetado, OneGroupIsNotReorderedAndStaleCountsAreReset) {
    const int e = Embalse("E1", 60);
    const int j = Union("N1", 0);
    Tubo("T1", T::Embalse, e, T::NodoUnion, j);
    Tubo("T2", T::Embalse, e, T::NodoUnion, j);
    // The sign tells the two designs apart: a positive number is a diameter group, a negative one
    // a roughness group, and 0 leaves the pipe out of both.
    r.Conducciones[1].GrupoDiseñoInverso = -1;
    r.Conducciones[2].GrupoDiseñoInverso = -1;
    r.NumGruposDiametro = 2; // stored, but no pipe in a diameter group
    r.NumGruposRugosidad = 1;
    EmpaquetaTodo();
    EXPECT_EQ(a.PARAM_A[18], 0);
    EXPECT_EQ(r.NumGruposDiametro, 0);
    EXPECT_EQ(a.PARAM_A[19], 1);
    ASSERT_EQ(a.SGELESR.Ultimo(), 1);
    EXPECT_EQ(a.SGELESR[1], 1);
    EXPECT_EQ(a.NUMTUB, 0);
    EXPECT_EQ(a.LOS_TUBOS, MatrizF(1, 12)); // one row of zeros
    Calculo::OrdenaGruposRugosidad();
    // An empty order means that nothing was moved: the rows of a single group are already
    // together.
    EXPECT_EQ(a.OrdenFilasRugosidad.Ultimo(), 0);
}

// Results are typed into the solver's matrices and collected, so each value shows which column
// feeds which field and how it is cleaned on the way.
TEST_F(Empaquetado, ResultsBackZeroNegligibleValuesAndComputePumpPower) {
    const int e = Embalse("E1", 60);
    const int j = Union("N1", 0);
    Tubo("T1", T::Embalse, e, T::NodoUnion, j);
    Bomba("B1", T::Embalse, e, T::NodoUnion, j, -100, 0, 40);
    auto& b = r.Bombas[1];
    b.DatosCurva[8] = 1;
    b.DatosCurva[9] = 10;
    b.DatosCurva[10] = 100;
    Valvula("V1", T::Embalse, e, T::NodoUnion, j, 0, 10);
    r.ReservaReal = 0; // no threshold in the file: 0.000001
    EmpaquetaTodo();
    // Below the threshold of 0.000001 in magnitude a result becomes 0, as this one does. The -2e-6
    // on the next line is larger in size and survives with its sign.
    a.LOS_TUBOS(1, 4) = 5e-7f;
    a.LOS_TUBOS(1, 5) = -2e-6f;
    a.LOS_TUBOS(1, 6) = 3.0f;
    a.LOS_TUBOS(1, 7) = 1234;
    a.LOS_TUBOS(1, 8) = 1;
    a.LAS_BOMBAS(1, 4) = 0.1f;
    // The state comes back as a single and is rounded to the nearest whole number, so 2.6 becomes
    // 3.
    a.LAS_VALVULAS(1, 11) = 2.6f;
    a.LAS_VALVULAS(1, 4) = 9e-7f;
    Calculo::RecogeResultadosElementos();
    const auto& c = r.Conducciones[1];
    EXPECT_EQ(c.CaudalCalc, 0.0f);
    EXPECT_EQ(c.Velocidad, -2e-6f);
    EXPECT_EQ(c.PérdidaCarga, 3.0f);
    EXPECT_EQ(c.Reynolds, 1234.0f);
    EXPECT_EQ(c.Rama, 1.0f);
    // Power is a quadratic in the flow with its constant at index 8: 1 + 10 x 0.1 + 100 x 0.01 =
    // 3.
    EXPECT_FLOAT_EQ(b.Potencia, 100 * 0.01f + 10 * 0.1f + 1);
    EXPECT_EQ(r.ValvulasRegulacion[1].Estado, 3);
    EXPECT_EQ(r.ValvulasRegulacion[1].Caudal, 0.0f);
}

TEST_F(Empaquetado, NodeResultsBack) {
    Union("N1", 1);
    Embalse("E1", 60);
    auto& dc = r.NodosDobleCondicion[++r.NumNodosDobleCondicion];
    dc.Cota = 7;
    dc.AlturaPresión = 20;
    r.NodosSinCondicion[++r.NumNodosSinCondicion].Cota = 2;
    Hidrante("H1", 3, 0.01f);
    Calculo::EmpaquetaNodos();
    // Head and consumption of a double-condition node are both given data, so collecting the
    // results must leave it untouched even though its row, the third, is overwritten below.
    const RegNodoDobleCondicion antes = dc;
    for (int k = 1; k <= 4; ++k) {
        // The values encode the row number, so a result taken from the wrong row is recognised at
        // once: the node without condition is row 4 and must get 40 and 0.4.
        a.NODOS(k, 2) = 10.0f * k;
        a.NODOS(k, 3) = 0.1f * k;
    }
    a.HIDR_REG(1, 1) = 33;
    a.HIDR_REG(1, 2) = 0.011f;
    Calculo::RecogeResultadosNodos();
    EXPECT_EQ(r.NodosUnion[1].AlturaPiezomCalc, 10.0f);
    EXPECT_EQ(r.Embalses[1].ConsumoCalc, 0.2f);
    EXPECT_EQ(dc, antes);
    EXPECT_EQ(r.NodosSinCondicion[1].AltPiezCalc, 40.0f);
    EXPECT_EQ(r.NodosSinCondicion[1].ConsumoCalc, 0.4f);
    EXPECT_EQ(r.Hidrantes[1].AltPiezCalc, 33.0f);
    EXPECT_EQ(r.Hidrantes[1].ConsumoCalc, 0.011f);
}

TEST_F(Empaquetado, HeadsPressuresAndCavitation) {
    const int j = Union("N1", 10);
    r.NodosUnion[j].AlturaPiezomCalc = 14;
    const int e = Embalse("E1", 60);
    auto& b = r.Balsas[++r.NumBalsas];
    b.Cota = 100;
    b.NivInicial = 2;
    b.NivActual = 3;
    // AlturaNodo uses the initial level, 100 + 2, and AlturaNodoActual the present one, 100 + 3.
    // The pressure of a pond is its present level.
    EXPECT_EQ(Calculo::AlturaNodo(T::Balsa, 1), 102.0f);
    EXPECT_EQ(Calculo::AlturaNodoActual(T::Balsa, 1), 103.0f);
    EXPECT_EQ(Calculo::PresionNodo(T::Balsa, 1), 3.0f);
    EXPECT_EQ(Calculo::PresionNodo(T::NodoUnion, j), 4.0f);
    EXPECT_EQ(Calculo::PresionNodo(T::Embalse, e), 0.0f);

    // The pump draws from the junction, whose pressure of 14 - 10 = 4 is the suction pressure in
    // the comparison below.
    Bomba("B1", T::NodoUnion, j, T::Embalse, e, -100, 0, 40);
    auto& p = r.Bombas[1];
    EXPECT_FALSE(Calculo::CavitaBomba(1)); // no NPSH curve
    p.Caudal = 0.1f;
    p.DatosCurva[1] = 2;
    p.DatosCurva[3] = 500; // NPSHr = 2 + 500 * 0.01 = 7
    ajustes().presiondevapor = 0.24f;
    EXPECT_FALSE(Calculo::CavitaBomba(1)); // available 4 + 10.339 - 0.24
    p.DatosCurva[3] = 1300;                // 15 > 14.099
    EXPECT_TRUE(Calculo::CavitaBomba(1));
}

} // namespace
