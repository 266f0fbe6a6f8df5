/*
 * Builds a RedMapa entirely in memory. Nodes are kept in one list per type, and a link names each
 * of its ends by a type and a position in that type's list, counted from 1 in order of insertion.
 * Nodes are laid out first and links after them, so reordering nodes silently rewires the network.
 */
#pragma once
// A small irrigation network built in code: a reservoir feeding a pump, a
// main with vertices, a reducing valve, hydrants, known consumptions, an
// emitter and a drip lateral.
#include "RedMapa.h"

namespace ombrex::mapa::prueba {

inline NodoMapa Nodo(float x, float y, float cota, const char* id) {
    NodoMapa n;
    n.X = x;
    n.Y = y;
    n.Cota = cota;
    n.Id = id;
    return n;
}

// Nothing checks that the ends exist: (NodoUnion, 2, NodoUnion, 3) joins NU2 to NU3 only because
// of their places in the list.
inline ElementoMapa Elem(int ti, int ii, int tf, int iff, const char* id) {
    ElementoMapa e;
    e.TipoNodoInicial = ti;
    e.IndNodoInicial = ii;
    e.TipoNodoFinal = tf;
    e.IndNodoFinal = iff;
    e.Id = id;
    return e;
}

inline RedMapa RedDeEjemplo() {
    RedMapa r;
    r.Nodos[Embalse].push_back(Nodo(100, 800, 120, "EMB1"));
    auto& u = r.Nodos[NodoUnion];
    u.push_back(Nodo(250, 800, 95, "NU1"));
    u.push_back(Nodo(450, 800, 92, "NU2"));
    u.push_back(Nodo(700, 600, 88, "NU3"));
    u.push_back(Nodo(700, 350, 85, "NU4"));
    u.push_back(Nodo(450, 350, 86, "NU5"));
    // The hydrants differ on purpose of coverage: HID1 has both Demanda and Dotacion, HID2 only
    // Dotacion with TipoProb -1, HID3 only Demanda with TipoProb 1.
    auto h1 = Nodo(900, 600, 84, "HID1");
    h1.Demanda = 0.01f;
    h1.Dotacion = 0.01f;
    auto h2 = Nodo(900, 350, 83, "HID2");
    h2.Dotacion = 0.01f;
    h2.TipoProb = -1;
    auto h3 = Nodo(450, 150, 82, "HID3");
    h3.Demanda = 0.012f;
    h3.TipoProb = 1;
    r.Nodos[Hidrante] = {h1, h2, h3};
    auto c1 = Nodo(250, 350, 87, "CC1");
    c1.Demanda = 0.004f;
    r.Nodos[NodoConsumoConocido] = {c1};
    r.Nodos[Balsa].push_back(Nodo(1000, 850, 90, "BAL1"));
    auto em = Nodo(250, 150, 86, "");
    em.Id = "EMI1";
    // Position, from 1, of the pipe that ends at this emitter: the eighth call to t below. A pipe
    // added before that one changes this number.
    em.IndConduccion = 8;
    r.Nodos[Emisor].push_back(em);
    r.Nodos[NodoPresionRegulada].push_back(Nodo(1000, 150, 80, "PRG1"));

    // Returns a pointer for setting what differs from the common values; use it within the same
    // statement, since a later push_back may move the pipes.
    auto t = [&](int ti, int ii, int tf, int iff, const char* id) {
        auto e = Elem(ti, ii, tf, iff, id);
        e.Longitud = 200;
        e.Diametro = 0.2f;
        e.Rugosidad = 0.0001f;
        e.Material = "PVC";
        e.Timbraje = "10 atm";
        e.DiametroNominal = 0.2f;
        r.Tubos.push_back(e);
        return &r.Tubos.back();
    };
    t(NodoUnion, 1, NodoUnion, 2, "TU1");
    t(NodoUnion, 2, NodoUnion, 3, "TU2")->Vertices = {{600, 800}, {700, 700}};
    t(NodoUnion, 3, Hidrante, 1, "TU3");
    t(NodoUnion, 3, NodoUnion, 4, "TU4")->Cerrado = 0;
    t(NodoUnion, 4, Hidrante, 2, "TU5")->ValvAntirretorno = 1;
    t(NodoUnion, 4, NodoUnion, 5, "TU6")->NumAccesorios = 2;
    t(NodoUnion, 5, NodoConsumoConocido, 1, "TU7")->Cerrado = 1;
    t(NodoConsumoConocido, 1, Emisor, 1, "EMI1");
    t(NodoUnion, 5, Hidrante, 3, "TU9")->TipoValvula = "Mariposa";
    auto b = Elem(Embalse, 1, NodoUnion, 1, "BOM1");
    b.Diametro = 0.25f;
    r.Bombas.push_back(b);
    auto v = Elem(Hidrante, 1, Balsa, 1, "VAL1");
    v.Tipo = 0;
    v.Diametro = 0.15f;
    r.Valvulas.push_back(v);
    auto k = Elem(Hidrante, 2, NodoPresionRegulada, 1, "ESK1");
    r.Elesks.push_back(k);
    auto g = Elem(Hidrante, 3, NodoPresionRegulada, 1, "GOT1");
    // Two inner nodes cut the lateral into three sections, so Subelementos holds one entry more
    // than Subnodos.
    g.Subnodos = {{600, 130, 81, 0, 0}, {800, 130, 80, 0, 0}};
    TramoMapa tr;
    tr.Longitud = 150;
    tr.DiametroInterior = 0.0136f;
    tr.Material = "PE";
    g.Subelementos = {tr, tr, tr};
    r.Goteros.push_back(g);
    ComentarioMapa c;
    c.Texto = "Sector 1";
    c.X = 520;
    c.Y = 500;
    r.Comentarios.push_back(c);
    return r;
}

} // namespace ombrex::mapa::prueba
