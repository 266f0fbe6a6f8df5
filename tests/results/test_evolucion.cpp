// Time-evolution tables, graphs and exports.
#include "DisenoGrafico.h"
#include "EvolucionFixture.h"
#include "ExportaEvolucion.h"
#include "FicheroSeguro.h"
#include "GraficoEvolucion.h"
#include "TablasEvolucion.h"
#include "Texto.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace ombrex;
using namespace ombrex::evolucion;
using namespace ombrex::prueba;

namespace {

std::string Lee(const fs::path& p) {
    std::string s;
    LeeFicheroEntero(p, s);
    return s;
}

// Ids are stored padded with blanks to ten characters; the headings are trimmed here so that
// expected lists can be written plainly.
std::vector<std::string> Cabeceras(const Rejilla& g) {
    std::vector<std::string> v;
    for (int c = 0; c < g.Cols; ++c)
        v.push_back(texto::Recorta(g(0, c)));
    return v;
}

// Starts at row 1 because row 0 holds the headings. Cells come back untrimmed, as the table has
// them.
std::vector<std::string> Columna(const Rejilla& g, int c) {
    std::vector<std::string> v;
    for (int r = 1; r < g.Rows; ++r)
        v.push_back(g(r, c));
    return v;
}

// Only the pond carries results.
void SoloBalsas(Red& r) {
    // Setting the counts to 0 is enough to hide these kinds; their arrays keep the items.
    r.NumNodosUnion = r.NumHidrantes = r.NumNodosConsumoConocido = r.NumNodosPresionRegulada = 0;
    r.NumEmisores = r.NumConducciones = r.NumValvulasRegulacion = r.NumBombas = 0;
}

// A tables window over a network and its states file.
struct Ventana {
    Red r = RedEvolucion();
    fs::path carpeta = CarpetaEvolucion();
    FuenteEstados fuente;
    std::unique_ptr<TablasParaGraficos> t;
    explicit Ventana(int instantes = 24, const std::function<void(Red&)>& ajusta = nullptr) {
        // The adjustment comes before the states are written, because the file must match the
        // network's counts. A test that changes a count afterwards gets a file the tables refuse;
        // flags such as Seleccionado may be changed later.
        if (ajusta) ajusta(r);
        fuente = EscribeInstantes(r, carpeta / "dfg251.tmp", instantes);
    }
    // Builds a new tables object over r and loads it, with the source, interval and bands set
    // before Carga. The reference returned is good until the next Abre or the end of the Ventana,
    // which owns the object.
    TablasParaGraficos& Abre() {
        t = std::make_unique<TablasParaGraficos>(r);
        t->Fuente = fuente;
        t->TextoIntervalo = "15";
        t->UnidadIntervalo = "Minutos";
        // The tables hold a pointer to the window's own bands, so a test can change v.bandas
        // before or after Abre and the change is seen.
        t->Bandas = &bandas;
        t->Carga();
        return *t;
    }
    RegBandasAlarma bandas;
};

} // namespace

// ---------------------------------------------------------------- graph object

TEST(GraficoEvolucion, ColumnLettersRunToTheWidestSheet) {
    // Letters count from A = 1 with no zero digit, which is why 26 is Z and 27 is AA. XFD is 24 *
    // 676 + 6 * 26 + 4 = 16384, and a number outside 1 to 16384 gives an empty text.
    const std::pair<int, const char*> casos[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
                                                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"},
                                                 {0, ""},    {16385, ""}};
    for (const auto& [n, l] : casos)
        EXPECT_EQ(LetraColumna(n), l) << n;
    OmbrexGraph g;
    g.NumeroDeSeries = 28;
    g.NumeroDeIntervalos = 25;
    // Series are columns and intervals are rows: 28 is 26 + 2, so AB, and the last row is 25.
    EXPECT_EQ(g.RangoExcel(), "a1:AB25");
}

TEST(GraficoEvolucion, OptimisationDividesByThePowerAboveTheLargestValueAndRestores) {
    struct Caso {
        std::vector<float> valores;
        double factor;
        const char* titulo;
    };
    // The largest value is taken with its sign and its size then sets the power: of -300 and -40
    // it is -40, so the factor is 100 and not 1000. Factor 1, which also covers all zeros, leaves
    // the title without a suffix.
    const Caso casos[] = {{{120, 3}, 1000, "Presión (x1000)"},
                          {{-300, -40}, 100, "Presión (x100)"},
                          {{0.5f, 0.2f}, 1, "Presión"},
                          {{0, 0}, 1, "Presión"},
                          {{0.03f, 0.01f}, 0.1, "Presión (x0,1)"},
                          {{-5, -10}, 10, "Presión (x10)"}};
    for (const Caso& c : casos) {
        OmbrexGraph g;
        g.NumeroDeSeries = 2;
        g.NumeroDeIntervalos = static_cast<int>(c.valores.size());
        g.Dimensiona();
        g.AsignaTitulo(2, "Presión");
        for (int i = 1; i <= g.NumeroDeIntervalos; ++i) {
            // Series 1 holds the time labels as text, so the values and their factor start at
            // series 2.
            g.AsignaDato(i, 1, std::string("08:00:00"));
            g.AsignaDato(i, 2, c.valores[static_cast<std::size_t>(i - 1)]);
        }
        // The call is a switch: the first one scales the data and extends the title, the second
        // one below brings both back.
        g.Optimizacion();
        EXPECT_TRUE(g.Optimizado);
        EXPECT_DOUBLE_EQ(g.Factor(2), c.factor) << c.titulo;
        EXPECT_EQ(g.ObtieneTitulo(2), c.titulo);
        double v;
        ASSERT_TRUE(EsNumero(g.ObtieneDato(1, 2), v));
        EXPECT_NEAR(v, c.valores[0] / c.factor, 1e-6);
        EXPECT_EQ(std::get<std::string>(g.ObtieneDato(1, 1)), "08:00:00"); // labels never scaled
        g.Optimizacion();
        EXPECT_FALSE(g.Optimizado);
        EXPECT_EQ(g.ObtieneTitulo(2), "Presión");
        ASSERT_TRUE(EsNumero(g.ObtieneDato(1, 2), v));
        EXPECT_NEAR(v, c.valores[0], 1e-4);
    }
}

TEST(GraficoEvolucion, TextFileHasOneLinePerIntervalAndGapsStayEmpty) {
    UiGuion ui;
    OmbrexGraph g;
    g.NumeroDeSeries = 3;
    g.NumeroDeIntervalos = 3;
    g.Dimensiona();
    // The title is set to show that it stays out of the file, which holds data lines alone.
    g.AsignaTitulo(2, "no se escribe");
    for (int i = 1; i <= 3; ++i) {
        g.AsignaDato(i, 1, "0" + std::to_string(i) + ":00:00");
        g.AsignaDato(i, 2, 12.5f * static_cast<float>(i));
    }
    // Series 3 gets a value in the first interval and nothing in the other two. Those lines must
    // still end with its tab, or the columns of the file would no longer line up.
    g.AsignaDato(1, 3, -0.25f);
    const fs::path f = CarpetaEvolucion() / "g.txt";
    ASSERT_TRUE(g.GuardaFicheroTexto(f.string()));
    EXPECT_EQ(Lee(f), "01:00:00\t12,5\t-0,25\r\n02:00:00\t25\t\r\n03:00:00\t37,5\t\r\n");
}

// ---------------------------------------------------------------- reading instants

TEST(LecturaInstantes, CaptionLengthsGiveTheirLabels) {
    // The words before the label vary ("a las", "a", "a los"), so the length of the caption
    // decides where the label begins. The lengths noted here count "í" as one character. A caption
    // of no known length gives an empty label.
    const std::pair<std::string, std::string> casos[] = {
        {"Estado de la red a las 08:15:00", "08:15:00"},                   // 31
        {"Estado de la red a 1 día, 08:15:00", "1 día, 08:15:00"},         // 34
        {"Estado de la red a los 3 días, 08:15:00", "3 días, 08:15:00"},   // 39
        {"Estado de la red a los 12 días, 08:15:00", "12 días, 08:15:00"}, // 40
        {"corto", ""}};
    for (const auto& [c, e] : casos)
        EXPECT_EQ(EtiquetaInstante(c), e) << c;
}

TEST(LecturaInstantes, ABadStatesFileGivesOneMessageLeavesNoTableAndTheNetworkAlone) {
    Ventana v(3);
    const std::string bueno = Lee(v.fuente.Ruta);
    // Not const, because the last case changes the network on purpose and needs a new copy to
    // compare with.
    Red antes = v.r;
    auto prueba = [&](const std::string& contenido, const std::string& caso) {
        // The stream is a temporary and closes at the end of the statement, so the whole content
        // is on disk before Carga reads it.
        std::ofstream(v.fuente.Ruta, std::ios::binary | std::ios::trunc) << contenido;
        // A new UiGuion for each content starts with no messages, so one entry in dichos means one
        // message for this file.
        UiGuion ui;
        TablasParaGraficos t(v.r);
        t.Fuente = v.fuente;
        t.Carga();
        EXPECT_EQ(ui.dichos.size(), 1u) << caso;
        EXPECT_EQ(ui.Ultimo(), Alarmas::MensajeEstadoAjeno) << caso;
        EXPECT_TRUE(t.FicheroErroneo) << caso;
        // A file cut in a late instant must not leave the rows read before the cut.
        EXPECT_EQ(t.Tabla.Rows, 0) << caso;
        EXPECT_TRUE(MismaRed(v.r, antes)) << caso;
    };
    // Cuts fall at every byte near both ends of the file, where fewer than 200 bytes lie before or
    // after the cut, and at every 97th byte between. The first cut leaves an empty file, and the
    // complete file is not reached.
    for (std::size_t n = 0; n < bueno.size(); n += (n < 200 || bueno.size() - n < 200) ? 1 : 97)
        prueba(bueno.substr(0, n), "cut at " + std::to_string(n));
    // The same bytes read against a network with another junction count.
    std::ofstream(v.fuente.Ruta, std::ios::binary | std::ios::trunc) << bueno;
    // The file was written for three junctions. Its bytes are sound, so the refusal here can come
    // from the count alone.
    v.r.NumNodosUnion = 2;
    antes = v.r;
    prueba(bueno, "other counts");
}

// ---------------------------------------------------------------- building the tables

TEST(TablasEvolucion, PressureOverThreeJunctionsAndTwoHydrants) {
    // Without the known-consumption and regulated-pressure nodes, the pressure table has one
    // column of labels, three junctions and two hydrants: six columns, and 24 instants below the
    // headings.
    Ventana v(24, [](Red& r) {
        r.NumNodosConsumoConocido = 0;
        r.NumNodosPresionRegulada = 0;
    });
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    EXPECT_EQ(t.Combo1, (std::vector<std::string>{"Presión", "Altura Piez.", "Consumo", "Velocidad", "Caudal",
                                                  "Nivel", "Pérdida Carga"}));
    // Abre has already built this table and sorted its columns. Forgetting the last choice makes
    // the next call build it again, so the checks see the columns in the network's order.
    t.UltimaEleccionCombo1.clear();
    ASSERT_TRUE(t.Option2ValueTrue()); // before the column sort
    EXPECT_EQ(t.Tabla.Cols, 6);
    EXPECT_EQ(t.Tabla.Rows, 25);
    EXPECT_EQ(Cabeceras(t.Tabla), (std::vector<std::string>{"Instante", "NU2", "NU1", "nu3", "H1", "H2"}));
    EXPECT_EQ(t.Tabla(0, 1), "NU2       "); // the Id as stored
    EXPECT_EQ(t.Tabla(1, 0), "09:00:00");   // instant 1
    EXPECT_EQ(t.Tabla(1, 1), "31,25");      // 121,25 - 90
    EXPECT_EQ(t.Tabla(24, 4), "54");        // 80 + 24 - 50
    t.OrdenaRejilla();
    // The sort ignores case, so nu3 follows NU2. With case it would follow them too; the mixed
    // list in the header sort test tells the two apart.
    EXPECT_EQ(Cabeceras(t.Tabla), (std::vector<std::string>{"Instante", "H1", "H2", "NU1", "NU2", "nu3"}));
    EXPECT_EQ(t.Tabla(1, 3), "41,5"); // NU1 moved with its column

    // Junction 2 and hydrant 1 flagged: the selection scope.
    Red& r = v.r;
    r.NodosUnion[2].Seleccionado = 1;
    r.Hidrantes[1].Seleccionado = 1;
    // The flags were set after loading, so the form has to be initialised again to take them up.
    t.Inicializacion_formulario();
    EXPECT_TRUE(t.AlcanceSeleccion);
    EXPECT_TRUE(t.Option5Activo);
    EXPECT_FALSE(t.Option3Activo); // no element flagged
    // Junction 2 is NU1, as the network's own order is NU2, NU1, nu3; the two flagged columns come
    // out sorted.
    EXPECT_EQ(Cabeceras(t.Tabla), (std::vector<std::string>{"Instante", "H1", "NU1"}));
}

TEST(TablasEvolucion, ListsByScopeAndKind) {
    // Only ponds carry results.
    Ventana v(2, SoloBalsas);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // A pond has no pressure, velocity, flow or head loss, so those variables are left out of the
    // list.
    EXPECT_EQ(t.Combo1, (std::vector<std::string>{"Altura Piez.", "Consumo", "Nivel"}));

    // Only pipes flagged.
    Ventana w(2);
    // Flagged after the states file was written, which is allowed because a flag changes no count.
    w.r.Conducciones[2].Seleccionado = 1;
    TablasParaGraficos& u = w.Abre();
    EXPECT_FALSE(u.Option1Activo);
    EXPECT_TRUE(u.Option3Activo);
    EXPECT_EQ(u.Combo1, (std::vector<std::string>{"Velocidad", "Caudal", "Pérdida Carga"}));
    EXPECT_EQ(Cabeceras(u.Tabla), (std::vector<std::string>{"Instante", "T2"}));

    // Emitters are listed once, by their own pipe's Id.
    u.EligeAlcance(false);
    u.EligeTipo(TipoTabla::NodoFijo);
    EXPECT_EQ(u.Label1, "Tipo de nodo:");
    EXPECT_EQ(u.Combo1.back(), "Emisores");
    // The last entry is found from the list's size, since its place depends on which kinds the
    // network has.
    u.EligeCombo1(static_cast<int>(u.Combo1.size()) - 1);
    EXPECT_EQ(u.Combo3, (std::vector<std::string>{"TE1       "}));
    EXPECT_EQ(Cabeceras(u.Tabla), (std::vector<std::string>{"Instante", "Consumo"}));
    EXPECT_EQ(u.Tabla(1, 1), "0,0005");
}

TEST(TablasEvolucion, MemoriesSkipASecondBuildUntilAGraphIsDrawn) {
    Ventana v(3);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // A mark no build would write. It shows whether the table was built again, which equal values
    // could not show.
    t.Tabla(1, 1) = "marca";
    t.EligeCombo1(0); // the same entry: nothing is built
    EXPECT_EQ(t.Tabla(1, 1), "marca");
    t.Click(0, 1);
    // Preparing a graph makes the tables forget the last choice, so the same entry chosen next is
    // no longer skipped.
    ASSERT_TRUE(t.PreparaElGrafico());
    t.EligeCombo1(0); // after a graph the same choice builds again
    EXPECT_NE(t.Tabla(1, 1), "marca");
}

TEST(TablasEvolucion, EveryBuildLeavesTheLiveNetworkBitEqual) {
    Ventana v(5);
    // One flagged hydrant opens the tables in the selection scope, so the flags are part of what
    // has to survive.
    v.r.Hidrantes[1].Seleccionado = 1;
    const Red antes = v.r;
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    for (TipoTabla tipo : {TipoTabla::VariableFija, TipoTabla::NodoFijo, TipoTabla::ElementoFijo}) {
        t.EligeTipo(tipo);
        for (int k = 0; k < static_cast<int>(t.Combo1.size()); ++k) {
            // Without this an entry equal to the remembered one would be skipped and its build
            // left untested.
            t.UltimaEleccionCombo1.clear();
            t.EligeCombo1(k);
            for (int j = 0; j < static_cast<int>(t.Combo3.size()); ++j)
                t.EligeCombo3(j);
        }
    }
    // Closing the tables comes before the comparison, so that a change made on leaving would be
    // seen too.
    t.Cancelar();
    EXPECT_TRUE(MismaRed(v.r, antes));
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(TablasEvolucion, FixedTablesTakeEachVariableOfTheItem) {
    Ventana v(2);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    t.EligeTipo(TipoTabla::NodoFijo);
    // The entry is looked up by its text because the list has no fixed positions: kinds without
    // members are missing from it.
    const auto h = std::find(t.Combo1.begin(), t.Combo1.end(), "Hidrantes Reguladores");
    ASSERT_NE(h, t.Combo1.end());
    t.EligeCombo1(static_cast<int>(h - t.Combo1.begin()));
    EXPECT_EQ(t.Label3, "Hidrantes Reguladores");
    EXPECT_EQ(t.Combo3, (std::vector<std::string>{"H1        ", "H2        "}));
    EXPECT_EQ(Cabeceras(t.Tabla),
              (std::vector<std::string>{"Instante", "Presión", "Altura Piez.", "Consumo"}));
    EXPECT_TRUE(t.Tabla.AlineadaAbajo);
    // Choosing a kind shows its first item, H1. Its head is 80 plus the number of the instant and
    // its elevation 50, so the pressures are 31 and 32.
    EXPECT_EQ(Columna(t.Tabla, 1), (std::vector<std::string>{"31", "32"}));
    // Index 1 is the second item, H2, and the table is built again for it.
    t.EligeCombo3(1);
    EXPECT_EQ(Columna(t.Tabla, 3), (std::vector<std::string>{"0,002", "0,004"}));
    // A regulated node repeats its set pressure head.
    const auto p = std::find(t.Combo1.begin(), t.Combo1.end(), "Nodos Presión regulada");
    t.EligeCombo1(static_cast<int>(p - t.Combo1.begin()));
    EXPECT_EQ(Columna(t.Tabla, 1), (std::vector<std::string>{"35", "35"}));
    EXPECT_FALSE(t.Tabla.AlineadaAbajo);
}

// ---------------------------------------------------------------- sorting and selection

TEST(SeleccionColumnas, SelectionKeepsTextOrderAndClicksToggle) {
    Ventana v(2);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // The table is resized by hand so that column 10 exists; its cells play no part here.
    t.Tabla.Dimensiona(3, 12);
    for (int c : {2, 10, 3})
        t.Click(0, c);
    // The numbers are kept as text and in text order, so "10" stands before "2" whatever the order
    // of the clicks. The order of a graph's series follows from this.
    EXPECT_EQ(t.ColsSel, (std::vector<std::string>{"10", "2", "3"}));
    EXPECT_TRUE(t.ColumnaSeleccionadaEn(10));
    t.Click(0, 2);
    EXPECT_EQ(t.ColsSel, (std::vector<std::string>{"10", "3"}));
    EXPECT_FALSE(t.ColumnaSeleccionadaEn(2));
    t.Click(1, 5); // a data cell: nothing
    EXPECT_EQ(t.ColsSel.size(), 2u);
}

TEST(SeleccionColumnas, DoubleClickSortsNumericallyAndKeepsTheSelection) {
    Ventana v(3);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    t.Tabla.Dimensiona(4, 3);
    // Text order would put "10" before "9,75", so these values show that the comma is read as a
    // decimal sign and the cells are compared as numbers.
    const char* valores[] = {"10", "-0,5", "9,75"};
    const char* etiquetas[] = {"a", "b", "c"};
    for (int r = 1; r <= 3; ++r) {
        t.Tabla(r, 0) = etiquetas[r - 1];
        t.Tabla(r, 1) = valores[r - 1];
        t.Tabla(r, 2) = std::string(1, static_cast<char>('d' - r));
    }
    // A double click reaches the table as a Click followed by DobleClick. The first one toggles
    // the column, so DobleClick has to toggle it back before it sorts.
    t.Click(0, 1);  // the click of the gesture selects
    t.DobleClick(); // ... and the double click puts it back
    EXPECT_TRUE(t.ColsSel.empty());
    EXPECT_EQ(Columna(t.Tabla, 1), (std::vector<std::string>{"-0,5", "9,75", "10"}));
    // Whole rows move: the labels follow the values of column 1.
    EXPECT_EQ(Columna(t.Tabla, 0), (std::vector<std::string>{"b", "c", "a"}));
    // This click selects column 2. The next one is the first half of the gesture and removes it,
    // and DobleClick must then bring it back.
    t.Click(0, 2);
    t.Click(0, 2);
    t.DobleClick(); // a text column; was selected before the gesture
    EXPECT_EQ(t.ColsSel, (std::vector<std::string>{"2"}));
    EXPECT_EQ(Columna(t.Tabla, 2), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(SeleccionColumnas, CornerPutsTheSelectionAsideAndItsDoubleClickRestoresIt) {
    Ventana v(4);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // The time labels in their first order, to check at the end that the rows return to it.
    const std::vector<std::string> guardada = Columna(t.Tabla, 0);
    t.Click(0, 2);
    t.Click(0, 3);
    t.Click(0, 1);
    t.DobleClick(); // rows sorted by column 1 (descending heads? no: ascending)
    // The corner's click moves the selection into CopiaColsSel instead of dropping it, which is
    // what its double click takes back.
    t.Click(0, 0);
    EXPECT_TRUE(t.ColsSel.empty());
    EXPECT_FALSE(t.ColumnaSeleccionadaEn(2));
    EXPECT_EQ(t.CopiaColsSel, (std::vector<std::string>{"2", "3"}));
    t.DobleClick();
    EXPECT_EQ(t.ColsSel, (std::vector<std::string>{"2", "3"}));
    EXPECT_TRUE(t.ColumnaSeleccionadaEn(3));
    EXPECT_TRUE(t.CopiaColsSel.empty());
    // The double click on the corner also undoes the row sort.
    EXPECT_EQ(Columna(t.Tabla, 0), guardada);
}

TEST(SeleccionColumnas, HeaderSortIgnoresCaseShortIdsFirstAndTiesAsTheTableSortLeavesThem) {
    Ventana v(2);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    const char* ids[] = {"b         ", "A1        ", "a         ", "X         ", "x         ", "A         "};
    t.Tabla.Dimensiona(2, 7);
    for (int c = 1; c <= 6; ++c) {
        t.Tabla(0, c) = ids[c - 1];
        // Each cell of row 1 holds the column's first position, so the digits read from left to
        // right after the sort tell where each column came from.
        t.Tabla(1, c) = std::to_string(c);
    }
    // Compared without case, the keys in order are a, a, a1, b, x and x. The blank after a short
    // Id sorts before a digit, so both "a" columns precede "A1". The last of each tie goes first:
    // 6 before 3, and 5 before 4.
    t.OrdenaRejilla();
    // Ties ("a"/"A", "X"/"x"): each place takes the last column still holding its key.
    EXPECT_EQ(Columna(t.Tabla, 1)[0] + Columna(t.Tabla, 2)[0] + Columna(t.Tabla, 3)[0] +
                  Columna(t.Tabla, 4)[0] + Columna(t.Tabla, 5)[0] + Columna(t.Tabla, 6)[0],
              "632154");
}

// ---------------------------------------------------------------- graph preparation

TEST(PreparacionGrafico, WarningsForNoSelectionAndForTheLabelField) {
    Ventana v(2);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    const std::string S = "\r\n\n\t";
    // With nothing selected no graph is returned, and the warning comes with one beep.
    EXPECT_FALSE(t.PreparaElGrafico());
    EXPECT_EQ(ui.Ultimo(), "GRÁFICOS :" + S + "*  No existen datos seleccionados." + S +
                               "*  Es necesaria una selección para trazar un gráfico.");
    EXPECT_EQ(ui.pitidos, 1);
    // The heading is overwritten by hand, as this is the text that marks a column as not numeric.
    t.Tabla(0, 2) = "Etiqueta";
    t.Click(0, 2);
    // With the label column alone there is nothing to draw: the call returns no graph and empties
    // the selection.
    EXPECT_FALSE(t.PreparaElGrafico());
    EXPECT_EQ(ui.Ultimo(), "GRÁFICOS :" + S + "*  El campo 'Etiqueta' no es numérico." + S +
                               "*  No se puede trazar ninguna gráfica con él.");
    EXPECT_TRUE(t.ColsSel.empty());
    t.Tabla(0, 2) = "Etiqueta";
    t.Click(0, 2);
    t.Click(0, 1);
    auto g = t.PreparaElGrafico();
    ASSERT_TRUE(g);
    EXPECT_EQ(ui.Ultimo(), "GRÁFICOS :" + S + "*  Existe un campo NO numérico seleccionado." + S +
                               "*  No se realizará ninguna gráfica con el campo 'Etiqueta'.");
    // The label column was dropped and column 1 remains, so the graph has the time labels as
    // series 1 and one series of values.
    EXPECT_EQ(g->NumeroDeSeries, 2);
}

TEST(PreparacionGrafico, SeriesInTextOrderWithTitlesUnitsAndFootnote) {
    Ventana v(3);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // "Presión" sorted: CC1 H1 H2 NU1 NU2 nu3 PR1.
    t.Click(0, 4);
    // Column 4 is NU1 and column 5 is NU2, counting the time labels as column 0.
    t.Click(0, 5);
    auto g = t.PreparaElGrafico();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TituloGrafico, "Presión (m)");
    // The title is the trimmed Id with one blank after it. The alarm bands look titles up with
    // that blank, so removing it changes which bands they find.
    EXPECT_EQ(g->ObtieneTitulo(2), "NU1 ");
    EXPECT_EQ(g->ObtieneTitulo(3), "NU2 ");
    EXPECT_EQ(g->NumeroDeIntervalos, 3);
    EXPECT_EQ(std::get<std::string>(g->ObtieneDato(1, 1)), "09:00:00");
    EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(1, 2)), 41.5f);
    EXPECT_EQ(g->NotaAlPie, "El tiempo entre dos intervalos consecutivos es de 15 Minuto/s.");
    // The footnote is built from the current fields at each call, so a new interval shows without
    // preparing the graph again.
    t.TextoIntervalo = "1";
    t.UnidadIntervalo = "Días";
    EXPECT_EQ(t.NotaAlPie(), "El tiempo entre dos intervalos consecutivos es de 1 Día/s.");
    // Most units lose their last letter and gain "/s", as in "Día/s". This one has a wording of
    // its own, because its plural is in the first word.
    t.UnidadIntervalo = "Cuartos de hora";
    EXPECT_EQ(t.NotaAlPie(), "El tiempo entre dos intervalos consecutivos es de 1 cuarto/s de hora.");
    // A run whose last instant came sooner (a pond ran dry 71,3 s into it).
    t.TextoIntervalo = "15";
    t.UnidadIntervalo = "Minutos";
    // A value other than 0 adds the second line, with its seconds rounded to one decimal: 71.26
    // becomes 71,3.
    t.UltimoIntervalo = 71.26f;
    EXPECT_EQ(t.NotaAlPie(), "El tiempo entre dos intervalos consecutivos es de 15 Minuto/s.\nEl último instante "
                             "llegó antes: 71,3 segundos después del anterior.");
    t.UltimoIntervalo = 0;

    // Columns 2, 10 and 3 of a wide table give series 10, 2, 3.
    t.Tabla.Dimensiona(3, 11);
    for (int c = 1; c <= 10; ++c) {
        t.Tabla(0, c) = "C" + std::to_string(c);
        t.Tabla(1, c) = t.Tabla(2, c) = std::to_string(c);
    }
    t.Tabla(2, 3) = "x"; // a cell that is no number is a gap
    for (int c : {2, 10, 3})
        t.Click(0, c);
    g = t.PreparaElGrafico();
    ASSERT_TRUE(g);
    // The series follow the text order of the column numbers, 10, 2 and 3, and not the order of
    // the clicks.
    EXPECT_EQ(g->ObtieneTitulo(2), "C10 ");
    EXPECT_EQ(g->ObtieneTitulo(3), "C2 ");
    EXPECT_EQ(g->ObtieneTitulo(4), "C3 ");
    // Series 4 is column 3, whose second cell is "x". The gap holds no value at all, so it cannot
    // be taken for a 0.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g->ObtieneDato(2, 4)));
}

// A run that stopped within its first interval (a steady situation reached
// 9 311,8 s into it) left one state: there is no instant before it, and its
// footnote says how long after the start it came; the graph holds its value.
TEST(PreparacionGrafico, TheFootnoteOfASingleShortenedInstantCountsFromTheStart) {
    Ventana v(1);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    t.TextoIntervalo = "4";
    t.UnidadIntervalo = "Horas";
    t.UltimoIntervalo = 9311.8f;
    t.Click(0, 4);
    auto g = t.PreparaElGrafico();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->NumeroDeIntervalos, 1);
    EXPECT_TRUE(std::holds_alternative<float>(g->ObtieneDato(1, 2)));
    // With one interval the text says "único" and counts from the start; with several it says
    // "último" and counts from the instant before.
    EXPECT_EQ(g->NotaAlPie, "El tiempo entre dos intervalos consecutivos es de 4 Hora/s.\nEl único instante "
                            "llegó antes: 9311,8 segundos después del comienzo.");
    // Without a shortened instant the footnote keeps its one line.
    t.UltimoIntervalo = 0;
    EXPECT_EQ(t.NotaAlPie(), "El tiempo entre dos intervalos consecutivos es de 4 Hora/s.");
}

TEST(PreparacionGrafico, PipeHeadLossIsShortenedAndHydrantBandsMakeSevenSeries) {
    Ventana v(2);
    // -1 switches a band on and 0 switches it off. The three lists share their positions: position
    // 1 is the head loss per metre and position 4 the hydrants' pressure.
    v.bandas.Activa = {-1, -1, -1, -1, -1, -1, -1};
    v.bandas.Maximo = {2, 0.01f, 3, 2.5f, 40, 0.02f, 1};
    v.bandas.Minimo = {0.3f, 0.001f, 0.1f, 0.2f, 20, 0, 0};
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    t.EligeTipo(TipoTabla::ElementoFijo);
    EXPECT_EQ(t.Label1, "Tipo de  elemento:");
    t.EligeCombo1(0); // "Conducciones", T1 first
    EXPECT_EQ(texto::Recorta(t.TextoCombo3()), "T1");
    t.Click(0, 2);
    t.Click(0, 3);
    auto g = t.PreparaElGrafico();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TituloGrafico, "Conducciones : T1");
    EXPECT_EQ(g->ObtieneTitulo(2), "Caudal (m3/s)");
    EXPECT_EQ(g->ObtieneTitulo(3), "Pérd. Carga (m)");
    // The heading is shortened in the table itself and not just in the graph's title.
    EXPECT_EQ(t.Tabla(0, 3), "Pérd. Carga");
    // Head loss per length times the pipe's 200 m.
    ASSERT_EQ(g->NumeroDeSeries, 5);
    EXPECT_EQ(g->ObtieneTitulo(4), "Alarma Carga");
    EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(1, 4)), 2.0f);
    EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(1, 5)), 0.2f);

    t.EligeTipo(TipoTabla::NodoFijo);
    const auto h = std::find(t.Combo1.begin(), t.Combo1.end(), "Hidrantes Reguladores");
    t.EligeCombo1(static_cast<int>(h - t.Combo1.begin()));
    t.Click(0, 1);
    t.Click(0, 3);
    g = t.PreparaElGrafico();
    ASSERT_TRUE(g);
    // Two bands apply here, so to the labels and the two columns are added four series: flow
    // before pressure, and in each pair the upper limit before the lower.
    ASSERT_EQ(g->NumeroDeSeries, 7);
    const std::vector<std::string> titulos = {"Presión (m)",   "Consumo (m3/s)", "Alarma Caudal",
                                              "Alarma Caudal", "Alarma Presión", "Alarma Presión"};
    for (int s = 2; s <= 7; ++s)
        EXPECT_EQ(g->ObtieneTitulo(s), titulos[static_cast<std::size_t>(s - 2)]);
    EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(2, 6)), 40.0f);
    EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(2, 7)), 20.0f);
}

// The head-loss band is a limit per metre: over several pipes it holds in
// metres only when they share one length.
TEST(PreparacionGrafico, AHeadLossBandOverPipesOfOneLengthOnly) {
    for (const float largo : {200.0f, 50.0f}) {
        Ventana v(2, [&](Red& r) { r.Conducciones[2].Longitud = largo; }); // T1 is 200 m
        // Position 1 alone is on, so a series beyond the two pipes can come from the head loss
        // band and from nothing else.
        v.bandas.Activa = {0, -1, 0, 0, 0, 0, 0};
        v.bandas.Maximo[1] = 0.01f;
        v.bandas.Minimo[1] = 0.001f;
        UiGuion ui;
        TablasParaGraficos& t = v.Abre();
        t.EligeTipo(TipoTabla::VariableFija);
        const auto p = std::find(t.Combo1.begin(), t.Combo1.end(), "Pérdida Carga");
        ASSERT_NE(p, t.Combo1.end());
        t.EligeCombo1(static_cast<int>(p - t.Combo1.begin()));
        // Read after the table has been built and sorted, as the columns to click are found by
        // their Id.
        const auto cab = Cabeceras(t.Tabla);
        for (const char* id : {"T1", "T2"}) {
            const auto c = std::find(cab.begin(), cab.end(), id);
            ASSERT_NE(c, cab.end()) << id;
            t.Click(0, static_cast<int>(c - cab.begin()));
        }
        const auto g = t.PreparaElGrafico();
        ASSERT_TRUE(g);
        // With 200 m for both pipes the band is drawn: labels, two pipes and two limits make 5.
        // With 200 m and 50 m one limit in metres would be wrong for one of them, and 3 series
        // remain.
        if (largo == 200.0f) {
            ASSERT_EQ(g->NumeroDeSeries, 5);
            EXPECT_EQ(g->ObtieneTitulo(4), "Alarma Carga");
            EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(1, 4)), 2.0f);
            EXPECT_FLOAT_EQ(std::get<float>(g->ObtieneDato(1, 5)), 0.2f);
        } else {
            EXPECT_EQ(g->NumeroDeSeries, 3);
        }
    }
}

// ---------------------------------------------------------------- alarm bands

TEST(BandasAlarmaGrafico, BandsOnlyWhereTheyMeasureWhatIsGraphed) {
    Ventana v(2, [](Red& r) {
        r.Conducciones[2].Id = "ABCDEFGHIJ";
        r.ValvulasRegulacion[1].Id = "VT1";
        r.NumConducciones = 4; // T4 as long as T1
        r.Conducciones[4].Id = "T4";
        r.Conducciones[4].Longitud = r.Conducciones[1].Longitud;
    });
    // Every band that the cases look at is switched on, so a missing one is due to the table, the
    // chosen entry or the titles.
    v.bandas.Activa = {-1, -1, -1, -1, -1, -1, 0};
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // Puts a single entry in the list and chooses it directly, which avoids building a table. Each
    // case sets up the table kind, this entry and the titles by hand.
    auto combo = [&](const std::string& s) {
        t.Combo1 = {s};
        t.Combo1Indice = 0;
    };
    struct Caso {
        TipoTabla tipo;
        const char* combo1;
        std::vector<std::string> titulos;
        RegBandasEnGrafico esperado;
    };
    // The arguments stand in the order of the record's fields: pipe velocity, head loss, pump
    // velocity, valve velocity, pressure, flow.
    auto B = [](bool vel, bool carga, bool velB, bool velV, bool pres, bool cau) {
        return RegBandasEnGrafico{vel, carga, velB, velV, pres, cau};
    };
    const Caso casos[] = {
        {TipoTabla::VariableFija, "Presión", {"NU1 "}, B(0, 0, 0, 0, 1, 0)},
        // A title is looked for within the stored 10-character Ids: "T1 " is
        // also in the valve's "VT1", and a 10-character Id leaves no room for
        // the title's blank.
        {TipoTabla::VariableFija, "Velocidad", {"T1 "}, B(1, 0, 0, 1, 0, 0)},
        {TipoTabla::VariableFija, "Velocidad", {"VT1 "}, B(0, 0, 0, 1, 0, 0)},
        {TipoTabla::VariableFija, "Velocidad", {"ABCDEFGHIJ "}, B(0, 0, 0, 0, 0, 0)},
        {TipoTabla::VariableFija, "Velocidad", {"BM1 ", "T1 "}, B(1, 0, 1, 1, 0, 0)},
        {TipoTabla::VariableFija, "Caudal", {"T1 "}, B(0, 0, 0, 0, 0, 0)},
        {TipoTabla::VariableFija, "Pérdida Carga", {"T1 "}, B(0, 1, 0, 0, 0, 0)},
        {TipoTabla::VariableFija, "Pérdida Carga", {"T1 ", "TE1 "}, B(0, 0, 0, 0, 0, 0)}, // lengths differ
        {TipoTabla::VariableFija, "Pérdida Carga", {"T1 ", "T4 "}, B(0, 1, 0, 0, 0, 0)},  // one length
        {TipoTabla::VariableFija, "Pérdida Carga", {"VT1 "}, B(0, 0, 0, 0, 0, 0)},
        {TipoTabla::VariableFija, "Consumo", {"H1 "}, B(0, 0, 0, 0, 0, 0)},
        {TipoTabla::NodoFijo, "Nodos de Unión", {"Presión (m)"}, B(0, 0, 0, 0, 0, 0)},
        {TipoTabla::NodoFijo, "Nodos Consumo conocido", {"Presión (m)"}, B(0, 0, 0, 0, 1, 0)},
        {TipoTabla::NodoFijo, "Hidrantes Reguladores", {"Consumo (m3/s)"}, B(0, 0, 0, 0, 0, 1)},
        {TipoTabla::NodoFijo, "Emisores", {"Consumo (m3/s)"}, B(0, 0, 0, 0, 0, 1)},
        {TipoTabla::NodoFijo, "Balsas", {"Nivel (m)"}, B(0, 0, 0, 0, 0, 0)},
        {TipoTabla::ElementoFijo, "Válvulas", {"Velocidad (m/s)"}, B(0, 0, 0, 1, 0, 0)},
        {TipoTabla::ElementoFijo, "Bombas", {"Velocidad (m/s)", "Caudal (m3/s)"}, B(0, 0, 1, 0, 0, 0)},
        {TipoTabla::ElementoFijo, "Conducciones", {"Pérd. Carga (m)"}, B(0, 1, 0, 0, 0, 0)},
    };
    auto igual = [](const RegBandasEnGrafico& a, const RegBandasEnGrafico& b) {
        return a.AlarmaVelocidad == b.AlarmaVelocidad && a.AlarmaCarga == b.AlarmaCarga &&
               a.AlarmaVelocidadBombas == b.AlarmaVelocidadBombas &&
               a.AlarmaVelocidadValvulas == b.AlarmaVelocidadValvulas && a.AlarmaPresion == b.AlarmaPresion &&
               a.AlarmaCaudal == b.AlarmaCaudal;
    };
    for (const Caso& c : casos) {
        t.Tipo = c.tipo;
        combo(c.combo1);
        // The same object serves all the cases, so each call has to clear the bands that the case
        // before it left on.
        t.MarcaBandasAlarma(c.titulos);
        EXPECT_TRUE(igual(t.BandasEnGrafico, c.esperado)) << c.combo1 << " " << c.titulos.front();
    }
    // No active kind, no band.
    v.bandas.Activa = {};
    t.Tipo = TipoTabla::VariableFija;
    combo("Presión");
    t.MarcaBandasAlarma({"NU1 "});
    EXPECT_TRUE(igual(t.BandasEnGrafico, {}));
}

// ---------------------------------------------------------------- quick graphs

TEST(GraficoRapido, TheRequestedColumnOfTheItemsFixedTable) {
    Ventana v(3);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    struct Caso {
        bool nodo;
        int tipo, indice;
        const char* variable;
        const char* columna;
        const char* titulo;
    };
    // The column depends on the kind of item as well as on the variable: consumption is column 3
    // for a hydrant and column 2 for a regulated node, which has no third one before it.
    const Caso casos[] = {
        {true, CodigoTipoNodo::Hidrante, 2, "consumo", "3", "Consumo (m3/s)"},
        {true, CodigoTipoNodo::Hidrante, 2, "alturapiezometrica", "2", "Altura Piez. (m)"},
        {true, CodigoTipoNodo::Balsa, 1, "nivel", "1", "Nivel (m)"},
        {true, CodigoTipoNodo::Balsa, 1, "alturapiezometrica", "2", "Altura Piez. (m)"},
        {true, CodigoTipoNodo::NodoPresionRegulada, 1, "consumo", "2", "Consumo (m3/s)"},
        {false, CodigoTipoElemento::Bomba, 1, "perdidacarga", "3", "Pérd. Carga (m)"},
        {false, CodigoTipoElemento::ValvulaRegulacion, 1, "velocidad", "1", "Velocidad (m/s)"},
    };
    for (const Caso& c : casos) {
        // A new request for each case, so the index of a node cannot remain while an element is
        // asked for.
        PeticionGrafico p;
        (c.nodo ? p.TipoNodo : p.TipoElemento) = c.tipo;
        (c.nodo ? p.IndNodo : p.IndElemento) = c.indice;
        p.Variable = c.variable;
        auto g = t.GraficoRapido(p);
        ASSERT_TRUE(g) << c.variable;
        // The quick graph replaces the selection with the one column it needs; columns from the
        // case before must not stay in it.
        EXPECT_EQ(t.ColsSel, (std::vector<std::string>{c.columna})) << c.variable;
        EXPECT_EQ(g->ObtieneTitulo(2), c.titulo);
        t.Peticion = {}; // the graph window's close
    }
    PeticionGrafico p;
    p.TipoNodo = CodigoTipoNodo::Hidrante;
    p.IndNodo = 2;
    p.Variable = "consumo";
    EXPECT_EQ(t.GraficoRapido(p)->TituloGrafico, "Hidrantes Reguladores : H2");
}

TEST(GraficoRapido, DeselectingClearsFlagsAndLists) {
    Red r = RedEvolucion();
    r.NodosUnion[1].Seleccionado = 1;
    r.ValvulasRegulacion[1].Seleccionado = 1;
    // Selection is recorded twice, as a flag on each item and as pairs in a list with its own
    // count. Clearing one and not the others would leave them in disagreement.
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, 0, 1);
    DeseleccionaTodo(r);
    EXPECT_EQ(r.NodosUnion[1].Seleccionado, 0);
    EXPECT_EQ(r.ValvulasRegulacion[1].Seleccionado, 0);
    EXPECT_EQ(r.NumNodosSeleccionados, 0);
    EXPECT_TRUE(r.NodosSeleccionados.empty());
}

// ---------------------------------------------------------------- exports

TEST(ExportaEvolucion, TextFileOfEveryVariableTable) {
    Ventana v(2, SoloBalsas);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // Another kind of table is chosen first to show that the export goes to the variable tables by
    // itself; it stays there afterwards.
    t.EligeTipo(TipoTabla::NodoFijo);
    // The capital letters check that the kind of file is recognised whatever the case of its
    // extension.
    const fs::path f = v.carpeta / "todo.TXT";
    ASSERT_TRUE(ExportaEvolucion(t, f.string()));
    // The expected text is converted to Windows-1252, the encoding of the exported file. Ids keep
    // their padding, decimals use a comma, and an empty line follows each table, the last one too.
    const std::string esperado = texto::AWin1252("Altura Piez.\r\n"
                                                 "Instante\tB1        \r\n"
                                                 "09:00:00\t142,1\r\n"
                                                 "10:00:00\t142,2\r\n"
                                                 "\r\n"
                                                 "Consumo\r\n"
                                                 "Instante\tB1        \r\n"
                                                 "09:00:00\t-0,02\r\n"
                                                 "10:00:00\t-0,02\r\n"
                                                 "\r\n"
                                                 "Nivel\r\n"
                                                 "Instante\tB1        \r\n"
                                                 "09:00:00\t2,1\r\n"
                                                 "10:00:00\t2,2\r\n"
                                                 "\r\n");
    EXPECT_EQ(Lee(f), esperado);
    EXPECT_EQ(t.Tipo, TipoTabla::VariableFija);
    EXPECT_TRUE(ui.dichos.empty());
}

TEST(ExportaEvolucion, AFailedWriteKeepsTheOldFile) {
    Ventana v(2);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // A folder stands where the file should go: the rename over it fails.
    const fs::path f = v.carpeta / "viejo.txt";
    fs::create_directories(f / "dentro");
    EXPECT_FALSE(ExportaEvolucion(t, f.string()));
    EXPECT_TRUE(fs::is_directory(f / "dentro"));
    // rfind with position 0 finds the text at the very start or not at all, so this checks the
    // beginning of the message. What follows the line break is left open.
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo escribir el fichero " + f.string() + "\n", 0), 0u);
    // And a workbook into a folder that does not exist.
    const fs::path x = v.carpeta / "no" / "x.xlsx";
    EXPECT_FALSE(ExportaEvolucion(t, x.string()));
    EXPECT_FALSE(fs::exists(x));
    EXPECT_EQ(ui.Ultimo().rfind("No se pudo escribir el fichero " + x.string() + "\n", 0), 0u);
}

TEST(ExportaEvolucion, ABadStatesFileWritesNothing) {
    Ventana v(2);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    // The file is cut after Abre has read it. The export reads the states again for its tables, so
    // it is the export that meets the damage.
    fs::resize_file(v.fuente.Ruta, 100);
    t.Fuente = v.fuente;
    const fs::path f = v.carpeta / "nada.txt";
    EXPECT_FALSE(ExportaEvolucion(t, f.string()));
    EXPECT_FALSE(fs::exists(f));
    // Several tables would be exported, yet the user must be told once and not once for each.
    EXPECT_EQ(ui.dichos.size(), 1u);
}

namespace {

// What an independent reader sees of a workbook: sheet names, then cells.
std::string LeeLibro(const fs::path& f, const fs::path& carpeta) {
    // The script writes the sheet names on its first line, then the type, value and fill of each
    // cell in the first three rows and columns, and last the sheet's column count. Types are
    // included because a number stored as text would look the same.
    const std::string guion = R"(
import openpyxl, sys
wb = openpyxl.load_workbook(sys.argv[1])
out = open(sys.argv[2], 'w', encoding='utf-8')
out.write('|'.join(wb.sheetnames) + '\n')
for ws in wb.worksheets:
    for row in ws.iter_rows(max_row=3, max_col=3):
        for c in row:
            fill = c.fill.fgColor.rgb if c.fill.fill_type == 'solid' else '-'
            out.write('%s!%s=%s:%r:%s\n' % (ws.title, c.coordinate, type(c.value).__name__, c.value, fill))
    out.write('%s!max=%d\n' % (ws.title, ws.max_column))
)";
    const fs::path py = carpeta / "lee.py", salida = carpeta / "lectura.txt";
    // The temporary stream closes at once, so the script is complete before the interpreter
    // starts.
    std::ofstream(py) << guion;
    if (std::system(("/usr/bin/python3 " + py.string() + " " + f.string() + " " + salida.string()).c_str()) !=
        0)
        return {};
    return Lee(salida);
}

bool HayOpenpyxl() {
    // The exit status of a bare import tells whether the library is there; the error text is
    // discarded.
    return std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") == 0;
}

} // namespace

TEST(ExportaEvolucion, WorkbookSheetsInReverseOrderWithNumbersAndFills) {
    Ventana v(2, SoloBalsas);
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    const fs::path elegido = v.carpeta / "todo.xls";
    ASSERT_TRUE(ExportaEvolucion(t, elegido.string()));
    EXPECT_EQ(ui.dichos.front().texto, "Esta operación puede llevar varios segundos.");
    // The name chosen ended in .xls, but the workbook is written with the extension .xlsx.
    const fs::path f = v.carpeta / "todo.xlsx";
    ASSERT_TRUE(fs::exists(f));
    // The export and the existence of the file have been checked by now; what is skipped is the
    // reading of its contents.
    if (!HayOpenpyxl()) GTEST_SKIP() << "no openpyxl";
    const std::string r = LeeLibro(f, v.carpeta);
    // The sheets stand in the reverse order of the list of variables, where "Altura Piez." is
    // first and "Nivel" last.
    EXPECT_EQ(r.substr(0, r.find('\n')), "Nivel|Consumo|Altura Piez.");
    // Each line is type, value and fill. B2 must be a float and not text with a comma, and it has
    // no fill, unlike the headings and the labels.
    for (const char* l : {"Nivel!A1=str:'Instante':FF00CCFF", "Nivel!B1=str:'B1        ':FFFFFF99",
                          "Nivel!A2=str:'09:00:00':FFFFFF99", "Nivel!B2=float:2.1:-"})
        EXPECT_NE(r.find(std::string(l) + "\n"), std::string::npos) << l;
}

TEST(ExportaEvolucion, AWideTableContinuesOnNumberedSheets) {
    // 16,400 pipes: one sheet holds 16,383 beside the labels.
    const int n = 16400;
    Ventana v(1, [&](Red& r) {
        r.NumNodosUnion = r.NumHidrantes = r.NumNodosConsumoConocido = r.NumNodosPresionRegulada = 0;
        r.NumEmisores = r.NumValvulasRegulacion = r.NumBombas = r.NumBalsas = 0;
        r.Conducciones.Redimensiona(n);
        r.NumConducciones = n;
        // Adding 100000 gives every Id the same number of digits, so the sort by text keeps the
        // pipes in numeric order and the first Id of the second sheet can be foretold.
        for (int i = 1; i <= n; ++i)
            r.Conducciones[i].Id = "T" + std::to_string(100000 + i);
    });
    UiGuion ui;
    TablasParaGraficos& t = v.Abre();
    const fs::path f = v.carpeta / "ancho.xlsx";
    ASSERT_TRUE(ExportaEvolucion(t, f.string()));
    // The user is told where the columns past the first sheet went.
    EXPECT_EQ(ui.Ultimo(),
              "La tabla Pérdida Carga tiene 16401 columnas y una hoja admite 16384: sigue en la "
              "hoja «Pérdida Carga (2)».\nLa tabla Caudal tiene 16401 columnas y una hoja admite "
              "16384: sigue en la hoja «Caudal (2)».\nLa tabla Velocidad tiene 16401 columnas y "
              "una hoja admite 16384: sigue en la hoja «Velocidad (2)».");
    if (!HayOpenpyxl()) GTEST_SKIP() << "no openpyxl";
    const std::string r = LeeLibro(f, v.carpeta);
    EXPECT_EQ(r.substr(0, r.find('\n')),
              "Pérdida Carga|Pérdida Carga (2)|Caudal|Caudal (2)|Velocidad|Velocidad (2)");
    EXPECT_NE(r.find("Caudal!max=16384\n"), std::string::npos);
    // The first sheet takes 16383 pipes, so 17 of the 16400 are left, and the time labels are
    // repeated beside them: 18 columns.
    EXPECT_NE(r.find("Caudal (2)!max=18\n"), std::string::npos);
    EXPECT_NE(r.find("Caudal (2)!A1=str:'Instante':FF00CCFF\n"), std::string::npos);
    // The first pipe on this sheet is number 16384, one past those on the first: 100000 + 16384.
    EXPECT_NE(r.find("Caudal (2)!B1=str:'T116384   ':FFFFFF99\n"), std::string::npos);
}

// The time axis' labels and the legend's rows, measured by a stand-in font
// (10 units a character, lines 20 high).
TEST(DisenoGrafico, DayLabelsBreakAfterTheirCommaAndEveryLabelClearsItsNeighbour) {
    const struct {
        const char* texto;
        std::vector<std::string> lineas;
    } casos[] = {{"01:00:00", {"01:00:00"}},
                 {"1 día, 00:00:00", {"1 día,", "00:00:00"}},
                 {"41 días, 16:00:00", {"41 días,", "16:00:00"}}};
    for (const auto& c : casos)
        EXPECT_EQ(evolucion::LineasEtiqueta(c.texto), c.lineas) << c.texto;

    const auto ancho = [](const std::string& t) { return 10.0 * t.size(); };
    // Hourly over two days on 480 units: upright, the day labels two lines
    // wide, so every fourth instant; the labels reach as deep as their widest line.
    std::vector<std::string> horas;
    // Hour 24 is written "1 día, 00:00:00": the days are the whole part of h / 24 and the clock
    // shows the rest.
    for (int h = 1; h <= 48; ++h) {
        const int d = h / 24;
        const std::string reloj = (h % 24 < 10 ? "0" : "") + std::to_string(h % 24) + ":00:00";
        horas.push_back(d == 0 ? reloj : std::to_string(d) + (d < 2 ? " día, " : " días, ") + reloj);
    }
    evolucion::RotulosTiempo r = evolucion::ColocaRotulos(horas, 480, ancho, 20);
    EXPECT_TRUE(r.Verticales);
    // Each instant has 480 / 48 = 10 units, and an upright label of two lines takes 2 * 20 = 40,
    // so labels stand 4 instants apart: 1, 5 and so on up to 45, as 49 would be past the end.
    EXPECT_EQ(r.Paso, 4);
    EXPECT_EQ(r.Instantes.front(), 1);
    EXPECT_EQ(r.Instantes.back(), 45);
    EXPECT_EQ(r.Alto, 10.0 * std::string("00:00:00").size());
    // Few instants lie across, each in its own share.
    r = evolucion::ColocaRotulos({"01:00:00", "02:00:00", "03:00:00"}, 300, ancho, 20);
    // Each of the three has 100 units and its text takes 80, so no label has to be turned and the
    // height is one line.
    EXPECT_FALSE(r.Verticales);
    EXPECT_EQ(r.Instantes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.Alto, 20);

    // The legend: rows as wide as allowed, and no more rows than allowed.
    const std::vector<double> entradas{40, 40, 40, 90, 40};
    const evolucion::FilasLeyenda f = evolucion::ColocaLeyenda(entradas, 100, 10, 2);
    // The first two entries take 40 + 10 + 40 = 90 of the 100 units; a third would need 140. Entry
    // 3 does not fit beside entry 2 either, and a third row is not allowed, so three entries are
    // shown.
    EXPECT_EQ(f.Filas, (std::vector<std::vector<int>>{{0, 1}, {2}}));
    EXPECT_EQ(f.Mostradas, 3);
    EXPECT_EQ(evolucion::ColocaLeyenda(entradas, 100, 10, 9).Mostradas, 5);
}

// Entries beyond the legend's rows: the last row ends with the count of the
// series left unnamed, in place of as many entries as it needs.
TEST(DisenoGrafico, TheLegendsLastEntryCountsTheSeriesItLeavesUnnamed) {
    const std::vector<double> entradas{40, 40, 40, 90, 40};
    // This value stands in a row where an entry's index would be and marks the place of the count.
    const int cuenta = evolucion::FilasLeyenda::Cuenta;
    const struct {
        double ancho; // of the count's entry
        std::vector<std::vector<int>> filas;
        // After entry 2, a count 30 wide ends at 40 + 10 + 30 = 80 and fits. One 60 wide would end
        // at 110, so entry 2 gives way and three series are left unnamed instead of two.
        int mostradas, sin;
    } casos[] = {{30, {{0, 1}, {2, cuenta}}, 3, 2}, {60, {{0, 1}, {cuenta}}, 2, 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ancho);
        const evolucion::FilasLeyenda f =
            evolucion::ColocaLeyenda(entradas, 100, 10, 2, [&](int) { return c.ancho; });
        EXPECT_EQ(f.Filas, c.filas);
        EXPECT_EQ(f.Mostradas, c.mostradas);
        EXPECT_EQ(f.SinMostrar, c.sin);
    }
    // Room for all: no count.
    EXPECT_EQ(evolucion::ColocaLeyenda(entradas, 100, 10, 9, [](int) { return 30.0; }).Filas.size(), 4u);
    EXPECT_EQ(evolucion::TextoSinNombrar(1), "y 1 serie más sin nombrar");
    EXPECT_EQ(evolucion::TextoSinNombrar(12), "y 12 series más sin nombrar");
}

// The value axis: steps of 1, 2, 2.5 or 5 times a power of ten, as many gridlines
// as the plot's height has room for (each number's height between two), each
// number with the step's decimals.
TEST(DisenoGrafico, ValueGridlinesAreAsManyAsTheirNumbersHaveRoomFor) {
    const struct {
        double minimo, maximo, alto;
        double desde, hasta;
        int marcas, decimales;
    } casos[] = {
        {45.45, 46.55, 217, 45, 47, 3, 0},    // a plot at its floor
        {45.45, 46.55, 650, 45.4, 46.6, 7, 1}, // a tall plot: no more than 7
        {0, 100, 217, 0, 100, 3, 0},
        {0, 2.9, 300, 0, 3, 4, 0},
        {5, 5, 217, 4, 6, 3, 0},              // one value: room either side
        {-0.3, 0.25, 500, -0.3, 0.3, 7, 1},
        {0, 43, 217, 0, 60, 4, 0},            // 0, 20, 40, 60: four numbers fit
        {0, 0.45, 217, 0, 0.6, 4, 1},
        {0, 43, 120, 0, 50, 3, 0},            // 0, 25, 50: three where 1-2-5 gives two
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.minimo) + ".." + std::to_string(c.maximo) + " in " + std::to_string(c.alto));
        // The last argument is the room one number needs. For 45.45 to 46.55 on 217 units, a step
        // of 0.5 would leave 217 / 4 = 54.25 between gridlines, less than 57, so the step is 1. On
        // 650 units a step of 0.2 fits.
        const evolucion::EscalaValores e = evolucion::MarcasValores(c.minimo, c.maximo, c.alto, 57);
        EXPECT_NEAR(e.Desde, c.desde, 1e-9);
        EXPECT_NEAR(e.Hasta, c.hasta, 1e-9);
        EXPECT_EQ(e.Marcas, c.marcas);
        EXPECT_EQ(e.Decimales, c.decimales);
        // Gridlines stand at both ends, so their number less one is the number of gaps.
        EXPECT_GE(c.alto / (e.Marcas - 1), 57);
    }
}

// The logarithmic value axis: a gridline at every power of ten from the one
// at or below the least value to the one at or above the greatest, every
// decade numbered where the numbers fit, else every other one (or fewer),
// always from the lowest; a value a float's hair off its power of ten is on it.
TEST(DisenoGrafico, LogarithmicDecadesCarryTheirNumbersFromTheLowest) {
    const struct {
        const char* que;
        double minimo, maximo, alto;
        int desde, hasta;
        std::vector<int> numeradas;
    } casos[] = {
        {"caudales 0,0035 a 0,0069", 0.0035, 0.0069, 600, -3, -2, {-3, -2}},
        {"singles en potencias de diez", 0.001f, 0.01f, 600, -3, -2, {-3, -2}},
        {"un valor", 5, 5, 600, 0, 1, {0, 1}},
        {"cinco décadas con sitio", 0.5, 2000, 500, -1, 4, {-1, 0, 1, 2, 3, 4}},
        {"ocho décadas en un tercio de página", 1e-5, 999, 217, -5, 3, {-5, -3, -1, 1, 3}},
        {"ocho décadas sin apenas sitio", 1e-5, 999, 50, -5, 3, {-5, 2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The decades from -5 to 3 are 8 gaps. On 217 units each is about 27, under the 40 a
        // number needs, so every second one is numbered. On 50 units 6 gaps give 37.5 and 7 give
        // 43.75, hence the numbers -5 and 2.
        const evolucion::EscalaLogaritmica e = evolucion::MarcasLogaritmicas(c.minimo, c.maximo, c.alto, 40);
        EXPECT_EQ(e.Desde, c.desde);
        EXPECT_EQ(e.Hasta, c.hasta);
        const std::vector<int> numeradas = evolucion::DecadasNumeradas(e);
        EXPECT_EQ(numeradas, c.numeradas);
        // Every number has its room.
        EXPECT_GE(e.Paso * c.alto / (e.Hasta - e.Desde), 40);
    }
    // A negative exponent needs as many decimals as its size, as 0,001 does for -3; from 1 upwards
    // no decimals are needed.
    EXPECT_EQ(evolucion::DecimalesDecada(-3), 3);
    EXPECT_EQ(evolucion::DecimalesDecada(0), 0);
    EXPECT_EQ(evolucion::DecimalesDecada(4), 0);
}

// The series' palette on a white page: black the one colour darker than
// L* 30, none lighter than L* 72, any two at least 20 apart in CIEDE2000;
// 20 colours, then the palette starts again.
TEST(DisenoGrafico, ThePalettesColoursAreToldApartOnAWhitePage) {
    // The measure itself, on published CIEDE2000 test pairs.
    const struct {
        evolucion::Lab p, q;
        double d;
    } pares[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                 {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                 {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}};
    // The reference differences are given to four decimals, which sets the tolerance.
    for (const auto& p : pares)
        EXPECT_NEAR(evolucion::Diferencia2000(p.p, p.q), p.d, 1e-4);

    const int n = evolucion::ColoresDistintos();
    EXPECT_EQ(n, 20);
    int oscuros = 0;
    for (int i = 0; i < n; ++i) {
        const evolucion::Rgb c = evolucion::ColorSerie(i);
        const double l = evolucion::ALab(c).L;
        if (l < 30) ++oscuros;
        EXPECT_LE(l, 72) << i;
        // Each pair is compared once, 190 pairs for 20 colours. A new colour therefore has to keep
        // its distance from all the others and not just from its neighbours.
        for (int j = i + 1; j < n; ++j)
            EXPECT_GE(evolucion::Diferencia2000(c, evolucion::ColorSerie(j)), 20) << i << " " << j;
    }
    EXPECT_LE(oscuros, 1);
    // Index 20 must give the very colour of index 0, so a graph with more series than colours
    // repeats them in the same order.
    EXPECT_EQ(evolucion::DiferenciaColor(evolucion::ColorSerie(n), evolucion::ColorSerie(0)), 0);
}
