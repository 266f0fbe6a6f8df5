#include "VentanaEmisor.h"

#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

struct CasoIdEmisor {
    const char* id;
    bool acepta;
    const char* mensaje;
    const char* guardado; // the box after the check
};

class IdEmisor : public ::testing::TestWithParam<CasoIdEmisor> {};

TEST_P(IdEmisor, Check) {
    const auto& c = GetParam();
    Red r = prueba::RedCompleta();
    r.Hidrantes[1].Id = "hid1"; // a stored Id in small letters still matches
    UiGuion ui;
    kit::Formulario f;
    kit::Caja id{"Text1"};
    id.texto = c.id;
    EXPECT_EQ(VerificaIdEmis(f, id, 3, r), c.acepta) << c.id;
    EXPECT_EQ(ui.Ultimo(), c.mensaje) << c.id;
    EXPECT_EQ(id.texto, c.guardado);
    if (!c.acepta) {
        EXPECT_EQ(ui.pitidos, 1);
        EXPECT_EQ(f.foco, "Text1");
        EXPECT_FALSE(id.roja);
        EXPECT_EQ(ui.dichos.back().titulo, "Ombrex");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IdEmisor,
    ::testing::Values(
        CasoIdEmisor{" ems1 ", true, "", "EMS1"}, // its own Id, trimmed and in capitals
        CasoIdEmisor{"ems9", true, "", "EMS9"}, CasoIdEmisor{"EMS-1/Á", true, "", "EMS-1/Á"},
        CasoIdEmisor{"", false, "Todo emisor debe tener un identificador", ""},
        CasoIdEmisor{"EMS 1", false, "El identificador del emisor sólo puede contener caracteres alfanuméricos",
                     "EMS 1"},
        CasoIdEmisor{"TU1", false, "Ya existe algún elemento con ese identificador", "TU1"},
        CasoIdEmisor{"valv1", false, "Ya existe algún elemento con ese identificador", "VALV1"},
        CasoIdEmisor{"GOT1", false, "Ya existe algún elemento con ese identificador", "GOT1"}, // a drip lateral
        CasoIdEmisor{"HID1", false, "Ya existe algún nodo con ese identificador", "HID1"},
        CasoIdEmisor{"DC1", false, "Ya existe algún nodo con ese identificador", "DC1"},
        CasoIdEmisor{"NU2", false, "Ya existe algún nodo con ese identificador", "NU2"}));

} // namespace
