#include "BaseFicticia.h"
#include "BasesCatalogo.h"
#include "ListasGoteo.h"
#include "NUMEROS.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::ZZtRAVEN;
using dao::Valor;
namespace fs = std::filesystem;

namespace {

class BaseFicticia : public prueba::BaseFicticia {
  protected:
    // A drip-lateral maker table of goteros.mdb's columns.
    void Gotero(const std::string& nombre, const Filas& filas) {
        // Each row needs its seven cells in this order, as text with a decimal comma.
        Tabla(nombre, {"Material", "Timbraje", "DNominal", "DInterior", "Espesor", "DExterior", "Rugosidad"}, filas);
    }
};

// ---- data tables ---------------------------------------------------------------

TEST(ListasEmisor, FlowUnits) {
    // The factor turns the column's unit into m3/s: 1 l/min is 0.001 / 60 = 1/60000. An unknown
    // heading gives 0.
    EXPECT_FLOAT_EQ(FactorCaudal("Q (l/seg)"), 0.001f);
    EXPECT_FLOAT_EQ(FactorCaudal("Q (l/min)"), 1.0f / 60000.0f);
    EXPECT_FLOAT_EQ(FactorCaudal("Q (m3/h)"), 1.0f / 3600.0f);
    EXPECT_EQ(FactorCaudal("Q (gpm)"), 0.0f);
    EXPECT_EQ(FactorCaudal("Caudal"), 0.0f);
}

TEST_F(BaseFicticia, ADataTableReadsPressureAndTheFirstFlowColumn) {
    // Two flow columns: the one further left wins, so the first row reads 60 l/min (60 / 60000 =
    // 0.001 m3/s) and the 9 is ignored.
    Tabla("TablaMin", {"P (Atm)", "Alcance (m)", "Q (l/min)", "Q (l/seg)"}, {{"1", "5", "60", "9"}, {"4,5", "5", "120", "9"}});
    Tabla("TablaSinQ", {"P (Atm)", "Alcance (m)"}, {{"1", "5"}});
    Tabla("TablaMala", {"P (Atm)", "Q (l/seg)"}, {{"1", "uno"}});
    Tabla("TablaSinP", {"Q (l/seg)"}, {{"1"}});
    const auto t = LeeTablaEmisor(b, "TablaMin");
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->factor, 1.0f / 60000.0f);
    EXPECT_EQ(t->filas, (std::vector<std::pair<float, float>>{{1.0f, 60.0f}, {4.5f, 120.0f}}));
    // Three different failures: no flow column still gives a table, with factor 0; an unreadable
    // cell gives no table; a missing pressure column or table throws.
    EXPECT_EQ(LeeTablaEmisor(b, "TablaSinQ")->factor, 0.0f);
    EXPECT_FALSE(LeeTablaEmisor(b, "TablaMala"));
    EXPECT_THROW(LeeTablaEmisor(b, "TablaSinP"), dao::ErrorBd);
    EXPECT_THROW(LeeTablaEmisor(b, "TablaNoHay"), dao::ErrorBd);
}

// ---- drip-lateral pipe lists ------------------------------------------------

TEST_F(BaseFicticia, DripLateralChainOfOneMaker) {
    Gotero("Fab A", {{"PE", "4", "110", "97", "6,6", "110", "0,01"},
                     {"PE", "4", "16", "13,6", "1,2", "16", "0,01"},
                     {"PE", "6", "16", "12", "2", "16", "0,02"},
                     {"PE", "4", "20", "17", "1,5", "20,5", "0,01"},
                     {"PVC", "6", "25", "22", "1,5", "25", "0,005"}});
    MarcoGotero m;
    LlenaFabricantesGotero(m, b);
    EXPECT_EQ(m.Fabri.entradas, (std::vector<std::string>{"<Ninguno>", "<Todos>", "Fab A"}));
    EXPECT_EQ(m.Fabri.seleccion, 0);

    m.Fabri.seleccion = 2;
    LlenaMaterialesGotero(m, b);
    EXPECT_EQ(m.Material.entradas, (std::vector<std::string>{"PE", "PVC"}));
    LlenaDiametrosGotero(m, b);
    // Sorted as numbers, since as text 110 would come before 16. DN 16 has two rows but is listed
    // once, and 25 is left out because it is PVC.
    EXPECT_EQ(m.diam.entradas, (std::vector<std::string>{"16", "20", "110"}));

    ActualizaDatosGotero(m, b, 0.0001f);
    EXPECT_TRUE(m.datab);
    EXPECT_FALSE(m.propio);
    EXPECT_FLOAT_EQ(*NUMEROS::LeeNumero(m.rugo), 0.00001f); // the first row of DN 16, mm turned into m
    EXPECT_EQ(m.Text4, "13,6");
    // The outer diameter equals the nominal 16 here, so the label gives the inner one.
    EXPECT_EQ(m.Label3, "Diámetro interior = 13,6");
    EXPECT_EQ(m.Label4, "Espesor = 1,2");

    m.diam.seleccion = 1; // 20: its outer diameter differs from the nominal one
    ActualizaDatosGotero(m, b, 0.0001f);
    EXPECT_EQ(m.Label3, "Diámetro exterior = 20,5");
}

TEST_F(BaseFicticia, DripLateralPipeOutsideTheCatalogue) {
    Gotero("Fab A", {{"PE", "4", "16", "13,6", "1,2", "16", "0,01"}});
    MarcoGotero m;
    LlenaFabricantesGotero(m, b);
    LlenaMaterialesGotero(m, b);
    EXPECT_TRUE(m.Material2Visible());
    EXPECT_EQ(m.Material2, "<Ninguno>");
    // Filling the materials has already set the diameter list; LlenaDiametrosGotero was not
    // called.
    EXPECT_EQ(m.diam.entradas, (std::vector<std::string>{"0"}));
    ActualizaDatosGotero(m, b, 0.0001f);
    EXPECT_TRUE(m.propio);
    EXPECT_FALSE(m.datab);
    EXPECT_FALSE(m.databHabilitada);
    EXPECT_FALSE(m.EtiquetasVisibles);
    // With no maker the roughness is the caller's argument, taken as it is, with no change from mm
    // to m.
    EXPECT_FLOAT_EQ(*NUMEROS::LeeNumero(m.rugo), 0.0001f);
}

TEST_F(BaseFicticia, DripLateralAllMakers) {
    Gotero("Fab A", {{"PE", "4", "16", "13,6", "1,2", "16", "0,01"}, {"PE_X", "4", "12", "10", "1", "12", "0,03"}});
    Gotero("Fab B", {{"PE", "4", "16", "14", "1", "16", "0,02"},
                     {"PE", "4", "20", "17", "1,5", "20", "0,02"},
                     {"PEAX", "4", "25", "21", "2", "25", "0,04"},
                     {"HDPE", "4", "32", "28", "2", "32", "0,01"}});
    MarcoGotero m;
    LlenaFabricantesGotero(m, b);
    m.Fabri.seleccion = 1; // <Todos>
    LlenaMaterialesGotero(m, b);
    // Goes maker by maker: Fab A gives PE and PE_X, then Fab B adds HDPE and PEAX in alphabetical
    // order, its PE not being repeated.
    EXPECT_EQ(m.Material.entradas, (std::vector<std::string>{"PE", "PE_X", "HDPE", "PEAX"}));
    LlenaDiametrosGotero(m, b);
    EXPECT_EQ(m.diam.entradas, (std::vector<std::string>{"16", "20"}));

    // DN 20 of PE is only in the second maker: its row is the one shown.
    m.diam.seleccion = 1;
    ActualizaDatosGotero(m, b, 0.0001f);
    EXPECT_EQ(m.Text4, "17");
    m.diam.seleccion = 0;
    ActualizaDatosGotero(m, b, 0.0001f);
    // Both makers have DN 16 in PE; the first one's 13,6 is shown, not the 14 of Fab B.
    EXPECT_EQ(m.Text4, "13,6");

    // "_" is a letter, not a wildcard: PE_X matches only itself.
    EXPECT_EQ(BuscaFabricantePorMaterial(b, "PE_X"), "Fab A");
    EXPECT_TRUE(ExisteMaterialGotero(b, "Fab A", "PE_X"));
    // Fab B holds PEAX, which a LIKE pattern PE_X would match.
    EXPECT_FALSE(ExisteMaterialGotero(b, "Fab B", "PE_X"));
    EXPECT_FALSE(ExisteMaterialGotero(b, "Fab B", "PE%"));
    // An unknown maker gives false here, where LeeTablaEmisor throws for an unknown table.
    EXPECT_FALSE(ExisteMaterialGotero(b, "NoHay", "PE"));
}

} // namespace
