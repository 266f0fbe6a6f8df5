#pragma once
// Look-ups by (kind, index) and by label, selection tests, element geometry,
// moving a selection and removing a pipe.
#include "Ajustes.h"
#include "Red.h"

#include <string>
#include <string_view>

namespace ombrex::noveda {

// The node's label as stored (10 characters, padding kept). Kind 8 answers the
// label of the emitter's own pipe. Any other kind, or an index outside the
// array, gives an empty text.
std::string IdNodo(int tipo, int indice, const Red& r = red());
// Position and elevation (for a reservoir its Lámina). A kind outside 0 … 8 or
// an index outside the array gives 0.
float XNodo(int tipo, int indice, const Red& r = red());
float YNodo(int tipo, int indice, const Red& r = red());
float CotaNodo(int tipo, int indice, const Red& r = red());

// Looks a node up by label: `cualo` is compared exactly with each stored label
// trimmed and upper-cased, so callers pass it trimmed and upper-cased. Kinds
// 0 … 8 in order, indices 1 … count. Answers the index (0 when not found) and
// sets r.TipoNodoActual when found.
int BuscaNodoPorId(std::string_view cualo, Red& r = red());
// The same over pipes (emitters' pipes included), drip laterals, valves, pumps
// and elements without characteristic; sets r.TipoElementoActual.
int BuscaElementoPorId(std::string_view cualo, Red& r = red());

// -1 when (tipo, indice) is one of the selected node pairs, else 0.
int EstaNodoSeleccionado(int tipo, int indice, const Red& r = red());

template <class A, class B> auto Minimo(A a, B b) {
    return a <= b ? a : b;
}
template <class A, class B> auto Maximo(A a, B b) {
    return a >= b ? a : b;
}

// Length (m) of an element through its vertices, in three dimensions. `indice`
// is a pipe index, or -1 for the pipe being drawn (estado().VerticesNuevos).
// The vertices take elevations spread evenly between the end nodes.
float LongitudElemento(int indice, int tipoInicial, int indInicial, int tipoFinal, int indFinal,
                       const Red& r = red(), const EstadoPrograma& e = estado());

// |a·x + b·y + c| / √(a² + b²); 0 when a = b = 0.
float DistanciaPuntoRecta(float a, float b, float c, float x, float y);

// The model half of moving a selection: the selected nodes, the vertices of the
// selected pipes and the sub-nodes of the selected drip laterals move by the
// offsets. The map draws afterwards.
void DesplazaNodosSeleccion(float deltax, float deltay, Red& r = red());
// Adds the offsets to one node's X and Y.
void DesplazaNodo(int tipo, int indice, float deltax, float deltay, Red& r = red());

// Removes pipe `indice`: later pipes move down one place as whole records, the
// vacated slot is emptied, the count drops and emitters' pipe indices above it
// are lowered.
// A pipe that ends at an emitter goes with its emitter, never through this alone.
void BorraConduccion(int indice, Red& r = red());

// Every selected pipe gets a twin: same ends, data, accessories and losses,
// no vertices and no results, labelled with the pipe prefix (PrEti 9) and the
// first free number from 0; the selection entry then names the twin. Stops
// when the pipe array is full.
void DuplicaConduccionesSeleccion(Red& r = red(), const Ajustes& a = ajustes());

} // namespace ombrex::noveda
