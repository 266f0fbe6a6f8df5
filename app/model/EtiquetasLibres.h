#pragma once
// New labels for many records at once: the labels in use are gathered once
// and every label handed out joins them, so a paste of thousands of records
// does not rebuild the set for each one. Answers what ficheros::IdNodoLibre
// and ficheros::IdElementoLibre would answer for the network as it stands.
#include "Red.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace ombrex {

class EtiquetasLibres {
  public:
    explicit EtiquetasLibres(const Red& r);

    // Prefix + the next counter value free among node labels (emitters' pipes
    // included) or among element labels; the label joins the set in use.
    std::string Nodo(std::string_view prefijo, int& contador);
    std::string Elemento(std::string_view prefijo, int& contador);

    // A label leaves or joins a set (a pipe relabelled, an emitter's pipe).
    void QuitaElemento(std::string_view id);
    void AnadeElemento(std::string_view id);
    void AnadeNodo(std::string_view id);

  private:
    using Claves = std::unordered_map<std::string, int>;
    static std::string Libre(std::string_view prefijo, int& contador, Claves& usadas);
    Claves nodos_, elementos_;
};

} // namespace ombrex
