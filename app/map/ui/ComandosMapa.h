#pragma once
// Commands of the main window that belong to the map: printing, page set-up,
// the two text viewers and the background picture.
#include <QString>
#include <functional>
#include <string>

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

// The text of a file for the viewer: every line followed by CR LF; empty when
// it cannot be read, with the system's reason in `error`.
std::string LeeTextoVisor(const std::string& fichero, bool* ok = nullptr, std::string* error = nullptr);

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
