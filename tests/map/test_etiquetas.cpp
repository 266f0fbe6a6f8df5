/*
 * Checks which text the map writes beside nodes, sub-nodes, elements and drippers. A label depends
 * on the item's type, a numeric label index and a Situacion, and an empty optional or an empty
 * list means nothing is written. Tables of cases run through two small helpers that turn the
 * optional into a plain string, so presence, decimals and the decimal comma are compared in one
 * step. Drippers are checked apart because one element can yield several placed texts.
 */
#include "Etiquetas.h"
#include "RedEjemplo.h"

#include <gtest/gtest.h>

using namespace ombrex::mapa;
using namespace ombrex::mapa::prueba;

namespace {

// The state without results: a junction has no index 2 label here, while input data such as its
// index 1 is still written.
Situacion Sin() {
    return {};
}
Situacion Con() {
    return {true, false, -1};
}
// With both flags on, e picks the entry of lists such as EstPresion, counted from 0: Sorteo(1)
// reads 35.5 from {40, 35.5, 30}.
Situacion Sorteo(int e) {
    return {true, true, e};
}

// "<nada>" stands for the empty optional, so a case can tell no label from a label made of blanks,
// which index 11 does return.
std::string N(int tipo, const NodoMapa& n, int i, Situacion s) {
    return TextoEtiquetaNodo(tipo, n, i, s).value_or("<nada>");
}
// Drops the colour that comes with the text, which is why the GrupoDisenoInverso case calls
// TextoEtiquetaElemento directly.
std::string E(int tipo, const ElementoMapa& e, int i, Situacion s) {
    auto t = TextoEtiquetaElemento(tipo, e, i, s);
    return t ? t->Texto : "<nada>";
}

} // namespace

TEST(Etiquetas, NodosSegunIndiceTipoYSituacion) {
    auto u = Nodo(0, 0, 85.456f, " NU1 ");
    // Index 5 subtracts the cota from this: 120.5 - 85.456 = 35,044.
    u.AlturaCalc = 120.5f;
    // Index 2 adds an entry to the cota, 85.456 + 35.5 = 120,956 for entry 1, while index 5 prints
    // the entry itself, 30,0 for entry 2.
    u.EstPresion = {40, 35.5f, 30};
    auto b = Nodo(0, 0, 90.1234f, "BAL1");
    b.NivActual = 2.5f;
    auto c = Nodo(0, 0, 10, "CC1");
    c.Demanda = 0.004f;
    c.Dotacion = 0.005f;
    c.TipoProb = 1;
    auto h = Nodo(0, 0, 10, "HID1");
    h.Probabilidad = -1;
    h.Demanda = 0.01f;
    h.ConsumoCalc = 0.008f;
    h.Superficie = 2.5f;
    h.CaudalFicticio = -1;
    h.Regulacion = 1;
    h.PresionConsigna = 30;
    // Index 10 is what remains above PresionConsigna: 45 - 10 - 30 = 5,00, written only with
    // results.
    h.AlturaCalc = 45;
    auto p = Nodo(0, 0, 50, "PRG1");
    p.AlturaPresion = 20;
    // Index 11 keeps the first 15 characters, which ends this one at "un comentario l".
    p.Comentario = "un comentario largo";
    auto em = Nodo(0, 0, 3, "TUEM");
    struct Caso {
        int tipo;
        // A reference, so a row sees later changes to its node: the loop has to run before
        // c.TipoProb is altered below.
        const NodoMapa& n;
        int indice;
        Situacion s;
        std::string esperado;
    } casos[] = {
        {NodoUnion, u, 0, Sin(), "NU1"},
        {NodoUnion, u, 1, Sin(), "85,46"},
        {Balsa, b, 1, Sin(), "90,123"},
        {NodoConsumoConocido, c, 1, Sin(), "10,000"},
        {NodoUnion, u, 2, Sin(), "<nada>"},
        {NodoUnion, u, 2, Con(), "120,50"},
        {NodoUnion, u, 2, Sorteo(1), "120,956"},
        {Balsa, b, 2, Sin(), "92,623"},
        {NodoPresionRegulada, p, 2, Sin(), "70,00"},
        {NodoUnion, u, 3, Con(), "<nada>"},
        {NodoConsumoConocido, c, 3, Sin(), "0,005"},
        {NodoConsumoConocido, c, 4, Sin(), "0,004"},
        {NodoConsumoConocido, c, 4, Con(), "0,004"},
        {NodoConsumoConocido, c, 4, Sorteo(0), "0,0"},
        {Hidrante, h, 4, Sin(), "0,01"},
        {Hidrante, h, 4, Con(), "0,008"},
        {NodoUnion, u, 5, Con(), "35,044"},
        {NodoUnion, u, 5, Sorteo(2), "30,0"},
        {Balsa, b, 5, Sin(), "<nada>"},
        {Balsa, b, 5, Con(), "2,5"},
        {NodoConsumoConocido, c, 6, Sin(), "1"},
        {Hidrante, h, 6, Sin(), "N/A"},
        {Hidrante, h, 7, Sin(), " 2,5 "},
        {Hidrante, h, 8, Sin(), "<nada>"},
        {Hidrante, h, 9, Sin(), " 30 "},
        {Hidrante, h, 10, Sin(), "<nada>"},
        {Hidrante, h, 10, Con(), "5,00"},
        {NodoPresionRegulada, p, 11, Sin(), "un comentario l"},
        {NodoUnion, u, 11, Sin(), std::string(20, ' ')},
        {Emisor, em, 0, Sin(), "TUEM"},
        {Emisor, em, 11, Sin(), "<nada>"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(N(k.tipo, k.n, k.indice, k.s), k.esperado) << k.tipo << " " << k.indice;
    // TipoProb decides index 6: 1 printed "1" in the table, -1 prints "0", and 0 prints
    // Probabilidad with three decimals.
    c.TipoProb = -1;
    EXPECT_EQ(N(NodoConsumoConocido, c, 6, Sin()), "0");
    c.TipoProb = 0;
    c.Probabilidad = 0.25f;
    EXPECT_EQ(N(NodoConsumoConocido, c, 6, Sin()), "0,250");
    // The third and fifth values add up to the index 2 label: 5 + 12 = 17,0.
    SubnodoMapa s{0, 0, 5, 0, 12};
    EXPECT_EQ(TextoEtiquetaSubnodo(s, 0, Con()), std::nullopt); // a sub-node has no Id
    EXPECT_EQ(TextoEtiquetaSubnodo(s, 2, Con()).value(), "17,0");
}

TEST(Etiquetas, ElementosSegunIndice) {
    auto t = Elem(0, 0, 0, 0, "TU1");
    t.Longitud = 123.456f;
    t.Diametro = 0.2f;
    t.Rugosidad = 0.0001f;
    t.Material = "PVC            ";
    // Counts as unset even without the closing bracket, so index 5 has no label.
    t.Timbraje = "<Ninguno";
    t.Caudal = -0.012345f;
    t.Velocidad = 1.234f;
    // Index 9 divides this by the length: 2.5 / 123.456 gives 0,02.
    t.PerdidaCarga = 2.5f;
    // With -1 the diameter part of index 11 stays blank but the separator remains: " - PVC".
    t.DiametroNominal = -1;
    auto b = Elem(0, 0, 0, 0, "BOM1");
    b.Diametro = 0.25f;
    b.Velocidad = 2;
    struct Caso {
        int tipo;
        const ElementoMapa& e;
        int indice;
        Situacion s;
        std::string esperado;
    } casos[] = {
        {Conduccion, t, 0, Sin(), "TU1"},      {Conduccion, t, 1, Sin(), "123,46"},
        {Conduccion, t, 2, Sin(), "0,2"},      {Bomba, b, 2, Sin(), "0,25"},
        {Conduccion, t, 3, Sin(), "0,0001"},   {Conduccion, t, 4, Sin(), "PVC"},
        {Conduccion, t, 5, Sin(), "<nada>"},   {Conduccion, t, 6, Sin(), "<nada>"},
        {Conduccion, t, 6, Con(), "-0,01235"}, {Bomba, b, 7, Con(), "2,00"},
        {Conduccion, t, 7, Con(), "1,23"},     {Conduccion, t, 9, Con(), "0,02"},
        {Bomba, b, 8, Sorteo(1), "0,0"},       {Conduccion, t, 11, Sin(), " - PVC"},
        {Bomba, b, 1, Sin(), "<nada>"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(E(k.tipo, k.e, k.indice, k.s), k.esperado) << k.tipo << " " << k.indice;
    auto cero = t;
    // Index 9 would divide by zero here, so it gives no label.
    cero.Longitud = 0;
    EXPECT_EQ(E(Conduccion, cero, 9, Con()), "<nada>");
    auto solo = t;
    // Without a material the separator goes too, leaving the diameter alone.
    solo.Material = "<Ninguno>";
    solo.DiametroNominal = 0.16f;
    EXPECT_EQ(E(Conduccion, solo, 11, Sin()), "0,16");
    auto k = Elem(0, 0, 0, 0, "ESK1");
    EXPECT_EQ(E(Elesk, k, 6, Sin()), "0,0"); // shown even without results
    auto g = t;
    g.GrupoDisenoInverso = 4;
    auto r = TextoEtiquetaElemento(Conduccion, g, 0, Sin());
    EXPECT_EQ(r->Texto, "(GD-4) TU1");
    EXPECT_EQ(r->ColorPropio, Color(0x00FFFF));
}

TEST(Etiquetas, GoteroPorTramos) {
    auto g = Elem(0, 0, 0, 0, " GOT1 ");
    TramoMapa t{100, 0.0136f, 0.0000015f, "PE", 1.2f, 0.8f};
    auto ninguno = t;
    ninguno.Material = "<Ninguno>";
    ninguno.Longitud = 0;
    // Two stretches share the one sub-node: the first runs from a to X = 100, the second from
    // there to b.
    g.Subelementos = {t, ninguno};
    g.Subnodos = {{100, 0, 0, 0, 0}};
    g.Caudal = 0.0001f;
    const PuntoMapa a{0, 0}, b{200, 100};
    // Captures g by reference, so clearing its sub-nodes further down changes what later calls
    // return.
    auto textos = [&](int i, Situacion s) { return TextosGotero(g, a, b, 10, i, s); };
    auto id = textos(0, Sin());
    ASSERT_EQ(id.size(), 1u);
    EXPECT_EQ(id[0].Texto, "GOT1");
    EXPECT_EQ(id[0].P.X, 100); // on its one sub-node
    auto mat = textos(4, Sin());
    ASSERT_EQ(mat.size(), 1u); // "<Ninguno>" writes nothing
    EXPECT_EQ(mat[0].P.X, 50);
    EXPECT_TRUE(textos(6, Sin()).empty());
    auto q = textos(6, Con());
    ASSERT_EQ(q.size(), 1u);
    // 0.0001 m³/s × 3600 s × 1000 l = 360 l/h.
    EXPECT_EQ(q[0].Texto, "360,0 l/h");
    EXPECT_EQ(q[0].P.X, 102);
    auto v = textos(7, Con());
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].P.X, 100); // at the start of each stretch
    EXPECT_EQ(v[0].Texto, "0,8");
    EXPECT_EQ(textos(9, Con()).size(), 1u); // the stretch of length 0 gets none
    EXPECT_TRUE(textos(5, Con()).empty());
    EXPECT_TRUE(textos(11, Con()).empty());
    g.Subnodos.clear();
    g.Subelementos = {t};
    auto recto = textos(0, Sin());
    EXPECT_FLOAT_EQ(recto[0].P.X, 100 + 5); // 75 twips right of the middle
    EXPECT_FLOAT_EQ(textos(1, Sin())[0].P.X, 100);
}

TEST(Etiquetas, AlinearCaptions) {
    // Both parts are trimmed, then shorter captions get more padding: 10 letters take 4 spaces and
    // 6 letters take 12. A long caption still keeps one space before its value.
    EXPECT_EQ(alinear("Conducción", "TU1"), "Conducción    TU1");
    EXPECT_EQ(alinear(" Caudal ", " 0,1 "), "Caudal" + std::string(12, ' ') + "0,1");
    EXPECT_EQ(alinear("Presión de consigna", "30"), "Presión de consigna 30");
}
