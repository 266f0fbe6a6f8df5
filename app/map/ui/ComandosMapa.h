#pragma once
// Commands of the main window that belong to the map: printing, page set-up,
// the two text viewers and the background picture.
#include <QString>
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

// The text of a file for the viewer, in UTF-8: every line followed by CR LF,
// a very long line shown as several; empty when it cannot be read or is too
// large to show (TextoVista.h), with the reason in `error`.
std::string LeeTextoVisor(const std::string& fichero, bool* ok = nullptr, std::string* error = nullptr);

// Puts `texto` in a read-only text box: a short text at once, a long one a
// piece at a time from the event loop (the program answers meanwhile); a
// new text stops a fill still going on.
void PonTextoVista(QPlainTextEdit* caja, const QString& texto);
// True while such a fill is still going on.
bool RellenandoVista(QPlainTextEdit* caja);

// The viewer `resul2`: one window for both viewers; a second file replaces the first.
void MuestraEnVisor(const QString& titulo, const QString& texto, QWidget* padre = nullptr);
QWidget* Visor();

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
