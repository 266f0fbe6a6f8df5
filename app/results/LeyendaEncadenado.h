#pragma once
// Class bounds of the chained-draw view: six bounds of one statistic (maximum,
// mean or minimum of the valid draws) of one legend variable over the whole
// network.
#include "Red.h"

#include <array>
#include <string>

namespace ombrex::leyenda {

class LeyendaEncadenado {
  public:
    // "Consumo", "AlturaPiezo", "Presion", "Caudal", "Velocidad" or "PerdCargaLongitud".
    std::string VariableRepresentable;
    // 0 maximum, 1 mean, 2 minimum.
    std::int16_t Media = 0;
    float valor_0 = 0, valor_1 = 0, valor_2 = 0, valor_3 = 0, valor_4 = 0, valor_5 = 0;

    // Computes the six bounds; an unknown name or statistic computes nothing
    // and leaves the bounds at 0.
    void ObtieneValores(const Red& r = red());
    std::array<float, 6> Valores() const { return {valor_0, valor_1, valor_2, valor_3, valor_4, valor_5}; }

  private:
    std::array<float, 6> limites_{};
};

// The name above of a node variable (0 consumption, 1 head, 2 pressure) and of
// an element variable (0 flow, 1 velocity, 2 head loss per length); "" else.
const char* NombreEncadenadoNodos(int variable);
const char* NombreEncadenadoElementos(int variable);

} // namespace ombrex::leyenda
