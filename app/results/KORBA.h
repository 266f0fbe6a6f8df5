#pragma once
// Small routines that several windows share: Id look-ups from the list
// entries of the sizing dialogs, the cancelling of a half-drawn element, the
// windows kept open around a map redraw and a copy of the legend tables.
#include "IdConduccion.h"
#include "Red.h"

#include <functional>
#include <string>

namespace ombrex::KORBA {

bool ContieneGuion(const std::string& t);
// The text up to its last "-"; a text without "-" comes back whole.
std::string QuitaSufijoGuion(const std::string& t);

// Each first cuts the caller's text at its last "-", then answers the first
// record whose stored 10-character Id equals it exactly (blanks and case
// included), or 0.
int BuscaConduccionPorId(std::string& t, const Red& r = red());
int BuscaConsumoConocidoPorId(std::string& t, const Red& r = red());
int BuscaHidrantePorId(std::string& t, const Red& r = red());

// What the routines below need of the windows.
struct Ventanas {
    std::function<void()> CursorNormal;   // the map's default mouse pointer
    std::function<void()> DibujaMapa;     // full redraw
    std::function<bool()> LeyendaVisible; // the colour-code window
    std::function<void()> CodigoColores;  // runs the colour-code command (fills and shows it)
    std::function<void()> MuestraLeyenda; // makes the colour-code window visible
    std::function<void()> OcultaLeyenda;
    std::function<void()> MuestraLeyendaNodos; // refreshes and shows the node legend window
    std::function<void()> MuestraLeyendaElementos;
    std::function<void()> MuestraResultados; // refills and shows the results window
    // Whether each window is on screen now (not its remembered flag).
    std::function<bool()> LeyendaNodosEnPantalla;
    std::function<bool()> LeyendaElementosEnPantalla;
    std::function<bool()> ResultadosEnPantalla;
    // Whether an editing window (a node or element dialog, the preferences,
    // the comments, the open/close, the draw set-up) is shown.
    std::function<bool()> VentanaEdicionVisible;
};
Ventanas& VentanasKorba();

// True when no editing window is shown: the result and legend windows then
// stay above the others from their first showing without hiding a dialog.
bool NingunaVentanaEdicionAbierta();

// The results window was open: a full redraw in the results view shows it
// again. The legend windows' flags are the legend state's own.
struct Visibilidad {
    bool ResultadosVisible = false;
    // Set just before the program (not the user) unloads the results window:
    // its unloading then keeps ResultadosVisible.
    bool CierreResultadosPorPrograma = false;
};
Visibilidad& VisibilidadVentanas();

// Before an edit: whether the colour-code window is hidden (the legend
// state's EstaLeyendaOculta).
void GuardaVisibilidadVentanas();
void RestauraVisibilidadVentanas();

// Cancels an element or emitter being drawn on the map; nothing when none is.
void CancelaCreacionEnCurso(Red& r = red(), EstadoPrograma& e = estado());

// Copies of the legend class tables kept around the state browser's set-up.
void GuardaRangosLeyenda(const Red& r = red());
void RestauraRangosLeyenda(Red& r = red());

// Empties the comment of every junction, hydrant and known-consumption node
// whose trimmed comment is "!".
void LimpiaComentariosExclamacion(Red& r = red());

// Whether each of the four windows whose flags a redraw reads is shown now.
struct VentanasMostradas {
    std::function<bool()> Leyenda; // the colour-code window
    std::function<bool()> LeyendaNodos;
    std::function<bool()> LeyendaElementos;
    std::function<bool()> Resultados;
};
VentanasMostradas& VentanasMostradasKorba();
// Copies what is shown now into LeyendaVisible, LeyendaNodosVisible,
// LeyendaElementosVisible and ResultadosVisible.
void AnotaVentanasVisibles();

} // namespace ombrex::KORBA
