/*
 * Checks the map's view arithmetic and the logic behind the scale, shift and search dialogs,
 * without opening a window. VistaMapa holds the map extent, the zoom percentage and the visible
 * window, and the dialog controllers change that same object. They report through result codes,
 * while UiGuion records the messages shown to the user. A shift accepted in ControlDesplaza only
 * becomes pending in ControlEscala, which applies it when its own dialog is accepted, so the order
 * of those calls matters.
 */
#include "DialogosMapa.h"
#include "RedEjemplo.h"
#include "UiGuion.h"
#include "VistaMapa.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;
using namespace ombrex::mapa::prueba;

namespace {

// Builds a view at scr percent of the map, placed at its top left corner. The extents must be set
// before VistaCompleta, which takes the full window from them.
VistaMapa Vista(float x = 1000, float y = 800, int scr = 100) {
    VistaMapa v;
    v.MapXMax = x;
    v.MapYMax = y;
    v.VistaCompleta();
    if (scr != 100) {
        v.Scr = scr;
        v.XVis = x * static_cast<float>(scr) / 100;
        v.YVis = y * static_cast<float>(scr) / 100;
        // The height is negative because map Y grows upwards while the window runs down from its
        // top edge.
        v.EstableceEscala({0, y, v.XVis, -v.YVis});
    }
    return v;
}

} // namespace

// Ties go to the even neighbour, unlike std::round: 12.5 gives 12 and 1.5 gives 2. The zoom steps
// below rest on this.
TEST(VistaMapa, RedondeoAlPar) {
    EXPECT_EQ(RedondeaPar(12.5), 12);
    EXPECT_EQ(RedondeaPar(2.5), 2);
    EXPECT_EQ(RedondeaPar(1.5), 2);
    EXPECT_EQ(RedondeaPar(7.4), 7);
    EXPECT_EQ(RedondeaPar(7.6), 8);
}

// Zooming in halves the percentage with that rounding, so 25 becomes 12 and 3 becomes 2, and it
// stops at 1. Zooming out doubles it and stops at 100, so 80 does not reach 160.
TEST(VistaMapa, PasosDeZoom) {
    struct Caso {
        int antes;
        bool mas;
        int despues;
    } casos[] = {{25, true, 12},  {5, true, 2},     {3, true, 2},    {1, true, 1},
                 {30, false, 60}, {50, false, 100}, {80, false, 100}};
    for (const auto& c : casos) {
        VistaMapa v = Vista(1000, 800, c.antes);
        const float x0 = v.XVis;
        c.mas ? v.ZoomMas() : v.ZoomMenos();
        EXPECT_EQ(v.Scr, c.despues) << c.antes;
        if (c.despues == 100) {
            EXPECT_EQ(v.XVis, 1000);
            EXPECT_FALSE(v.BarrasActivas);
            EXPECT_EQ(v.ValorH(), 0);
        } else if (c.antes == 1) {
            EXPECT_EQ(v.XVis, x0); // nothing moves
        } else {
            // The window is halved or doubled exactly, not recomputed from the rounded percentage:
            // going from 5 to 2 the width goes from 50 to 25, not 20.
            EXPECT_FLOAT_EQ(v.XVis, c.mas ? x0 / 2 : x0 * 2);
        }
    }
}

TEST(VistaMapa, ZoomMasCentraEnElCentroAnterior) {
    VistaMapa v = Vista(1000, 800, 50);
    v.PonValorH(500); // left 250: window 250..750, centre 500
    v.PonValorV(500); // top 600: window 600..200, centre 400
    v.ZoomMas();
    const Escala& e = v.EscalaMapa();
    EXPECT_FLOAT_EQ(e.Izquierda + v.XVis / 2, 500);
    EXPECT_FLOAT_EQ(e.Arriba - v.YVis / 2, 400);
    // The bar keeps its value although the window moved: left is now 375 and the free range 750,
    // so 375 × 1000 / 750 = 500.
    EXPECT_EQ(v.ValorH(), 500);
}

TEST(VistaMapa, BarrasDanLaEscala) {
    VistaMapa v = Vista(1000, 800, 25);
    int redibujos = 0, desplazamientos = 0;
    v.Redibuja = [&] { ++redibujos; };
    v.AlDesplazar = [&] { ++desplazamientos; };
    v.PonValorH(400);
    // A bar runs from 0 to 1000 over the part of the map the window leaves free, here 1000 - 250 =
    // 750, so 400 puts the left edge at 300.
    EXPECT_FLOAT_EQ(v.EscalaMapa().Izquierda, 400 * 750 / 1000.0f);
    v.PonValorV(1000);
    EXPECT_FLOAT_EQ(v.EscalaMapa().Arriba, 200); // the bottom of the map
    EXPECT_EQ(redibujos, 2);
    EXPECT_EQ(desplazamientos, 2);
    v.PonValorH(400);  // unchanged: no event
    v.PonValorH(1001); // out of range: ignored
    EXPECT_EQ(redibujos, 2);
    v.BarraVerticalActiva = 0;
    v.PonValorV(0);
    EXPECT_EQ(redibujos, 2); // held off while a zoom sets both bars
}

TEST(VistaMapa, CajaDeZoom) {
    VistaMapa v = Vista(1000, 800);
    int redibujos = 0;
    v.Redibuja = [&] { ++redibujos; };
    // A box without width changes nothing and has its own result, apart from one that is merely
    // too small.
    EXPECT_EQ(v.realizazoom(100, 100, 100, 300), VistaMapa::Zoom::SinCambio);
    EXPECT_EQ(v.realizazoom(100, 100, 105, 300), VistaMapa::Zoom::Pequeno); // narrower than 1 % of the map
    EXPECT_EQ(v.Scr, 100);
    // Dragged from right to left; the corners are put in order, giving left 250, top 400 and a
    // window of 250 × 200.
    EXPECT_EQ(v.realizazoom(500, 200, 250, 400), VistaMapa::Zoom::Hecho);
    EXPECT_FLOAT_EQ(v.XVis, 250);
    EXPECT_FLOAT_EQ(v.YVis, 200);
    EXPECT_EQ(v.Scr, 25);
    EXPECT_EQ(v.ValorH(), 333); // 250 × 1000 / 750
    EXPECT_EQ(v.ValorV(), 667); // (800 − 400) × 1000 / 600
    EXPECT_GE(redibujos, 1);
    // The box follows the window's proportions while dragged.
    float xf = 400, yf = 150;
    // xf and yf are passed by reference and corrected in place. The window is 250 × 200, so a
    // height of 150 allows a width of 187.5 and the dragged 400 is cut back.
    v.AjustaCaja(0, 0, xf, yf);
    EXPECT_FLOAT_EQ(xf, 150 * 250 / 200.0f);
    EXPECT_FLOAT_EQ(yf, 150);
}

TEST(VistaMapa, CentrarJuntoALosBordes) {
    // The window is 200 × 160. Centring on X = 10 would put the left edge at -90, and on Y = 790
    // the top at 870, so both are held at the map's border.
    VistaMapa v = Vista(1000, 800, 20);
    v.centrapunto(10, 400); // near the left edge
    EXPECT_EQ(v.EscalaMapa().Izquierda, 0);
    v.centrapunto(500, 790); // near the top
    EXPECT_EQ(v.EscalaMapa().Arriba, 800);
    v.centrapunto(500, 5); // near the bottom
    // The top cannot go below the window's own height, or the window would reach under Y = 0: 5 +
    // 80 = 85 is raised to 160.
    EXPECT_EQ(v.EscalaMapa().Arriba, v.YVis);
    VistaMapa entera = Vista(1000, 800);
    // At full size there is no room to move, so the view stays where it is.
    entera.centrapunto(10, 10);
    EXPECT_EQ(entera.EscalaMapa().Izquierda, 0);
    EXPECT_EQ(entera.EscalaMapa().Arriba, 800);
}

TEST(VistaMapa, PuntoVisibleEsEstricto) {
    VistaMapa v = Vista(1000, 800);
    EXPECT_TRUE(v.puntoVisible(1, 1));
    EXPECT_FALSE(v.puntoVisible(0, 400));
    EXPECT_FALSE(v.puntoVisible(500, 800));
}

TEST(DialogoEscala, RedNuevaTomaUnQuincePorCientoMas) {
    UiGuion ui;
    RedMapa red;
    VistaMapa v = Vista();
    ControlEscala c(v, red);
    // Marks the network as new. Only then are the typed extents enlarged, 1000 × 1.15 = 1150 and
    // 800 × 1.15 = 920, and accepting resets the mark so that it happens once.
    c.EscalaInicial = 1;
    c.Abre();
    ASSERT_EQ(c.Aceptar("1000", "800", 25), ControlEscala::Resultado::Aceptado);
    EXPECT_FLOAT_EQ(v.MapXMax, 1150);
    EXPECT_FLOAT_EQ(v.MapYMax, 920);
    EXPECT_EQ(c.EscalaInicial, 0);
    EXPECT_EQ(v.Scr, 25);
    EXPECT_FLOAT_EQ(v.XVis, 1150 * 0.25f);
    EXPECT_TRUE(v.BarrasActivas);
}

TEST(DialogoEscala, RecortarNodosSeRechaza) {
    UiGuion ui;
    RedMapa red;
    red.Nodos[NodoUnion] = {Nodo(900, 100, 0, "A"), Nodo(100, 100, 0, "B")};
    VistaMapa v = Vista();
    bool modificada = false;
    EnlacesDialogos l;
    l.MarcaModificada = [&] { modificada = true; };
    ControlEscala c(v, red, l);
    EXPECT_TRUE(c.Abre());
    // The node at X = 900 would fall outside 800. A refusal leaves both the extent and the
    // modified mark untouched.
    EXPECT_EQ(c.Aceptar("800", "800", 100), ControlEscala::Resultado::NodosFuera);
    EXPECT_EQ(ui.Ultimo(), "Existen nodos en la zona recortada");
    EXPECT_EQ(v.MapXMax, 1000);
    EXPECT_FALSE(modificada);
    // EscalaInicial is not set here, so 950 is taken as typed, without the extra 15 %.
    EXPECT_EQ(c.Aceptar("950", "800", 100), ControlEscala::Resultado::Aceptado);
    EXPECT_TRUE(modificada);
    EXPECT_EQ(v.MapXMax, 950);
    EXPECT_FALSE(v.BarrasActivas);
    EXPECT_EQ(c.Aceptar("abc", "800", 100), ControlEscala::Resultado::XNoValida);
    EXPECT_EQ(ui.Ultimo(), "Máximo valor de la Coordenada X no válido");
    EXPECT_EQ(c.Aceptar("950", "-3", 100), ControlEscala::Resultado::YNoValida);
    EXPECT_EQ(ui.Ultimo(), "Máximo valor de la Coordenada Y no válido");
}

TEST(DialogoEscala, VistaPreviaYCancelar) {
    RedMapa red;
    VistaMapa v = Vista();
    ControlEscala c(v, red);
    c.Abre();
    auto p = c.VistaPrevia("1000", "500", 25);
    ASSERT_TRUE(p);
    // The preview is scaled so that the map is 3000 wide, and the height follows the proportions:
    // 500 × 3000 / 1000 = 1500.
    EXPECT_FLOAT_EQ(p->AnchoMapa, 3000);
    EXPECT_FLOAT_EQ(p->AltoMapa, 1500);
    // A quarter of the area: half of each side.
    EXPECT_FLOAT_EQ(p->AnchoVentana, 1500);
    EXPECT_FLOAT_EQ(p->AltoVentana, 750);
    EXPECT_FALSE(c.VistaPrevia("0", "500", 25));
    c.Cancelar();
    EXPECT_EQ(v.XVis, 1000);
    EXPECT_EQ(v.YVis, 800);
}

TEST(DialogoDesplaza, DesplazamientosQueDejanCoordenadasNegativas) {
    UiGuion ui;
    RedMapa red;
    red.Nodos[NodoUnion] = {Nodo(80, 300, 0, "A"), Nodo(400, 300, 0, "B")};
    VistaMapa v = Vista();
    ControlEscala esc(v, red);
    ControlDesplaza d(esc, red);
    // The shift is subtracted from the coordinates: 80 - 100 = -20, so node A blocks it.
    EXPECT_EQ(d.Aceptar("100", "50"), ControlDesplaza::Resultado::NodosNegativos);
    EXPECT_EQ(ui.Ultimo(), "No se puede desplazar el origen, pues quedarían nodos con coordenadas negativas");
    auto t = Elem(NodoUnion, 1, NodoUnion, 2, "T");
    t.Vertices = {{200, 40}};
    red.Tubos.push_back(t);
    // The nodes now pass, 80 - 10 and 300 - 50, but the vertex at Y = 40 would end at -10. The
    // controller sees this pipe although it was added after its construction.
    EXPECT_EQ(d.Aceptar("10", "50"), ControlDesplaza::Resultado::TubosNegativos);
    EXPECT_EQ(ui.Ultimo(), "No se puede desplazar el origen, pues quedarían tubos (o tramos de tubos)  con "
                           "coordenadas negativas");
    auto g = Elem(NodoUnion, 1, NodoUnion, 2, "G");
    g.Subnodos = {{300, 20, 0, 0, 0}};
    red.Goteros.push_back(g);
    // With 30 the vertex stays at 10, so only the dripper's sub-node fails: 20 - 30 = -10.
    EXPECT_EQ(d.Aceptar("10", "30"), ControlDesplaza::Resultado::GoterosNegativos);
    EXPECT_EQ(ui.Ultimo(),
              "No se puede desplazar el origen, pues quedarían goteros (o tramos de goteros)\n\r" +
                  std::string(26, ' ') + "con coordenadas negativas ");
    EXPECT_EQ(d.Aceptar("x", "3"), ControlDesplaza::Resultado::DxNoValido);
    EXPECT_EQ(ui.Ultimo(), "Número no válido");
    // None of the refusals above may leave a shift waiting, or the scale dialog would apply it
    // later.
    EXPECT_EQ(esc.DesplazamientoPendiente, 0);
    // A negative shift moves everything away from the origin: accepted.
    EXPECT_EQ(d.Aceptar("-100", "-50"), ControlDesplaza::Resultado::Aceptado);
    EXPECT_EQ(esc.DesplazamientoPendiente, -1);
}

TEST(DialogoDesplaza, SeAplicaUnaVezAlAceptarLaEscala) {
    UiGuion ui;
    RedMapa red;
    red.Nodos[NodoUnion] = {Nodo(200, 300, 0, "A")};
    VistaMapa v = Vista();
    EnlacesDialogos l;
    int veces = 0;
    // Counts the calls as well as moving the network, so a shift applied twice would show even if
    // the coordinates were not checked.
    l.DesplazaRed = [&](float dx, float dy) {
        ++veces;
        DesplazaRedMapa(red, dx, dy);
    };
    ControlEscala esc(v, red, l);
    ControlDesplaza d(esc, red, l);
    // Accepted shift then "Cancelar" of the scale dialog: nothing moves.
    ASSERT_EQ(d.Aceptar("100", "50"), ControlDesplaza::Resultado::Aceptado);
    // Cancelling discards the pending shift, so the acceptance that follows must not call
    // DesplazaRed.
    esc.Cancelar();
    EXPECT_EQ(esc.Aceptar("1000", "800", 100), ControlEscala::Resultado::Aceptado);
    EXPECT_EQ(veces, 0);
    // A refused "Aceptar" (bad Y) after the shift, then a good one: moved once.
    ASSERT_EQ(d.Aceptar("100", "50"), ControlDesplaza::Resultado::Aceptado);
    // A refusal keeps the shift pending, and the next good acceptance uses it up.
    EXPECT_EQ(esc.Aceptar("1000", "no", 100), ControlEscala::Resultado::YNoValida);
    EXPECT_EQ(esc.Aceptar("900", "700", 100), ControlEscala::Resultado::Aceptado);
    EXPECT_EQ(veces, 1);
    EXPECT_EQ(red.Nodos[NodoUnion][0].X, 100);
    EXPECT_EQ(red.Nodos[NodoUnion][0].Y, 250);
    EXPECT_EQ(esc.Red().Nodos[NodoUnion][0].X, 100);
}

TEST(DialogoDesplaza, LaComprobacionDeExtensionVeLaRedDesplazada) {
    UiGuion ui;
    RedMapa red;
    red.Nodos[NodoUnion] = {Nodo(900, 300, 0, "A")};
    VistaMapa v = Vista();
    ControlEscala esc(v, red);
    ControlDesplaza d(esc, esc.Red());
    // The shift is still only pending when the extent is checked, so the check has to allow for
    // it: 900 - 200 = 700. Against the stored X = 900 the extent of 800 would be refused.
    ASSERT_EQ(d.Aceptar("200", "0"), ControlDesplaza::Resultado::Aceptado);
    // The node ends at X = 700: an extent of 800 no longer cuts it.
    EXPECT_EQ(esc.Aceptar("800", "800", 100), ControlEscala::Resultado::Aceptado);
    EXPECT_EQ(v.MapXMax, 800);
}

TEST(DialogoBusqueda, SenalaElNodoYElElemento) {
    UiGuion ui;
    RedMapa red = RedDeEjemplo();
    VistaMapa v = Vista(1150, 1000, 20);
    ControlBusqueda b(v, red);
    // The search ignores case. The second argument chooses between nodes (true) and elements
    // (false).
    auto h = b.Buscar("hid2", true, true);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->Nodo);
    EXPECT_EQ(h->Tipo, Hidrante);
    EXPECT_EQ(h->Indice, 2);
    EXPECT_EQ(h->Punto.X, 900);
    EXPECT_TRUE(v.puntoVisible(900, 350)); // centred on it
    // A pipe with vertices is marked at its middle vertex or between the two middle ones.
    auto t = b.Buscar("TU2", false, true);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->Punto.X, 650);
    EXPECT_FLOAT_EQ(t->Punto.Y, 750);
    // Tubos counts from 0, so entry 1 is TU2. Three vertices have a single middle one, and the
    // controller picks up the change without being rebuilt.
    red.Tubos[1].Vertices = {{600, 800}, {650, 760}, {700, 700}};
    t = b.Buscar("TU2", false, true);
    EXPECT_FLOAT_EQ(t->Punto.X, 650);
    EXPECT_FLOAT_EQ(t->Punto.Y, 760);
    auto recto = b.Buscar("TU1", false, true);
    EXPECT_FLOAT_EQ(recto->Punto.X, 350);
    EXPECT_FALSE(b.Buscar("NADA", false, true));
    EXPECT_EQ(ui.Ultimo(), "No se encontró el elemento nº NADA");
    // A blank identifier gets its own message instead of the one for an item not found.
    EXPECT_FALSE(b.Buscar("  ", true, true));
    EXPECT_EQ(ui.Ultimo(), "Es necesario introducir el identificativo del nodo o elemento");
}

TEST(DialogoBusqueda, MostrarDatosAbreLaVentanaDelHallado) {
    UiGuion ui;
    RedMapa red = RedDeEjemplo();
    VistaMapa v = Vista(1150, 1000);
    EnlacesDialogos l;
    // Starting at -1 makes the checks fail if the link is never called.
    int tipo = -1, indice = -1;
    l.MuestraDatosElemento = [&](int t, int i) { tipo = t, indice = i; };
    ControlBusqueda b(v, red, l);
    ASSERT_TRUE(b.Buscar("val1", false, false));
    EXPECT_EQ(tipo, ValvulaRegulacion);
    EXPECT_EQ(indice, 1);
}
