#pragma once
// The element-without-characteristic dialog ("Elemento indeterminado"): which
// property the calculation solves for (Ks, diameter, length or roughness) and
// the two given ones, for one element, a selection or an element just drawn.
//
//   Elesk::sacaventanaelesk(1, 3);          // opens element 3
//   Elesk::creaelesk(nuevo);                // a new element between the drawn ends
//
// Every store checks first and only then takes the undo point and writes.
#include "Kit.h"
#include "NuevoElemento.h"

#include <array>
#include <functional>
#include <string>

namespace ombrex::dialogos {

struct FormularioElesk : kit::Formulario {
    kit::Caja Text4{"Text4"}; // "&Id.", 10 characters
    kit::Caja Text3{"Text3"}; // "Co&ment.", 20 characters
    bool Text4Gris = false;
    // Option chosen: 0 none, 1 "&Ks", 2 "&Diámetro (m)", 3 "&Longitud (m)", 4 "&Rugosidad (m)".
    int Opcion = 1;
    std::array<kit::Caja, 6> T{kit::Caja{"T(0)"}, kit::Caja{"T(1)"}, kit::Caja{"T(2)"},
                               kit::Caja{"T(3)"}, kit::Caja{"T(4)"}, kit::Caja{"T(5)"}};
    // The labels follow their boxes: L(0)/L(5) under T(0)…T(5) as the option shows them.
    static constexpr const char* Etiquetas[6] = {"Longitud",  "Rugosidad", "Diámetro",
                                                 "Rugosidad", "Diámetro",  "Longitud"};
};

class ControlElesk {
  public:
    FormularioElesk f;
    int dedonde = 1;
    // The element shown (a new one's index once it is stored).
    int IndiceElementoActual = 0;
    int HayErrorDatos = 0;
    std::function<void()> Muestra;
    std::function<void(int tema)> Ayuda;

    void sacaventanaelesk(int donde, int indice);
    void creaelesk(const NuevoElementoMapa& nuevo);

    void EligeOpcion(int opcion);
    void CambiaTexto(kit::Caja& c, std::string texto);
    void Aceptar();
    void Cancelar();
    void Ayuda_Click();

  private:
    struct Valores {
        float longitud = 0, diametro = 0, rugosidad = 0;
    };
    NuevoElementoMapa nuevo_;
    bool CompruebaValores(Valores& v);
    void Escribe(RegElesk& e, const Valores& v, bool parcial);
    bool GuardaCompleto();
    bool GuardaParcial();
};

ControlElesk& VentanaElesk();

} // namespace ombrex::dialogos

namespace ombrex::Elesk {
void sacaventanaelesk(int donde, int indice);
// A new element between the drawn ends (use 3); beyond the capacity: beep,
// the capacity warning, no dialog.
void creaelesk(const NuevoElementoMapa& nuevo);
} // namespace ombrex::Elesk
