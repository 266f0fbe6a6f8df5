#pragma once
// Drip laterals: the dialog "Consumo en Ruta" (one lateral, a selection or a
// lateral just drawn), its stretch editor (the emitters and the conduit of one
// stretch) and the drawing of a new lateral on the map, point by point.
//
//   Goteo::AbreDesdeMapa(1, 2);                  // lateral 2 in its dialog
//   Goteo::EmpiezaGotero();                      // the start click: room for one more?
//   Goteo::PuntoGotero(0, 1, 120.5f, 80.0f);     // a point: its stretch described
//   Goteo::FinGotero(0, 1, 0, 2);                // the end node: the last stretch
//   Goteo::creagotero(nuevo);                    // the dialog of the new lateral
//
// The stretch editor writes stretches of existing laterals at once (modes 1,
// 2 and 4); the undo point "Cambios en Ventana Gotero" is taken once per
// opening of the dialog, before the first write, so one undo takes back
// every stretch and the dialog's own store.
#include "AjusteEmisor.h"
#include "Kit.h"
#include "ListasGoteo.h"
#include "NuevoElemento.h"
#include "Red.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::dialogos {

// The longest drip lateral the editors take (m), all its stretches together:
// the march along a longer one would hold the calculation for minutes, and
// the solver refuses it (LONGITUD_MAX_CR) as it refuses a longer stretch.
inline constexpr float LongitudMaximaRamal = 10000.0f;
inline constexpr const char* TextoLongitudMaximaRamal =
    "Longitud no válida. La longitud total del ramal no puede superar los 10000 m";

// Header texts of the stretch grid, spaces included (column 0 is the row number).
inline constexpr std::array<const char*, 6> CabecerasGoteo{"",           " Fabricante", "   Material",
                                                           "  Longitud", "    N     ",  "    Ks    "};

struct FormularioGoteo : kit::Formulario {
    kit::Caja Text1{"Text1"};   // "&Id :"
    kit::Caja Text2{"Text2"};   // "Co&mentario"
    std::string empieza, acaba; // the Ids of the start and end node
    kit::Caja Text4{"Text4"};   // "Numero de subelementos": shown, never typed
    kit::Caja longitud{"long"}; // "&Longitud total", m
    // The stretch grid: row 0 the headers, rows 1 … n+1 the stretches.
    std::vector<std::array<std::string, 6>> filas;
    bool CommandButton1Habilitado = true; // "Ver/Modificar Elementos"
};

struct FormularioSubnodos : kit::Formulario {
    // "Propiedades del EMISOR"
    ZZtRAVEN::Lista FabriEmisor, TipoEmisor, TablaDelEmisor; // a type and its data table at one position
    TablaDatosEmisor DatosEmisor;                            // the chosen type's data table
    kit::Caja Text3{"Text3"}, Text7{"Text7"};                // Ks and N, shown only
    kit::Caja Text9{"Text9"}, Text6{"Text6"};                // Kd and x
    // "Propiedades del CONDUCTO"
    kit::Caja Text5{"Text5"}; // "Longitud"
    kit::Caja Text2{"Text2"}; // "Espacio entre Emisores"
    kit::Caja Text1{"Text1"}; // "Cota del subnodo"
    ZZtRAVEN::MarcoGotero m;  // Fabri, Material, diam, options, notes
    kit::Caja Material2{"Material2"}, Text4{"Text4"}, rugo{"rugo"};
    bool propioHabilitado = true;
    bool Text4Habilitada = true;
};

// The stretch editor ("SubNodos"). Its mode is the lateral dialog's `dedonde`,
// the stretch chosen in that dialog's grid its `fila`.
class ControlSubnodos {
  public:
    FormularioSubnodos f;
    // Shows the editor modally (its caller waits until it closes).
    std::function<void()> Muestra;
    // The last closing stored (Aceptar) or not (Cancelar).
    bool Aceptado = false;

    // The pipe makers of goteros.mdb and the emitter makers of Emisores.mdb
    // ("<Todos>" first); a catalogue that cannot be read is reported and its
    // lists keep their head entries.
    void LlenaListas();
    // Goteo.Rellena_SubNodos: stretch `subel` of the lateral shown (modes 1
    // and 2; mode 2 also shows the editor) or of the drawing buffers (3);
    // nothing in mode 4.
    void Rellena(int donde, int subel);
    // The emptied state of mode 4.
    void Vacia();

    void EligeFabricanteEmisor(int i);
    void EligeTipoEmisor(int i);
    void EligeFabricante(int i);
    void EligeMaterial(int i);
    void EligeDiametro(int i);
    void ClickPropio();
    void ClickDatab();
    void CambiaTexto(kit::Caja& c, std::string texto);
    void Aceptar();
    void Cancelar();

    // What the drawing proposes (vmapa.PreparaFormSubnodos): the defaults of
    // a network without laterals, or a template stretch.
    void Defectos();
    void DesdePlantilla(const RegSubelementoRuta& t, bool primero);

  private:
    RegSubelementoRuta origen_;   // the stretch shown
    bool conservaTubo_ = false;   // its pipe maker, material or diameter is not in the lists
    bool conservaEmisor_ = false; // its emitter maker or type is not in the lists
    bool Comprueba(int donde, float& lon, float& dint, float& kd, float& x, float& cota, float& esp);
    bool CompruebaParcial();
    // The spacing fits every stretch of every selected lateral (else refused, naming it).
    bool EspacioCabe(float esp);
    // Every lateral the store of a stretch of length `lon` reaches stays
    // within LongitudMaximaRamal in all (else refused).
    bool RamalCabe(int donde, float lon);
    void Escribe(RegSubelementoRuta& s, float lon, float dint, float kd, float x, float esp) const;
    void GuardaCompleto(int donde, float lon, float dint, float kd, float x, float cota, float esp);
    void GuardaDibujo(float lon, float dint, float kd, float x, float cota, float esp);
    void GuardaParcial();
    void Cierra();
    std::string MaterialElegido() const;
    float DiametroNominalElegido() const;
    void MuestraLey(dao::BaseDatos* emisores);
    void Deriva();
    void PosicionaTubo(const RegSubelementoRuta& s);
    void PosicionaEmisor(const RegSubelementoRuta& s, bool mostrarLeyGuardada);
    void CajasDe(const RegSubelementoRuta& s);
    void Sincroniza();
    void FueraDeCatalogo();
    void TrasFabricante();
    void TrasMaterial(dao::BaseDatos& goteros);
    void TrasDiametro(dao::BaseDatos& goteros);
};

class ControlGoteo {
  public:
    FormularioGoteo f;
    int dedonde = 1;
    int fila = 0;  // the grid row chosen for the stretch editor, 0 none
    int camgo = 0; // 1 while a reversal is pending
    int IndiceElementoActual = 0;
    int HayErrorDatos = 0;
    std::function<void()> Muestra; // modal

    // Goteo.SacaVentanaGotero: modes 1, 2 and 4 (mode 1 with a chosen row
    // only refreshes the dialog already on screen).
    void SacaVentanaGotero(int donde, int indice);
    // The map's opening: 1 the lateral; 2 the stretch editor on its first
    // stretch, then the dialog over the selection; 4 the dialog over the selection.
    void AbreDesdeMapa(int donde, int indice);
    // A click on the grid: `todas` when the whole grid is selected.
    void EligeFila(int filaGrid, bool todas = false);
    void VerModificar(); // "Ver/Modificar Elementos"
    void Inver();        // "Intercambiar nodos"
    void CambiaTexto(kit::Caja& c, std::string texto);
    void Aceptar();
    void Cancelar();

    // ---- the drawing (map mode 17)
    // The start click: false, after the capacity warning, when no lateral fits.
    bool EmpiezaDibujo();
    // A point placed at (x, y) after the start node: its stretch described;
    // false when the stretch editor was cancelled (the lateral is abandoned).
    bool PuntoDibujo(int tipoInicial, int indInicial, float x, float y);
    // The end node clicked: the last stretch described; false when cancelled.
    bool FinDibujo(int tipoInicial, int indInicial, int tipoFinal, int indFinal);
    // vmapa.creagotero: the dialog of the new lateral (mode 3).
    void creagotero(const NuevoElementoMapa& nuevo);
    void PreparaFormSubnodos(int vienede);
    void PreparaFormGoteo();
    // The buffers of the lateral being drawn emptied.
    static void VaciaDibujo(EstadoPrograma& e = estado());

    // The dialog's undo point, once per opening (see the header comment).
    void PuntoDeshacer();
    // The ends of the element being drawn (what the elevation box of the last stretch shows).
    int TipoFinalNuevo() const { return tipoFin_; }
    int IndFinalNuevo() const { return indFin_; }

  private:
    NuevoElementoMapa nuevo_;
    int tipoIni_ = 0, indIni_ = 0, tipoFin_ = 0, indFin_ = 0;
    bool deshacerTomado_ = false;
    void Carga(const RegConsumoEnRuta& g, int donde);
    bool Completo();
    void Parcial();
    void AlmacenaDatosEnGotero(int indic, float reslon);
};

// Reverses a lateral: ends exchanged, sub-nodes and stretches in reverse order.
void InvierteGotero(RegConsumoEnRuta& g);

ControlGoteo& VentanaGoteo();
ControlSubnodos& VentanaSubnodos();

} // namespace ombrex::dialogos

namespace ombrex::Goteo {
void SacaVentanaGotero(int donde, int indice);
void AbreDesdeMapa(int donde, int indice);
bool EmpiezaGotero();
bool PuntoGotero(int tipoInicial, int indInicial, float x, float y);
bool FinGotero(int tipoInicial, int indInicial, int tipoFinal, int indFinal);
void creagotero(const NuevoElementoMapa& nuevo);
} // namespace ombrex::Goteo
