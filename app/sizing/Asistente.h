#pragma once
// The sizing wizard's shared control: loading and resetting its pages with
// the per-pipe and per-node sizing fields, the common cancel and its warning,
// and the dialogs that name the output and materials files.
//
// The pages are windows; this core reaches them only through the hooks of
// GanchosAsistente(), which the window code sets (app/sizing/wizard):
// - CargaPaginas: the load handlers of ExporKel, limiKel, ObjeKel, titulKel,
//   DatosKel, ConfiKel and DisenKel, in that order; CargaEconoKel: EconoKel's.
// - OcultaPaginas: hides every visible page of both targets and unloads the
//   Vandrel option dialogs.
// - DialogoGuardar / DialogoAbrir / DialogoMateriales / EligeVarianteKelvora:
//   the file dialogs and the form DemCoKel.
// Unset hooks do nothing (a cancelled dialog for the dialogs), so the control
// runs the same in tests.
#include <functional>
#include <optional>
#include <string>

namespace ombrex {

struct EnganchesAsistente {
    std::function<void()> CargaPaginas;
    std::function<void()> CargaEconoKel;
    std::function<void()> OcultaPaginas;
    // A save or open dialog: (title, filter "text|pattern|…|", initial folder)
    // -> the chosen full path, nullopt when the user cancelled.
    using Dialogo =
        std::function<std::optional<std::string>(const std::string&, const std::string&, const std::string&)>;
    Dialogo DialogoGuardar;
    Dialogo DialogoAbrir;
    // The materials path (RutaPorlen): (title, initial folder) -> full path or nullopt.
    std::function<std::optional<std::string>(const std::string&, const std::string&)> DialogoMateriales;
    // The form DemCoKel: 1 complete version, 2 demonstration version, 0 cancelled.
    std::function<int()> EligeVarianteKelvora;

    // The Vandrel sizing's windows:
    // - MuestraSeleccionDimensionado: the target choice Vandrel10Selecciona,
    //   shown modally by "Di&mensionar Red" after the wizard is loaded.
    // - MuestraOpcionesVandrel: the options window Vandrel60Opciones, shown
    //   modally at the start of the run (it may cancel: ExportacionAbortada).
    // - PreguntaRevisarCaudalesClement: asks whether to review the Clément line
    //   flows and, on "Sí", shows Vandrel120QClement over vandrel().LineasDim
    //   (rows 1 … NumLineasDim: NumLinea and Caudal in m3/s, which it may change).
    std::function<void()> MuestraSeleccionDimensionado;
    std::function<void()> MuestraOpcionesVandrel;
    std::function<void()> PreguntaRevisarCaudalesClement;
    // Whether the map shows values on its elements (button "vve" down).
    std::function<bool()> ValoresEnElementos;
};

EnganchesAsistente& GanchosAsistente();

namespace varsdi1 {

// The line break of the sizing messages: LF then CR.
inline constexpr const char* Salto = "\n\r";

// Loads every page afresh, resets the sizing fields of pipes and consumers,
// and sets Kelvora mode.
void CargaAsistente();
// Hides or unloads every page, then CargaAsistente.
void ReiniciaAsistente();
// The common cancel: its warning, the reset, ExportacionAbortada = -1.
void CancelaAsistente();
// A warning titled "Fichero Kelvora" or "Fichero Vandrel" by the mode.
void AvisoFichero(const std::string& texto);

// Names the output file on a save dialog that cannot be left without a name;
// asks before replacing an existing file (which stays until the new one is
// complete). False only when no dialog is installed.
bool PideFicheroRed();
// Renames the output file; a cancel changes nothing.
void CambiaFicheroRed();
// The materials path: Porlen file (Kelvora) or materials database (Vandrel).
// False when the user cancelled.
bool MuestraRutaPorlen();

// Sets RutaFicheroExportacion, NombreFicheroExportacion, UltimoDirectorio and
// DirectorioActualGuardado from a chosen path.
void TomaFicheroExportacion(const std::string& ruta);

} // namespace varsdi1
} // namespace ombrex
