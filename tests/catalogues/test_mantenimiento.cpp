/*
 * Exercises the catalogue maintenance functions against freshly restored working catalogues. The
 * tests create tables through CreaTablaNueva, then list, duplicate or empty them, and read the
 * result back with Filas, which opens a connection of its own. The scripted ui stands in for the
 * user: it records messages and beeps and supplies the answers to questions. The last test needs
 * no catalogue and checks only the progress bar that RellenaListas drives.
 */
#include "BasesCatalogo.h"
#include "CarpetaTrabajoPropia.h"
#include "Mantenimiento.h"
#include "UiGuion.h"
#include "ZZtRAVEN.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ombrex;
namespace fs = std::filesystem;
namespace mt = ombrex::mantenimiento;

namespace {

// Each test on its own working catalogues.
class Mantenimiento : public ::testing::Test {
  protected:
    // The fixture's members are constructed before SetUp runs, so the restore finds trabajo
    // already in place. A failed restore skips the test body.
    void SetUp() override { ASSERT_EQ(ZZtRAVEN::RestauraBasesDatos(true), 0); }
    // Walks the table with a cursor and returns each field as text, in the recordset's order. A
    // null becomes "<nulo>", so a comparison can tell it from an empty text.
    static std::vector<std::vector<std::string>> Filas(const char* fichero, const std::string& tabla) {
        std::vector<std::vector<std::string>> v;
        dao::BaseDatos bd = catalogos::AbreCatalogo(fichero);
        dao::Recordset r = bd.AbreTabla(tabla);
        for (; !r.Eof(); r.MueveSiguiente()) {
            std::vector<std::string> fila;
            for (int i = 0; i < r.NumCampos(); ++i) fila.push_back(r.Lee(i).TextoO("<nulo>"));
            v.push_back(fila);
        }
        return v;
    }
    prueba::CarpetaTrabajoPropia trabajo{"ombrex_mant_"};
    UiGuion ui;
};

// Compared whole, line breaks and tab included, so a change in the spacing of the message fails
// the test.
const std::string kDebe = "El nombre DEBE comenzar con la cadena: \r\n\n\t\"Tabla\"\n";
const std::string kNoPuede = "El nombre no puede comenzar con la cadena: \r\n\n\t\"Tabla\"\n";

// The rows share one set of catalogues and run in order: "norte_2" is refused only because the row
// before it created "Norte_2", which also shows that names are compared without regard to case.
TEST_F(Mantenimiento, NewTableNamesFollowTheRulesInOrder) {
    struct Caso {
        int tipo;
        const char* nombre;
        std::string mensaje; // "" created
        // The expected out parameter of a refusal; rows that create a table leave the loop before
        // it is checked.
        bool roja;
    };
    // Where a name breaks two rules, the row shows which is tested first: an empty valve name gets
    // the prefix message, while an empty maker's name, with no prefix to demand, is asked for. The
    // length limit is pinned from both sides: "TablaQuincexxxx" has 15 characters and passes,
    // "TablaDieciseisxx" has 16 and fails.
    const Caso casos[] = {
        {mt::Valvulas, "Mariposa", kDebe, true},
        {mt::Valvulas, "", kDebe, true},
        {mt::Accesorios, "Codo", kDebe, true},
        {mt::DatosEmisor, "Got9", kDebe, true},
        {mt::FabricanteEmisor, "TABLAS", kNoPuede, true},
        {mt::FabricanteEmisor, "", "Debe dar un nombre a la Tabla", false},
        {mt::Goteros, "", "Debe dar un nombre a la Tabla", false},
        {mt::FabricanteEmisor, "Norte 2", "El nombre de la Tabla no es válido", true},
        {mt::FabricanteEmisor, "Niño", "El nombre de la Tabla no es válido", true},
        {mt::FabricanteEmisor, "Nor[te]", "El nombre de la Tabla no es válido", true},
        {mt::FabricanteEmisor, "No`rte", "El nombre de la Tabla no es válido", true},
        {mt::Goteros, "MSysNueva", "El nombre de la Tabla no es válido", true},
        {mt::Goteros, "sqlite_x", "El nombre de la Tabla no es válido", true},
        {mt::DatosEmisor, "TablaDieciseisxx", "El nombre de la Tabla no es válido", true},
        {mt::DatosEmisor, "TablaQuincexxxx", "", true},
        {mt::FabricanteEmisor, "Norte_2", "", true},
        {mt::FabricanteEmisor, "norte_2", "Esa Tabla ya Existe", true},
        {mt::Valvulas, "tablamariposa", "Esa Tabla ya Existe", true},
        {mt::Goteros, "Riegos3", "", true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.tipo) + " " + k.nombre);
        // One ui serves all the rows, so the messages and beeps of the row before must go before
        // the counts below mean anything.
        ui.dichos.clear();
        ui.pitidos = 0;
        bool roja = false;
        const auto creada = mt::CreaTablaNueva(k.tipo, k.nombre, &roja);
        EXPECT_EQ(creada.has_value(), k.mensaje.empty());
        if (k.mensaje.empty()) {
            EXPECT_TRUE(ui.dichos.empty());
            // Looks up the name returned, not the one typed, since creation may change its
            // spelling.
            EXPECT_TRUE(mt::CompruebaSiExisteTabla(k.tipo, *creada));
            continue;
        }
        // Fatal because the next lines index the first message; it ends the whole table of cases,
        // not just this row.
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(ui.dichos[0].texto, k.mensaje);
        EXPECT_EQ(ui.dichos[0].titulo, "Atención");
        EXPECT_EQ(ui.pitidos, 1);
        EXPECT_EQ(roja, k.roja);
    }
    EXPECT_NE(std::find(mt::FabricantesEmisor().begin(), mt::FabricantesEmisor().end(), "Norte_2"),
              mt::FabricantesEmisor().end());
}

TEST_F(Mantenimiento, ANewClosureTableIsSpelledTablaAndHasElevenRows) {
    const auto nombre = mt::CreaTablaNueva(mt::Valvulas, "tabla10");
    ASSERT_TRUE(nombre);
    EXPECT_EQ(*nombre, "Tabla10");
    const auto filas = Filas(catalogos::kValvulas, "Tabla10");
    ASSERT_EQ(filas.size(), 11u);
    // The first column steps by ten, from "0" at i = 0 to "100" at i = 10; the second starts null
    // and the third starts at "2".
    for (std::size_t i = 0; i < filas.size(); ++i) {
        EXPECT_EQ(filas[i][0], std::to_string(i * 10));
        EXPECT_EQ(filas[i][1], "<nulo>");
        EXPECT_EQ(filas[i][2], "2");
    }
    const auto tablas = mt::TablasValvulas();
    EXPECT_NE(std::find(tablas.begin(), tablas.end(), "Tabla10"), tablas.end());
    // The master table lives in the same catalogue but must not be offered among the closure
    // tables.
    EXPECT_EQ(std::find(tablas.begin(), tablas.end(), "Valvulas"), tablas.end());
    EXPECT_TRUE(std::is_sorted(tablas.begin(), tablas.end()));
}

TEST_F(Mantenimiento, ACatalogueThatCannotBeWrittenCreatesNothingAndSaysWhy) {
    // With the working file gone the creation has nothing to open. The message's wording is left
    // free; only its title and that it says something are checked.
    fs::remove(catalogos::RutaTrabajo(catalogos::kAccesorios));
    const auto nombre = mt::CreaTablaNueva(mt::Accesorios, "TablaCodo");
    EXPECT_FALSE(nombre);
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].titulo, "Atención");
    EXPECT_FALSE(ui.dichos[0].texto.empty());
}

TEST_F(Mantenimiento, TheListsOfTheBrowseWindows) {
    const auto goteros = mt::TablasGoteros();
    EXPECT_EQ(goteros, (std::vector<std::string>{"Fabricante A", "Fabricante B"}));
    for (const auto& t : mt::FabricantesEmisor()) EXPECT_NE(t.substr(0, 5), "Tabla");
    const auto datos = mt::TablasDatosEmisor();
    EXPECT_FALSE(datos.empty());
    // Tabla0 is kept out of the list, as are the master tables of the other catalogues.
    EXPECT_EQ(std::find(datos.begin(), datos.end(), "Tabla0"), datos.end());
    const auto acc = mt::TablasAccesorios();
    EXPECT_EQ(std::find(acc.begin(), acc.end(), "Accesorios"), acc.end());
}

TEST_F(Mantenimiento, DuplicatingTheLastRowAddsOneToItsFirstColumn) {
    ASSERT_TRUE(mt::CreaTablaNueva(mt::Valvulas, "Tabla10"));
    {
        dao::BaseDatos bd = catalogos::AbreCatalogo(catalogos::kValvulas);
        // Marks the last of the eleven rows, so the copy can be told from a duplicate of any other
        // row.
        bd.Ejecuta("UPDATE \"Tabla10\" SET \"Cd\" = '0,5' WHERE \"Cierre\" = '100'");
        EXPECT_TRUE(mt::DuplicaUltimoRegistro(bd, "Tabla10"));
        // The master table begins with a text column: copied unchanged.
        const auto antes = Filas(catalogos::kValvulas, "Valvulas");
        EXPECT_TRUE(mt::DuplicaUltimoRegistro(bd, "Valvulas"));
        const auto despues = Filas(catalogos::kValvulas, "Valvulas");
        // The size is checked first because back() on an empty list is undefined.
        ASSERT_EQ(despues.size(), antes.size() + 1);
        EXPECT_EQ(despues.back(), antes.back());
    }
    const auto filas = Filas(catalogos::kValvulas, "Tabla10");
    ASSERT_EQ(filas.size(), 12u);
    // Only the first column changes, 100 + 1 = 101; the marked "0,5" and the "2" are copied as
    // they were.
    EXPECT_EQ(filas.back(), (std::vector<std::string>{"101", "0,5", "2"}));
    // An empty table beeps and adds nothing.
    ASSERT_TRUE(mt::CreaTablaNueva(mt::Accesorios, "TablaVacia"));
    dao::BaseDatos bd = catalogos::AbreCatalogo(catalogos::kAccesorios);
    ui.pitidos = 0;
    EXPECT_FALSE(mt::DuplicaUltimoRegistro(bd, "TablaVacia"));
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_TRUE(Filas(catalogos::kAccesorios, "TablaVacia").empty());
}

// Each answer is scripted just before the call that asks for it. No leaves the eleven rows; Yes,
// with the name in lower case, removes them but keeps the table and its three columns.
TEST_F(Mantenimiento, DeletingATableEmptiesItOnlyOnYes) {
    ASSERT_TRUE(mt::CreaTablaNueva(mt::Valvulas, "Tabla10"));
    dao::BaseDatos bd = catalogos::AbreCatalogo(catalogos::kValvulas);
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(mt::BorraTabla(bd, "Tabla10"));
    EXPECT_EQ(Filas(catalogos::kValvulas, "Tabla10").size(), 11u);
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(mt::BorraTabla(bd, "tabla10"));
    EXPECT_TRUE(Filas(catalogos::kValvulas, "Tabla10").empty());
    EXPECT_TRUE(bd.ExisteTabla("Tabla10"));
    EXPECT_EQ(bd.Campos("Tabla10").size(), 3u);
    // A table the schema lacks: the layer's reason, nothing deleted.
    ui.respuestas = {Respuesta::Si};
    ui.dichos.clear();
    // The quote inside the name would end a quoted identifier and start a second statement. Taken
    // whole it matches no table, so the call must fail and Valvulas must still exist.
    EXPECT_FALSE(mt::BorraTabla(bd, "Tabla10\"; DROP TABLE \"Valvulas"));
    EXPECT_EQ(ui.dichos.back().titulo, "Atención");
    EXPECT_TRUE(bd.ExisteTabla("Valvulas"));
}

} // namespace

namespace {

TEST(RellenaListas, EachStepMovesTheBarAndTheBarEndsAtItsMinimum) {
    UiGuion ui;
    std::vector<std::pair<int, int>> visto;
    std::vector<std::function<void()>> pasos;
    // Each step notes the bar as it stands while the step runs, so the list shows the value set
    // before the step, not after it.
    for (int i = 0; i < 5; ++i) pasos.push_back([&] { visto.push_back({ui.progreso, ui.progresoMax}); });
    pasos[2] = nullptr; // a list not there yet still counts as a step
    mt::RellenaListas(pasos);
    // The empty step records nothing, yet the bar moves past it: the values jump from 1 to 3 while
    // the maximum stays 5.
    EXPECT_EQ(visto, (std::vector<std::pair<int, int>>{{0, 5}, {1, 5}, {3, 5}, {4, 5}}));
    EXPECT_EQ(ui.progreso, 0);
    EXPECT_EQ(ui.progresoMax, 0);
}

} // namespace
