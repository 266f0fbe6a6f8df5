#pragma once
// Map editing without widgets: the mouse events of the map picture in their
// fixed order, the node and element hit tests, the selection (click,
// rectangle, polygon) and its box, deletion and moving, the creation of
// junctions and elements, the clipboard commands and the overlays (rubber
// bands, rectangles, polygon, selection box). The map window feeds it events
// in map units and draws what it asks; the dialogs of other units are hooks.
#include "DibujoMapa.h"
#include "NuevoElemento.h"
#include "Pintor.h"
#include "Red.h"

#include <functional>
#include <string>
#include <vector>

namespace ombrex::mapa {

// Map modes (ModoMapa).
namespace modo {
inline constexpr int Ninguno = 0, Conduccion = 1, PresionRegulada = 2, Bomba = 3, ConsumoConocido = 4,
                     NodoUnion = 5, DobleCondicion = 6, SinCondicion = 7, Borrar = 9, Emisor = 10,
                     Valvula = 11, Elesk = 12, AbrirCerrar = 13, Zoom = 14, Comentario = 15, Gotero = 17,
                     Hidrante = 50, Balsa = 51, Embalse = 52, Probabilidad = 66, Seleccion = 100,
                     SeleccionIrregular = 101;
}

// Pointer shapes the map picture takes.
enum class Puntero {
    Normal,
    Cruz,
    PresionRegulada,
    Consumo,
    Union,
    DobleCondicion,
    SinCondicion,
    Borrar,
    Emisor,
    Zoom,
    Texto,
    Balsa,
    Embalse,
    Ocupado
};
// The pointer of a map mode (outside drags and a waiting emitter).
Puntero PunteroDeModo(int modoMapa);

// The last node and element hit on the map, for the graph requests.
struct RegUltimoPulsado {
    int PideGrafico = 0;
    int TipoNodo = 0, IndNodo = 0, TipoElemento = 0, IndElemento = 0;
    std::string Variable;
};

// What editing asks of the windows; each does nothing until set.
struct EnlacesEditor {
    std::function<void()> DibujaMapa;                         // full redraw
    std::function<void()> Refresca;                           // the overlays changed
    std::function<void(int tipo, int indice)> PintaNodoNuevo; // one new node on the cached picture
    std::function<void(const std::string&)> GuardaEstado;     // undo point
    std::function<void(Puntero)> PonPuntero;
    std::function<void(const std::string&)> Consejo;          // the map's tool tip
    std::function<bool()> SenalarNumeros;                     // "Señalar números nodos y elementos"
    std::function<void(bool copiar, bool cortar)> MenusCopia; // "Copiar"/"Cortar" and their buttons
    std::function<void()> PegarHabilitado;                    // "Pegar" and "pega" enabled
    std::function<void()> SueltaBotonesEdicion;               // every edit-bar button released
    std::function<void()> SueltaSeleccionIndividual;          // the button "SeleccionIndividual" released
    std::function<void()> GuardaPosicionResultados;           // the results window's position remembered
    std::function<bool()> VerValoresElementos;                // "vve" pressed
    // The zoom box.
    std::function<void(float xi, float yi, float& xf, float& yf)> AjustaCaja;
    std::function<void(float x1, float y1, float x2, float y2)> RealizaZoom;
    // The map's extent (largest X, largest Y): a moved selection stays inside it.
    std::function<void(float& xmax, float& ymax)> ExtensionMapa;
    // The label-prefix dialog of a paste (after the Yes to its question).
    std::function<void()> PidePrefijoPegar;
    // Comments: a new one at a map point (mode 15).
    std::function<void(float x, float y)> PonComentario;

    // ---- hooks of the dialog units, until they are wired
    // Node creators of modes 2, 4, 6, 7, 50, 51, 52 (the node dialog for a new node).
    std::function<void(int modoMapa, float x, float y)> CreaNodo;
    // Property dialog of a node (Nodos.sacaventananodo) with its `dedonde`.
    std::function<void(int donde, int tipo, int indice)> AbreNodo;
    // Property dialog of an element (pipe, emitter pipe, valve, pump, elesk, lateral).
    std::function<void(int donde, int tipo, int indice)> AbreElemento;
    // New pipe (with "A&brir al crear"), valve, pump or element without
    // characteristic through its dialog. Without it pipes are appended directly.
    std::function<void(const NuevoElementoMapa&)> CreaElemento;
    // Emitter: the first click on empty map and the node click that makes its pipe.
    std::function<void(float x, float y)> CreaEmisor;
    std::function<void(int tipoNodo, int indiceNodo, int emisor)> CreaPipaEmisor;
    // Drip laterals: the sub-node form at a point (vienede 1) or at the end (2); false when cancelled.
    std::function<bool(int vienede)> FormularioSubnodo;
    // The start click of a lateral: false when it is refused (no room for one more).
    std::function<bool()> EmpiezaGotero;
    std::function<void(const NuevoElementoMapa&)> CreaGotero;
    // Information menus (right button).
    std::function<void(int tipo, int indice)> MenuNodo;
    std::function<void(int tipo, int indice)> MenuElemento;
    // Modes 13 and 66 on a node.
    std::function<void(int tipo, int indice)> AbreCierraHidrante;
    std::function<void(int tipo, int indice)> CambiaProbabilidad;
};

class EditorMapa {
  public:
    EnlacesEditor enlaces;
    // Map units per twip of the picture shown (set by the window before events).
    Twips tw;
    // Edit-bar buttons whose state matters here.
    bool SeleccionIndividualPulsada = false;
    bool PoligonoPulsado = false; // "sele2"

    // ---- the four mouse events of the map picture (map units; boton 1 left,
    // 2 right; mays bit 1 Shift, 2 Ctrl, 4 Alt). A press or a move acts at
    // (x, y) and hit-tests at the point under the pointer (xp, yp): the two
    // differ in the picture's border, whose events act at the nearest point
    // of the visible window. Where nothing lies under the pointer, the hit
    // tests also try (x, y), where what the border pulled in is drawn.
    void RatonAbajo(float x, float y, int boton, int mays) { RatonAbajo(x, y, x, y, boton, mays); }
    void RatonAbajo(float x, float y, float xp, float yp, int boton, int mays);
    void RatonMovido(float x, float y, int boton, int mays) { RatonMovido(x, y, x, y, boton, mays); }
    void RatonMovido(float x, float y, float xp, float yp, int boton, int mays);
    // Where a release lies against the map picture.
    enum class Suelta {
        EnMapa,
        // Off the picture on any side, at (x, y) the nearest point of the
        // visible window (or a negative point, refused like any other): only
        // a zoom box or a selection rectangle ends there; anything else is
        // refused.
        Fuera,
    };
    void RatonArriba(float x, float y, int boton, int mays, Suelta donde = Suelta::EnMapa);
    void DobleClic(float x, float y) { DobleClic(x, y, x, y); }
    void DobleClic(float x, float y, float xp, float yp);

    // ---- hit tests (0: nothing)
    int pisonodo(int& tipo, float x, float y) const;
    int pisoelem(int& tipo, float x, float y) const;

    // ---- selection
    void SeleccionaNada();
    void QuitaSeleccion();
    bool EstamosDentroDeLaSeleccion() const { return EstamosDentroDeLaSeleccion(xreal, yreal); }
    bool EstamosDentroDeLaSeleccion(float x, float y) const;
    bool EstaDentroDeLaSeleccionIrregular(float x, float y) const;
    static bool HayCorteDeSegmentos(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                    float y4);
    // The polygon's selection: nodes inside, emitters with their pipes, elements inside.
    void EstableceSeleccionIrregular();
    // The rectangle's selection finished (after a drag in mode 100).
    void CompletaSeleccionRectangulo();
    bool HayAlgoSeleccionado() const;
    // Entering the polygon mode: its rubber edge is not yet drawn.
    void EmpiezaPoligono();

    // ---- commands of the main window on the selection
    void Copiar();
    void Cortar();
    // Moves the selected nodes by the box's corner less the selection origin,
    // hides the box, disables "Copiar" and "Cortar" and redraws.
    void MueveSeleccionAlOrigen();
    bool Pegar(float xDestino, float yDestino);
    // "borra" with selected nodes: question, undo point, deletion.
    void BorraSeleccionConPregunta();
    // "grifo" with selected nodes.
    void AbreCierraSeleccion();

    // ---- deletions on the map (delete mode)
    void borranodo(int tipo, int cual);
    void borraelemento(int tipo, int cual);

    // ---- a half-drawn element abandoned (a tool-bar click)
    void CancelaCreacion();
    // ---- another network shown: no box, polygon, drag or drawing left over
    void Reinicia();

    // ---- overlays, drawn over the cached picture
    void DibujaBandas(Pintor& p) const; // rubber band, rectangles, polygon
    void DibujaCaja(Pintor& p) const;   // the selection box with its marks and elements

    // ---- state other parts read
    float xreal = 0, yreal = 0;
    int NodoPulsado = 0, ElementoPulsado = 0;
    RegUltimoPulsado UltimoPulsado;
    bool SeleccionEnCurso = false;
    bool ZoomEnCurso = false;
    float XInicioZoom = 0, YInicioZoom = 0, XFinZoom = 0, YFinZoom = 0;
    std::vector<PuntoMapa> VerticesSeleccion;
    bool PrimeraRayaSeleccion = true;
    float XFinRayaSeleccion = 0, YFinRayaSeleccion = 0;
    bool ConservaPoligono = false;
    // The element being drawn.
    int inicio = 0, final = 0;
    int IndNodoInicialNuevo = 0, TipoNodoInicialNuevo = 0, IndNodoFinalNuevo = 0, TipoNodoFinalNuevo = 0;
    float XInicioRaya = 0, YInicioRaya = 0, XFinRaya = 0, YFinRaya = 0;
    bool EstaGoteroCancelado = false;
    // The selection box: placed over a rectangle selection or a paste, shown
    // by a press inside it, dragged by press-move-release.
    MarcoSeleccion caja;
    bool CajaVisible = false;
    bool ArrastrandoCaja = false;
    float DesfaseXSeleccion = 0, DesfaseYSeleccion = 0;
    float XArrastre = 0, YArrastre = 0;
    // Redraws put the box back where the last drop left it.
    bool PegadoEnCurso = false;
    // Elements attached to moved nodes are drawn on the box after a drop.
    bool RedibujaExtremos = false;
    // The box holds a rectangle selection: beside its elements it shows those
    // partly selected (an end selected, or a point of theirs outside it).
    bool CajaDeRectangulo = false;

  private:
    // The press stopped before the hit test (box, selection, polygon): its release does nothing.
    bool pulsacionConsumida_ = false;
    // What a click hits: a node, else an element (0 for none).
    struct Pisada {
        int nodo = 0, tipoNodo = 0, elemento = 0, tipoElemento = 0;
    };
    Pisada Pisa(float x, float y) const;
    // At the point under the pointer (xp, yp); where nothing is there and the
    // border moved the point to (x, y), at (x, y).
    Pisada Pisa(float x, float y, float xp, float yp) const;
    void pon_elementos(int boton);
    void CreaNodoSegunModo(int modoMapa);
    void crea_nodo_union();
    void crea_nodo_polilinea_tuberia();
    void crea_nodo_polilinea_gotero();
    void poner_tuberia();
    void poner_emisor();
    void creaelemento();
    void creatubo_directo();
    void SeleccionIndividualNodo(int mays);
    void SeleccionIndividualElemento(int mays);
    void AnadeVerticePoligono(float x, float y);
    void CierraPoligono();
    void SueltaCaja(float x, float y);
    bool SacaNodosDelMapa(float dx, float dy) const;
    void FinDibujo();
    // The start node of the element being drawn where it is now (its index
    // may have moved); false when it is gone.
    bool LocalizaInicio();
    std::string idInicio_;
    float xInicio_ = 0, yInicio_ = 0;
    void Dibuja() const;
    void Refresca() const;
    NuevoElementoMapa NuevoElemento(int tipo) const;
    int modo() const;
};

// Truncated to 0.001, as the release point is kept.
float Trunca3(float v);

} // namespace ombrex::mapa
