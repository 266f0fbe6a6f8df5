/*
 * Draws the network map on one painter, either as a plain view or as a results view coloured by
 * legend. Dibuja clears, paints the background and then follows ModoResultados: the plain view
 * goes kind by kind with fixed colours, while the results view turns each element and node into a
 * value, that value into a colour, and draws symbol, mark and label. When ModoCalculo is 1, the
 * Sorteo painters take over for the kinds that have draw statistics. Object indices start at 1,
 * and N and E subtract the one. Pen width, line style, fill, font and text colour are state of the
 * shared painter, so what one routine leaves set carries into the next, and the order of calls
 * matters.
 */
#include "DibujoMapa.h"

#include "Calculo.h"
#include "ClasesColor.h"
#include "ConfiguracionAlarmas.h"
#include "Estadistic.h"
#include "FlechaSentido.h"
#include "FormularioLeyenda.h"
#include "MarcaNodo.h"
#include "Texto.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ombrex::mapa {
namespace {

constexpr Color Negro = RGBc(0, 0, 0);
constexpr Color Blanco = RGBc(255, 255, 255);
constexpr Color Gris = RGBc(128, 128, 128);
constexpr Color Azul = RGBc(0, 128, 255);
constexpr Color Rojo = RGBc(255, 0, 0);
constexpr Color Amarillo = RGBc(255, 255, 0);

// Returns 0 for zero, so an element without flow has no direction.
int Signo(float v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

// The constructor passes 1.0 as `actual`, so a setting outside 1 to 3 draws at medium size.
float FactorDeTamano(int groscircu, float actual) {
    switch (groscircu) {
    case 1:
        return 0.7f;
    case 2:
        return 1.0f;
    case 3:
        return 1.3f;
    default:
        return actual;
    }
}

// Divides the window's extent by the picture's size in twips. A window 1000 units wide on 500
// pixels gives 1000 / 7500 = 0.133 units per twip, so a 90-twip radius becomes 12 units, which is
// 6 pixels. Alto is negative when Y grows upwards, and that makes fy negative too. A picture size
// of zero or less keeps that axis at its default and avoids the division by zero.
Twips Twips::De(const Escala& e, int anchoPx, int altoPx) {
    Twips t;
    if (anchoPx > 0) t.fx = e.Ancho / (static_cast<float>(anchoPx) * 15.0f);
    if (altoPx > 0) t.fy = e.Alto / (static_cast<float>(altoPx) * 15.0f);
    return t;
}

// The three fields depend on each other: the draw view needs the results view, and a statistic is
// passed on only within the draw view. In every other case it is -1, whatever EstadisticaMostrada
// holds.
Situacion EstadoVista::Etiquetas() const {
    Situacion s;
    s.Resultados = ModoResultados == 1;
    s.VistaSorteo = s.Resultados && ModoCalculo == 1;
    s.Estadistica = s.VistaSorteo ? EstadisticaMostrada : -1;
    return s;
}

// The network, settings, legend and painter are held by reference and must outlive this object.
// The view state is copied.
DibujoMapa::DibujoMapa(Pintor& p, const RedMapa& red, const AjustesMapa& a, const leyenda::EstadoLeyenda& ley,
                       const EstadoVista& v, Twips tw)
    : p_(p), red_(red), a_(a), ley_(ley), v_(v), tw_(tw) {
    factor_ = FactorDeTamano(a.groscircu, 1.0f);
    // Done on the object's own copy. Later tests can look at ModoCalculo == 1 alone, because it
    // now implies the results view.
    if (v_.ModoResultados != 1) v_.ModoCalculo = 0;
}

// Alto is negative here, so the lower edge is Arriba + Alto: with Arriba 100 and Alto -80, y must
// lie between 20 and 100. The comparisons are strict, so a point exactly on an edge counts as
// outside.
bool DibujoMapa::puntoVisible(float x, float y) const {
    const Escala e = p_.EscalaActual();
    return e.Izquierda < x && x < e.Izquierda + e.Ancho && e.Arriba + e.Alto < y && y < e.Arriba;
}

// What is painted later covers what came before. The results view puts the comments on top of the
// network, whereas the plain view puts them underneath and draws the element lines over the node
// symbols.
void DibujoMapa::Dibuja(const std::function<void()>& fondo) {
    p_.Limpia(a_.colordefondo);
    p_.Grosor(a_.groslin);
    // Calling an empty std::function throws, and the default argument is an empty one.
    if (fondo) fondo();
    if (v_.ModoCalculo == 1) {
        // The chained-draw view paints the consumers' base symbols first.
        for (int i = 1; i <= static_cast<int>(red_.Nodos[NodoConsumoConocido].size()); ++i)
            iconococoParaResultadosEstadisticos(i);
        for (int i = 1; i <= static_cast<int>(red_.Nodos[Hidrante].size()); ++i)
            iconohidranteParaResultadosEstadisticos(i);
    }
    if (v_.ModoResultados == 1) {
        PintaRedResultados();
        for (int n = 1; n <= static_cast<int>(red_.Comentarios.size()); ++n)
            poncomentarios(n);
    } else {
        for (int n = 1; n <= static_cast<int>(red_.Comentarios.size()); ++n)
            poncomentarios(n);
        // The comments leave their own font and text colour on the painter, so the node ones are
        // set again.
        FuenteNodos();
        pintanodos();
        pintatubos();
        pintabombas();
        pintavalvulas();
        pintaelsk();
        pintagoteros();
    }
}

// ---------------------------------------------------------------- plain view

void DibujoMapa::pintanodos() {
    // This switch hides only junctions, known-demand nodes, hydrants and emitters. The other kinds
    // go to IconoNodo whatever the setting.
    const bool iconos = a_.MostrarNodos == -1 && v_.ModoCalculo != 1;
    for (int tipo : OrdenNodosPlano) {
        const int n = static_cast<int>(red_.Nodos[tipo].size());
        for (int i = 1; i <= n; ++i) {
            switch (tipo) {
            case NodoUnion:
                if (iconos) PintaNodoUnion(i);
                break;
            case NodoConsumoConocido:
                if (iconos) iconococo(i);
                break;
            case Hidrante:
                if (iconos) iconohidrante(i);
                break;
            case Emisor:
                if (iconos) IconoNodo(tipo, i);
                break;
            default:
                IconoNodo(tipo, i);
                break;
            }
            if (a_.VerValoresNodos) EtiquetaNodo(tipo, i);
        }
    }
    // Sub-nodes live inside their line in Goteros, not in red_.Nodos, so the loop above doesn't
    // reach them and they need a pass of their own.
    if (a_.VerValoresNodos)
        for (int j = 1; j <= static_cast<int>(red_.Goteros.size()); ++j)
            for (int k = 1; k <= static_cast<int>(E(ConsumoEnRuta, j).Subnodos.size()); ++k)
                NumerSubNodos(j, k);
}

void DibujoMapa::pintatubos() {
    for (int j = 1; j <= static_cast<int>(red_.Tubos.size()); ++j) {
        const auto& t = E(Conduccion, j);
        // Selection wins over the yellow of a non-zero GrupoDisenoInverso, which in turn wins over
        // the ordinary line colour.
        Color c =
            t.Seleccionado ? a_.ColordeSeleccion : (t.GrupoDisenoInverso != 0 ? Amarillo : a_.colordelineas);
        // The direction is 0 because this view reads no computed flow.
        PintaLineaTubo(j, 0, c);
        if (a_.MostrarElementos != 0) IconoTubo(j);
        if (a_.VerValoresElementos) EtiquetaElemento(Conduccion, j);
    }
}

void DibujoMapa::pintagoteros() {
    for (int j = 1; j <= static_cast<int>(red_.Goteros.size()); ++j) {
        const auto& g = E(ConsumoEnRuta, j);
        PintaLineaGotero(j, 0, g.Seleccionado ? a_.ColordeSeleccion : a_.colordegoteros);
        if (a_.MostrarElementos != 0) IconoGotero(j);
        if (a_.VerValoresElementos) PonnumGoteros(j);
    }
}

// Sets neither pen width nor style: the line takes whatever the caller left in force.
void DibujoMapa::LineaRecta(int tipo, int j, Color c) {
    const auto& e = E(tipo, j);
    PuntoMapa a = PosicionNodo(red_, e.TipoNodoInicial, e.IndNodoInicial);
    PuntoMapa b = PosicionNodo(red_, e.TipoNodoFinal, e.IndNodoFinal);
    p_.Linea(a.X, a.Y, b.X, b.Y, c);
}

void DibujoMapa::PintaRectos(int tipo, Color c) {
    for (int j = 1; j <= static_cast<int>(red_.Elementos(tipo).size()); ++j) {
        // Node symbols leave the pen at width 1 or 2, and LineaRecta doesn't set it, so without
        // this the line could come out at a symbol's width.
        p_.Grosor(a_.groslin);
        LineaRecta(tipo, j, E(tipo, j).Seleccionado ? a_.ColordeSeleccion : c);
        if (a_.MostrarElementos != 0) IconoRecto(tipo, j);
        if (a_.VerValoresElementos) EtiquetaElemento(tipo, j);
    }
}

void DibujoMapa::IconoRecto(int tipo, int j) {
    if (tipo == Bomba) IconoBomba(j);
    if (tipo == ValvulaRegulacion) IconoValvula(j);
    if (tipo == Elesk) IconoElesk(j);
}

void DibujoMapa::pintabombas() {
    PintaRectos(Bomba, a_.colordebombas);
}

void DibujoMapa::pintavalvulas() {
    PintaRectos(ValvulaRegulacion, a_.colordevalvulas);
}

void DibujoMapa::pintaelsk() {
    PintaRectos(Elesk, a_.colordeelesk);
}

namespace {
// Hands `tramo` the segments of a line through its intermediate points: n points give n + 1
// segments. They come as first, last, then the inner ones; with three points that is a-1, 3-b,
// 1-2, 2-3. The callback must not rely on walking order, but each segment does run from the
// initial towards the final node, so one flow sign holds for all of them.
template <class P>
void Polilinea(const RedMapa& red, const ElementoMapa& e, const std::vector<P>& medios,
               const std::function<void(float, float, float, float)>& tramo) {
    PuntoMapa a = PosicionNodo(red, e.TipoNodoInicial, e.IndNodoInicial);
    PuntoMapa b = PosicionNodo(red, e.TipoNodoFinal, e.IndNodoFinal);
    const std::size_t n = medios.size();
    if (n == 0) {
        tramo(a.X, a.Y, b.X, b.Y);
        return;
    }
    tramo(a.X, a.Y, medios[0].X, medios[0].Y);
    tramo(medios[n - 1].X, medios[n - 1].Y, b.X, b.Y);
    for (std::size_t i = 0; i + 1 < n; ++i)
        tramo(medios[i].X, medios[i].Y, medios[i + 1].X, medios[i + 1].Y);
}
} // namespace

void DibujoMapa::PintaLineaTubo(int j, int signo, Color c) {
    p_.Grosor(a_.groslin);
    // The arrow is computed per segment, so a pipe with vertices is offered one on every stretch,
    // not one for the whole pipe.
    Polilinea(red_, E(Conduccion, j), E(Conduccion, j).Vertices, [&](float x1, float y1, float x2, float y2) {
        p_.Linea(x1, y1, x2, y2, c);
        DibujaFlechaSentido(x1, y1, x2, y2, signo, c);
    });
}

void DibujoMapa::PintaLineaGotero(int j, int signo, Color c) {
    p_.Grosor(a_.groslin);
    Polilinea(red_, E(ConsumoEnRuta, j), E(ConsumoEnRuta, j).Subnodos,
              [&](float x1, float y1, float x2, float y2) {
                  p_.Linea(x1, y1, x2, y2, c);
                  DibujaFlechaSentido(x1, y1, x2, y2, signo, c);
              });
}

void DibujoMapa::DibujaFlechaSentido(float x1, float y1, float x2, float y2, int signo, Color c) {
    if (a_.Flechicas == 0) return;
    // The line may be dotted because of an alarm, while the arrowhead must be solid. The style is
    // put back at the end because the next segment of the same element is drawn right after this
    // and has to be dotted again.
    const EstiloPluma antes = p_.EstiloActual();
    p_.Estilo(EstiloPluma::Continua);
    // The arrow size is 150 twips turned into map units. Without a geometry in the result nothing
    // is drawn, and the style is still restored below.
    if (auto f = leyenda::GeometriaFlecha(x1, y1, x2, y2, signo, tw_.X(150))) {
        p_.Linea(f->punta.x, f->punta.y, f->base1.x, f->base1.y, c);
        p_.Linea(f->punta.x, f->punta.y, f->base2.x, f->base2.y, c);
    }
    p_.Estilo(antes);
}

// An n outside 1 to the number of comments is ignored. Visibility is judged by the anchor point
// alone, so a comment anchored outside the window is skipped even if its text would reach into it.
void DibujoMapa::poncomentarios(int n) {
    if (n < 1 || n > static_cast<int>(red_.Comentarios.size())) return;
    const auto& c = red_.Comentarios[static_cast<std::size_t>(n - 1)];
    if (!c.Visible || !puntoVisible(c.X, c.Y)) return;
    p_.ColorTexto(c.Color);
    p_.EstableceFuente(Fuente{c.Fuente, c.Tamano, c.Negrita, c.Subrayado, c.Tachado});
    p_.Texto(c.X, c.Y, texto::Recorta(c.Texto));
}

// ------------------------------------------------------------------- symbols

void DibujoMapa::PintaNodoUnion(int i) {
    const auto& n = N(NodoUnion, i);
    p_.Grosor(1);
    p_.ColorPluma(Negro);
    p_.Relleno(n.Seleccionado ? a_.ColordeSeleccion : Rojo);
    p_.Circulo(n.X, n.Y, tw_.X(50 * factor_));
}

// Built in layers, each filled circle covering the one before: demand colour, then the TipoProb
// variant, then the red cross, then the selection. The order of the blocks is therefore their
// priority.
void DibujoMapa::iconococo(int i) {
    const auto& n = N(NodoConsumoConocido, i);
    const float r = tw_.X(90 * factor_);
    p_.Grosor(1);
    p_.ColorPluma(Negro);
    p_.Relleno(n.Demanda != 0 ? Azul : Blanco);
    p_.Circulo(n.X, n.Y, r);
    if (n.TipoProb == -1) {
        p_.Relleno(Gris);
        p_.Circulo(n.X, n.Y, r);
    }
    if (n.TipoProb == 1) {
        p_.Grosor(2);
        p_.Relleno(Azul);
        p_.Circulo(n.X, n.Y, r);
        // The white bar spans the full diameter, and pen width 2 stays in force for the rest of
        // the symbol.
        p_.Linea(n.X, n.Y - r, n.X, n.Y + r, Blanco);
    }
    // The cross marks a regulated node with demand whose computed pressure is below its set
    // pressure. With a set pressure of 25, a head of 120 and an elevation of 100, the pressure is
    // 20 and the node is crossed. Outside the results view the computed head is not consulted.
    if (v_.ModoResultados == 1 && n.Demanda > 0 && n.Regulacion == 1 &&
        n.PresionConsigna > n.AlturaCalc - n.Cota) {
        p_.Grosor(2);
        p_.Linea(n.X - r, n.Y + r, n.X + r, n.Y - r, Rojo);
        p_.Linea(n.X - r, n.Y - r, n.X + r, n.Y + r, Rojo);
    }
    // Painted last, so it hides the fill and the cross inside the circle. The cross's arms end at
    // 1.41 times the radius, so their tips still show around a selected node.
    if (n.Seleccionado) {
        p_.Relleno(a_.ColordeSeleccion);
        p_.Circulo(n.X, n.Y, r);
    }
}

void DibujoMapa::iconohidrante(int i) {
    const auto& n = N(Hidrante, i);
    // Half the side of the square: 90 * 1.414 / 1.5 is about 84.9 twips at medium size, a little
    // less than the radius of a known-demand node.
    const float h = 90.0f * std::sqrt(2.0f) / 1.5f * factor_;
    // tw_.Y gives a negative length when Y grows upwards. The absolute value keeps y1 below y2 in
    // map units.
    const float hx = tw_.X(h), hy = std::fabs(tw_.Y(h));
    const float x1 = n.X - hx, y1 = n.Y - hy, x2 = n.X + hx, y2 = n.Y + hy;
    p_.Grosor(1);
    p_.ColorPluma(Negro);
    p_.Relleno(n.Demanda != 0 ? Azul : Blanco);
    p_.Caja(x1, y1, x2, y2);
    if (n.TipoProb == -1) {
        p_.Relleno(Gris);
        p_.Caja(x1, y1, x2, y2);
    }
    if (n.TipoProb == 1) {
        p_.Grosor(2);
        p_.Relleno(Azul);
        p_.Caja(x1, y1, x2, y2);
        p_.Linea(n.X, y1, n.X, y2, Blanco);
    }
    // Unlike the known-demand node, the test here is on flow: a hydrant that delivers something,
    // but less than its demand. With a demand of 10, a computed 7 gets the cross and a computed 0
    // does not.
    if (v_.ModoResultados == 1 && n.ConsumoCalc > 0 && n.ConsumoCalc < n.Demanda && n.Regulacion == 1) {
        p_.Grosor(2);
        p_.Linea(x1, y2, x2, y1, Rojo);
        p_.Linea(x1, y1, x2, y2, Rojo);
    }
    if (n.Seleccionado) p_.CajaLlena(x1, y1, x2, y2, a_.ColordeSeleccion);
}

// Ignores demand, TipoProb and selection. NodoSorteo later puts its value dot of 50 twips on this
// circle of 90, so a blue ring remains around the dot.
void DibujoMapa::iconococoParaResultadosEstadisticos(int i) {
    const auto& n = N(NodoConsumoConocido, i);
    p_.Grosor(1);
    p_.ColorPluma(Negro);
    p_.Relleno(Azul);
    p_.Circulo(n.X, n.Y, tw_.X(90 * factor_));
}

void DibujoMapa::iconohidranteParaResultadosEstadisticos(int i) {
    const auto& n = N(Hidrante, i);
    const float h = 90.0f * std::sqrt(2.0f) / 1.5f * factor_;
    const float hx = tw_.X(h), hy = std::fabs(tw_.Y(h));
    p_.CajaLlena(n.X - hx, n.Y - hy, n.X + hx, n.Y + hy, Azul);
}

// Only the kinds listed have a picture; for any other kind the method returns without drawing.
void DibujoMapa::IconoNodo(int tipo, int i) {
    const auto& n = N(tipo, i);
    Tira t = Tira::Gr40;
    int celda = 0;
    switch (tipo) {
    case NodoPresionRegulada:
        celda = 0;
        break;
    case Embalse:
        celda = 1;
        break;
    case Balsa:
        celda = 2;
        break;
    case NodoDobleCondicion:
        celda = 3;
        break;
    case NodoSinCondicion:
        celda = 4;
        break;
    case Emisor:
        t = Tira::Med20;
        celda = 0;
        break;
    default:
        return;
    }
    const TamanoCelda c = Celda(t);
    // Cell sizes are pixels, hence the factor 15 to twips. h is negative when Y grows upwards, so
    // subtracting it moves up: at -0.2 units per twip, a cell 20 pixels high gives h = -60 and the
    // icon is placed at n.Y + 60.
    const float w = tw_.X(static_cast<float>(c.Ancho) * 15), h = tw_.Y(static_cast<float>(c.Alto) * 15);
    // The picture stands on the node, its bottom edge centred on it.
    p_.Icono(n.X - w / 2, n.Y - h, t, celda, n.Seleccionado);
}

// `inv` receives the element's selection flag from the callers here, so selection shows on the
// icon as well as on the line.
void DibujoMapa::IconoCentrado(PuntoMapa m, Tira t, int celda, bool inv) {
    const TamanoCelda c = Celda(t);
    const float w = tw_.X(static_cast<float>(c.Ancho) * 15), h = tw_.Y(static_cast<float>(c.Alto) * 15);
    p_.Icono(m.X - w / 2, m.Y - h / 2, t, celda, inv);
}

void DibujoMapa::IconoTubo(int j) {
    const auto& t = E(Conduccion, j);
    const PuntoMapa m = PuntoMedio(red_, Conduccion, t);
    // A pipe gets at most one mark, and the order of the tests sets the priority: closed, check
    // valve, valve type, then fittings or losses. A closed pipe with a check valve shows only the
    // closed mark.
    if (t.Cerrado == 1)
        IconoCentrado(m, Tira::R17x13, 0, t.Seleccionado);
    else if (t.ValvAntirretorno == 1)
        IconoCentrado(m, Tira::Pq10, 2, t.Seleccionado);
    else if (texto::Recorta(t.TipoValvula) != "<Ninguna>")
        IconoCentrado(m, Tira::R17x13, 1, t.Seleccionado);
    else if (t.NumAccesorios >= 1 || t.NumPerdidas >= 1)
        IconoCentrado(m, Tira::Pq10, 1, t.Seleccionado);
}

void DibujoMapa::IconoBomba(int j) {
    const auto& b = E(Bomba, j);
    const PuntoMapa m = MedioExtremos(red_, b);
    if (!puntoVisible(m.X, m.Y)) return;
    const float xi = PosicionNodo(red_, b.TipoNodoInicial, b.IndNodoInicial).X;
    const float xf = PosicionNodo(red_, b.TipoNodoFinal, b.IndNodoFinal).X;
    // The cell depends on whether the final node lies to the right of the initial one. A pump
    // drawn exactly vertical has equal X values and takes cell 3.
    IconoCentrado(m, Tira::Med20, xf > xi ? 2 : 3, b.Seleccionado);
}

void DibujoMapa::IconoValvula(int j) {
    const auto& v = E(ValvulaRegulacion, j);
    const PuntoMapa m = MedioExtremos(red_, v);
    if (!puntoVisible(m.X, m.Y)) return;
    int celda;
    // The cells don't follow the order of the types, so the mapping is written out. A type outside
    // 0 to 2 leaves the valve without an icon.
    switch (v.Tipo) {
    case 0:
        celda = 5;
        break;
    case 1:
        celda = 6;
        break;
    case 2:
        celda = 4;
        break;
    default:
        return;
    }
    IconoCentrado(m, Tira::Med20, celda, v.Seleccionado);
}

void DibujoMapa::IconoElesk(int j) {
    const auto& e = E(Elesk, j);
    const PuntoMapa m = MedioExtremos(red_, e);
    if (!puntoVisible(m.X, m.Y)) return;
    IconoCentrado(m, Tira::Pq10, 3, e.Seleccionado);
}

void DibujoMapa::IconoGotero(int j) {
    const auto& g = E(ConsumoEnRuta, j);
    IconoCentrado(PuntoMedio(red_, ConsumoEnRuta, g), Tira::Goteo, 0, g.Seleccionado);
}

// -------------------------------------------------------------------- labels

void DibujoMapa::FuenteNodos() {
    p_.EstableceFuente(a_.FuenteNodos);
    p_.ColorTexto(a_.ColorTextoNodos);
}

void DibujoMapa::FuenteElementos() {
    p_.EstableceFuente(a_.FuenteElementos);
    p_.ColorTexto(a_.ColorTextoElementos);
}

void DibujoMapa::EtiquetaNodo(int tipo, int i) {
    const auto& n = N(tipo, i);
    FuenteNodos();
    // Offsets in twips, grown with the size of the symbol so that the text clears it. dx moves the
    // label left, and dy moves it down because tw_.Y is negative when Y grows upwards. For a
    // hydrant, 112.5 twips are 7.5 pixels each way.
    float dx = 0, dy = 0;
    switch (tipo) {
    case NodoUnion:
        dx = 52.5f, dy = 52.5f;
        break;
    case NodoConsumoConocido:
    case Hidrante:
        dx = 112.5f, dy = 112.5f;
        break;
    case Emisor:
        dx = 150;
        break;
    default:
        dx = 300;
        break;
    }
    if (auto t = TextoEtiquetaNodo(tipo, n, a_.IndiceEtiquetaNodos, v_.Etiquetas()))
        p_.Texto(n.X - tw_.X(dx), n.Y + tw_.Y(dy), *t);
}

void DibujoMapa::NumerSubNodos(int lateral, int k) {
    const auto& g = E(ConsumoEnRuta, lateral);
    // Only k is checked here; `lateral` has to be a valid index already, since E above has used
    // it.
    if (k < 1 || k > static_cast<int>(g.Subnodos.size())) return;
    const auto& s = g.Subnodos[static_cast<std::size_t>(k - 1)];
    FuenteNodos();
    if (auto t = TextoEtiquetaSubnodo(s, a_.IndiceEtiquetaNodos, v_.Etiquetas()))
        p_.Texto(s.X - tw_.X(52.5f), s.Y + tw_.Y(52.5f), *t);
}

void DibujoMapa::EtiquetaElemento(int tipo, int j) {
    const auto& e = E(tipo, j);
    FuenteElementos();
    PuntoMapa m;
    // A bent pipe is labelled at its PuntoMedio, as the midpoint between its end nodes may lie
    // away from the line. The other elements use that midpoint, moved 75 twips (5 pixels) to the
    // right.
    if (tipo == Conduccion && !e.Vertices.empty())
        m = PuntoMedio(red_, Conduccion, e);
    else {
        m = MedioExtremos(red_, e);
        m.X += tw_.X(75);
    }
    if (auto t = TextoEtiquetaElemento(tipo, e, a_.IndiceEtiquetaElementos, v_.Etiquetas())) {
        // A label can bring its own colour. It is undone after the text so that it doesn't spread
        // to what is written next.
        if (t->ColorPropio) p_.ColorTexto(*t->ColorPropio);
        p_.Texto(m.X, m.Y, t->Texto);
        if (t->ColorPropio) p_.ColorTexto(a_.ColorTextoElementos);
    }
}

void DibujoMapa::PonnumGoteros(int j) {
    const auto& g = E(ConsumoEnRuta, j);
    FuenteElementos();
    const PuntoMapa a = PosicionNodo(red_, g.TipoNodoInicial, g.IndNodoInicial);
    const PuntoMapa b = PosicionNodo(red_, g.TipoNodoFinal, g.IndNodoFinal);
    // One line can yield several texts, each with its own position already worked out, so no
    // offset is added here.
    for (const auto& t : TextosGotero(g, a, b, tw_.X(150), a_.IndiceEtiquetaElementos, v_.Etiquetas()))
        p_.Texto(t.P.X, t.P.Y, t.Texto);
}

// -------------------------------------------------------------- results view

float DibujoMapa::ValorNodo(int tipo, const NodoMapa& n) const {
    // The quantity shown comes from a different field for each kind, because some kinds have it as
    // given data and others only as a computed result. A legend variable not handled here gives 0.
    switch (ley_.VariableLeyendaNodos) {
    case leyenda::Consumo:
        switch (tipo) {
        case NodoUnion:
            return 0;
        case NodoConsumoConocido:
        case NodoDobleCondicion:
            return n.Demanda;
        default:
            return n.ConsumoCalc;
        }
    // A tank at elevation 50 with a level of 3 has a head of 53. Kinds with no fixed level or
    // pressure fall back on the computed head.
    case leyenda::AltPiezom:
        switch (tipo) {
        case Embalse:
        case Emisor:
            return n.Cota;
        case Balsa:
            return n.Cota + n.NivActual;
        case NodoPresionRegulada:
        case NodoDobleCondicion:
            return n.Cota + n.AlturaPresion;
        default:
            return n.AlturaCalc;
        }
    // For each kind this is the head of the case above less the elevation, so the two cases must
    // be changed together. The same tank gives 3.
    case leyenda::Presion:
        switch (tipo) {
        case Embalse:
        case Emisor:
            return 0;
        case Balsa:
            return n.NivActual;
        case NodoPresionRegulada:
        case NodoDobleCondicion:
            return n.AlturaPresion;
        default:
            return n.AlturaCalc - n.Cota;
        }
    case leyenda::Cota:
        return n.Cota;
    default:
        return 0;
    }
}

// Pipes and Goteros lines lose the sign of flow and velocity here, so direction has to be read
// from the element itself. Pumps, valves and Elesk keep it, and AlarmaElemento receives the signed
// value.
float DibujoMapa::ValorElemento(int tipo, const ElementoMapa& e) const {
    const bool tubo = tipo == Conduccion, gotero = tipo == ConsumoEnRuta;
    switch (ley_.VariableLeyendaElementos) {
    case leyenda::Caudal:
        return (tubo || gotero) ? std::fabs(e.Caudal) : e.Caudal;
    case leyenda::Velocidad:
        // A Goteros line is represented by its first sub-element, and one without sub-elements
        // counts as 0.
        if (gotero) return e.Subelementos.empty() ? 0.0f : std::fabs(e.Subelementos[0].VelocidadCalc);
        return tubo ? std::fabs(e.Velocidad) : e.Velocidad;
    case leyenda::PerdCarga:
        return e.PerdidaCarga;
    case leyenda::Diametro:
        if (gotero) return e.Subelementos.empty() ? 0.0f : e.Subelementos[0].DiametroInterior;
        return e.Diametro;
    default:
        return 0;
    }
}

// Elements go first so that the node symbols and value dots cover the line ends.
void DibujoMapa::PintaRedResultados() {
    PintaTodosLosElementos();
    PintaTodosLosNodos();
}

void DibujoMapa::PintaTodosLosElementos() {
    for (int tipo : {Conduccion, Bomba, ValvulaRegulacion, Elesk, ConsumoEnRuta})
        for (int j = 1; j <= static_cast<int>(red_.Elementos(tipo).size()); ++j)
            ElementoResultado(tipo, j);
}

void DibujoMapa::ElementoResultado(int tipo, int j) {
    const auto& e = E(tipo, j);
    // The chained-draw view hands these to the statistics painters.
    if (v_.ModoCalculo == 1 && tipo != Elesk) return ElementoSorteo(tipo, j);
    Color c = 0;
    // In modes other than 0 and 1, pumps and valves get no legend colour and keep c = 0, which is
    // black. Pipes and Goteros lines are coloured in every mode but 1, and Elesk in all of them.
    const bool elige = tipo == Elesk || ((tipo == Conduccion || tipo == ConsumoEnRuta) ? v_.ModoCalculo != 1
                                                                                       : v_.ModoCalculo == 0);
    const float v = ValorElemento(tipo, e);
    if (elige) {
        const int var = ley_.VariableLeyendaElementos;
        // The bounds on `var` come first because it indexes the range table. Under automatic
        // ranges a value of exactly 0 is shown grey instead of taking a class colour.
        const bool automatico =
            var >= 0 && var <= 3 && ley_.RangosElementos[leyenda::FilaAutomatico][var] == 1;
        if (v == 0 && automatico)
            c = Gris;
        else
            c = leyenda::OBlanco(leyenda::ColorElemento(ley_, std::fabs(v), a_.colordefondo));
    }
    if (e.Seleccionado) c = a_.ColordeSeleccion;
    if (tipo != Elesk) p_.Estilo(EstiloPluma::Continua);
    // Must follow the reset to a solid line above. Elesk skips that reset, but AlarmaElemento
    // returns false for it, so it is never made dotted here.
    if (v_.AlarmasEvolucion && AlarmaElemento(tipo, j, v)) p_.Estilo(EstiloPluma::Punteada);
    // Taken from the signed velocity because v has already lost its sign: a velocity of -0.8 gives
    // -1. The straight kinds get 0.
    const int signo = tipo == Conduccion ? Signo(e.Velocidad)
                      : tipo == ConsumoEnRuta
                          ? (e.Subelementos.empty() ? 0 : Signo(e.Subelementos[0].VelocidadCalc))
                          : 0;
    TrazaElemento(tipo, j, signo, c);
}

// Expects the caller to have set the line style. The sign matters only for pipes and Goteros
// lines; the other kinds go through LineaRecta, which draws no arrow.
void DibujoMapa::TrazaElemento(int tipo, int j, int signo, Color c) {
    switch (tipo) {
    case Conduccion:
        PintaLineaTubo(j, signo, c);
        break;
    case ConsumoEnRuta:
        PintaLineaGotero(j, signo, c);
        break;
    default:
        LineaRecta(tipo, j, c);
        break;
    }
    // Ends the dotted style of an alarm before the next element is drawn.
    if (tipo != Elesk) p_.Estilo(EstiloPluma::Continua);
    if (a_.MostrarElementos != 0) {
        if (tipo == Conduccion)
            IconoTubo(j);
        else if (tipo == ConsumoEnRuta)
            IconoGotero(j);
        else
            IconoRecto(tipo, j);
    }
    if (a_.VerValoresElementos) {
        if (tipo == ConsumoEnRuta)
            PonnumGoteros(j);
        else
            EtiquetaElemento(tipo, j);
    }
}

void DibujoMapa::PintaTodosLosNodos() {
    const bool iconos = a_.MostrarNodos == -1 && v_.ModoCalculo != 1;
    for (int tipo : OrdenNodosResultados) {
        const int n = static_cast<int>(red_.Nodos[tipo].size());
        for (int i = 1; i <= n; ++i) {
            switch (tipo) {
            // Junctions get no symbol in this view; the value dot from NodoResultado stands for
            // them.
            case NodoUnion:
                break;
            case NodoConsumoConocido:
                if (iconos) iconococo(i);
                break;
            case Hidrante:
                if (iconos) iconohidrante(i);
                break;
            case Emisor:
                if (iconos) IconoNodo(tipo, i);
                break;
            default:
                IconoNodo(tipo, i);
                break;
            }
            // Comes after the icon so that the dot lies on top of it, and before the label so that
            // the text isn't covered.
            NodoResultado(tipo, i);
            if (a_.VerValoresNodos) EtiquetaNodo(tipo, i);
        }
    }
    if (a_.VerValoresNodos)
        for (int j = 1; j <= static_cast<int>(red_.Goteros.size()); ++j)
            for (int k = 1; k <= static_cast<int>(E(ConsumoEnRuta, j).Subnodos.size()); ++k)
                NumerSubNodos(j, k);
}

void DibujoMapa::NodoResultado(int tipo, int i) {
    const auto& n = N(tipo, i);
    // These two kinds have no case in NodoSorteo, so even in the draw view they are coloured by
    // the ordinary legend.
    const bool sinSorteo = tipo == NodoDobleCondicion || tipo == NodoSinCondicion;
    if (v_.ModoCalculo == 1 && !sinSorteo) return NodoSorteo(tipo, i);
    Color c = 0;
    // For the other kinds, a mode other than 0 or 1 leaves the dot black.
    if (sinSorteo || v_.ModoCalculo == 0) {
        const float v = ValorNodo(tipo, n);
        const int var = ley_.VariableLeyendaNodos;
        const bool automatico =
            tipo == Balsa ? leyenda::NodosAutoEnDialogo(ley_)
                          : (var >= 0 && var <= 3 && ley_.RangosNodos[leyenda::FilaAutomatico][var] == 1);
        // Zero or negative values turn grey under automatic ranges, except for elevation, where
        // they are ordinary data: a node at -3 still takes its legend colour.
        if (v <= 0 && automatico && var != leyenda::Cota)
            c = Gris;
        else
            c = leyenda::OBlanco(leyenda::ColorNodo(ley_, v, a_.colordefondo));
    }
    if (n.Seleccionado) c = a_.ColordeSeleccion;
    p_.Grosor(1);
    p_.ColorPluma(Negro);
    p_.Relleno(c);
    p_.Circulo(n.X, n.Y, tw_.X(50 * factor_));
    // Repeats the condition used for colouring, so a node is checked against the alarms only when
    // its value was looked up for the legend.
    if (v_.AlarmasEvolucion && (sinSorteo || v_.ModoCalculo == 0) &&
        Alarmas::AlarmaNodo(ValorNodo(tipo, n), tipo, ley_.VariableLeyendaNodos))
        noveda::MarcaNodoEnMapa(tipo, i);
}

// ---------------------------------------------------------------- alarms and draw statistics

bool DibujoMapa::AlarmaElemento(int tipo, int j, float v) const {
    const int var = ley_.VariableLeyendaElementos;
    switch (tipo) {
    case Conduccion:
        return Alarmas::AlarmaTubo(v, E(tipo, j).Longitud, var);
    case Bomba:
        // The cavitation test runs only if the band test fails and the switch is on. The index is
        // compared with red().NumBombas, not with the size of red_, and this must come before
        // CavitaBomba(j).
        return Alarmas::AlarmaBomba(v, var) ||
               (v_.CavitacionBombas && j <= red().NumBombas && Calculo::CavitaBomba(j));
    case ValvulaRegulacion:
        return Alarmas::AlarmaValvula(v, var);
    case ConsumoEnRuta:
        return Alarmas::AlarmaGotero(red(), j);
    default:
        return false;
    }
}

namespace {

// Picks column `var` from rows 0 to 4 of the colour table. The column isn't checked here, so it
// has to be a valid one.
std::array<leyenda::ColorRGB, 5> Colores(const leyenda::TablaColores& t, int var) {
    std::array<leyenda::ColorRGB, 5> c{};
    for (int k = 0; k < 5; ++k)
        c[k] = static_cast<leyenda::ColorRGB>(t[k][static_cast<std::size_t>(var)]);
    return c;
}

} // namespace

std::optional<Color> DibujoMapa::ColorSorteo(bool nodo, float v) const {
    const int var = nodo ? ley_.VariableLeyendaNodos : ley_.VariableLeyendaElementos;
    const leyenda::TablaClasesSorteo* t =
        nodo ? Estadistic::ClasesNodos(ley_, var) : Estadistic::ClasesElementos(ley_, var);
    // Without a class table for this variable there is no colour. The callers hand the empty
    // result to OBlanco.
    if (!t) return std::nullopt;
    const auto& cajas = nodo ? v_.LimitesSorteoNodos : v_.LimitesSorteoElementos;
    // Bounds held by the dialog's boxes take precedence; the class table for the statistic shown
    // is used only when there are none.
    return Estadistic::ColorSorteo(
        v, cajas ? *cajas : Estadistic::Limites(*t, v_.EstadisticaMostrada),
        Colores(nodo ? ley_.ColoresLeyendaNodos : ley_.ColoresLeyendaElementos, var), a_.colordefondo);
}

void DibujoMapa::NodoSorteo(int tipo, int i) {
    const auto& n = N(tipo, i);
    // The statistic indexes arrays, and -1 means none is shown, so it is brought into 0 to 2: -1
    // reads entry 0.
    const int s = std::clamp(v_.EstadisticaMostrada, 0, 2);
    const int var = ley_.VariableLeyendaNodos;
    const float presion = n.EstPresion[static_cast<std::size_t>(s)];
    const float consumo = n.EstConsumo[static_cast<std::size_t>(s)];
    float v = 0;
    bool gris = false;
    switch (tipo) {
    case NodoUnion:
    case NodoConsumoConocido:
        // Variable 0 is consumption, 1 is head and anything else is pressure: a pressure of 30 at
        // elevation 100 gives a head of 130. For consumption these kinds are always grey, so the
        // value isn't used for the colour.
        v = var == 0 ? (tipo == NodoUnion ? 0.0f : n.Demanda) : var == 1 ? presion + n.Cota : presion;
        gris = var == 0;
        break;
    case Hidrante:
        v = var == 0 ? consumo : var == 1 ? presion + n.Cota : presion;
        break;
    case Embalse:
        v = var == 0 ? consumo : 0.0f;
        // Only consumption has a value here, so with any other variable v is 0 and the dot is
        // grey.
        gris = v <= 0;
        break;
    case Balsa:
        // The draws run at the initial level; the current one may be the last
        // instant of an extended-period run.
        v = var == 0 ? consumo : var == 1 ? n.NivInicial + n.Cota : 0.0f;
        gris = v <= 0;
        break;
    case NodoPresionRegulada:
        v = var == 0 ? consumo : var == 1 ? n.AlturaPresion + n.Cota : n.AlturaPresion;
        gris = v <= 0;
        break;
    case Emisor:
        // `gris` stays false, so an emitter at 0 still goes through ColorSorteo, unlike a tank or
        // a regulated node.
        v = var == 0 ? consumo : var == 1 ? n.Cota : 0.0f;
        break;
    default:
        // Leaves before the drawing below, so these kinds get no dot from this method.
        return;
    }
    Color c = gris ? Gris : leyenda::OBlanco(ColorSorteo(true, v));
    if (n.Seleccionado) c = a_.ColordeSeleccion;
    p_.Grosor(1);
    p_.ColorPluma(Negro);
    p_.Relleno(c);
    p_.Circulo(n.X, n.Y, tw_.X(50 * factor_));
}

void DibujoMapa::ElementoSorteo(int tipo, int j) {
    const auto& e = E(tipo, j);
    // Same clamp as in NodoSorteo, which keeps -1 from being used as an index.
    const auto s = static_cast<std::size_t>(std::clamp(v_.EstadisticaMostrada, 0, 2));
    const int var = ley_.VariableLeyendaElementos;
    const bool linea = tipo == Conduccion || tipo == ConsumoEnRuta;
    const float v = var == 0   ? e.EstCaudal[s]
                    : var == 1 ? e.EstVelocidad[s]
                    : var == 2 ? e.EstPerdida[s]
                               : 0.0f;
    // Pipes and Goteros lines turn grey at a value of 0, and so always for variables above 2,
    // which have no statistic. Pumps and valves turn grey only for variable 2 and take a class
    // colour otherwise, even at 0.
    Color c;
    if (linea)
        c = v == 0 ? Gris : leyenda::OBlanco(ColorSorteo(false, v));
    else
        c = var == 2 ? Gris : leyenda::OBlanco(ColorSorteo(false, v));
    // A selected pump or valve keeps its statistic colour on the line; its selection shows only on
    // the icon.
    if (linea && e.Seleccionado) c = a_.ColordeSeleccion;
    p_.Estilo(EstiloPluma::Continua);
    // The direction comes from the velocity statistic whichever variable is being coloured.
    TrazaElemento(tipo, j, Signo(e.EstVelocidad[s]), c);
}

} // namespace ombrex::mapa
