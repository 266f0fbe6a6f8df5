#pragma once
// The information menus of the draw statistics view: a node's or an
// element's data with the maximum, mean and minimum of its draw statistics.
#include "MenusInformacion.h"

namespace ombrex::mapa {

// One caption line: the label, blanks up to a column that allows for the
// label's narrow letters and its own correction, then the value.
std::string AlineaTextoMenu(const std::string& etiqueta, const std::string& valor);

// The items of `Meno` for node (tipo, indice) and of `MeEl` for element
// (tipo, indice); empty for one that does not exist.
std::vector<ItemMenu> MenuNodoSorteo(int tipo, int indice, const Red& r = red());
std::vector<ItemMenu> MenuElementoSorteo(int tipo, int indice, const Red& r = red());

// Sets the map's hand-over hooks to these menus.
void ConectaMenusSorteo(QWidget* padre);

} // namespace ombrex::mapa
