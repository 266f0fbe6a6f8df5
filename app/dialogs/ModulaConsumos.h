#pragma once
// Two small tool windows of the menu "&Opciones" that act on the outlets'
// demands without the node dialog: "Modular consumo" multiplies every
// allocation and demand by one factor; "Abrir/Cerrar hidrantes" closes an
// outlet by its Id (its demand put aside) or opens it again. Both are
// modeless and only hidden when closed, so their boxes keep their state.
#include "Kit.h"

#include <functional>
#include <string>

namespace ombrex::dialogos {

struct FormularioModular : kit::Formulario {
    kit::Caja fa{"fa"}; // "Factor"
    FormularioModular() {
        Titulo = "Modular consumo";
        fa.texto = "1";
    }
};

class ControlModular {
  public:
    FormularioModular f;
    std::function<void()> Muestra; // shows the window without the modal flag

    void Abre();
    void CambiaFactor(std::string texto) { kit::Cambia(f.fa, std::move(texto)); }
    // "Aceptar" (`vale`): false when the factor was refused.
    bool vale_Click();
    void Cancelar() { f.Visible = false; }
};

struct FormularioAbrirCerrar : kit::Formulario {
    kit::Caja nuh{"nuh"}; // " Hidrante &ID."
    bool a = true;        // "&Abrir" (else "&Cerrar")
    bool aviso = true;    // "A&visar si no existe"
    std::string Actua;    // caption of the default button
    FormularioAbrirCerrar() { Titulo = "Abrir/Cerrar hidrantes"; }
};

class ControlAbrirCerrar {
  public:
    ControlAbrirCerrar();
    FormularioAbrirCerrar f;
    std::function<void()> Muestra; // shows the window, or gives it the focus when shown

    void Abre();
    void Activa() { f.Actua = "Aceptar"; }
    void ClickA(bool abrir);
    void ClickB();
    void CambiaId(std::string texto) { kit::Cambia(f.nuh, kit::Corta(texto, 10)); }
    // The default button (`Actua`): false when nothing was found.
    bool Actua_Click();
    void Cancelar() { f.Visible = false; }
};

ControlModular& VentanaModular();
ControlAbrirCerrar& VentanaAbrirCerrar();

} // namespace ombrex::dialogos
