// The network database commands as a user meets them: export of the open
// network, import, "&Calcular Base De Datos...", and the files they refuse.
#include "Arranque.h"
#include "BaseDatos.h"
#include "BasesCatalogo.h"
#include "Comun.h"
#include "Module3.h"
#include "Texto.h"
#include "UiGuion.h"
#include "basedato.h"
#include "ficheros_red.h"

#include <QAction>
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
