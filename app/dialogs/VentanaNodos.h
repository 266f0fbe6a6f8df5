#pragma once
// The node dialog ("Nodo") for the node kinds 0 to 7: its controls as a plain
// struct, and the controller that opens it on a node, a selection or a new
// node, keeps its boxes consistent while the user types, works out the
// irrigation demand parameters and stores on "Aceptar".
//
//   Nodos::sacaventananodo(1, CodigoTipoNodo::Hidrante, 3);   // opens hydrant 3
//   Nodos::CreaNodo(CodigoTipoNodo::Balsa, x, y);             // a new pond at (x, y)
//
// The dialog is created once and then only hidden: whatever an opener does not
// fill keeps what the last use left. It is shown through `Muestra`, which the
// Qt form sets to its modal loop; tests set it to a scripted user.
//
// Every store checks everything first (over a selection: every node) and
// only then takes the undo point and writes, so a refused "Aceptar" changes
// nothing and keeps the previous undo level.
#include "Kit.h"

#include <array>
#include <functional>
#include <string>

namespace ombrex::dialogos {

// Place and size in twips of a frame of the dialog.
struct Marco {
    bool visible = false;
    int top = 0, left = 0, ancho = 0, alto = 0;
};

struct FormularioNodos : kit::Formulario {
    // kind list "Tipo:", index = CodigoTipoNodo 0 … 7
    int tn = 0;
    bool tnHabilitada = true;

    kit::Caja id{"id"};     // "&Id."
    kit::Caja etiq{"etiq"}; // "Co&mentario"
    std::array<kit::Caja, 3> Text3{kit::Caja{"Text3(0)"}, kit::Caja{"Text3(1)"}, kit::Caja{"Text3(2)"}};
    std::string EtiquetaCota = "Cota (m)=";
    kit::Caja Text4{"Text4"}; // pressure head
    std::array<kit::Caja, 5> ba{kit::Caja{"ba(0)"}, kit::Caja{"ba(1)"}, kit::Caja{"ba(2)"},
                                kit::Caja{"ba(3)"}, kit::Caja{"ba(4)"}};
    // consumption
    bool DotaDato = false, GLDato = false;
    std::array<kit::Caja, 2> cons{kit::Caja{"cons(0)"}, kit::Caja{"cons(1)"}};
    int ci = 0; // opening percentage 0 … 100
    kit::Caja gLi{"gLi"};
    bool calcHabilitado = true;
    bool calcVisible = true, GLDatoVisible = true, gLiVisible = true;
    // opening
    std::array<kit::Caja, 3> pr{kit::Caja{"pr(0)"}, kit::Caja{"pr(1)"}, kit::Caja{"pr(2)"}};
    std::string Proba;
    // regulation
    bool Regula = true;
    bool RegulaVisible = true;
    bool RegulacionHabilitada = true; // the frame and its labels follow Regula
    bool FilasKsVisibles = true;      // "Ks Hidrante", "Ks Parcela", "N Parcela"
    std::array<kit::Caja, 4> reg{kit::Caja{"reg(0)"}, kit::Caja{"reg(1)"}, kit::Caja{"reg(2)"},
                                 kit::Caja{"reg(3)"}};

    // layout of the kind shown
    Marco Frame1, Frame2, Frame3, Frame4, Frame5, Frame6;
    int Alto = 3600, TopBotones = 2700, Icono = 1;
};

class ControlNodos {
  public:
    ControlNodos();

    FormularioNodos f;
    // Public properties set by the openers.
    int dedonde = 1;
    int tiponodo = 0;
    int indicenodo = 0;
    int PoneDatosRegula = 1;
    // 1 after a refusal: the dialog stays open.
    int HayErrorDatos = 0;

    // Working values of the consumption frame, left by the last computation.
    struct Trabajo {
        float Dotacion = 0, Demanda = 0, GradosLibertad = -1, Superficie = -1, CaudalFicticio = -1,
              Rendimiento = -1, Probabilidad = -1, PresionConsigna = -1, KsHidrante = -1, KsParcela = -1,
              NParcela = -1;
    } w;

    // Shows the dialog modally; returns when it is hidden.
    std::function<void()> Muestra;
    // Kind 8 goes to the emitter dialog: (donde, index of the emitter's own pipe).
    std::function<void(int donde, int indiceConduccion)> AbreEmisor;
    // Opens the help page at a topic number.
    std::function<void(int tema)> Ayuda;

    // ---- openers
    void sacaventananodo(int donde, int tipo, int indice);
    // The creators of new nodes (kinds 1 … 7) at the clicked point.
    void CreaNodo(int tipo, float x, float y);

    // ---- events
    void cambiatiponodo();    // the kind list chose f.tn
    void EligeTipo(int tipo); // the user picks a kind
    void CambiaTexto(kit::Caja& c, std::string texto);
    void CambiaCi(int valor);
    void ClickRegula(bool marcado);
    void ClickDotaDato();
    void ClickGLDato();
    void TeclaKsParcela(); // a key typed in reg(2) or reg(3)
    void calc_Click();
    void Aceptar();
    void Cancelar();
    void Ayuda_Click();
    void scrolldemanda();

    // The 7.104 computation; false on a refusal (HayErrorDatos := 1).
    bool Calcula();

  private:
    // What the checks read from the boxes, ready to be written.
    struct Plan {
        float x = 0, y = 0, cota = 0;
        bool hayCota = true, hayComentario = true, hayOpcion = false;
        std::array<float, 5> balsa{};
        std::array<bool, 5> hayBalsa{};
        float altura = 0, dotacion = 0, demanda = 0;
        bool hayAltura = true, hayDotacion = true, hayDemanda = true;
        std::array<float, 3> apertura{-1, -1, -1};
        std::array<bool, 3> hayApertura{};
        std::array<float, 4> regulacion{-1, -1, -1, -1};
        std::array<bool, 4> hayRegulacion{};
    };
    bool Rechaza(kit::Caja& c, const std::string& mensaje, kit::Forma forma = kit::Forma::Marca,
                 bool leyenda = true);
    bool Rechaza(const std::string& mensaje, kit::Forma forma);
    void Rellena(int donde, int tipo, int indice);
    void RellenaConsumo(int donde, int tipo, int indice);
    void Abre();
    bool ComprobarDatosComunesNodo(Plan& p);
    bool ComprobarIdNodo();
    bool CompruebaUno(int tipo, Plan& p);
    bool CompruebaSeleccion(int tipo, Plan& p);
    bool CompruebaPresionConsumo(Plan& p);
    bool CompruebaDemanda(bool hidrante, Plan& p);
    bool CompruebaFilasRegulacion(Plan& p, bool todas);
    bool CompruebaApertura(Plan& p);
    bool CompruebaLimitesHidrantes(const Plan& p);
    void ModificaNodoMostrado();
    void ModificaNodosSeleccion(int tipo);
    void EscribeUno(int tipo, int indice, const Plan& p);
    void EscribeSeleccion(int tipo, int indice, const Plan& p);
};

// The program-wide node dialog.
ControlNodos& VentanaNodos();

} // namespace ombrex::dialogos

namespace ombrex::Nodos {

// The opener of an existing node (modes 1, 2 and 4).
void sacaventananodo(int donde, int tipo, int indice);
// The map's way in (double click, mode 1 or 2; edit-bar kind button over a
// selection, mode 4): a typed plot coefficient is again a value to check.
void AbreDesdeMapa(int donde, int tipo, int indice);
// The node tools of the map by its mode (2 regulated pressure, 4 known
// consumption, 6 double condition, 7 no condition, 50 hydrant, 51 pond,
// 52 reservoir); any other mode creates nothing.
void CreaNodoSegunModo(int modoMapa, float x, float y);
// The creators of the map's node tools, at the clicked point.
void Crea_Embalse(float x, float y);
void Crea_balsa(float x, float y);
void Crea_presion_regulada(float x, float y);
void Crea_Consumo_conocido(float x, float y);
void Crea_Hidrante(float x, float y);
void crea_altura_consumo_desconocidos(float x, float y);
void crea_altura_consumo_conocidos(float x, float y);

} // namespace ombrex::Nodos
