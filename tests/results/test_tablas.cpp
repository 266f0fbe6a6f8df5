/*
 * Checks the results listings as text: a sample network is poured into the node grid `rN` and the
 * element grid `rE`, and cells, row counts, row order and the two status lines are compared with
 * literal strings. Both grids start with two heading rows, so data begins at row 2 and expected
 * row counts carry a `+ 2`. The fill functions also read hooks from the shared `EntornoTablas()`,
 * which the fixture resets before and after its tests. The last tests cover the sorting, the
 * filter dialog's controller and the number formats without that fixture.
 */
#include "Mascaras.h"
#include "RedResultados.h"
#include "TablasResultados.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <map>

using namespace ombrex;
using namespace ombrex::Resuls;
using Fila = std::vector<std::string>;

namespace {

Filtro Todos() {
    Filtro f;
    f.fill(1);
    return f;
}

// Padding to `AnchoId` matches how the grids store labels. The stretch labels such as "GOT1 r1"
// are expected unpadded, so they are written as plain literals.
std::string Id(const std::string& s) {
    return texto::Rellena(s, AnchoId);
}

// The data rows by label.
std::map<std::string, Fila> PorEtiqueta(const Rejilla& g) {
    std::map<std::string, Fila> m;
    // Rows sharing a label would collapse into one map entry, so tests that care about the number
    // of rows assert `NumFilas()` separately.
    for (int f = 2; f < g.NumFilas(); ++f)
        m[g.Filas[static_cast<std::size_t>(f)][0]] = g.Filas[static_cast<std::size_t>(f)];
    return m;
}

// Keeps the grid's own order, which the map above loses; the sorting and filter tests depend on
// it.
std::vector<std::string> Etiquetas(const Rejilla& g) {
    std::vector<std::string> v;
    for (int f = 2; f < g.NumFilas(); ++f)
        v.push_back(g.Celda(f, 0));
    return v;
}

struct Tablas_ : ::testing::Test {
    UiGuion ui;
    Red r = prueba::RedConResultados();
    EstadoPrograma e;
    TablasResultados t;
    void SetUp() override {
        // The hooks outlive a test, so they are cleared first and then given fixed values, which
        // makes the status lines predictable: "37 centésimas" and "5 iteraciones".
        EntornoTablas() = {};
        EntornoTablas().Tiempo = [] { return 37; };
        EntornoTablas().Iteraciones = [] { return 5; };
        e.ModoResultados = 1;
        e.TipoResultados = 1;
    }
    void TearDown() override { EntornoTablas() = {}; }
};

} // namespace

TEST_F(Tablas_, SteadyRowsOfEveryNodeKind) {
    LlenaTablasResultados(t, r, e, Todos());
    ASSERT_EQ(t.rN.NumFilas(), CuentaNodosFiltrados(r, Todos()) + 2);
    EXPECT_EQ(t.rN.Filas[0], (Fila{"Nodo", "Alt. Piez.", "Presión", "Consumo", "Cota"}));
    EXPECT_EQ(t.rN.Filas[1], (Fila{"", "(m)", "(m)", "(m3/s)", "(m)"}));
    const auto m = PorEtiqueta(t.rN);
    const std::map<std::string, Fila> esperado = {
        {Id("TU2"), {Id("TU2"), "130,5", "30,5", "0", "100"}},
        {Id("TU10"), {Id("TU10"), "85,25", "-4,75", "0", "90"}},
        {Id("EMB1"), {Id("EMB1"), "150", "0", "-0,05", "150"}},
        {Id("emb2"), {Id("emb2"), "142,5", "0", "-0,01", "140"}},
        {Id("PR1"), {Id("PR1"), "85,0", "35,0", "0,003", "50"}},
        {Id("CC1"), {Id("CC1"), "120,0", "40,0", "0,004", "80"}},
        {Id("H1"), {Id("H1"), "125,1235", "25,1235", "0,012", "100"}},
        {Id("DC1"), {Id("DC1"), "15,0", "5,0", "0,002", "10"}},
        {Id("SC1"), {Id("SC1"), "20,0", "10,0", "0,001", "10"}},
        // An emitter shows its own pipe's label and its elevation as head.
        {Id("EPIPE"), {Id("EPIPE"), "12", "0", "0,0005", "12"}},
    };
    EXPECT_EQ(m, esperado);
    EXPECT_EQ(t.in, "Tiempo de cálculo: 37 centésimas.");
    EXPECT_EQ(t.it, "5 iteraciones.");
}

TEST_F(Tablas_, SteadyRowsOfEveryElementKind) {
    LlenaTablasResultados(t, r, e, Todos());
    EXPECT_EQ(t.rE.Filas[0], (Fila{"Elemento", "N. Inic", "N. Fin", "Long.", "Diám.", "Rugos.", "P. Carga",
                                   "Caudal", "Velocidad"}));
    EXPECT_EQ(t.rE.Filas[1], (Fila{"", "", "", "(m)", "(m)", "", "(m)", "(m3/s)", "(m/s)"}));
    // 3 pipes, 2 pumps, 4 valves, 2 elements, a lateral of 2 sub-nodes with its 3 stretches.
    ASSERT_EQ(t.rE.NumFilas(), 15 + 2);
    // 3 + 2 + 4 + 2 = 11 single rows, plus 1 for the lateral and 3 for its stretches. With 1 as
    // last argument the lateral counts once, giving the 12 of the draw listing.
    EXPECT_EQ(CuentaElementosFiltrados(r, Todos(), 0), 15);
    const auto m = PorEtiqueta(t.rE);
    const std::string a = Id("TU2"), b = Id("TU10");
    // Only a selection of the 15 rows, so the loop below looks up each one instead of comparing
    // whole maps. The lateral's row totals its three equal stretches: 3 x 30 = 90 long and 3 x 360
    // = 1080 l/h.
    const std::map<std::string, Fila> esperado = {
        {Id("TUB1"), {Id("TUB1"), a, b, "250,5", "0,2", "0,0000015", "1,2346", "0,0123", "0,39"}},
        {Id("B1"), {Id("B1"), Id("EMB1"), a, "Bomba", "0,3", "12,35Kw", "-40,5", "0,05", "0,7"}},
        {Id("B2"), {Id("B2"), Id("EMB1"), a, "Bomba", "0,3", "   ", "-40,5", "0,05", "0,7"}},
        {Id("V0"), {Id("V0"), a, b, "VRP", "0,1", "", "2,0", "0,01", "1,2"}},
        {Id("V1"), {Id("V1"), a, b, "VSP", "0,1", "Regulando", "2,0", "0,01", "1,2"}},
        {Id("V2"), {Id("V2"), a, b, "VLQ", "0,1", "Pasiva", "2,0", "0,01", "1,2"}},
        {Id("V3"), {Id("V3"), a, b, "VRP", "0,1", "Cerrada", "2,0", "0,01", "1,2"}},
        // The active element delivers the head its loss shows, as a positive number.
        {Id("KACT"), {Id("KACT"), a, b, "Activo", " ", "Alt.Impul.", "12,3457", "0,02", "0,5"}},
        // "&Ks" chosen (the dialog's default): no length, diameter or roughness.
        {Id("KPAS"), {Id("KPAS"), a, b, "", "", "", "0,5", "0,02", "0,5"}},
        {Id("GOT1"), {Id("GOT1"), a, b, "90", "", "", "0,3704", "1080 l/h", ""}},
        {"GOT1 r1", {"GOT1 r1", "", "", "30", "0,016", "", "0,1235", "360 l/h", "0,5"}},
    };
    for (const auto& [k, v] : esperado) {
        // Stops with the missing label in the message; otherwise `at` would throw without naming
        // it.
        ASSERT_TRUE(m.count(k)) << k;
        EXPECT_EQ(m.at(k), v) << k;
    }
    EXPECT_TRUE(m.count("GOT1 r2") && m.count("GOT1 r3"));
    EXPECT_FALSE(m.count("GOT1 r4"));
}

TEST_F(Tablas_, PumpAfterAnExtendedRunShowsItsEnergyOrThreeBlanks) {
    e.TipoResultados = 2;
    LlenaTablasResultados(t, r, e, Todos());
    const auto m = PorEtiqueta(t.rE);
    // Column 3 reads "Bomba" in the steady listing and holds the energy here. A pump without a
    // figure gets three blanks, not an empty string.
    EXPECT_EQ(m.at(Id("B1"))[3], "1.235Kwh");
    EXPECT_EQ(m.at(Id("B2"))[3], "   ");
}

TEST_F(Tablas_, PassiveElementListsItsDataWhenTheDialogSolvesForAnotherQuantity) {
    // Must be set before the fill, which reads it. `TearDown` removes it, so later tests see the
    // default again.
    EntornoTablas().OpcionKsElesk = [] { return false; };
    LlenaTablasResultados(t, r, e, Todos());
    // Copies the row, because the map it comes from is a temporary that dies at the end of this
    // statement.
    const Fila f = PorEtiqueta(t.rE).at(Id("KPAS"));
    EXPECT_EQ((Fila{f[3], f[4], f[5]}), (Fila{"10", "0,15", "0,001"}));
}

TEST_F(Tablas_, FilterFlagsChooseTheKinds) {
    Filtro ninguno{};
    LlenaTablasResultados(t, r, e, ninguno);
    EXPECT_EQ(t.rN.NumFilas(), 2);
    EXPECT_EQ(t.rE.NumFilas(), 2);
    EXPECT_EQ(t.it, "5 iteraciones.");

    Filtro f{};
    f[5] = 1;  // hydrants
    f[13] = 1; // drip laterals
    // Refills the same `t`; the exact lists below also prove that earlier rows are replaced, not
    // appended to.
    LlenaTablasResultados(t, r, e, f);
    EXPECT_EQ(Etiquetas(t.rN), (std::vector<std::string>{Id("H1")}));
    EXPECT_EQ(Etiquetas(t.rE), (std::vector<std::string>{Id("GOT1"), "GOT1 r1", "GOT1 r2", "GOT1 r3"}));
}

TEST_F(Tablas_, SortIsCaseBlindTextOrderWithTheLateralAboveItsStretches) {
    LlenaTablasResultados(t, r, e, Todos());
    // "emb2" falls between "EMB1" and "EPIPE", where a plain byte comparison would put it last.
    // "TU10" precedes "TU2" because the characters '1' and '2' decide, not the numbers.
    EXPECT_EQ(Etiquetas(t.rN),
              (std::vector<std::string>{Id("CC1"), Id("DC1"), Id("EMB1"), Id("emb2"), Id("EPIPE"), Id("H1"),
                                        Id("PR1"), Id("SC1"), Id("TU10"), Id("TU2")}));

    // Eleven stretches sort as text below their lateral: r1, r10, r11, r2 ...
    auto& g = r.ConsumosEnRuta[1];
    // The count and both arrays change together: a lateral of n sub-nodes has n + 1 stretches,
    // here 10 and 11.
    g.NumSubnodos = 10;
    g.Subnodos.Redimensiona(10);
    g.Subelementos.Redimensiona(11);
    Filtro f{};
    f[13] = 1;
    LlenaTablasResultados(t, r, e, f);
    std::vector<std::string> esperado = {Id("GOT1"), "GOT1 r1", "GOT1 r10", "GOT1 r11"};
    for (int j = 2; j <= 9; ++j)
        esperado.push_back("GOT1 r" + std::to_string(j));
    EXPECT_EQ(Etiquetas(t.rE), esperado);
}

TEST(OrdenaRejilla, BlanksBeforeDigitsBeforeLettersAndEveryRowSurvives) {
    Rejilla g{2, {{"t", "u"}, {"", ""}, {"b", "1"}, {"A", "2"}, {"1", "3"}, {" x", "4"}, {"a", "5"}}};
    OrdenaRejilla(g);
    std::vector<std::string> c0, c1;
    for (int f = 2; f < g.NumFilas(); ++f) {
        c0.push_back(g.Celda(f, 0));
        c1.push_back(g.Celda(f, 1));
    }
    // "a" and "A" compare equal, so their order is left open: positions 2 and 3 are checked in
    // upper case only.
    EXPECT_EQ((std::vector<std::string>{c0[0], c0[1], c0[4]}), (std::vector<std::string>{" x", "1", "b"}));
    EXPECT_EQ(texto::Mayusculas(c0[2]), "A");
    EXPECT_EQ(texto::Mayusculas(c0[3]), "A");
    // Sorted because that tie may fall either way; what matters is that each row's second cell is
    // still there once.
    std::sort(c1.begin(), c1.end());
    EXPECT_EQ(c1, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(g.Celda(0, 0), "t"); // the fixed rows stay
}

TEST_F(Tablas_, DrawStatisticsListing) {
    e.ModoCalculo = 1;
    // The second argument picks the statistic: 0 maximum, 1 mean, 2 minimum, and -1 the one
    // currently shown.
    LlenaTablasSorteo(t, 1, r, Todos());
    EXPECT_EQ(t.in, "");
    EXPECT_EQ(t.it, "Valores medios del sorteo encadenado.");
    EXPECT_EQ(CuentaElementosFiltrados(r, Todos(), 1), 12);
    ASSERT_EQ(t.rE.NumFilas(), 12 + 2); // the lateral gives one row
    const auto n = PorEtiqueta(t.rN);
    EXPECT_EQ(n.at(Id("H1")), (Fila{Id("H1"), "125,0", "25,0", "0,01", "100"}));
    EXPECT_EQ(n.at(Id("CC1")), (Fila{Id("CC1"), "120,0", "40,0", "0", "80"}));
    EXPECT_EQ(n.at(Id("TU2")), (Fila{Id("TU2"), "100,0", "0,0", "0", "100"}));
    EXPECT_EQ(n.at(Id("EMB1")), (Fila{Id("EMB1"), "150", "0", "-0,02", "150"}));
    EXPECT_EQ(n.at(Id("EPIPE")), (Fila{Id("EPIPE"), "12", "0", "0,0004", "12"}));
    const auto m = PorEtiqueta(t.rE);
    EXPECT_EQ(m.at(Id("B2")),
              (Fila{Id("B2"), Id("EMB1"), Id("TU2"), "Bomba", "0,3", "0,0Kw", " ", "0,0", "0,0"}));
    // The flow is written "1080l/h" here but "1080 l/h" in the results listing; the blank is part
    // of what is compared.
    EXPECT_EQ(m.at(Id("GOT1")),
              (Fila{Id("GOT1"), Id("TU2"), Id("TU10"), "90", "", "", "0,0040", "1080l/h", "0,45"}));
    EXPECT_EQ(m.at(Id("KACT"))[5], "Alt.Impul.");

    LlenaTablasSorteo(t, 0, r, Todos());
    EXPECT_EQ(t.it, "Valores máximos del sorteo encadenado.");
    EXPECT_EQ(PorEtiqueta(t.rN).at(Id("H1")), (Fila{Id("H1"), "130,0", "30,0", "0,02", "100"}));
    LlenaTablasSorteo(t, 2, r, Todos());
    EXPECT_EQ(t.it, "Valores mínimos del sorteo encadenado.");
    EXPECT_EQ(PorEtiqueta(t.rN).at(Id("CC1"))[2], "35,0");
}

TEST_F(Tablas_, DrawStatisticFollowsTheLegendChoiceElseTheMean) {
    // No legend hook is set yet, so the mean (1) applies.
    EXPECT_EQ(EstadisticaMostradaTablas(), 1);
    EntornoTablas().EstadisticaElegida = [] { return 0; };
    LlenaTablasSorteo(t, -1, r, Todos());
    EXPECT_EQ(t.it, "Valores máximos del sorteo encadenado.");
}

TEST(ControladorFiltro, FirstLoadingTicksAllThenShowsTheFlags) {
    Filtro f{};
    bool iniciado = false;
    ControladorFiltro c;
    // With `iniciado` false, loading sets the flags as well as the boxes: `f` starts at zero, yet
    // `f[3]` is 1 below before `Acepta` has run.
    c.Carga(f, iniciado);
    EXPECT_TRUE(iniciado);
    for (bool b : c.Casillas)
        EXPECT_TRUE(b);
    c.DesactivaTodos();
    c.Casillas[3] = true;
    EXPECT_EQ(f[3], 1); // the buttons leave the flags alone
    c.Acepta(f);
    EXPECT_EQ(f[3], 1);
    EXPECT_EQ(f[4], 0);
    ControladorFiltro d;
    // `iniciado` is now true, so a new controller takes its boxes from the flags.
    d.Carga(f, iniciado);
    EXPECT_TRUE(d.Casillas[3]);
    EXPECT_FALSE(d.Casillas[0]);
}

TEST(Mascaras, PicturesOfTheListing) {
    namespace m = ombrex::mascara;
    EXPECT_EQ(m::F0a7(0.0001234f), "0,0001234");
    // At least one decimal is kept and at most seven are shown.
    EXPECT_EQ(m::F0a7(2), "2,0");
    EXPECT_EQ(m::F0000(0.5), "0,5000");
    // The decimal appears only if it survives rounding: 1080.04 loses it, 360.26 becomes 360,3.
    EXPECT_EQ(m::Fa1(1080.04), "1080");
    EXPECT_EQ(m::Fa1(360.26), "360,3");
    // "0,0#": grouped thousands, three digit places, no decimals.
    EXPECT_EQ(m::FMiles(1234567.4), "1.234.567");
    EXPECT_EQ(m::FMiles(5), "005");
    // Rounding comes before grouping, so 999.5 gains its thousands point.
    EXPECT_EQ(m::FMiles(999.5), "1.000");
    EXPECT_EQ(m::FMiles(-2.4), "-002");
    // Rounds to zero and drops the sign, whereas -2.4 keeps it in front of the three digits.
    EXPECT_EQ(m::FMiles(-0.2), "000");
}
