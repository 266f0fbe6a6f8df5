#pragma once
// The singular-element editors: "Añadir/Modificar Elementos Singulares" of a
// pipe (ModifElementos) and its twin "Emisor" of an emitter's pipe
// (ModifElEmi). Each edits a copy of its parent dialog's accessory and loss
// rows; "Aceptar" copies the rows back, "Cancelar" drops them.
//
//   auto& e = ModifElementos();
//   e.Abre(VentanaConduccion().f.listas);   // modal; the parent's rows on "Aceptar"
#include "Kit.h"
#include "ListasCatalogo.h"
#include "VentanaConduccion.h"

#include <functional>
#include <string>

namespace ombrex::dialogos {

struct FormularioSingulares : kit::Formulario {
    ZZtRAVEN::Lista TipoAccesorio{{}, -1, true};
    std::string EtiquetaParametro = "Parámetro";
    bool ParametroVisible = true;
    ZZtRAVEN::Lista ParametroAccesorio;
    kit::Caja NumeroAccesorios{"NumeroAccesorios"};
    kit::Caja NumeroPerdidas{"NumeroPerdidas"}, Ks{"Ks"}, N{"N"};
    ListasSingulares listas;                  // the editing copies
    int filaAccesorio = -1, filaPerdida = -1; // current rows of the grids
};

class ControlSingulares {
  public:
    explicit ControlSingulares(bool emisor = false);

    FormularioSingulares f;
    std::function<void()> Muestra;
    std::function<void(int tema)> Ayuda;

    // The accessory types, filled when a network is created, opened or imported.
    void LlenaTipos();
    // Edits a copy of `padre` modally; "Aceptar" writes it back.
    void Abre(ListasSingulares& padre);

    void EligeTipo(int i);
    void EligeValor(int i);
    void CambiaTexto(kit::Caja& c, std::string texto);
    void AnadirAccesorio();
    void AnadirPerdida();
    void EliminarAccesorio();
    void EliminarPerdidaSingular();
    // "Aju&star Ks y N": the power-law fit writes Ks and N back here.
    void AjustarKsN();
    void Aceptar();
    void Cancelar();
    void Ayuda_Click();

  private:
    bool emisor_;
    ListasSingulares* padre_ = nullptr;
};

ControlSingulares& ModifElementos();
ControlSingulares& ModifElEmi();

} // namespace ombrex::dialogos
