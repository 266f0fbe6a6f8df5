#pragma once
// The information menus of the map's right click: a node's Id, elevation,
// consumption and heads; an element's Id, end nodes, data and results. Plain
// functions of (kind, index) give the items' captions and states; the Qt
// pop-up only shows them.
#include "Red.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPoint;
class QWidget;

namespace ombrex::mapa {

struct ItemMenu {
    std::string Nombre; // the item's control name ("Nodo_num", "cons", "graevo_pie", ...)
    std::string Caption;
    bool Visible = true;
    bool Habilitado = true;
    std::string Submenu; // the submenu holding it ("graevo", "graevo2"), empty for the main list
};

// What decides the captions.
struct SituacionMenu {
    bool Resultados = false;        // ModoResultados = 1
    bool VistaSorteo = false;       // ModoResultados = 1 and ModoCalculo = 1
    bool EvolucionEnCurso = false;  // an extended-period run or its state browser
    bool GraficosEvolucion = false; // the state browser shows the "Gráfico de evolución" submenus
};
SituacionMenu SituacionActual();

// The items of the node menu `Meno` (kinds as CodigoTipoNodo) and of the
// element menu `MeEl` (kinds as CodigoTipoElemento), in order. Nothing for a
// node or element that does not exist, or in the chained-draw view (whose
// menus show the draw statistics).
std::optional<std::vector<ItemMenu>> MenuNodo(int tipo, int indice, const SituacionMenu& s,
                                              const Red& r = red());
std::optional<std::vector<ItemMenu>> MenuElemento(int tipo, int indice, const SituacionMenu& s,
                                                  const Red& r = red());

// The chained-draw view's own menus (the draw statistics fill and show them).
struct EnlacesMenus {
    std::function<void(int indice)> PreparaMenuNodoSorteo;     // node kind in TipoNodoActual
    std::function<void(int indice)> PreparaMenuElementoSorteo; // element kind in TipoElementoActual
    // The state browser shows the "Gráfico de evolución" submenus.
    bool GraficosEvolucion = false;
    // One of their items chosen: the time graph of node or element (tipo,
    // indice) for the variable ("presion", "alturapiezometrica", "consumo",
    // "nivel", "caudal", "perdidacarga", "velocidad").
    std::function<void(bool nodo, int tipo, int indice, const std::string& variable)> GraficoEvolucion;
};
EnlacesMenus& EnlacesMenusInformacion();

// Pops up a menu of `items` at `donde` (global position).
void MuestraMenuInformacion(const std::vector<ItemMenu>& items, const QPoint& donde, QWidget* padre = nullptr);

// The entry points of the map's right click: fill and pop up the menu of
// node (tipo, indice) or element (tipo, indice) at `donde` (global position).
void SacaMenuContextualNodo(int tipo, int indice, const QPoint& donde, QWidget* padre = nullptr);
void SacaMenuContextualElemento(int tipo, int indice, const QPoint& donde, QWidget* padre = nullptr);

} // namespace ombrex::mapa
