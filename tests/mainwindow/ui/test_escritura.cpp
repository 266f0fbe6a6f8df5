// Every file the user names is written as a save is: through a fresh
// temporary beside the file the name resolves to, which replaces it only when
// complete; a failed save says why; the save dialogs give a bare name its
// type's extension.
#include "Arranque.h"
#include "BaseDatos.h"
#include "Comun.h"
#include "Epanet.h"
#include "FicheroSeguro.h"
#include "LibroExcel.h"
#include "UiGuion.h"
#include "basedato.h"
#include "ficheros_red.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

std::string Lee(const fs::path& p) {
    std::string s;
    LeeFicheroEntero(p, s);
    return s;
}

std::vector<std::string> Nombres(const fs::path& d) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(d))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

bool EsRoot() {
    return ::geteuid() == 0;
}

struct Escritor {
    const char* nombre;
    const char* plantado; // the fixed temporary name a writer once used beside its target
    bool carpetaSoloLectura;
    std::function<bool(const fs::path&, std::string*)> escribe;
};

std::vector<Escritor> Escritores(const fs::path& origenBd) {
    return {
        {"fichero", ".tmp", true,
         [](const fs::path& p, std::string* e) { return EscribeFicheroSeguro(p, "nuevo", e); }},
        {"libro", ".tmp~", true,
         [](const fs::path& p, std::string* e) {
             excel::Libro l;
             l.Texto(l.AnadeHoja("Datos"), 0, 0, "nuevo");
             return l.Guarda(p.string(), e);
         }},
        {"base de datos de red", ".tmp", true,
         [](const fs::path& p, std::string* e) { return basedato::EscribeBaseDatosRed(p, red(), false, e); }},
        {"Epanet", ".ombrex-tmp", true,
         [](const fs::path& p, std::string* e) {
             const fs::path map = p.string() + ".map";
             return Epanet::Escribe(Epanet::Genera(red(), ajustes(), map.string(), ""), p, map, e);
         }},
        // It writes only into the work folder.
        {"copia de base de datos", ".copia-tmp", false,
         [origenBd](const fs::path& p, std::string* e) { return dao::CopiaBaseDatos(origenBd, p, e); }},
    };
}

} // namespace

TEST(EscrituraSegura, EveryWriterFollowsALinkIgnoresPlantedNamesAndFailsCleanly) {
    const fs::path raiz = CarpetaNueva("escritura_tabla");
    const fs::path origen = raiz / "origen.mdb";
    std::ofstream(origen) << "contenido de la base";
    for (const Escritor& w : Escritores(origen)) {
        SCOPED_TRACE(w.nombre);
        const fs::path d = raiz / w.nombre;
        fs::create_directories(d);

        // A link as target: the link stays, its target gets the contents.
        std::ofstream(d / "real.x") << "viejo";
        fs::create_symlink("real.x", d / "enlace.x");
        std::string error;
        ASSERT_TRUE(w.escribe(d / "enlace.x", &error)) << error;
        EXPECT_TRUE(fs::is_symlink(d / "enlace.x"));
        EXPECT_NE(Lee(d / "real.x"), "viejo");
        EXPECT_FALSE(Lee(d / "real.x").empty());

        // A link planted under a temporary name is never written through.
        const fs::path victima = raiz / (std::string(w.nombre) + ".victima");
        std::ofstream(victima) << "intacto";
        fs::create_symlink(victima, d / (std::string("destino.x") + w.plantado));
        ASSERT_TRUE(w.escribe(d / "destino.x", &error)) << error;
        EXPECT_EQ(Lee(victima), "intacto");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d / "destino.x")));

        // A folder nobody may write (the superuser may: a missing folder fails
        // the same step for it): false with the reason, the old file and the
        // folder as they were.
        if (!w.carpetaSoloLectura) continue;
        const fs::path ro = d / "ro";
        fs::create_directories(ro);
        std::ofstream(ro / "x") << "viejo";
        fs::path destino = ro / "x";
        if (EsRoot())
            destino = ro / "falta" / "x";
        else
            fs::permissions(ro, fs::perms(0555));
        const auto antes = Nombres(ro);
        error.clear();
        EXPECT_FALSE(w.escribe(destino, &error));
        EXPECT_FALSE(error.empty());
        fs::permissions(ro, fs::perms(0755));
        EXPECT_EQ(Lee(ro / "x"), "viejo");
        EXPECT_EQ(Nombres(ro), antes);
    }
}

namespace {

class GuardadoPrograma : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        carpeta = CarpetaConEjemplo(std::string("esc_") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        red_ = carpeta / "ejemplo.red";
        p.mostrar = true;
        ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(red_.string())}), -1) << ui.Ultimo();
    }
    void TearDown() override { p.ventana.reset(); }

    UiGuion ui;
    arranque::Programa p;
    fs::path carpeta, red_;
};

} // namespace

TEST_F(GuardadoPrograma, AFailedSaveOfTheNetworkSaysWhy) {
    const std::string antes = Lee(red_);
    struct Fallo {
        const char* que;
        std::function<void()> provoca, deshace;
        const char* motivo;
    };
    rlimit viejo{};
    ::getrlimit(RLIMIT_FSIZE, &viejo);
    std::vector<Fallo> fallos;
    // The superuser writes any folder: the disk quota stands in for it.
    if (!EsRoot())
        fallos.push_back({"carpeta 555", [&] { fs::permissions(carpeta, fs::perms(0555)); },
                          [&] { fs::permissions(carpeta, fs::perms(0755)); },
                          "no se pudo crear el fichero temporal: "});
    fallos.push_back({"fichero demasiado grande",
                      [&] {
                          std::signal(SIGXFSZ, SIG_IGN);
                          rlimit l = viejo;
                          l.rlim_cur = 100;
                          ::setrlimit(RLIMIT_FSIZE, &l);
                      },
                      [&] {
                          ::setrlimit(RLIMIT_FSIZE, &viejo);
                          std::signal(SIGXFSZ, SIG_DFL);
                      },
                      "error de escritura: "});
    for (const Fallo& f : fallos) {
        SCOPED_TRACE(f.que);
        ui.dichos.clear();
        f.provoca();
        p.ventana->Accion("guardared")->trigger();
        f.deshace();
        ASSERT_FALSE(ui.dichos.empty());
        const std::string& m = ui.dichos.back().texto;
        EXPECT_EQ(m.rfind(std::string(ficheros::MensajeErrorGuardar) + "\n" + f.motivo, 0), 0u) << m;
        EXPECT_GT(m.size(), std::string(ficheros::MensajeErrorGuardar).size() + 1 + std::strlen(f.motivo))
            << m;
        EXPECT_EQ(Lee(red_), antes);
    }
}

TEST_F(GuardadoPrograma, SaveAsWithABareNameWritesANetworkFile) {
    // The file dialog as the user fills it: a name without extension.
    bool visto = false;
    QTimer::singleShot(0, [&] {
        std::function<void()> busca = [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    visto = true;
                    d->setDirectory(QString::fromStdString(carpeta.string()));
                    d->selectFile("editada");
                    QMetaObject::invokeMethod(d, "accept");
                    return;
                }
            QTimer::singleShot(20, busca);
        };
        busca();
    });
    p.ventana->Accion("salvared")->trigger();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(fs::is_regular_file(carpeta / "editada.red")) << ui.Ultimo();
    EXPECT_FALSE(fs::exists(carpeta / "editada"));
    EXPECT_EQ(estado().UltimoDirectorio, carpeta.string());
}
