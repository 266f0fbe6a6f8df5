#pragma once
// The model side of the map's commands on a selection: copy, cut, paste,
// delete, open/close of the selected consumers, completing a rectangle
// selection, and re-pointing element ends when a node changes kind or index.
#include "Red.h"

namespace ombrex::Module3 {

// Copies the given lists (the callers pass the selection lists) and their
// records to the clipboard; `caja` is the map's selection box at the copy.
void CopiaSeleccion(const ListaPares& nodos, int numNodos, const ListaPares& elementos, int numElementos,
                    const MarcoSeleccion& caja, Red& r = red());
// Copy, then delete the selection.
void CortaSeleccion(const ListaPares& nodos, int numNodos, const ListaPares& elementos, int numElementos,
                    const MarcoSeleccion& caja, Red& r = red());

// What a paste must pass before the undo point or anything else: every kind
// within its capacity (else the capacity warning) and every end node that is
// not on the clipboard still in the network under its label (else "No se
// puede pegar la selección: no existe el nodo " + label). Reports the first
// fault and answers false.
bool CompruebaPegado(const Red& r = red());
// Pastes the clipboard as new records with new labels; the selection lists
// become the pasted items, which move by the offset from the copied box's
// ScaleLeft/ScaleTop to (xDestino, yDestino). False, with nothing written,
// when the checks above refuse it.
bool PegaSeleccion(float xDestino, float yDestino, Red& r = red(), const EstadoPrograma& e = estado());

// Deletes the selected elements (an emitter's pipe with its emitter), then
// the selected nodes of kinds 0 … 7 that no element reaches any more; clears
// every selected flag and empties both lists. Stale pairs do nothing.
void BorraSeleccion(Red& r = red());
// Deletes one element (a pipe ending at an emitter goes with its emitter).
void BorraElementosSeleccion(int tipo, int indice, Red& r = red());

// Every element end equal to (tipoviejo, indiceviejo) becomes (tiponuevo, indicenuevo).
void CambiaNodoEnElementos(int tipoviejo, int indiceviejo, int tiponuevo, int indicenuevo, Red& r = red());

// Open/close of the selected hydrants and known-consumption nodes, in list
// order: each toggles between its demand and 0. A node forced open or closed
// stops the walk with the warning (false); the nodes before it stay toggled.
bool AbreCierraHidrantesSeleccion(Red& r = red());

// The lists of a rectangle selection between the program state's
// XInicioRectangulo … YFinRectangulo: its nodes, then its elements. True
// when some node was selected; false leaves both lists empty.
bool CompletaSeleccionRectangulo(Red& r = red(), const EstadoPrograma& e = estado());

} // namespace ombrex::Module3

namespace ombrex::noveda {
// Adds to the element selection every element whose two ends are selected
// (pipes and drip laterals only when their points lie inside the rectangle).
void SeleccionaElementosDeSeleccion(Red& r = red(), const EstadoPrograma& e = estado());
} // namespace ombrex::noveda
