#pragma once
// The curve-fit dialog ("Ajuste"): ΔH against Q from typed points, fitted as
// a parabola (the pump's head curve, mode 0; the default pump curve of the
// preferences, mode 3) or as a power law (a singular loss, mode 1).
//
//   auto& a = VentanaAjuste();
//   a.RecibePotencial = [](const std::string& ks, const std::string& n) { … };
//   a.Abre(1);
#include "Curvas.h"
#include "Kit.h"

#include <functional>
#include <string>

namespace ombrex::dialogos {

struct FormularioAjuste : kit::Formulario {
    std::string Label1;          // "Ajuste parabólico" / "Ajuste potencial"
    kit::Caja q{"q"}, h{"h"};    // Q (m3/s), ΔH (m)
    ListaPuntos lista;           // List1
    std::string Label4;          // "<n> pares de puntos"
    bool FormulaParabola = true; // else the power-law formula
    std::string Label9, Label10, Label11;
    bool Label9Visible = false, Label10Visible = false, Label11Visible = false;
    Grafico grafico;
};

class ControlAjuste {
  public:
    FormularioAjuste f;
    int ModoAjuste = 0;
    float cf1 = 0, cf2 = 0, cf3 = 0;
    // Which curve cf1 … cf3 hold: 0 parabola, 1 power law, -1 none.
    int FormaResultado = -1;

    std::function<void()> Muestra;
    // Mode 1: the Ks and N boxes of the singular-element editors, each text at
    // most eight characters.
    std::function<void(const std::string& ks, const std::string& n)> RecibePotencial;
    // Mode 3: the preferences' default pump curve A, B, C (wired by that dialog).
    std::function<void(float a, float b, float c)> RecibePreferencias;

    // Sets the labels of the mode and shows the dialog modally.
    void Abre(int modo);
    void grafico(float aa, float bb, float cc);

    void CambiaTexto(kit::Caja& c, std::string texto);
    void Anade();
    void Selecciona(int linea);
    void Elimina();
    void EliminaTodo();
    void Ajusta();
    void Aceptar();
    void Cancelar();

  private:
    void BorraGraficosBomba();
};

ControlAjuste& VentanaAjuste();

} // namespace ombrex::dialogos
