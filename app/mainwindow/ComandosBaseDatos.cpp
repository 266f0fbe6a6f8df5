// The network database commands of the main window: the import, the export
// and "&Calcular Base De Datos..." (import, calculate, write back).
#include "BasesCatalogo.h"
#include "Calculo.h"
#include "ComandosRed.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "Red.h"
#include "VENTANA.h"
#include "basedato.h"

namespace ombrex {

const char* const FiltroAbrirBaseDatos = "Ficheros de mapa (*.mdb)|*.mdb|Todos los ficheros (*.*)|*.*|";
const char* const FiltroGuardarBaseDatos = "Ficheros de Access (*.mdb)|*.mdb|";

namespace {

void Llama(const std::function<void()>& f) {
    if (f) f();
}

// What a database command leaves when it ends without a network.
void FinSinRed(menus::EstadoMenus& m) {
    m.Pon({menus::clave::Fondo, menus::clave::Calcular, menus::clave::Recalcular, menus::clave::Automatico},
          false);
}

} // namespace

ComandosRed::Importada ComandosRed::ImportaBD(std::string& ruta) {
    EstadoPrograma& e = estado();
    // A cancelled close, or a save the close could not write, leaves the
    // open network as it is.
    if (!CierraRed()) return Importada::No;
    menus.habilitado[menus::clave::Fondo] = true;
    e.ModoResultados = 0;
    Ui().TextoEstado("Especificar un fichero de entrada...");
    ruta =
        Pide(false, {"Abrir Base de datos", FiltroAbrirBaseDatos, TituloFicheroEntrada, e.UltimoDirectorio});
    Ui().ProcesaEventos();
    if (ruta.empty()) {
        FinSinRed(menus);
        Activa();
        return Importada::No;
    }
    Ui().Ocupado(true);
    Ui().TextoEstado("Leyendo fichero de entrada...");
    NETS::ActivaMenusRed(menus);
    e.RedModificada = false;
    FicheroGuardado.clear();
    FicheroEntrada = RutaRedActual = rutaBaseDatos_ = ruta;
    TituloFicheroEntrada = VENTANA::TituloDeRuta(ruta);
    Titulo(TituloVersion + TituloFicheroEntrada);
    Ui().TextoEstado("Listo");
    std::string motivo;
    const basedato::Importacion res = basedato::ImportaRedAccess(ruta, red(), ajustes(), &motivo);
    if (res != basedato::Importacion::Correcta) {
        Ui().Ocupado(false);
        Ui().Pita();
        MsgBox(res == basedato::Importacion::Access       ? basedato::MensajeAccess(ruta)
               : res == basedato::Importacion::IdRepetido ? basedato::MensajeIdRepetido(ruta, motivo)
               : res == basedato::Importacion::Pendiente  ? basedato::MensajePendiente(ruta, motivo)
                                                          : basedato::MensajeEstructura(ruta));
        CierraRed();
        e.EstaRedAbierta = false;
        RutaRedActual.clear();
        rutaBaseDatos_.clear();
        menus::MenusRedCerrada(menus);
        FinSinRed(menus);
        Titulo("OMBREX");
        Activa();
        return Importada::Rechazada;
    }
    // Results read from a database are never valid: the network is calculated again.
    e.ModoResultados = 0;
    menus.barraEdicionVisible = true;
    menus.Pon({menus::clave::MenuOpciones, menus::clave::MenuVer, menus::clave::MenuEdicion,
               menus::clave::GuardarComo, menus::clave::Exportar, menus::clave::GuardarRed,
               menus::clave::CerrarRed},
              true);
    menus.Pon({menus::clave::AbrirRed, menus::clave::Digitalizacion}, false);
    // The edit bar is in place before the map is drawn at its size.
    Menus();
    if (enlaces.VistaRedNueva) enlaces.VistaRedNueva(false);
    Llama(enlaces.MuestraMapa);
    Ui().Progreso(0, 5);
    Llama(enlaces.RellenaListas);
    Ui().Progreso(0, 0);
    e.EstaRedAbierta = true;
    hayEstado_ = true;
    Ui().Ocupado(false);
    Activa();
    return Importada::Si;
}

bool ComandosRed::ImportaBaseDatos() {
    std::string ruta;
    return ImportaBD(ruta) == Importada::Si;
}

bool ComandosRed::CalculaBaseDatos() {
    std::string ruta;
    const Importada imp = ImportaBD(ruta);
    if (imp == Importada::No) return false;
    if (imp == Importada::Rechazada) {
        // Nothing to calculate: the database stays as it is.
        Ui().Pita();
        return false;
    }
    const EstadoPrograma& e = estado();
    const bool calcula = Module3::NumNodos() > 0 && !e.VistaSorteoEncadenado && !e.EvolucionEnCurso;
    // The calculate command's own checks, refusals and messages.
    MDIMain::calcula_Click();
    menus::TrasCalculo(menus, e.ModoResultados);
    bool escrita = false;
    if (calcula) {
        Llama(enlaces.AntesDeGuardar);
        escrita = basedato::ExportaRedAccess(ruta, red(), e.ModoResultados == 1);
    }
    FinSinRed(menus);
    Menus();
    return escrita;
}

bool ComandosRed::ExportaBaseDatos() {
    EstadoPrograma& e = estado();
    Ui().TextoEstado("Especificar un fichero de salida...");
    const std::string ruta =
        Pide(true, {"Guardar Base de Datos", FiltroGuardarBaseDatos, "", e.UltimoDirectorio});
    if (ruta.empty()) return false;
    // The dialog starts in the program folder, beside the program's own catalogues.
    if (const auto propia = catalogos::BaseDelPrograma(ruta)) {
        MsgBox("No se puede exportar la red a " + ruta + ": es la base de datos " + propia->string() +
               " del programa.\nElija otro nombre.");
        return false;
    }
    Ui().TextoEstado("Guardando Base de Datos...");
    // A later "G&uardar red" asks for a network file name; the save question
    // on closing keeps writing to the network file.
    RutaRedActual = rutaBaseDatos_ = ruta;
    if (VENTANA::ExisteFichero(ruta) &&
        Ui().Pregunta("El fichero " + ruta + " ya existe. ¿Desea reemplazarlo?", "Ombrex", Botones::SiNo,
                      Icono::Pregunta) != Respuesta::Si)
        return false;
    Llama(enlaces.AntesDeGuardar);
    return basedato::ExportaRedAccess(ruta, red(), e.ModoResultados == 1);
}

} // namespace ombrex
