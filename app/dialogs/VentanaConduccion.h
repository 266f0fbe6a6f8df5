#pragma once
// The pipe dialog ("Tuberías"): Id, comment, ends and direction, length, the
// pipe from the catalogue (maker, material, class, nominal diameter) or an own
// inner diameter, roughness, closed and check valve, an in-line valve type
// with its closure, and the pipe's accessories and singular losses.
//
//   Conducciones::SacaVentanaConduccion(1, 4);   // pipe 4
//   Conducciones::creatubo(nuevo);               // a new pipe along the drawn points
//
// The accessory and loss rows are the dialog's working lists: filled from the
// pipe at opening, edited in the singular-element editor, converted into the
// pipe's records on "Aceptar" and emptied on every way out. Every store looks
// up and converts everything first, then takes the undo point and writes.
#include "Kit.h"
#include "ListasCatalogo.h"
#include "NuevoElemento.h"

#include <functional>
#include <string>
#include <vector>

namespace ombrex::dialogos {

// A row of the accessory list (every column a text, as the grid shows it).
struct FilaAccesorio {
    std::string Accesorio, Parametro, Valor, Numero, k;
    bool operator==(const FilaAccesorio&) const = default;
};
// A row of the singular-loss list.
struct FilaPerdida {
    std::string Numero, Ks, N;
    bool operator==(const FilaPerdida&) const = default;
};
struct ListasSingulares {
    std::vector<FilaAccesorio> Accesorios;
    std::vector<FilaPerdida> Perdidas;
    bool operator==(const ListasSingulares&) const = default;
};

// The rows of a pipe's records: k of each accessory from the catalogue (a
// type or value gone from it keeps the pipe's own loss, k = Ks·19,62·A²).
ListasSingulares FilasDeConduccion(const RegConduccion& c, dao::BaseDatos* accesorios);
// The pipe's records from the rows, for inner diameter D (m); nothing, with
// the reason in `error`, when D ≤ 0 and there is an accessory.
bool ConvierteFilas(const ListasSingulares& l, float D, Arreglo1<RegAccesorio>& acc, std::int16_t& numAcc,
                    Arreglo1<RegPerdida>& per, std::int16_t& numPer, std::string& error);

// The loss formulation's caption ("" keeps the label as it was).
std::string TextoPerdidas(int tipoperdidas);

struct FormularioConduccion : kit::Formulario {
    kit::Caja Text1{"Text1"}; // "&Id."
    kit::Caja Text2{"Text2"}; // "Co&mentario"
    bool Text1Gris = false;
    std::string empieza, acaba, tperd;
    kit::Caja longitud{"long"};
    ZZtRAVEN::MarcoTuberia m; // Fabri, Material, Timbrado, diam, options, labels
    kit::Caja Material2{"Material2"}, Timbrado2{"Timbrado2"};
    kit::Caja Text4{"Text4"}, rugo{"rugo"};
    bool Text4Habilitada = false, diamHabilitada = true, databHabilitada = true;
    bool check3d1 = false, Check3d3 = false;
    ZZtRAVEN::Lista TipoValvula{{}, -1, true};
    kit::Caja Cierre{"Cierre"};
    bool CierreHabilitado = false;
    ListasSingulares listas;
};

class ControlConduccion {
  public:
    virtual ~ControlConduccion() = default;
    FormularioConduccion f;
    int dedonde = 1;
    int cambi = 0;
    int IndiceElementoActual = 0;
    int HayErrorDatos = 0;
    std::function<void()> Muestra;
    std::function<void(int tema)> Ayuda;
    // Opens the singular-element editor on the dialog's lists.
    std::function<void()> AbreEditor;

    // The makers and valve types, filled when a network is created, opened or
    // imported (and at the first opening when they are still empty).
    void LlenaListas();

    void SacaVentanaConduccion(int donde, int indice);
    void creatubo(const NuevoElementoMapa& nuevo);

    // The user's choices; each runs the rest of the catalogue chain.
    void EligeFabricante(int i);
    void EligeMaterial(int i);
    void EligeTimbraje(int i);
    void EligeDiametro(int i);
    void ClickDatab();
    void ClickPropio();
    void EligeTipoValvula(int i);
    void Inver();
    void CambiaTexto(kit::Caja& c, std::string texto);
    void Anadir_Modificar();
    void Activa();
    // The roughness box takes no typing: in the emitter dialog while "Ba&se Datos" is chosen.
    bool RugoBloqueada() const { return rugoConBaseDatos_ && f.m.datab; }
    void Aceptar();
    void Cancelar();
    void Ayuda_Click();

  protected:
    // The makers and valve types, when they are not filled yet.
    void LlenaListasSiVacias();
    // The fields of pipe `c` (mode 4: every field empty, nothing chosen).
    void CargaCampos(int donde, const RegConduccion& c);

    // What a dialog that edits a pipe with this frame on behalf of another
    // record (the emitter dialog, on an emitter's own pipe) does otherwise.
    // The Id check (not over a selection).
    virtual bool CompruebaId();
    // Checks of its own after the roughness's, in the full or partial store.
    virtual bool CompruebaMas(bool parcial) {
        (void)parcial;
        return true;
    }
    // Whether the full store appends a new pipe (mode 3).
    virtual bool AnadeNueva() const;
    // The pipes written by the selection stores (modes 2 and 4).
    virtual std::vector<int> Seleccionadas() const;
    // After pipe i has been written, in the same store.
    virtual void EscribeMas(int i) { (void)i; }
    // The undo point, taken once every check has passed, before anything is stored.
    virtual void PuntoDeshacer();
    const char* accion_ = "Cambios en Ventana Conducción"; // the undo point's label
    const char* comentarioVacio_ = "=";                    // an empty comment stored as
    const char* botonAceptar_ = "propeleok";               // the focus on activation
    int temaAyuda_ = 42;
    bool avisaCierreAlto_ = true; // the convergence warning from a closure of 95 %
    bool cierre100Parcial_ = false; // a closure of 100 % accepted over a selection (mode 4)
    bool rugoConBaseDatos_ = false;  // the catalogue's roughness locked while "Ba&se Datos" is on
    bool perdidasEntreParentesis_ = false; // the formulation's name shown "(…)" once active

  private:
    struct Plan;
    NuevoElementoMapa nuevo_;
    ZZtRAVEN::Lista fabricantes_, tiposValvula_; // the lists as filled, without an opening's extra entry
    bool fabricanteFuera_ = false, fabricanteElegido_ = false;
    bool valvulaFuera_ = false, valvulaTocada_ = false;
    bool Catalogo(const std::function<void(catalogos::CatalogoTuberias&)>& hace);
    void Sincroniza();
    void TrasFabricante(bool usuario);
    void TrasMaterial();
    void TrasTimbraje();
    void TrasDiametro();
    void MuestraListas();
    bool CompruebaCierre(bool parcial, int& cierre, bool& hay);
    bool Completo();
    bool Parcial();
};

ControlConduccion& VentanaConduccion();

} // namespace ombrex::dialogos

namespace ombrex::Conducciones {
void SacaVentanaConduccion(int donde, int indice);
void creatubo(const NuevoElementoMapa& nuevo);
} // namespace ombrex::Conducciones
