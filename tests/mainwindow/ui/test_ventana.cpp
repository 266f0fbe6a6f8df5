// The program as a user meets it: start-up on a network named on the command
// line, the file commands with their questions, the menus by state, the
// calculation and its colours on the map, and the single instance.
#include "Arranque.h"
#include "Comun.h"
#include "EstadoCalculo.h"
#include "Module3.h"
#include "ParametrosCalculo.h"
#include "Texto.h"
#include "UiGuion.h"
#include "UiQt.h"
#include "UnirredForm.h"
#include "VentanaMapa.h"
#include "ficheros_red.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

class Programa : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        carpeta = CarpetaConEjemplo(std::string("w_") + info->name());
        red_ = carpeta / "ejemplo.red";
    }
    void TearDown() override { p.ventana.reset(); }

    // Starts the program as "ombrex <red>", with the file dialogs answered by `respuestas`.
    int Arranca(const std::string& ruta) {
        p.mostrar = true;
        const int r = arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta)});
        if (p.ventana) {
            auto& l = p.ventana->comandos.enlaces;
            l.DialogoGuardar = [this](const DialogoFichero& d) {
                dialogos.push_back(d.titulo);
                if (guardar.empty()) return std::string();
                std::string s = guardar.front();
                guardar.erase(guardar.begin());
                return s;
            };
            l.DialogoAbrir = [this](const DialogoFichero& d) {
                dialogos.push_back(d.titulo);
                if (abrir.empty()) return std::string();
                std::string s = abrir.front();
                abrir.erase(abrir.begin());
                return s;
            };
            l.EscalaRedNueva = [] {};
            l.EscalaDigitalizacion = [] {};
        }
        return r;
    }
    bool Habilitada(const char* n) {
        QAction* a = p.ventana->Accion(n);
        EXPECT_NE(a, nullptr) << n;
        return a && a->isEnabled();
    }
    std::string Bytes() { return ficheros::BytesRed(red(), ajustes()); }

    UiGuion ui;
    arranque::Programa p;
    std::filesystem::path carpeta, red_;
    std::vector<std::string> guardar, abrir, dialogos;
};

// Pixels of the map picture in each of the five legend colours.
int PixelesDeLeyenda(const QImage& img) {
    const QRgb colores[] = {qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255),
                            qRgb(255, 0, 0)};
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y) | 0xFF000000u;
            for (QRgb k : colores)
                if (c == k) ++n;
        }
    return n;
}

} // namespace

TEST_F(Programa, OpensTheCommandLineNetworkSavesAsReopensEqualAndAsksBeforeClosing) {
    ASSERT_EQ(Arranca(red_.string()), -1) << ui.Ultimo();
    VentanaPrincipal& v = *p.ventana;
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_GT(Module3::NumNodos(), 30);
    EXPECT_EQ(v.windowTitle().toStdString(), "OMBREX 1.2 - ejemplo.red");
    EXPECT_TRUE(dialogos.empty()); // no dialog for the command line
    EXPECT_TRUE(v.comandos.RedInicial.empty());
    const std::string original = Bytes();

    // Save as another name.
    const auto copia = carpeta / "copia.red";
    guardar = {copia.string()};
    ASSERT_TRUE(v.comandos.GuardaComo());
    EXPECT_EQ(v.windowTitle().toStdString(), "OMBREX 1.2 - " + copia.string());
    EXPECT_EQ(v.comandos.RutaRedActual, copia.string());
    EXPECT_TRUE(Habilitada("guardared"));

    // Close (nothing changed: no question) and reopen the copy: equal.
    const std::size_t preguntas = ui.dichos.size();
    ASSERT_TRUE(v.comandos.CierraRed());
    EXPECT_EQ(ui.dichos.size(), preguntas);
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_EQ(Module3::NumNodos(), 0);
    EXPECT_EQ(v.windowTitle().toStdString(), "OMBREX");
    abrir = {copia.string()};
    ASSERT_TRUE(v.comandos.AbreRed());
    EXPECT_EQ(Bytes(), original);

    // Unsaved changes: Cancel keeps the network, No closes without writing.
    red().NodosUnion[1].Cota += 1.0f;
    estado().RedModificada = true;
    red().NumConsignas = 1; // set-point rules go with the close only
    ui.respuestas = {Respuesta::Cancelar};
    EXPECT_FALSE(v.comandos.CierraRed());
    EXPECT_EQ(ui.dichos.back().texto, "¿Desea guardar los cambios antes de cerrar?");
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(red().NumConsignas, 1);
    ui.respuestas = {Respuesta::No};
    EXPECT_TRUE(v.comandos.CierraRed());
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_EQ(red().NumConsignas, 0);
    abrir = {copia.string()};
    ASSERT_TRUE(v.comandos.AbreRed());
    EXPECT_EQ(Bytes(), original);

    // Yes writes to the file the network came from.
    red().NodosUnion[1].Cota += 2.0f;
    estado().RedModificada = true;
    const std::string cambiada = Bytes();
    ui.respuestas = {Respuesta::Si};
    EXPECT_TRUE(v.comandos.CierraRed());
    abrir = {copia.string()};
    ASSERT_TRUE(v.comandos.AbreRed());
    EXPECT_EQ(Bytes(), cambiada);
}

TEST_F(Programa, ASecondInstanceIsRefused) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    arranque::Programa segundo;
    segundo.mostrar = false;
    EXPECT_EQ(arranque::Inicia(segundo, {"ombrex"}), 1);
    EXPECT_EQ(ui.Ultimo(), "Ombrex ya está abierto!");
    EXPECT_EQ(segundo.ventana, nullptr);
    // The first still runs its network.
    EXPECT_TRUE(estado().EstaRedAbierta);
}

// The refusal of a second instance, the one window of its program, comes up
// above the other windows and takes the keyboard: left behind the first
// instance's maximised window, the start would seem to have done nothing.
TEST_F(Programa, ASecondInstancesRefusalComesUpInFront) {
    // The first instance: the lock held elsewhere.
    BloqueoInstancia primero;
    ASSERT_TRUE(primero.Adquiere(BloqueoInstancia::FicheroPrograma()));
    UiQt mensajes; // the program's own message boxes, with no main window yet
    InterfazUsuario* previa = EstableceUi(&mensajes);
    QString texto;
    bool encima = false, activa = false;
    Cuando("QMessageBox", [&](QWidget* w) {
        for (int i = 0; i < 50 && QApplication::activeWindow() != w; ++i)
            QCoreApplication::processEvents();
        texto = static_cast<QMessageBox*>(w)->text();
        encima = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w->windowHandle() &&
                 w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        activa = QApplication::activeWindow() == w;
        QTest::keyClick(w, Qt::Key_Return);
        if (w->isVisible()) w->close(); // do not hang
    });
    arranque::Programa segundo;
    segundo.mostrar = true;
    const int r = arranque::Inicia(segundo, {"ombrex"});
    EstableceUi(previa);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(texto, QString::fromUtf8("Ombrex ya está abierto!"));
    EXPECT_TRUE(encima);
    EXPECT_TRUE(activa);
    EXPECT_EQ(segundo.ventana, nullptr);
}

// A work folder that cannot be written is no second instance; and the start
// prepares the process: a file-size limit fails a write instead of ending the
// program, and Qt's own buttons speak Spanish.
TEST_F(Programa, StartUpNamesAnUnwritableWorkFolderAndPreparesTheProcess) {
    const auto fichero = carpeta / "fichero";
    std::ofstream(fichero) << "x";
    setenv("OMBREX_WORK_DIR", (fichero / "trabajo").c_str(), 1);
    arranque::Programa otro;
    otro.mostrar = false;
    EXPECT_EQ(arranque::Inicia(otro, {"ombrex"}), 1);
    EXPECT_EQ(ui.Ultimo(), "No se puede escribir en la carpeta de trabajo " + (fichero / "trabajo").string() +
                               "\n" + std::strerror(ENOTDIR));

    struct sigaction sa {};
    ::sigaction(SIGXFSZ, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, SIG_IGN);

    ASSERT_TRUE(arranque::InstalaTraduccionQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
}

TEST_F(Programa, ADotDecimalSeparatorStopsTheStart) {
    // The fixture's process runs with a Spanish numeric locale.
    EXPECT_TRUE(arranque::SeparadorDecimalEsComa());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_FALSE(arranque::SeparadorDecimalEsComa());
    EXPECT_EQ(Arranca(red_.string()), 1);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(p.ventana, nullptr);
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_EQ(
        ui.Ultimo().rfind("Su Sistema Operativo tiene asignado el punto (.) como separador decimal.", 0), 0u)
        << ui.Ultimo();
    // Nothing was touched: no lock, no databases in the work folder.
    EXPECT_FALSE(std::filesystem::exists(carpeta / "trabajo" / "Var.mdb"));
}

TEST_F(Programa, MenusFollowTheState) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    // No network.
    EXPECT_TRUE(Habilitada("nuevared"));
    EXPECT_TRUE(Habilitada("tb:nuevo"));
    EXPECT_TRUE(Habilitada("openred"));
    EXPECT_TRUE(Habilitada("M1OpenInput"));
    for (const char* n : {"guardared", "salvared", "cierrared", "export", "calcula", "recalcula", "aut",
                          "tb:guarda", "tb:calcu", "tb:zoommas", "tb:QuitLeyCo"})
        EXPECT_FALSE(Habilitada(n)) << n;
    for (const char* m : {"&Opciones", "&Ver", "&Cálculos", "&Resultados", "&Edición"})
        EXPECT_FALSE(Habilitada(m)) << m;
    EXPECT_FALSE(v.BarraEdicion()->isVisible());

    // Network open.
    abrir = {red_.string()};
    ASSERT_TRUE(v.comandos.AbreRed());
    for (const char* n : {"guardared", "salvared", "cierrared", "export", "epanet", "calcula", "recalcula",
                          "aut", "tb:guarda", "tb:calcu", "tb:zoommas", "&Opciones", "&Ver", "&Cálculos"})
        EXPECT_TRUE(Habilitada(n)) << n;
    for (const char* n : {"nuevared", "tb:nuevo", "openred", "tb:abre", "M1OpenInput", "tb:QuitLeyCo"})
        EXPECT_FALSE(Habilitada(n)) << n;
    EXPECT_TRUE(v.BarraEdicion()->isVisible());
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Imposible Deshacer");

    // Results shown.
    v.Calcular();
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    EXPECT_TRUE(Habilitada("tb:QuitLeyCo"));
    EXPECT_TRUE(v.comandos.menus.Habilitado(menus::clave::TabRes));
    EXPECT_TRUE(v.comandos.menus.Habilitado(menus::clave::Leyco));
    v.Accion("tb:QuitLeyCo")->trigger();
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_FALSE(Habilitada("tb:QuitLeyCo"));

    // Closed again.
    ASSERT_TRUE(v.comandos.CierraRed());
    EXPECT_TRUE(Habilitada("nuevared"));
    EXPECT_FALSE(Habilitada("calcula"));
    EXPECT_FALSE(Habilitada("&Cálculos"));
}

TEST_F(Programa, CalcularRefusals) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    // Empty network: a beep and nothing else.
    v.comandos.RedNueva();
    ASSERT_TRUE(estado().EstaRedAbierta);
    EXPECT_TRUE(Habilitada("calcula"));
    const int pitidos = ui.pitidos;
    const std::size_t dichos = ui.dichos.size();
    v.Accion("calcula")->trigger();
    EXPECT_EQ(ui.pitidos, pitidos + 1);
    EXPECT_EQ(ui.dichos.size(), dichos);
    EXPECT_EQ(estado().ModoResultados, 0);
    ASSERT_TRUE(v.comandos.CierraRed());

    abrir = {red_.string()};
    ASSERT_TRUE(v.comandos.AbreRed());
    // Chained-draw view.
    estado().VistaSorteoEncadenado = true;
    v.Accion("tb:calcu")->trigger();
    EXPECT_NE(ui.Ultimo().find("debe desactivar el Sorteo Encadenado"), std::string::npos) << ui.Ultimo();
    EXPECT_EQ(estado().ModoResultados, 0);
    estado().VistaSorteoEncadenado = false;
    // Extended-period view.
    estado().EvolucionEnCurso = true;
    v.Accion("calcula")->trigger();
    EXPECT_NE(ui.Ultimo().find("debe desactivar la Evolución Temporal"), std::string::npos) << ui.Ultimo();
    EXPECT_EQ(estado().ModoResultados, 0);
    estado().EvolucionEnCurso = false;
}

TEST_F(Programa, CalcularColoursTheMapOfTheExample) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    VentanaPrincipal& v = *p.ventana;
    v.resize(1280, 900);
    QImage antes = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << ui.Ultimo();
    EXPECT_EQ(EstadoCalc().MS, 0);
    // Every hydrant is above its set-point pressure in the example.
    for (int i = 1; i <= red().NumHidrantes; ++i)
        EXPECT_GT(red().Hidrantes[i].AltPiezCalc - red().Hidrantes[i].Cota, 25.0f) << i;
    QImage despues = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    EXPECT_GT(PixelesDeLeyenda(despues), PixelesDeLeyenda(antes) + 500);
    // The whole window, as a user sees it.
    v.grab().save(QString::fromStdString((carpeta / "ventana_calculada.png").string()));
    despues.save(QString::fromStdString((carpeta / "mapa_calculado.png").string()));
}

TEST_F(Programa, FailedSaveKeepsTheChangesAndAFailedOpenLeavesNothingOpen) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    VentanaPrincipal& v = *p.ventana;
    estado().RedModificada = true;
    guardar = {(carpeta / "no" / "existe" / "x.red").string()};
    EXPECT_FALSE(v.comandos.GuardaComo());
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(v.comandos.RutaRedActual, red_.string());

    // The exit's save question with a failing write keeps the program running.
    v.comandos.FicheroGuardado = (carpeta / "no" / "existe" / "y.red").string();
    ui.respuestas = {Respuesta::Si};
    EXPECT_FALSE(v.Salir());
    EXPECT_TRUE(estado().EstaRedAbierta);
    ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());

    // An unreadable file.
    const auto malo = carpeta / "malo.red";
    std::ofstream(malo) << "esto no es una red";
    abrir = {malo.string()};
    EXPECT_FALSE(v.comandos.AbreRed());
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_EQ(Module3::NumNodos(), 0);
    EXPECT_EQ(v.windowTitle().toStdString(), "OMBREX");
    EXPECT_TRUE(Habilitada("openred"));
    EXPECT_FALSE(Habilitada("cierrared"));
}

TEST_F(Programa, OpenRefusesNamesThatAreNotNetworks) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    const auto txt = carpeta / "ejemplo.Red";
    std::filesystem::copy_file(red_, txt);
    abrir = {txt.string()};
    EXPECT_FALSE(v.comandos.AbreRed());
    EXPECT_EQ(ui.Ultimo(), "La red seleccionada no se puede abrir. Elija una red con formato .red ");
    EXPECT_FALSE(estado().EstaRedAbierta);
}

TEST_F(Programa, SaveOfADatabasePathAsksForANameWhateverTheCase) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    VentanaPrincipal& v = *p.ventana;
    v.comandos.RutaRedActual = (carpeta / "red.MDB").string();
    EXPECT_FALSE(v.comandos.GuardaRed()); // the dialog is cancelled
    ASSERT_FALSE(dialogos.empty());
    EXPECT_EQ(dialogos.back(), "Guardar red");
    EXPECT_FALSE(std::filesystem::exists(carpeta / "red.MDB"));
}

TEST_F(Programa, DigitisationImportOpensAnUnnamedNetwork) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    const std::string dig = std::string(OMBREX_TEST_DATA_DIR) + "/model/digitalizacion.dig";
    std::string mostrado;
    bool acepta = false;
    v.comandos.enlaces.DialogoDigitalizacion = [&](LineasVista t, NETS::OpcionesDigitalizacion&) {
        mostrado.clear();
        t.Siguiente(mostrado, 1, 1000);
        return acepta;
    };
    // "Cancelar" resets nothing.
    abrir = {dig};
    EXPECT_FALSE(v.comandos.AbreDigitalizacion());
    EXPECT_EQ(mostrado, "N1   100   50   10\n"); // the first three commas as three blanks
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_TRUE(Habilitada("M1OpenInput"));

    acepta = true;
    abrir = {dig};
    ASSERT_TRUE(v.comandos.AbreDigitalizacion()) << ui.Ultimo();
    EXPECT_TRUE(estado().EstaRedAbierta);
    EXPECT_EQ(red().NumNodosUnion, 3);
    EXPECT_EQ(v.windowTitle().toStdString(), "OMBREX 1.2 - digitalizacion.dig");
    EXPECT_TRUE(v.comandos.RutaRedActual.empty());
    EXPECT_TRUE(v.comandos.FicheroGuardado.empty());
    EXPECT_FALSE(Habilitada("guardared"));
    EXPECT_TRUE(Habilitada("salvared"));
    EXPECT_FALSE(Habilitada("M1OpenInput"));
    EXPECT_TRUE(Habilitada("cierrared"));
    ui.respuestas = {Respuesta::No};
    ASSERT_TRUE(v.comandos.CierraRed());

    // Repeated labels: the reader refuses the file and nothing stays open.
    abrir = {std::string(OMBREX_TEST_DATA_DIR) + "/model/digitalizacion_repetidos.dig"};
    EXPECT_FALSE(v.comandos.AbreDigitalizacion());
    EXPECT_FALSE(estado().EstaRedAbierta);
    EXPECT_EQ(Module3::NumNodos(), 0);
    EXPECT_TRUE(Habilitada("openred"));
}

// The preview reads the chosen file as every chosen file is read: a pipe
// (or a device) is refused at once instead of hanging the program.
TEST_F(Programa, DigitisationPreviewRefusesWhatIsNotARegularFile) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    const auto fifo = carpeta / "puntos.dig";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    bool mostrado = false;
    v.comandos.enlaces.DialogoDigitalizacion = [&](LineasVista, NETS::OpcionesDigitalizacion&) {
        mostrado = true;
        return true;
    };
    for (const std::string& f : {fifo.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(f);
        abrir = {f};
        EXPECT_FALSE(v.comandos.AbreDigitalizacion());
        EXPECT_EQ(ui.Ultimo(), "No se pudo abrir el fichero de digitalización");
        EXPECT_FALSE(mostrado);
        EXPECT_FALSE(estado().EstaRedAbierta);
    }
}

TEST_F(Programa, MergeWizardGoesBackToChangeTheFirstNetworkAndJoinsWithPrefixes) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    // The program state is shared by the tests of one run: compare with what it was.
    const bool abierta = estado().EstaRedAbierta;
    const auto otra = carpeta / "otra";
    std::filesystem::create_directories(otra);
    const auto segunda = otra / "segunda.red";
    std::filesystem::copy_file(red_, segunda);
    // The result goes to a folder of its own, which the next file dialog proposes.
    const auto salida = carpeta / "salida";
    std::filesystem::create_directories(salida);
    const auto unida = salida / "unida.red";
    std::string primeraUnida, segundaUnida;
    UnirredForm* w = nullptr;
    v.comandos.enlaces.DialogoPrefijosUnir = [&](const std::string& uno, const std::string& dos, std::string& a,
                                                 std::string& b) {
        EXPECT_FALSE(w->isVisible()); // page 2 is put away before the prefixes
        primeraUnida = uno;
        segundaUnida = dos;
        a = "A";
        b = "B";
        return true;
    };
    estado().UltimoDirectorio = carpeta.string();
    v.Accion("mnuUnirRedes")->trigger();
    w = v.findChild<UnirredForm*>("Unirred");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    auto titulo = [w] { return w->findChild<QLabel*>("Titulo")->text().toStdString(); };
    auto elige = [](QListWidget* l, const char* t) {
        const auto it = l->findItems(t, Qt::MatchExactly);
        ASSERT_EQ(it.size(), 1) << t;
        l->setCurrentItem(it.front());
    };
    auto entra = [](QListWidget* l, const char* t) {
        const auto it = l->findItems(t, Qt::MatchExactly);
        ASSERT_EQ(it.size(), 1) << t;
        emit l->itemActivated(it.front());
    };
    EXPECT_EQ(titulo(), "RUTA DE LA PRIMERA RED A UNIR");
    w->BotonSiguiente()->click(); // nothing chosen yet
    EXPECT_EQ(titulo(), "RUTA DE LA PRIMERA RED A UNIR");
    elige(w->Ficheros(), "ejemplo.red");
    w->BotonSiguiente()->click();
    EXPECT_EQ(titulo(), "RUTA DE LA SEGUNDA RED A UNIR");
    // Back to page 1: another first network, in a sub-folder.
    w->BotonVolver()->click();
    EXPECT_EQ(titulo(), "RUTA DE LA PRIMERA RED A UNIR");
    entra(w->Carpetas(), "otra");
    elige(w->Ficheros(), "segunda.red");
    w->BotonSiguiente()->click();
    EXPECT_EQ(titulo(), "RUTA DE LA SEGUNDA RED A UNIR");
    EXPECT_EQ(w->Ficheros()->count(), 1); // page 2 opens where page 1 was left
    entra(w->Carpetas(), "..");
    elige(w->Ficheros(), "ejemplo.red");
    guardar = {unida.string()};
    ui.respuestas = {Respuesta::Si}; // "prefixes?"
    w->BotonSiguiente()->click();
    EXPECT_EQ(ui.Ultimo().rfind("Se han unido las redes ", 0), 0u) << ui.Ultimo();
    EXPECT_EQ(primeraUnida, segunda.string());
    EXPECT_EQ(segundaUnida, red_.string());
    EXPECT_EQ(dialogos, (std::vector<std::string>{"Red resultante"}));
    // The wizard is put away on page 1; the open network is not touched.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(titulo(), "RUTA DE LA PRIMERA RED A UNIR");
    EXPECT_EQ(estado().EstaRedAbierta, abierta);
    EXPECT_EQ(estado().UltimoDirectorio, salida.string());
    abrir = {unida.string()};
    ASSERT_TRUE(v.comandos.AbreRed());
    EXPECT_EQ(red().NumHidrantes, 52);
    EXPECT_EQ(texto::Recorta(red().Hidrantes[1].Id.str()), "AH1");
    EXPECT_EQ(texto::Recorta(red().Hidrantes[27].Id.str()), "BH1");
}

TEST_F(Programa, JoinFirstAdvisesCheckingTheFluidAndCalculationParameters) {
    ASSERT_EQ(Arranca(""), -1);
    VentanaPrincipal& v = *p.ventana;
    const std::size_t antes = ui.dichos.size();
    v.Accion("mnuUnirRedes")->trigger();
    ASSERT_EQ(ui.dichos.size(), antes + 1);
    const UiGuion::Dicho& d = ui.dichos.back();
    EXPECT_EQ(d.texto,
              "ATENCION! Se recomienda comprobar los parámetros referentes al fluido así \n"
              "como aquellos referentes al cálculo. Estos parámetros han de ser iguales en ambas\n"
              "redes. Si no, los resultados obtenidos en los cálculos pueden dar lugar a confusiones.");
    EXPECT_EQ(d.titulo, "Ombrex");
    EXPECT_EQ(d.icono, Icono::Informacion);
    EXPECT_FALSE(d.pregunta);
    auto* w = v.findChild<UnirredForm*>("Unirred");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()); // the wizard follows the notice
    w->hide();
}

TEST_F(Programa, EditBarModesAndCalculationSwitches) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    VentanaPrincipal& v = *p.ventana;
    QAction* nu = v.Accion("tb:nu");
    nu->trigger();
    EXPECT_EQ(estado().ModoMapa, 5);
    EXPECT_TRUE(nu->isChecked());
    EXPECT_EQ(ui.estado, "Nodo de unión.");
    nu->trigger();
    EXPECT_EQ(estado().ModoMapa, 0);
    EXPECT_FALSE(nu->isChecked());
    QAction* hireg = v.Accion("tb:hireg");
    hireg->trigger();
    EXPECT_EQ(estado().ModoMapa, 50);
    hireg->trigger(); // stays in its mode while the button shows released
    EXPECT_EQ(estado().ModoMapa, 50);
    EXPECT_FALSE(hireg->isChecked());
    v.Accion("tb:etubo")->trigger();
    EXPECT_EQ(estado().ModoMapa, 1);
    EXPECT_FALSE(hireg->isChecked());

    EXPECT_FALSE(v.Accion("recalcula")->isChecked());
    v.Accion("recalcula")->trigger();
    EXPECT_TRUE(Opciones().Recalcular);
    EXPECT_TRUE(v.Accion("recalcula")->isChecked());
    v.Accion("aut")->trigger();
    EXPECT_TRUE(Opciones().Automatico);
    EXPECT_TRUE(v.Accion("aut")->isChecked());
    v.Accion("aut")->trigger();
    EXPECT_FALSE(Opciones().Automatico);
}

TEST_F(Programa, SaveAsDeclinedKeepsThePreviousTarget) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    VentanaPrincipal& v = *p.ventana;
    const auto otra = carpeta / "otra.red";
    std::ofstream(otra) << "no tocar";
    guardar = {otra.string()};
    ui.respuestas = {Respuesta::No};
    EXPECT_FALSE(v.comandos.GuardaComo());
    EXPECT_EQ(ui.dichos.back().texto, "La red " + otra.string() + " ya existe. ¿Desea reemplazarla?");
    EXPECT_EQ(v.comandos.RutaRedActual, red_.string());
    EXPECT_EQ(std::filesystem::file_size(otra), 8u);
    const auto antes = std::filesystem::last_write_time(red_);
    EXPECT_TRUE(v.comandos.GuardaRed()); // to the previous file
    EXPECT_EQ(std::filesystem::file_size(otra), 8u);
    EXPECT_GE(std::filesystem::last_write_time(red_), antes);
    EXPECT_EQ(ui.estado, "Guardando red");
}

TEST_F(Programa, EpanetCommandWritesBothFilesAndSaysWhatWasLeftOut) {
    ASSERT_EQ(Arranca(red_.string()), -1);
    VentanaPrincipal& v = *p.ventana;
    const auto inp = carpeta / "ejemplo.inp", map = carpeta / "ejemplo.map";
    std::ofstream(inp) << "viejo";
    // Cancelling the map dialog after accepting to replace the input file leaves the old file.
    guardar = {inp.string()};
    ui.respuestas = {Respuesta::Si};
    EXPECT_FALSE(v.comandos.ExportaEpanet());
    EXPECT_EQ(ui.dichos[ui.dichos.size() - 2].titulo, "Recuerda");
    EXPECT_EQ(std::filesystem::file_size(inp), 5u);

    guardar = {inp.string(), map.string()};
    ui.respuestas = {Respuesta::Si};
    ASSERT_TRUE(v.comandos.ExportaEpanet()) << ui.Ultimo();
    EXPECT_EQ(dialogos[dialogos.size() - 2], "Guardar red");
    EXPECT_EQ(dialogos.back(), "Guardar mapa para Epanet");
    EXPECT_GT(std::filesystem::file_size(inp), 1000u);
    EXPECT_GT(std::filesystem::file_size(map), 500u);
    // The example's pump and valve are not in the file: the message names them.
    EXPECT_NE(ui.Ultimo().find("No se han exportado estas bombas"), std::string::npos) << ui.Ultimo();
    EXPECT_NE(ui.Ultimo().find("No se han exportado estas válvulas de regulación"), std::string::npos);
    // The network file's save targets are not changed.
    EXPECT_EQ(v.comandos.RutaRedActual, red_.string());
}
