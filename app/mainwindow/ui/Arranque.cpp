#include "Arranque.h"

#include "AcercaDe.h"
#include "BasesCatalogo.h"
#include "Carpetas.h"
#include "DevuelveMemoria.h"
#include "Dialogos.h"
#include "EstiloPrograma.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "RegistraFichero.h"
#include "UiQt.h"
#include "VENTANA.h"
#include "VarMdb.h"
#include "ZZtRAVEN.h"
#include "ficheros.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

#include <csignal>

namespace ombrex::arranque {

namespace {
bool ConvierteRegional(const std::string& t, double& v) {
    bool ok = false;
    // The default locale is the process's numeric locale as Qt read it at start.
    v = QLocale().toDouble(Q(t), &ok);
    return ok;
}
} // namespace

bool InstalaTraduccionQt() {
    // Qt's own dialogs and buttons speak the program's language.
    static QTranslator* traductor = nullptr;
    if (traductor) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traductor = t;
    return true;
}

bool SeparadorDecimalEsComa() {
    return VENTANA::SeparadorDecimalEsComa(&ConvierteRegional);
}

int Inicia(Programa& p, const QStringList& argumentos) {
    InstalaEstiloPrograma();
    InstalaDevuelveMemoria();
    // Past the file-size limit a write must fail with its error (and the save
    // say so), not end the program with the work unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!SeparadorDecimalEsComa()) {
        MsgBox(VENTANA::MensajeSeparadorDecimal, Icono::Aviso);
        return 1;
    }
    // The command-line argument is only ever a path to open.
    const std::string redInicial = argumentos.size() > 1 ? S(argumentos.at(1)) : std::string();

    // A second instance must not replace the databases the first holds open,
    // so the test comes before anything is restored.
    if (!p.bloqueo.Adquiere(BloqueoInstancia::FicheroPrograma())) {
        if (p.bloqueo.ErrorFichero() != 0)
            MsgBox(MensajeCarpetaTrabajo(carpetas::Trabajo(), p.bloqueo.ErrorFichero()), Icono::Error);
        else
            MsgBox(MensajeOtraInstancia, Icono::Aviso);
        return 1;
    }
    BaseDatosInicializacion::SiembraVar();
    EstableceFuenteAjustes(&BaseDatosInicializacion::Fuente());
    if (p.registrarTipo) RegistraFichero::RegistraSiPrimeraVez(carpetas::Ejecutable());
    ZZtRAVEN::RestauraBasesDatos(p.bloqueo.Tenido());
    // The pipe catalogue stays open until exit; without it the element dialogs
    // still take an own diameter, so a failure is told and start-up goes on.
    try {
        catalogos::AbreCatalogoTuberias();
    } catch (const std::exception& e) {
        Ui().Mensaje(e.what(), "Ombrex", Icono::Aviso);
    }

    // The splash stays in front while the program loads, and goes when the
    // main window is shown.
    std::unique_ptr<dialogos::AcercaForm> presentacion;
    auto presenta = [&](const char* estado) {
        if (!p.mostrar) return;
        if (!presentacion) presentacion = std::make_unique<dialogos::AcercaForm>(nullptr);
        presentacion->Presentacion(QString::fromUtf8(estado));
        if (p.AlPresentar) p.AlPresentar(*presentacion);
    };
    presenta("Inicializando variables...");

    // The main window's load.
    if (!ficheros::LeeFicheroInicializacion()) return 1;
    Module3::IniciaRed();
    presenta("Abriendo bases de datos...");
    CargaParametrosCalculo();
    ajustes().DefEmi[1] = ajustes().DefDiam;
    ajustes().DefEmi[2] = ajustes().DefRugo;
    estado().UltimoDirectorio = carpetas::Programa().string();

    p.ventana = std::make_unique<VentanaPrincipal>();
    p.ventana->Carga();
    BloqueoInstancia* bloqueo = &p.bloqueo;
    p.ventana->AlSalir = [bloqueo] {
        std::string error;
        if (!ZZtRAVEN::GuardaCopiaBasesDatos(bloqueo->Tenido(), &error))
            MsgBox("No se pudo guardar la copia de las bases de datos: " + error, Icono::Aviso);
    };
    if (p.mostrar) {
        // Without a window manager (or before it answers) "maximised" is only
        // a wish: give the frame the screen's size so the map has room anyway.
        QScreen* pantalla = QGuiApplication::primaryScreen();
        if (pantalla) p.ventana->setGeometry(pantalla->availableGeometry());
        p.ventana->showMaximized();
        // The frame the window system adds must not push the status bar and
        // the map's bottom past the free area.
        if (pantalla) {
            const QRect libre = pantalla->availableGeometry(), marco = p.ventana->frameGeometry();
            if (!libre.contains(marco)) {
                const QRect dentro = p.ventana->geometry();
                p.ventana->setGeometry(libre.marginsRemoved(
                    QMargins(dentro.left() - marco.left(), dentro.top() - marco.top(),
                             marco.right() - dentro.right(), marco.bottom() - dentro.bottom())));
            }
        }
    }
    presentacion.reset();
    if (!redInicial.empty()) {
        p.ventana->comandos.RedInicial = redInicial;
        p.ventana->comandos.AbreRed();
    } else if (p.mostrar && dialogos::MostrarInformacionInicio()) {
        dialogos::InformacionInicio(p.ventana.get());
    }
    return -1;
}

} // namespace ombrex::arranque
