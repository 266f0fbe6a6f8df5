#pragma once
// The sizing report ("LISTADO DE RESULTADOS TRAS EL PREDIMENSIONADO") and the
// chosen pipes into the open network.
#include <string>
#include <vector>

namespace ombrex::Resul_Predimensionado {

// Line indices by ascending NumLinea (OrdenInforme, 1-based, entry 0 unused).
std::vector<int> OrdenaLineas();
void AgrupaCostes();
// The report's text (turns NudoArriba back into node numbers).
std::string TextoInforme();
// Writes the whole report to `ruta`, then looks up the catalogue pipe of every
// sized line and puts them all into the network after one undo point
// ("Dimensionado Vandrel"); installed lines are left as they are. False (warned,
// run cancelled, network unchanged) when the file or a pipe look-up fails.
bool EscribeInforme(const std::string& ruta);

} // namespace ombrex::Resul_Predimensionado
