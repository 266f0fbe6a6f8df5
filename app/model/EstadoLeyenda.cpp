/*
 * Gives the legend state its starting colours, automatic flags and shown variables, both at
 * construction and when a network is activated, and owns the one shared instance.
 */
#include "EstadoLeyenda.h"

namespace ombrex::leyenda {

EstadoLeyenda::EstadoLeyenda() {
    ColoresPorDefectoNodos(*this);
    ColoresPorDefectoElementos(*this);
    for (int v = 0; v < 4; ++v) {
        RangosNodos[FilaAutomatico][v] = 1;
        RangosElementos[FilaAutomatico][v] = 1;
    }
}

// Row k gets one colour in all four columns, held as a double: yellow, RGB(255, 255, 0), is stored
// as 65535.
void ColoresPorDefectoNodos(EstadoLeyenda& e) {
    for (int k = 0; k < 5; ++k)
        for (int v = 0; v < 4; ++v)
            e.ColoresLeyendaNodos[k][v] = ColoresPorDefecto[k];
}

void ColoresPorDefectoElementos(EstadoLeyenda& e) {
    for (int k = 0; k < 5; ++k)
        for (int v = 0; v < 4; ++v)
            e.ColoresLeyendaElementos[k][v] = ColoresPorDefecto[k];
}

// Bounds in rows 0 to 5 keep their old values; only the flag row is set.
void ActivaParaRedNueva(EstadoLeyenda& e) {
    for (int v = 0; v < 4; ++v) {
        e.RangosNodos[FilaAutomatico][v] = 1;
        e.RangosElementos[FilaAutomatico][v] = 1;
    }
    e.VariableLeyendaNodos = Presion;
    e.VariableLeyendaElementos = Velocidad;
    ColoresPorDefectoNodos(e);
    ColoresPorDefectoElementos(e);
}

bool PosicionesGuardadas(const RegPosicionVentanasLeyenda& p) {
    return p.TopLeyenda != 0 && p.LeftLeyenda != 0 && p.TopLeyendaElementos != 0 &&
           p.LeftLeyendaElementos != 0 && p.TopLeyendaNodos != 0 && p.LeftLeyendaNodos != 0;
}

// Built on the first call; callers share it by reference.
EstadoLeyenda& Leyenda() {
    static EstadoLeyenda e;
    return e;
}

} // namespace ombrex::leyenda
