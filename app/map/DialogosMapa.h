#pragma once
// The logic of the scale, origin-shift and search dialogs, apart from their
// forms so it runs without a display.
#include "RedMapa.h"
#include "VistaMapa.h"

#include <functional>
#include <optional>
#include <string>

namespace ombrex::mapa {

// Reads a number typed by the user through the one numeric parser: true when valid.
bool LeeNumeroMapa(const std::string& texto, float& valor);

// Hooks into the rest of the program; each does nothing until wired.
struct EnlacesDialogos {
    std::function<void(const std::string&)> GuardaEstado;           // undo point
    std::function<void(float dx, float dy)> DesplazaRed;            // moves every node, vertex and sub-node
    std::function<void()> MarcaModificada;                          // RedModificada := 1
    std::function<void(int tipo, int indice)> MuestraDatosNodo;     // the node window
    std::function<void(int tipo, int indice)> MuestraDatosElemento; // the element windows
};

class ControlEscala {
  public:
    // Works on its own copy of the network, which a pending origin shift moves
    // too, so that the extent check sees the shifted nodes.
    ControlEscala(VistaMapa& vista, RedMapa red, EnlacesDialogos enlaces = {})
        : vista_(vista), red_(std::move(red)), e_(std::move(enlaces)) {}
    const RedMapa& Red() const { return red_; }

    int EscalaInicial = 0;
    float DesplazamientoX = 0, DesplazamientoY = 0;
    int DesplazamientoPendiente = 0;

    // Opening: keeps the visible window for "Cancelar"; false when the shift
    // button must be disabled (fewer than two nodes), after a beep when `avisa`.
    bool Abre(bool avisa = true);

    struct Previa {
        float AnchoMapa, AltoMapa;       // twips of the white extent box
        float AnchoVentana, AltoVentana; // twips of the grey window box
    };
    // The preview for the texts and the bar value; nothing when either is not a positive number.
    std::optional<Previa> VistaPrevia(const std::string& x, const std::string& y, int p);

    bool HayNodosFuera(float x, float y) const;

    enum class Resultado { Aceptado, XNoValida, YNoValida, NodosFuera };
    // "Aceptar": applies a pending shift, then the extent and the view; a
    // refusal changes nothing (the shift stays pending).
    Resultado Aceptar(const std::string& x, const std::string& y, int p);
    void Cancelar();

  private:
    // With the nodes shifted back by (dx, dy), as a pending shift will move them.
    bool HayNodosFuera(float x, float y, float dx, float dy) const;
    VistaMapa& vista_;
    RedMapa red_;
    EnlacesDialogos e_;
    float xVisPrevio_ = 0, yVisPrevio_ = 0;
    bool abierto_ = false;
};

class ControlDesplaza {
  public:
    ControlDesplaza(ControlEscala& escala, const RedMapa& red, EnlacesDialogos enlaces = {})
        : escala_(escala), red_(red), e_(std::move(enlaces)) {}
    enum class Resultado {
        Aceptado,
        DxNoValido,
        DyNoValido,
        NodosNegativos,
        TubosNegativos,
        GoterosNegativos
    };
    Resultado Aceptar(const std::string& dx, const std::string& dy);
    void Cancelar() { escala_.DesplazamientoPendiente = 0; }

  private:
    ControlEscala& escala_;
    const RedMapa& red_;
    EnlacesDialogos e_;
};

class ControlBusqueda {
  public:
    ControlBusqueda(VistaMapa& vista, const RedMapa& red, EnlacesDialogos enlaces = {})
        : vista_(vista), red_(red), e_(std::move(enlaces)) {}
    struct Hallado {
        bool Nodo;
        int Tipo, Indice;
        PuntoMapa Punto; // where the circle goes
    };
    // "&Buscar": nothing when the Id is empty or not found (after its message);
    // with "&Señalar en mapa" the map is centred when the point is out of view.
    std::optional<Hallado> Buscar(const std::string& id, bool nodo, bool senalar);

  private:
    VistaMapa& vista_;
    const RedMapa& red_;
    EnlacesDialogos e_;
};

// Look-ups by Id: the trimmed, upper-cased Id; index 0 when not found.
int BuscaNodoPorId(const RedMapa& red, const std::string& id, int& tipo);
int BuscaElementoPorId(const RedMapa& red, const std::string& id, int& tipo);

// Moves every node, pipe vertex and lateral sub-node of a picture of the network.
void DesplazaRedMapa(RedMapa& red, float dx, float dy);

} // namespace ombrex::mapa
