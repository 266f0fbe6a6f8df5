#include "Red.h"

#include <gtest/gtest.h>

using namespace ombrex;

TEST(Registros, FixedTextsAreCutOrPaddedOnAssignment) {
    RegNodoUnion u;
    RegNodoPresionRegulada p;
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
    EXPECT_EQ(texto::Longitud(u.Id.str()), 10);
    RegConduccion c;
    EXPECT_EQ(c.TipoVálvula.str(), std::string(15, ' '));
}
