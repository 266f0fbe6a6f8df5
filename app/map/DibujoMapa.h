#pragma once
// The map drawing: plain view with every node symbol, element line, mark and
// label, or the results view in legend colours with flow arrows. Everything
// goes to one painter, so the same routine draws the screen, an image and the
// printed page.
#include "EstadoLeyenda.h"
#include "Etiquetas.h"
#include "Pintor.h"
#include "RedMapa.h"

#include <array>
#include <functional>
#include <optional>

namespace ombrex::mapa {

constexpr Color RGBc(int r, int g, int b) {
    return leyenda::RGB(r, g, b);
}

// Display settings of the map (colours as red + 256 green + 65536 blue).
struct AjustesMapa {
    Color colordefondo = 0;
    Color colordelineas = 16777215;
    Color colordebombas = 255;
    Color colordevalvulas = 65280;
    Color colordeelesk = 65535;
    Color colordegoteros = RGBc(0, 128, 255);
    Color ColordeSeleccion = RGBc(255, 128, 0);
    int groslin = 1;   // 1, 2 or 3 pixels
    int groscircu = 2; // 1 small, 2 medium, 3 large
    int Flechicas = 1;
    int MostrarNodos = -1, MostrarElementos = -1;
    bool VerValoresNodos = false, VerValoresElementos = false; // tool-bar buttons "vvn" and "vve"
    int IndiceEtiquetaNodos = 0, IndiceEtiquetaElementos = 0;  // Combo1 and Combo2
    Fuente FuenteNodos{"Arial", 10};
    Fuente FuenteElementos{"Arial", 9};
    Color ColorTextoNodos = RGBc(255, 0, 0);
    Color ColorTextoElementos = RGBc(0, 255, 255);
};

// Node size factor of a node-size setting; any other value leaves `actual`.
float FactorDeTamano(int groscircu, float actual);

// The twip sizes of symbols, offsets and arrows are converted through the map
// picture's scale, so symbols keep their screen size at every zoom.
struct Twips {
    float fx = 1, fy = -1; // map units per twip along X and Y (fy < 0: Y grows upwards)
    float X(float tw) const { return tw * fx; }
    float Y(float tw) const { return tw * fy; }
    // From a visible window shown on a picture of the given pixel size (15 twips a pixel).
    static Twips De(const Escala& e, int anchoPx, int altoPx);
};

// What decides between the views and the label situation.
struct EstadoVista {
    int ModoResultados = 0;
    int ModoCalculo = 0;
    int EstadisticaMostrada = -1;  // the chained-draw statistic shown, -1 none
    bool AlarmasEvolucion = false; // the run dialog's alarm switch
    bool CavitacionBombas = false; // the alarm window's cavitation switch
    // The draw statistics view's six node and element bounds as the colour-
    // code dialog's boxes hold them (typed by hand or put there as automatic);
    // none while the dialog is not loaded: the class tables then.
    std::optional<std::array<float, 6>> LimitesSorteoNodos, LimitesSorteoElementos;
    Situacion Etiquetas() const;
};

class DibujoMapa {
  public:
    DibujoMapa(Pintor& p, const RedMapa& red, const AjustesMapa& a, const leyenda::EstadoLeyenda& ley,
               const EstadoVista& v, Twips tw);

    // Everything after the clearing and the background: the plain or the results
    // view and the comments. `fondo`, when given, draws the background picture
    // right after the background colour.
    void Dibuja(const std::function<void()>& fondo = {});

    // Plain-view painters.
    void pintanodos();
    void pintatubos();
    void pintabombas();
    void pintavalvulas();
    void pintaelsk();
    void pintagoteros();
    void PintaLineaTubo(int j, int signo, Color c);
    void PintaLineaGotero(int j, int signo, Color c);
    void DibujaFlechaSentido(float x1, float y1, float x2, float y2, int signo, Color c);
    void poncomentarios(int n);

    // Symbols.
    void PintaNodoUnion(int i);
    void iconococo(int i);
    void iconohidrante(int i);
    void iconococoParaResultadosEstadisticos(int i);
    void iconohidranteParaResultadosEstadisticos(int i);
    void IconoNodo(int tipo, int i); // the picture nodes and the emitter
    void IconoTubo(int j);
    void IconoBomba(int j);
    void IconoValvula(int j);
    void IconoElesk(int j);
    void IconoGotero(int j);

    // Labels.
    void EtiquetaNodo(int tipo, int i);
    void NumerSubNodos(int lateral, int k);
    void EtiquetaElemento(int tipo, int j);
    void PonnumGoteros(int j);

    // Results view.
    void PintaRedResultados();
    void PintaTodosLosElementos();
    void PintaTodosLosNodos();
    // Value of the legend variable shown, as the colouring takes it.
    float ValorNodo(int tipo, const NodoMapa& n) const;
    float ValorElemento(int tipo, const ElementoMapa& e) const;

    bool puntoVisible(float x, float y) const;

  private:
    const NodoMapa& N(int tipo, int i) const { return red_.Nodos[tipo][static_cast<std::size_t>(i - 1)]; }
    const ElementoMapa& E(int tipo, int j) const {
        return red_.Elementos(tipo)[static_cast<std::size_t>(j - 1)];
    }
    // Pumps, valves and elements without characteristic: a straight line between
    // their end nodes.
    void LineaRecta(int tipo, int j, Color c);
    void PintaRectos(int tipo, Color c);
    void IconoRecto(int tipo, int j);
    void ElementoResultado(int tipo, int j);
    // An element's line in colour c with its flow arrows, then its icon and label.
    void TrazaElemento(int tipo, int j, int signo, Color c);
    void NodoResultado(int tipo, int i);
    // The draw statistics view's painters, and the colour of a statistic value.
    void NodoSorteo(int tipo, int i);
    void ElementoSorteo(int tipo, int j);
    std::optional<Color> ColorSorteo(bool nodo, float v) const;
    // Whether element j breaks its alarm band (or, a pump, cavitates).
    bool AlarmaElemento(int tipo, int j, float v) const;
    void IconoCentrado(PuntoMapa m, Tira t, int celda, bool inv);
    void FuenteNodos();
    void FuenteElementos();

    Pintor& p_;
    const RedMapa& red_;
    const AjustesMapa& a_;
    const leyenda::EstadoLeyenda& ley_;
    EstadoVista v_;
    Twips tw_;
    float factor_ = 1;
};

// Node kinds in the order of the plain view, and of the results view.
constexpr int OrdenNodosPlano[9] = {NodoDobleCondicion,
                                    NodoSinCondicion,
                                    NodoPresionRegulada,
                                    Balsa,
                                    Embalse,
                                    NodoConsumoConocido,
                                    Hidrante,
                                    Emisor,
                                    NodoUnion};
constexpr int OrdenNodosResultados[9] = {
    NodoUnion,          Embalse,         Balsa, NodoConsumoConocido, Hidrante, NodoPresionRegulada, Emisor,
    NodoDobleCondicion, NodoSinCondicion};

} // namespace ombrex::mapa
