// The network database commands as a user meets them: export of the open
// network, import, "&Calcular Base De Datos...", and the files they refuse.
#include "Arranque.h"
#include "BaseDatos.h"
#include "BasesCatalogo.h"
#include "CarpetaOtroUsuario.h"
#include "Comun.h"
#include "Module3.h"
#include "OtroUsuario.h"
#include "Texto.h"
#include "UiGuion.h"
#include "basedato.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QAction>
#include <algorithm>
#include <fstream>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

class ComandosBd : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        carpeta = CarpetaNueva(std::string("bd_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("OMBREX_WORK_DIR", (carpeta / "trabajo").c_str(), 1);
        setenv("XDG_DATA_HOME", (carpeta / "datos").c_str(), 1);
        ejemplo = carpeta / "ejemplo.red";
        fs::copy_file(Ejemplo(), ejemplo);
        bd = carpeta / "red.mdb";
        p.mostrar = true;
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ejemplo.string())}), -1)
            << ui.Ultimo();
        auto& l = p.ventana->comandos.enlaces;
        auto responde = [this](std::vector<std::string>& cola) {
            return [this, &cola](const DialogoFichero& d) {
                dialogos.push_back(d.titulo + " | " + d.filtro);
                if (cola.empty()) return std::string();
                std::string s = cola.front();
                cola.erase(cola.begin());
                return s;
            };
        };
        l.DialogoGuardar = responde(guardar);
        l.DialogoAbrir = responde(abrir);
    }
    void TearDown() override { p.ventana.reset(); }

    ComandosRed& C() { return p.ventana->comandos; }
    bool Habilitada(const char* n) { return p.ventana->Accion(n)->isEnabled(); }
    static std::string Bytes(const fs::path& f) {
        std::ifstream s(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(s), {});
    }
    static bool ConResultados(const fs::path& f) {
        dao::OpcionesApertura op;
        op.soloLectura = true;
        dao::BaseDatos db = dao::BaseDatos::Abre(f, op);
        dao::Recordset rs = db.AbreTabla("Nodos de unión");
        return rs.RecuentoRegistros() > 0 && !rs.Lee("AlturaPiezomCalc").EsNulo();
    }
    void Calcula() {
        p.ventana->Accion("calcula")->trigger();
        ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    }
    // Writes the open network into `bd` through the export command.
    void ExportaA(const fs::path& f) {
        guardar = {f.string()};
        ASSERT_TRUE(C().ExportaBaseDatos()) << ui.Ultimo();
    }

    UiGuion ui;
    arranque::Programa p;
    fs::path carpeta, ejemplo, bd;
    std::vector<std::string> guardar, abrir, dialogos;
};

std::vector<float> Alturas() {
    std::vector<float> h;
    for (int i = 1; i <= red().NumNodosUnion; ++i)
        h.push_back(red().NodosUnion[i].AlturaPiezomCalc);
    return h;
}

} // namespace

TEST_F(ComandosBd, ExportCloseImportAndCalculateGivesTheSameHeads) {
    Calcula();
    const std::vector<float> antes = Alturas();
    const int nodos = Module3::NumNodos();
    ExportaA(bd);
    EXPECT_EQ(dialogos.back(), "Guardar Base de Datos | Ficheros de Access (*.mdb)|*.mdb|");
    EXPECT_TRUE(ConResultados(bd));
    // The save question keeps writing to the network file; a save asks for a name.
    EXPECT_EQ(C().RutaRedActual, bd.string());
    EXPECT_EQ(C().FicheroGuardado, ejemplo.string());
    EXPECT_FALSE(C().GuardaRed());
    EXPECT_EQ(dialogos.back().rfind("Guardar red |", 0), 0u);

    abrir = {bd.string()};
    ASSERT_TRUE(C().ImportaBaseDatos()) << ui.Ultimo();
    EXPECT_EQ(dialogos.back(),
              "Abrir Base de datos | Ficheros de mapa (*.mdb)|*.mdb|Todos los ficheros (*.*)|*.*|");
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_EQ(estado().ModoResultados, 0); // results read back are not valid
    EXPECT_EQ(Module3::NumNodos(), nodos);
    EXPECT_EQ(p.ventana->windowTitle().toStdString(), "OMBREX 1.2 - red.mdb");
    EXPECT_TRUE(C().FicheroGuardado.empty());
    EXPECT_TRUE(Habilitada("guardared"));
    EXPECT_FALSE(Habilitada("openred"));
    EXPECT_TRUE(Habilitada("calcula"));
    Calcula();
    const std::vector<float> despues = Alturas();
    ASSERT_EQ(despues.size(), antes.size());
    for (std::size_t i = 0; i < antes.size(); ++i)
        EXPECT_NEAR(despues[i], antes[i], 1e-4) << i;
}

// Pipes of diameter groups 1 and 2 and of a roughness group come back from
// the database in as many groups: the next calculation designs them apart.
TEST_F(ComandosBd, TheInverseDesignGroupsComeBackFromTheDatabase) {
    Red& r = red();
    const std::int16_t grupos[] = {1, 2, -1};
    std::vector<std::string> tubos;
    for (int i = 1; i <= r.NumConducciones && tubos.size() < std::size(grupos); ++i)
        if (r.Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor) {
            r.Conducciones[i].GrupoDiseñoInverso = grupos[tubos.size()];
            tubos.push_back(r.Conducciones[i].Id.Recortado());
        }
    ASSERT_EQ(tubos.size(), std::size(grupos));
    r.NumGruposDiametro = 2;
    r.NumGruposRugosidad = 1;
    ExportaA(bd);
    ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(C().CierraRed());
    abrir = {bd.string()};
    p.ventana->Accion("ImporDBAccess")->trigger();
    ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    for (std::size_t k = 0; k < tubos.size(); ++k) {
        const int i = noveda::BuscaElementoPorId(tubos[k]);
        ASSERT_GT(i, 0) << tubos[k];
        EXPECT_EQ(red().Conducciones[i].GrupoDiseñoInverso, grupos[k]) << tubos[k];
    }
    EXPECT_EQ(red().NumGruposDiametro, 2);
    EXPECT_EQ(red().NumGruposRugosidad, 1);
}

// Two nodes of one label (a merge without prefixes gives them): written after
// a warning that names it, refused on import with the structure message
// naming it, so the user knows what to mend.
TEST_F(ComandosBd, RepeatedLabelsAreExportedWithAWarningAndTheImportNamesThem) {
    const std::string id = texto::Recorta(red().NodosUnion[1].Id.str());
    red().NodosUnion[2].Id = id;
    ExportaA(bd);
    ASSERT_GE(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.Ultimo(), basedato::MensajeIdsRepetidos({id}));
    ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(C().CierraRed());
    abrir = {bd.string()};
    EXPECT_FALSE(C().ImportaBaseDatos());
    EXPECT_EQ(ui.Ultimo(), basedato::MensajeIdRepetido(bd.string(), id));
    EXPECT_FALSE(estado().EstaRedAbierta);
}

TEST_F(ComandosBd, ADatabaseSavedWithoutItsExtensionIsStillNeverWrittenAsANetworkFile) {
    const fs::path sin = carpeta / "red_sin_extension";
    ExportaA(sin);
    ASSERT_TRUE(C().CierraRed());
    abrir = {sin.string()};
    ASSERT_TRUE(C().ImportaBaseDatos()) << ui.Ultimo();
    const std::string antes = Bytes(sin);
    EXPECT_FALSE(C().GuardaRed()); // "&Guardar como..." is shown and cancelled
    EXPECT_EQ(dialogos.back().rfind("Guardar red |", 0), 0u);
    EXPECT_TRUE(Bytes(sin) == antes);
}

TEST_F(ComandosBd, CalcularBaseDeDatosRewritesTheFileWithItsResults) {
    ExportaA(bd);
    EXPECT_FALSE(ConResultados(bd));
    ASSERT_TRUE(C().CierraRed());
    abrir = {bd.string()};
    ASSERT_TRUE(C().CalculaBaseDatos()) << ui.Ultimo();
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_TRUE(ConResultados(bd));
    // The network stays, with the calculation commands off until it is closed.
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_FALSE(Habilitada("calcula"));
    EXPECT_FALSE(Habilitada("fondo"));
    EXPECT_TRUE(Habilitada("cierrared"));
    EXPECT_EQ(p.ventana->windowTitle().toStdString(), "OMBREX 1.2 - red.mdb");
    // No temporary file stays beside it.
    for (const auto& e : fs::directory_iterator(carpeta))
        EXPECT_EQ(e.path().filename().string().rfind(".red.mdb", 0), std::string::npos) << e.path();
}

TEST_F(ComandosBd, CalcularBaseDeDatosRefusalsLeaveTheFileAsItWas) {
    ExportaA(bd);
    const std::string antes = Bytes(bd);
    ASSERT_TRUE(C().CierraRed());
    // The chained-draw view still on once the database is read: neither
    // calculated nor rewritten.
    auto& muestra = C().enlaces.MuestraMapa;
    const auto original = muestra;
    muestra = [original] {
        original();
        estado().VistaSorteoEncadenado = true;
    };
    abrir = {bd.string()};
    EXPECT_FALSE(C().CalculaBaseDatos());
    EXPECT_NE(ui.Ultimo().find("debe desactivar el Sorteo Encadenado"), std::string::npos) << ui.Ultimo();
    EXPECT_TRUE(Bytes(bd) == antes);
    EXPECT_EQ(estado().ModoResultados, 0);
    muestra = original;
    estado().VistaSorteoEncadenado = false;

    // A file the rewrite may not replace: the old file stays and the user is told.
    {
        ::chmod(bd.c_str(), 0444);
        abrir = {bd.string()};
        EXPECT_FALSE(C().CalculaBaseDatos());
        EXPECT_EQ(ui.Ultimo(), ficheros::MensajeSoloLectura);
        EXPECT_TRUE(Bytes(bd) == antes);
        ::chmod(bd.c_str(), 0644);
    }
}

TEST_F(ComandosBd, AFileThatIsNotANetworkDatabaseIsRefusedAndLeftAlone) {
    struct Caso {
        const char* nombre;
        std::string contenido;
        bool access;
    };
    std::string jet(512, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    const Caso casos[] = {{"texto.mdb", "no es una base de datos", false}, {"access.mdb", jet, true}};
    for (const Caso& c : casos) {
        for (bool calcula : {false, true}) {
            SCOPED_TRACE(std::string(c.nombre) + (calcula ? " calcula" : " importa"));
            const fs::path f = carpeta / c.nombre;
            std::ofstream(f, std::ios::binary | std::ios::trunc) << c.contenido;
            const int pitidos = ui.pitidos;
            abrir = {f.string()};
            EXPECT_FALSE(calcula ? C().CalculaBaseDatos() : C().ImportaBaseDatos());
            const std::string esperado =
                c.access ? "El fichero " + f.string() + " es una base de datos de Access (Jet).\n" +
                               "Sólo se leen las bases de datos de red que escribe OMBREX."
                         : "El fichero " + f.string() + " no tiene la estructura adecuada.\n" +
                               "Verifique que esta base de datos fue creada con OMBREX";
            bool dicho = false;
            for (const auto& d : ui.dichos)
                dicho = dicho || d.texto == esperado;
            EXPECT_TRUE(dicho);
            // The warning's beep, and "Calcular Base De Datos" beeps again for the empty network.
            EXPECT_EQ(ui.pitidos, pitidos + (calcula ? 2 : 1));
            EXPECT_FALSE(estado().EstaRedAbierta);
            EXPECT_EQ(Module3::NumNodos(), 0);
            EXPECT_EQ(p.ventana->windowTitle().toStdString(), "OMBREX");
            EXPECT_TRUE(Habilitada("openred"));
            EXPECT_FALSE(Habilitada("cierrared"));
            EXPECT_TRUE(Bytes(f) == c.contenido);
        }
    }
}

TEST_F(ComandosBd, ACancelledCloseQuestionStopsTheImportBeforeAnything) {
    ExportaA(bd);
    estado().RedModificada = true;
    const std::size_t vistos = dialogos.size();
    for (bool calcula : {false, true}) {
        ui.respuestas = {Respuesta::Cancelar};
        abrir = {bd.string()};
        EXPECT_FALSE(calcula ? C().CalculaBaseDatos() : C().ImportaBaseDatos());
        EXPECT_EQ(dialogos.size(), vistos); // no file was asked for
        EXPECT_TRUE(estado().EstaRedAbierta);
        EXPECT_TRUE(estado().RedModificada);
        EXPECT_EQ(C().RutaRedActual, bd.string());
    }
    // A save the close question asked for and could not write stops it too.
    C().FicheroGuardado = (carpeta / "no" / "existe.red").string();
    ui.respuestas = {Respuesta::Si};
    abrir = {bd.string()};
    EXPECT_FALSE(C().ImportaBaseDatos());
    EXPECT_EQ(dialogos.size(), vistos);
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_TRUE(estado().RedModificada);
}

TEST_F(ComandosBd, ExportOntoAnExistingFileAsksFirst) {
    std::ofstream(bd) << "viejo";
    guardar = {bd.string()};
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(C().ExportaBaseDatos());
    EXPECT_EQ(ui.Ultimo(), "El fichero " + bd.string() + " ya existe. ¿Desea reemplazarlo?");
    EXPECT_EQ(Bytes(bd), "viejo");
    // The database path is already the current one: a save asks for a network file name.
    EXPECT_EQ(C().RutaRedActual, bd.string());
    EXPECT_FALSE(C().GuardaRed());
    EXPECT_EQ(dialogos.back().rfind("Guardar red |", 0), 0u);
    guardar = {bd.string()};
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(C().ExportaBaseDatos());
    EXPECT_TRUE(Bytes(bd) != "viejo");
    EXPECT_FALSE(estado().RedModificada);
}

TEST_F(ComandosBd, TheExportRefusesEveryOneOfTheProgramsOwnDatabasesByName) {
    const fs::path trabajo = catalogos::RutaTrabajo(catalogos::kValvulas);
    const fs::path enlace = carpeta / "enlace.mdb";
    fs::create_symlink(trabajo, enlace);
    struct Caso {
        fs::path elegido, propia;
    };
    for (const Caso& c :
         {Caso{catalogos::RutaEnviada(catalogos::kTuberias), catalogos::RutaEnviada(catalogos::kTuberias)},
          Caso{trabajo, trabajo}, Caso{enlace, trabajo},
          Caso{catalogos::RutaCopia(catalogos::kGoteros), catalogos::RutaCopia(catalogos::kGoteros)}}) {
        SCOPED_TRACE(c.elegido.string());
        ASSERT_TRUE(fs::exists(c.propia));
        const std::string antes = Bytes(c.propia);
        guardar = {c.elegido.string()};
        ui.dichos.clear();
        p.ventana->Accion("dbAccess")->trigger();
        ASSERT_EQ(ui.dichos.size(), 1u); // refused before the question to replace
        EXPECT_EQ(ui.dichos[0].texto, "No se puede exportar la red a " + c.elegido.string() +
                                          ": es la base de datos " + c.propia.string() +
                                          " del programa.\nElija otro nombre.");
        EXPECT_EQ(Bytes(c.propia), antes);
        EXPECT_TRUE(fs::is_symlink(enlace));
    }
    // Any other name is written.
    ExportaA(bd);
    EXPECT_TRUE(fs::exists(bd));
}

// Another program changed the database and its commit is still in the -wal
// beside it: the import from the menu reads it, as every reader of the
// engine does.
TEST_F(ComandosBd, TheImportFromTheMenuReadsACommitStillInTheWal) {
    ExportaA(bd);
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(bd.c_str(), &otro), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                           "UPDATE \"Conducciones\" SET \"Longitud\" = 777",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    abrir = {bd.string()};
    p.ventana->Accion("ImporDBAccess")->trigger();
    sqlite3_close(otro);
    ASSERT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    ASSERT_GT(red().NumConducciones, 0);
    for (int i = 1; i <= red().NumConducciones; ++i)
        if (red().Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor) {
            EXPECT_EQ(red().Conducciones[i].Longitud, 777.0f) << i;
        }
}

namespace {

// Runs statements on a connection of its own, as another program would.
void Sql(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
}
void Sql(const fs::path& f, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
    Sql(db, sql);
    sqlite3_close(db);
}

// The lengths of the open network's pipes (an emitter's pipe is kept apart).
std::vector<float> Longitudes() {
    std::vector<float> l;
    for (int i = 1; i <= red().NumConducciones; ++i)
        if (red().Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor)
            l.push_back(red().Conducciones[i].Longitud);
    return l;
}

// Every file of a folder with its bytes (its folders left aside).
std::vector<std::pair<std::string, std::string>> Contenido(const fs::path& carpeta) {
    std::vector<std::pair<std::string, std::string>> c;
    for (const auto& e : fs::directory_iterator(carpeta)) {
        if (!e.is_regular_file()) continue;
        std::ifstream s(e.path(), std::ios::binary);
        c.emplace_back(e.path().filename().string(), std::string(std::istreambuf_iterator<char>(s), {}));
    }
    std::sort(c.begin(), c.end());
    return c;
}
std::string Nombres(const std::vector<std::pair<std::string, std::string>>& c) {
    std::string n;
    for (const auto& [nombre, bytes] : c)
        n += nombre + " ";
    return n;
}

} // namespace

// A database chosen through a link is the file the link points to: what lies
// beside that file and the rights on its folder decide how it is read, never
// those of the link's folder. The import leaves nothing beside the file that
// was not there, also where the user may not write the file: not even the
// -wal's index it had to make to read another program's commit (a file of
// the importing user that would keep the owner from writing her database).
TEST_F(ComandosBd, TheImportReadsTheFileALinkPointsToAndLeavesNothingBesideIt) {
    ExportaA(bd);
    const std::vector<float> exportadas = Longitudes();
    ASSERT_FALSE(exportadas.empty());
    // The import runs as another user, who must reach the databases, the
    // links, the program's files and its work folder wherever the checkout lies.
    const CarpetaOtroUsuario abierta;
    ASSERT_TRUE(abierta.Alcanzable()) << "another user cannot reach " << abierta.ruta()
                                      << ": the temporary folder (TMPDIR) lies in a closed folder";
    struct Caso {
        const char* nombre;
        bool datosSoloLectura; // the database's folder
        bool porEnlace;        // chosen through a link in a folder of its own
        bool enlaceSoloLectura;
        bool commitEnWal;    // another program's commit left in the -wal, without its index
        mode_t modo;         // the database file's permissions
        const char* rechazo; // the reason the import gives; none when it reads the file
    };
    const Caso casos[] = {
        {"un enlace en una carpeta de sólo lectura a una base con cambios en el -wal en otra de sólo lectura",
         true, true, true, true, 0644,
         "La base de datos 'red.mdb' tiene cambios sin incorporar en el fichero 'red.mdb-wal' y su carpeta "
         "es de "
         "sólo lectura."},
        {"un enlace en una carpeta con escritura a una base en modo WAL en una carpeta de sólo lectura", true,
         true, false, false, 0644, nullptr},
        {"una base en modo WAL de sólo lectura", false, false, false, false, 0444, nullptr},
        {"un enlace a una base en modo WAL", false, true, false, false, 0666, nullptr},
        {"una base con un commit de otro programa en el -wal, sin su índice", false, false, false, true, 0644,
         nullptr},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const fs::path caso = abierta.ruta() / ("caso" + std::to_string(++n));
        const fs::path datos = caso / "datos", enlaces = caso / "enlaces", f = datos / "red.mdb";
        fs::create_directories(datos);
        fs::create_directories(enlaces);
        fs::copy_file(bd, f);
        Sql(f, "PRAGMA journal_mode = WAL");
        if (c.commitEnWal) {
            const fs::path otra = caso / "otra.mdb";
            fs::copy_file(f, otra);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(otra.c_str(), &db), SQLITE_OK);
            Sql(db, "PRAGMA wal_autocheckpoint = 0; UPDATE \"Conducciones\" SET \"Longitud\" = 777");
            fs::copy_file(otra, f, fs::copy_options::overwrite_existing);
            fs::copy_file(otra.string() + "-wal", f.string() + "-wal");
            sqlite3_close(db);
            for (const char* lado : {"", "-wal", "-shm"})
                fs::remove(otra.string() + lado);
        }
        const fs::path elegido = c.porEnlace ? enlaces / "enlace.mdb" : f;
        if (c.porEnlace) fs::create_symlink(fs::path("..") / "datos" / "red.mdb", elegido);
        ::chmod(f.c_str(), c.modo);
        ::chmod(datos.c_str(), c.datosSoloLectura ? 0555 : 0777);
        ::chmod(enlaces.c_str(), c.enlaceSoloLectura ? 0555 : 0777);
        const auto antesDatos = Contenido(datos), antesEnlaces = Contenido(enlaces);
        abrir = {elegido.string()};
        ui.dichos.clear();
        {
            ComoOtroUsuario otro;
            ASSERT_TRUE(otro.Listo());
            p.ventana->Accion("ImporDBAccess")->trigger();
        }
        if (c.rechazo) {
            EXPECT_FALSE(estado().EstaRedAbierta);
            EXPECT_EQ(ui.Ultimo(), "No se puede importar el fichero " + elegido.string() + ".\n" + c.rechazo);
        } else {
            EXPECT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
            // The other program's commit is part of what the database holds.
            EXPECT_EQ(Longitudes(),
                      c.commitEnWal ? std::vector<float>(exportadas.size(), 777.0f) : exportadas);
        }
        EXPECT_TRUE(Contenido(datos) == antesDatos) << Nombres(Contenido(datos));
        EXPECT_TRUE(Contenido(enlaces) == antesEnlaces) << Nombres(Contenido(enlaces));
        ::chmod(datos.c_str(), 0755);
        ::chmod(enlaces.c_str(), 0755);
        fs::remove_all(caso);
    }
}

// A database another program holds is not replaced by the export: the engine
// cannot finish with it (the program is in the middle of a write, or keeps
// its commits in a -wal it has open), and removing its journal or its -wal
// under it would damage it. The export says why and changes nothing.
TEST_F(ComandosBd, TheExportRefusesADatabaseAnotherProgramHoldsAndChangesNothing) {
    ExportaA(bd);
    struct Caso {
        const char* nombre;
        const char* sentencias; // run by the other program, which keeps its connection open
    };
    const Caso casos[] = {
        {"a mitad de una escritura",
         "PRAGMA journal_mode = DELETE; BEGIN; UPDATE \"Conducciones\" SET \"Longitud\" = 999"},
        {"con un commit en el -wal", "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; UPDATE "
                                     "\"Conducciones\" SET \"Longitud\" = 777"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open(bd.c_str(), &otro), SQLITE_OK);
        Sql(otro, c.sentencias);
        // The changed pages of an unfinished write reach the file, its old
        // pages are in the journal.
        ASSERT_EQ(sqlite3_db_cacheflush(otro), SQLITE_OK);
        // The -wal's index changes with every reader: only its being there counts.
        auto contenido = [&] {
            auto c = Contenido(carpeta);
            for (auto& [nombre, bytes] : c)
                if (nombre.ends_with("-shm")) bytes.clear();
            return c;
        };
        const auto antes = contenido();
        guardar = {bd.string()};
        ui.respuestas = {Respuesta::Si};
        ui.dichos.clear();
        EXPECT_FALSE(C().ExportaBaseDatos());
        EXPECT_EQ(ui.Ultimo(),
                  std::string(ficheros::MensajeErrorGuardar) + "\n" + bd.string() +
                      "\nNo se puede reemplazar la base de datos 'red.mdb': está en uso por otro "
                      "programa.");
        EXPECT_TRUE(contenido() == antes) << Nombres(Contenido(carpeta));
        // The other program ends as it would have: its database is whole.
        sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(otro, "PRAGMA quick_check", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
        sqlite3_finalize(st);
        sqlite3_close(otro);
    }
    // Once the other program is gone, the export replaces the file.
    guardar = {bd.string()};
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(C().ExportaBaseDatos()) << ui.Ultimo();
    EXPECT_EQ(Nombres(Contenido(carpeta)).find("red.mdb-"), std::string::npos) << Nombres(Contenido(carpeta));
}
