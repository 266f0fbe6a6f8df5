// The information menus of the draw statistics view.
#include "MenusSorteo.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::mapa;

namespace {

// Tells a hidden row from a missing one, so a test that expects "<oculto>" fails if the row was
// never added.
std::string Caption(const std::vector<ItemMenu>& m, const std::string& nombre) {
    for (const auto& i : m)
        if (i.Nombre == nombre) return i.Visible ? i.Caption : "<oculto>";
    return "<falta>";
}

TEST(MenusSorteo, CaptionsLineUpByNarrowLettersAndCorrections) {
    // Label and blanks together take 45 characters here, 46 for "Longitud" and 45 for "Cota": the
    // blanks do not fill up to a fixed column, because narrow letters and corrections for single
    // labels change their number.
    EXPECT_EQ(AlineaTextoMenu("Nodo inicial", "N1"), "Nodo inicial" + std::string(33, ' ') + "N1");
    EXPECT_EQ(AlineaTextoMenu("Longitud", "120 m"), "Longitud" + std::string(38, ' ') + "120 m");
    // Blanks around the label and the value are trimmed before the padding is worked out.
    EXPECT_EQ(AlineaTextoMenu("  Cota ", " 3 "), "Cota" + std::string(41, ' ') + "3");
    // Accented letters count as one character; the "i" of "Presión" adds one blank.
    EXPECT_EQ(AlineaTextoMenu("Presión media", "1"),
              "Presión media" + std::string(44 + 1 - 26 - 13, ' ') + "1");
}

class MenuSorteo : public ::testing::Test {
  protected:
    // Runs before each test on a new fixture object, so a change to r in one test does not reach
    // the next. The arrays are sized before any record is written, and records start at 1, which
    // is why two junctions are numbered 1 and 2.
    void SetUp() override {
        r.NodosUnion.Redimensiona(2);
        r.Hidrantes.Redimensiona(1);
        r.Conducciones.Redimensiona(1);
        r.Bombas.Redimensiona(1);
        r.ValvulasRegulacion.Redimensiona(1);
        r.ConsumosEnRuta.Redimensiona(1);
        r.NumNodosUnion = 2;
        r.NodosUnion[1].Id = "N1";
        r.NodosUnion[2].Id = "N2";
        // The statistics not set in this fixture stay at zero and appear as "0,0" in the captions.
        r.NodosUnion[1].MaxPresion = 31.25f;
        r.NumHidrantes = 1;
        r.Hidrantes[1].Id = "H1";
        r.Hidrantes[1].Demanda = 0.012f;
        // Takes any record with these four fields, so pipes, pumps, valves and laterals can all be
        // joined from N1 to N2 without a common base.
        auto une = [](auto& e) {
            e.TipoNodoInicial = CodigoTipoNodo::NodoUnion;
            e.IndNodoInicial = 1;
            e.TipoNodoFinal = CodigoTipoNodo::NodoUnion;
            e.IndNodoFinal = 2;
        };
        r.NumConducciones = 1;
        une(r.Conducciones[1]);
        r.Conducciones[1].Id = "T1";
        r.NumBombas = 1;
        une(r.Bombas[1]);
        r.Bombas[1].Id = "B1";
        r.NumValvulasRegulacion = 1;
        une(r.ValvulasRegulacion[1]);
        r.ValvulasRegulacion[1].Id = "V1";
        r.NumConsumosEnRuta = 1;
        une(r.ConsumosEnRuta[1]);
        r.ConsumosEnRuta[1].Id = "G1";
        r.ConsumosEnRuta[1].MaxCaudal = 0.0005f;
    }
    Red r;
};

TEST_F(MenuSorteo, NodesShowTheirStatistics) {
    const auto n = MenuNodoSorteo(CodigoTipoNodo::NodoUnion, 1, r);
    EXPECT_EQ(Caption(n, "Nodo_num"), "Nodo                   N1");
    // The "cons" row carries the maximum pressure for a junction but the consumption for a
    // hydrant, whose pressures use other rows such as "compl".
    EXPECT_EQ(Caption(n, "cons"), AlineaTextoMenu("Presión máxima", "31,25 mca"));
    EXPECT_EQ(Caption(n, "compl"), "<oculto>");
    const auto h = MenuNodoSorteo(CodigoTipoNodo::Hidrante, 1, r);
    EXPECT_EQ(Caption(h, "cons"), "Consumo             0,012 m3/s");
    EXPECT_EQ(Caption(h, "compl"), AlineaTextoMenu("Presión mínima", "0,0 mca"));
    // One hydrant exists, so index 2 gives an empty list instead of reading past the count.
    EXPECT_TRUE(MenuNodoSorteo(CodigoTipoNodo::Hidrante, 2, r).empty());
}

TEST_F(MenuSorteo, ElementsByKind) {
    const auto t = MenuElementoSorteo(CodigoTipoElemento::Conduccion, 1, r);
    EXPECT_EQ(Caption(t, "Ni"), "Nodo inicial" + std::string(33, ' ') + "N1");
    EXPECT_EQ(Caption(t, "pcma"), AlineaTextoMenu("Pérd.Carga/Long. máxima", "0,0"));
    EXPECT_EQ(Caption(t, "Ca"), "<oculto>");
    // Power lines only with a power.
    auto b = MenuElementoSorteo(CodigoTipoElemento::Bomba, 1, r);
    EXPECT_EQ(Caption(b, "vema"), "<oculto>");
    // The earlier menu does not follow the record; it has to be built again to show the power.
    r.Bombas[1].MaxPotencia = 12.5f;
    b = MenuElementoSorteo(CodigoTipoElemento::Bomba, 1, r);
    EXPECT_EQ(Caption(b, "vema"), "Potencia Máxima" + std::string(24, ' ') + "12,5 Kw");
    EXPECT_EQ(Caption(b, "pc"), AlineaTextoMenu("Pérd. Carga máxima", "0,0 m"));
    // A valve of no known state still names itself.
    auto v = MenuElementoSorteo(CodigoTipoElemento::ValvulaRegulacion, 1, r);
    EXPECT_EQ(Caption(v, "Elem_num"), AlineaTextoMenu("Válvula", "V1"));
    // State 3 adds "( Cerrada )" to the label. The blanks are written out here because this
    // caption does not follow the spacing of the plain "Válvula" one above.
    r.ValvulasRegulacion[1].Estado = 3;
    v = MenuElementoSorteo(CodigoTipoElemento::ValvulaRegulacion, 1, r);
    EXPECT_EQ(Caption(v, "Elem_num"), "Válvula   ( Cerrada )                    V1");
    // A lateral's flows in litres per hour.
    const auto g = MenuElementoSorteo(CodigoTipoElemento::ConsumoEnRuta, 1, r);
    // The flow of 0.0005 m3/s set in the fixture, times 3 600 000, gives 1800,0 l/h.
    EXPECT_EQ(Caption(g, "cama"), "Caudal máximo emitido" + std::string(16, ' ') + "1800,0 l/h");
    EXPECT_EQ(Caption(g, "Di"), "<oculto>");
}

} // namespace
