/*
 * Draws small networks into a recording painter and checks the strokes that come out, their order,
 * colours and positions. Each test fills the network, settings, legend and view state of an Escena
 * and then calls its Dibuja, which runs DibujoMapa over those same objects and returns the
 * recorded strokes. DeTipo picks out one kind of stroke without changing the order, so an index
 * into its result is still an order of drawing. Positions are in map metres, while symbol sizes
 * are given in twips and converted through the scene's Twips.
 */
#include "DibujoMapa.h"
#include "RedEjemplo.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ombrex::mapa;
using namespace ombrex::mapa::prueba;
namespace ley = ombrex::leyenda;

namespace {

// A 1500 × 1125 m window on a 1000 × 750 pixel picture: 0.1 m per twip.
struct Escena {
    RedMapa red;
    AjustesMapa aj;
    ley::EstadoLeyenda leyenda;
    EstadoVista vista;
    PintorGrabador p{1000, 750};
    Twips tw;
    Escena() {
        // The Y extent is negative because map Y grows upwards while picture rows grow downwards.
        // 1500 m over 1000 pixels is 1.5 m per pixel, and at 15 twips per pixel that makes 0.1 m
        // per twip. The scale must be set before Twips::De reads it on the next line.
        p.EstableceEscala({0, 1125, 1500, -1125});
        tw = Twips::De(p.EscalaActual(), 1000, 750);
    }
    // The painter refers to the scene's members, so a test can change a setting and draw again.
    // The result holds the strokes of the latest pass alone, and it is a copy, so it survives a
    // later pass.
    std::vector<Trazo> Dibuja() {
        DibujoMapa d(p, red, aj, leyenda, vista, tw);
        d.Dibuja();
        return p.trazos;
    }
    DibujoMapa D() { return DibujoMapa(p, red, aj, leyenda, vista, tw); }
};

std::vector<Trazo> DeTipo(const std::vector<Trazo>& v, Trazo::Tipo t) {
    std::vector<Trazo> r;
    for (const auto& z : v)
        if (z.tipo == t) r.push_back(z);
    return r;
}

} // namespace

TEST(DibujoMapa, EscalaDeTwips) {
    Escena e;
    EXPECT_FLOAT_EQ(e.tw.X(150), 15.0f);
    // Negative, like the Y scale: a positive offset in twips points down the picture, towards
    // smaller map Y.
    EXPECT_FLOAT_EQ(e.tw.Y(150), -15.0f);
}

TEST(DibujoMapa, OrdenDeCapasDeLaVistaPlana) {
    Escena e;
    // One node of every kind, each in its own column, and one element of each family.
    const int orden[] = {NodoUnion,
                         Embalse,
                         Balsa,
                         NodoPresionRegulada,
                         NodoConsumoConocido,
                         Hidrante,
                         NodoSinCondicion,
                         NodoDobleCondicion,
                         Emisor};
    // The X of each node encodes its kind, 100 + 100·t, so that the loop over the strokes can tell
    // from a position which kind of node was drawn.
    for (int t : orden)
        e.red.Nodos[t].push_back(Nodo(100.0f + 100.0f * t, 500, 0, "N"));
    e.red.Nodos[NodoConsumoConocido][0].Demanda = 1;
    // Elem takes the kind and index of the first node, then those of the second, then the
    // identifier. Indices count from 1, so (Embalse, 1) is Nodos[Embalse][0].
    e.red.Tubos.push_back(Elem(NodoUnion, 1, Embalse, 1, "T"));
    e.red.Bombas.push_back(Elem(NodoUnion, 1, Balsa, 1, "B"));
    e.red.Valvulas.push_back(Elem(NodoUnion, 1, NodoPresionRegulada, 1, "V"));
    e.red.Elesks.push_back(Elem(NodoUnion, 1, Hidrante, 1, "E"));
    e.red.Goteros.push_back(Elem(NodoUnion, 1, NodoSinCondicion, 1, "G"));
    e.red.Comentarios.push_back({"Nota", 50, 50});
    e.aj.colordefondo = 7;
    const auto z = e.Dibuja();
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z[0].tipo, Trazo::Limpia);
    EXPECT_EQ(z[0].color, 7u);
    EXPECT_EQ(z[1].tipo, Trazo::Texto); // the comment comes before the network
    EXPECT_EQ(z[1].texto, "Nota");
    // Node symbols in their order, by X: double, no condition, regulated, pond,
    // reservoir, known consumption, hydrant, emitter, junction.
    std::vector<int> nodos;
    // primeraLinea equal to z.size() means that no line has been met yet.
    std::size_t ultimoNodo = 0, primeraLinea = z.size();
    for (std::size_t i = 0; i < z.size(); ++i) {
        const auto& t = z[i];
        if (t.tipo == Trazo::Linea && primeraLinea == z.size()) primeraLinea = i;
        if (t.tipo == Trazo::Icono || t.tipo == Trazo::Circulo || t.tipo == Trazo::Caja) {
            // Once a line has appeared, icons and boxes are taken for marks on elements. A node
            // symbol drawn too late would be skipped here and so be missing from nodos, which
            // makes the comparison below fail.
            if (primeraLinea != z.size()) continue; // marks of elements
            // A circle stores its centre in x1, but an icon stores its left edge and a box its two
            // sides, so both are brought back towards the node's X. The 10 m for icons need only
            // be roughly right, since the result is rounded to the nearest 100 m column.
            float x = t.tipo == Trazo::Icono ? t.x1 + 10 : t.x1;
            if (t.tipo == Trazo::Caja) x = (t.x1 + t.x2) / 2;
            // Undoes the column formula: a symbol centred near 400 gives (400 - 100) / 100 = 3.
            int tipo = static_cast<int>(std::lround((x - 100) / 100));
            // A symbol may take several strokes; consecutive strokes from the same column count as
            // one node.
            if (nodos.empty() || nodos.back() != tipo) nodos.push_back(tipo);
            ultimoNodo = i;
        }
    }
    EXPECT_EQ(nodos, (std::vector<int>{NodoDobleCondicion, NodoSinCondicion, NodoPresionRegulada, Balsa,
                                       Embalse, NodoConsumoConocido, Hidrante, Emisor, NodoUnion}));
    EXPECT_LT(ultimoNodo, primeraLinea); // element lines pass over node symbols
    // Element lines: pipe white, pump red, valve green, element yellow, lateral last.
    const auto lineas = DeTipo(z, Trazo::Linea);
    ASSERT_EQ(lineas.size(), 5u);
    EXPECT_EQ(lineas[0].color, e.aj.colordelineas);
    EXPECT_EQ(lineas[1].color, e.aj.colordebombas);
    EXPECT_EQ(lineas[2].color, e.aj.colordevalvulas);
    EXPECT_EQ(lineas[3].color, e.aj.colordeelesk);
    EXPECT_EQ(lineas[4].color, e.aj.colordegoteros);
}

TEST(DibujoMapa, TuboConVerticesSeDibujaEnElOrdenDeSusTramos) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(0, 0, 0, "A"), Nodo(400, 0, 0, "B")};
    auto t = Elem(NodoUnion, 1, NodoUnion, 2, "T");
    t.Vertices = {{100, 10}, {200, 20}, {300, 30}};
    e.red.Tubos.push_back(t);
    e.red.Tubos.push_back(Elem(NodoUnion, 1, NodoUnion, 2, "T2"));
    e.aj.MostrarNodos = 0;
    const auto l = DeTipo(e.Dibuja(), Trazo::Linea);
    // Three vertices make four segments, and the second pipe, which has none, adds one more.
    ASSERT_EQ(l.size(), 5u);
    auto es = [](const Trazo& z, float a, float b, float c, float d) {
        return z.x1 == a && z.y1 == b && z.x2 == c && z.y2 == d;
    };
    // The two end segments come first, from the first node to the first vertex and from the last
    // vertex to the second node. The inner segments follow in vertex order. Code that reads the
    // strokes must not expect a continuous path.
    EXPECT_TRUE(es(l[0], 0, 0, 100, 10));
    EXPECT_TRUE(es(l[1], 300, 30, 400, 0));
    EXPECT_TRUE(es(l[2], 100, 10, 200, 20));
    EXPECT_TRUE(es(l[3], 200, 20, 300, 30));
    EXPECT_TRUE(es(l[4], 0, 0, 400, 0)); // no vertices: one segment
}

TEST(DibujoMapa, MarcaDelTuboSegunSuEstado) {
    // The rows are in order of precedence. Each one switches off the condition that won in the row
    // before and leaves the lower ones set, so a wrong priority shows up as another strip or cell.
    // The padded names check that blanks around the valve type are ignored. In the last row tira
    // and celda are not read, since hay is false.
    struct Caso {
        int cerrado, retencion;
        const char* valvula;
        int accesorios;
        bool hay;
        Tira tira;
        int celda;
    } casos[] = {
        {1, 1, "Mariposa", 2, true, Tira::R17x13, 0},  // closed wins over everything
        {0, 1, "Mariposa", 2, true, Tira::Pq10, 2},    // check valve
        {0, 0, "Mariposa ", 2, true, Tira::R17x13, 1}, // in-line valve
        {0, 0, " <Ninguna> ", 2, true, Tira::Pq10, 1}, // accessories
        {0, 0, "<Ninguna>", 0, false, Tira::Pq10, 0},
    };
    for (const auto& c : casos) {
        Escena e;
        e.red.Nodos[NodoUnion] = {Nodo(0, 0, 0, "A"), Nodo(400, 0, 0, "B")};
        auto t = Elem(NodoUnion, 1, NodoUnion, 2, "T");
        t.Cerrado = c.cerrado;
        t.ValvAntirretorno = c.retencion;
        t.TipoValvula = c.valvula;
        t.NumAccesorios = c.accesorios;
        e.red.Tubos.push_back(t);
        e.aj.MostrarNodos = 0;
        const auto iconos = DeTipo(e.Dibuja(), Trazo::Icono);
        ASSERT_EQ(iconos.size(), c.hay ? 1u : 0u) << c.valvula;
        // Without a mark the icon list is empty, so indexing it below would be out of range.
        if (!c.hay) continue;
        EXPECT_EQ(iconos[0].tira, c.tira);
        EXPECT_EQ(iconos[0].celda, c.celda);
        // Centred on the middle of the straight pipe.
        const TamanoCelda tc = Celda(c.tira);
        // An icon is placed by its top left corner. The cell size is in pixels, times 15 for
        // twips, and half of it is taken from the pipe's middle (200, 0). As tw.Y is negative,
        // subtracting it moves the corner up the map.
        EXPECT_FLOAT_EQ(iconos[0].x1, 200 - e.tw.X(tc.Ancho * 15.0f) / 2);
        EXPECT_FLOAT_EQ(iconos[0].y1, 0 - e.tw.Y(tc.Alto * 15.0f) / 2);
    }
}

TEST(DibujoMapa, SimbolosDelHidranteSegunDemandaYApertura) {
    const Color azul = RGBc(0, 128, 255), blanco = RGBc(255, 255, 255), gris = RGBc(128, 128, 128);
    struct Caso {
        float demanda;
        int tipoProb;
        bool sel;
        std::vector<Color> cajas; // fill of each outlined box in order
        int barras;               // white vertical bars
        bool llena;               // filled entirely in the selection colour
    } casos[] = {
        {0.01f, 0, false, {azul}, 0, false},        // open
        {0, 0, false, {blanco}, 0, false},          // closed
        {0.01f, -1, false, {azul, gris}, 0, false}, // always closed: grey even with demand
        {0, 1, false, {blanco, azul}, 1, false},    // always open: blue with a bar even at 0
        {0.01f, 0, true, {azul}, 0, true},          // selected: covered, outline too
    };
    for (const auto& c : casos) {
        Escena e;
        auto h = Nodo(500, 500, 0, "H");
        h.Demanda = c.demanda;
        h.TipoProb = c.tipoProb;
        h.Seleccionado = c.sel;
        e.red.Nodos[Hidrante].push_back(h);
        const auto z = e.Dibuja();
        const auto cajas = DeTipo(z, Trazo::Caja);
        // Fatal on a mismatch, because the loop below indexes both lists with the same counter.
        ASSERT_EQ(cajas.size(), c.cajas.size());
        for (std::size_t i = 0; i < cajas.size(); ++i) {
            EXPECT_EQ(cajas[i].color, c.cajas[i]);
            EXPECT_EQ(cajas[i].pluma, 0u); // black outline
        }
        // The last box is the one that shows the always-open state, and it alone is checked for
        // the thicker outline.
        if (c.tipoProb == 1) {
            EXPECT_EQ(cajas.back().grosor, 2);
        }
        // Half the width of the box: 90·√2 / 1.5 is about 84.85 twips, or 8.485 m, so the whole
        // box is about 16.97 m wide.
        const float hx = e.tw.X(90.0f * std::sqrt(2.0f) / 1.5f);
        EXPECT_NEAR(cajas[0].x2 - cajas[0].x1, 2 * hx, 1e-3);
        int barras = 0;
        // A bar is recognised as a white line whose two ends both lie on the node's X, 500.
        for (const auto& l : DeTipo(z, Trazo::Linea))
            if (l.color == blanco && l.x1 == 500 && l.x2 == 500) ++barras;
        EXPECT_EQ(barras, c.barras);
        const auto llenas = DeTipo(z, Trazo::CajaLlena);
        EXPECT_EQ(llenas.size(), c.llena ? 1u : 0u);
        if (c.llena) {
            EXPECT_EQ(llenas[0].color, e.aj.ColordeSeleccion);
        }
    }
}

TEST(DibujoMapa, ConsumoConocidoYCruzDeConsigna) {
    Escena e;
    auto n = Nodo(500, 500, 100, "C");
    n.Demanda = 0.01f;
    n.Regulacion = 1;
    n.PresionConsigna = 30;
    n.AlturaCalc = 120; // 20 m of pressure: below its set point
    e.red.Nodos[NodoConsumoConocido].push_back(n);
    auto rojas = [](const std::vector<Trazo>& z) {
        int k = 0;
        for (const auto& l : DeTipo(z, Trazo::Linea))
            if (l.color == RGBc(255, 0, 0)) ++k;
        return k;
    };
    EXPECT_EQ(rojas(e.Dibuja()), 0); // no cross without results
    e.vista.ModoResultados = 1;
    const auto z = e.Dibuja();
    // The pressure is the calculated head less the elevation, 120 - 100 = 20 m, under the set
    // point of 30. The cross is made of two red strokes.
    EXPECT_EQ(rojas(z), 2);
    const auto c = DeTipo(z, Trazo::Circulo);
    ASSERT_GE(c.size(), 1u);
    // For a circle x2 holds the radius, not a second corner: 90 twips, or 9 m.
    EXPECT_FLOAT_EQ(c[0].x2, e.tw.X(90));
    EXPECT_EQ(c[0].color, RGBc(0, 128, 255));
}

TEST(DibujoMapa, MostrarNodosYElementosOcultanSoloSusSimbolos) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(0, 0, 0, "A")};
    e.red.Nodos[Embalse] = {Nodo(100, 100, 0, "E")};
    auto t = Elem(NodoUnion, 1, Embalse, 1, "T");
    t.Cerrado = 1;
    e.red.Tubos.push_back(t);
    // Symbols and labels have separate switches. The labels are on and the symbols off, so the
    // three identifiers must still be written, nodes before elements and the reservoir before the
    // junction, as in the order of the symbols.
    e.aj.VerValoresNodos = true;
    e.aj.VerValoresElementos = true;
    e.aj.MostrarNodos = 0;
    e.aj.MostrarElementos = 0;
    const auto z = e.Dibuja();
    EXPECT_TRUE(DeTipo(z, Trazo::Circulo).empty());
    const auto iconos = DeTipo(z, Trazo::Icono);
    ASSERT_EQ(iconos.size(), 1u); // the reservoir is always drawn; the pipe mark is hidden
    EXPECT_EQ(iconos[0].tira, Tira::Gr40);
    EXPECT_EQ(e.p.Textos(), (std::vector<std::string>{"E", "A", "T"}));
}

TEST(DibujoMapa, ValvulasYBombasEligenSuDibujo) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(100, 100, 0, "A"), Nodo(300, 100, 0, "B"), Nodo(100, 300, 0, "C")};
    for (int tipo : {0, 1, 2, 3}) {
        auto v = Elem(NodoUnion, 1, NodoUnion, 2, "V");
        v.Tipo = tipo;
        e.red.Valvulas.push_back(v);
    }
    e.red.Bombas.push_back(Elem(NodoUnion, 1, NodoUnion, 2, "B1")); // to the right: cell 2
    e.red.Bombas.push_back(Elem(NodoUnion, 2, NodoUnion, 1, "B2")); // to the left: cell 3
    e.red.Bombas.push_back(Elem(NodoUnion, 1, NodoUnion, 3, "B3")); // same X: cell 3
    e.aj.MostrarNodos = 0;
    const auto iconos = DeTipo(e.Dibuja(), Trazo::Icono);
    std::vector<int> celdas;
    for (const auto& i : iconos)
        celdas.push_back(i.celda);
    // Pumps are drawn before valves although they were added after them, so the first three cells
    // are those of B1, B2 and B3. Seven elements leave only six icons: one of the four valve types
    // draws none.
    EXPECT_EQ(celdas, (std::vector<int>{2, 3, 3, 5, 6, 4}));
}

TEST(DibujoMapa, MarcaDeBombaFueraDeVistaNoSeDibujaPeroSuLineaSi) {
    Escena e;
    // The middle of the pump is at X = -750, left of the window, which starts at 0. Only the mark
    // is dropped for being out of view; the line is still passed to the painter.
    e.red.Nodos[NodoUnion] = {Nodo(-1000, 100, 0, "A"), Nodo(-500, 100, 0, "B")};
    e.red.Bombas.push_back(Elem(NodoUnion, 1, NodoUnion, 2, "B"));
    e.aj.MostrarNodos = 0;
    const auto z = e.Dibuja();
    EXPECT_EQ(DeTipo(z, Trazo::Linea).size(), 1u);
    EXPECT_TRUE(DeTipo(z, Trazo::Icono).empty());
}

TEST(DibujoMapa, SeleccionadosYGruposDeDisenoInverso) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(0, 0, 0, "A"), Nodo(100, 0, 0, "B")};
    auto t1 = Elem(NodoUnion, 1, NodoUnion, 2, "T1");
    t1.GrupoDisenoInverso = 2;
    // The copy keeps group 2 and adds the selection, so the second line shows which of the two
    // colours wins: the selection. The first shows that a group colour replaces colordelineas.
    auto t2 = t1;
    t2.Seleccionado = true;
    e.red.Tubos = {t1, t2};
    e.red.Nodos[Embalse] = {Nodo(50, 50, 0, "E")};
    e.red.Nodos[Embalse][0].Seleccionado = true;
    e.aj.colordelineas = 1;
    const auto z = e.Dibuja();
    const auto l = DeTipo(z, Trazo::Linea);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].color, RGBc(255, 255, 0));
    EXPECT_EQ(l[1].color, e.aj.ColordeSeleccion);
    const auto i = DeTipo(z, Trazo::Icono);
    ASSERT_EQ(i.size(), 1u);
    EXPECT_TRUE(i[0].invertida); // a selected picture is complemented, not recoloured
}

TEST(DibujoMapa, ColocacionDeLasEtiquetas) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(100, 100, 0, "NU1"), Nodo(500, 100, 0, "NU2")};
    e.red.Nodos[Hidrante] = {Nodo(200, 200, 0, "HID1")};
    e.red.Nodos[Embalse] = {Nodo(300, 300, 0, "EMB1")};
    e.red.Nodos[Emisor] = {Nodo(400, 400, 0, "TUE")};
    auto recto = Elem(NodoUnion, 1, NodoUnion, 2, "T1");
    auto quebrado = Elem(NodoUnion, 1, NodoUnion, 2, "T2");
    quebrado.Vertices = {{200, 150}, {400, 150}};
    e.red.Tubos = {recto, quebrado};
    e.aj.VerValoresNodos = e.aj.VerValoresElementos = true;
    e.aj.MostrarNodos = 0;
    const auto t = DeTipo(e.Dibuja(), Trazo::Texto);
    auto busca = [&](const std::string& s) {
        for (const auto& z : t)
            if (z.texto == s) return z;
        // ADD_FAILURE does not stop the test, so an empty stroke is returned and the remaining
        // labels are still checked.
        ADD_FAILURE() << s;
        return Trazo{};
    };
    const float u = 0.1f; // metres per twip
    auto junto = [&](const Trazo& z, float x, float y) {
        EXPECT_NEAR(z.x1, x, 1e-3) << z.texto;
        EXPECT_NEAR(z.y1, y, 1e-3) << z.texto;
    };
    // Each kind of node has its own offset. For NU1, 52.5 twips are 5.25 m, which puts the label
    // at (94.75, 94.75), left of the node and below it. Reservoirs and emitters are shifted in X
    // alone.
    junto(busca("NU1"), 100 - 52.5f * u, 100 - 52.5f * u);
    junto(busca("HID1"), 200 - 112.5f * u, 200 - 112.5f * u);
    junto(busca("EMB1"), 300 - 300 * u, 300);
    junto(busca("TUE"), 400 - 150 * u, 400);
    // A straight pipe is labelled 7.5 m to the right of its middle, at (307.5, 100). The bent one
    // takes the point midway between its two vertices, (300, 150), with no shift.
    junto(busca("T1"), 300 + 75 * u, 100);
    junto(busca("T2"), 300, 150);
    EXPECT_EQ(busca("NU1").color, RGBc(255, 0, 0));
    EXPECT_EQ(busca("T1").color, RGBc(0, 255, 255));
    EXPECT_EQ(busca("T1").fuente.Tamano, 9);
}

TEST(DibujoMapa, EtiquetaDeGrupoEnSuColorYLuegoElColorDeEtiquetas) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(100, 100, 0, "A"), Nodo(500, 100, 0, "B")};
    auto g = Elem(NodoUnion, 1, NodoUnion, 2, "T1");
    g.GrupoDisenoInverso = -3;
    e.red.Tubos = {g, Elem(NodoUnion, 1, NodoUnion, 2, "T2")};
    e.aj.VerValoresElementos = true;
    const auto t = DeTipo(e.Dibuja(), Trazo::Texto);
    ASSERT_EQ(t.size(), 2u);
    // The group number keeps its sign in the prefix. T2 has no group and comes second, so its
    // colour shows that the group's colour does not carry over to the next label.
    EXPECT_EQ(t[0].texto, "(GR-3) T1");
    EXPECT_EQ(t[0].color, RGBc(255, 0, 255));
    EXPECT_EQ(t[1].color, RGBc(0, 255, 255));
}

TEST(DibujoMapa, VistaDeResultadosColoreaYPoneFlechas) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(0, 0, 100, "A"), Nodo(100, 0, 100, "B"), Nodo(200, 0, 100, "C")};
    // With all elevations at 100, these heads give pressures of 30, 20 and 0 m.
    e.red.Nodos[NodoUnion][0].AlturaCalc = 130;
    e.red.Nodos[NodoUnion][1].AlturaCalc = 120;
    e.red.Nodos[NodoUnion][2].AlturaCalc = 100; // pressure 0: grey under automatic ranges
    auto t1 = Elem(NodoUnion, 1, NodoUnion, 2, "T1");
    t1.Velocidad = -1.5f;
    t1.Caudal = -0.02f;
    auto t2 = Elem(NodoUnion, 2, NodoUnion, 3, "T2");
    t2.Velocidad = 0; // no flow: grey, no arrow
    e.red.Tubos = {t1, t2};
    e.red.Comentarios.push_back({"Nota", 50, 50});
    e.vista.ModoResultados = 1;
    ley::ActivaParaRedNueva(e.leyenda); // pressure and velocity, automatic
    for (int i = 0; i < 6; ++i) {
        e.leyenda.RangosNodos[i][ley::Presion] = 5.0f * static_cast<float>(i) + 5;
        e.leyenda.RangosElementos[i][ley::Velocidad] = 0.5f * static_cast<float>(i);
    }
    const auto z = e.Dibuja();
    // Each pipe is finished, arrow included, before the next one starts, which is why T2 is at
    // index 3.
    const auto l = DeTipo(z, Trazo::Linea);
    // T1: its line and two strokes of the arrow; T2: its grey line alone.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].color, ley::ColoresPorDefecto[2]); // |−1,5| lies in class 2 (1,0 … 1,5)
    // Flow from B to A: the tip lies 15 m (150 twips) left of the middle.
    EXPECT_FLOAT_EQ(l[1].x1, 50 - 15);
    EXPECT_FLOAT_EQ(l[1].y1, 0);
    EXPECT_EQ(l[3].color, RGBc(128, 128, 128));
    const auto c = DeTipo(z, Trazo::Circulo);
    ASSERT_EQ(c.size(), 3u);
    // 30 m is the topmost bound and still belongs to the last class, 25 to 30. 20 m is shared by
    // classes 2 and 3 and goes to class 2.
    EXPECT_EQ(c[0].color, ley::ColoresPorDefecto[4]); // 30 m
    EXPECT_EQ(c[1].color, ley::ColoresPorDefecto[2]); // 20 m: an inner bound takes the lower class
    EXPECT_EQ(c[2].color, RGBc(128, 128, 128));
    // The opposite of the plain view, where comments are written right after the background and
    // lie under the network.
    EXPECT_EQ(z.back().tipo, Trazo::Texto); // comments last, above everything
    // Arrows off: lines only.
    e.aj.Flechicas = 0;
    EXPECT_EQ(DeTipo(e.Dibuja(), Trazo::Linea).size(), 2u);
}

TEST(DibujoMapa, SinResultadosNoHayFlechas) {
    Escena e;
    e.red.Nodos[NodoUnion] = {Nodo(0, 0, 0, "A"), Nodo(100, 0, 0, "B")};
    auto t = Elem(NodoUnion, 1, NodoUnion, 2, "T");
    // A velocity is present, but ModoResultados is left at its default, so the arrow must depend
    // on the view and not on the data alone.
    t.Velocidad = 2;
    e.red.Tubos = {t};
    EXPECT_EQ(DeTipo(e.Dibuja(), Trazo::Linea).size(), 1u);
}

TEST(DibujoMapa, ComentarioFueraDeVistaNoSeEscribe) {
    Escena e;
    // The window starts at X = 0, so -1 falls just outside and 1 just inside. The third comment
    // lies inside and is dropped only because of its Visible flag.
    e.red.Comentarios.push_back({"Fuera", -1, 500});
    e.red.Comentarios.push_back({"Dentro", 1, 500});
    auto oculto = ComentarioMapa{"Oculto", 10, 500};
    oculto.Visible = false;
    e.red.Comentarios.push_back(oculto);
    e.Dibuja();
    EXPECT_EQ(e.p.Textos(), (std::vector<std::string>{"Dentro"}));
}

TEST(DibujoMapa, RedVaciaSoloFondo) {
    Escena e;
    const auto z = e.Dibuja();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].tipo, Trazo::Limpia);
}

TEST(DibujoMapa, TamanoDeNodoSigueAGroscircuPeroNoLasImagenes) {
    for (auto [g, f] : {std::pair{1, 0.7f}, {2, 1.0f}, {3, 1.3f}}) {
        Escena e;
        e.red.Nodos[NodoUnion] = {Nodo(10, 10, 0, "A")};
        e.aj.groscircu = g;
        const auto c = DeTipo(e.Dibuja(), Trazo::Circulo);
        ASSERT_EQ(c.size(), 1u);
        // The radius is 50 twips times the factor, which gives 3.5, 5 and 6.5 m for sizes 1, 2 and
        // 3.
        EXPECT_FLOAT_EQ(c[0].x2, e.tw.X(50 * f));
    }
    // 7 is none of the three sizes; the factor then equals the 0.7 passed as second argument.
    EXPECT_FLOAT_EQ(FactorDeTamano(7, 0.7f), 0.7f);
}

TEST(DibujoMapa, VistaDeSorteoPintaLosSimbolosBaseYDejaLoDemasALasEstadisticas) {
    Escena e;
    auto c = Nodo(100, 100, 0, "C");
    c.Demanda = 0; // base symbol: blue whatever the demand
    e.red.Nodos[NodoConsumoConocido] = {c};
    e.red.Nodos[Hidrante] = {Nodo(200, 100, 0, "H")};
    e.red.Nodos[NodoSinCondicion] = {Nodo(300, 100, 0, "S")};
    e.red.Tubos.push_back(Elem(NodoConsumoConocido, 1, Hidrante, 1, "T"));
    e.red.Elesks.push_back(Elem(Hidrante, 1, NodoSinCondicion, 1, "K"));
    e.vista.ModoResultados = 1;
    e.vista.ModoCalculo = 1;
    // The circles counted below are expected even with MostrarNodos at 0.
    e.aj.MostrarNodos = 0;
    const auto z = e.Dibuja();
    const auto circ = DeTipo(z, Trazo::Circulo);
    // The consumer's base circle, then the statistics circles of the consumer
    // and the hydrant, and the no-condition node's marker.
    ASSERT_EQ(circ.size(), 4u);
    EXPECT_EQ(circ[0].color, RGBc(0, 128, 255));
    const auto llenas = DeTipo(z, Trazo::CajaLlena);
    // The hydrant's base symbol is a filled box here, not the outlined one of the plain view.
    ASSERT_EQ(llenas.size(), 1u);
    EXPECT_EQ(llenas[0].color, RGBc(0, 128, 255));
    // The pipe drawn by the statistics painter; the element without characteristic keeps its colour.
    EXPECT_EQ(DeTipo(z, Trazo::Linea).size(), 2u);
}

// The draws start every pass from a pond's initial level: its head in the
// statistics view is that level over its elevation, not the level an
// extended-period run left behind.
TEST(DibujoMapa, VistaDeSorteoDaALaBalsaSuNivelInicial) {
    Escena e;
    auto b = Nodo(100, 100, 100, "B");
    b.NivInicial = 3;
    b.NivActual = 7;
    e.red.Nodos[Balsa] = {b};
    e.vista.ModoResultados = 1;
    e.vista.ModoCalculo = 1;
    e.vista.EstadisticaMostrada = 1;
    e.leyenda.VariableLeyendaNodos = 1; // "Alt. Piezom."
    const float limites[6] = {100, 102, 104, 106, 108, 110};
    // Column 1 matches the variable chosen in VariableLeyendaNodos. The colours in the next loop
    // are 10 + k, so a recorded colour gives its class directly: 11 is class 1.
    for (int k = 0; k < 6; ++k)
        e.leyenda.ClasesSorteoAlturaPiezometrica[static_cast<std::size_t>(k)][1] = limites[k];
    for (int k = 0; k < 5; ++k)
        e.leyenda.ColoresLeyendaNodos[static_cast<std::size_t>(k)][1] = 10 + k;
    const auto c = DeTipo(e.Dibuja(), Trazo::Circulo);
    ASSERT_FALSE(c.empty());
    // With the elevation at 100, the initial level 3 gives 103, between 102 and 104, while the
    // current level 7 would give 107, between 106 and 108. The last circle is read because the
    // statistics circles come after the base symbols.
    EXPECT_EQ(c.back().color, 11u); // 103 m: class 1; the current level would give class 3
}
