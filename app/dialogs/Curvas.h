#pragma once
// A list of typed curve points with its list box, and the chart data of a
// fitted curve: what the pump dialog's three curve tabs and the curve-fit
// dialog share.
#include "Elementos.h"
#include "Kit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::dialogos {

struct ListaPuntos {
    std::vector<PuntoCurva> p;       // at most MaxPuntosCurva
    std::vector<std::string> lineas; // line i of the list box is point i
    int seleccion = -1;              // the last line selected, -1 none
    bool eliminar = false;           // "&Eliminar" and "Eliminar &todo" enabled
};

// The chart: red point markers and the curve's samples as a line.
struct Grafico {
    std::vector<PuntoCurva> puntos, curva;
    float finEje = 0;                      // the flow axis runs from 0 to here
    int rojo = 185, verde = 0, azul = 185; // colour of the curve
    bool Vacio() const { return puntos.empty() && curva.empty(); }
    void Vacia() {
        puntos.clear();
        curva.clear();
        finEje = 0;
    }
};

// The line of a point: "Q = " + flow + "; " + letra + " = " + value.
std::string LineaPunto(const PuntoCurva& p, const std::string& letra);

// Reads the two boxes and appends the point. `valor` says whether the value
// is acceptable; the messages are the caller's. A refusal marks the box.
bool AnadePunto(kit::Formulario& f, kit::Caja& q, kit::Caja& v, ListaPuntos& l, const std::string& letra,
                const std::function<bool(float)>& caudalValido, const std::string& mensajeCaudal,
                const std::function<bool(float)>& valorValido, const std::string& mensajeValor);
// Selecting line i: the delete buttons on, the point into the boxes.
void SeleccionaPunto(ListaPuntos& l, int i, kit::Caja& q, kit::Caja& v);
// Deleting the selected line (line 0 when none), or every point.
void EliminaPunto(ListaPuntos& l, kit::Formulario& f, kit::Caja& q, kit::Caja& v);
void EliminaTodos(ListaPuntos& l, kit::Formulario& f, kit::Caja& q, kit::Caja& v);

// Samples i = 0 … 50 of a curve over [0, fin]: Q = i·fin/50.
std::vector<PuntoCurva> Muestras(const std::function<float(float)>& y, float fin, int n = 51);

} // namespace ombrex::dialogos
