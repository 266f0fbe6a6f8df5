// Every command of the main window within the user's reach: after opening
// the example and calculating, each menu item and button is enabled or off
// for a reason of that state; and the commands of the file viewers, the
// printer, the inverse-design groups and the background picture run from
// their menu items and buttons.
#include "EligeEnDialogo.h"
#include "ComandosMapa.h"
#include "ConfiguracionAlarmas.h"
#include "DisInversForm.h"
#include "EstadoCalculo.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "Texto.h"
#include "TextoVista.h"
#include "VentanaMapa.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QFileDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <map>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The file dialog of the command answers `ruta`.
void EligeFichero(const std::string& ruta, bool* visto = nullptr) {
    Cuando("QFileDialog", [ruta, visto](QWidget* w) {
        if (visto) *visto = true;
        auto* d = static_cast<QFileDialog*>(w);
        EligeEnDialogo(d, QString::fromStdString(ruta));
        static_cast<QDialog*>(d)->accept();
    });
}

} // namespace

TEST(ComandosPrograma, EveryItemIsEnabledOrOffForAReasonOfTheStateAfterCalculating) {
    ProgramaPrueba prog("w_comandos_tabla");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();

    // Off, with the reason that state gives; everything else is on.
    const char* const abierta = "a network is open";
    const char* const nadaDeshacer = "no undo point yet";
    const char* const nadaRehacer = "nothing undone";
    const char* const sinSeleccion = "nothing selected";
    const char* const sinCopia = "nothing copied or cut";
    const char* const sinEvolucion = "no extended-period run";
    const std::map<QString, const char*> apagados = {
        {"nuevared", abierta},
        {"tb:nuevo", abierta},
        {"openred", abierta},
        {"tb:abre", abierta},
        {"M1OpenInput", abierta},
        {"Deshacer", nadaDeshacer},
        {"tb:Deshacer", nadaDeshacer},
        {"Rehacer", nadaRehacer},
        {"tb:Rehacer", nadaRehacer},
        {"Cortar", sinSeleccion},
        {"tb:corta", sinSeleccion},
        {"Copiar", sinSeleccion},
        {"tb:copia", sinSeleccion},
        {"Pegar", sinCopia},
        {"tb:pega", sinCopia},
        {"tb:TabResEvolucion", sinEvolucion},
        {"atajo:guarda", "the network has its file: Ctrl+S is \"G&uardar red\"'s"},
    };
    const QStringList nombres = v.NombresAcciones();
    EXPECT_GT(nombres.size(), 110);
    for (const auto& [n, motivo] : apagados)
        EXPECT_TRUE(nombres.contains(n)) << n.toStdString();
    for (const QString& n : nombres) {
        const auto it = apagados.find(n);
        if (it == apagados.end())
            EXPECT_TRUE(v.Accion(n)->isEnabled()) << n.toStdString() << " is off";
        else
            EXPECT_FALSE(v.Accion(n)->isEnabled()) << n.toStdString() << " is on, though " << it->second;
    }
}

TEST(ComandosPrograma, AnAlarmReportAndAResultsFileReopenInTheViewer) {
    ProgramaPrueba prog("w_comandos_visor");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    // The report as a draw series saves it (Windows-1252, CR LF).
    EstadoCalc().InformeAlarmas = "Pase 1 : Presión mínima en hidrante H4\r\nPase 2 : ninguna";
    const std::string ifa = (prog.carpeta / "serie.ifa").string();
    ASSERT_TRUE(Alarmas::GuardaInforme(ifa)) << prog.ui.Ultimo();
    bool visto = false;
    EligeFichero(ifa, &visto);
    v.Accion("AbrirInforme")->trigger();
    EXPECT_TRUE(visto);
    ASSERT_NE(mapa::Visor(), nullptr);
    EXPECT_EQ(mapa::Visor()->windowTitle(), "Informe de alarmas serie.ifa");
    const QString texto = mapa::Visor()->findChild<QPlainTextEdit*>("Text1")->toPlainText();
    EXPECT_TRUE(
        texto.startsWith(QString::fromUtf8("Pase 1 : Presión mínima en hidrante H4\nPase 2 : ninguna")))
        << texto.toStdString();

    const std::string sal = (prog.carpeta / "tabla.sal").string();
    std::ofstream(sal) << "Nodo  Presion\nH4  31,2\n";
    EligeFichero(sal);
    v.Accion("abreresul")->trigger();
    EXPECT_EQ(mapa::Visor()->windowTitle(), "Resultados tabla.sal");
    EXPECT_EQ(mapa::Visor()->findChild<QPlainTextEdit*>("Text1")->toPlainText(), "Nodo  Presion\nH4  31,2\n");
    mapa::Visor()->close();
}

namespace {

// The longest line of a text box and its number of lines.
std::pair<int, int> LineasCaja(QPlainTextEdit* t) {
    int largo = 0, n = 0;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next(), ++n)
        largo = std::max(largo, b.length() - 1);
    return {largo, n};
}

} // namespace

// The viewers and the digitisation preview refuse a file beyond what a text
// box takes, saying its size, and take a file of one endless line as lines a
// box lays out, filled from the event loop so that the program answers.
TEST(ComandosPrograma, TheTextViewsBoundWhatTheyTakeAndNeverLayOutOneEndlessLine) {
    ProgramaPrueba prog("w_comandos_vista_grande");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    namespace fs = std::filesystem;
    auto disperso = [&](const char* nombre, std::uintmax_t bytes) {
        const fs::path f = prog.carpeta / nombre;
        std::ofstream(f) << "";
        fs::resize_file(f, bytes);
        return f.string();
    };
    const std::uintmax_t grande = kLimiteVista + (std::uintmax_t{1} << 20);

    // Viewers: refused with the size; nothing shown.
    for (const char* accion : {"abreresul", "AbrirInforme"}) {
        SCOPED_TRACE(accion);
        const std::string f = disperso("grande.sal", grande);
        EligeFichero(f);
        v.Accion(accion)->trigger();
        EXPECT_EQ(prog.ui.Ultimo(), "No se pudo leer el fichero " + f + "\n" + MotivoVistaGrande(grande));
        EXPECT_EQ(mapa::Visor(), nullptr);
    }

    // One line of 3 MB: the viewer is there at once and fills as the event loop runs.
    const std::string linea = (prog.carpeta / "linea.sal").string();
    std::ofstream(linea) << std::string(3 << 20, 'x');
    EligeFichero(linea);
    v.Accion("abreresul")->trigger();
    ASSERT_NE(mapa::Visor(), nullptr);
    auto* caja = mapa::Visor()->findChild<QPlainTextEdit*>("Text1");
    EXPECT_TRUE(mapa::RellenandoVista(caja));
    for (int i = 0; i < 1000 && mapa::RellenandoVista(caja); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(mapa::RellenandoVista(caja));
    const auto [largo, lineas] = LineasCaja(caja);
    EXPECT_EQ(largo, static_cast<int>(kAnchoLineaVista));
    EXPECT_EQ(lineas, (3 << 20) / static_cast<int>(kAnchoLineaVista) + 1); // and the empty last one
    EXPECT_EQ(caja->toPlainText().count('x'), 3 << 20);
    mapa::Visor()->close();

    // The digitisation preview, with no network open.
    v.Accion("cierrared")->trigger();
    ASSERT_TRUE(v.Accion("M1OpenInput")->isEnabled());
    const std::string dig = disperso("grande.dig", grande);
    EligeFichero(dig);
    v.Accion("M1OpenInput")->trigger();
    EXPECT_EQ(prog.ui.Ultimo(),
              "No se pudo abrir el fichero de digitalización\n" + MotivoVistaGrande(grande));

    const std::string larga = (prog.carpeta / "larga.dig").string();
    std::ofstream(larga) << "N1,100.5,200.25,12\n" << std::string(1 << 20, '7') << "\n";
    EligeFichero(larga);
    bool visto = false;
    Cuando(
        "digita",
        [&](QWidget* w) {
            visto = true;
            auto* t = w->findChild<QPlainTextEdit*>("Text1");
            const auto [l, n] = LineasCaja(t);
            EXPECT_EQ(l, static_cast<int>(kAnchoLineaVista));
            EXPECT_EQ(n, 1 + (1 << 20) / static_cast<int>(kAnchoLineaVista) + 1);
            EXPECT_EQ(t->document()->firstBlock().text(), "N1   100.5   200.25   12");
            static_cast<QDialog*>(w)->reject();
        },
        [](QWidget* w) { return !mapa::RellenandoVista(w->findChild<QPlainTextEdit*>("Text1")); });
    v.Accion("M1OpenInput")->trigger();
    EXPECT_TRUE(visto);
}

// A results file of many short lines, with every kind of line end: the
// viewer fills it a piece of bounded lines at a time while the event loop
// turns, each line its own line. A file of more lines than a view takes is
// refused up front, by both viewers and the digitisation preview, with its
// size and line count.
TEST(ComandosPrograma, TheTextViewsTakeManyShortLinesInBoundedPiecesAndRefuseTooManyLines) {
    ProgramaPrueba prog("w_comandos_vista_lineas");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    // One line more than a view takes, in lone CRs.
    const std::string muchas = (prog.carpeta / "muchas.sal").string();
    std::ofstream(muchas, std::ios::binary) << std::string(1000001, '\r');
    const std::string motivo =
        "El fichero ocupa 1,0 MB en 1.000.001 líneas y no se puede mostrar: el máximo es 1.000.000 líneas.";
    for (const char* accion : {"abreresul", "AbrirInforme"}) {
        SCOPED_TRACE(accion);
        EligeFichero(muchas);
        v.Accion(accion)->trigger();
        EXPECT_EQ(prog.ui.Ultimo(), "No se pudo leer el fichero " + muchas + "\n" + motivo);
        EXPECT_EQ(mapa::Visor(), nullptr);
    }

    // Many short lines, every kind of line end.
    constexpr int n = 30000;
    const char* const finales[] = {"\r\n", "\r", "\n"};
    std::string texto;
    for (int i = 0; i < n; ++i)
        texto += std::to_string(i) + finales[i % 3];
    const std::string cortas = (prog.carpeta / "cortas.sal").string();
    std::ofstream(cortas, std::ios::binary) << texto;
    EligeFichero(cortas);
    v.Accion("abreresul")->trigger();
    ASSERT_NE(mapa::Visor(), nullptr);
    auto* caja = mapa::Visor()->findChild<QPlainTextEdit*>("Text1");
    QTextDocument* doc = caja->document();
    // What each piece puts in, and how often the event loop turns meanwhile.
    int bloques = doc->blockCount(), piezas = 0, mayor = 0, vueltas = 0;
    QObject::connect(doc, &QTextDocument::contentsChange, caja, [&] {
        ++piezas;
        mayor = std::max(mayor, doc->blockCount() - bloques);
        bloques = doc->blockCount();
    });
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] { ++vueltas; });
    tic.start(0);
    for (int i = 0; i < 100000 && mapa::RellenandoVista(caja); ++i)
        QCoreApplication::processEvents();
    tic.stop();
    EXPECT_FALSE(mapa::RellenandoVista(caja));
    EXPECT_GE(piezas, 2);
    EXPECT_GE(vueltas, 2);
    EXPECT_LE(mayor, static_cast<int>(mapa::kLineasPiezaVista));
    ASSERT_EQ(doc->blockCount(), n + 1); // and the empty last one
    int i = 0;
    for (QTextBlock b = doc->begin(); i < n; b = b.next(), ++i)
        ASSERT_EQ(b.text().toStdString(), std::to_string(i));
    mapa::Visor()->close();

    v.Accion("cierrared")->trigger();
    ASSERT_TRUE(v.Accion("M1OpenInput")->isEnabled());
    // The preview never shows: were it to, it is closed at once.
    bool visto = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            d && d->objectName() == "digita") {
            visto = true;
            d->reject();
        }
    });
    vigia.start(5);
    EligeFichero(muchas);
    v.Accion("M1OpenInput")->trigger();
    vigia.stop();
    EXPECT_EQ(prog.ui.Ultimo(), "No se pudo abrir el fichero de digitalización\n" + motivo);
    EXPECT_FALSE(visto);
}

// Once the file is chosen, both viewers and the digitisation preview read
// and count it while the window's event loop keeps turning; the file is
// then refused with the same reason as ever, before anything is shown.
TEST(ComandosPrograma, TheTextViewsReadTheChosenFileWhileTheEventLoopTurns) {
    ProgramaPrueba prog("w_comandos_vista_hilo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const std::string muchas = (prog.carpeta / "muchas.sal").string();
    std::ofstream(muchas, std::ios::binary) << std::string(1000001, '\r');
    const std::string motivo =
        "El fichero ocupa 1,0 MB en 1.000.001 líneas y no se puede mostrar: el máximo es 1.000.000 líneas.";
    // Turns of the event loop after the file dialog is gone and before the
    // command is done.
    bool eligiendo = false, enCurso = false;
    int vueltas = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] {
        if (enCurso && !eligiendo) ++vueltas;
    });
    tic.start(0);
    auto ejecuta = [&](const char* accion) {
        eligiendo = true;
        Cuando("QFileDialog", [&](QWidget* w) {
            auto* d = static_cast<QFileDialog*>(w);
            // Gone only once its own event loop is over.
            QObject::connect(d, &QObject::destroyed, [&] { eligiendo = false; });
            EligeEnDialogo(d, QString::fromStdString(muchas));
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        });
        vueltas = 0;
        enCurso = true;
        v.Accion(accion)->trigger();
        enCurso = false;
    };
    for (const char* accion : {"abreresul", "AbrirInforme"}) {
        SCOPED_TRACE(accion);
        ejecuta(accion);
        EXPECT_GE(vueltas, 1);
        EXPECT_EQ(prog.ui.Ultimo(), "No se pudo leer el fichero " + muchas + "\n" + motivo);
        EXPECT_EQ(mapa::Visor(), nullptr);
    }
    v.Accion("cierrared")->trigger();
    ASSERT_TRUE(v.Accion("M1OpenInput")->isEnabled());
    ejecuta("M1OpenInput");
    tic.stop();
    EXPECT_GE(vueltas, 1);
    EXPECT_EQ(prog.ui.Ultimo(), "No se pudo abrir el fichero de digitalización\n" + motivo);
    EXPECT_FALSE(estado().EstaRedAbierta);
}

TEST(ComandosPrograma, PrintAndPageSetUpShareThePrinterOfTheSession) {
    ProgramaPrueba prog("w_comandos_imprimir");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    arranque::InstalaTraduccionQt(); // as the program's start does
    VentanaPrincipal& v = prog.Ventana();
    QPrinter* const impresora = &v.Impresora();
    // Each command shows its dialog on the printer of the session; cancelled, nothing prints.
    const std::pair<const char*, const char*> comandos[] = {
        {"AjustarPagina", "QPageSetupDialog"}, {"imprimir", "QPrintDialog"}, {"tb:impr", "QPrintDialog"}};
    for (const auto& [accion, dialogo] : comandos) {
        QPrinter* usada = nullptr;
        QString titulo;
        Cuando(dialogo, [&usada, &titulo](QWidget* w) {
            titulo = w->windowTitle();
            if (auto* d = qobject_cast<QPrintDialog*>(w)) usada = d->printer();
            if (auto* d = qobject_cast<QPageSetupDialog*>(w)) usada = d->printer();
            static_cast<QDialog*>(w)->reject();
        });
        v.Accion(accion)->trigger();
        EXPECT_EQ(usada, impresora) << accion;
        // Qt's own dialogs speak the program's language.
        EXPECT_FALSE(titulo.isEmpty()) << accion;
        EXPECT_NE(titulo, "Print") << accion;
        EXPECT_NE(titulo, "Page Setup") << accion;
    }
    EXPECT_TRUE(prog.ui.dichos.empty()) << prog.ui.Ultimo();
}

TEST(ComandosPrograma, InverseDesignGroupsFromTheMenuAndTheEditBarAndUndone) {
    ProgramaPrueba prog("w_comandos_disinv");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    const int gruposAntes = red().NumGruposDiametro;
    std::string conducto;
    Cuando("DisInvers", [&conducto](QWidget* w) {
        auto* f = static_cast<DisInversForm*>(w);
        ASSERT_GT(f->Conduc->count(), 0);
        conducto = f->Conduc->item(0)->text().toStdString();
        f->Conduc->item(0)->setSelected(true);
        QFocusEvent foco(QEvent::FocusIn); // the user's click on the list
        QCoreApplication::sendEvent(f->Conduc, &foco);
        ASSERT_TRUE(f->CDiam->isEnabled());
        f->CDiam->click();
        EXPECT_EQ(f->CalcDiam->count(), 1);
        f->Fale->click();
    });
    v.Accion("GruposDisInv")->trigger();
    auto grupos = [] {
        int n = 0;
        for (int i = 1; i <= red().NumConducciones; ++i)
            if (red().Conducciones[i].GrupoDiseñoInverso == 1) ++n;
        return n;
    };
    EXPECT_EQ(red().NumGruposDiametro, 1);
    EXPECT_EQ(grupos(), 1) << conducto;
    EXPECT_TRUE(estado().RedModificada);
    EXPECT_EQ(v.Accion("Deshacer")->text().toStdString(), "Deshacer Cambios en Grupos de Diseño Inverso");
    ASSERT_TRUE(v.Accion("Deshacer")->isEnabled());
    v.Accion("Deshacer")->trigger();
    EXPECT_EQ(red().NumGruposDiametro, gruposAntes);
    EXPECT_EQ(grupos(), 0);

    // The edit bar's button opens the same dialog; "Cancelar" changes nothing.
    bool abierto = false;
    Cuando("DisInvers", [&abierto](QWidget* w) {
        abierto = true;
        static_cast<DisInversForm*>(w)->Canc->click();
    });
    v.Accion("tb:GrupDisInv")->trigger();
    EXPECT_TRUE(abierto);
    EXPECT_EQ(grupos(), 0);
}

TEST(ComandosPrograma, TheBackgroundToggleAndANetworkOpenedStartsWithout) {
    ProgramaPrueba prog("w_comandos_fondo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColor(0, 90, 0));
    const std::string bmp = (prog.carpeta / "fondo.bmp").string();
    ASSERT_TRUE(img.save(QString::fromStdString(bmp)));
    QAction* fondo = v.Accion("fondo");
    ASSERT_TRUE(fondo->isEnabled());

    EligeFichero(bmp);
    fondo->trigger();
    EXPECT_TRUE(v.Mapa()->HayFondo());
    EXPECT_EQ(fondo->text(), "Quitar &fondo");
    fondo->trigger(); // no dialog: the picture goes
    EXPECT_FALSE(v.Mapa()->HayFondo());
    EXPECT_EQ(fondo->text(), "Insertar &fondo");

    EligeFichero(bmp);
    fondo->trigger();
    ASSERT_TRUE(v.Mapa()->HayFondo());
    ASSERT_TRUE(v.comandos.CierraRed());
    EXPECT_FALSE(v.Mapa()->HayFondo());
    const std::string red = (prog.carpeta / "ejemplo.red").string();
    v.comandos.enlaces.DialogoAbrir = [red](const DialogoFichero&) { return red; };
    ASSERT_TRUE(v.comandos.AbreRed()) << prog.ui.Ultimo();
    EXPECT_FALSE(v.Mapa()->HayFondo());
    EXPECT_EQ(fondo->text(), "Insertar &fondo");
}

// On the sizing wizard's title page Enter in the text box takes the field
// typed, as "Aceptar" does; at the last field, which asks for the files and
// enables "Siguiente >", the page stays for "Corregir datos".
TEST(ComandosPrograma, EnterOnTheSizingTitlePageLeavesThePageOpenForCorrections) {
    ProgramaPrueba prog("w_comandos_titulo");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("ExporKel")->trigger();
    QDialog* expor = nullptr;
    for (QDialog* d : v.findChildren<QDialog*>())
        if (d->isVisible() &&
            (d->windowTitle() == "Exportar Red a KELVORA" || d->windowTitle() == "Predimensionado VANDREL"))
            expor = d;
    ASSERT_NE(expor, nullptr);
    auto* siguienteExpor = expor->findChild<QPushButton*>("continuar_exportarRed");
    ASSERT_NE(siguienteExpor, nullptr);

    // The file step: the output file, then the materials source.
    const std::string salida = (prog.carpeta / "dimensionado.red").string();
    const std::string materiales = (prog.carpeta / "ejemplo.red").string();
    int ficheros = 0;
    Cuando("QFileDialog", [&](QWidget* w) {
        ++ficheros;
        Cuando("QFileDialog", [&](QWidget* m) {
            ++ficheros;
            EligeEnDialogo(static_cast<QFileDialog*>(m), QString::fromStdString(materiales));
            static_cast<QDialog*>(m)->accept();
        });
        EligeEnDialogo(static_cast<QFileDialog*>(w), QString::fromStdString(salida));
        static_cast<QDialog*>(w)->accept();
    });
    bool sigueAbierta = false, siguienteHabilitado = false;
    QString datos;
    int intros = 0;
    Cuando(
        "ombrex::asistente::FormaPagina",
        [&](QWidget* w) {
            auto* caja = w->findChild<QLineEdit*>("Text1");
            auto* boton = w->findChild<QPushButton*>("Datos");
            ASSERT_TRUE(caja && boton);
            // One title line in Vandrel mode, four in Kelvora mode.
            while (boton->text() != "Corregir datos" && intros < 4) {
                Escribe(caja, QString("Linea %1").arg(++intros));
                QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(caja, &pulsa);
                QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(caja, &suelta);
            }
            sigueAbierta = w->isVisible();
            datos = boton->text();
            QPushButton* cancelar = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>()) {
                if (b->text() == "Siguiente >") siguienteHabilitado = b->isEnabled();
                if (b->text() == "Cancelar") cancelar = b;
            }
            if (!sigueAbierta) {
                // The wizard went on to the next page: leave it there.
                Cuando("ombrex::asistente::FormaPagina", [](QWidget* p) { p->close(); });
                return;
            }
            ASSERT_NE(cancelar, nullptr);
            cancelar->click();
        },
        [](QWidget* w) { return w->windowTitle().startsWith("Datos de la red para"); });
    siguienteExpor->click();
    EXPECT_EQ(ficheros, 2);
    EXPECT_TRUE(sigueAbierta);
    EXPECT_EQ(datos, "Corregir datos");
    EXPECT_TRUE(siguienteHabilitado);
    // The page was left by its "Cancelar", not by "Siguiente >".
    EXPECT_TRUE(prog.ui.Ultimo() == "No se ha creado el fichero KELVORA" ||
                prog.ui.Ultimo() == "No se ha completado el dimensionado VANDREL")
        << prog.ui.Ultimo();
}
