#pragma once
// Removing nodes and elements, renumbering and re-pointing element ends, and
// the per-kind clipboard work: the routines the map editor, the node and
// element dialogs and the clipboard commands share.
//
// Every removal moves whole records (flag, statistics and results follow
// their record) and leaves the vacated slot as an empty record; node slots
// also take the reset's annotation mark. Indices that other records store
// (element ends, an emitter's own pipe) are lowered by value.
#include "Red.h"

#include <string>
#include <vector>

namespace ombrex {

// An empty record of each kind, as an append starts from.
template <class R> R RegistroVacio() {
    R x{};
    if constexpr (
        requires { x.Anotacion; } && !requires { x.Anotacion2; })
        x.Anotacion = MarcaAnotacionNodo;
    return x;
}

// Drops the calculated values, the draw statistics and the selected flag of a
// record (what a pasted record must not carry over).
void QuitaResultados(RegNodoUnion& n);
void QuitaResultados(RegEmbalse& n);
void QuitaResultados(RegBalsa& n);
void QuitaResultados(RegNodoPresionRegulada& n);
void QuitaResultados(RegNodoConsumoConocido& n);
void QuitaResultados(RegHidrante& n);
void QuitaResultados(RegNodoSinCondicion& n);
void QuitaResultados(RegNodoDobleCondicion& n);
void QuitaResultados(RegEmisor& n);
void QuitaResultados(RegConduccion& c);
void QuitaResultados(RegValvulaRegulacion& v);
void QuitaResultados(RegBomba& b);
void QuitaResultados(RegElesk& e);
void QuitaResultados(RegConsumoEnRuta& g);

// Removes every record whose `borrar` entry (1 … count) is set; the others
// keep their order. Answers the new index of each old one (0 when removed).
template <class R>
std::vector<int> CompactaRegistros(Arreglo1<R>& a, int& num, const std::vector<char>& borrar) {
    const int n = std::min(num, a.Ultimo());
    std::vector<int> nuevo(static_cast<std::size_t>(n) + 1, 0);
    int k = 0;
    for (int i = 1; i <= n; ++i) {
        if (static_cast<std::size_t>(i) < borrar.size() && borrar[static_cast<std::size_t>(i)]) continue;
        ++k;
        if (k != i) a[k] = std::move(a[i]);
        nuevo[static_cast<std::size_t>(i)] = k;
    }
    for (int i = k + 1; i <= n; ++i)
        a[i] = RegistroVacio<R>();
    num = k;
    return nuevo;
}

} // namespace ombrex

namespace ombrex::Nodos {

// Element ends of node kind `tipo` above `indice` are lowered by one, in pipes
// (emitter pipes included), valves, pumps, elements without characteristic and
// drip laterals. Run before the node record goes.
void ActualizaIndiceNodosElementos(int tipo, int indice, Red& r = red());
void ActualizaIndiceNodosTubos(int tipo, int indice, Red& r = red());
// The same for many removed nodes of one kind at once: `borrados` (1 … old
// count) marks them; every end is lowered by the number of removed nodes below it.
void ActualizaIndicesTrasBorrado(int tipo, const std::vector<char>& borrados, Red& r = red());

// Removes node record (tipo, indice), kinds 0 … 7; the later records move
// down. Nothing else is adjusted. Any other kind or index does nothing.
void borranodoviejo(int tipo, int indice, Red& r = red());
void borranodounion(int bb, Red& r = red());
void borraembalse(int bb, Red& r = red());
void borrabalsa(int bb, Red& r = red());
void borrapresreg(int bb, Red& r = red());
void borracoco(int bb, Red& r = red());
void borrahidra(int bb, Red& r = red());
void borrasincon(int bb, Red& r = red());
void borradoblecon(int bb, Red& r = red());

// Deletion without questions: true when the node (kinds 0 … 7, no element
// attached) was removed with its ends renumbered.
bool Eliminar_Nodo(int tipo, int indice, Red& r = red());

// Moves one node (kinds 0 … 8).
void desplazanodo(int tipo, int indice, float deltax, float deltay, Red& r = red());

// Appends (tipo, indice) to the node selection list.
void AmpliaSeleccionDeNodos(int tipo, int indice, Red& r = red());

// The node part of a rectangle selection: the list becomes the nodes with
// izquierda ≤ X ≤ derecha and abajo ≤ Y ≤ arriba (bounds included), kind by
// kind 0, 1, 2, 3, 4, 5, 6, 7, 8; an emitter also appends its own pipe to the
// element list. Selected flags are not touched.
void seleccionanodos(float izquierda, float abajo, float derecha, float arriba, Red& r = red());

} // namespace ombrex::Nodos

namespace ombrex::propele {
// Appends (tipo, indice) to the element selection list.
void AmpliaSeleccionDeElementos(int tipo, int indice, Red& r = red());
// Every pipe end equal to (tipoviejo, indiceviejo) becomes (tiponuevo, indicenuevo).
void cambiarnodostubos(int tipoviejo, int indiceviejo, int tiponuevo, int indicenuevo, Red& r = red());
// Pipe `indice` into the clipboard twin at the same index.
void CopiarTuboSeleccionado(int indice, Red& r = red());
// Clipboard pipe `viejo` into slot `nuevo` with a new Id (see the Module3 paste).
void TubosSeleccionadosCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r = red(),
                              const EstadoPrograma& e = estado());
// Re-points the pasted pipe `tubo` when its clipboard copy `tuboviejo` ends at (tipo, viejo).
void CambiaNodoenTubo(int tubo, int tuboviejo, int tipo, int nuevo, int viejo, Red& r = red());
// Rectangle selection of pipes (emitter pipes never); the rectangle is the
// program state's XInicioRectangulo … YFinRectangulo.
void SeleccionaTubos(Red& r = red(), const EstadoPrograma& e = estado());
} // namespace ombrex::propele

namespace ombrex::valvus {
void ActualizaIndiceNodosValvulas(int tipo, int indice, Red& r = red());
void cambiarnodosvalvulas(int tipoviejo, int indiceviejo, int tiponuevo, int indicenuevo, Red& r = red());
void copiarValvulaSeleccionada(int indice, Red& r = red());
void ValvulaSeleccionadacopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r = red(),
                               const EstadoPrograma& e = estado());
void CambiaNodoenValvula(int valvula, int valvulavieja, int tipo, int nuevo, int viejo, Red& r = red());
void SeleccionaValvulas(Red& r = red());
void borravalvu(int vv, Red& r = red());
} // namespace ombrex::valvus

namespace ombrex::bomba {
void ActualizaIndiceNodosbombas(int tipo, int indice, Red& r = red());
void cambiarnodosbombas(int tipoviejo, int indiceviejo, int tiponuevo, int indicenuevo, Red& r = red());
void CopiarBombaSeleccionada(int indice, Red& r = red());
void bombasSeleccionadasCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r = red(),
                               const EstadoPrograma& e = estado());
void CambiaNodoenBomba(int bomba, int bombavieja, int tipo, int nuevo, int viejo, Red& r = red());
void SeleccionaBombas(Red& r = red());
void borrabomba(int vv, Red& r = red());
} // namespace ombrex::bomba

namespace ombrex::elesk {
void ActualizaIndiceNodosElesks(int tipo, int indice, Red& r = red());
void cambiarnodoselesks(int tipoviejo, int indiceviejo, int tiponuevo, int indicenuevo, Red& r = red());
void CopiarElskSeleccionada(int indice, Red& r = red());
void ElskSeleccionadasCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r = red(),
                             const EstadoPrograma& e = estado());
void CambiaNodoenElsk(int elemento, int elementoviejo, int tipo, int nuevo, int viejo, Red& r = red());
void SeleccionaElsk(Red& r = red());
void borraelesk(int vv, Red& r = red());
} // namespace ombrex::elesk

namespace ombrex::Goteo {
void ActualizaIndiceNodosGoteros(int tipo, int indice, Red& r = red());
void CambiarNodosGoteros(int tipoviejo, int indiceviejo, int tiponuevo, int indicenuevo, Red& r = red());
void CopiarGoteroSeleccionado(int indice, Red& r = red());
void GoteroSeleccionadosCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r = red(),
                               const EstadoPrograma& e = estado());
void CambiaNodoEnGotero(int gotero, int goteroviejo, int tipo, int nuevo, int viejo, Red& r = red());
void SeleccionaGotero(Red& r = red(), const EstadoPrograma& e = estado());
void borragotero(int t, Red& r = red());
} // namespace ombrex::Goteo

namespace ombrex::emisor {
// Removes the emitter at the end of pipe `t` together with that pipe; pipe
// ends of kind 8 above the emitter and emitters' pipe indices above `t` are
// lowered by one. A pipe that does not end at an emitter, or a stale index,
// does nothing.
void Borrar_Emisor(int t, Red& r = red());
// A pasted emitter: the first pipe ending at it becomes its own pipe and gets
// a new label on the pipe prefix (with the paste text when one was asked).
void cambianodoelementoemisor(int emisor, int& nume, std::string& etiqueta, Red& r = red(),
                              const EstadoPrograma& e = estado());
} // namespace ombrex::emisor

namespace ombrex::noveda {
// Clears the selected flag of every record of the fourteen arrays; the
// selection lists stay.
void SeleccionaNada(Red& r = red());
// Empties both selection lists and clears every flag.
void QuitaSeleccion(Red& r = red());
} // namespace ombrex::noveda
