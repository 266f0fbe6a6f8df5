/*
 * Fills three hooks of the shared hook object, replacing earlier ones; the redraw hook does
 * nothing once its window is destroyed.
 */
#include "EnlaceCalculo.h"

#include "Enganches.h"
#include "RangosRed.h"
#include "VentanaMapa.h"

#include <QPointer>

namespace ombrex::mapa {

void ConectaCalculo(VentanaMapa* mapa) {
    Enganches& g = Ganchos();
    g.CalculaRangosNodos = [] { leyenda::CalculaRangosNodosRed(); };
    g.CalculaRangosElementos = [] { leyenda::CalculaRangosElementosRed(); };
    QPointer<VentanaMapa> v(mapa);
    g.DibujaMapa = [v] {
        if (v) v->DibujaMapa();
    };
}

} // namespace ombrex::mapa
