#pragma once
// The initialisation file, the marks of the node annotations and the
// generators of new labels.
#include "Red.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrex::ficheros {

// Reads the program folder's "ombrex.ini" and sizes every array and its
// clipboard twin. On an unreadable file it beeps, shows "No se pudo leer el
// fichero de inicialización" (title "Error") and answers false: the program
// must end then. Capacities outside 1 … 32767 make the file unreadable.
bool LeeFicheroInicializacion(Red& r = red(), EstadoPrograma& e = estado());
bool LeeFicheroInicializacion(const std::filesystem::path& fichero, Red& r = red(),
                              EstadoPrograma& e = estado());

// Sizes the fourteen arrays and their twins 1 … Max* and the set-point arrays
// 1 … MaxConsignas, all zero-filled (what reading the file does once).
void DimensionaRed(Red& r);

// Writes "-9Z8Y7X" into the Anotacion of every slot of every node array.
void MarcaAnotacionesNodos(Red& r = red());

// A new node label: prefix + the next counter value that no node of kinds 0 … 7
// and no emitter's pipe bears (compared trimmed and upper-cased). The counter
// keeps the number used; start a series with 0.
std::string IdNodoLibre(std::string_view prefijo, int& contador, const Red& r = red());
// The same against every element label (pipes, pumps, valves, elements without
// characteristic, drip laterals).
std::string IdElementoLibre(std::string_view prefijo, int& contador, const Red& r = red());

// The PrEti index of a node kind (0 → 0, 1 → 1, 2 → 2, 3 → 4, 4 → 5, 5 → 3,
// 6 → 7, 7 → 6, 8 → 8), or -1 for another kind.
int IndicePrEtiNodo(int tipo);

} // namespace ombrex::ficheros
