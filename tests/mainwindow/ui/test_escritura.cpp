// Every file the user names is written as a save is: through a fresh
// temporary beside the file the name resolves to, which replaces it only when
// complete; a failed save says why; the save dialogs give a bare name its
// type's extension.
#include "EligeEnDialogo.h"
#include "Arranque.h"
#include "BaseDatos.h"
#include "ComandosRed.h"
#include "Comun.h"
#include "ConfiguracionAlarmas.h"
#include "Epanet.h"
#include "EstadoCalculo.h"
#include "FicheroSeguro.h"
#include "GuardaResultados.h"
#include "LibroExcel.h"
#include "UiGuion.h"
#include "basedato.h"
#include "ficheros_red.h"
#include "fusion.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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

// The command's file dialogs answer `rutas` in turn, as the user types them.
void EligeFicheros(std::vector<std::string> rutas, int* vistos) {
    if (rutas.empty()) return;
    Cuando("QFileDialog", [rutas, vistos](QWidget* w) {
        ++*vistos;
        auto* d = static_cast<QFileDialog*>(w);
        EligeEnDialogo(d, QString::fromStdString(rutas.front()));
        EligeFicheros(std::vector<std::string>(rutas.begin() + 1, rutas.end()), vistos);
        static_cast<QDialog*>(d)->accept();
    });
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
                    EligeEnDialogo(d, "editada");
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

// Every writer of a file the user names refuses a file nobody may write (a
// rename needs no right on the file it replaces, and the superuser passes
// every access test), with its own message, and keeps it as it was; the same
// file with a write bit is written.
TEST_F(GuardadoPrograma, EveryWriterRefusesAReadOnlyFileWithItsMessage) {
    const fs::path d = carpeta / "solo_lectura";
    fs::create_directories(d);
    const fs::path origenBd = carpeta / "origen.mdb";
    std::ofstream(origenBd) << "contenido de la base";
    const std::string escribir = "No se pudo escribir el fichero ";
    struct Escritor {
        const char* nombre;
        const char* fichero;
        std::function<bool(const fs::path&, std::string*)> escribe;
        // What the user is told (or the reason returned) for `p`; "" when the
        // writer words it its own way and only has to say something.
        std::function<std::string(const fs::path&)> mensaje;
    };
    const std::vector<Escritor> escritores = {
        {"Guardar red", "red.red",
         [&](const fs::path& p, std::string*) { return ficheros::GuardaRed(p, red(), ajustes()); },
         [](const fs::path&) { return std::string(ficheros::MensajeSoloLectura); }},
        {"exportación a base de datos", "red.mdb",
         [](const fs::path& p, std::string*) { return basedato::ExportaRedAccess(p, red(), false); },
         [](const fs::path&) { return std::string(ficheros::MensajeSoloLectura); }},
        {"resultados .sal", "tabla.sal",
         [](const fs::path& p, std::string*) {
             return Resuls::GuardaResultados(Resuls::Tablas(), p.string());
         },
         [&](const fs::path& p) { return escribir + p.string() + "\n" + MotivoSoloLectura; }},
        {"libro de resultados", "tabla.xlsx",
         [](const fs::path& p, std::string*) {
             return Resuls::GuardaResultados(Resuls::Tablas(), p.string());
         },
         [&](const fs::path& p) { return escribir + p.string() + "\n" + MotivoSoloLectura; }},
        {"informe de alarmas", "serie.ifa",
         [](const fs::path& p, std::string*) { return Alarmas::GuardaInforme(p); },
         [&](const fs::path& p) { return escribir + p.string() + "\n" + MotivoSoloLectura; }},
        {"Epanet", "red.inp",
         [](const fs::path& p, std::string* e) {
             const fs::path map = p.parent_path() / "otro.map";
             return Epanet::Escribe(Epanet::Genera(red(), ajustes(), map.string(), ""), p, map, e);
         },
         [](const fs::path& p) { return p.string() + "\n" + MotivoSoloLectura; }},
        {"unión de redes", "unida.red",
         [&](const fs::path& p, std::string*) { return proceso::UneRedes(red_, red_, p, "A", "B"); },
         [](const fs::path&) { return std::string(); }},
        {"copia de base de datos", "copia.mdb",
         [&](const fs::path& p, std::string* e) { return dao::CopiaBaseDatos(origenBd, p, e); },
         [](const fs::path&) {
             return "No se puede copiar 'origen.mdb': " + std::string(MotivoSoloLectura);
         }},
    };
    EstadoCalc().InformeAlarmas = "Pase 1 : alarma";
    for (const Escritor& w : escritores) {
        SCOPED_TRACE(w.nombre);
        const fs::path f = d / w.fichero;
        std::ofstream(f) << "viejo";
        fs::permissions(f, fs::perms(0444));
        const auto antes = Nombres(d);
        ui.dichos.clear();
        std::string error;
        EXPECT_FALSE(w.escribe(f, &error));
        // Said to the user, or handed back for the caller to say.
        std::string dicho = error;
        for (const auto& x : ui.dichos)
            if (!x.pregunta) dicho = x.texto;
        const std::string esperado = w.mensaje(f);
        if (esperado.empty())
            EXPECT_FALSE(dicho.empty());
        else
            EXPECT_EQ(dicho, esperado);
        EXPECT_EQ(Lee(f), "viejo");
        EXPECT_EQ(fs::status(f).permissions(), fs::perms(0444));
        EXPECT_EQ(Nombres(d), antes);

        // The refusal is the file's: with a write bit it is written.
        fs::permissions(f, fs::perms(0644));
        ui.dichos.clear();
        EXPECT_TRUE(w.escribe(f, &error)) << error << ui.Ultimo();
        EXPECT_NE(Lee(f), "viejo");
        fs::remove(f);
        fs::remove(d / "otro.map");
    }
    // A copy of a read-only database is still the program's to replace later.
    fs::permissions(origenBd, fs::perms(0444));
    std::string error;
    ASSERT_TRUE(dao::CopiaBaseDatos(origenBd, d / "copia.mdb", &error)) << error;
    EXPECT_TRUE(dao::CopiaBaseDatos(origenBd, d / "copia.mdb", &error)) << error;
    fs::permissions(origenBd, fs::perms(0644));
}

// A link to a file that does not exist yet names that file: as the map, a
// link to the input file just chosen is refused and the map asked again; as
// the input file, a link to the map chosen makes the map refused. The export
// then writes each text to its own file, through the link.
TEST_F(GuardadoPrograma, EpanetExportFromTheMenuFollowsADanglingLink) {
    struct Caso {
        const char* que;
        fs::path enlace, destino; // the link and the missing file it names
        fs::path inp, mapRechazado, map;
        fs::path ficheroInp, ficheroMap; // where each text lands
    };
    const fs::path c = carpeta;
    for (const Caso& k :
         {Caso{"el mapa enlaza con la entrada", c / "enlace.map", c / "nueva.inp", c / "nueva.inp",
               c / "enlace.map", c / "bueno.map", c / "nueva.inp", c / "bueno.map"},
          Caso{"la entrada enlaza con el mapa", c / "enlace.inp", c / "nuevo.map", c / "enlace.inp",
               c / "nuevo.map", c / "bueno2.map", c / "nuevo.map", c / "bueno2.map"}}) {
        SCOPED_TRACE(k.que);
        fs::create_symlink(k.destino.filename(), k.enlace);
        ui.dichos.clear();
        int vistos = 0;
        EligeFicheros({k.inp.string(), k.mapRechazado.string(), k.map.string()}, &vistos);
        p.ventana->Accion("epanet")->trigger();
        EXPECT_EQ(vistos, 3);
        std::vector<std::string> dichos;
        for (const auto& x : ui.dichos)
            if (x.texto.rfind("El fichero ", 0) == 0 && !x.pregunta) dichos.push_back(x.texto);
        EXPECT_EQ(dichos, (std::vector<std::string>{MensajeMapaEsEpanet(k.mapRechazado.string())}));
        EXPECT_EQ(Lee(k.ficheroInp).rfind("[TITLE]", 0), 0u) << Lee(k.ficheroInp);
        EXPECT_EQ(Lee(k.ficheroMap).rfind("[COORDINATES]", 0), 0u) << Lee(k.ficheroMap);
        EXPECT_TRUE(fs::is_symlink(k.enlace));
    }
}

// Neither the network database nor EPANET carries drip laterals: each
// export from its menu item writes the rest and then names the laterals it
// left out, so that the user knows before the network is read back with
// their end nodes standing alone.
TEST_F(GuardadoPrograma, BothExportsNameTheDripLateralsTheyLeaveOut) {
    Red& r = red();
    r.ConsumosEnRuta.RedimensionaConservando(std::max(r.ConsumosEnRuta.Ultimo(), r.NumConsumosEnRuta + 2));
    for (const char* id : {"GOT1", "GOT2"}) {
        auto& g = r.ConsumosEnRuta[++r.NumConsumosEnRuta];
        g.Id = id;
        g.TipoNodoInicial = g.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
        g.IndNodoInicial = 1;
        g.IndNodoFinal = 2;
    }
    const struct {
        const char* accion;
        std::vector<fs::path> ficheros;
        std::string aviso; // what the last message says of the laterals
    } casos[] = {
        {"dbAccess", {carpeta / "red.mdb"},
         "No se han exportado estos ramales de goteo (la base de datos no los admite; sin ellos, la red "
         "importada puede tener nodos aislados):\nGOT1, GOT2"},
        {"epanet", {carpeta / "red.inp", carpeta / "red.map"},
         "No se han exportado estos ramales de goteo (la exportación no los incluye; sin ellos, Epanet puede "
         "encontrar partes de la red aisladas):\nGOT1, GOT2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        ui.dichos.clear();
        int vistos = 0;
        std::vector<std::string> rutas;
        for (const fs::path& f : c.ficheros)
            rutas.push_back(f.string());
        EligeFicheros(rutas, &vistos);
        p.ventana->Accion(c.accion)->trigger();
        EXPECT_EQ(vistos, static_cast<int>(rutas.size()));
        for (const fs::path& f : c.ficheros)
            EXPECT_TRUE(fs::exists(f)) << f;
        ASSERT_FALSE(ui.dichos.empty());
        const std::string& ultimo = ui.dichos.back().texto;
        EXPECT_NE(ultimo.find(c.aviso), std::string::npos) << ultimo;
        EXPECT_EQ(ui.dichos.back().icono, Icono::Aviso);
    }
}

// "&Fichero Epanet..." from its menu item, through the file dialogs as the
// user fills them: the input file's own name (or a link to it) for the map is
// refused with a message and the map is asked again; a map nobody may write
// ends the export with both old files as they were.
TEST_F(GuardadoPrograma, EpanetExportFromTheMenuKeepsTheTwoFilesApart) {
    const fs::path inp = carpeta / "red.inp", map = carpeta / "red.map", enlace = carpeta / "enlace.map";
    std::ofstream(inp) << "viejo inp";
    std::ofstream(map) << "viejo map";
    fs::create_symlink("red.inp", enlace);
    int vistos = 0;
    EligeFicheros({inp.string(), inp.string(), enlace.string(), map.string()}, &vistos);
    p.ventana->Accion("epanet")->trigger();
    EXPECT_EQ(vistos, 4);
    std::vector<std::string> dichos;
    for (const auto& x : ui.dichos)
        if (x.texto.rfind("El fichero ", 0) == 0 && !x.pregunta) dichos.push_back(x.texto);
    EXPECT_EQ(dichos, (std::vector<std::string>{MensajeMapaEsEpanet(inp.string()),
                                                MensajeMapaEsEpanet(enlace.string())}));
    EXPECT_EQ(Lee(inp).rfind("[TITLE]", 0), 0u) << Lee(inp);
    EXPECT_EQ(Lee(map).rfind("[COORDINATES]", 0), 0u) << Lee(map);
    EXPECT_TRUE(fs::is_symlink(enlace));

    std::ofstream(inp) << "viejo inp";
    std::ofstream(map) << "viejo map";
    fs::permissions(map, fs::perms(0444));
    ui.dichos.clear();
    vistos = 0;
    EligeFicheros({inp.string(), map.string()}, &vistos);
    p.ventana->Accion("epanet")->trigger();
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(ui.Ultimo(), "No se pudo escribir el fichero " + map.string() + "\n" + MotivoSoloLectura);
    EXPECT_EQ(Lee(inp), "viejo inp");
    EXPECT_EQ(Lee(map), "viejo map");
    fs::permissions(map, fs::perms(0644));
}

// "&Fichero Epanet..." puts the two new files in place back to back: both
// temporaries have the old files' modes and are on disk before the first
// rename, and nothing happens to a file of the folder between the two
// renames but the second one; so a writer killed there leaves a new input
// file beside an old map for as short a time as can be.
TEST_F(GuardadoPrograma, EpanetExportFromTheMenuRenamesBothFilesBackToBack) {
    const fs::path inp = carpeta / "red.inp", map = carpeta / "red.map";
    std::ofstream(inp) << "viejo inp";
    std::ofstream(map) << "viejo map";
    fs::permissions(inp, fs::perms(0640));
    fs::permissions(map, fs::perms(0604));
    struct Vigia {
        int fd;
        ~Vigia() {
            if (fd >= 0) ::close(fd);
        }
    } vigia{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    ASSERT_GE(vigia.fd, 0);
    ASSERT_GE(::inotify_add_watch(vigia.fd, carpeta.c_str(), IN_ALL_EVENTS), 0);
    int vistos = 0;
    EligeFicheros({inp.string(), map.string()}, &vistos);
    p.ventana->Accion("epanet")->trigger();
    EXPECT_EQ(vistos, 2);
    // What happened to the folder's files, in order (the folder's own
    // reading by the dialogs aside).
    std::vector<std::string> hechos;
    alignas(inotify_event) char buf[1 << 16];
    for (ssize_t n; (n = ::read(vigia.fd, buf, sizeof buf)) > 0;) {
        for (char* q = buf; q < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(q);
            q += sizeof(inotify_event) + e->len;
            if (e->len == 0) continue;
            std::string que;
            for (auto [bit, nombre] : {std::pair{IN_ACCESS, "leído"},
                                       {IN_MODIFY, "escrito"},
                                       {IN_ATTRIB, "atributos"},
                                       {IN_CLOSE_WRITE, "cerrado"},
                                       {IN_CLOSE_NOWRITE, "cerrado"},
                                       {IN_OPEN, "abierto"},
                                       {IN_MOVED_FROM, "renombrado desde"},
                                       {IN_MOVED_TO, "renombrado a"},
                                       {IN_CREATE, "creado"},
                                       {IN_DELETE, "borrado"}})
                if (e->mask & bit) que += std::string(que.empty() ? "" : "+") + nombre;
            hechos.push_back(que + " " + e->name);
        }
    }
    const auto primero = std::find(hechos.begin(), hechos.end(), "renombrado a red.inp");
    const auto segundo = std::find(hechos.begin(), hechos.end(), "renombrado a red.map");
    ASSERT_TRUE(primero < segundo && segundo != hechos.end()) << ::testing::PrintToString(hechos);
    const std::vector<std::string> entre(primero + 1, segundo);
    ASSERT_EQ(entre.size(), 1u) << ::testing::PrintToString(hechos);
    EXPECT_EQ(entre[0].rfind("renombrado desde .red.map.", 0), 0u) << entre[0];
    EXPECT_EQ(Lee(inp).rfind("[TITLE]", 0), 0u);
    EXPECT_EQ(Lee(map).rfind("[COORDINATES]", 0), 0u);
    EXPECT_EQ(fs::status(inp).permissions(), fs::perms(0640));
    EXPECT_EQ(fs::status(map).permissions(), fs::perms(0604));
}

// A network too large for the open command to read again is not saved: the
// save says why and the old file stays as it was, with nothing beside it.
// The bound is lowered here to the network's own size less one byte; the
// open command reads through the same bound.
TEST_F(GuardadoPrograma, ANetworkTooLargeToOpenAgainIsNotSaved) {
    struct Limite {
        std::uintmax_t viejo = ficheros::LimiteFicheroRed;
        ~Limite() { ficheros::LimiteFicheroRed = viejo; }
    } limite;
    EXPECT_EQ(ficheros::LimiteFicheroRed, kLimiteLectura);
    const std::string antes = Lee(red_);
    const auto nombres = Nombres(carpeta);
    const std::uintmax_t tam = ficheros::BytesRed(red(), ajustes()).size();
    ficheros::LimiteFicheroRed = tam - 1;
    estado().RedModificada = true;
    ui.dichos.clear();
    p.ventana->Accion("guardared")->trigger();
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos.back().texto, std::string(ficheros::MensajeErrorGuardar) + "\nla red ocuparía " +
                                          std::to_string(tam) + " bytes y el máximo que se puede abrir es " +
                                          std::to_string(tam - 1) + " bytes");
    EXPECT_EQ(Lee(red_), antes);
    EXPECT_EQ(Nombres(carpeta), nombres);
    EXPECT_TRUE(estado().RedModificada);
    // At the bound it is saved, and opens again through it.
    ficheros::LimiteFicheroRed = tam;
    p.ventana->Accion("guardared")->trigger();
    EXPECT_EQ(fs::file_size(red_), tam);
    EXPECT_FALSE(estado().RedModificada);
    Red r = red(); // the program's capacities
    Ajustes a = ajustes();
    EXPECT_TRUE(ficheros::AbreRed(red_, r, a).correcta) << ui.Ultimo();
    ficheros::LimiteFicheroRed = tam - 1;
    EXPECT_FALSE(ficheros::AbreRed(red_, r, a).correcta);
}

// A save killed while it wrote left its hidden temporary beside the network:
// a save once it has had no change for the age given removes it (not before:
// it may be a running writer's in another pid namespace); a temporary of a
// process that runs stays.
TEST_F(GuardadoPrograma, TheNextSaveRemovesADeadSavesTemporary) {
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) ::_exit(0);
    int estado_ = 0;
    ASSERT_EQ(::waitpid(hijo, &estado_, 0), hijo);
    const fs::path muerto = carpeta / (".ejemplo.red." + std::to_string(hijo) + ".0");
    const fs::path vivo = carpeta / (".ejemplo.red." + std::to_string(::getppid()) + ".0");
    std::ofstream(muerto) << "a medias";
    std::ofstream(vivo) << "escribiendo";
    estado().RedModificada = true;
    p.ventana->Accion("guardared")->trigger();
    EXPECT_FALSE(estado().RedModificada) << ui.Ultimo();
    EXPECT_TRUE(fs::exists(muerto));
    struct Edad {
        std::chrono::seconds vieja = EdadTemporalHuerfano;
        ~Edad() { EdadTemporalHuerfano = vieja; }
    } edad;
    EdadTemporalHuerfano = std::chrono::seconds(0);
    estado().RedModificada = true;
    p.ventana->Accion("guardared")->trigger();
    EXPECT_FALSE(estado().RedModificada) << ui.Ultimo();
    EXPECT_FALSE(fs::exists(muerto));
    EXPECT_TRUE(fs::exists(vivo));
}

// Two exports killed in a row can leave two second names of the one old input
// file. Once both are old enough, the next "&Fichero Epanet..." removes both:
// removing one name changes the status time of the file, and so of its other
// name, which must not make that one look new.
TEST_F(GuardadoPrograma, TheNextEpanetExportRemovesEveryStaleNameOfAnOldFile) {
    const fs::path inp = carpeta / "red.inp", map = carpeta / "red.map";
    std::ofstream(inp) << "viejo inp";
    std::ofstream(map) << "viejo map";
    std::vector<fs::path> restos;
    for (int k = 0; k < 2; ++k) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) ::_exit(0);
        int e = 0;
        ASSERT_EQ(::waitpid(hijo, &e, 0), hijo);
        restos.push_back(carpeta / (".red.inp.anterior." + std::to_string(hijo) + "." + std::to_string(k)));
        fs::create_hard_link(inp, restos.back());
    }
    struct Edad {
        std::chrono::seconds vieja = EdadTemporalHuerfano;
        ~Edad() { EdadTemporalHuerfano = vieja; }
    } edad;
    EdadTemporalHuerfano = std::chrono::seconds(1);
    // Both names older than the age (the clock of file times runs in ticks).
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    int vistos = 0;
    EligeFicheros({inp.string(), map.string()}, &vistos);
    p.ventana->Accion("epanet")->trigger();
    EXPECT_EQ(vistos, 2);
    EXPECT_EQ(Lee(inp).rfind("[TITLE]", 0), 0u) << Lee(inp);
    for (const fs::path& r : restos)
        EXPECT_FALSE(fs::exists(r)) << r;
    for (const std::string& n : Nombres(carpeta))
        EXPECT_NE(n.front(), '.') << n;
}

// Texts that did not come through a dialog (an import, an older version's
// file) may hold characters the network file cannot: "G&uardar red" names
// each of them with what the file holds, and the network takes that form,
// so that what is shown is what opens again.
TEST_F(GuardadoPrograma, SavingSaysWhichTextsTheFileCouldNotHold) {
    Red& r = red();
    ASSERT_GE(r.NumNodosUnion, 1);
    ASSERT_GE(r.NumConducciones, 1);
    r.NodosUnion[1].Comentario = "Pozo ő→Ω 5";
    r.Conducciones[1].Material = "PEAD Ω";
    const std::string n1 = r.NodosUnion[1].Id.Recortado(), t1 = r.Conducciones[1].Id.Recortado();
    estado().RedModificada = true;
    ui.dichos.clear();
    p.ventana->Accion("guardared")->trigger();
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos.back().texto, std::string(ficheros::MensajeTextosCambiados) + "\n" + n1 +
                                          ": «Pozo ő→Ω 5» → «Pozo ??? 5»\n" + t1 + ": «PEAD Ω» → «PEAD ?»");
    EXPECT_EQ(ui.dichos.back().icono, Icono::Aviso);
    EXPECT_FALSE(estado().RedModificada);
    EXPECT_EQ(r.NodosUnion[1].Comentario.Recortado(), "Pozo ??? 5");
    Red l = red();
    Ajustes a = ajustes();
    ASSERT_TRUE(ficheros::AbreRed(red_, l, a).correcta) << ui.Ultimo();
    EXPECT_EQ(l.NodosUnion[1].Comentario, r.NodosUnion[1].Comentario);
    EXPECT_EQ(l.Conducciones[1].Material, r.Conducciones[1].Material);
    // Saved again, nothing more to say.
    ui.dichos.clear();
    p.ventana->Accion("guardared")->trigger();
    EXPECT_EQ(ui.Ultimo(), "");
}
