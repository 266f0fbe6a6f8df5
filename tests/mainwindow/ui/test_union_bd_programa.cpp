// The merge and the network database as a user meets them from the menus:
// what the merge says when it leaves map comments out or cannot write its
// file, a database in WAL mode imported, and an export through a link.
#include "Arranque.h"
#include "BaseDatos.h"
#include "Comun.h"
#include "Module3.h"
#include "UiGuion.h"
#include "UnirredForm.h"
#include "basedato.h"
#include "ficheros_red.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <cerrno>
#include <cstring>
#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

class MenusDatos : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        carpeta = CarpetaConEjemplo(std::string("ud_") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ejemplo = carpeta / "ejemplo.red";
        p.mostrar = true;
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ejemplo.string())}), -1)
            << ui.Ultimo();
        auto& l = p.ventana->comandos.enlaces;
        auto responde = [](std::vector<std::string>& cola) {
            return [&cola](const DialogoFichero&) {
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

    // The example network with `n` map comments, written to `f`.
    void EjemploConComentarios(const fs::path& f, int n, char letra) {
        Red r = red();
        Ajustes a = ajustes();
        ASSERT_TRUE(ficheros::AbreRed(ejemplo, r, a).correcta);
        r.NumComentarios = n;
        for (auto* x : {&r.TamanoComentarios, &r.SubrayadoComentarios, &r.TachadoComentarios,
                        &r.NegritaComentarios, &r.VisibleComentarios})
            x->Redimensiona(n);
        for (auto* x : {&r.XComentarios, &r.YComentarios})
            x->Redimensiona(n);
        r.ColorComentarios.Redimensiona(n);
        r.FuenteComentarios.Redimensiona(n);
        r.TextoComentarios.Redimensiona(n);
        for (int i = 1; i <= n; ++i) {
            r.TextoComentarios[i] = letra + std::to_string(i);
            r.XComentarios[i] = r.YComentarios[i] = static_cast<float>(10 * i);
        }
        ASSERT_TRUE(ficheros::GuardaRed(f, r, a));
    }

    // "&Unir Redes...": the two networks chosen on the wizard's pages, no
    // prefixes, the result named in the save dialog.
    void Une(const char* primera, const char* segunda, const fs::path& salida) {
        estado().UltimoDirectorio = carpeta.string();
        p.ventana->Accion("mnuUnirRedes")->trigger();
        auto* w = p.ventana->findChild<UnirredForm*>("Unirred");
        ASSERT_NE(w, nullptr);
        for (const char* f : {primera, segunda}) {
            const auto it = w->Ficheros()->findItems(f, Qt::MatchExactly);
            ASSERT_EQ(it.size(), 1) << f;
            w->Ficheros()->setCurrentItem(it.front());
            if (f == segunda) {
                guardar = {salida.string()};
                ui.respuestas = {Respuesta::No}; // "prefixes?"
            }
            w->BotonSiguiente()->click();
        }
    }

    std::vector<std::string> Ficheros(const fs::path& dir) {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(dir))
            r.push_back(e.path().filename().string());
        std::sort(r.begin(), r.end());
        return r;
    }

    UiGuion ui;
    arranque::Programa p;
    fs::path carpeta, ejemplo;
    std::vector<std::string> guardar, abrir;
};

} // namespace

// 30 comments in each network: the merged file keeps 50 and the user is told
// how many were left out, before the merge's own message.
TEST_F(MenusDatos, MergeSaysHowManyMapCommentsItLeftOut) {
    EjemploConComentarios(carpeta / "uno.red", 30, 'a');
    EjemploConComentarios(carpeta / "dos.red", 30, 'b');
    const fs::path salida = carpeta / "unida.red";
    ui.dichos.clear();
    Une("uno.red", "dos.red", salida);
    ASSERT_GE(ui.dichos.size(), 3u);
    const auto& aviso = ui.dichos[ui.dichos.size() - 2];
    EXPECT_EQ(aviso.texto,
              "La red resultante admite como máximo 50 comentarios de mapa: no se han copiado 10 "
              "comentarios de la segunda red.");
    EXPECT_EQ(aviso.icono, Icono::Informacion);
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
    abrir = {salida.string()};
    ASSERT_TRUE(p.ventana->comandos.AbreRed()) << ui.Ultimo();
    EXPECT_EQ(red().NumComentarios, 50);
    EXPECT_EQ(red().TextoComentarios[50].Recortado(), "b20");
}

// A merged network that cannot be written: the file and the system's reason,
// and no word of success.
TEST_F(MenusDatos, AMergeThatCannotBeWrittenSaysWhy) {
    fs::copy_file(ejemplo, carpeta / "dos.red");
    const fs::path salida = carpeta / "no hay tal carpeta" / "unida.red";
    ui.dichos.clear();
    Une("ejemplo.red", "dos.red", salida);
    const std::string inicio = "No se pudo escribir el fichero " + salida.string() + "\n";
    ASSERT_EQ(ui.Ultimo().rfind(inicio, 0), 0u) << ui.Ultimo();
    EXPECT_NE(ui.Ultimo().find(std::strerror(ENOENT), inicio.size()), std::string::npos) << ui.Ultimo();
    for (const auto& d : ui.dichos)
        EXPECT_EQ(d.texto.find("Se han unido"), std::string::npos);
    EXPECT_FALSE(fs::exists(salida.parent_path()));
}

// A network database another tool left in WAL mode is imported from the
// menu, and nothing is left beside it.
TEST_F(MenusDatos, ADatabaseInWalModeIsImportedLeavingNothingBesideIt) {
    const fs::path dir = carpeta / "bd";
    fs::create_directories(dir);
    const fs::path bd = dir / "red.mdb";
    ASSERT_TRUE(basedato::EscribeBaseDatosRed(bd, red(), false));
    const int nodos = Module3::NumNodos();
    dao::BaseDatos::Abre(bd).Ejecuta("PRAGMA journal_mode = WAL");
    ASSERT_EQ(Ficheros(dir), std::vector<std::string>{"red.mdb"});
    abrir = {bd.string()};
    p.ventana->Accion("ImporDBAccess")->trigger();
    EXPECT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    EXPECT_EQ(Module3::NumNodos(), nodos);
    EXPECT_EQ(Ficheros(dir), std::vector<std::string>{"red.mdb"});
}

// The export through a link replaces the link's target: a journal left beside
// that target goes with the old file, and the link stays.
TEST_F(MenusDatos, AnExportThroughALinkDropsTheJournalBesideItsTarget) {
    const fs::path real = carpeta / "real";
    fs::create_directories(real);
    const fs::path destino = real / "red.mdb", enlace = carpeta / "enlace.mdb";
    ASSERT_TRUE(basedato::EscribeBaseDatosRed(destino, Red(), false));
    std::ofstream(destino.string() + "-journal") << "viejo";
    fs::create_symlink(destino, enlace);
    guardar = {enlace.string()};
    ui.respuestas = {Respuesta::Si}; // "replace it?"
    p.ventana->Accion("dbAccess")->trigger();
    EXPECT_EQ(Ficheros(real), std::vector<std::string>{"red.mdb"});
    EXPECT_TRUE(fs::is_symlink(enlace));
    abrir = {enlace.string()};
    p.ventana->Accion("ImporDBAccess")->trigger();
    EXPECT_TRUE(estado().EstaRedAbierta) << ui.Ultimo();
    EXPECT_GT(Module3::NumNodos(), 0);
}
