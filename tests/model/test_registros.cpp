/*
 * Checks the fixed-width texts and numbered fields of the network's records, the lookup of a node
 * or element by kind and position, and the factory settings. Each test builds its own objects in
 * memory, so the tests can run in any order. Positions and numbered fields count from 1, while the
 * settings arrays are read from 0.
 */
#include "Ajustes.h"
#include "Red.h"

#include <gtest/gtest.h>

using namespace ombrex;

TEST(Registros, FixedTextsAreCutOrPaddedOnAssignment) {
    RegNodoUnion u;
    RegNodoPresionRegulada p;
    // Longer than both fields, 20 and 15 wide, so that both assignments have to cut.
    const std::string largo = "Comentario de 25 letras.."; // 25 characters
    ASSERT_EQ(largo.size(), 25u);
    u.Comentario = largo;
    p.Comentario = largo;
    EXPECT_EQ(u.Comentario.str(), largo.substr(0, 20));
    EXPECT_EQ(p.Comentario.str(), largo.substr(0, 15));
    u.Id = "NU1";
    EXPECT_EQ(u.Id.str(), "NU1       ");
    EXPECT_EQ(u.Id.Recortado(), "NU1");
    // Cut in characters, not bytes.
    u.Id = "ÑÑÑÑÑÑÑÑÑÑÑÑ";
    // Twelve Ñ take 24 bytes in UTF-8, so a cut at ten bytes would leave five of them.
    EXPECT_EQ(texto::Longitud(u.Id.str()), 10);
    RegConduccion c;
    EXPECT_EQ(c.TipoVálvula.str(), std::string(15, ' '));
}

TEST(Registros, FixedTextsCompareAsTheirPaddedValues) {
    RegBomba b;
    b.Id = "BOM1";
    EXPECT_TRUE(b.Id == "BOM1");
    EXPECT_TRUE(b.Id == "BOM1      ");
    EXPECT_FALSE(b.Id == "bom1");
    const std::string s = b.Id;
    EXPECT_EQ(s.size(), 10u);
    EXPECT_EQ(texto::Clave(b.Id), "BOM1");
    b.Id.Blanquea();
    EXPECT_EQ(b.Id.Recortado(), "");
}

TEST(Registros, NumberedAndReservedFields) {
    RegBomba b;
    b.DatosCurva[10] = 3;
    // The slot before end() is number 10, so 1 to 10 is the range and both neighbours throw.
    EXPECT_EQ(*(b.DatosCurva.end() - 1), 3);
    EXPECT_THROW(b.DatosCurva[0], std::out_of_range);
    EXPECT_THROW(b.DatosCurva[11], std::out_of_range);
    RegNodoConsumoConocido c;
    EXPECT_EQ(c.Reservado.size(), 12u);
    RegConsumoEnRuta g;
    EXPECT_EQ(g.Reservado.size(), 4u);
}

TEST(Registros, VisitingANodeOrElementByKind) {
    Red r;
    r.Hidrantes.Redimensiona(2);
    r.Bombas.Redimensiona(1);
    EXPECT_TRUE(ConNodo(r, CodigoTipoNodo::Hidrante, 2, [](auto& n) { n.X = 5; }));
    EXPECT_EQ(r.Hidrantes[2].X, 5);
    // A position past the end and an unknown kind give false rather than an exception.
    EXPECT_FALSE(ConNodo(r, CodigoTipoNodo::Hidrante, 3, [](auto& n) { n.X = 5; }));
    EXPECT_FALSE(ConNodo(r, 9, 1, [](auto& n) { n.X = 5; }));
    EXPECT_TRUE(ConElemento(r, CodigoTipoElemento::Bomba, 1, [](auto& e) { e.IndNodoFinal = 4; }));
    EXPECT_EQ(r.Bombas[1].IndNodoFinal, 4);
    EXPECT_FALSE(ConElemento(r, 0, 1, [](auto&) {}));
}

TEST(Ajustes, FactoryPrefixes) {
    const Ajustes a;
    const char* esperados[13] = {"NU", "EMB", "BAL", "HID",  "PRG", "CC", "DC",
                                 "SC", "EMS", "TU",  "VALV", "BOM", "GOT"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(a.PrEti[static_cast<std::size_t>(i)].Recortado(), esperados[i]);
    EXPECT_EQ(a.PrEti[10].str(), "VALV");
    EXPECT_EQ(a.DefEmi[1], a.DefDiam);
    EXPECT_EQ(a.DefEmi[2], a.DefRugo);
}

TEST(Registros, FixedTextsOfOtherWidthsConvert) {
    RegNodoUnion u;
    u.Comentario = "Una toma de veinte c";
    RegNodoPresionRegulada p;
    // Twenty to fifteen cuts; further down, fifteen to twenty pads: 5 letters with 10 blanks
    // already there, then 5 more.
    p.Comentario = u.Comentario;
    EXPECT_EQ(p.Comentario.str(), "Una toma de vei");
    p.Comentario = "corto";
    u.Comentario = p.Comentario;
    EXPECT_EQ(u.Comentario.str(), "corto" + std::string(15, ' '));
}
