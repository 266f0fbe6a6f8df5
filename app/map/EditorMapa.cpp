/*
 * Turns mouse presses, moves and releases over the network map into edits: placing nodes, drawing
 * elements between two nodes, selecting, dragging, copying and deleting. A press hit-tests the map
 * and records what it struck in NodoPulsado or ElementoPulsado, a move updates outlines and status
 * text, and the release creates, deletes or drops, relying on what the press left behind. The
 * state is spread over the network from red(), the program state from estado() and the editor's
 * own fields. Dialogs, undo points and repaints go through optional hooks in enlaces, tested
 * before they are called. Map Y grows upwards, so a box's Top is its largest Y.
 */
#include "EditorMapa.h"

#include "Ajustes.h"
#include "TuberiaNueva.h"
#include "Capacidad.h"
#include "EdicionInterna.h"
#include "EdicionRed.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "NETS.h"
#include "Portapapeles.h"
#include "Texto.h"
#include "ficheros.h"
#include "noveda.h"

#include <algorithm>
#include <cmath>

namespace ombrex::mapa {

namespace {

constexpr Color ColorCaja = RGBc(0, 192, 192);
constexpr Color ColorPoligono = RGBc(255, 0, 255);
constexpr Color Blanco = RGBc(255, 255, 255);

// A hook that was not set is skipped, so callers need no test of their own.
template <class F> void Llama(const F& f) {
    if (f) f();
}

// The trimmed identifier, for questions and dialog data. LocalizaInicio compares the untrimmed
// text instead, on both of its sides.
std::string Id(int tipo, int indice) {
    return texto::Recorta(noveda::IdNodo(tipo, indice));
}

// Element (kind 1 … 5) ends and its intermediate points, as the map draws it.
struct Trazado {
    // Type and index of the start node, then of the end node. puntos leaves both end nodes out, so
    // a straight element has it empty; DibujaCaja relies on that.
    int ti = 0, ii = 0, tf = 0, iff = 0;
    std::vector<PuntoMapa> puntos;
};

// Calls f(kind, index, element, outline) for the elements in turn. f returns true to go on, also
// when it merely skips an element; false ends the whole walk, later kinds included.
template <class F> void CadaElemento(const Red& r, F&& f) {
    auto rectos = [&](const auto& a, int num, int tipo) {
        // Indices start at 1. The count is checked together with the array's last index, so a
        // count larger than the array cannot read past its end.
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            Trazado t{a[i].TipoNodoInicial, a[i].IndNodoInicial, a[i].TipoNodoFinal, a[i].IndNodoFinal, {}};
            // Chosen at compile time by the members of the element type: vertices, sub-nodes, or
            // neither, in which case the outline keeps no intermediate points.
            if constexpr (requires { a[i].Vertices; }) {
                for (int k = 1; k <= a[i].NumVertices && k <= a[i].Vertices.Ultimo(); ++k)
                    t.puntos.push_back({a[i].Vertices[k].X, a[i].Vertices[k].Y});
            } else if constexpr (requires { a[i].Subnodos; }) {
                for (int k = 1; k <= a[i].NumSubnodos && k <= a[i].Subnodos.Ultimo(); ++k)
                    t.puntos.push_back({a[i].Subnodos[k].X, a[i].Subnodos[k].Y});
            }
            // This false reaches the chain of calls below, which then leaves out the remaining
            // kinds.
            if (!f(tipo, i, a[i], t)) return false;
        }
        return true;
    };
    // The order of the element hit test.
    if (!rectos(r.Conducciones, r.NumConducciones, CodigoTipoElemento::Conduccion)) return;
    if (!rectos(r.ConsumosEnRuta, r.NumConsumosEnRuta, CodigoTipoElemento::ConsumoEnRuta)) return;
    if (!rectos(r.ValvulasRegulacion, r.NumValvulasRegulacion, CodigoTipoElemento::ValvulaRegulacion)) return;
    if (!rectos(r.Bombas, r.NumBombas, CodigoTipoElemento::Bomba)) return;
    rectos(r.Elesks, r.NumElesks, CodigoTipoElemento::Elesk);
}

// The polyline of an element: start node, its points, end node.
std::vector<PuntoMapa> Linea(const Red& r, const Trazado& t) {
    std::vector<PuntoMapa> l;
    // Two more than the intermediate points, for the end nodes. Three points give five positions
    // and four stretches; none give two positions and one stretch, so callers can loop over k and
    // k + 1 without a special case.
    l.reserve(t.puntos.size() + 2);
    l.push_back({noveda::XNodo(t.ti, t.ii, r), noveda::YNodo(t.ti, t.ii, r)});
    l.insert(l.end(), t.puntos.begin(), t.puntos.end());
    l.push_back({noveda::XNodo(t.tf, t.iff, r), noveda::YNodo(t.tf, t.iff, r)});
    return l;
}

// Whether (x, y) lies less than T from the segment. The box is needed for the result as well as
// for speed, because the distance below is to the endless line. With (0, 0)–(10, 0) and T = 1, the
// point (5, 0.5) passes both tests, while (12, 0) lies on the line but fails the box, as 12 is not
// below 11.
bool TocaSegmento(float x1, float y1, float x2, float y2, float x, float y, float T) {
    // The widened box first: it turns most segments away without a square root.
    if (!(std::min(x1, x2) - T < x && x < std::max(x1, x2) + T && std::min(y1, y2) - T < y &&
          y < std::max(y1, y2) + T))
        return false;
    // Coefficients of the line a·x + b·y + c = 0 through both ends. For (1, 2)–(4, 6) they are a =
    // 4, b = -3, c = -4 + 6 = 2, and both ends give 0.
    const float a = y2 - y1, b = x1 - x2, c = -x1 * (y2 - y1) + y1 * (x2 - x1);
    return noveda::DistanciaPuntoRecta(a, b, c, x, y) < T;
}

// The intermediate points of an element: a pipe's vertices, a lateral's sub-nodes.
template <class E> int NumPuntos(const E& e) {
    // Cut to the array's last index, so Punto may be called with any k from 1 to this result.
    // Types with neither member give 0, which pisoelem takes as a straight element.
    if constexpr (requires { e.Vertices; })
        return std::min<int>(e.NumVertices, e.Vertices.Ultimo());
    else if constexpr (requires { e.Subnodos; })
        return std::min<int>(e.NumSubnodos, e.Subnodos.Ultimo());
    else
        return 0;
}
// k counts from 1 and is not checked here; callers keep it within NumPuntos.
template <class E> PuntoMapa Punto(const E& e, int k) {
    if constexpr (requires { e.Vertices; })
        return {e.Vertices[k].X, e.Vertices[k].Y};
    else if constexpr (requires { e.Subnodos; })
        return {e.Subnodos[k].X, e.Subnodos[k].Y};
    else
        return {};
}

// Positive when c lies to the left of the direction from a to b, negative to the right, 0 when the
// three are in line. For (0, 0), (1, 0) and (0, 1) it gives 1. The doubles keep digits that float
// products would lose.
double Orientacion(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

} // namespace

// Cuts towards zero instead of rounding: 12.3456 becomes 12345.6, then 12345, then 12.345, and
// -1.2399 becomes -1.239. The status line and the release both use it, so a new node gets the
// coordinates the user was shown.
float Trunca3(float v) {
    return static_cast<float>(std::trunc(static_cast<double>(v) * 1000.0) / 1000.0);
}

// Modes that draw an element between nodes share the cross. Modes not listed, such as the
// selection ones, get the normal pointer. RatonMovido asks again on later moves, so a pointer set
// for a moment is replaced by the mode's own.
Puntero PunteroDeModo(int m) {
    switch (m) {
    case modo::Conduccion:
    case modo::Bomba:
    case modo::Valvula:
    case modo::Elesk:
    case modo::Gotero:
        return Puntero::Cruz;
    case modo::PresionRegulada:
        return Puntero::PresionRegulada;
    case modo::ConsumoConocido:
    case modo::Hidrante:
        return Puntero::Consumo;
    case modo::NodoUnion:
        return Puntero::Union;
    case modo::DobleCondicion:
        return Puntero::DobleCondicion;
    case modo::SinCondicion:
        return Puntero::SinCondicion;
    case modo::Borrar:
        return Puntero::Borrar;
    case modo::Emisor:
        return Puntero::Emisor;
    case modo::Zoom:
        return Puntero::Zoom;
    case modo::Comentario:
        return Puntero::Texto;
    case modo::Balsa:
        return Puntero::Balsa;
    case modo::Embalse:
        return Puntero::Embalse;
    default:
        return Puntero::Normal;
    }
}

// The mode is read from the program state at each call, so a change to ModoMapa counts at once,
// even in the middle of RatonAbajo, where a right press sets it to Ninguno and the tests further
// down see that.
int EditorMapa::modo() const {
    return estado().ModoMapa;
}

// Asked for after changes to the network or to its selection marks, and when an outline has to
// vanish.
void EditorMapa::Dibuja() const {
    Llama(enlaces.DibujaMapa);
}

// Asked for mostly when overlays change, such as an outline that follows the pointer or a newly
// placed vertex.
void EditorMapa::Refresca() const {
    Llama(enlaces.Refresca);
}

// ---------------------------------------------------------------- hit tests

int EditorMapa::pisonodo(int& tipo, float x, float y) const {
    // Returns the index of the node under (x, y), or 0 when there is none. tipo is written only on
    // a hit, so a caller must test the result before using it.
    const Red& r = red();
    auto prueba = [&](const auto& a, int num, float tamano, bool centrada) {
        // The half-width and height ranges below need positive sizes, whatever sign the conversion
        // gives.
        const float an = std::fabs(tw.X(tamano)), al = std::fabs(tw.Y(tamano));
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            const float X = a[i].X, Y = a[i].Y;
            if (!(X - an / 2 < x && x < X + an / 2)) continue;
            // A centred symbol surrounds its point, the others stand on it. With a height of 6 and
            // a node at Y = 100, the first kind accepts 97 < y < 103 and the second 100 < y < 106.
            if (centrada ? (Y - al / 2 < y && y < Y + al / 2) : (Y < y && y < Y + al)) return i;
        }
        return 0;
    };
    struct Paso {
        int tipo;
        int indice;
    };
    const auto probar = [&](int t) {
        switch (t) {
        case 0:
            return prueba(r.NodosUnion, r.NumNodosUnion, 105, true);
        case 5:
            return prueba(r.Hidrantes, r.NumHidrantes, 225, true);
        case 4:
            return prueba(r.NodosConsumoConocido, r.NumNodosConsumoConocido, 225, true);
        case 2:
            return prueba(r.Balsas, r.NumBalsas, 600, false);
        case 1:
            return prueba(r.Embalses, r.NumEmbalses, 600, false);
        case 3:
            return prueba(r.NodosPresionRegulada, r.NumNodosPresionRegulada, 600, false);
        case 7:
            return prueba(r.NodosDobleCondicion, r.NumNodosDobleCondicion, 600, false);
        case 6:
            return prueba(r.NodosSinCondicion, r.NumNodosSinCondicion, 600, false);
        default:
            return prueba(r.Emisores, r.NumEmisores, 300, false);
        }
    };
    // The order settles overlaps: a type earlier in the list wins over a later one, and within a
    // type the lowest index wins. A junction (0) drawn at the foot of a type 1 symbol is therefore
    // the one picked.
    for (int t : {0, 5, 4, 2, 1, 3, 7, 6, 8}) {
        if (const int i = probar(t)) {
            tipo = t;
            return i;
        }
    }
    return 0;
}

// Returns the index of the element whose line passes within T of the point, or 0; tipo stays
// untouched on a miss. Within a kind the lowest index wins.
int EditorMapa::pisoelem(int& tipo, float x, float y) const {
    const Red& r = red();
    const float T = std::fabs(tw.X(105));
    auto busca = [&](const auto& a, int num) {
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            const auto& e = a[i];
            const float x1 = noveda::XNodo(e.TipoNodoInicial, e.IndNodoInicial, r),
                        y1 = noveda::YNodo(e.TipoNodoInicial, e.IndNodoInicial, r);
            const float x2 = noveda::XNodo(e.TipoNodoFinal, e.IndNodoFinal, r),
                        y2 = noveda::YNodo(e.TipoNodoFinal, e.IndNodoFinal, r);
            const int n = NumPuntos(e);
            // Without intermediate points the element is one stretch between its end nodes, and
            // the code below, which reads points 1 and n, must not run.
            if (n == 0) {
                if (TocaSegmento(x1, y1, x2, y2, x, y, T)) return i;
                continue;
            }
            // The stretches touching the end nodes come first, then the inner ones. With n = 3
            // that makes two end stretches plus k = 1 and 2; with n = 1 both points are the same
            // one and the inner loop does not run.
            const PuntoMapa primero = Punto(e, 1), ultimo = Punto(e, n);
            if (TocaSegmento(x1, y1, primero.X, primero.Y, x, y, T) ||
                TocaSegmento(ultimo.X, ultimo.Y, x2, y2, x, y, T))
                return i;
            for (int k = 1; k < n; ++k) {
                const PuntoMapa p = Punto(e, k), q = Punto(e, k + 1);
                if (TocaSegmento(p.X, p.Y, q.X, q.Y, x, y, T)) return i;
            }
        }
        return 0;
    };
    // Pipes, laterals, valves, pumps, elements without characteristic: the first hit wins.
    for (int t :
         {CodigoTipoElemento::Conduccion, CodigoTipoElemento::ConsumoEnRuta,
          CodigoTipoElemento::ValvulaRegulacion, CodigoTipoElemento::Bomba, CodigoTipoElemento::Elesk}) {
        int i = 0;
        switch (t) {
        case CodigoTipoElemento::Conduccion:
            i = busca(r.Conducciones, r.NumConducciones);
            break;
        case CodigoTipoElemento::ConsumoEnRuta:
            i = busca(r.ConsumosEnRuta, r.NumConsumosEnRuta);
            break;
        case CodigoTipoElemento::ValvulaRegulacion:
            i = busca(r.ValvulasRegulacion, r.NumValvulasRegulacion);
            break;
        case CodigoTipoElemento::Bomba:
            i = busca(r.Bombas, r.NumBombas);
            break;
        default:
            i = busca(r.Elesks, r.NumElesks);
            break;
        }
        // Indices start at 1, so a zero can only mean that this kind was missed and the next one
        // is tried.
        if (i) {
            tipo = t;
            return i;
        }
    }
    return 0;
}

// Nodes are asked first: an element's line ends at its nodes, so near a node both would answer,
// and the node could not be picked if elements came first.
EditorMapa::Pisada EditorMapa::Pisa(float x, float y) const {
    Pisada p;
    p.nodo = pisonodo(p.tipoNodo, x, y);
    if (!p.nodo) p.elemento = pisoelem(p.tipoElemento, x, y);
    return p;
}

// (xp, yp) is where the pointer really is, (x, y) the point pulled into the map. The real position
// is tried first, and the second search is skipped when both points are equal.
EditorMapa::Pisada EditorMapa::Pisa(float x, float y, float xp, float yp) const {
    const Pisada p = Pisa(xp, yp);
    // A node pulled in from the border is drawn at the window's edge, out of
    // reach of the pointer over the border's outer part.
    if (p.nodo || p.elemento || (x == xp && y == yp)) return p;
    return Pisa(x, y);
}

// ---------------------------------------------------------------- mouse

void EditorMapa::RatonAbajo(float x, float y, float xp, float yp, int boton, int mays) {
    // The tests run from the most specific use of a press to the most general: dragging the
    // visible box, showing the box, staying inside the polygon, dropping the selection, and only
    // then the current mode. Button 1 is the left one and 2 the right one.
    Red& r = red();
    EstadoPrograma& e = estado();
    xreal = x;
    yreal = y;
    // Cleared before any early return, so that the release and a double click do not act on what
    // an earlier press struck.
    NodoPulsado = ElementoPulsado = 0;
    // Taken as consumed until shown otherwise: the early returns below leave it true, and
    // RatonArriba then creates nothing for this press. It is cleared once the press is known to
    // belong to the mode.
    pulsacionConsumida_ = true;

    // The visible selection box takes its own presses: a left press starts its drag.
    if (CajaVisible && boton == 1 && caja.Width > 0 && caja.Left < xp && xp < caja.Left + caja.Width &&
        caja.Top - caja.Height < yp && yp < caja.Top) {
        ArrastrandoCaja = true;
        // The corner at the start of the drag; SueltaCaja measures the displacement from it.
        e.XOrigenSeleccion = caja.ScaleLeft;
        e.YOrigenSeleccion = caja.ScaleTop;
        // Where inside the box it was gripped. Keeping this distance stops the corner from jumping
        // to the pointer when the drag starts.
        DesfaseXSeleccion = x - caja.ScaleLeft;
        DesfaseYSeleccion = y - caja.ScaleTop;
        XArrastre = x;
        YArrastre = y;
        return;
    }
    // The first press inside a selection only shows the box. It takes a second one, caught by the
    // test above, to drag it.
    const bool dentro = r.NumNodosSeleccionados > 0 && EstamosDentroDeLaSeleccion(xp, yp);
    if (dentro) {
        CajaVisible = true;
        Refresca();
        return;
    }
    const bool enPoligono = EstaDentroDeLaSeleccionIrregular(xp, yp);
    // A press inside the closed polygon changes nothing, so its selection survives for the double
    // click that may follow.
    if (!PoligonoPulsado && enPoligono) return;
    // The right button leaves selection mode. The press then goes on with mode Ninguno and can
    // still open a menu further down.
    if (modo() == modo::Seleccion && boton == 2) {
        e.ModoMapa = modo::Ninguno;
        SeleccionIndividualPulsada = false;
        Llama(enlaces.SueltaSeleccionIndividual);
    }
    e.RedModificada = true;
    // A press outside the selection is spent on removing it and places nothing. With mays equal to
    // 1 the selection stays, so that individual selection can add to it.
    if (r.NumNodosSeleccionados >= 1 && !enPoligono && mays != 1) {
        QuitaSeleccion();
        return;
    }
    pulsacionConsumida_ = false;
    if (modo() == modo::Seleccion && !SeleccionEnCurso && !SeleccionIndividualPulsada) {
        r.NumNodosSeleccionados = 0;
        CajaVisible = false;
        if (enlaces.MenusCopia) enlaces.MenusCopia(false, false);
        if (enlaces.PonPuntero) enlaces.PonPuntero(Puntero::Cruz);
        // Both corners start at the pressed point, so the rectangle is empty until the pointer
        // moves.
        e.XInicioRectangulo = e.XFinRectangulo = x;
        e.YInicioRectangulo = e.YFinRectangulo = y;
        SeleccionEnCurso = true;
    }
    // Left adds a vertex and right closes the polygon. Marking the press as consumed keeps its
    // release from being taken for anything else.
    if (modo() == modo::SeleccionIrregular) {
        if (boton == 1) AnadeVerticePoligono(x, y);
        if (boton == 2) CierraPoligono();
        pulsacionConsumida_ = true;
        return;
    }
    if (modo() == modo::Zoom && !ZoomEnCurso && boton == 1) {
        if (enlaces.PonPuntero) enlaces.PonPuntero(Puntero::Cruz);
        // The same idea as for the selection rectangle: a zoom box of no size that RatonMovido
        // stretches.
        XInicioZoom = XFinZoom = x;
        YInicioZoom = YFinZoom = y;
        ZoomEnCurso = true;
    }
    const Pisada pisada = Pisa(x, y, xp, yp);
    NodoPulsado = pisada.nodo;
    if (NodoPulsado) r.TipoNodoActual = pisada.tipoNodo;
    // The last type is kept when no node is struck, but the index below becomes 0, so the index
    // tells whether there was one.
    UltimoPulsado.TipoNodo = NodoPulsado ? pisada.tipoNodo : UltimoPulsado.TipoNodo;
    UltimoPulsado.IndNodo = NodoPulsado;
    // An emitter is waiting for the node its pipe joins. A press elsewhere is refused and
    // consumed, otherwise its release would create another emitter; the drawing stays open for a
    // new try.
    if (modo() == modo::Emisor && NodoPulsado == 0 && e.EstaElementoIniciado) {
        MsgBox("La conducción asociada al Nodo Emisor debe finalizar en un nodo.", Icono::Ninguno);
        pulsacionConsumida_ = true;
        return;
    }
    if (NodoPulsado == 0) {
        // Pisa looks for an element only when it finds no node, so at most one of NodoPulsado and
        // ElementoPulsado is set after a press.
        ElementoPulsado = pisada.elemento;
        if (ElementoPulsado) r.TipoElementoActual = pisada.tipoElemento;
        UltimoPulsado.IndElemento = ElementoPulsado;
        if (ElementoPulsado) UltimoPulsado.TipoElemento = pisada.tipoElemento;
    }
    if (boton == 2) {
        if (NodoPulsado && enlaces.MenuNodo)
            enlaces.MenuNodo(r.TipoNodoActual, NodoPulsado);
        else if (ElementoPulsado && enlaces.MenuElemento)
            enlaces.MenuElemento(r.TipoElementoActual, ElementoPulsado);
    }
    // A press on empty ground clears the selection marks, except where such presses have a use of
    // their own: the zoom box and the intermediate points of a pipe or a lateral.
    if (NodoPulsado == 0 && ElementoPulsado == 0 && modo() != modo::Zoom && modo() != modo::Conduccion &&
        modo() != modo::Gotero) {
        noveda::SeleccionaNada(r);
        Llama(enlaces.GuardaPosicionResultados);
        Dibuja();
    }
    // Reached with nothing struck as well; then neither function is called and the clearing above
    // is the whole effect.
    if (modo() == modo::Seleccion && SeleccionIndividualPulsada) {
        if (NodoPulsado)
            SeleccionIndividualNodo(mays);
        else if (ElementoPulsado)
            SeleccionIndividualElemento(mays);
    }
}

void EditorMapa::SeleccionIndividualNodo(int mays) {
    Red& r = red();
    const int tipo = r.TipoNodoActual;
    // The flag is judged as it was before a plain click cleared the others.
    std::uint8_t nuevo = 1;
    // Read first, applied after the clearing. A plain click on a selected node that is not a
    // junction gives nuevo = 0 and leaves nothing selected; a junction is always set to 1.
    ConNodo(r, tipo, NodoPulsado, [&](auto& n) {
        nuevo = tipo == CodigoTipoNodo::NodoUnion ? 1 : static_cast<std::uint8_t>(n.Seleccionado ? 0 : 1);
    });
    if (mays != 1) noveda::SeleccionaNada(r);
    ConNodo(r, tipo, NodoPulsado, [&](auto& n) { n.Seleccionado = nuevo; });
    // An emitter and its pipe are marked together, whichever of the two is clicked;
    // SeleccionIndividualElemento does the same from the pipe's side.
    if (tipo == CodigoTipoNodo::Emisor && r.Emisores.Valido(NodoPulsado)) {
        const int p = r.Emisores[NodoPulsado].IndConduccion;
        if (r.Conducciones.Valido(p)) r.Conducciones[p].Seleccionado = nuevo;
    }
    Dibuja();
}

void EditorMapa::SeleccionIndividualElemento(int mays) {
    Red& r = red();
    const int tipo = r.TipoElementoActual;
    std::uint8_t nuevo = 1;
    // The state before the clearing decides, as for nodes: a second plain click on a selected
    // element unselects it.
    ConElemento(r, tipo, ElementoPulsado, [&](auto& x) { nuevo = x.Seleccionado ? 0 : 1; });
    if (mays != 1) noveda::SeleccionaNada(r);
    ConElemento(r, tipo, ElementoPulsado, [&](auto& x) {
        x.Seleccionado = nuevo;
        if (tipo == CodigoTipoElemento::Conduccion && x.TipoNodoFinal == CodigoTipoNodo::Emisor &&
            r.Emisores.Valido(x.IndNodoFinal))
            r.Emisores[x.IndNodoFinal].Seleccionado = x.Seleccionado;
    });
    Dibuja();
}

void EditorMapa::RatonMovido(float x, float y, float xp, float yp, int boton, int) {
    // Changes no network data: it moves the free end of whatever outline is in progress and
    // updates the tip, the status line and the pointer. The network is only touched on release.
    const Red& r = red();
    EstadoPrograma& e = estado();
    xreal = x;
    yreal = y;
    if (enlaces.Consejo && enlaces.SenalarNumeros && enlaces.SenalarNumeros()) {
        // Indexed directly by node type, 0 to 8, so the order must follow the type codes. A new
        // type needs its entry here.
        static const char* const nodos[] = {" Nodo de Unión ",
                                            " Nodo Embalse ",
                                            " Nodo Balsa ",
                                            " Nodo Presión Regulada ",
                                            " Nodo de Consumo Conocido ",
                                            " Nodo Hidrante Regulador ",
                                            " Nodo Sin Condición ",
                                            " Nodo Doble Condición ",
                                            " Nodo Emisor "};
        // Element kinds start at 1; the empty first entry keeps the index equal to the kind.
        static const char* const elementos[] = {"",
                                                " Elemento Conducción ",
                                                " Elemento Válvula ",
                                                " Elemento Bomba ",
                                                " Elemento Sin Característica ",
                                                " Elemento Gotero "};
        const Pisada p = Pisa(x, y, xp, yp);
        std::string consejo;
        if (p.nodo) {
            consejo = std::string(nodos[p.tipoNodo]) + Id(p.tipoNodo, p.nodo) + " ";
        } else if (p.elemento) {
            std::string id;
            ConElemento(r, p.tipoElemento, p.elemento, [&](const auto& el) { id = el.Id.Recortado(); });
            consejo = std::string(elementos[p.tipoElemento]) + id + " ";
        }
        // Also called with an empty text when nothing lies under the pointer, so that the previous
        // tip does not stay.
        enlaces.Consejo(consejo);
    }
    // boton is tested here as a set of bits, since other buttons may be held as well. The return
    // below leaves the size text in the status line instead of the coordinates.
    if (ZoomEnCurso && (boton & 1)) {
        XFinZoom = x;
        YFinZoom = y;
        if (enlaces.AjustaCaja) enlaces.AjustaCaja(XInicioZoom, YInicioZoom, XFinZoom, YFinZoom);
        Ui().TextoEstado("Tamaño seleccionado: " +
                         formato::Entero(static_cast<long long>(std::fabs(XFinZoom - XInicioZoom))) + " x " +
                         formato::Entero(static_cast<long long>(std::fabs(YFinZoom - YInicioZoom))));
        Refresca();
        return;
    }
    // Several outlines can be active at once; gathering their changes gives one refresh per move
    // instead of one for each.
    bool cambia = false;
    if (ArrastrandoCaja) {
        XArrastre = x;
        YArrastre = y;
        cambia = true;
    }
    if (SeleccionEnCurso) {
        e.XFinRectangulo = x;
        e.YFinRectangulo = y;
        cambia = true;
    }
    if (modo() == modo::SeleccionIrregular && !VerticesSeleccion.empty()) {
        // From now on there is a real end for the line to the pointer, and DibujaBandas may draw
        // it.
        PrimeraRayaSeleccion = false;
        XFinRayaSeleccion = x;
        YFinRayaSeleccion = y;
        cambia = true;
    }
    if (e.EstaElementoIniciado) {
        XFinRaya = x;
        YFinRaya = y;
        cambia = true;
    }
    if (cambia) Refresca();
    // The prompt replaces the coordinates for as long as the emitter waits for its node.
    if (e.EstaEmisorPendiente == 1)
        Ui().TextoEstado("Nodo emisor ya creado. Seleccione el nodo inicial");
    else
        Ui().TextoEstado(" ( " + formato::Corto(Trunca3(x)) + "   ,   " + formato::Corto(Trunca3(y)) + " )");
    Ui().Progreso(0, 0);
    if (!ZoomEnCurso && e.EstaEmisorPendiente != 1 && enlaces.PonPuntero)
        enlaces.PonPuntero(SeleccionEnCurso ? Puntero::Normal : PunteroDeModo(modo()));
}

// Refused positions are dealt with first, then the drags in progress (box, zoom, rectangle), and
// only then the click itself. A drag must finish before the click code runs, or ending it would
// also place a node.
void EditorMapa::RatonArriba(float x, float y, int boton, int mays, Suelta donde) {
    // A negative point is off the map: nothing ends or is put there.
    if (x < 0 || y < 0) {
        Ui().Pita();
        // The release is refused, but the button is up: every drag in progress
        // ends as if it had not begun (the box back where it was, no rectangle,
        // no zoom), or its outline would follow the pointer with no button down
        // and the next click finish it there.
        const bool arrastre = ArrastrandoCaja || SeleccionEnCurso || ZoomEnCurso;
        ArrastrandoCaja = false;
        if (SeleccionEnCurso) {
            SeleccionEnCurso = false;
            EstadoPrograma& e = estado();
            // With both corners equal the rectangle contains no point, as
            // EstamosDentroDeLaSeleccion uses strict comparisons.
            e.XFinRectangulo = e.XInicioRectangulo;
            e.YFinRectangulo = e.YInicioRectangulo;
        }
        if (ZoomEnCurso) {
            ZoomEnCurso = false;
            XFinZoom = XInicioZoom;
            YFinZoom = YInicioZoom;
        }
        if (arrastre) Dibuja();
        return;
    }
    // Off the picture on any other side lies a part of the map out of sight
    // or none: the box is not dropped there and nothing is placed there. A
    // zoom box or a selection rectangle, whose outline stopped at the
    // window's edge, ends there.
    if (donde == Suelta::Fuera && !(modo() == modo::Zoom && ZoomEnCurso) &&
        !(modo() == modo::Seleccion && SeleccionEnCurso)) {
        Ui().Pita();
        if (ArrastrandoCaja) {
            ArrastrandoCaja = false;
            Dibuja();
        }
        return;
    }
    // Cut to three decimals before anything is stored. The creation functions take their position
    // from these fields, not from the arguments.
    xreal = Trunca3(x);
    yreal = Trunca3(y);
    if (ArrastrandoCaja) {
        ArrastrandoCaja = false;
        SueltaCaja(xreal, yreal);
        return;
    }
    if (modo() == modo::Zoom && ZoomEnCurso) {
        ZoomEnCurso = false;
        // The state is saved while the old view is still in place, before the hook changes it.
        if (enlaces.GuardaEstado) enlaces.GuardaEstado("Zoom Aumentar");
        if (enlaces.RealizaZoom) enlaces.RealizaZoom(XInicioZoom, YInicioZoom, XFinZoom, YFinZoom);
        // Collapsed after use, so that the finished box leaves no size behind.
        XFinZoom = XInicioZoom;
        YFinZoom = YInicioZoom;
        Refresca();
        return;
    }
    if (modo() == modo::Seleccion && SeleccionEnCurso) {
        CompletaSeleccionRectangulo();
        return;
    }
    // The press has already done its work, for instance removing a selection, so its release must
    // not also create a node.
    if (pulsacionConsumida_ || modo() == modo::SeleccionIrregular) return;
    // The left and bottom edges of the map (X or Y 0, where the border pulls
    // a click in) are no place for a comment or an emitter: their dialogs
    // would refuse the point and keep the user there.
    const bool enBordeCero = xreal <= 0 || yreal <= 0;
    // Handled before looking at what was struck, so a comment can be placed on top of a node or an
    // element.
    if (modo() == modo::Comentario) {
        if (enBordeCero)
            Ui().Pita();
        else if (enlaces.PonComentario)
            enlaces.PonComentario(xreal, yreal);
        return;
    }
    // Creation needs empty ground, the left button, none of the low three bits of mays and an
    // active mode. In the other cases only a struck node, or a struck element in delete mode, has
    // something to do.
    if (NodoPulsado || ElementoPulsado || boton != 1 || (mays & 7) || modo() == modo::Ninguno) {
        if (NodoPulsado) {
            pon_elementos(boton);
        } else if (ElementoPulsado && modo() == modo::Borrar) {
            borraelemento(red().TipoElementoActual, ElementoPulsado);
            Dibuja();
        }
    } else if (modo() == modo::Emisor && enBordeCero) {
        Ui().Pita();
    } else {
        CreaNodoSegunModo(modo());
    }
    // Raised when the lateral form is refused, on an intermediate point or on the end node. Both
    // paths come back through here, so the unfinished drawing is dropped in one place.
    if (EstaGoteroCancelado) {
        EstaGoteroCancelado = false;
        estado().EstaElementoIniciado = false;
        FinDibujo();
        Dibuja();
    }
}

void EditorMapa::DobleClic(float x, float y, float xp, float yp) {
    // Inside a selection the preceding press returned early and left nothing struck, so the hit
    // test is repeated here. Elsewhere the result of RatonAbajo is still valid. The hooks get 2 in
    // the first case and 1 in the second.
    const Red& r = red();
    if (HayAlgoSeleccionado() &&
        (EstamosDentroDeLaSeleccion(xp, yp) || EstaDentroDeLaSeleccionIrregular(xp, yp))) {
        const Pisada p = Pisa(x, y, xp, yp);
        NodoPulsado = p.nodo;
        if (NodoPulsado) {
            red().TipoNodoActual = p.tipoNodo;
            if (enlaces.AbreNodo) enlaces.AbreNodo(2, p.tipoNodo, NodoPulsado);
            return;
        }
        ElementoPulsado = p.elemento;
        if (ElementoPulsado) {
            red().TipoElementoActual = p.tipoElemento;
            if (enlaces.AbreElemento) enlaces.AbreElemento(2, p.tipoElemento, ElementoPulsado);
        }
        return;
    }
    if (NodoPulsado) {
        if (enlaces.AbreNodo) enlaces.AbreNodo(1, r.TipoNodoActual, NodoPulsado);
    } else if (ElementoPulsado) {
        if (enlaces.AbreElemento) enlaces.AbreElemento(1, r.TipoElementoActual, ElementoPulsado);
    }
}

// ---------------------------------------------------------------- a node clicked in a mode

void EditorMapa::pon_elementos(int) {
    // What a click on an existing node means in each mode. Modes that place nodes reach the
    // default and do nothing, so a new node is not put on top of the one clicked.
    Red& r = red();
    const int tipo = r.TipoNodoActual;
    switch (modo()) {
    case modo::Conduccion:
    case modo::Bomba:
    case modo::Valvula:
    case modo::Elesk:
    case modo::Gotero:
        return poner_tuberia();
    case modo::Borrar:
        if (tipo == CodigoTipoNodo::Emisor) {
            // Nothing between the press and this point guarantees that the index still names a
            // live emitter, so both the array and the count are checked.
            if (!r.Emisores.Valido(NodoPulsado) || NodoPulsado > r.NumEmisores) return;
            Ui().Pita();
            if (Ui().Pregunta("¿Realmente desea eliminar el emisor " + Id(8, NodoPulsado) + "?", "Ombrex",
                              Botones::AceptarCancelar, Icono::Aviso) != Respuesta::Aceptar)
                return;
            if (enlaces.GuardaEstado) enlaces.GuardaEstado("Eliminar Nodo Emisor");
            // An emitter is removed through its pipe's index, not its own. Other node types go to
            // borranodo, which asks its own question.
            emisor::Borrar_Emisor(r.Emisores[NodoPulsado].IndConduccion, r);
            estado().ModoResultados = 0;
            Dibuja();
            return;
        }
        return borranodo(tipo, NodoPulsado);
    case modo::Emisor:
        return poner_emisor();
    case modo::AbrirCerrar:
        if (enlaces.AbreCierraHidrante) enlaces.AbreCierraHidrante(tipo, NodoPulsado);
        return;
    case modo::Probabilidad:
        if (enlaces.CambiaProbabilidad) enlaces.CambiaProbabilidad(tipo, NodoPulsado);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- creation

void EditorMapa::CreaNodoSegunModo(int m) {
    // Called for a left click on empty ground. In pipe and lateral modes it adds an intermediate
    // point to the drawing. Pumps, valves and Elesk elements have no such points, so their modes
    // reach the default and the click has no effect.
    estado().ModoResultados = 0;
    switch (m) {
    case modo::Conduccion:
        return crea_nodo_polilinea_tuberia();
    case modo::NodoUnion:
        return crea_nodo_union();
    case modo::Gotero:
        return crea_nodo_polilinea_gotero();
    case modo::Emisor:
        if (enlaces.CreaEmisor) {
            enlaces.CreaEmisor(xreal, yreal);
            EstadoPrograma& e = estado();
            // The hook may leave the emitter without a pipe. Its index, the last one, is kept in
            // final so that poner_emisor can check later that it is still the same emitter.
            if (e.EstaEmisorPendiente == 1) {
                // The map's half of the waiting emitter: its rubber band from the point.
                final = red().NumEmisores;
                TipoNodoFinalNuevo = CodigoTipoNodo::Emisor;
                XInicioRaya = XFinRaya = xreal;
                YInicioRaya = YFinRaya = yreal;
                e.EstaElementoIniciado = true;
            }
        }
        return;
    case modo::PresionRegulada:
    case modo::ConsumoConocido:
    case modo::DobleCondicion:
    case modo::SinCondicion:
    case modo::Hidrante:
    case modo::Balsa:
    case modo::Embalse:
        if (enlaces.CreaNodo) enlaces.CreaNodo(m, xreal, yreal);
        return;
    default:
        return;
    }
}

void EditorMapa::crea_nodo_union() {
    // With MaxNodosUnion = 100, the 99th junction is still created (98 + 1 is below 100) and the
    // next one is refused.
    Red& r = red();
    // The map creates at most MaxNodosUnion - 1 junctions.
    if (r.NumNodosUnion + 1 >= r.MaxNodosUnion || !r.NodosUnion.Valido(r.NumNodosUnion + 1)) {
        Ui().Pita();
        return;
    }
    // Taken after the refusals and before the first change, so a refused click leaves no empty
    // undo point.
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Creación de Nodo de Unión");
    const int n = r.NumNodosUnion + 1;
    RegNodoUnion nodo = RegistroVacio<RegNodoUnion>();
    nodo.X = xreal;
    nodo.Y = yreal;
    nodo.Cota = ajustes().DefCota;
    nodo.Comentario = "Unión";
    int contador = 0;
    // The free identifier is looked for while the new record is still outside the network, so it
    // cannot collide with itself.
    nodo.Id = ficheros::IdNodoLibre(ajustes().PrEti[0].Recortado(), contador, r);
    // The record is stored complete and the count raised afterwards, so the count does not cover
    // an unfinished junction.
    r.NodosUnion[n] = std::move(nodo);
    r.NumNodosUnion = n;
    if (enlaces.PintaNodoNuevo) enlaces.PintaNodoNuevo(CodigoTipoNodo::NodoUnion, n);
}

void EditorMapa::crea_nodo_polilinea_tuberia() {
    // inicio is 0 until a start node has been clicked; a point without one belongs to no drawing
    // and is ignored without a beep.
    if (inicio == 0) return;
    EstadoPrograma& e = estado();
    if (e.NumVerticesNuevos >= red().MaxVertices) {
        Ui().Pita();
        return;
    }
    const int n = e.NumVerticesNuevos + 1;
    // Grown one place at a time and only when needed, keeping the points already placed.
    if (e.VerticesNuevos.Ultimo() < n) e.VerticesNuevos.RedimensionaConservando(n);
    e.VerticesNuevos[n] = {xreal, yreal, ajustes().DefCota};
    e.NumVerticesNuevos = n;
    // The band to the pointer now hangs from the new point; DibujaBandas draws the earlier
    // stretches from the stored vertices.
    XInicioRaya = xreal;
    YInicioRaya = yreal;
    Refresca();
}

void EditorMapa::crea_nodo_polilinea_gotero() {
    // Follows the pipe version, but the form stores the point, so only the band's origin is
    // updated here.
    if (inicio == 0) return;
    EstadoPrograma& e = estado();
    if (e.NumSubNodosNuevos >= red().MaxVertices) {
        Ui().Pita();
        return;
    }
    // The lateral's points and stretches are the lateral form's (its own unit).
    if (!enlaces.FormularioSubnodo || !enlaces.FormularioSubnodo(1)) {
        // A missing or cancelled form drops the whole lateral, not just this point; RatonArriba
        // sees the flag and ends the drawing.
        EstaGoteroCancelado = true;
        return;
    }
    XInicioRaya = xreal;
    YInicioRaya = yreal;
    Refresca();
}

void EditorMapa::poner_tuberia() {
    // The first call fixes the start node and returns; the second takes the clicked node as the
    // end and creates the element. An emitter is refused at either end.
    Red& r = red();
    EstadoPrograma& e = estado();
    if (r.TipoNodoActual == CodigoTipoNodo::Emisor) {
        Ui().Pita();
        return;
    }
    e.ModoResultados = 0;
    // A drawing dropped elsewhere (a command that cancels it) starts again here.
    if (inicio == 0 || !e.EstaElementoIniciado) {
        // The lateral's own start can refuse, and then no start node is recorded and the next
        // click begins again.
        if (modo() == modo::Gotero && enlaces.EmpiezaGotero && !enlaces.EmpiezaGotero()) return;
        IndNodoInicialNuevo = inicio = NodoPulsado;
        TipoNodoInicialNuevo = r.TipoNodoActual;
        XInicioRaya = XFinRaya = noveda::XNodo(TipoNodoInicialNuevo, inicio, r);
        YInicioRaya = YFinRaya = noveda::YNodo(TipoNodoInicialNuevo, inicio, r);
        // Identifier and position are remembered along with the index, for LocalizaInicio to
        // recognise the node at the second click.
        idInicio_ = noveda::IdNodo(TipoNodoInicialNuevo, inicio, r);
        xInicio_ = XInicioRaya;
        yInicio_ = YInicioRaya;
        e.EstaElementoIniciado = true;
        return;
    }
    // Cleared before the checks, so none of the exits below leaves the rubber band following the
    // pointer.
    e.EstaElementoIniciado = false;
    // The start node is known by what it is, not by its place in its array,
    // which an edit in between may have given to another node or to none.
    if (!LocalizaInicio()) {
        Ui().Pita();
        MsgBox("El nodo inicial del elemento ya no existe. Seleccione de nuevo el nodo inicial.");
        if (enlaces.PonPuntero) enlaces.PonPuntero(Puntero::Normal);
        FinDibujo();
        Dibuja();
        return;
    }
    IndNodoFinalNuevo = NodoPulsado;
    TipoNodoFinalNuevo = r.TipoNodoActual;
    if (enlaces.PonPuntero) enlaces.PonPuntero(Puntero::Normal);
    if (modo() == modo::Gotero && (!enlaces.FormularioSubnodo || !enlaces.FormularioSubnodo(2))) {
        EstaGoteroCancelado = true;
        return;
    }
    // Two nodes can be joined by one element at most, and an element cannot start and end at the
    // same node. Both cases beep, and the drawing is dropped as if it had ended.
    if (NETS::CuentaElementosEntreNodos(TipoNodoInicialNuevo, IndNodoInicialNuevo, TipoNodoFinalNuevo,
                                        IndNodoFinalNuevo, r) > 0 ||
        (TipoNodoInicialNuevo == TipoNodoFinalNuevo && IndNodoInicialNuevo == IndNodoFinalNuevo))
        Ui().Pita();
    else
        creaelemento();
    Dibuja();
    // Must come after creaelemento, which still reads the placed vertices and both ends.
    FinDibujo();
}

bool EditorMapa::LocalizaInicio() {
    // Finds the start node again at the second click. If an edit has moved it from index 5 to 4,
    // the check of 5 fails, the search finds 4 and both start indices are corrected. False means
    // that it is gone or cannot be told apart.
    const Red& r = red();
    const int t = TipoNodoInicialNuevo;
    // Exact float comparison is intended: the remembered values came from the same functions, so a
    // node that has not been moved gives the same numbers.
    auto es = [&](int i) {
        return i >= 1 && i <= Module3::NumNodosDeTipo(t, r) && noveda::IdNodo(t, i, r) == idInicio_ &&
               noveda::XNodo(t, i, r) == xInicio_ && noveda::YNodo(t, i, r) == yInicio_;
    };
    if (es(inicio)) return true;
    int hallado = 0;
    for (int i = 1; i <= Module3::NumNodosDeTipo(t, r); ++i)
        if (es(i)) {
            if (hallado) return false; // two alike: neither is surely the one clicked
            hallado = i;
        }
    if (!hallado) return false;
    IndNodoInicialNuevo = inicio = hallado;
    return true;
}

void EditorMapa::FinDibujo() {
    // A zero inicio means that no drawing is open. EstaElementoIniciado is left to the callers,
    // some of which have cleared it already.
    inicio = final = 0;
    estado().NumVerticesNuevos = 0;
    estado().NumSubNodosNuevos = 0;
}

// Gathers what the creation dialog needs without changing the network: both ends, length and a
// proposed identifier. The element exists only if the hook creates it.
NuevoElementoMapa EditorMapa::NuevoElemento(int tipo) const {
    const Red& r = red();
    const EstadoPrograma& e = estado();
    NuevoElementoMapa n;
    n.Tipo = tipo;
    n.TipoNodoInicial = TipoNodoInicialNuevo;
    n.IndNodoInicial = IndNodoInicialNuevo;
    n.IdNodoInicial = Id(TipoNodoInicialNuevo, IndNodoInicialNuevo);
    n.TipoNodoFinal = TipoNodoFinalNuevo;
    n.IndNodoFinal = IndNodoFinalNuevo;
    n.IdNodoFinal = Id(TipoNodoFinalNuevo, IndNodoFinalNuevo);
    if (tipo == CodigoTipoElemento::Conduccion)
        for (int k = 1; k <= e.NumVerticesNuevos && k <= e.VerticesNuevos.Ultimo(); ++k)
            n.Vertices.push_back(e.VerticesNuevos[k]);
    // -1 instead of an index, as the element is not in the network yet; the program state is
    // passed along because the placed vertices are still there.
    n.Longitud = noveda::LongitudElemento(-1, n.TipoNodoInicial, n.IndNodoInicial, n.TipoNodoFinal,
                                          n.IndNodoFinal, r, e);
    int contador = 0;
    // Position of the identifier prefix in the settings: 10 for valves, 11 for pumps, 12 for
    // laterals, 9 for pipes. Elesk elements also come out as 9, but the next statement gives them
    // the fixed prefix ESK.
    const int prefijo = tipo == CodigoTipoElemento::ValvulaRegulacion ? 10
                        : tipo == CodigoTipoElemento::Bomba           ? 11
                        : tipo == CodigoTipoElemento::ConsumoEnRuta   ? 12
                                                                      : 9;
    const std::string p = tipo == CodigoTipoElemento::Elesk
                              ? std::string("ESK")
                              : ajustes().PrEti[static_cast<std::size_t>(prefijo)].Recortado();
    n.IdPropuesto = ficheros::IdElementoLibre(p, contador, r);
    return n;
}

void EditorMapa::creaelemento() {
    // Runs once both ends are known and checked. Pipes are the only kind with two ways: the dialog
    // when ApertAutom is 1 and its hook is set, otherwise directly with default data.
    switch (modo()) {
    case modo::Bomba:
        if (enlaces.CreaElemento) enlaces.CreaElemento(NuevoElemento(CodigoTipoElemento::Bomba));
        return;
    case modo::Valvula:
        if (enlaces.CreaElemento) enlaces.CreaElemento(NuevoElemento(CodigoTipoElemento::ValvulaRegulacion));
        return;
    case modo::Elesk:
        if (enlaces.CreaElemento) enlaces.CreaElemento(NuevoElemento(CodigoTipoElemento::Elesk));
        return;
    case modo::Gotero:
        if (enlaces.CreaGotero) enlaces.CreaGotero(NuevoElemento(CodigoTipoElemento::ConsumoEnRuta));
        return;
    case modo::Conduccion:
        if (ajustes().ApertAutom == 1 && enlaces.CreaElemento)
            enlaces.CreaElemento(NuevoElemento(CodigoTipoElemento::Conduccion));
        else
            creatubo_directo();
        return;
    default:
        return;
    }
}

void EditorMapa::creatubo_directo() {
    Red& r = red();
    const EstadoPrograma& e = estado();
    // Room is checked by the configured maximum and by the array itself, before the undo point and
    // before any change.
    if (r.NumConducciones >= r.MaxConducciones || !r.Conducciones.Valido(r.NumConducciones + 1)) {
        Ui().Pita();
        NETS::AvisoCapacidad(r.MaxConducciones, NETS::PluralElemento(CodigoTipoElemento::Conduccion));
        return;
    }
    // Without its own undo point, "Deshacer" would take back the edit before
    // the pipe as well, and the pipe with it.
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Creación de Conducción");
    const int n = r.NumConducciones + 1;
    RegConduccion c = RegistroVacio<RegConduccion>();
    int contador = 0;
    c.Id = ficheros::IdElementoLibre(ajustes().PrEti[9].Recortado(), contador, r);
    c.Comentario = "=";
    c.TipoNodoInicial = static_cast<std::int16_t>(TipoNodoInicialNuevo);
    c.IndNodoInicial = static_cast<std::int16_t>(IndNodoInicialNuevo);
    c.TipoNodoFinal = static_cast<std::int16_t>(TipoNodoFinalNuevo);
    c.IndNodoFinal = static_cast<std::int16_t>(IndNodoFinalNuevo);
    c.Anotacion = c.Anotacion2 = MarcaAnotacionNodo;
    c.TipoVálvula = "<Ninguna>"; // the head entry of the valve-type list: no valve
    // The count is limited to what the array really holds, and the pipe's own array is sized from
    // it before copying, so the count and the array agree.
    c.NumVertices = static_cast<std::int16_t>(std::min(e.NumVerticesNuevos, e.VerticesNuevos.Ultimo()));
    c.Vertices.Redimensiona(c.NumVertices);
    for (int k = 1; k <= c.NumVertices; ++k)
        c.Vertices[k] = e.VerticesNuevos[k];
    // Works on the local record, so it has to come before the move below; after that c must not be
    // read any more.
    DatosTuberiaNueva(c, n, r);
    r.Conducciones[n] = std::move(c);
    r.NumConducciones = n;
    // Measured last because the pipe is looked up by its index n, which is valid only once the
    // record is stored and counted.
    r.Conducciones[n].Longitud = noveda::LongitudElemento(n, TipoNodoInicialNuevo, IndNodoInicialNuevo,
                                                          TipoNodoFinalNuevo, IndNodoFinalNuevo, r, e);
}

void EditorMapa::poner_emisor() {
    Red& r = red();
    EstadoPrograma& e = estado();
    // Needs an emitter waiting for its pipe and a start node that is not itself an emitter. A
    // refusal here keeps the emitter waiting for another click.
    if (e.EstaEmisorPendiente != 1 || r.TipoNodoActual == CodigoTipoNodo::Emisor) {
        Ui().Pita();
        return;
    }
    // The waiting emitter is the last one and has no pipe yet; anything else
    // means it went meanwhile, and its pipe would be given to another.
    if (final < 1 || final != r.NumEmisores || !r.Emisores.Valido(final) || r.Emisores[final].IndConduccion != 0) {
        Ui().Pita();
        e.EstaEmisorPendiente = 0;
        e.EstaElementoIniciado = false;
        inicio = final = 0;
        Dibuja();
        return;
    }
    inicio = NodoPulsado;
    TipoNodoInicialNuevo = r.TipoNodoActual;
    IndNodoInicialNuevo = NodoPulsado;
    // Both flags go before the hook runs, so the map no longer counts this emitter as waiting
    // while its pipe is being created.
    e.EstaElementoIniciado = false;
    e.EstaEmisorPendiente = 0;
    if (enlaces.CreaPipaEmisor) enlaces.CreaPipaEmisor(TipoNodoInicialNuevo, IndNodoInicialNuevo, final);
    // Also ends this drawing for DibujaBandas and poner_tuberia, which take a non-zero inicio as a
    // start node.
    inicio = final = 0;
    Dibuja();
}

void EditorMapa::CancelaCreacion() {
    // Forgets the drawing without repainting; the caller decides when the map is drawn again.
    FinDibujo();
    estado().EstaElementoIniciado = false;
}

void EditorMapa::Reinicia() {
    // Resets the editor's own fields and the open drawing. The network's selection lists and the
    // rectangle corners in the program state are not touched, and nothing is repainted.
    CancelaCreacion();
    caja = {};
    CajaVisible = ArrastrandoCaja = RedibujaExtremos = PegadoEnCurso = false;
    SeleccionEnCurso = ZoomEnCurso = false;
    VerticesSeleccion.clear();
    NodoPulsado = ElementoPulsado = 0;
}

// ---------------------------------------------------------------- deletion

void EditorMapa::borranodo(int tipo, int cual) {
    Red& r = red();
    // Types 0 to 7 only. Type 8, the emitter, goes with its pipe and is handled by pon_elementos
    // and borraelemento.
    if (tipo < 0 || tipo > 7 || cual < 1 || cual > Module3::NumNodosDeTipo(tipo)) return;
    // A node still joined to elements is refused, as those elements would be left without an end.
    // One element gives the singular message; with three it reads "pues tiene 3 elementos
    // adyacentes".
    const int n = NETS::CuentaElementosDeNodo(tipo, cual, r);
    if (n > 0) {
        Ui().Pita();
        MsgBox("No se puede borrar este nodo, \n\r" +
               (n == 1 ? std::string("pues tiene un elemento adyacente")
                       : "pues tiene " + formato::Entero(n) + " elementos adyacentes"));
        return;
    }
    Ui().Pita();
    if (Ui().Pregunta("¿Realmente desea eliminar el nodo " + Id(tipo, cual) + "?", "Ombrex",
                      Botones::AceptarCancelar, Icono::Aviso) != Respuesta::Aceptar)
        return;
    // After the question and before the first change: a cancelled deletion leaves no undo point,
    // and a confirmed one can be taken back whole.
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Eliminar Nodo");
    // Runs while the node is still in its array; only then is the node itself removed.
    Nodos::ActualizaIndiceNodosElementos(tipo, cual, r);
    Nodos::borranodoviejo(tipo, cual, r);
    estado().ModoResultados = 0;
    Dibuja();
}

void EditorMapa::borraelemento(int tipo, int cual) {
    Red& r = red();
    std::string id;
    // Set when the pipe ends in an emitter. Deleting such a pipe is presented as deleting the
    // emitter, in the question and in the name of the undo point.
    bool emisorPropio = false;
    if (!ConElemento(r, tipo, cual, [&](const auto& x) {
            id = x.Id.Recortado();
            // Only the element type that has vertices, the pipe, compiles this test; for the
            // others the flag stays false.
            if constexpr (requires { x.Vertices; }) emisorPropio = x.TipoNodoFinal == CodigoTipoNodo::Emisor;
        }))
        return;
    int num = 0;
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        num = r.NumConducciones;
        break;
    case CodigoTipoElemento::ValvulaRegulacion:
        num = r.NumValvulasRegulacion;
        break;
    case CodigoTipoElemento::Bomba:
        num = r.NumBombas;
        break;
    case CodigoTipoElemento::Elesk:
        num = r.NumElesks;
        break;
    case CodigoTipoElemento::ConsumoEnRuta:
        num = r.NumConsumosEnRuta;
        break;
    default:
        return;
    }
    // An array may have more places than elements in use, so a valid place beyond the count is
    // rejected here.
    if (cual > num) return;
    std::string pregunta, accion;
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        pregunta = (emisorPropio ? "¿Realmente desea eliminar el emisor "
                                 : "¿Realmente desea eliminar el elemento ") +
                   id + "?";
        accion = emisorPropio ? "Eliminar Nodo Emisor" : "Eliminar Conducción";
        break;
    case CodigoTipoElemento::ValvulaRegulacion:
        pregunta = "¿Realmente desea eliminar la válvula " + id + "?";
        accion = "Eliminar Válvula";
        break;
    case CodigoTipoElemento::Bomba:
        pregunta = "¿Realmente desea eliminar la bomba " + id + "?";
        accion = "Eliminar Bomba";
        break;
    case CodigoTipoElemento::Elesk:
        pregunta = "¿Realmente desea eliminar el elemento " + id + "?";
        accion = "Eliminar Elemento Sin Característica Pasiva";
        break;
    default:
        pregunta = "¿Realmente desea eliminar este gotero ? ";
        accion = "Eliminar Gotero";
        break;
    }
    Ui().Pita();
    if (Ui().Pregunta(pregunta, "Ombrex", Botones::AceptarCancelar, Icono::Aviso) != Respuesta::Aceptar)
        return;
    // The caller repaints: RatonArriba draws the map after this function returns, also when the
    // question was cancelled.
    if (enlaces.GuardaEstado) enlaces.GuardaEstado(accion);
    // The result colours of the elements left stay shown.
    Module3::BorraElementosSeleccion(tipo, cual, r);
}

// ---------------------------------------------------------------- selection

void EditorMapa::SeleccionaNada() {
    // Acts on the network only; the box and the rectangle stay. QuitaSeleccion is the one that
    // resets those too.
    noveda::SeleccionaNada(red());
}

void EditorMapa::QuitaSeleccion() {
    // Undoes the selection on both sides: the marks and lists in the network, and the box, the
    // rectangle and the copy menus here.
    Red& r = red();
    EstadoPrograma& e = estado();
    noveda::QuitaSeleccion(r);
    // An empty rectangle contains no point, so later presses in the old area are no longer taken
    // as inside the selection.
    e.XFinRectangulo = e.XInicioRectangulo;
    e.YFinRectangulo = e.YInicioRectangulo;
    caja = {};
    CajaVisible = false;
    ArrastrandoCaja = false;
    RedibujaExtremos = CajaDeRectangulo = false;
    if (enlaces.MenusCopia) enlaces.MenusCopia(false, false);
    PegadoEnCurso = false;
    Dibuja();
}

bool EditorMapa::EstamosDentroDeLaSeleccion(float x, float y) const {
    // The corners may come in any order, depending on which way the user dragged. The edges do not
    // count as inside.
    const EstadoPrograma& e = estado();
    return std::min(e.XInicioRectangulo, e.XFinRectangulo) < x &&
           x < std::max(e.XInicioRectangulo, e.XFinRectangulo) &&
           std::min(e.YInicioRectangulo, e.YFinRectangulo) < y &&
           y < std::max(e.YInicioRectangulo, e.YFinRectangulo);
}

bool EditorMapa::HayAlgoSeleccionado() const {
    return red().NumNodosSeleccionados > 0 || red().NumElementosSeleccionados > 0;
}

// Segments that only touch do not count as crossing. For (0, 0)–(2, 2) against (0, 2)–(2, 0), d1 =
// -4, d2 = 4, d3 = 4 and d4 = -4, so they cross. An end lying on the other line gives a 0 and the
// result is false.
bool EditorMapa::HayCorteDeSegmentos(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                     float y4) {
    // Proper crossing by orientations: each segment's ends lie strictly on
    // both sides of the other's line (vertical segments included).
    const double d1 = Orientacion(x3, y3, x4, y4, x1, y1), d2 = Orientacion(x3, y3, x4, y4, x2, y2);
    const double d3 = Orientacion(x1, y1, x2, y2, x3, y3), d4 = Orientacion(x1, y1, x2, y2, x4, y4);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool EditorMapa::EstaDentroDeLaSeleccionIrregular(float x, float y) const {
    // Even-odd rule with a horizontal ray.
    const auto& v = VerticesSeleccion;
    // Fewer than three vertices enclose nothing. The test also protects v.size() - 1 below, which
    // would wrap round on an empty list.
    if (v.size() < 3) return false;
    bool dentro = false;
    // j is the vertex before i and starts at the last one, so the side that closes the polygon is
    // tested too.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // The first comparison drops horizontal sides, so the divisor is never 0. For the point
        // (5, 5) in the square (0, 0), (10, 0), (10, 10), (0, 10), only the side at X = 10 lies to
        // the right: one toggle, inside.
        if ((v[i].Y > y) != (v[j].Y > y) && x < (v[j].X - v[i].X) * (y - v[i].Y) / (v[j].Y - v[i].Y) + v[i].X)
            dentro = !dentro;
    }
    return dentro;
}

void EditorMapa::EmpiezaPoligono() {
    // PrimeraRayaSeleccion stays true until the pointer moves after the first vertex, which keeps
    // a line with no real end from being drawn.
    VerticesSeleccion.clear();
    PrimeraRayaSeleccion = true;
    XFinRayaSeleccion = YFinRayaSeleccion = 0;
}

void EditorMapa::AnadeVerticePoligono(float x, float y) {
    // At the limit the vertex is refused, but those already placed remain and the polygon can
    // still be closed.
    if (static_cast<int>(VerticesSeleccion.size()) >= red().MaxVerticesSeleccion) {
        MsgBox("Se ha superado el número máximo de vértices de la selección múltiple.\n\r"
               "Puede modificar este número en el archivo ombrex.ini\n\r"
               "Pulse el botón derecho para cerrar la selección.",
               Icono::Ninguno);
        return;
    }
    VerticesSeleccion.push_back({x, y});
    Refresca();
}

void EditorMapa::CierraPoligono() {
    Llama(enlaces.SueltaBotonesEdicion);
    PoligonoPulsado = false;
    NodoPulsado = ElementoPulsado = 0;
    // One or two vertices have no area: they are thrown away without running a selection.
    if (VerticesSeleccion.size() <= 2) {
        VerticesSeleccion.clear();
        Dibuja();
        return;
    }
    estado().ModoMapa = modo::Ninguno;
    PrimeraRayaSeleccion = true;
    ConservaPoligono = true;
    EstableceSeleccionIrregular();
    ConservaPoligono = false;
    // A polygon that caught no node is not kept on the map; with at least one it stays as the
    // outline of the selection.
    if (red().NumNodosSeleccionados == 0) {
        VerticesSeleccion.clear();
        Dibuja();
    }
}

void EditorMapa::EstableceSeleccionIrregular() {
    // Selects in two passes. The first marks the nodes inside and records them in dentro; the
    // second picks the elements from that record, so the nodes must be complete before it starts.
    Red& r = red();
    noveda::QuitaSeleccion(r);
    CajaDeRectangulo = false;
    const auto& v = VerticesSeleccion;
    std::array<std::vector<char>, 9> dentro;
    edicion::CadaArregloNodos(r, [&](auto& a, int& num, auto&, int tipo) {
        auto& d = dentro[static_cast<std::size_t>(tipo)];
        // One place more than the count, so that the 1-based node index can be used directly.
        d.assign(static_cast<std::size_t>(std::max(num, 0)) + 1, 0);
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            if (!EstaDentroDeLaSeleccionIrregular(a[i].X, a[i].Y)) continue;
            d[static_cast<std::size_t>(i)] = 1;
            a[i].Seleccionado = 1;
            Nodos::AmpliaSeleccionDeNodos(tipo, i, r);
            // Node types that carry a pipe index bring that pipe into the selection, wherever its
            // other end lies.
            if constexpr (requires { a[i].IndConduccion; }) {
                const int p = a[i].IndConduccion;
                if (r.Conducciones.Valido(p)) {
                    r.Conducciones[p].Seleccionado = 1;
                    propele::AmpliaSeleccionDeElementos(CodigoTipoElemento::Conduccion, p, r);
                }
            }
        }
    });
    auto nodoDentro = [&](int tipo, int i) {
        if (tipo < 0 || tipo > 7) return false; // an emitter end is its pipe's, selected with the emitter
        const auto& d = dentro[static_cast<std::size_t>(tipo)];
        return i >= 1 && static_cast<std::size_t>(i) < d.size() && d[static_cast<std::size_t>(i)];
    };
    auto corta = [&](float x1, float y1, float x2, float y2) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            const auto& a = v[i];
            const auto& b = v[(i + 1) % v.size()];
            if (HayCorteDeSegmentos(x1, y1, x2, y2, a.X, a.Y, b.X, b.Y)) return true;
        }
        return false;
    };
    // Gathered first and appended later, because CadaElemento visits laterals right after pipes
    // and the selection lists want another order.
    std::vector<std::pair<int, int>> elegidos;
    CadaElemento(r, [&](int tipo, int i, const auto&, const Trazado& t) {
        // Already handled together with its emitter in the first pass; adding it here would put it
        // in the list twice.
        if (t.tf == CodigoTipoNodo::Emisor) return true;
        if (!nodoDentro(t.ti, t.ii) || !nodoDentro(t.tf, t.iff)) return true;
        // Having both ends inside is not enough: in a concave polygon a straight pipe can leave
        // and come back. Each stretch is tested against the polygon's sides, and one crossing
        // leaves the element out.
        const std::vector<PuntoMapa> l = Linea(r, t);
        for (std::size_t k = 0; k + 1 < l.size(); ++k)
            if (corta(l[k].X, l[k].Y, l[k + 1].X, l[k + 1].Y)) return true;
        elegidos.push_back({tipo, i});
        return true;
    });
    // Appended kind by kind: pipes, valves, pumps, elements without characteristic, laterals.
    for (int tipo : {1, 2, 3, 4, 5})
        for (auto [t, i] : elegidos)
            if (t == tipo) {
                ConElemento(r, t, i, [](auto& x) { x.Seleccionado = 1; });
                propele::AmpliaSeleccionDeElementos(t, i, r);
            }
    Dibuja();
}

void EditorMapa::CompletaSeleccionRectangulo() {
    // Turns the dragged rectangle into a box and a selection. The mode ends here, so another
    // rectangle needs the command again.
    EstadoPrograma& e = estado();
    e.ModoMapa = modo::Ninguno;
    SeleccionEnCurso = false;
    if (enlaces.PonPuntero) enlaces.PonPuntero(Puntero::Normal);
    // The corners are put in order whichever way the drag went: (10, 20) and (30, 40) give Left =
    // 10, Top = 40, and a Width and Height of 20.
    caja.Left = std::min(e.XInicioRectangulo, e.XFinRectangulo);
    caja.Top = std::max(e.YInicioRectangulo, e.YFinRectangulo);
    caja.Width = std::fabs(e.XFinRectangulo - e.XInicioRectangulo);
    caja.Height = std::fabs(e.YFinRectangulo - e.YInicioRectangulo);
    caja.ScaleLeft = caja.Left;
    caja.ScaleTop = caja.Top;
    caja.ScaleWidth = caja.Width;
    // Negative because Y falls from Top to the lower edge, while Height itself stays positive.
    caja.ScaleHeight = -caja.Height;
    e.XOrigenSeleccion = caja.Left;
    e.YOrigenSeleccion = caja.Top;
    CajaVisible = false;
    RedibujaExtremos = false;
    const bool hay = Module3::CompletaSeleccionRectangulo(red(), e);
    // Tells DibujaCaja to outline partly selected elements as well, which it does only for
    // rectangle selections.
    CajaDeRectangulo = hay;
    if (enlaces.MenusCopia) enlaces.MenusCopia(hay, hay);
    // Releasing the edit buttons can clear this flag, so it is saved before the hook and put back
    // afterwards.
    const bool individual = SeleccionIndividualPulsada;
    Llama(enlaces.SueltaBotonesEdicion);
    SeleccionIndividualPulsada = individual;
    if (!hay)
        QuitaSeleccion();
    else
        Refresca();
}

// ---------------------------------------------------------------- the box

void EditorMapa::SueltaCaja(float x, float y) {
    EstadoPrograma& e = estado();
    // Removes the grip distance to get the new corner. With the box at 100, gripped at 130 and
    // released at 150, left is 120 and dx is 20.
    const float left = x - DesfaseXSeleccion, top = y - DesfaseYSeleccion;
    const float dx = left - e.XOrigenSeleccion, dy = top - e.YOrigenSeleccion;
    // A press and release on the same spot is no move: it skips the undo point and does not mark
    // the network as modified.
    const bool mueve = dx != 0 || dy != 0;
    // A node inside the map is not carried out of it, where it would be lost
    // from sight and the extent could no longer be kept: the box goes back.
    if (mueve && SacaNodosDelMapa(dx, dy)) {
        Ui().Pita();
        Dibuja();
        return;
    }
    // Without its own undo point, "Deshacer" would take back the edit before
    // the move as well, and the move with it.
    if (mueve && enlaces.GuardaEstado) enlaces.GuardaEstado("Mover Selección");
    caja.Left = caja.ScaleLeft = left;
    caja.Top = caja.ScaleTop = top;
    // The rectangle follows its box, so that presses inside it still find the selection.
    e.XInicioRectangulo += dx;
    e.XFinRectangulo += dx;
    e.YInicioRectangulo += dy;
    e.YFinRectangulo += dy;
    if (mueve) {
        noveda::DesplazaNodosSeleccion(dx, dy, red());
        e.RedModificada = true;
    }
    // From now on DibujaCaja also outlines elements with one selected end, whose shape the move
    // has changed.
    RedibujaExtremos = true;
    Dibuja();
}

// Whether moving the selected nodes by (dx, dy) puts one that lies inside the
// map's extent outside it. A node already outside (a network read that way)
// does not count.
bool EditorMapa::SacaNodosDelMapa(float dx, float dy) const {
    // Without a hook that gives the extent there is no limit to check and the move is allowed.
    if (!enlaces.ExtensionMapa) return false;
    float xmax = 0, ymax = 0;
    enlaces.ExtensionMapa(xmax, ymax);
    auto dentro = [&](float x, float y) { return x >= 0 && x <= xmax && y >= 0 && y <= ymax; };
    const Red& r = red();
    // The list holds type and index in turn, two values per node, so half its size limits the
    // count.
    const int n = std::min<int>(r.NumNodosSeleccionados, static_cast<int>(r.NodosSeleccionados.size() / 2));
    for (int i = 1; i <= n; ++i) {
        const int t = TipoPar(r.NodosSeleccionados, i), k = IndicePar(r.NodosSeleccionados, i);
        const float x = noveda::XNodo(t, k, r), y = noveda::YNodo(t, k, r);
        // One node that would leave is enough to refuse the move. With xmax = 100, a node at X =
        // 95 moved by 10 is refused, while one already at 120 is ignored.
        if (dentro(x, y) && !dentro(x + dx, y + dy)) return true;
    }
    return false;
}

// ---------------------------------------------------------------- commands

void EditorMapa::Copiar() {
    Red& r = red();
    // Records where the box stands at the moment of copying, as the reference corner of the
    // selection.
    estado().XOrigenSeleccion = caja.Left;
    estado().YOrigenSeleccion = caja.Top;
    Llama(enlaces.PegarHabilitado);
    Module3::CopiaSeleccion(r.NodosSeleccionados, r.NumNodosSeleccionados, r.ElementosSeleccionados,
                            r.NumElementosSeleccionados, caja, r);
}

void EditorMapa::MueveSeleccionAlOrigen() {
    Red& r = red();
    const EstadoPrograma& e = estado();
    // The displacement is the distance from the recorded origin to the box's present corner:
    // origin 100 and corner 120 move the nodes 20 to the right.
    const float dx = caja.Left - e.XOrigenSeleccion, dy = caja.Top - e.YOrigenSeleccion;
    for (int i = 1; i <= r.NumNodosSeleccionados; ++i)
        noveda::DesplazaNodo(TipoPar(r.NodosSeleccionados, i), IndicePar(r.NodosSeleccionados, i), dx, dy, r);
    CajaVisible = false;
    if (enlaces.MenusCopia) enlaces.MenusCopia(false, false);
    Dibuja();
}

void EditorMapa::Cortar() {
    Red& r = red();
    estado().XOrigenSeleccion = caja.Left;
    estado().YOrigenSeleccion = caja.Top;
    Llama(enlaces.PegarHabilitado);
    // Saved before anything is removed, so that one undo brings the whole cut back.
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Cortar");
    Ui().Ocupado(true);
    Module3::CortaSeleccion(r.NodosSeleccionados, r.NumNodosSeleccionados, r.ElementosSeleccionados,
                            r.NumElementosSeleccionados, caja, r);
    Ui().Ocupado(false);
    estado().RedModificada = true;
    // The selection lists named nodes and elements that have just been removed, so they are
    // emptied before the next use.
    QuitaSeleccion();
    Llama(enlaces.PegarHabilitado);
}

bool EditorMapa::Pegar(float xDestino, float yDestino) {
    // Returns false with nothing changed when the paste is refused. Otherwise the copy lands with
    // its upper left corner at the target and its box visible, ready to be dragged.
    Red& r = red();
    EstadoPrograma& e = estado();
    // Everything that could refuse the paste is checked before anything changes.
    if (!Module3::CompruebaPegado(r)) return false;
    PegadoEnCurso = true;
    if (enlaces.MenusCopia) enlaces.MenusCopia(true, true);
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Pegar");
    // Cleared on each paste, so that answering No does not reuse the prefix of an earlier one.
    e.PrefijoPegar.clear();
    e.PegarConPrefijo = false;
    if (Ui().Pregunta("¿Desea anteponer un texto a las etiquetas de la selección que va a ser pegada?",
                      "Ombrex", Botones::SiNo, Icono::Pregunta) == Respuesta::Si)
        Llama(enlaces.PidePrefijoPegar);
    Ui().Ocupado(true);
    // The old marks go before the paste, so that they are not mixed with the selection of the
    // pasted part.
    noveda::SeleccionaNada(r);
    Module3::PegaSeleccion(xDestino, yDestino, r, e);
    Ui().Ocupado(false);
    caja = r.MarcoSeleccionCopiado;
    caja.Left = caja.ScaleLeft = xDestino;
    caja.Top = caja.ScaleTop = yDestino;
    e.XOrigenSeleccion = xDestino;
    e.YOrigenSeleccion = yDestino;
    // The rectangle is set to match the box, so presses inside it count as inside the selection.
    // For a target of (50, 80) and a 20 by 10 frame it spans X 50 to 70 and Y 80 down to 70.
    e.XInicioRectangulo = caja.Left;
    e.XFinRectangulo = caja.Left + caja.Width;
    e.YInicioRectangulo = caja.Top;
    e.YFinRectangulo = caja.Top - caja.Height;
    CajaVisible = true;
    RedibujaExtremos = CajaDeRectangulo = false;
    e.RedModificada = true;
    Dibuja();
    return true;
}

void EditorMapa::BorraSeleccionConPregunta() {
    if (Ui().Pregunta("¿Desea eliminar los nodos y elementos seleccionados?", "Ombrex", Botones::SiNo,
                      Icono::Ninguno) == Respuesta::Si) {
        if (enlaces.GuardaEstado) enlaces.GuardaEstado("Eliminar Selección");
        Ui().Ocupado(true);
        Module3::BorraSeleccion(red());
        Ui().Ocupado(false);
        estado().RedModificada = true;
        QuitaSeleccion();
    }
    // Outside the question, so the command's button is released on No as well.
    Llama(enlaces.SueltaBotonesEdicion);
}

void EditorMapa::AbreCierraSeleccion() {
    if (Ui().Pregunta("¿Desea Abrir/Cerrar los hidrantes seleccionados?", "Ombrex", Botones::SiNo,
                      Icono::Ninguno) == Respuesta::Si) {
        if (enlaces.GuardaEstado) enlaces.GuardaEstado("AbrirCerrarSelección");
        // A walk stopped by a forced node keeps the selection.
        const bool completo = Module3::AbreCierraHidrantesSeleccion(red());
        estado().RedModificada = true;
        if (completo) QuitaSeleccion();
    }
    Llama(enlaces.SueltaBotonesEdicion);
}

// ---------------------------------------------------------------- overlays

void EditorMapa::DibujaBandas(Pintor& p) const {
    // Draws what is in progress and not yet part of the network: zoom box, rectangle, element
    // being drawn and polygon. It changes no state, and the pen style found at the start is put
    // back at the end.
    const EstadoPrograma& e = estado();
    const EstiloPluma estilo = p.EstiloActual();
    p.Grosor(1);
    p.Estilo(EstiloPluma::Punteada);
    p.Relleno(0, false);
    auto rectangulo = [&](float x1, float y1, float x2, float y2) {
        p.Linea(x1, y1, x2, y1, Blanco);
        p.Linea(x2, y1, x2, y2, Blanco);
        p.Linea(x2, y2, x1, y2, Blanco);
        p.Linea(x1, y2, x1, y1, Blanco);
    };
    if (ZoomEnCurso) rectangulo(XInicioZoom, YInicioZoom, XFinZoom, YFinZoom);
    // The rectangle remains after the drag as the mark of the selection, until the box takes its
    // place. A polygon selection shows its own outline instead.
    if (SeleccionEnCurso || (red().NumNodosSeleccionados > 0 && !CajaVisible && VerticesSeleccion.empty()))
        rectangulo(e.XInicioRectangulo, e.YInicioRectangulo, e.XFinRectangulo, e.YFinRectangulo);
    if (e.EstaElementoIniciado) {
        // The points placed so far, then the band to the pointer.
        if (inicio != 0) {
            // Starts at the node and links the points placed so far. A waiting emitter has inicio
            // = 0, so only the band below is drawn for it.
            float x = noveda::XNodo(TipoNodoInicialNuevo, inicio),
                  y = noveda::YNodo(TipoNodoInicialNuevo, inicio);
            for (int k = 1; k <= e.NumVerticesNuevos && k <= e.VerticesNuevos.Ultimo(); ++k) {
                p.Linea(x, y, e.VerticesNuevos[k].X, e.VerticesNuevos[k].Y, Blanco);
                x = e.VerticesNuevos[k].X;
                y = e.VerticesNuevos[k].Y;
            }
            for (int k = 1; k <= e.NumSubNodosNuevos && k <= e.SubNodosEnEdicion.Ultimo(); ++k) {
                p.Linea(x, y, e.SubNodosEnEdicion[k].X, e.SubNodosEnEdicion[k].Y, Blanco);
                x = e.SubNodosEnEdicion[k].X;
                y = e.SubNodosEnEdicion[k].Y;
            }
        }
        p.Linea(XInicioRaya, YInicioRaya, XFinRaya, YFinRaya, Blanco);
    }
    const auto& v = VerticesSeleccion;
    // Draws the sides between consecutive vertices. The one from the last back to the first is
    // added only once the polygon mode has ended, so an unfinished polygon looks open.
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        p.Linea(v[i].X, v[i].Y, v[i + 1].X, v[i + 1].Y, ColorPoligono);
    if (v.size() >= 2 && modo() != modo::SeleccionIrregular)
        p.Linea(v.back().X, v.back().Y, v.front().X, v.front().Y, ColorPoligono);
    if (modo() == modo::SeleccionIrregular && !v.empty() && !PrimeraRayaSeleccion && XFinRayaSeleccion != 0)
        p.Linea(v.back().X, v.back().Y, XFinRayaSeleccion, YFinRayaSeleccion, ColorPoligono);
    p.Estilo(estilo);
}

void EditorMapa::DibujaCaja(Pintor& p) const {
    if (!CajaVisible) return;
    const Red& r = red();
    float ox = 0, oy = 0;
    // The network does not move during a drag; only this drawing is shifted. With the pointer at
    // 150, a grip of 30 and the box at 100, ox is 20, the same displacement SueltaCaja would
    // apply.
    if (ArrastrandoCaja) {
        ox = XArrastre - DesfaseXSeleccion - caja.ScaleLeft;
        oy = YArrastre - DesfaseYSeleccion - caja.ScaleTop;
    }
    const EstiloPluma estilo = p.EstiloActual();
    p.Grosor(2);
    p.Estilo(EstiloPluma::Continua);
    // The lower edge is obtained by subtracting the height, as Y grows upwards.
    const float x1 = caja.Left + ox, y1 = caja.Top + oy, x2 = x1 + caja.Width, y2 = y1 - caja.Height;
    p.Linea(x1, y1, x2, y1, ColorCaja);
    p.Linea(x2, y1, x2, y2, ColorCaja);
    p.Linea(x2, y2, x1, y2, ColorCaja);
    p.Linea(x1, y2, x1, y1, ColorCaja);
    p.Grosor(1);
    // Selected nodes marked by filled circles of 75 twips.
    const float radio = std::fabs(tw.X(75));
    p.ColorPluma(ColorCaja);
    p.Relleno(ColorCaja, true);
    edicion::NodosMarcados sel(r);
    const int nn = std::min<int>(r.NumNodosSeleccionados, static_cast<int>(r.NodosSeleccionados.size() / 2));
    for (int i = 1; i <= nn; ++i) {
        const int t = TipoPar(r.NodosSeleccionados, i), k = IndicePar(r.NodosSeleccionados, i);
        p.Circulo(noveda::XNodo(t, k, r) + ox, noveda::YNodo(t, k, r) + oy, radio);
    }
    // Selected elements dash-dotted; after a drop or during a drag also those
    // with one moved end. Over a rectangle selection also the partly selected:
    // an element without intermediate points with one end selected, and one
    // with such points with both ends selected (a point outside the rectangle).
    std::vector<char> elegidos[6];
    const int ne =
        std::min<int>(r.NumElementosSeleccionados, static_cast<int>(r.ElementosSeleccionados.size() / 2));
    for (int i = 1; i <= ne; ++i) {
        const int t = TipoPar(r.ElementosSeleccionados, i), k = IndicePar(r.ElementosSeleccionados, i);
        // elegidos has places for kinds 0 to 5 only, so other kinds, and indices below 1, are
        // dropped before they are used as positions.
        if (t < 1 || t > 5 || k < 1) continue;
        auto& m = elegidos[t];
        // Grown only as far as the highest selected index, which is why the size is checked again
        // when these marks are read.
        if (m.size() <= static_cast<std::size_t>(k)) m.resize(static_cast<std::size_t>(k) + 1, 0);
        m[static_cast<std::size_t>(k)] = 1;
    }
    const bool extremos = RedibujaExtremos || ArrastrandoCaja;
    p.Estilo(EstiloPluma::PuntoRaya);
    CadaElemento(r, [&](int t, int i, const auto&, const Trazado& tr) {
        const bool elegido =
            static_cast<std::size_t>(i) < elegidos[t].size() && elegidos[t][static_cast<std::size_t>(i)];
        const bool s = sel(tr.ti, tr.ii), f = sel(tr.tf, tr.iff);
        const bool parcial = CajaDeRectangulo && (tr.puntos.empty() ? s || f : s && f);
        // Returning true here only skips this element; the walk goes on.
        if (!elegido && !(extremos && (s || f)) && !parcial) return true;
        std::vector<PuntoMapa> l = Linea(r, tr);
        for (std::size_t k = 0; k < l.size(); ++k) {
            // Each point follows its own owner: the first one its start node, the last one its end
            // node, the ones between the element itself. A straight pipe with only its start
            // selected is therefore drawn stretched, with its far end fixed.
            const bool mueve = k == 0 ? s : k + 1 == l.size() ? f : elegido;
            if (mueve) {
                l[k].X += ox;
                l[k].Y += oy;
            }
        }
        for (std::size_t k = 0; k + 1 < l.size(); ++k)
            p.Linea(l[k].X, l[k].Y, l[k + 1].X, l[k + 1].Y, ColorCaja);
        return true;
    });
    // Gives the next drawing step the pen style it had before, as DibujaBandas does.
    p.Estilo(estilo);
}

} // namespace ombrex::mapa
