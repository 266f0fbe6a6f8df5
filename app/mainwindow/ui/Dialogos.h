#pragma once
// Thin forms of the main window's small dialogs; what their buttons store is
// core code (Prefijos.h, the digitisation reader, the map's scale control).
#include "Red.h"
#include "TextoVista.h"
#include "digitaliza.h"

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace ombrex::mapa {
class VentanaMapa;
}

namespace ombrex::dialogos {

// The scale dialog of a new network: the map's greatest size in metres.
void EscalaRedNueva(QWidget* padre, mapa::VentanaMapa& mapa);
// The scale dialog after a digitisation import: the imported extent proposed,
// "&Desplazar origen" offered, "Cancelar" off.
void EscalaDigitalizacion(QWidget* padre, mapa::VentanaMapa& mapa);
// "Digitalización": shows the file and asks which columns it has; false on "Cancelar".
bool Digitalizacion(QWidget* padre, LineasVista texto, NETS::OpcionesDigitalizacion& op);
// "Texto para etiquetas" of a merge, its boxes showing `uno` and `dos`;
// false on "&Cancelar".
bool PrefijosUnir(QWidget* padre, const std::string& primera, const std::string& segunda, std::string& uno,
                  std::string& dos);
// "Texto para etiquetas" of a paste.
void PrefijoPegar(QWidget* padre, EstadoPrograma& e = estado());
// The information window "about2", modeless; its check box writes
// "MostrarAbout2" of the settings database at once. Its "Continuar" closes it
// and then runs `alContinuar` (the credits when it was reached from the menu).
void InformacionInicio(QWidget* padre, std::function<void()> alContinuar = {});
// "MostrarAbout2" is "si".
bool MostrarInformacionInicio();

} // namespace ombrex::dialogos
