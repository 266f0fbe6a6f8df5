#pragma once
// The pump dialog ("Bomba"): Id, comment, ends, suction diameter and head
// curve on "Características", and the NPSHR, efficiency and power curves
// (points, parabola fits, charts) on their tabs, the last two derived from
// each other through the head curve and the fluid density.
//
//   Bomba::sacaventanabomba(1, 1);   // opens pump 1
//   Bomba::creabomba(nuevo);         // a new pump between the drawn ends
#include "Curvas.h"
#include "Kit.h"
#include "NuevoElemento.h"

#include <array>
#include <functional>
#include <string>

namespace ombrex::dialogos {

// Curves of the pump, by tab: 1 NPSHR, 2 efficiency, 3 power.
enum CurvaBomba { NPSHR = 1, Rendimiento = 2, Potencia = 3 };

struct PestanaCurva {
    ListaPuntos lista;
    kit::Caja q, v; // flow box, value box
    Grafico grafico;
};

struct FormularioBomba : kit::Formulario {
    kit::Caja Text1{"Text1", 0}; // "&Id."
    kit::Caja Text2{"Text2", 0}; // "Co&ment."
    bool Text1Gris = false;
    std::string Label1, Label2; // suction and discharge node Ids
    kit::Caja dasp{"dasp", 0};
    kit::Caja a{"a", 0}, b{"b", 0}, c{"c", 0};
    // Index 1 … 3 = CurvaBomba (0 unused).
    std::array<PestanaCurva, 4> t{PestanaCurva{}, PestanaCurva{{}, kit::Caja{"q", 1}, kit::Caja{"h", 1}, {}},
                                  PestanaCurva{{}, kit::Caja{"Text4", 2}, kit::Caja{"Text3", 2}, {}},
                                  PestanaCurva{{}, kit::Caja{"Text5", 3}, kit::Caja{"Text6", 3}, {}}};
};

class ControlBomba {
  public:
    ControlBomba();

    FormularioBomba f;
    int dedonde = 1;
    int Cambio = 0;
    int IndiceElementoActual = 0;
    int HayErrorDatos = 0;
    // Working curves {c0, c1, c2}, index = CurvaBomba.
    std::array<std::array<float, 3>, 4> Curva{};
    float CaudalMaximoBomba = 0;
    // The flow the charts end at: the working maximum, else the one the opening
    // took from the stored head curve for drawing alone.
    float CaudalDibujo() const { return CaudalMaximoBomba != 0 ? CaudalMaximoBomba : maximoDibujo_; }
    float MayorVal = 0, mayorvalR = 0, mayorvalP = 0;
    int VieneDeAjuste = 0;

    std::function<void()> Muestra;
    std::function<void(int tema)> Ayuda;

    void sacaventanabomba(int donde, int indice);
    void creabomba(const NuevoElementoMapa& nuevo);
    void Activa(); // the form becomes the active window

    void EligePestana(int pestana);
    void Invierte();
    void CambiaTexto(kit::Caja& c, std::string texto);
    // Per curve tab.
    void Anade(int k);
    void Selecciona(int k, int linea);
    void Elimina(int k);
    void EliminaTodo(int k);
    void Ajusta(int k);
    // "Ajustar cur&va": the head curve through the curve-fit dialog.
    void AjustarCurva();
    void Aceptar();
    void Cancelar();
    void Ayuda_Click();

    // Chart of curve k from c (the power curve's c2 may become 0).
    void DibujaCurva(std::array<float, 3>& c, int k);
    void BorraelGrafico(int k);
    void DibujarPotenciaSometidaARendimiento();
    void DibujarRendimientoSometidoAPotencia();

  private:
    struct Valores {
        float d = 0, A = 0, B = 0, C = 0;
        bool hayD = false, hayA = false, hayB = false, hayC = false;
    };
    NuevoElementoMapa nuevo_;
    float maximoDibujo_ = 0;
    bool Comprueba(Valores& v, bool parcial);
    bool GuardaCompleto();
    bool GuardaParcial();
    void Escribe(RegBomba& x, const Valores& v);
    void EscribeParcial(RegBomba& x, const Valores& v);
    void BorraDerivada(int k);
    void Deriva(int de, int a);
};

ControlBomba& VentanaBomba();

} // namespace ombrex::dialogos

namespace ombrex::Bomba {
void sacaventanabomba(int donde, int indice);
void creabomba(const NuevoElementoMapa& nuevo);
} // namespace ombrex::Bomba
