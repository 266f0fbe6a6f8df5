#include "BaseDatos.h"
#include "OtroUsuario.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using namespace ombrex::dao;
namespace fs = std::filesystem;

namespace {

class Dao : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ombrex_dao_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fichero = dir / "prueba.mdb";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A table with every kind of field.
    BaseDatos CreaTodo() {
        BaseDatos b = BaseDatos::Crea(fichero);
        b.CreaTabla("Tubería", {{"Descripción", TipoCampo::Texto, 15, true},
                                {"Código", TipoCampo::Texto, 4, false},
                                {"Diámetro", TipoCampo::Single},
                                {"Precio", TipoCampo::Doble},
                                {"Número", TipoCampo::Entero},
                                {"Clave", TipoCampo::Largo}});
        return b;
    }

    fs::path dir, fichero;
};

TEST_F(Dao, CreateFillAndReadBackEveryType) {
    {
        BaseDatos b = CreaTodo();
        Recordset r = b.AbreTabla("Tubería");
        EXPECT_TRUE(r.Bof());
        EXPECT_TRUE(r.Eof());
        EXPECT_EQ(r.RecuentoRegistros(), 0);
        r.Nuevo();
        r.Asigna("Descripción", "PE 100 ñandú");
        r.Asigna("Código", "PN10");
        r.Asigna("Diámetro", "96,8"); // a text in the comma format
        r.Asigna("Precio", 12.345678901234);
        r.Asigna("Número", 3.5); // rounds half to even
        r.Asigna("Clave", "70000");
        r.Actualiza();
        r.Nuevo();
        r.Asigna("Código", "PN16");
        r.Asigna("Diámetro", 0.1f);
        r.Actualiza();
        EXPECT_EQ(r.RecuentoRegistros(), 2);
        b.Cierra();
    }
    BaseDatos b = BaseDatos::Abre(fichero, {.exclusiva = false, .soloLectura = true, .conexion = ";pwd=x"});
    Recordset r = b.AbreTabla("tubería");
    ASSERT_EQ(r.RecuentoRegistros(), 2);
    r.MuevePrimero();
    EXPECT_EQ(r.Texto("descripción"), "PE 100 ñandú");
    EXPECT_EQ(r.Lee("Diámetro").Crudo().index(), 2u); // single
    EXPECT_EQ(r.Lee("Diámetro").Single(), 96.8f);
    EXPECT_EQ(r.Texto("Diámetro"), "96,8");
    EXPECT_DOUBLE_EQ(r.Lee("Precio").Numero(), 12.345678901234);
    EXPECT_EQ(r.Lee("Número").Entero(), 4);
    EXPECT_EQ(r.Lee("Clave").Entero(), 70000);
    r.MueveSiguiente();
    EXPECT_EQ(r.Texto("Diámetro"), "0,1");
    // Fields never set are Null; Null has no text.
    EXPECT_TRUE(r.Lee("Descripción").EsNulo());
    EXPECT_TRUE(r.Lee("Precio").EsNulo());
    EXPECT_EQ(r.Lee("Precio").TextoO("-"), "-");
    try {
        (void)r.Texto("Precio");
        FAIL();
    } catch (const ErrorBd& e) {
        EXPECT_EQ(e.codigo(), ErrorBd::Codigo::UsoNulo);
    }
    // Column order and declared types survive the file.
    ASSERT_EQ(r.NumCampos(), 6);
    EXPECT_EQ(r.Campo(1).nombre, "Código");
    EXPECT_EQ(r.Campo(1).tamano, 4);
    EXPECT_FALSE(r.Campo(1).permiteLongitudCero);
    EXPECT_EQ(r.Campo(4).tipo, TipoCampo::Entero);
    // A read-only database takes no edits.
    EXPECT_THROW(r.Edita(), ErrorBd);
}

TEST_F(Dao, FieldRulesAreEnforced) {
    BaseDatos b = CreaTodo();
    Recordset r = b.AbreTabla("Tubería");
    r.Nuevo();
    struct Caso {
        const char* campo;
        Valor v;
    } refusados[] = {
        {"Descripción", "dieciséis letras"}, // 16 characters in 15
        {"Código", "PN 10"},
        {"Código", ""}, // zero length not allowed here
        {"Diámetro", "mil"},
        {"Diámetro", 1e39},
        {"Número", 40000},
        {"Clave", 3e9},
    };
    for (const auto& c : refusados) {
        try {
            r.Asigna(c.campo, c.v);
            ADD_FAILURE() << c.campo;
        } catch (const ErrorBd& e) {
            EXPECT_EQ(e.codigo(), ErrorBd::Codigo::ValorNoValido) << c.campo;
        }
    }
    r.Asigna("Descripción", "quínce letras 1"); // exactly 15 characters: an accent counts once
    r.Asigna("Descripción", "");                // zero length allowed here
    r.Asigna("Código", Valor());                // Null is fine
    r.Actualiza();
    EXPECT_EQ(r.RecuentoRegistros(), 1);
    // Asigna outside AddNew/Edit is an error, not a silent change.
    EXPECT_THROW(r.Asigna("Código", "X"), ErrorBd);
    // The engine enforces the same limits on statements that bypass the layer.
    EXPECT_THROW(b.Ejecuta("INSERT INTO \"Tubería\" (\"Código\") VALUES (?)", {Valor("ABCDE")}), ErrorBd);
    EXPECT_THROW(b.Ejecuta("INSERT INTO \"Tubería\" (\"Código\") VALUES (?)", {Valor("")}), ErrorBd);
}

TEST_F(Dao, NamesMatchWithoutCaseAccentsIncluded) {
    BaseDatos b = CreaTodo();
    b.CreaTabla("Pérdidas", {{"Número", TipoCampo::Texto, 6, true}, {"Ks", TipoCampo::Texto, 10, true}});
    EXPECT_EQ(b.NombreTabla("PÉRDIDAS"), "Pérdidas");
    EXPECT_TRUE(b.ExisteTabla("pérdidas"));
    Recordset r = b.AbreTabla("PéRDIDAS");
    EXPECT_EQ(r.IndiceCampo("NÚMERO"), 0);
    EXPECT_EQ(r.IndiceCampo("número"), 0);
    EXPECT_EQ(r.IndiceCampo("kS"), 1);
    EXPECT_FALSE(r.TieneCampo("Numero")); // an accent is a different letter, not a case
    EXPECT_THROW((void)r.IndiceCampo("Numero"), ErrorBd);
    // Tables are listed by name; the engine's own are hidden.
    b.Ejecuta("CREATE TABLE \"MSysObjetos\" (a)");
    EXPECT_EQ(b.Tablas(), (std::vector<std::string>{"Pérdidas", "Tubería"}));
}

TEST_F(Dao, UnknownOrHostileNamesCannotAlterAStatement) {
    BaseDatos b = CreaTodo();
    b.CreaTabla("Datos", {{"Tipo", TipoCampo::Texto, 30, true}});
    {
        Recordset r = b.AbreTabla("Datos");
        r.Nuevo();
        r.Asigna("Tipo", "a'; DROP TABLE Datos; --");
        r.Actualiza();
    }
    const char* hostiles[] = {
        "Datos; DROP TABLE Datos",
        "Datos\" ; DROP TABLE \"Datos",
        "[Datos]",
        "Datos]; DELETE FROM [Datos",
        "sqlite_master",
        "Sin tabla",
    };
    for (const char* n : hostiles) {
        try {
            (void)b.AbreTabla(n);
            ADD_FAILURE() << n;
        } catch (const ErrorBd& e) {
            EXPECT_EQ(e.codigo(), ErrorBd::Codigo::NoEncontrado) << n;
        }
    }
    Recordset r = b.AbreTabla("Datos");
    EXPECT_THROW((void)r.Lee("Tipo\" FROM Datos --"), ErrorBd);
    ASSERT_EQ(r.RecuentoRegistros(), 1);
    // The quote inside the value went in as data.
    EXPECT_EQ(r.Texto("Tipo"), "a'; DROP TABLE Datos; --");
    EXPECT_TRUE(r.BuscaPrimero("tipo", "a'; DROP TABLE Datos; --"));

    // A table whose name holds quotes and apostrophes is reached by name only.
    b.CreaTabla("Tabla \"rara\" 'x'", {{"Valor", TipoCampo::Texto, 8, true}});
    Recordset q = b.AbreTabla("TABLA \"RARA\" 'X'");
    q.Nuevo();
    q.Asigna("valor", "1,5");
    q.Actualiza();
    EXPECT_EQ(b.AbreTabla("Tabla \"rara\" 'x'").RecuentoRegistros(), 1);
    EXPECT_TRUE(b.ExisteTabla("Datos"));
}

TEST_F(Dao, NewTableNamesAreChecked) {
    BaseDatos b = CreaTodo();
    const char* malos[] = {"",    " Espacio", "sqlite_x", "SQLITE_y", "MSysTabla", "msysotra",
                           "a.b", "a[b]",     "a!b",      "a`b",      "tubería",   "Con\ttab"};
    for (const char* n : malos) {
        try {
            b.CreaTabla(n, {{"Campo", TipoCampo::Texto, 8, true}});
            ADD_FAILURE() << n;
        } catch (const ErrorBd& e) {
            EXPECT_EQ(e.codigo(), ErrorBd::Codigo::NombreNoValido) << n;
        }
    }
    EXPECT_THROW(b.CreaTabla("Buena", {}), ErrorBd);
    EXPECT_THROW(b.CreaTabla("Buena", {{"A", TipoCampo::Texto, 8, true}, {"a", TipoCampo::Texto, 8, true}}),
                 ErrorBd);
    EXPECT_THROW(b.CreaTabla("Buena", {{"A]", TipoCampo::Texto, 8, true}}), ErrorBd);
    EXPECT_FALSE(b.ExisteTabla("Buena"));
    b.CreaTabla("Buena", {{"Posición-C (m)", TipoCampo::Texto, 8, true}});
    EXPECT_TRUE(b.AbreTabla("buena").TieneCampo("POSICIÓN-C (M)"));
}

TEST_F(Dao, MovesEditDeleteAndFind) {
    BaseDatos b = BaseDatos::Crea(fichero);
    b.CreaTabla("T", {{"Cierre", TipoCampo::Texto, 8, true}, {"Cd", TipoCampo::Single}});
    Recordset r = b.AbreTabla("T");
    for (int c = 0; c <= 100; c += 10) {
        r.Nuevo();
        r.Asigna("Cierre", c);
        r.Asigna("Cd", 1.0 - c / 100.0);
        r.Actualiza();
    }
    ASSERT_EQ(r.RecuentoRegistros(), 11);
    r.MueveUltimo();
    EXPECT_EQ(r.Texto("Cierre"), "100");
    r.MueveSiguiente();
    EXPECT_TRUE(r.Eof());
    EXPECT_THROW(r.MueveSiguiente(), ErrorBd);
    EXPECT_THROW((void)r.Lee("Cd"), ErrorBd);
    r.MuevePrimero();
    r.MueveAnterior();
    EXPECT_TRUE(r.Bof());

    // Find by value: numbers match by their text.
    EXPECT_TRUE(r.BuscaPrimero("Cierre", 30));
    EXPECT_EQ(r.Lee("Cd").Single(), 0.7f);
    EXPECT_FALSE(r.BuscaSiguiente("Cierre", 30));
    EXPECT_TRUE(r.SinCoincidencia());
    EXPECT_EQ(r.Texto("Cierre"), "30"); // position kept
    EXPECT_TRUE(r.BuscaPrimero("Cd", "0,7"));

    // Edit, cancel, update.
    r.Edita();
    r.Asigna("Cd", "0,75");
    EXPECT_EQ(r.Texto("Cd"), "0,75");
    r.CancelaActualizacion();
    EXPECT_EQ(r.Texto("Cd"), "0,7");
    r.Edita();
    r.Asigna("Cd", "0,75");
    r.Actualiza();

    // Delete: the next move lands on the record after the deleted one.
    r.Borra();
    EXPECT_THROW((void)r.Lee("Cd"), ErrorBd);
    r.MueveSiguiente();
    EXPECT_EQ(r.Texto("Cierre"), "40");
    EXPECT_EQ(r.RecuentoRegistros(), 10);

    // Emptying a list the way the working lists are emptied.
    r.MuevePrimero();
    while (!r.Eof()) {
        r.Borra();
        r.MuevePrimero();
    }
    r.Reconsulta();
    EXPECT_EQ(r.RecuentoRegistros(), 0);

    Recordset v = b.AbreTabla("T");
    EXPECT_EQ(v.RecuentoRegistros(), 0);
    v.Nuevo();
    v.Asigna("Cierre", "20");
    v.Actualiza();
    v.Nuevo();
    v.Asigna("Cierre", "20,0");
    v.Actualiza();
    // The filtered opening matches the text, as a query by value does.
    EXPECT_EQ(b.AbreTabla("T", "cierre", 20).RecuentoRegistros(), 1);
}

TEST_F(Dao, AFieldNamedRowidIsJustAField) {
    BaseDatos b = BaseDatos::Crea(fichero);
    b.CreaTabla("T", {{"RowId", TipoCampo::Largo}, {"Oid", TipoCampo::Texto, 8, true}});
    Recordset r = b.AbreTabla("T");
    for (int i : {7, 7, 3}) {
        r.Nuevo();
        r.Asigna("rowid", i);
        r.Actualiza();
    }
    r.MuevePrimero();
    r.MueveSiguiente();
    r.Edita();
    r.Asigna("oid", "segunda");
    r.Actualiza();
    r.MuevePrimero();
    r.Borra();
    Recordset v = b.AbreTabla("T");
    ASSERT_EQ(v.RecuentoRegistros(), 2);
    EXPECT_EQ(v.Texto("OID"), "segunda");
    v.MueveSiguiente();
    EXPECT_EQ(v.Lee("rowid").Entero(), 3);
}

TEST_F(Dao, QueriesAreReadOnlyAndBound) {
    BaseDatos b = BaseDatos::Crea(fichero);
    b.CreaTabla("Valvulas", {{"Tipo", TipoCampo::Texto, 20, true}, {"Datos", TipoCampo::Texto, 20, true}});
    b.Ejecuta("INSERT INTO Valvulas VALUES (?, ?)", {Valor("Mariposa"), Valor("TablaMariposa")});
    b.Ejecuta("INSERT INTO Valvulas VALUES (?, ?)", {Valor("Compuerta"), Valor("TablaCompuerta")});
    Recordset q = b.AbreConsulta("SELECT DISTINCT Tipo FROM Valvulas ORDER BY Tipo");
    ASSERT_EQ(q.RecuentoRegistros(), 2);
    EXPECT_EQ(q.Texto("tipo"), "Compuerta");
    EXPECT_FALSE(q.EsActualizable());
    EXPECT_THROW(q.Edita(), ErrorBd);
    Recordset p = b.AbreConsulta("SELECT Datos FROM Valvulas WHERE Tipo = ?", {Valor("x' OR '1'='1")});
    EXPECT_EQ(p.RecuentoRegistros(), 0);
    EXPECT_THROW(b.AbreConsulta("DELETE FROM Valvulas"), ErrorBd);
    EXPECT_THROW(b.Ejecuta("SELECT 1; DELETE FROM Valvulas"), ErrorBd);
    EXPECT_EQ(b.AbreTabla("Valvulas").RecuentoRegistros(), 2);
}

TEST_F(Dao, TransactionsRollBack) {
    BaseDatos b = BaseDatos::Crea(fichero);
    b.CreaTabla("T", {{"A", TipoCampo::Largo}});
    b.Ejecuta("INSERT INTO T VALUES (1)");
    b.IniciaTransaccion();
    EXPECT_THROW(b.IniciaTransaccion(), ErrorBd);
    {
        Recordset r = b.AbreTabla("T");
        r.Borra();
        r.Nuevo();
        r.Asigna("A", 2);
        r.Actualiza();
    }
    b.DeshaceTransaccion();
    Recordset r = b.AbreTabla("T");
    ASSERT_EQ(r.RecuentoRegistros(), 1);
    EXPECT_EQ(r.Lee("A").Entero(), 1);
    b.IniciaTransaccion();
    b.Ejecuta("DELETE FROM T");
    b.ConfirmaTransaccion();
    EXPECT_EQ(b.AbreTabla("T").RecuentoRegistros(), 0);
    EXPECT_THROW(b.ConfirmaTransaccion(), ErrorBd);
}

TEST_F(Dao, OpeningFailuresAndExclusiveUse) {
    EXPECT_THROW(BaseDatos::Abre(dir / "no_existe.mdb"), ErrorBd);
    { std::ofstream(dir / "basura.mdb") << "esto no es una base de datos, sólo texto de relleno suficiente"; }
    try {
        BaseDatos::Abre(dir / "basura.mdb");
        FAIL();
    } catch (const ErrorBd& e) {
        EXPECT_EQ(e.codigo(), ErrorBd::Codigo::NoSeAbre);
    }
    CreaTodo().Cierra();
    EXPECT_THROW(BaseDatos::Crea(fichero), ErrorBd); // never over an existing file
    const std::string clave = "secreta-1234";
    BaseDatos x =
        BaseDatos::Abre(fichero, {.exclusiva = true, .soloLectura = false, .conexion = ";pwd=" + clave});
    try {
        BaseDatos::Abre(fichero, {.exclusiva = false, .soloLectura = false, .conexion = ";pwd=" + clave});
        FAIL();
    } catch (const ErrorBd& e) {
        EXPECT_EQ(e.codigo(), ErrorBd::Codigo::Bloqueada);
        EXPECT_EQ(std::string(e.what()).find(clave), std::string::npos);
    }
    x.Cierra();
    EXPECT_NO_THROW(BaseDatos::Abre(fichero));
    EXPECT_THROW(x.Tablas(), ErrorBd); // a closed database
}

TEST_F(Dao, CopyReplacesFileAndDropsSideFiles) {
    BaseDatos::Crea(fichero).CreaTabla("Uno", {{"A", TipoCampo::Texto, 8, true}});
    fs::path destino = dir / "destino.mdb";
    {
        std::ofstream(destino) << "viejo";
        std::ofstream(dir / "destino.mdb-journal") << "diario huérfano";
    }
    std::string err;
    ASSERT_TRUE(CopiaBaseDatos(fichero, destino, &err)) << err;
    EXPECT_FALSE(fs::exists(dir / "destino.mdb-journal"));
    EXPECT_TRUE(BaseDatos::Abre(destino).ExisteTabla("uno"));
    EXPECT_FALSE(CopiaBaseDatos(dir / "falta.mdb", destino, &err));
    EXPECT_TRUE(BaseDatos::Abre(destino).ExisteTabla("uno")); // the old target stays
    EXPECT_EQ(BuscaFichero(dir, "DESTINO.MDB"), destino);
}

// Through a link the file replaced is the link's target: its side files go,
// and the link stays.
TEST_F(Dao, ACopyThroughALinkDropsTheSideFilesOfItsTarget) {
    BaseDatos::Crea(fichero).CreaTabla("Uno", {{"A", TipoCampo::Texto, 8, true}});
    fs::create_directories(dir / "real");
    const fs::path destino = dir / "real" / "destino.mdb", enlace = dir / "enlace.mdb";
    {
        std::ofstream(destino) << "viejo";
        std::ofstream(dir / "real" / "destino.mdb-journal") << "diario huérfano";
    }
    fs::create_symlink(fs::path("real") / "destino.mdb", enlace);
    std::string err;
    ASSERT_TRUE(CopiaBaseDatos(fichero, enlace, &err)) << err;
    EXPECT_FALSE(fs::exists(dir / "real" / "destino.mdb-journal"));
    EXPECT_TRUE(fs::is_symlink(enlace));
    EXPECT_TRUE(BaseDatos::Abre(destino).ExisteTabla("uno"));
}

// A copy that cannot read its source says why. Run as a user the source
// refuses (the superuser reads every file).
TEST_F(Dao, AFailedCopySaysWhy) {
    BaseDatos::Crea(fichero).CreaTabla("Uno", {{"A", TipoCampo::Texto, 8, true}});
    fs::permissions(fichero, fs::perms::none);
    fs::permissions(dir, fs::perms::all);
    const fs::path destino = dir / "destino.mdb";
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
            std::string err;
            const bool ok = CopiaBaseDatos(fichero, destino, &err);
            std::fprintf(stderr, "[%s]\n", err.c_str());
            std::_Exit(ok ? 1 : 0);
        },
        ::testing::ExitedWithCode(0),
        "\\[No se puede copiar 'prueba.mdb': " + std::string(std::strerror(EACCES)) + "\\]");
    EXPECT_FALSE(fs::exists(destino));
}

// A copy stopped by a limit on the size of files says so, and leaves the
// old target and no temporary.
TEST_F(Dao, ACopyPastTheFileSizeLimitSaysSo) {
    {
        BaseDatos b = BaseDatos::Crea(fichero);
        b.CreaTabla("Uno", {{"A", TipoCampo::Texto, 255, true}});
        for (int i = 0; i < 50; ++i)
            b.Ejecuta("INSERT INTO \"Uno\" (\"A\") VALUES (?)", {Valor(std::string(200, 'a'))});
    }
    ASSERT_GT(fs::file_size(fichero), 8192u);
    const fs::path destino = dir / "destino.mdb";
    std::ofstream(destino) << "viejo";
    const auto antes = std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    const auto anterior = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    ::getrlimit(RLIMIT_FSIZE, &lim);
    const rlimit corto{4096, lim.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &corto);
    std::string err;
    const bool ok = CopiaBaseDatos(fichero, destino, &err);
    ::setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, anterior);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, "No se puede copiar 'prueba.mdb': " + std::string(std::strerror(EFBIG)));
    std::ifstream f(destino);
    std::string s;
    std::getline(f, s);
    EXPECT_EQ(s, "viejo");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), antes);
}

// A query read forward row by row: the rows in order, as declared, Null
// kept; nothing past the last; a statement that writes is refused; a cursor
// outliving its database answers as closed.
TEST_F(Dao, ACursorReadsAQueryForwardOnly) {
    BaseDatos b = CreaTodo();
    for (int i = 1; i <= 3; ++i)
        b.Ejecuta("INSERT INTO \"Tubería\" (\"Descripción\", \"Diámetro\", \"Número\") VALUES (?, ?, ?)",
                  {i == 2 ? Valor() : Valor("t" + std::to_string(i)), Valor(i + 0.5f), Valor(i)});
    Cursor c = b.AbreCursor("SELECT \"Descripción\", \"Diámetro\", \"Número\" FROM \"Tubería\" WHERE "
                            "\"Número\" >= ? ORDER BY rowid",
                            {Valor(2)});
    EXPECT_EQ(c.NumCampos(), 3);
    ASSERT_FALSE(c.Fin());
    EXPECT_TRUE(c.Lee(0).EsNulo());
    EXPECT_EQ(c.Lee(1).Numero(), 2.5);
    EXPECT_EQ(c.Lee(2).Entero(), 2);
    c.Siguiente();
    ASSERT_FALSE(c.Fin());
    EXPECT_EQ(c.Lee(0).Texto(), "t3");
    EXPECT_THROW(c.Lee(3), ErrorBd);
    c.Siguiente();
    EXPECT_TRUE(c.Fin());
    EXPECT_THROW(c.Lee(0), ErrorBd);
    EXPECT_THROW(c.Siguiente(), ErrorBd);
    EXPECT_THROW(b.AbreCursor("DELETE FROM \"Tubería\""), ErrorBd);
    EXPECT_THROW(b.AbreCursor("SELECT 1; DELETE FROM \"Tubería\""), ErrorBd);
    EXPECT_EQ(b.AbreTabla("Tubería").RecuentoRegistros(), 3);
    Cursor d = b.AbreCursor("SELECT 1");
    b.Cierra();
    EXPECT_THROW(d.Fin(), ErrorBd);
}

// Opened as a file nobody changes, a database in any journal mode leaves
// nothing beside it, and the path names that file whatever it holds: no
// part of it is taken for the options of the opening.
TEST_F(Dao, AnImmutableOpeningWritesNothingBesideTheFileItNames) {
    const fs::path nombrada = dir / "red?mode=rwc#1 %41.mdb", senuelo = dir / "red";
    BaseDatos::Crea(senuelo).CreaTabla("Otra", {{"A", TipoCampo::Largo}});
    {
        BaseDatos b = BaseDatos::Crea(nombrada);
        b.CreaTabla("Uno", {{"A", TipoCampo::Largo}});
        b.Ejecuta("PRAGMA journal_mode = WAL");
        b.Ejecuta("INSERT INTO \"Uno\" VALUES (7)");
    }
    auto ficheros = [&] {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dir))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    };
    const std::vector<std::string> antes = ficheros();
    {
        OpcionesApertura op;
        op.soloLectura = true;
        op.inmutable = true;
        BaseDatos b = BaseDatos::Abre(nombrada, op);
        EXPECT_TRUE(b.ExisteTabla("Uno"));
        EXPECT_FALSE(b.ExisteTabla("Otra"));
        EXPECT_EQ(b.AbreTabla("Uno").Lee("A").Entero(), 7);
        EXPECT_TRUE(b.EsSoloLectura());
        EXPECT_THROW(b.Ejecuta("INSERT INTO \"Uno\" VALUES (8)"), ErrorBd);
    }
    EXPECT_EQ(ficheros(), antes);
}

TEST(Valor, NumbersAndTexts) {
    EXPECT_EQ(Valor(0.5f).Texto(), "0,5");
    EXPECT_EQ(Valor(998.2f).Texto(), "998,2");
    EXPECT_EQ(Valor(12).Texto(), "12");
    EXPECT_DOUBLE_EQ(Valor("1,5").Numero(), 1.5);
    EXPECT_DOUBLE_EQ(Valor(" -2.5E-3 ").Numero(), -0.0025);
    EXPECT_EQ(Valor("2,5").Entero(), 2);
    EXPECT_EQ(Valor("3,5").Entero(), 4);
    for (const char* malo : {"", "1,2,3", "mil", "1e", "--1", "1 2", ","})
        EXPECT_FALSE(LeeNumeroTexto(malo).has_value()) << malo;
    EXPECT_THROW((void)Valor("mil").Numero(), ErrorBd);
    EXPECT_THROW((void)Valor().Numero(), ErrorBd);
}

} // namespace

// A read of one committed state: what another connection commits while it
// lasts is not seen by it (a database in WAL mode lets the writer go on; in
// the default mode the writer waits for the read to end), and is seen by the
// next read. The name is taken whole, as the file it names.
TEST_F(Dao, ASnapshotReadSeesOneCommittedStateWhateverOthersCommit) {
    const fs::path nombrada = dir / "red?mode=rwc#1 %41.mdb";
    BaseDatos::Crea(dir / "red").CreaTabla("Otra", {{"A", TipoCampo::Largo}});
    for (bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "diario");
        fs::remove(nombrada);
        {
            BaseDatos b = BaseDatos::Crea(nombrada);
            b.CreaTabla("Uno", {{"A", TipoCampo::Largo}});
            if (wal) b.Ejecuta("PRAGMA journal_mode = WAL");
            b.Ejecuta("INSERT INTO \"Uno\" VALUES (7)");
        }
        auto valor = [](BaseDatos& b) { return b.AbreConsulta("SELECT A FROM \"Uno\"").Lee(0).Entero(); };
        BaseDatos lectura = BaseDatos::AbreInstantanea(nombrada);
        EXPECT_TRUE(lectura.EnTransaccion());
        EXPECT_TRUE(lectura.EsSoloLectura());
        EXPECT_FALSE(lectura.ExisteTabla("Otra"));
        EXPECT_EQ(valor(lectura), 7);
        {
            BaseDatos otra = BaseDatos::Abre(nombrada);
            if (wal) {
                otra.Ejecuta("UPDATE \"Uno\" SET A = 8");
            } else {
                EXPECT_THROW(otra.Ejecuta("UPDATE \"Uno\" SET A = 8"), ErrorBd);
            }
        }
        EXPECT_EQ(valor(lectura), 7);
        EXPECT_THROW(lectura.Ejecuta("INSERT INTO \"Uno\" VALUES (9)"), ErrorBd);
        lectura.ConfirmaTransaccion();
        if (!wal) BaseDatos::Abre(nombrada).Ejecuta("UPDATE \"Uno\" SET A = 8");
        lectura.Cierra();
        lectura = BaseDatos::AbreInstantanea(nombrada);
        EXPECT_EQ(valor(lectura), 8);
    }
}

// The read of a database in WAL mode that had nothing beside it makes the
// -wal and its index there; they go again when the read closes, also where
// the reader may not write the file, but only when no other connection has
// the database open: the last connection takes them away.
TEST_F(Dao, TheSideFilesOfAReadGoWithTheLastConnectionEvenOnAFileTheReaderMayNotWrite) {
    {
        BaseDatos b = BaseDatos::Crea(fichero);
        b.CreaTabla("Uno", {{"A", TipoCampo::Largo}});
        b.Ejecuta("PRAGMA journal_mode = WAL");
        b.Ejecuta("INSERT INTO \"Uno\" VALUES (7)");
    }
    ASSERT_FALSE(fs::exists(dir / "prueba.mdb-wal"));
    ::chmod(fichero.c_str(), 0444);
    ::chmod(dir.c_str(), 0777);
    auto lados = [&] { return fs::exists(dir / "prueba.mdb-wal") || fs::exists(dir / "prueba.mdb-shm"); };
    for (bool otraAbierta : {true, false}) {
        SCOPED_TRACE(otraAbierta ? "con otra conexión abierta" : "sola");
        ombrex::prueba::ComoOtroUsuario otro;
        ASSERT_TRUE(otro.Listo());
        BaseDatos lectura = BaseDatos::AbreInstantanea(fichero);
        EXPECT_EQ(lectura.AbreConsulta("SELECT A FROM \"Uno\"").Lee(0).Entero(), 7);
        ASSERT_TRUE(lados());
        std::optional<BaseDatos> otra;
        if (otraAbierta) otra = BaseDatos::AbreInstantanea(fichero);
        lectura.Cierra();
        EXPECT_EQ(lados(), otraAbierta);
        if (otra) {
            // Still read through the files left for it.
            EXPECT_EQ(otra->AbreConsulta("SELECT A FROM \"Uno\"").Lee(0).Entero(), 7);
            otra->Cierra();
        }
        for (const char* lado : {"-wal", "-shm"})
            fs::remove(dir / (std::string("prueba.mdb") + lado));
    }
    ::chmod(dir.c_str(), 0755);
}

// A read of a database whose -wal holds another program's commit, with no
// index beside it, makes the index to read the commit. The index goes again
// when the read closes, whoever read, but only when no other connection holds
// the database; the -wal stays as it was: the commit is not the reader's to
// take in.
TEST_F(Dao, TheIndexAReadMadeBesideAnotherProgramsWalGoesWithTheLastConnection) {
    const fs::path otro = dir / "otro.mdb";
    {
        BaseDatos b = BaseDatos::Crea(otro);
        b.CreaTabla("Uno", {{"A", TipoCampo::Largo}});
        b.Ejecuta("PRAGMA journal_mode = WAL");
        b.Ejecuta("PRAGMA wal_autocheckpoint = 0");
        b.Ejecuta("INSERT INTO \"Uno\" VALUES (7)");
        // The other program's files as they lie while it runs.
        fs::copy_file(otro, fichero);
        fs::copy_file(otro.string() + "-wal", fichero.string() + "-wal");
    }
    for (const char* lado : {"", "-wal", "-shm"})
        fs::remove(otro.string() + lado);
    const fs::path wal = dir / "prueba.mdb-wal", indice = dir / "prueba.mdb-shm";
    auto bytes = [](const fs::path& f) {
        std::ifstream s(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(s), {});
    };
    const std::string walAntes = bytes(wal);
    ASSERT_FALSE(walAntes.empty());
    ASSERT_FALSE(fs::exists(indice));
    ::chmod(fichero.c_str(), 0644);
    ::chmod(dir.c_str(), 0777);
    for (bool otraAbierta : {false, true}) {
        SCOPED_TRACE(otraAbierta ? "con otra conexión abierta" : "sola");
        ombrex::prueba::ComoOtroUsuario otroUsuario;
        ASSERT_TRUE(otroUsuario.Listo());
        BaseDatos lectura = BaseDatos::AbreInstantanea(fichero);
        EXPECT_EQ(lectura.AbreConsulta("SELECT A FROM \"Uno\"").Lee(0).Entero(), 7);
        ASSERT_TRUE(fs::exists(indice));
        std::optional<BaseDatos> otra;
        if (otraAbierta) otra = BaseDatos::AbreInstantanea(fichero);
        lectura.Cierra();
        EXPECT_EQ(fs::exists(indice), otraAbierta);
        if (otra) {
            EXPECT_EQ(otra->AbreConsulta("SELECT A FROM \"Uno\"").Lee(0).Entero(), 7);
            otra->Cierra();
        }
        EXPECT_EQ(bytes(wal), walAntes);
        fs::remove(indice);
    }
    ::chmod(dir.c_str(), 0755);
}
