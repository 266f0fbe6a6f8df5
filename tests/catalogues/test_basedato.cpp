// The network database: its tables as the format defines them, what the
// writer puts in them, the reader's rules, round trips, and files that are
// not what they claim to be.
#include "BaseDatos.h"
#include "BaseDatosEsperada.h"
#include "ComparaRed.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "basedato.h"
#include "ficheros_red.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <mutex>
#include <random>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::basedato;
using dao::Valor;
using prueba::Esperada;
namespace fs = std::filesystem;

namespace {

class BaseDatosRed : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta =
            fs::temp_directory_path() / ("ombrex_bdr_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(carpeta);
        fs::create_directories(carpeta);
    }
    void TearDown() override { fs::remove_all(carpeta); }

    fs::path Ruta(const char* nombre = "red.mdb") const { return carpeta / nombre; }

    static Red Vacia(int capacidad = 10) {
        Red r;
        prueba::Capacidades(r, capacidad);
        return r;
    }

    // Writes `r` and answers the path.
    fs::path Exporta(const Red& r, bool res = false, const char* nombre = "red.mdb") {
        std::string error;
        const fs::path p = Ruta(nombre);
        EXPECT_TRUE(EscribeBaseDatosRed(p, r, res, &error)) << error;
        return p;
    }

    // Reads `p` into an empty network of capacity `capacidad`.
    static Importacion Importa(const fs::path& p, Red& r, std::string* motivo = nullptr) {
        std::string m;
        const Importacion i = ImportaRedAccess(p, r, Ajustes{}, &m);
        if (motivo) *motivo = m;
        return i;
    }

    static std::vector<std::vector<Valor>> Filas(const fs::path& p, const char* tabla) {
        dao::OpcionesApertura op;
        op.soloLectura = true;
        dao::BaseDatos db = dao::BaseDatos::Abre(p, op);
        dao::Recordset rs = db.AbreTabla(tabla);
        std::vector<std::vector<Valor>> r;
        for (; !rs.Eof(); rs.MueveSiguiente()) {
            std::vector<Valor> f;
            for (int i = 0; i < rs.NumCampos(); ++i)
                f.push_back(rs.Lee(i));
            r.push_back(std::move(f));
        }
        return r;
    }
    static Valor Celda(const fs::path& p, const char* tabla, int fila, const char* columna) {
        dao::OpcionesApertura op;
        op.soloLectura = true;
        dao::BaseDatos db = dao::BaseDatos::Abre(p, op);
        dao::Recordset rs = db.AbreTabla(tabla);
        for (int i = 0; i < fila; ++i)
            rs.MueveSiguiente();
        return rs.Lee(columna);
    }
    static void Sql(const fs::path& p, const std::string& sql) {
        dao::BaseDatos db = dao::BaseDatos::Abre(p);
        db.Ejecuta(sql);
    }
    // As another tool may write it: straight through the engine, its schema
    // writable.
    static void SqlCrudo(const fs::path& p, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc =
            sqlite3_exec(db, ("PRAGMA writable_schema = ON; " + sql).c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    static std::string Bytes(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<std::string> Ficheros() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(carpeta))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

    fs::path carpeta;
};

int Cuentas(const Red& r) {
    return r.NumNodosUnion + r.NumEmbalses + r.NumBalsas + r.NumNodosPresionRegulada +
           r.NumNodosConsumoConocido + r.NumHidrantes + r.NumEmisores + r.NumNodosSinCondicion +
           r.NumNodosDobleCondicion + r.NumConducciones + r.NumConsumosEnRuta + r.NumValvulasRegulacion +
           r.NumBombas + r.NumElesks;
}

// The full network of the model tests with something in every carried field
// worth telling apart: a pipe with accessories and losses, an emitter with its
// own, a double-condition head, a pond level, comments.
Red Completa() {
    Red r = prueba::RedCompleta();
    r.Vista = {1000, 800, 500, 400, 50, 700, 400, 10, 500, 250, 750};
    r.NodosUnion[1].Comentario = "toma";
    r.Balsas[1].Sección = 100;
    r.Balsas[1].NivMax = 4;
    r.Balsas[1].NivInicial = 2.5f;
    r.Balsas[1].NivActual = 2.5f;
    r.NodosPresionRegulada[1].AlturaPresión = 30;
    auto& cc = r.NodosConsumoConocido[1];
    cc.Dotación = 0.002f;
    cc.Demanda = 0.002f;
    cc.DemandaAnterior = 0.002f;
    cc.TipoSorteo = 1;
    cc.TipoProb = -1;
    cc.Probabilidad = 0.75f;
    cc.Regulación = 1;
    cc.PresiónConsigna = 25;
    auto& h = r.Hidrantes[1];
    h.Dotación = 0.01f;
    h.SuperficieRegada = 12.5f;
    h.Ks = 3;
    h.N = 2;
    h.KsParc = 1.5f;
    h.TipoProb = 1;
    r.NodosDobleCondicion[1].AlturaPresión = 42.5f;
    r.NodosDobleCondicion[1].Demanda = 0.003f;
    auto& t = r.Conducciones[1];
    t.Longitud = 50;
    t.DiametroInterior = 0.1f;
    t.DiametroNominal = 0.11f;
    t.Rugosidad = 0.0015f;
    t.Fabricante = "ACME";
    t.Material = "PVC";
    t.Timbraje = "10 atm";
    t.TipoVálvula = "Mariposa";
    t.PorcentajeCierre = 20;
    t.KsVálvula = 0.4f;
    t.Cerrado = 1;
    t.GrupoDiseñoInverso = 2;
    t.NumAccesorios = 2;
    t.Accesorios.Redimensiona(2);
    t.Accesorios[1] = {"Codo 90", "R/D", 1.5f, 2, 0.3f};
    t.Accesorios[2] = {"", "", 0, 1, 1.2f}; // blank, as translated networks carry them
    t.NumPérdidas = 1;
    t.Pérdidas.Redimensiona(1);
    t.Pérdidas[1] = {1, 0.8f, 2};
    auto& te = r.Conducciones[3];
    te.Longitud = 5;
    te.DiametroInterior = 0.02f;
    te.Comentario = "emisor";
    te.NumPérdidas = 1;
    te.Pérdidas.Redimensiona(1);
    te.Pérdidas[1] = {1, 4, 2};
    r.Emisores[1].FabEmisor = "Riegos";
    r.Bombas[1].A = -1000;
    r.Bombas[1].C = 40;
    r.ValvulasRegulacion[1].Tipo = 2;
    r.ValvulasRegulacion[1].CaudalLímite = 0.05f;
    r.ValvulasRegulacion[1].Estado = 1;
    r.Elesks[1].Tipo = 3;
    r.Elesks[1].Estado = 1;
    return r;
}

// Results of a calculation, in every result field the tables carry.
void ConResultados(Red& r) {
    float v = 1;
    auto pon = [&](float& f) { f = (v += 0.25f); };
    pon(r.NodosUnion[1].AlturaPiezomCalc);
    pon(r.Embalses[1].ConsumoCalc);
    pon(r.Balsas[1].ConsumoCalc);
    pon(r.NodosPresionRegulada[1].ConsumoCalc);
    pon(r.NodosConsumoConocido[1].AltPiezCalc);
    pon(r.Hidrantes[1].ConsumoCalc);
    pon(r.Hidrantes[1].AltPiezCalc);
    pon(r.NodosSinCondicion[1].ConsumoCalc);
    pon(r.NodosSinCondicion[1].AltPiezCalc);
    pon(r.Emisores[1].ConsumoCalc);
    for (int i = 1; i <= r.NumConducciones; ++i) {
        pon(r.Conducciones[i].CaudalCalc);
        pon(r.Conducciones[i].Velocidad);
        pon(r.Conducciones[i].PérdidaCarga);
    }
    pon(r.Bombas[1].Caudal);
    pon(r.ValvulasRegulacion[1].Velocidad);
    pon(r.Elesks[1].PérdidaCarga);
}

void Compara(const Red& e, const Red& r) {
    prueba::EsperaIguales(e, r);
    EXPECT_TRUE(r.Vista == e.Vista);
}

std::string Declarado(const Columna& c) {
    switch (c.tipo) {
    case Tipo::Texto:
        return (c.vacioValido ? "TEXT(" : "TEXT NONEMPTY(") + std::to_string(c.tamano) + ")";
    case Tipo::Single:
        return "FLOAT";
    case Tipo::Entero:
        return "SMALLINT";
    }
    return "";
}

} // namespace

TEST_F(BaseDatosRed, AnEmptyNetworkGivesTheSixteenTablesOfTheFormatAndOneViewRow) {
    const Red r = Vacia();
    const fs::path p = Exporta(r);
    dao::OpcionesApertura op;
    op.soloLectura = true;
    dao::BaseDatos db = dao::BaseDatos::Abre(p, op);
    dao::Recordset t = db.AbreConsulta("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    std::vector<std::string> nombres;
    for (; !t.Eof(); t.MueveSiguiente())
        nombres.push_back(t.Texto("name"));
    const std::vector<std::string> orden = {
        "Vis",       "Nodos de unión", "Embalses",        "Balsas",   "Presión regulada", "Consumo conocido",
        "Hidrantes", "Sin condición",  "Doble condición", "Pérdidas", "Accesorios",       "Conducciones",
        "Bombas",    "Válvulas",       "Emisores",        "Elesk"};
    EXPECT_EQ(nombres, orden);
    // Every column as the table defines it, and nothing else: no index.
    for (const TablaRed& tabla : Tablas()) {
        dao::Recordset c = db.AbreConsulta("SELECT name, type FROM pragma_table_info(?)",
                                           {Valor(std::string(tabla.nombre))});
        std::size_t k = 0;
        for (; !c.Eof(); c.MueveSiguiente(), ++k) {
            ASSERT_LT(k, tabla.columnas.size()) << tabla.nombre;
            EXPECT_EQ(c.Texto("name"), tabla.columnas[k].nombre) << tabla.nombre;
            EXPECT_EQ(c.Texto("type"), Declarado(tabla.columnas[k]))
                << tabla.nombre << " " << c.Texto("name");
        }
        EXPECT_EQ(k, tabla.columnas.size()) << tabla.nombre;
        EXPECT_EQ(Filas(p, tabla.nombre).size(), std::strcmp(tabla.nombre, "Vis") == 0 ? 1u : 0u)
            << tabla.nombre;
    }
    EXPECT_EQ(db.AbreConsulta("SELECT name FROM sqlite_master WHERE type <> 'table'").RecuentoRegistros(), 0);
    // A few rules as the format states them.
    EXPECT_EQ(Tabla("Vis").columnas.size(), 11u);
    EXPECT_STREQ(Tabla("Consumo conocido").columnas[7].nombre, "SuperfRegada");
    EXPECT_STREQ(Tabla("Hidrantes").columnas[7].nombre, "SuperficieRegada");
    const Columna& tipoValvula = Tabla("Conducciones").columnas[12];
    EXPECT_STREQ(tipoValvula.nombre, "TipoVálvula");
    EXPECT_EQ(tipoValvula.tamano, 15);
    EXPECT_FALSE(tipoValvula.vacioValido);
    EXPECT_TRUE(Tabla("Conducciones").columnas[8].vacioValido); // Timbraje
    EXPECT_EQ(Tabla("Conducciones").columnas[8].tamano, 8);
    EXPECT_EQ(Tabla("Emisores").columnas[16].tipo, Tipo::Entero); // Cerrado
    EXPECT_EQ(Tabla("Conducciones").columnas[10].tipo, Tipo::Single);
    // Blank accessories are kept.
    EXPECT_TRUE(Tabla("Accesorios").columnas[0].vacioValido);
    EXPECT_TRUE(Tabla("Accesorios").columnas[1].vacioValido);
    db.Cierra();

    // The same network twice gives the same file.
    const fs::path q = Exporta(r, false, "otra.mdb");
    EXPECT_TRUE(Bytes(p) == Bytes(q));
}

TEST_F(BaseDatosRed, PipesAndTheirAccessoriesWithEmitterPipesAfterTheOthers) {
    // Pipes 1 (ordinary), 2 (an emitter's own) and 3 (ordinary), one accessory each.
    Red r = Vacia();
    r.NodosUnion[1].Id = "A";
    r.NodosUnion[2].Id = "B";
    r.NumNodosUnion = 2;
    r.Emisores[1].IndConduccion = 2;
    r.NumEmisores = 1;
    r.Conducciones[1] = prueba::Extremos<RegConduccion>(0, 1, 0, 2, "P1");
    r.Conducciones[2] = prueba::Extremos<RegConduccion>(0, 2, 8, 1, "PE");
    r.Conducciones[3] = prueba::Extremos<RegConduccion>(0, 2, 0, 1, "P3");
    r.NumConducciones = 3;
    for (int i = 1; i <= 3; ++i) {
        auto& c = r.Conducciones[i];
        c.TipoVálvula = "x";
        c.NumAccesorios = 1;
        c.Accesorios.Redimensiona(1);
        c.Accesorios[1].Tipo = "T" + std::to_string(i);
    }
    const fs::path p = Exporta(r);
    const auto tubos = Filas(p, "Conducciones");
    ASSERT_EQ(tubos.size(), 2u);
    EXPECT_EQ(tubos[0][0], Valor("P1"));
    EXPECT_EQ(tubos[1][0], Valor("P3"));
    const auto acc = Filas(p, "Accesorios");
    ASSERT_EQ(acc.size(), 3u);
    EXPECT_EQ(acc[0][5], Valor(1));
    EXPECT_EQ(acc[1][5], Valor(3));
    EXPECT_EQ(acc[2][5], Valor(2));
    EXPECT_EQ(acc[2][0], Valor("T2"));
    // A blank comment is a zero-length text, but 20 spaces for an emitter's pipe.
    EXPECT_EQ(Celda(p, "Conducciones", 0, "Comentario"), Valor(""));
    EXPECT_EQ(Celda(p, "Emisores", 0, "Comentario"), Valor(std::string(20, ' ')));
    EXPECT_EQ(Celda(p, "Emisores", 0, "Nodo Origen"), Valor("B"));
    EXPECT_EQ(Celda(p, "Conducciones", 0, "TipoVálvula"), Valor("x" + std::string(14, ' ')));

    // Read back: the emitter's pipe comes last and the pipes keep their rows.
    Red b = Vacia();
    ASSERT_EQ(Importa(p, b), Importacion::Correcta);
    ASSERT_EQ(b.NumConducciones, 3);
    EXPECT_EQ(b.Conducciones[1].Id.Recortado(), "P1");
    EXPECT_EQ(b.Conducciones[2].Id.Recortado(), "P3");
    EXPECT_EQ(b.Conducciones[3].Id.Recortado(), "PE");
    EXPECT_EQ(b.Conducciones[2].Accesorios[1].Tipo.Recortado(), "T3");
    EXPECT_EQ(b.Conducciones[3].Accesorios[1].Tipo.Recortado(), "T2");
    EXPECT_EQ(b.Conducciones[3].TipoNodoFinal, CodigoTipoNodo::Emisor);
    EXPECT_EQ(b.Conducciones[3].IndNodoFinal, 1);
    EXPECT_EQ(b.Emisores[1].IndConduccion, 3);
    EXPECT_EQ(b.Conducciones[3].IndNodoInicial, 2);
}

TEST_F(BaseDatosRed, AnEmitterOnlyNetworkWritesItsAccessoriesThroughTheEmitters) {
    Red r = Vacia();
    r.NodosUnion[1].Id = "A";
    r.NumNodosUnion = 1;
    for (int e = 1; e <= 2; ++e) {
        r.Emisores[e].IndConduccion = static_cast<std::int16_t>(e);
        r.Conducciones[e] = prueba::Extremos<RegConduccion>(0, 1, 8, e, e == 1 ? "E1" : "E2");
        r.Conducciones[e].TipoVálvula = "-";
        r.Conducciones[e].NumPérdidas = static_cast<std::int16_t>(e);
        r.Conducciones[e].Pérdidas.Redimensiona(e);
    }
    r.NumEmisores = r.NumConducciones = 2;
    const fs::path p = Exporta(r);
    EXPECT_TRUE(Filas(p, "Conducciones").empty());
    EXPECT_EQ(Filas(p, "Emisores").size(), 2u);
    const auto per = Filas(p, "Pérdidas");
    ASSERT_EQ(per.size(), 3u);
    EXPECT_EQ(per[0][3], Valor(1));
    EXPECT_EQ(per[2][3], Valor(2));
    EXPECT_TRUE(Filas(p, "Accesorios").empty());
    Red b = Vacia();
    ASSERT_EQ(Importa(p, b), Importacion::Correcta);
    Compara(Esperada(r, false), b);
}

TEST_F(BaseDatosRed, ResultColumnsAreNullWithoutResultsAndTheGivenHeadIsAlwaysWritten) {
    Red r = Completa();
    ConResultados(r);
    for (bool res : {false, true}) {
        const fs::path p = Exporta(r, res, res ? "con.mdb" : "sin.mdb");
        for (const TablaRed& t : Tablas()) {
            const auto filas = Filas(p, t.nombre);
            for (const auto& f : filas)
                for (std::size_t k = 0; k < t.columnas.size(); ++k)
                    EXPECT_EQ(f[k].EsNulo(), !res && t.columnas[k].escritura == Escritura::Resultados)
                        << t.nombre << " " << t.columnas[k].nombre;
        }
        EXPECT_EQ(Celda(p, "Doble condición", 0, "Altura de presión"), Valor(42.5f));
        if (res) {
            EXPECT_EQ(Celda(p, "Nodos de unión", 0, "AlturaPiezomCalc"),
                      Valor(r.NodosUnion[1].AlturaPiezomCalc));
            EXPECT_EQ(Celda(p, "Emisores", 0, "Consumo Calc"), Valor(r.Emisores[1].ConsumoCalc));
        }
    }
}

TEST_F(BaseDatosRed, RoundTripOfTheFullNetworkWithAndWithoutResults) {
    Red r = Completa();
    for (bool res : {false, true}) {
        if (res) ConResultados(r);
        const fs::path p = Exporta(r, res, res ? "con.mdb" : "sin.mdb");
        Red b = Vacia();
        ASSERT_EQ(Importa(p, b), Importacion::Correcta);
        Compara(Esperada(r, res), b);
        // The pond's current level is its initial one, whatever the file says.
        EXPECT_EQ(b.Balsas[1].NivActual, 2.5f);
    }
}

// The database has no column for the numbers of inverse-design groups: the
// import gives each kind at least as many groups as its pipes name, so that
// pipes of groups 1 and 2 are not designed as one. Roughness groups are
// stored negative; the tables keep their columns.
TEST_F(BaseDatosRed, TheImportCountsTheInverseDesignGroupsThePipesName) {
    struct Caso {
        std::int16_t g1, g2;       // the groups of the two ordinary pipes
        int diametro, rugosidad; // the counts exported, then those imported
        int diametroLeido, rugosidadLeido;
    };
    const Caso casos[] = {
        {0, 0, 1, 1, 1, 1},   // no group: one of each, as the emptied model has
        {1, 2, 2, 1, 2, 1},   // two diameter groups
        {-1, -3, 1, 3, 1, 3}, // three roughness groups, stored negative
        {3, -2, 3, 2, 3, 2},  // one pipe of each kind
        {2, 2, 2, 1, 2, 1},   // one group named above 1
    };
    for (const Caso& c : casos) {
        Red r = Completa();
        r.Conducciones[1].GrupoDiseñoInverso = c.g1;
        r.Conducciones[2].GrupoDiseñoInverso = c.g2;
        r.NumGruposDiametro = c.diametro;
        r.NumGruposRugosidad = c.rugosidad;
        const fs::path p = Exporta(r);
        Red b = Vacia();
        ASSERT_EQ(Importa(p, b), Importacion::Correcta);
        Compara(Esperada(r, false), b);
        EXPECT_EQ(b.NumGruposDiametro, c.diametroLeido) << c.g1 << " " << c.g2;
        EXPECT_EQ(b.NumGruposRugosidad, c.rugosidadLeido) << c.g1 << " " << c.g2;
        // Written again from what was read, the database is the same.
        const fs::path q = Exporta(b, false, "otra.mdb");
        for (const TablaRed& t : Tablas())
            EXPECT_EQ(Filas(p, t.nombre), Filas(q, t.nombre)) << t.nombre;
    }
}

TEST_F(BaseDatosRed, EmitterPipesAmongTheOthersComeBackRenumbered) {
    Red r = Completa();
    // Move the emitter's pipe to the front: TU1, TU2, EMS1 become EMS1, TU1, TU2.
    const RegConduccion e = r.Conducciones[3];
    r.Conducciones[3] = r.Conducciones[2];
    r.Conducciones[2] = r.Conducciones[1];
    r.Conducciones[1] = e;
    r.Emisores[1].IndConduccion = 1;
    const fs::path p = Exporta(r);
    Red b = Vacia();
    ASSERT_EQ(Importa(p, b), Importacion::Correcta);
    EXPECT_EQ(b.Conducciones[1].Id.Recortado(), "TU1");
    EXPECT_EQ(b.Conducciones[2].Id.Recortado(), "TU2");
    EXPECT_EQ(b.Conducciones[3].Id.Recortado(), "EMS1");
    Compara(Esperada(r, false), b);
}

TEST_F(BaseDatosRed, TheExampleNetworkComesBackInEveryColumnTheImportReads) {
    Red r = Vacia(200);
    ejemplo::ConstruyeRedEjemplo(r);
    ASSERT_GT(r.NumEmisores, 0);
    const fs::path p = Exporta(r);
    Red b = Vacia(200);
    ASSERT_EQ(Importa(p, b), Importacion::Correcta);
    Compara(Esperada(r, false), b);
    // Written again from what was read, the database is the same.
    const fs::path q = Exporta(b, false, "otra.mdb");
    for (const TablaRed& t : Tablas())
        EXPECT_EQ(Filas(p, t.nombre), Filas(q, t.nombre)) << t.nombre;
}

TEST_F(BaseDatosRed, TheReaderRulesOfTheFormat) {
    const fs::path p = Exporta(Completa());
    // A valve end in lower case with blanks around it still finds its node.
    Sql(p, "UPDATE \"Válvulas\" SET \"Nodo inicial\" = '  emb1 '");
    // A pond's current level is not read.
    Sql(p, "UPDATE \"Balsas\" SET \"NivInicial\" = 2.5, \"NivActual\" = 1.0");
    // A long regulated-pressure comment keeps its first 15 characters.
    Sql(p, "UPDATE \"Presión regulada\" SET \"Comentario\" = '12345678901234567890'");
    // Extra loss rows at the end are not read.
    Sql(p, "INSERT INTO \"Pérdidas\" (\"Num\", \"Ks\", \"Nexp\") VALUES (9, 9, 9)");
    // A table without rows gives none of its kind.
    Sql(p, "DELETE FROM \"Sin condición\"");
    Sql(p, "UPDATE \"Elesk\" SET \"Nodo final\" = 'NU1'");
    Red b = Vacia();
    std::string m;
    ASSERT_EQ(Importa(p, b, &m), Importacion::Correcta) << m;
    EXPECT_EQ(b.ValvulasRegulacion[1].TipoNodoInicial, CodigoTipoNodo::Embalse);
    EXPECT_EQ(b.ValvulasRegulacion[1].IndNodoInicial, 1);
    EXPECT_EQ(b.Balsas[1].NivInicial, 2.5f);
    EXPECT_EQ(b.Balsas[1].NivActual, 2.5f);
    EXPECT_EQ(b.NodosPresionRegulada[1].Comentario.str(), "123456789012345");
    EXPECT_EQ(b.NumNodosSinCondicion, 0);
    EXPECT_EQ(b.NumConducciones, 3);
    EXPECT_EQ(b.Conducciones[3].NumPérdidas, 1);
    EXPECT_EQ(b.Conducciones[3].Pérdidas[1].Ks, 4.0f);

    // Two nodes of one label, in two kinds and two cases: no element could be
    // told which it joins, so the file is refused, naming the label.
    Sql(p, "UPDATE \"Hidrantes\" SET \"Id\" = ' nu2'");
    Red c = Vacia();
    ASSERT_EQ(Importa(p, c, &m), Importacion::IdRepetido);
    EXPECT_EQ(m, "nu2");
    EXPECT_EQ(Cuentas(c), 0);
    EXPECT_EQ(MensajeIdRepetido("x.mdb", m),
              MensajeEstructura("x.mdb") + "\nEn el fichero hay al menos dos nodos con identificadores nu2.");
    Sql(p, "UPDATE \"Hidrantes\" SET \"Id\" = 'HID1'");

    // A given head left Null reads as zero; 16-bit fields round halves to even.
    Sql(p, "UPDATE \"Doble condición\" SET \"Altura de presión\" = NULL");
    Sql(p, "UPDATE \"Consumo conocido\" SET \"TipoSorteo\" = 2.5, \"Regulación\" = 3.5");
    Red d = Vacia();
    ASSERT_EQ(Importa(p, d), Importacion::Correcta);
    EXPECT_EQ(d.NodosDobleCondicion[1].AlturaPresión, 0.0f);
    EXPECT_EQ(d.NodosConsumoConocido[1].TipoSorteo, 2);
    EXPECT_EQ(d.NodosConsumoConocido[1].Regulación, 4);
}

// Repeated node labels are the merge's right (a network file joins by
// index): the export writes them, after a warning that names them. The drip
// lateral, which the database does not carry, is named once the file is written.
TEST_F(BaseDatosRed, RepeatedLabelsAreExportedAfterAWarning) {
    Red r = Completa();
    r.Hidrantes[1].Id = "nu1";
    r.NodosSinCondicion[1].Id = "NU2 ";
    UiGuion ui;
    const fs::path p = Ruta();
    ASSERT_TRUE(ExportaRedAccess(p, r, false)) << ui.Ultimo();
    ASSERT_EQ(ui.dichos.size(), 2u);
    EXPECT_EQ(ui.dichos[0].texto, "Hay nodos que comparten identificador: nu1, NU2.\n"
                                  "La base de datos se escribe, pero no se podrá importar mientras esos "
                                  "identificadores no sean distintos.");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
    EXPECT_EQ(ui.dichos[1].texto, MensajeRamalesNoExportados({"GOT1"}));
    EXPECT_EQ(ui.dichos[1].icono, Icono::Aviso);
    EXPECT_EQ(Filas(p, "Hidrantes").size(), 1u);
    Red b = Vacia();
    EXPECT_EQ(Importa(p, b), Importacion::IdRepetido);
}

// An emitter's label is its pipe's and counts among the node labels, as the
// merge's question says: one that a node shares is warned of on export, and
// the import refuses it, naming it, as it refuses two nodes of one label.
TEST_F(BaseDatosRed, AnEmitterSharingANodesLabelIsWarnedOfAndRefused) {
    Red r = Completa();
    ASSERT_GE(r.NumEmisores, 1);
    r.Conducciones[r.Emisores[1].IndConduccion].Id = "nu1";
    UiGuion ui;
    const fs::path p = Ruta();
    ASSERT_TRUE(ExportaRedAccess(p, r, false)) << ui.Ultimo();
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos[0].texto, "Hay nodos que comparten identificador: nu1.\n"
                                  "La base de datos se escribe, pero no se podrá importar mientras esos "
                                  "identificadores no sean distintos.");
    Red b = Vacia();
    std::string m;
    EXPECT_EQ(Importa(p, b, &m), Importacion::IdRepetido);
    EXPECT_EQ(m, "nu1");
    EXPECT_EQ(Cuentas(b), 0);
}

// A label is what every other table names a component by: none may be empty,
// on either side.
TEST_F(BaseDatosRed, EmptyLabelsAreRefusedAndTheExportNamesTheFirst) {
    for (const char* tabla :
         {"Nodos de unión", "Embalses", "Balsas", "Presión regulada", "Consumo conocido", "Hidrantes",
          "Sin condición", "Doble condición", "Conducciones", "Válvulas", "Bombas", "Elesk", "Emisores"}) {
        SCOPED_TRACE(tabla);
        const fs::path p = Exporta(Completa());
        Sql(p, std::string("UPDATE \"") + tabla + "\" SET \"Id\" = '  ' WHERE rowid = 1");
        Red b = Vacia();
        std::string m;
        EXPECT_EQ(Importa(p, b, &m), Importacion::NoEsRed);
        EXPECT_EQ(m, std::string("identificador vacío en la tabla '") + tabla + "'");
        EXPECT_EQ(Cuentas(b), 0);
    }
    struct Caso {
        std::function<void(Red&)> vacia;
        std::string error;
    } casos[] = {
        {[](Red& r) { r.Hidrantes[1].Id = ""; }, "hidrantes reguladores, número 1"},
        {[](Red& r) { r.Conducciones[2].Id = " "; }, "conducciones, número 2"},
        {[](Red& r) { r.Conducciones[3].Id = ""; }, "conducciones, número 3"}, // an emitter's own pipe
        {[](Red& r) { r.Elesks[1].Id = ""; }, "elementos sin característica pasiva, número 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.error);
        Red r = Completa();
        c.vacia(r);
        std::string error;
        EXPECT_FALSE(EscribeBaseDatosRed(Ruta(), r, false, &error));
        EXPECT_EQ(error, "hay un componente sin identificador: " + c.error);
    }
}

// Only the format's columns of plain tables are read: a view or a computed
// column would run what the file defines, row by row. A text longer than its
// field is cut, as storing it cuts it.
TEST_F(BaseDatosRed, OnlyTheFormatsColumnsOfPlainTablesAreRead) {
    struct Caso {
        const char* nombre;
        std::vector<std::string> sql;
        std::string motivo;
    } casos[] = {
        {"vista",
         {"ALTER TABLE \"Elesk\" RENAME TO \"Otra\"", "CREATE VIEW \"Elesk\" AS SELECT * FROM \"Otra\""},
         "'Elesk' no es una tabla"},
        {"columna calculada",
         {"ALTER TABLE \"Embalses\" ADD COLUMN \"Extra\" TEXT GENERATED ALWAYS AS (printf('%.*c', 100, "
          "'x')) VIRTUAL"},
         "la tabla 'Embalses' tiene columnas calculadas"},
        // A virtual table as a file can declare it, its text spelt at will.
        {"tabla virtual",
         {"ALTER TABLE \"Elesk\" RENAME TO \"Otra\"",
          "INSERT INTO sqlite_master VALUES ('table', 'Elesk', 'Elesk', 0, "
          "'CREATE  VIRTUAL TABLE \"Elesk\" USING ninguno(Id)')"},
         "'Elesk' no es una tabla"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path p = Exporta(Completa());
        for (const std::string& q : c.sql)
            SqlCrudo(p, q);
        Red b = Vacia();
        std::string m;
        EXPECT_EQ(Importa(p, b, &m), Importacion::NoEsRed);
        EXPECT_EQ(m, c.motivo);
        EXPECT_EQ(Cuentas(b), 0);
    }
    const fs::path p = Exporta(Completa());
    Sql(p, "ALTER TABLE \"Nodos de unión\" ADD COLUMN \"Nota\" BLOB");
    {
        // As another tool writes it: without the length checks of our tables.
        dao::BaseDatos db = dao::BaseDatos::Abre(p);
        db.Ejecuta("PRAGMA ignore_check_constraints = ON");
        db.Ejecuta("UPDATE \"Nodos de unión\" SET \"Nota\" = zeroblob(100000), \"Comentario\" = "
                   "'12345678901234567890 y mucho más'");
        db.Ejecuta("UPDATE \"Emisores\" SET \"Tipo Emisor\" = 'Gotero integrado de caudal compensado'");
    }
    Red b = Vacia();
    std::string m;
    ASSERT_EQ(Importa(p, b, &m), Importacion::Correcta) << m;
    EXPECT_EQ(b.NodosUnion[1].Comentario.str(), "12345678901234567890");
    EXPECT_EQ(b.Emisores[1].TipoEmisor.str(), "Gotero integrado de ");
}

TEST_F(BaseDatosRed, CapacitiesBoundEveryTable) {
    // Pipes: the ordinary rows and the emitters' count together.
    const Red r = Completa();
    const fs::path p = Exporta(r);
    Red justa = Vacia();
    justa.MaxConducciones = 3;
    EXPECT_EQ(Importa(p, justa), Importacion::Correcta);
    Red corta = Vacia();
    corta.MaxConducciones = 2;
    EXPECT_EQ(Importa(p, corta), Importacion::NoEsRed);
    EXPECT_EQ(Cuentas(corta), 0);
    Red b = Vacia();
    b.MaxNodosUnion = 1;
    EXPECT_EQ(Importa(p, b), Importacion::NoEsRed);
    EXPECT_EQ(Cuentas(b), 0);
}

TEST_F(BaseDatosRed, FilesThatAreNotNetworkDatabasesAreRefusedAndLeftAlone) {
    struct Caso {
        const char* nombre;
        std::string sql; // applied to a good file; empty for the special files
    };
    const Caso casos[] = {
        {"texto", ""},
        {"red", ""},
        {"jet", ""},
        {"ace", ""},
        {"truncada", ""},
        {"sin Vis", "DROP TABLE \"Vis\""},
        {"Vis vacía", "DELETE FROM \"Vis\""},
        {"sin tabla", "DROP TABLE \"Elesk\""},
        {"sin columna", "ALTER TABLE \"Nodos de unión\" DROP COLUMN \"Cota\""},
        {"nulo", "UPDATE \"Embalses\" SET \"X\" = NULL"},
        {"texto en número", "UPDATE \"Bombas\" SET \"A\" = 'mucho'"},
        {"id nulo", "UPDATE \"Hidrantes\" SET \"Id\" = NULL"},
        {"desbordamiento", "UPDATE \"Hidrantes\" SET \"TipoProb\" = 40000"},
        {"no finito", "UPDATE \"Balsas\" SET \"NivMax\" = 1e999"},
        {"E 1001", "UPDATE \"Vis\" SET \"E\" = 1001"},
        {"Scr 0", "UPDATE \"Vis\" SET \"Scr\" = 0"},
        {"nodo desconocido", "UPDATE \"Bombas\" SET \"Nodo final\" = 'NADIE'"},
        {"origen desconocido", "UPDATE \"Emisores\" SET \"Nodo Origen\" = 'NADIE'"},
        {"más accesorios que filas", "UPDATE \"Conducciones\" SET \"NumAccesorios\" = 3"},
        {"más pérdidas que filas", "UPDATE \"Emisores\" SET \"Num Pérdidas\" = 2"},
        {"cuenta negativa", "UPDATE \"Conducciones\" SET \"NumPérdidas\" = -1"},
        {"longitud no plausible", "UPDATE \"Emisores\" SET \"Longitud\" = -5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path p = Ruta("caso.mdb");
        fs::remove(p);
        const std::string n = c.nombre;
        if (n == "texto") {
            std::ofstream(p) << "Id;X;Y\nNU1;0;0\n";
        } else if (n == "red") {
            Red r = Completa();
            std::ofstream(p, std::ios::binary) << ficheros::BytesRed(r, Ajustes{});
        } else if (n == "jet" || n == "ace") {
            std::string cab(2048, '\0');
            cab.replace(4, 15, n == "jet" ? "Standard Jet DB" : "Standard ACE DB");
            std::ofstream(p, std::ios::binary) << cab;
        } else {
            Exporta(Completa(), false, "caso.mdb");
            if (n == "truncada") fs::resize_file(p, fs::file_size(p) / 2);
            if (!c.sql.empty()) Sql(p, c.sql);
        }
        const std::string antes = Bytes(p);
        Red b = Vacia();
        std::string m;
        const Importacion i = Importa(p, b, &m);
        EXPECT_EQ(i, n == "jet" || n == "ace" ? Importacion::Access : Importacion::NoEsRed) << m;
        EXPECT_EQ(Cuentas(b), 0);
        EXPECT_TRUE(Bytes(p) == antes);
        EXPECT_EQ(Ficheros(), std::vector<std::string>{"caso.mdb"});
    }
}

TEST_F(BaseDatosRed, ADamagedFileNeverBreaksTheReader) {
    const fs::path bueno = Exporta(Completa(), true, "bueno.mdb");
    const std::string original = Bytes(bueno);
    std::mt19937 azar(20261214);
    const fs::path p = Ruta("danada.mdb");
    int leidas = 0;
    for (int vuelta = 0; vuelta < 120; ++vuelta) {
        std::string d = original;
        for (int k = 0; k < 30; ++k)
            d[azar() % d.size()] = static_cast<char>(azar() & 0xFF);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << d;
        Red b = Vacia();
        if (Importa(p, b) == Importacion::Correcta)
            ++leidas;
        else
            EXPECT_EQ(Cuentas(b), 0);
    }
    // Not every change touches what is read.
    EXPECT_LT(leidas, 120);
}

TEST_F(BaseDatosRed, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const fs::path p = Exporta(Vacia(), false, "vieja.mdb");
    const std::string antes = Bytes(p);
    // A node without a label cannot be written: nothing is, the old file stays.
    Red r = Completa();
    r.NodosUnion[2].Id = "";
    std::string error;
    EXPECT_FALSE(EscribeBaseDatosRed(p, r, false, &error));
    EXPECT_EQ(error, "hay un componente sin identificador: nodos de unión, número 2");
    EXPECT_TRUE(Bytes(p) == antes);
    EXPECT_EQ(Ficheros(), std::vector<std::string>{"vieja.mdb"});
    // An element whose end addresses no node.
    r = Completa();
    r.Bombas[1].IndNodoFinal = 9;
    EXPECT_FALSE(EscribeBaseDatosRed(p, r, false, &error));
    EXPECT_TRUE(Bytes(p) == antes);
    // A folder that does not exist.
    EXPECT_FALSE(EscribeBaseDatosRed(carpeta / "no" / "x.mdb", Completa(), false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Ficheros(), std::vector<std::string>{"vieja.mdb"});

    // A good write replaces the old file and keeps its permissions; a journal
    // left beside the old file goes, so that it is never replayed into the new one.
    std::ofstream(p.string() + "-journal") << "viejo";
    ::chmod(p.c_str(), 0640);
    ASSERT_TRUE(EscribeBaseDatosRed(p, Completa(), false, &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_TRUE(Bytes(p) != antes);
    EXPECT_EQ(Ficheros(), std::vector<std::string>{"vieja.mdb"});

    // A read-only file is refused with the network files' message.
    {
        ::chmod(p.c_str(), 0444);
        const std::string ahora = Bytes(p);
        UiGuion ui;
        EXPECT_FALSE(ExportaRedAccess(p, Completa(), false));
        EXPECT_EQ(ui.Ultimo(), ficheros::MensajeSoloLectura);
        EXPECT_TRUE(Bytes(p) == ahora);
        EXPECT_FALSE(EscribeBaseDatosRed(p, Completa(), false));
        EXPECT_TRUE(Bytes(p) == ahora);
        ::chmod(p.c_str(), 0644);
    }
    // A failure is told with the path and the reason.
    UiGuion ui;
    r = Completa();
    r.NodosUnion[1].Id = "";
    EXPECT_FALSE(ExportaRedAccess(p, r, false));
    EXPECT_EQ(ui.Ultimo().rfind("Error al guardar.\n" + p.string() + "\n", 0), 0u) << ui.Ultimo();
}

// Written through a link, the file replaced is the link's target: the journal
// left beside that target goes (it would be replayed into the new file), the
// one beside the link is none of its business, and the link stays.
TEST_F(BaseDatosRed, AnExportThroughALinkDropsTheJournalBesideItsTarget) {
    fs::create_directories(carpeta / "real");
    const fs::path destino = carpeta / "real" / "red.mdb", enlace = carpeta / "enlace.mdb";
    std::string error;
    ASSERT_TRUE(EscribeBaseDatosRed(destino, Vacia(), false, &error)) << error;
    fs::create_symlink(fs::path("real") / "red.mdb", enlace);
    std::ofstream(destino.string() + "-journal") << "viejo";
    std::ofstream(enlace.string() + "-journal") << "ajeno";
    ASSERT_TRUE(EscribeBaseDatosRed(enlace, Completa(), false, &error)) << error;
    EXPECT_FALSE(fs::exists(destino.string() + "-journal"));
    EXPECT_TRUE(fs::exists(enlace.string() + "-journal"));
    EXPECT_TRUE(fs::is_symlink(enlace));
    Red b = Vacia();
    std::string m;
    EXPECT_EQ(Importa(enlace, b, &m), Importacion::Correcta) << m;
}

// A database in WAL mode (another tool may leave it so) is read as it stands:
// nothing is written beside it.
TEST_F(BaseDatosRed, AnImportLeavesNothingBesideADatabaseInWalMode) {
    const fs::path p = Exporta(Completa());
    Sql(p, "PRAGMA journal_mode = WAL");
    const std::vector<std::string> antes = Ficheros();
    ASSERT_EQ(antes, std::vector<std::string>{"red.mdb"});
    Red b = Vacia();
    std::string m;
    ASSERT_EQ(Importa(p, b, &m), Importacion::Correcta) << m;
    EXPECT_EQ(b.NumConducciones, Completa().NumConducciones);
    EXPECT_EQ(Ficheros(), antes);
}

namespace {

// Runs statements on a connection of its own, as another program would.
void Ejecuta(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}

// The lengths of the pipes of "Conducciones" (an emitter's pipe has its
// length in "Emisores").
std::vector<float> Longitudes(const Red& r) {
    std::vector<float> l;
    for (int i = 1; i <= r.NumConducciones; ++i)
        if (r.Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor)
            l.push_back(r.Conducciones[i].Longitud);
    return l;
}

} // namespace

// Another program commits again and again while the network is read: every
// import sees the state of one commit, node heights and pipe lengths of the
// same one, never some of each.
TEST_F(BaseDatosRed, AnImportReadsOneCommittedStateWhileAnotherProgramWrites) {
    Red r = Vacia(200);
    ejemplo::ConstruyeRedEjemplo(r);
    const fs::path p = Exporta(r);
    // The writer and the reads take turns by what has happened, not by the
    // clock: after each commit the writer waits for the end of a read, and
    // commits again while the next one starts; so every read meets a commit
    // at its start or in its midst, and neither side starves the other
    // however busy the machine is.
    std::mutex cerrojo;
    std::condition_variable cambio;
    bool fin = false, parado = false;
    int commits = 0, lecturas = 0;
    std::thread escritor([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(p.c_str(), &db) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 20000);
            sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
            for (int k = 0;; k = (k + 1) % 100) {
                const std::string v = std::to_string(100 + k);
                const bool hecho =
                    sqlite3_exec(db,
                                 ("BEGIN IMMEDIATE; UPDATE \"Nodos de unión\" SET \"Cota\" = " + v +
                                  "; UPDATE \"Conducciones\" SET \"Longitud\" = " + v + "; COMMIT")
                                     .c_str(),
                                 nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!hecho) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                std::unique_lock<std::mutex> l(cerrojo);
                if (hecho) ++commits;
                cambio.notify_all();
                const int vistas = lecturas;
                cambio.wait(l, [&] { return fin || lecturas != vistas; });
                if (fin) break;
            }
        }
        sqlite3_close(db);
        std::lock_guard<std::mutex> l(cerrojo);
        parado = true;
        cambio.notify_all();
    });
    auto termina = [&] {
        {
            std::lock_guard<std::mutex> l(cerrojo);
            fin = true;
            cambio.notify_all();
        }
        escritor.join();
    };
    // The example's own heights and lengths differ from one another: the
    // reads start once every one of them has been written over.
    bool escrita = false;
    {
        std::unique_lock<std::mutex> l(cerrojo);
        cambio.wait(l, [&] { return commits > 0 || parado; });
        escrita = commits > 0;
    }
    if (!escrita) {
        termina();
        FAIL() << "the writer never committed";
    }
    int mezcladas = 0, fallidas = 0;
    std::string motivo;
    for (int i = 0; i < 30; ++i) {
        Red b = Vacia(200);
        std::string m;
        const Importacion importada = Importa(p, b, &m);
        {
            std::lock_guard<std::mutex> l(cerrojo);
            ++lecturas;
            cambio.notify_all();
        }
        if (importada != Importacion::Correcta) {
            ++fallidas;
            motivo = m;
            continue;
        }
        std::vector<float> v = Longitudes(b);
        if (v.empty()) {
            termina();
            FAIL() << "no pipe read";
        }
        for (int n = 1; n <= b.NumNodosUnion; ++n)
            v.push_back(b.NodosUnion[n].Cota);
        if (std::any_of(v.begin(), v.end(), [&](float x) { return x != v.front(); })) ++mezcladas;
    }
    termina();
    EXPECT_GT(commits, 1);
    EXPECT_EQ(fallidas, 0) << motivo;
    EXPECT_EQ(mezcladas, 0);
}

// A writer stopped in the middle of its transaction leaves its pages in the
// file and the old ones in the journal beside it: the import reads what was
// last committed, as every reader of the engine does.
TEST_F(BaseDatosRed, AnInterruptedWriteIsUndoneBeforeTheImportReads) {
    const Red r = Completa();
    const fs::path p = Exporta(r);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(p.c_str(), &db) != SQLITE_OK) ::_exit(1);
        if (sqlite3_exec(
                db, "PRAGMA journal_mode = DELETE; BEGIN; UPDATE \"Conducciones\" SET \"Longitud\" = 999",
                nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(2);
        // The changed pages reach the file before any commit.
        if (sqlite3_db_cacheflush(db) != SQLITE_OK) ::_exit(3);
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    ASSERT_TRUE(fs::exists(p.string() + "-journal"));
    Red b = Vacia();
    std::string m;
    ASSERT_EQ(Importa(p, b, &m), Importacion::Correcta) << m;
    EXPECT_EQ(Longitudes(b), Longitudes(Esperada(r, false)));
    // Undone for good, as the engine undoes it.
    EXPECT_FALSE(fs::exists(p.string() + "-journal"));
}

// Another program's commit still in the -wal (not yet copied into the file)
// is part of the database: the import reads it.
TEST_F(BaseDatosRed, ACommitStillInTheWalIsImported) {
    const fs::path p = Exporta(Completa());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    Ejecuta(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
    Ejecuta(db, "UPDATE \"Conducciones\" SET \"Longitud\" = 777");
    ASSERT_GT(fs::file_size(p.string() + "-wal"), 0u);
    Red b = Vacia();
    std::string m;
    EXPECT_EQ(Importa(p, b, &m), Importacion::Correcta) << m;
    ASSERT_FALSE(Longitudes(b).empty());
    for (float l : Longitudes(b))
        EXPECT_EQ(l, 777.0f);
    sqlite3_close(db);
}

namespace {

// Gives up the right to write and search past permissions, so that a folder
// or file without write permission is read-only to this process as to any
// user (the tests may run as root, whom permissions do not stop).
bool SueltaDerechosSobreFicheros() {
    __user_cap_header_struct cab{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2]{};
    if (::syscall(SYS_capget, &cab, datos) != 0) return false;
    for (int c : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        datos[c / 32].effective &= ~(1u << (c % 32));
        datos[c / 32].permitted &= ~(1u << (c % 32));
        datos[c / 32].inheritable &= ~(1u << (c % 32));
    }
    return ::syscall(SYS_capset, &cab, datos) == 0;
}

} // namespace

// A database in a folder nobody may write: the engine cannot put the -wal's
// index beside it. It is read as it lies when nothing beside it is part of
// what it holds, and refused with the reason when something is.
TEST_F(BaseDatosRed, AnImportFromAReadOnlyFolderReadsTheFileOrSaysWhyNot) {
    struct Caso {
        const char* nombre;
        std::function<void(const fs::path&)> prepara; // the database is in the folder, still writable
        Importacion esperada;
        const char* motivo; // the start of the reason, after the file's name
    };
    const Red r = Completa();
    const auto longitudes = Longitudes(Esperada(r, false));
    const std::vector<Caso> casos = {
        {"en modo WAL, sin nada al lado", [&](const fs::path& p) { Sql(p, "PRAGMA journal_mode = WAL"); },
         Importacion::Correcta, ""},
        {"con un commit en el -wal",
         [&](const fs::path& p) {
             // Another program's commit left in the -wal: copied as that
             // program leaves it, without its index.
             const fs::path otra = Ruta("otra.mdb");
             fs::copy_file(p, otra);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(otra.c_str(), &db), SQLITE_OK);
             Ejecuta(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
             Ejecuta(db, "UPDATE \"Conducciones\" SET \"Longitud\" = 777");
             fs::copy_file(otra, p, fs::copy_options::overwrite_existing);
             fs::copy_file(otra.string() + "-wal", p.string() + "-wal");
             sqlite3_close(db);
             fs::remove(otra);
             fs::remove(otra.string() + "-wal");
             fs::remove(otra.string() + "-shm");
         },
         Importacion::Pendiente,
         "' tiene cambios sin incorporar en el fichero 'red.mdb-wal' y su carpeta es de sólo lectura."},
        {"con una escritura interrumpida",
         [&](const fs::path& p) {
             const pid_t hijo = ::fork();
             ASSERT_GE(hijo, 0);
             if (hijo == 0) {
                 sqlite3* db = nullptr;
                 if (sqlite3_open(p.c_str(), &db) != SQLITE_OK) ::_exit(1);
                 if (sqlite3_exec(db, "BEGIN; UPDATE \"Conducciones\" SET \"Longitud\" = 999", nullptr,
                                  nullptr, nullptr) != SQLITE_OK ||
                     sqlite3_db_cacheflush(db) != SQLITE_OK)
                     ::_exit(2);
                 ::_exit(0);
             }
             int estado = 0;
             ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
             ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
             ASSERT_TRUE(fs::exists(p.string() + "-journal"));
         },
         Importacion::Pendiente,
         "' tiene una escritura interrumpida que hay que deshacer (el fichero 'red.mdb-journal')"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path p = Exporta(r);
        c.prepara(p);
        if (HasFatalFailure()) return;
        std::vector<std::pair<std::string, std::string>> antes;
        for (const auto& e : fs::directory_iterator(carpeta))
            antes.emplace_back(e.path().filename().string(), Bytes(e.path()));
        std::sort(antes.begin(), antes.end());
        ::chmod(p.c_str(), 0444);
        ::chmod(carpeta.c_str(), 0555);
        // The import runs in a child that has given up root's rights over
        // permissions; it sends back what it read.
        int tubo[2];
        ASSERT_EQ(::pipe(tubo), 0);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            ::close(tubo[0]);
            std::string salida;
            if (!SueltaDerechosSobreFicheros() || ::access(carpeta.c_str(), W_OK) == 0) {
                salida = "sin derechos que soltar";
            } else {
                Red b = Vacia();
                std::string m;
                const Importacion i = Importa(p, b, &m);
                salida = std::to_string(static_cast<int>(i)) + "\n" + m + "\n";
                for (float l : Longitudes(b))
                    salida += std::to_string(l) + " ";
            }
            const char* q = salida.data();
            std::size_t resta = salida.size();
            while (resta > 0) {
                const ssize_t n = ::write(tubo[1], q, resta);
                if (n <= 0) break;
                q += n;
                resta -= static_cast<std::size_t>(n);
            }
            ::_exit(0);
        }
        ::close(tubo[1]);
        std::string leido;
        char bloque[4096];
        for (ssize_t n; (n = ::read(tubo[0], bloque, sizeof bloque)) > 0;)
            leido.append(bloque, static_cast<std::size_t>(n));
        ::close(tubo[0]);
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ::chmod(carpeta.c_str(), 0755);
        ::chmod(p.c_str(), 0644);
        const auto fin1 = leido.find('\n'), fin2 = leido.find('\n', fin1 + 1);
        ASSERT_NE(fin2, std::string::npos) << leido;
        const int i = std::stoi(leido.substr(0, fin1));
        const std::string motivo = leido.substr(fin1 + 1, fin2 - fin1 - 1);
        EXPECT_EQ(i, static_cast<int>(c.esperada)) << motivo;
        if (c.esperada == Importacion::Correcta) {
            std::string l;
            for (float x : longitudes)
                l += std::to_string(x) + " ";
            EXPECT_EQ(leido.substr(fin2 + 1), l);
        } else {
            EXPECT_EQ(motivo.rfind(std::string("La base de datos 'red.mdb") + c.motivo, 0), 0u) << motivo;
        }
        // Nothing beside it was touched or left.
        std::vector<std::pair<std::string, std::string>> despues;
        for (const auto& e : fs::directory_iterator(carpeta))
            despues.emplace_back(e.path().filename().string(), Bytes(e.path()));
        std::sort(despues.begin(), despues.end());
        EXPECT_TRUE(despues == antes);
        for (const auto& e : antes)
            fs::remove(carpeta / e.first);
    }
}
