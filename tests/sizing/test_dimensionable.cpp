/*
 * Takes the example network through the whole exchange with Kelvora: checks, line table, material
 * data, cost fit, export, a simulated answer and the import. The steps depend on each other, since
 * the export needs the line table and the fitted costs, and the answer is built from the exported
 * text. The network is set aside at the start and put back before the import, so the import meets
 * it as a user would have it open.
 */
#include "ImportaKelvora.h"
#include "KelvoraPrueba.h"
#include "Porlen.h"
#include "RedDimensionable.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// The sizable example network goes out to Kelvora and comes back
// predimensioned. The returned file stays in the test's work folder
// ("dimensionable_pred.red"), ready to be imported by hand into the example.
TEST(RedDimensionable, PassesTheChecksAndTakesAPredimensionedFile) {
    RedVaciaDim();
    ejemplo::ConstruyeRedDimensionable(red());
    // A copy by value, taken before the checks and the export work on the network.
    const Red abierta = red();
    UiGuion ui;
    auto& d = dimensionado();
    d.OpcionCaudales = 1;
    ASSERT_EQ(nudoline::CompruebaRedRamificada(), 1) << ui.Ultimo();
    ASSERT_EQ(nudoline::CreaTablaLineas(), 1) << ui.Ultimo();
    EXPECT_EQ(d.NumLineas, 30);
    for (int i = 1; i <= red().NumNodosConsumoConocido; ++i) {
        const auto& n = red().NodosConsumoConocido[i];
        EXPECT_GT(n.Demanda, 0);
        EXPECT_GT(n.SuperfRegada, 0);
        EXPECT_GT(n.Probabilidad, 0);
        EXPECT_LT(n.Probabilidad, 1);
    }
    varsdi1::IniciaDatosExportacion();
    d.TituloResumido = d.TituloGeneral1 = "Red dimensionable";
    d.NombreFicheroExportacion = "dimensionable_pred.red";
    d.VarianteKelvora = 2;
    d.NumMateriales = d.NumFilasMateriales = 1;
    d.MaterialesElegidos[1] = 1;
    d.FabricanteMaterial[1] = "PVC-U";
    d.RugosidadMaterial[1] = 0.0000015;
    d.NumTimbrajesMaterial[1] = 1;
    // Makes room for three diameters in class 1 of material 1. It must come before the rows below
    // are filled; they count from 1, hence their leading 0 or empty entry.
    d.DimensionaDiametros(1, 1, 3);
    d.PresionTimbraje[1][1] = 100;
    d.NumDiametrosTimbraje[1][1] = 3;
    d.DiametroComercial[1][1] = {0, 0.0814, 0.1016, 0.1476};
    d.PrecioComercial[1][1] = {0, 3.28, 3.91, 8.17};
    d.ReferenciaComercial[1][1] = {"", "90", "110", "160"};
    ASSERT_TRUE(varsdi1::AjustaLeyCostes());
    const fs::path inic = fs::path(OMBREX_TEST_WORK_DIR) / "dimensionable.red";
    const fs::path pred = fs::path(OMBREX_TEST_WORK_DIR) / "dimensionable_pred.red";
    ASSERT_TRUE(varsdi1::EscribeFicheroKelvora(inic.string()));
    // Kelvora's answer is made from the exported text: all 30 lines get material 1, class 1 and
    // 0.1476, the largest of the three diameters.
    Escribe(pred, Retorno(LeeTodo(inic), "Pred", 30, 1, 1, "0.1476"));

    // Clears the sizing data too, so what the import needs has to come from the file and not from
    // leftovers of the export.
    RedVaciaDim();
    red() = abierta;
    GanchosAsistente().DialogoAbrir = [&](auto&, auto&, auto&) {
        return std::optional<std::string>(pred.string());
    };
    // The same variant the file was written with.
    GanchosAsistente().EligeVarianteKelvora = [] { return 2; };
    int puntos = 0;
    Ganchos().GuardaEstado = [&](const std::string&) { ++puntos; };
    ui.respuestas = {Respuesta::Si, Respuesta::Si};
    varsdi1::ImportaRedKelvora();
    // One undo point for all 30 pipes, so a single undo takes the whole import back. A refused
    // import would leave 0, and the last message then tells why.
    EXPECT_EQ(puntos, 1) << ui.Ultimo();
    for (int i = 1; i <= 30; ++i) {
        EXPECT_FLOAT_EQ(red().Conducciones[i].DiametroInterior, 0.1476f);
        EXPECT_EQ(red().Conducciones[i].Timbraje.Recortado(), "100");
    }
}

} // namespace
