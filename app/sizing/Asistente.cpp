/*
 * Loads and resets the sizing wizard, and takes the output and materials paths from its dialogs.
 * Hooks set from outside do the window work; the functions here share dimensionado(), the network
 * and estado().UltimoDirectorio, the folder handed to the next dialog. ModoExportacion picks the
 * texts and file filters, 0 for Kelvora and otherwise Vandrel. A load sets it back to 0, so
 * whatever depends on the mode has to run before the reset.
 */
#include "Asistente.h"

#include "Dimensionado.h"
#include "InterfazUsuario.h"
#include "Red.h"

#include <filesystem>
#include <system_error>

namespace ombrex {

// Built on the first call and kept, so hooks assigned through the reference stay set for later
// callers.
EnganchesAsistente& GanchosAsistente() {
    static EnganchesAsistente g;
    return g;
}

namespace varsdi1 {
namespace {

namespace fs = std::filesystem;

bool Kelvora() {
    return dimensionado().ModoExportacion == 0;
}

const char* FiltroSalida() {
    return Kelvora() ? "Ficheros de Kelvora (*.red)|*.red|Ficheros de texto (*.txt)|*.txt|Todos los ficheros "
                       "(*.*)|*.*|"
                     : "Ficheros de texto (*.txt)|*.txt|Todos los ficheros (*.*)|*.*|";
}

std::string CarpetaDe(const std::string& ruta) {
    return fs::path(ruta).parent_path().string();
}

// The exchange file carries its own name as a quoted text, which can hold
// neither a double quote nor a line end.
bool NombreValido(const std::string& ruta) {
    // Only Kelvora mode checks the name, and only the last path component: a quote in a folder
    // name passes.
    if (!Kelvora() || fs::path(ruta).filename().string().find_first_of("\"\r\n") == std::string::npos)
        return true;
    AvisoFichero("El nombre del fichero no puede llevar comillas ni saltos de línea.");
    return false;
}

std::string DirectorioActual() {
    // With the error_code overload a working folder that cannot be read gives an empty text
    // instead of an exception.
    std::error_code ec;
    const fs::path p = fs::current_path(ec);
    return ec ? std::string() : p.string();
}

} // namespace

void CargaAsistente() {
    auto& g = GanchosAsistente();
    auto& d = dimensionado();
    if (g.CargaPaginas) g.CargaPaginas();
    // Cleared between the two hooks: a value left by CargaPaginas is dropped, while one set by
    // CargaEconoKel stays.
    d.TipoPresionCabecera.clear();
    if (g.CargaEconoKel) g.CargaEconoKel();
    Red& r = red();
    // The tables count from 1, so entry 0 is not touched here or in the loops below.
    for (int i = 1; i <= r.NumConducciones; ++i) {
        auto& c = r.Conducciones[i];
        c.Instalada = 0;
        c.RugosidadForzada = 0;
        c.LongitudEquivalente = 0;
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        r.NodosConsumoConocido[i].NumHidrantesAgrupados = 1;
        r.NodosConsumoConocido[i].VarianzaCaudal = 0;
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        r.Hidrantes[i].NumHidrantesAgrupados = 1;
        r.Hidrantes[i].VarianzaCaudal = 0;
    }
    // Comes last, so both load hooks still run under the mode that was set before the load.
    d.ModoExportacion = 0;
}

void ReiniciaAsistente() {
    if (GanchosAsistente().OcultaPaginas) GanchosAsistente().OcultaPaginas();
    CargaAsistente();
}

void CancelaAsistente() {
    // The warning must precede the reset: once ModoExportacion is back at 0, a cancelled Vandrel
    // sizing would get the Kelvora text and title.
    AvisoFichero(Kelvora() ? "No se ha creado el fichero KELVORA"
                           : "No se ha completado el dimensionado VANDREL");
    ReiniciaAsistente();
    // Set after the reset, so that nothing the load hooks do can overwrite it.
    dimensionado().ExportacionAbortada = -1;
}

void AvisoFichero(const std::string& texto) {
    Ui().Mensaje(texto, Kelvora() ? "Fichero Kelvora" : "Fichero Vandrel", Icono::Aviso);
}

void TomaFicheroExportacion(const std::string& ruta) {
    auto& d = dimensionado();
    // For "/obras/riego.red" the folder kept is "/obras" and the file name "riego.red"; a bare
    // name gives an empty folder.
    estado().UltimoDirectorio = CarpetaDe(ruta);
    d.RutaFicheroExportacion = ruta;
    d.NombreFicheroExportacion = fs::path(ruta).filename().string();
    d.DirectorioActualGuardado = DirectorioActual();
}

bool PideFicheroRed() {
    const auto& dialogo = GanchosAsistente().DialogoGuardar;
    if (!dialogo) return false;
    const std::string titulo =
        Kelvora() ? "Guardar fichero KELVORA" : "Guardar fichero de texto para VANDREL";
    // Each refusal, whether a cancel, an unusable name or a "No" to replacing, opens the dialog
    // again; only an accepted name leaves the loop.
    for (;;) {
        const std::optional<std::string> ruta = dialogo(titulo, FiltroSalida(), estado().UltimoDirectorio);
        if (!ruta || ruta->empty()) {
            AvisoFichero(Kelvora() ? std::string("Es necesario dar el nombre del fichero de la red ") +
                                         Salto + "con el que se va a trabajar con KELVORA"
                                   : std::string("Es necesario dar el nombre del fichero de texto ") + Salto +
                                         "con el que se va a trabajar con VANDREL");
            continue;
        }
        // Stored before the name is checked, so after a refusal the dialog is offered the folder
        // just chosen.
        estado().UltimoDirectorio = CarpetaDe(*ruta);
        if (!NombreValido(*ruta)) continue;
        std::error_code ec;
        // A check that fails counts as no such file and does not throw; the question is then
        // skipped.
        if (fs::exists(*ruta, ec) &&
            Ui().Pregunta("El fichero " + *ruta + " ya existe." + "¿Desea reemplazarlo?", "Ombrex",
                          Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
            continue;
        // The old file stays until the new one has been written whole.
        TomaFicheroExportacion(*ruta);
        return true;
    }
}

void CambiaFicheroRed() {
    const auto& dialogo = GanchosAsistente().DialogoGuardar;
    if (!dialogo) return;
    const std::optional<std::string> ruta = dialogo("Guardar red", FiltroSalida(), estado().UltimoDirectorio);
    // A single attempt, unlike PideFicheroRed: on a cancel or a refused name the earlier output
    // path and UltimoDirectorio both stand.
    if (!ruta || ruta->empty() || !NombreValido(*ruta)) return;
    TomaFicheroExportacion(*ruta);
}

// Also false when no dialog is installed. The earlier materials path survives a false answer, and
// UltimoDirectorio stays as it was even on success.
bool MuestraRutaPorlen() {
    const auto& dialogo = GanchosAsistente().DialogoMateriales;
    if (!dialogo) return false;
    const std::optional<std::string> ruta =
        dialogo(Kelvora() ? "Especifique la ruta del fichero PORLEN"
                          : "Especifique la ruta de la Base de Datos de Materiales",
                estado().UltimoDirectorio);
    if (!ruta || ruta->empty()) return false;
    auto& d = dimensionado();
    d.RutaFicheroMateriales = *ruta;
    d.NombreFicheroMateriales = fs::path(*ruta).filename().string();
    d.DirectorioActualGuardado = DirectorioActual();
    return true;
}

} // namespace varsdi1
} // namespace ombrex
