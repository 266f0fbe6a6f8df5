#pragma once
// The texts of the map labels: a node's or element's Id, data or results, as
// the node and element label lists of the main window choose.
#include "Pintor.h"
#include "RedMapa.h"

#include <optional>
#include <string>
#include <vector>

namespace ombrex::mapa {

// The three display situations: no results, results, chained-draw view.
struct Situacion {
    bool Resultados = false;  // ModoResultados = 1
    bool VistaSorteo = false; // ModoResultados = 1 and ModoCalculo = 1
    int Estadistica = -1;     // statistic shown in the draw view: 0 max, 1 mean, 2 min
    bool SinResultados() const { return !Resultados; }
    bool ConResultados() const { return Resultados && !VistaSorteo; }
};

// Node label of one node; `subnodo` asks for a drip-lateral sub-node's label.
std::optional<std::string> TextoEtiquetaNodo(int tipo, const NodoMapa& n, int indice, const Situacion& s);
std::optional<std::string> TextoEtiquetaSubnodo(const SubnodoMapa& n, int indice, const Situacion& s);

struct EtiquetaElemento {
    std::string Texto;
    std::optional<Color> ColorPropio; // an inverse-design group's Id is written in its own colour
};
// Label of a pipe, pump, valve or element without characteristic.
std::optional<EtiquetaElemento> TextoEtiquetaElemento(int tipo, const ElementoMapa& e, int indice,
                                                      const Situacion& s);

// One text of a drip-lateral label and where it stands.
struct TextoEnPunto {
    PuntoMapa P;
    std::string Texto;
};
// Texts of a drip lateral's label; `h` is 150 twips in map units along X; `inicio`
// and `fin` the positions of its end nodes.
std::vector<TextoEnPunto> TextosGotero(const ElementoMapa& g, PuntoMapa inicio, PuntoMapa fin, float h,
                                       int indice, const Situacion& s);

// Lines up the captions of the information menus.
std::string alinear(const std::string& caption, const std::string& valor);

} // namespace ombrex::mapa
