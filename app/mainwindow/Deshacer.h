#pragma once
// The undo point and the undo and redo commands: one level each, over the
// snapshots of the model (Instantanea.h), with the labels of the menu items
// and buttons "Deshacer" and "Rehacer".
#include "Menus.h"

#include <functional>
#include <string>

namespace ombrex::Deshacer_Rehacer {

struct EnlacesDeshacer {
    std::function<void()> VistaAlModelo;    // the map's live view into the model, before a copy
    std::function<void()> VistaDesdeModelo; // the model's view back onto the map, after a restore
    std::function<void()> Calcula;          // the command "Calcular" (with "Automático")
    std::function<void()> Redibuja;         // full redraw
};
EnlacesDeshacer& Enlaces();

// Copies the state into the undo buffer and labels "Deshacer " + accion; the
// redo level is dropped.
void GuardaEstado(const std::string& accion, menus::EstadoMenus& m);
// Undo: the current state into the redo buffer, the undo buffer back.
void DeshacerCambio(menus::EstadoMenus& m);
// Redo: the redo buffer back; the undo buffer stays.
void RehacerCambio(menus::EstadoMenus& m);

} // namespace ombrex::Deshacer_Rehacer
