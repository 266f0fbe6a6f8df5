#pragma once
// The warning shown when a kind of node or element has reached the capacity
// the initialisation file gives it. Every way that adds components (map
// editing, dialogs, paste, merge, import) says it the same way.
#include <string>

namespace ombrex::NETS {

// Plural name of a node kind (CodigoTipoNodo) or element kind (CodigoTipoElemento)
// as the warning says it; empty for an unknown kind.
std::string PluralNodo(int tipo);
std::string PluralElemento(int tipo);

// "Solamente se admiten <maximo> <plural> como máximo." with the hint that
// the number can be changed in ombrex.ini.
std::string TextoCapacidad(int maximo, const std::string& plural);
// Shows TextoCapacidad as a warning.
void AvisoCapacidad(int maximo, const std::string& plural);

} // namespace ombrex::NETS
