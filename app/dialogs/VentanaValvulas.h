#pragma once
// The regulating-valve dialog ("Válvula"): type, set point, open-valve Ks,
// diameter, Id, comment and direction of one valve, a selection or a valve
// just drawn on the map.
//
//   Valvus::sacaventanavalvula(1, 2);   // valve 2, modeless
//   Valvus::creavalvula(nuevo);         // a new valve between the drawn ends
//
// The dialog is modeless for existing valves: it notes the (index, Id) of
// every valve it edits, and "Aceptar" stores nothing when one of them has
// changed meanwhile. Every store checks first, then takes the undo point.
#include "Kit.h"
#include "NuevoElemento.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ombrex::dialogos {

struct FormularioValvulas : kit::Formulario {
    kit::Caja Text4{"Text4"}; // "&Id."
    kit::Caja Text3{"Text3"}; // "Co&ment."
    bool Text4Gris = false;
    std::string Label9, Label10; // start and end node Ids
    int tipos = 0;               // -1 no choice; 0 reducing, 1 sustaining, 2 flow-limiting
    std::string Label3 = "Presión de consigna", Label4 = "m.c.a.";
    kit::Caja Text5{"Text5"}; // diameter (m)
    kit::Caja Text2{"Text2"}; // "&Ks  Válvula abierta"
    kit::Caja Text1{"Text1"}; // set point
    static constexpr const char* Tipos[3] = {"Reductora de presión", "Sostenedora", "Limitadora de caudal"};
};

class ControlValvulas {
  public:
    FormularioValvulas f;
    int dedonde = 1;
    int camva = 0;
    int IndiceElementoActual = 0;
    int HayErrorDatos = 0;
    // Shows the dialog: modeless for existing valves, modal for a new one.
    std::function<void(bool modal)> Muestra;
    std::function<void(int tema)> Ayuda;

    void sacaventanavalvula(int donde, int indice);
    void creavalvula(const NuevoElementoMapa& nuevo);

    void EligeTipo(int tipo);
    void Invierte(); // the swap button
    void CambiaTexto(kit::Caja& c, std::string texto);
    void Aceptar();
    void Cancelar();
    void Ayuda_Click();

  private:
    struct Valores {
        float d = 0, ks = 0, consigna = 0;
        bool hayD = false, hayKs = false, hayConsigna = false;
    };
    NuevoElementoMapa nuevo_;
    // The kind the dialog was opened on (-2 a new valve, 2 an existing one):
    // a click on the map meanwhile changes the shared current kind.
    int tipo_ = 2;
    std::vector<std::pair<int, std::string>> editadas_; // (index, stored Id) at opening
    bool SiguenIguales();
    bool CompruebaKs(Valores& v, bool parcial);
    bool CompruebaConsigna(Valores& v);
    bool GuardaCompleto();
    bool GuardaParcial();
    void Escribe(RegValvulaRegulacion& x, const Valores& v, bool parcial);
};

ControlValvulas& VentanaValvulas();

// The smallest open-valve Ks a diameter admits, 1/(2g·A²), in single precision.
float KsMinimoValvula(float D);

} // namespace ombrex::dialogos

namespace ombrex::Valvus {
void sacaventanavalvula(int donde, int indice);
void creavalvula(const NuevoElementoMapa& nuevo);
} // namespace ombrex::Valvus
