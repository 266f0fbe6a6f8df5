/*
 * Checks the capacity warning through a UiGuion that has to exist before AvisoCapacidad runs,
 * since it records the message and icon. PluralNodo supplies the noun in that text, and gives an
 * empty string for code 99.
 */
#include "Capacidad.h"
#include "Registros.h"
#include "base/UiGuion.h"

#include <gtest/gtest.h>

namespace ombrex {

TEST(Capacidad, AvisoNombraElMaximoYElPluralDelTipo) {
    UiGuion ui;
    NETS::AvisoCapacidad(400, NETS::PluralNodo(CodigoTipoNodo::Hidrante));
    ASSERT_EQ(ui.dichos.size(), 1u);
    EXPECT_EQ(ui.dichos[0].texto, "Solamente se admiten 400 hidrantes reguladores como máximo.\n\r"
                                  "Puede modificar este número en el fichero ombrex.ini");
    EXPECT_EQ(ui.dichos[0].icono, Icono::Aviso);
    EXPECT_EQ(NETS::PluralElemento(CodigoTipoElemento::ConsumoEnRuta), "ramales de goteo");
    EXPECT_EQ(NETS::PluralNodo(99), "");
}

} // namespace ombrex
