#include "Arranque.h"

#include "Carpetas.h"
#include "Dialogos.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "RegistraFichero.h"
#include "UiQt.h"
#include "VENTANA.h"
#include "VarMdb.h"
#include "ZZtRAVEN.h"
#include "ficheros.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

namespace ombrex::arranque {

namespace {
bool ConvierteRegional(const std::string& t, double& v) {
    bool ok = false;
    // The default locale is the process's numeric locale as Qt read it at start.
    v = QLocale().toDouble(Q(t), &ok);
    return ok;
}
} // namespace

bool SeparadorDecimalEsComa() {
    return VENTANA::SeparadorDecimalEsComa(&ConvierteRegional);
}

int Inicia(Programa& p, const QStringList& argumentos) {
    if (!SeparadorDecimalEsComa()) {
        MsgBox(VENTANA::MensajeSeparadorDecimal, Icono::Aviso);
        return 1;
    }
    // The command-line argument is only ever a path to open.
    const std::string redInicial = argumentos.size() > 1 ? S(argumentos.at(1)) : std::string();

    // A second instance must not replace the databases the first holds open,
    // so the test comes before anything is restored.
    if (!p.bloqueo.Adquiere(BloqueoInstancia::FicheroPrograma())) {
        MsgBox(MensajeOtraInstancia, Icono::Aviso);
        return 1;
    }
    BaseDatosInicializacion::SiembraVar();
    EstableceFuenteAjustes(&BaseDatosInicializacion::Fuente());
    if (p.registrarTipo) RegistraFichero::RegistraSiPrimeraVez(carpetas::Ejecutable());
    ZZtRAVEN::RestauraBasesDatos(p.bloqueo.Tenido());

    // The main window's load.
    if (!ficheros::LeeFicheroInicializacion()) return 1;
    Module3::IniciaRed();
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
        if (QScreen* pantalla = QGuiApplication::primaryScreen())
            p.ventana->setGeometry(pantalla->availableGeometry());
        p.ventana->showMaximized();
    }
    if (!redInicial.empty()) {
        p.ventana->comandos.RedInicial = redInicial;
        p.ventana->comandos.AbreRed();
    } else if (p.mostrar && dialogos::MostrarInformacionInicio()) {
        dialogos::InformacionInicio(p.ventana.get());
    }
    return -1;
}

} // namespace ombrex::arranque
