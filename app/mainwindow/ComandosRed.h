#pragma once
// The network file commands of the main window ("Red &Nueva", "Abrir &Red...",
// "G&uardar red", "&Guardar como...", "Cerr&ar red", "&Salir") and the EPANET
// export, without widgets: dialogs, the map window and the caption are reached
// through hooks, questions and messages through Ui().
#include "Menus.h"
#include "TextoVista.h"
#include "digitaliza.h"

#include <functional>
#include <string>

namespace ombrex::NETS {
// The status line.
void MuestraEstado(const std::string& texto);
// A network is about to be created, opened or imported: the model emptied,
// automatic legend ranges with the default colours, no results, arrows on,
// and the menus of an open network.
void ActivaMenusRed(menus::EstadoMenus& m);
} // namespace ombrex::NETS

namespace ombrex {

struct DialogoFichero {
    std::string titulo;
    std::string filtro; // "Descripción (*.ext)|*.ext|..."
    std::string nombre; // proposed file name
    std::string carpeta;
};

struct EnlacesComandos {
    // The window system's file dialogs; "" when cancelled.
    std::function<std::string(const DialogoFichero&)> DialogoAbrir, DialogoGuardar;
    std::function<void(const std::string&)> Titulo;
    // Shows the map window maximised and draws the network.
    std::function<void()> MuestraMapa;
    // The map window's close with its save question (the hooks of the close
    // command write the network through GuardaRedEn); true when it closed.
    std::function<bool()> CierraMapa;
    // The scale dialog of a new network.
    std::function<void()> EscalaRedNueva;
    // The scale dialog over the extent of digitised points.
    std::function<void()> EscalaDigitalizacion;
    // The menu state changed: copy it onto the actions.
    std::function<void()> MenusCambiados;
    // Map display switches of a new or opened network: nodes, elements, arrows
    // and the naming under the cursor on, element values off, node values as asked.
    std::function<void(bool verValoresNodos)> VistaRedNueva;
    // Windows of an open network closed by "Cerr&ar red" and by the exit.
    std::function<void()> CierraVentanasRed;
    // The digitisation dialog "Digitalización": shows the file's text, sets
    // the options; false when cancelled.
    std::function<bool(LineasVista texto, NETS::OpcionesDigitalizacion&)> DialogoDigitalizacion;
    // Runs `trabajo` (the reading of a chosen file for a text view) away from
    // the window's thread while the window keeps drawing; returns once it is
    // done. Unset: it runs here.
    std::function<void(const std::function<void()>& trabajo)> EnSegundoPlano;
    // The label-prefix dialog of a merge, for the two chosen networks; false when cancelled.
    std::function<bool(const std::string& primera, const std::string& segunda, std::string& uno,
                       std::string& dos)>
        DialogoPrefijosUnir;
    // The merge wizard "Unir Redes...", shown modeless.
    std::function<void()> AsistenteUnion;
    // "Recalcular" and "Automático" changed by a command: their check marks.
    std::function<void()> SwitchesCalculo;
    // Full redraw of the map.
    std::function<void()> Redibuja;
    // The status strip's picture: 1 while "Red &Nueva" works, 2 while "Abrir &Red..."
    // works, 3 while "&Guardar como..." works, 6 when a command has ended.
    std::function<void(int)> FotoEstado;
    // The map window's view into the model, before the model is written.
    std::function<void()> AntesDeGuardar;
    // Date and time of the EPANET title line.
    std::function<std::string()> FechaHora;
    // The catalogue lists of the pipe, emitter and singular-element dialogs
    // refilled for a new, opened or imported network.
    std::function<void()> RellenaListas;
};

class ComandosRed {
  public:
    ComandosRed();

    EnlacesComandos enlaces;
    menus::EstadoMenus menus;

    // Main-window file state.
    std::string FicheroEntrada, TituloFicheroEntrada, RutaRedActual;
    std::string FicheroGuardado; // where the save question writes without asking
    std::string RedInicial;      // the command-line path, used once
    std::string titulo = "OMBREX";

    void CargaVentana();
    void RedNueva();
    // False when nothing was opened (cancelled, refused or unreadable).
    bool AbreRed();
    // False when nothing was written.
    bool GuardaRed();
    bool GuardaComo();
    // The previous-generation tables written as a text network to a file the
    // user chooses ("Guardar red"); false when cancelled or not written.
    bool GuardaRedVersionAnterior();
    // The chosen file's name and folder of that last write.
    std::string TituloFicheroGuardado, DirectorioActualGuardado;
    // False when the user cancelled the map window's save question.
    bool CierraRed();
    // The exit command; false when the program must keep running.
    bool Salir();
    // "Abrir &Digitalización...".
    bool AbreDigitalizacion();
    // "&Unir Redes...": the note on what the merged network takes, then the
    // wizard (false when there is none).
    bool UneRedes();
    // The wizard's last step: the prefixes, the result file and the merge;
    // false when nothing was written.
    bool UneFicheros(const std::string& primera, const std::string& segunda);
    // "E&xportar" > "&Fichero Epanet...".
    bool ExportaEpanet();
    // "I&mportar" > "&Base de datos Access...": false when no network was imported.
    bool ImportaBaseDatos();
    // "&Calcular Base De Datos...": the import, one steady calculation and the
    // database rewritten with the network and its results; false when the
    // database was not rewritten.
    bool CalculaBaseDatos();
    // "E&xportar" > "&Base de datos Access...": false when nothing was written.
    bool ExportaBaseDatos();

    // Writes the network to `ruta`; clears the unsaved-changes flag only
    // after a successful write. Used by the save question of the map window.
    bool GuardaRedEn(const std::string& ruta);

    // The main window's activation: the menus and buttons that follow
    // whether a network is open and whether results are shown.
    void Activa();
    // Only the result buttons ("Quitar colores", "Leyenda de colores",
    // "Resultados"), after a calculation or a drawing of the map.
    void SigueResultados();

  private:
    void Titulo(const std::string& t);
    void Menus();
    std::string Pide(bool guardar, const DialogoFichero& d);
    enum class Importada { No, Rechazada, Si };
    Importada ImportaBD(std::string& ruta);
    bool hayEstado_ = false; // some new, open or import command has completed
    // The network database RutaRedActual came from or went to: never written
    // as a network file, whatever its name.
    std::string rutaBaseDatos_;
};

// The filters of the dialogs.
extern const char* const FiltroAbrirRed;
extern const char* const FiltroGuardarRed;
extern const char* const FiltroEpanet;
extern const char* const FiltroMapaEpanet;
extern const char* const FiltroAbrirBaseDatos;
extern const char* const FiltroGuardarBaseDatos;
inline constexpr const char* TituloVersion = "OMBREX 1.2 - ";

// The EPANET export's map file dialog given the input file's own name: said,
// and the dialog asked again.
std::string MensajeMapaEsEpanet(const std::string& ruta);

} // namespace ombrex
