#pragma once
// The emitter dialog ("Emisor"): the emitter node and its own pipe edited
// together. The pipe's Id is the emitter's.
//
// The emitter's own frame (position, elevation, catalogue maker and type, and
// the law H = Ks·Q^N fitted to the type's table) is MarcoEmisor under its
// controller; the pipe's part is the pipe dialog's own frame, checks and
// stores, which ControlEmisor extends.
//
//   emisor::Rellena_y_Saca_Ventana_Emisor(1, 7);  // the emitter whose own pipe is 7
//
//   ControlMarcoEmisor m;
//   m.LlenaFabricantes();
//   m.Abre(1, red().Emisores[3]);
//   m.EligeTipo(m.m.TipoEmisor.Busca("Aspersor 4,8 mm"));  // Ks and N fitted
//   if (m.Comprueba(f, 1)) m.Guarda(red().Emisores[3], 1);
#include "AjusteEmisor.h"
#include "Kit.h"
#include "ListasGoteo.h"
#include "Red.h"
#include "VentanaConduccion.h"

#include <vector>

namespace ombrex::dialogos {

// The emitter's Id check on box `id` (trimmed and upper-cased first), for the
// pipe `era` being edited: the Id must be given, be made of label characters,
// belong to no other element (drip laterals included) and to no node of the
// kinds 0 … 7. The unchanged own Id passes. A refusal beeps and warns (no red
// mark) and puts the focus on the box.
bool VerificaIdEmis(kit::Formulario& f, kit::Caja& id, int era, const Red& r = red());

// The pipe of each selected emitter, in selection order: the emitter's
// IndConduccion when that pipe ends at it, otherwise the first pipe that does.
// An emitter that no pipe ends at is left out.
std::vector<int> TubosDeEmisoresSeleccionados(const Red& r = red());

struct MarcoEmisor {
    kit::Caja nox{"nox"}, noy{"noy"}, text41{"text41"};
    bool posicionGris = false; // X and Y locked in modes 2 and 4
    ZZtRAVEN::Lista FabriEmisor;
    ZZtRAVEN::Lista TipoEmisor, TablaDelEmisor; // a type and its data table at the same position
    kit::Caja Text5{"Text5"}, Text6{"Text6"}; // Ks and N, locked
    TablaDatosEmisor ListaEmisores;             // the grid "Tabla de Emisor"
};

class ControlMarcoEmisor {
  public:
    MarcoEmisor m;
    kit::Formulario* f = nullptr; // the dialog whose messages these are

    // The makers from Emisores.mdb ("<Todos>" first) and the types of the
    // first. A catalogue that cannot be read is reported; the lists then keep
    // only their head entries.
    void LlenaFabricantes();
    // Shows emitter `e` (modes 1 … 3) or empties the frame (mode 4).
    void Abre(int donde, const RegEmisor& e);
    // The user's choices.
    void EligeFabricante(int i);
    void EligeTipo(int i);

    // The frame's checks, in the dialog's order: X, Y and the elevation
    // (full), the elevation alone when given (mode 4).
    bool Comprueba(kit::Formulario& f, int donde);
    // Writes the frame into `e`: mode 4 only what was filled in; mode 2 keeps
    // X and Y. An emitter whose catalogue entries are not in the lists keeps
    // its maker, type and law unless a type was chosen.
    void Guarda(RegEmisor& e, int donde) const;

  private:
    bool guardaLey_ = true; // the maker, type, Ks and N shown are to be stored
    void TiposDe(const std::string& fabricante);
    void MuestraLey();
};

// The emitter dialog "Emisor": the emitter frame beside the pipe dialog's
// frame for the emitter's own pipe. Modes (`dedonde`): 1 one emitter, 2 the
// selected emitters with every field but Id, X and Y, 3 a pair just placed on
// the map, 4 the selected emitters with the fields filled in. The selection
// stores write every selected emitter that has its pipe, or none.
class ControlEmisor : public ControlConduccion {
  public:
    ControlEmisor();

    ControlMarcoEmisor marco;
    bool Accesorios = false; // "Existe&n Accesorios y/o Pérdidas": the pipe has rows
    bool creando = false;    // a new pair: "&Cancelar" (EmisorDestruir) removes it

    // Opens the dialog on the emitter whose own pipe is `indice` (modes 1 … 3;
    // ignored in mode 4) and returns when it is closed. A pipe that feeds no
    // emitter opens nothing.
    void Rellena_y_Saca_Ventana_Emisor(int donde, int indice);
    // The new pair's dialog (mode 3) on the pipe `p` just made.
    void AbreCreacion(int p);

    void EligeFabricanteEmisor(int i);
    void EligeTipoEmisor(int i);
    // A click of the check box: the singular-element editor on the working
    // lists; afterwards the box shows whether the pipe has rows.
    void ClickAccesorios();
    void Aceptar();
    // "Cancelar", the close box and, for a new pair, "&Cancelar": nothing is
    // stored; a new pair is removed again.
    void Cancelar();

  protected:
    bool CompruebaId() override;
    bool CompruebaMas(bool parcial) override;
    bool AnadeNueva() const override { return false; }
    std::vector<int> Seleccionadas() const override;
    void EscribeMas(int i) override;
    // A new pair: the network of before its creation.
    void PuntoDeshacer() override;

  private:
    void TrasCerrar();
};

ControlEmisor& VentanaEmisor();

} // namespace ombrex::dialogos

namespace ombrex::emisor {
void Rellena_y_Saca_Ventana_Emisor(int donde, int indice);
// The map's second click: the pipe of the pending emitter from node
// (tipo, indice), then its dialog in creation mode.
void CreaEmisorYAbre(int tipo, int indice);
} // namespace ombrex::emisor
