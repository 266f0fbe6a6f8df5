// The core rules of the main window without widgets: names of network files,
// table sorting, the shared routines, the label prefixes, the menu rules, the
// single-instance lock and the file-type registration.
#include "Ajustes.h"
#include "Alfabetico.h"
#include "ComandosRed.h"
#include "FicheroSeguro.h"
#include "Instancia.h"
#include "KORBA.h"
#include "Menus.h"
#include "Prefijos.h"
#include "RegistraFichero.h"
#include "Texto.h"
#include "UiGuion.h"
#include "VENTANA.h"
#include "ficheros.h"
#include "ficheros_red.h"
#include "red_antigua.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace ombrex;

// The cases pin down a comparison of the ending with exactly "red" or "RED". No dot is needed
// ("mired" passes), mixed case fails, a trailing blank moves the ending to "ed ", and names
// shorter than three characters are refused.
TEST(Ventana, EsFicheroRedLooksAtTheLastThreeCharacters) {
    struct Caso {
        const char* nombre;
        bool es;
    } casos[] = {{"a.red", true},  {"A.RED", true},   {"mired", true},     {"a.Red", false},
                 {"a.txt", false}, {"a.red ", false}, {"red", true},       {"re", false},
                 {"", false},      {"  red", true},   {"ñandú.red", true}, {"a.rEd", false}};
    for (const auto& c : casos)
        EXPECT_EQ(VENTANA::EsFicheroRed(c.nombre), c.es) << c.nombre;
}

// Both slash and backslash separate folders, whatever the platform, and a name without a folder is
// its own title. The folder of a file in the root stays "/" and does not become empty.
TEST(Ventana, PathPieces) {
    EXPECT_EQ(VENTANA::TituloDeRuta("/a/b/c.red"), "c.red");
    EXPECT_EQ(VENTANA::TituloDeRuta("C:\\redes\\c.red"), "c.red");
    EXPECT_EQ(VENTANA::TituloDeRuta("c.red"), "c.red");
    EXPECT_EQ(VENTANA::CarpetaDeRuta("/a/b/c.red"), "/a/b");
    EXPECT_EQ(VENTANA::CarpetaDeRuta("/c.red"), "/");
    EXPECT_FALSE(VENTANA::ExisteFichero(std::filesystem::current_path())); // a folder
}

TEST(Ventana, DecimalSeparatorTest) {
    // Refuses a text other than "1,2", so the first check below also proves which text is handed
    // to the converter.
    auto coma = [](const std::string& t, double& v) {
        if (t != "1,2") return false;
        v = 1.2;
        return true;
    };
    auto punto = [](const std::string&, double& v) {
        v = 12; // "1,2" read with a point separator and a thousands comma
        return true;
    };
    // The unary plus turns a lambda without captures into a plain function pointer. Reading "1,2"
    // as 1.2 means a comma separator, reading it as 12 means a point, and a null converter counts
    // as no comma.
    EXPECT_TRUE(VENTANA::SeparadorDecimalEsComa(+coma));
    EXPECT_FALSE(VENTANA::SeparadorDecimalEsComa(+punto));
    EXPECT_FALSE(VENTANA::SeparadorDecimalEsComa(nullptr));
}

namespace {
using Alfabetico::Celda;
using Alfabetico::Tabla;

// Gives a text for a cell of either kind, so checks can compare strings. Numbers use the default
// stream format: 7.0 becomes "7".
std::string Texto(const Celda& c) {
    if (std::holds_alternative<std::string>(c)) return std::get<std::string>(c);
    std::ostringstream s;
    s << std::get<double>(c);
    return s.str();
}
} // namespace

TEST(Alfabetico, SortsRowsByTheirFirstCellCaseBlindNumbersFirst) {
    // Three rows (first index), two columns: key and a payload that must travel with it.
    Tabla t(4, 2);
    // The key "b" shows that case is ignored: in plain byte order "NU1" would come before it,
    // since capitals have lower codes than small letters.
    const Celda claves[] = {std::string("nu2"), std::string("NU1"), 7.0, std::string("b")};
    for (int i = 1; i <= 4; ++i) {
        t(i, 1) = claves[i - 1];
        // The second column holds the original row number, which later tells where a sorted row
        // came from.
        t(i, 2) = static_cast<double>(i);
    }
    // The size is given as columns, then rows, the reverse of the Tabla constructor. With false
    // the rows are sorted by their first cell; with true, in the next test, the columns are sorted
    // by the first row.
    Alfabetico::OrdenaTabla(t, 2, 4, false);
    EXPECT_EQ(Texto(t(1, 1)), "7");
    EXPECT_EQ(Texto(t(2, 1)), "b");
    EXPECT_EQ(Texto(t(3, 1)), "NU1");
    EXPECT_EQ(Texto(t(4, 1)), "nu2");
    // "NU1" was row 2 and "nu2" was row 1, so the payloads 2 and 1 show that whole rows moved.
    EXPECT_EQ(std::get<double>(t(3, 2)), 2.0);
    EXPECT_EQ(std::get<double>(t(4, 2)), 1.0);
}

TEST(Alfabetico, SortsColumnsByTheHeaderRowAndFindsTheLastEqualKey) {
    Tabla t(2, 3);
    t(1, 1) = std::string("Q");
    t(1, 2) = std::string("H");
    t(1, 3) = std::string("h");
    t(2, 1) = 1.0;
    t(2, 2) = 2.0;
    t(2, 3) = 3.0;
    EXPECT_EQ(Alfabetico::BuscaEnFila(t, 3, std::string("H")), 3); // the last equal one, case-blind
    // A key that is absent gives 0, which cannot be mistaken for a position because cells are
    // counted from 1.
    EXPECT_EQ(Alfabetico::BuscaEnColumna(t, 2, std::string("zz")), 0);
    // Sorts the three columns by their header. "Q" goes from column 1 to column 3 and must bring
    // its value 1 with it.
    Alfabetico::OrdenaTabla(t, 3, 2, true);
    EXPECT_EQ(Texto(t(1, 3)), "Q");
    EXPECT_EQ(std::get<double>(t(2, 3)), 1.0);
    // Equal keys end next to each other, in either order.
    EXPECT_EQ(texto::Mayusculas(Texto(t(1, 1))), "H");
    EXPECT_EQ(texto::Mayusculas(Texto(t(1, 2))), "H");

    // Position 0 is a filler that the sort leaves out. This is the smallest input, one element,
    // which must come back unchanged.
    std::vector<Celda> uno{Celda{}, std::string("x")};
    Alfabetico::OrdenaVector(uno, 1);
    EXPECT_EQ(Texto(uno[1]), "x");
    // The selection sort keeps the same order as the table sort, with numbers before texts: 3,
    // "a", 1 becomes 1, 3, "a".
    std::vector<Celda> sel{Celda{}, 3.0, std::string("a"), 1.0};
    Alfabetico::OrdenaVectorSeleccion(sel, 3);
    EXPECT_EQ(Texto(sel[1]), "1");
    EXPECT_EQ(Texto(sel[3]), "a");
}

TEST(Alfabetico, IndexQuicksortAndSelectionSort) {
    std::vector<int> indice;
    // The keys stay where they are and their positions are sorted. Keys 3, 1, 2 at positions 1 to
    // 3 give 2, 3, 1: the smallest key is at position 2, the next at 3, the largest at 1. Slot 0
    // is unused.
    NETS::OrdenaIndice(indice, {0, 3, 1, 2}, 3);
    EXPECT_EQ(indice, (std::vector<int>{0, 2, 3, 1}));
    std::vector<float> claves(41);
    // Since 41 is prime, the 40 products leave 40 different remainders in a scrambled order: 17,
    // 34, 10, 27 and so on.
    for (int i = 1; i <= 40; ++i)
        claves[i] = static_cast<float>((i * 17) % 41);
    NETS::OrdenaIndice(indice, claves, 40);
    // Reads the keys through the index, because the keys themselves were not moved.
    for (int i = 2; i <= 40; ++i)
        EXPECT_LE(claves[indice[i - 1]], claves[indice[i]]);
    // This sort moves the values themselves. The 0 in slot 0 stays in front although -1 is
    // smaller, which shows that sorting starts at 1.
    std::vector<float> v{0, 2.5f, -1, 2};
    NETS::OrdenaSeleccion(v, 3);
    EXPECT_EQ(v, (std::vector<float>{0, -1, 2, 2.5f}));
}

// Gives each test a small network in the program's global model and a fresh program state. The
// labels and pipe ends set here are what the expected values in the tests refer to.
class Korba : public ::testing::Test {
  protected:
    void SetUp() override {
        Red& r = red();
        r = Red{};
        // Storage must exist before the lines below write into it, and before a test uses slot 1
        // of an array whose count is still 0, as the emitter test does.
        r.Conducciones.Redimensiona(5);
        r.Hidrantes.Redimensiona(5);
        r.NodosUnion.Redimensiona(5);
        r.NodosConsumoConocido.Redimensiona(5);
        r.Emisores.Redimensiona(5);
        // Raising the count before indexing puts the first element in slot 1 and keeps the count
        // equal to the last slot used.
        r.NodosUnion[++r.NumNodosUnion].Id = "NU1";
        r.NodosUnion[++r.NumNodosUnion].Id = "12";
        r.Hidrantes[++r.NumHidrantes].Id = "7";
        r.Hidrantes[1].Comentario = " ! ";
        // Adds a pipe known by the node where it ends, given as a node type and a position in that
        // type's array. Both fields are 16 bits wide, hence the casts.
        auto tubo = [&](const char* id, int tf, int fi) {
            auto& c = r.Conducciones[++r.NumConducciones];
            c.Id = id;
            c.TipoNodoFinal = static_cast<std::int16_t>(tf);
            c.IndNodoFinal = static_cast<std::int16_t>(fi);
        };
        // TU1 ends at union node 1, labelled "NU1"; TU2 at hydrant 1, labelled "7"; TU3 at union
        // node 2, labelled "12".
        tubo("TU1", CodigoTipoNodo::NodoUnion, 1);
        tubo("TU2", CodigoTipoNodo::Hidrante, 1);
        tubo("TU3", CodigoTipoNodo::NodoUnion, 2);
        estado() = EstadoPrograma{};
    }
};

TEST_F(Korba, IdLookUpsCutTheDashSuffixAndCompareTheStoredField) {
    // The cut falls at the last dash and removes it with what follows. Blanks before the dash
    // stay, so the ten characters of the label survive and still match the stored field.
    EXPECT_EQ(KORBA::QuitaSufijoGuion("TU1       - 0.01"), "TU1       ");
    EXPECT_EQ(KORBA::QuitaSufijoGuion("A-B-C"), "A-B");
    EXPECT_EQ(KORBA::QuitaSufijoGuion("AB-"), "AB");
    EXPECT_EQ(KORBA::QuitaSufijoGuion("-X"), "");
    EXPECT_EQ(KORBA::QuitaSufijoGuion("sin"), "sin");
    EXPECT_TRUE(KORBA::ContieneGuion("a-b"));
    EXPECT_FALSE(KORBA::ContieneGuion("ab"));
    // A stored label is filled with blanks up to ten characters, and the search compares that full
    // field: "7" followed by nine blanks is found.
    std::string t = "7         ";
    EXPECT_EQ(KORBA::BuscaHidrantePorId(t), 1);
    t = "7";
    EXPECT_EQ(KORBA::BuscaHidrantePorId(t), 0); // trimmed: no longer the stored field
    // The text goes in by reference and is cut at its last dash before the search, so a variable
    // is needed here, not a literal.
    t = "TU2       - 0.125";
    EXPECT_EQ(KORBA::BuscaConduccionPorId(t), 2);
    EXPECT_EQ(t, "TU2       "); // the caller's text is changed
    t = "tu2       ";
    EXPECT_EQ(KORBA::BuscaConduccionPorId(t), 0); // case counts
}

// The number is matched with a node's label, not its position. Label 7 is hydrant 1, where TU2
// ends, and label 12 is union node 2, where TU3 ends. Position 1 of the union nodes holds "NU1",
// so asking for 1 gives an empty label.
TEST_F(Korba, PipeReachingANumberedNode) {
    EXPECT_EQ(KORBA::IdConduccionQueLlegaANodo(7), "TU2");
    EXPECT_EQ(KORBA::IdConduccionQueLlegaANodo(12), "TU3");
    EXPECT_EQ(KORBA::IdConduccionQueLlegaANodo(1), ""); // NU1 is not a number
}

TEST_F(Korba, CancellingACreationAndCleaningMarks) {
    int redibujos = 0;
    // The hook counts redraws through a reference to a local variable, so it has to be cleared
    // before the test ends.
    KORBA::VentanasKorba().DibujaMapa = [&] { ++redibujos; };
    KORBA::CancelaCreacionEnCurso();
    EXPECT_EQ(redibujos, 0); // nothing under way
    // A half-made emitter: it is already counted and holds a coordinate. Cancelling must take the
    // count from 1 to 0 and wipe the slot, or the next emitter would start with the old X of 55.
    estado().EstaElementoIniciado = true;
    estado().EstaEmisorPendiente = 1;
    red().NumEmisores = 1;
    red().Emisores[1].X = 55;
    KORBA::CancelaCreacionEnCurso();
    EXPECT_EQ(redibujos, 1);
    EXPECT_EQ(red().NumEmisores, 0);
    EXPECT_EQ(red().Emisores[1].X, 0); // the slot is empty again
    EXPECT_EQ(red().TipoNodoActual, -8);
    EXPECT_EQ(red().TipoElementoActual, -1);
    // The same call for an element with vertices already placed: the 3 new vertices must be
    // forgotten.
    estado().EstaElementoIniciado = true;
    estado().NumVerticesNuevos = 3;
    KORBA::CancelaCreacionEnCurso();
    EXPECT_EQ(estado().NumVerticesNuevos, 0);
    KORBA::VentanasKorba() = {};

    // Works on the " ! " comment that SetUp gave the hydrant. The result is trimmed before
    // comparing, because the stored field may keep blanks.
    KORBA::LimpiaComentariosExclamacion();
    EXPECT_EQ(texto::Recorta(red().Hidrantes[1].Comentario.str()), "");

    // Stores 5, changes it to 9 and restores. The value must come from the stored copy, not from
    // the network as it is now.
    red().RangosNodos[0][2] = 5;
    KORBA::GuardaRangosLeyenda();
    red().RangosNodos[0][2] = 9;
    KORBA::RestauraRangosLeyenda();
    EXPECT_EQ(red().RangosNodos[0][2], 5);

    // With no window flagged the restore does nothing.
    int llamadas = 0;
    KORBA::VentanasKorba().MuestraResultados = [&] { ++llamadas; };
    KORBA::RestauraVisibilidadVentanas();
    EXPECT_EQ(llamadas, 0);
    // With the results window flagged as visible, the restore calls its hook once. The earlier
    // call, without the flag, left the counter at 0.
    KORBA::VisibilidadVentanas().ResultadosVisible = true;
    KORBA::RestauraVisibilidadVentanas();
    EXPECT_EQ(llamadas, 1);
    // Clears the hooks, one of which refers to a local variable, and the visibility flags, so
    // later tests start clean.
    KORBA::VentanasKorba() = {};
    KORBA::VisibilidadVentanas() = {};
}

TEST(Prefijos, MergeAndPasteTexts) {
    prefijos::PrefijosUnir p;
    prefijos::AceptaUnir(p, "", "");
    EXPECT_EQ(p.PrefijoUno, "");
    // 0 means accepted. A prefix keeps at most four characters, so "ABCDE" is stored as "ABCD".
    EXPECT_EQ(prefijos::AceptaUnir(p, "ABCDE", "ñu "), 0);
    EXPECT_EQ(p.PrefijoUno, "ABCD");
    EXPECT_EQ(p.PrefijoDos, "ñu "); // blanks kept
    // A text the network file cannot hold is refused, with the comment boxes'
    // message, and nothing is stored.
    {
        UiGuion ui;
        // The expected number is the box at fault, 1 or 2, and 0 when both are accepted. With both
        // wrong the first box is the one named. The last pair passes because Windows-1252 has the
        // euro sign and the accented capitals.
        const struct {
            const char *uno, *dos;
            int caja;
        } casos[] = {{"Ω", "B", 1}, {"A", "Ж", 2}, {"AΩ", "Ж", 1}, {"€ü", "ÀÑ", 0}};
        for (const auto& c : casos) {
            SCOPED_TRACE(c.uno);
            ui.dichos.clear();
            // Starts with known prefixes, so a refused call that stored something, even the valid
            // one of the pair, would show.
            prefijos::PrefijosUnir q{"x", "y"};
            EXPECT_EQ(prefijos::AceptaUnir(q, c.uno, c.dos), c.caja);
            if (c.caja == 0) {
                EXPECT_TRUE(ui.dichos.empty());
                EXPECT_EQ(q.PrefijoUno, c.uno);
                continue;
            }
            ASSERT_EQ(ui.dichos.size(), 1u);
            EXPECT_EQ(ui.Ultimo(), "El texto contiene caracteres que no se pueden guardar en el fichero de red");
            EXPECT_EQ(q.PrefijoUno, "x");
            EXPECT_EQ(q.PrefijoDos, "y");
        }
    }
    EXPECT_EQ(prefijos::RotuloUnir("/x/primera.red"), "Prefijo para Etiquetas de primera.red");

    EstadoPrograma e;
    // A single letter gains a blank after it. Two blanks are a prefix like another and are kept,
    // while an empty text switches prefixing off.
    prefijos::AceptaPegar(e, "A");
    EXPECT_TRUE(e.PegarConPrefijo);
    EXPECT_EQ(e.PrefijoPegar, "A ");
    prefijos::AceptaPegar(e, "  ");
    EXPECT_TRUE(e.PegarConPrefijo);
    EXPECT_EQ(e.PrefijoPegar, "  ");
    prefijos::AceptaPegar(e, "");
    EXPECT_FALSE(e.PegarConPrefijo);
    // Switched on by hand, because the empty text above had already cleared it and the cancel
    // would have nothing to show.
    e.PegarConPrefijo = true;
    prefijos::CancelaPegar(e);
    EXPECT_FALSE(e.PegarConPrefijo);
}

// Walks one menu state through start-up, an open network, valid results and a closed network. The
// steps depend on each other, since each call changes the state that the previous one left.
TEST(Menus, RulesByState) {
    using namespace menus::clave;
    menus::EstadoMenus m;
    menus::CargaVentana(m);
    for (const char* k : {NuevaRed, AbrirRed, Digitalizacion, AbrirResultados})
        EXPECT_TRUE(m.Habilitado(k)) << k;
    for (const char* k : {GuardarRed, GuardarComo, Exportar, CerrarRed, Calcular, Recalcular, Automatico,
                          MenuOpciones, MenuVer, MenuCalculos, BarraRed, TabRes, Deshacer})
        EXPECT_FALSE(m.Habilitado(k)) << k;
    EXPECT_EQ(m.textoDeshacer, "Imposible Deshacer");

    // Opening a network takes two calls: ActivaMenusRed first, then Activa with the current
    // conditions. New and open are then disabled until the network is closed.
    menus::ActivaMenusRed(m);
    menus::Activa(m, true, false, false, 0);
    for (const char* k : {CerrarRed, GuardarComo, Exportar, Calcular, Recalcular, Automatico, MenuOpciones,
                          MenuVer, MenuCalculos, MenuEdicion, BarraRed, Guarda, Imprime})
        EXPECT_TRUE(m.Habilitado(k)) << k;
    for (const char* k : {NuevaRed, AbrirRed, Digitalizacion, GuardarRed, TabRes, Leyco, QuitLeyCo})
        EXPECT_FALSE(m.Habilitado(k)) << k;

    menus::Activa(m, true, true, false, 1); // results valid, evolution tables available
    for (const char* k : {TabRes, Leyco, QuitLeyCo, TabResEvolucion})
        EXPECT_TRUE(m.Habilitado(k)) << k;

    menus::MenusRedCerrada(m);
    // The first argument says whether a network is open and outweighs the rest: with false, the
    // result tables stay disabled although the other arguments still announce results.
    menus::Activa(m, false, true, true, 1);
    for (const char* k : {TabRes, Leyco, BarraRed, MenuCalculos, Calcular})
        EXPECT_FALSE(m.Habilitado(k)) << k;
    EXPECT_TRUE(m.Habilitado(NuevaRed));
}

// Both objects live in the same process, so the lock must refuse a second holder there too, not
// just from another process. Once the first lets go, the second can take it.
TEST(Instancia, OneHolderAtATime) {
    const auto f = std::filesystem::current_path() / "instancia.lock";
    BloqueoInstancia a, b;
    ASSERT_TRUE(a.Adquiere(f));
    EXPECT_FALSE(b.Adquiere(f));
    a.Libera();
    EXPECT_TRUE(b.Adquiere(f));
    BloqueoInstancia c;
    // A lock file in a folder that does not exist gives false; an exception here would fail the
    // test.
    EXPECT_FALSE(c.Adquiere(std::filesystem::current_path() / "no" / "existe" / "x.lock"));
}

TEST(RegistraFichero, WritesADesktopEntryAndAMimeType) {
    const auto datos = std::filesystem::current_path() / "xdg_datos";
    // Files left by an earlier run would let the checks below pass without anything being written.
    std::filesystem::remove_all(datos);
    // The program path has a blank in it on purpose: the Exec line must put it in quotes, with the
    // %f for the file outside them.
    ASSERT_TRUE(RegistraFichero::RegistraFicherosRed(datos, "/opt/mi ombrex/bin/ombrex"));
    std::ifstream d(datos / "applications" / "ombrex.desktop");
    std::stringstream sd;
    sd << d.rdbuf();
    EXPECT_NE(sd.str().find("Exec=env LC_NUMERIC=es_ES.UTF-8 \"/opt/mi ombrex/bin/ombrex\" %f"),
              std::string::npos)
        << sd.str();
    EXPECT_NE(sd.str().find("MimeType=application/x-ombrex-red;"), std::string::npos);
    std::ifstream x(datos / "mime" / "packages" / "ombrex-red.xml");
    std::stringstream sx;
    sx << x.rdbuf();
    EXPECT_NE(sx.str().find("<glob pattern=\"*.red\"/>"), std::string::npos);
    EXPECT_NE(sx.str().find("Fichero red de Ombrex"), std::string::npos);
    // Without a data folder there is nowhere to write, and the registration must say so.
    EXPECT_FALSE(RegistraFichero::RegistraFicherosRed("", "/x"));
}

// The previous-generation tables written as a text network read back through
// the open command's reader of that format; a comment's comma becomes a point.
TEST(RedVersionAnterior, WrittenTablesReadBackThroughTheReader) {
    UiGuion ui;
    // A reference to the program's own tables, which the save command reads. They are emptied
    // first and again at the end of the test.
    TablasVersionAnterior& t = tablasVersionAnterior();
    t = {};
    // The comma in this comment is the case under test: it must reach the file as a point. The
    // numbers have fractions to check that they come back unchanged.
    TablasVersionAnterior::Nodo n1{1250.5, 480.25f, {5, 0, 101.5f, 0, 0}, 7, "Peña, norte"};
    TablasVersionAnterior::Nodo n2{1300, 470, {2, 0.004f, 99, 0.005f, 0}, 8, "toma"};
    TablasVersionAnterior::Elemento e1;
    e1.Col = {1, 2, 120.5f, 0.2f, 0.0015f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    e1.Numero = 3;
    e1.Comentario = "ramal";
    t.Nodos = {n1, n2};
    t.Elementos = {e1};
    Red& r = red();
    r = Red{};
    r.Vista.MapXMax = 2000;
    r.Vista.MapYMax = 1000;
    r.Vista.XVis = 1500;
    r.Vista.YVis = 750;
    r.Vista.Scr = 75;
    Ajustes& a = ajustes();
    a = Ajustes{};
    a.maxiter = 40;
    a.maxresiduo = 0.0005f;
    a.viscosidad = 0.00101f;
    estado() = EstadoPrograma{};
    // Marked as modified so that the successful save can be seen to clear the mark.
    estado().RedModificada = true;

    const std::filesystem::path ruta = std::filesystem::path(OMBREX_TEST_WORK_DIR) / "anterior.red";
    // The cancelled save below must leave no file, so one from an earlier run has to go first.
    std::filesystem::remove(ruta);
    ComandosRed c;
    std::vector<DialogoFichero> pedidos;
    std::string elegida;
    // Stands in for the save dialog. It records each request and returns the current value of
    // elegida: empty at first, which means cancelled, and the real path after it is set below.
    c.enlaces.DialogoGuardar = [&](const DialogoFichero& d) {
        pedidos.push_back(d);
        return elegida;
    };
    EXPECT_FALSE(c.GuardaRedVersionAnterior()); // cancelled
    EXPECT_FALSE(std::filesystem::exists(ruta));
    elegida = ruta.string();
    ASSERT_TRUE(c.GuardaRedVersionAnterior());
    // The cancelled attempt asked too, so there are two requests; the second is the one examined.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].titulo, "Guardar red");
    EXPECT_EQ(pedidos[1].filtro,
              "Ficheros de red (*.red)|*.red|Ficheros de mapa (*.map)|*.map|Ficheros de texto "
              "(*.txt)|*.txt|Todos los ficheros (*.*)|*.*|");
    EXPECT_TRUE(c.menus.habilitado[menus::clave::GuardarRed]);
    EXPECT_FALSE(estado().RedModificada);
    EXPECT_EQ(c.TituloFicheroGuardado, "anterior.red");

    std::string bytes;
    ASSERT_TRUE(LeeFicheroEntero(ruta, bytes));
    // No comma may appear anywhere in the file, so the numbers are written with a decimal point as
    // well.
    EXPECT_EQ(bytes.find(','), std::string::npos);
    // The byte F1 is ñ in Windows-1252. The literal is split after it because the following "a"
    // would otherwise be read as one more hexadecimal digit of the escape.
    EXPECT_NE(bytes.find("Pe\xF1"
                         "a. norte"),
              std::string::npos);

    Red leida;
    // The capacities must be set before DimensionaRed, which sizes the arrays from them, and both
    // before the reader fills the network.
    for (int* m : {&leida.MaxNodosUnion, &leida.MaxNodosConsumoConocido, &leida.MaxConducciones})
        *m = 10;
    ficheros::DimensionaRed(leida);
    Ajustes leidos;
    TablasVersionAnterior vuelta;
    // One pass fills three results: the network, the calculation settings and the tables in their
    // old layout.
    NETS::LeeTextoVersionAnterior(bytes, leida, leidos, vuelta);
    ASSERT_EQ(vuelta.Nodos.size(), 2u);
    ASSERT_EQ(vuelta.Elementos.size(), 1u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Compared exactly, so the text must carry enough digits for a value such as 0.004f to
        // come back as the same float.
        EXPECT_EQ(vuelta.Nodos[i].X, t.Nodos[i].X);
        EXPECT_EQ(vuelta.Nodos[i].Y, t.Nodos[i].Y);
        EXPECT_EQ(vuelta.Nodos[i].Col, t.Nodos[i].Col);
        EXPECT_EQ(vuelta.Nodos[i].Numero, t.Nodos[i].Numero);
    }
    EXPECT_EQ(vuelta.Nodos[0].Comentario, "Peña. norte");
    EXPECT_EQ(vuelta.Nodos[1].Comentario, "toma");
    EXPECT_EQ(vuelta.Elementos[0].Col, e1.Col);
    EXPECT_EQ(vuelta.Elementos[0].Numero, 3);
    EXPECT_EQ(vuelta.Elementos[0].Comentario, "ramal");
    EXPECT_EQ(leida.Vista.MapXMax, 2000);
    EXPECT_EQ(leida.Vista.XVis, 1500);
    EXPECT_EQ(leida.Vista.Scr, 75);
    EXPECT_EQ(leidos.maxiter, 40);
    EXPECT_EQ(leidos.maxresiduo, 0.0005f);
    EXPECT_EQ(leidos.viscosidad, 0.00101f);
    EXPECT_EQ(leidos.tipoperdidas, a.tipoperdidas);
    // The reader also turns the tables into a network: the two nodes end in different arrays, one
    // per kind, and the element becomes a pipe.
    EXPECT_EQ(leida.NumNodosUnion, 1);
    EXPECT_EQ(leida.NumNodosConsumoConocido, 1);
    EXPECT_EQ(leida.NumConducciones, 1);
    // These names refer to the program's global data, so emptying them here keeps later tests from
    // seeing this network.
    t = {};
    r = Red{};
    a = Ajustes{};
    estado() = EstadoPrograma{};
}
