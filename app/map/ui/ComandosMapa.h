#pragma once
// Commands of the main window that belong to the map: printing, page set-up,
// the two text viewers and the background picture.
#include "TextoVista.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace ombrex::mapa {

class VentanaMapa;

// "Im&primir...": without nodes only a beep; otherwise the print dialog on
// `impresora`, then the map once per copy. `nodos` is the network's node count.
void ImprimeMapa(VentanaMapa& mapa, QPrinter& impresora, int nodos, QWidget* padre = nullptr);
// The printing itself on a chosen printer (a PDF file prints without a
// printer): as many copies as the printer's copy count, each drawn on its
// own page while the printer itself makes one. A failure is reported and
// answers false. The map is redrawn on the screen afterwards.
bool ImprimeMapaEn(VentanaMapa& mapa, QPrinter& impresora);
// "A&justar Página...": the set-up dialog of the printer the prints use.
void AjustaPagina(QPrinter& impresora, QWidget* padre = nullptr);

// The lines of a file for the viewer (a Windows-1252 file, TextoVista.h);
// false when it cannot be read or is too large to show, with the reason in
// `error`.
bool LeeTextoVisor(const std::string& fichero, LineasVista& lineas, std::string* error = nullptr);

// A piece of a text box's fill: at most this many lines and about this many
// bytes (QTextDocument's cost goes by blocks as much as by bytes); a turn of
// the event loop puts in pieces until this many milliseconds are spent.
inline constexpr std::size_t kLineasPiezaVista = 1000;
inline constexpr std::size_t kBytesPiezaVista = std::size_t{64} << 10;
inline constexpr int kTurnoVistaMs = 50;

// Puts `lineas` in a read-only text box: the first piece at once, the rest
// from the event loop, so that the program answers meanwhile; a new text
// stops a fill still going on.
void PonTextoVista(QPlainTextEdit* caja, LineasVista lineas);
// Puts the next piece of `lineas` at the end of the box; false when none was left.
bool PonPieza(QPlainTextEdit* caja, LineasVista& lineas);
// True while a fill is still going on.
bool RellenandoVista(QPlainTextEdit* caja);
// A read-only box without line wrapping for such a text. However long its
// text, the box never holds the window when it goes: its document is taken
// apart on a thread of its own (finished before the application ends).
QPlainTextEdit* NuevaCajaVista(QWidget* padre);

// Runs `trabajo` on a thread of its own while the event loop turns (the
// window draws, its timers run; the user's input waits, as for a dialog)
// and returns once it is done; an exception it throws comes out here.
// Outside the application's thread it runs `trabajo` there and then.
void EnSegundoPlano(const std::function<void()>& trabajo);

// The viewer `resul2`: one window for both viewers; a second file replaces the first.
void MuestraEnVisor(const QString& titulo, LineasVista lineas, QWidget* padre = nullptr);
QWidget* Visor();

// What both viewers do with the chosen file: read it (away from the
// window's thread), then refuse it with the reason or show it in the viewer
// titled `caption` and the file's name.
void AbreEnVisor(const std::string& fichero, const QString& caption, QWidget* padre = nullptr);

// "Abrir R&esultados..." and "Abrir &Informe de Alarmas...".
void AbreResultados(QWidget* padre = nullptr);
void AbreInformeAlarmas(QWidget* padre = nullptr);

// "Insertar &fondo..." / "Quitar &fondo": `caption` receives the menu item's new caption.
void AlternaFondo(VentanaMapa& mapa, const std::function<void(const QString&)>& caption,
                  QWidget* padre = nullptr);

// The input file of the last viewer command.
struct FicheroEntradaVisor {
    std::string FicheroEntrada, TituloFicheroEntrada;
};
FicheroEntradaVisor& EntradaVisor();

} // namespace ombrex::mapa
