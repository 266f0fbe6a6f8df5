#include "DatosVandrel.h"
#include "Enganches.h"
#include "ErroresVandrel.h"
#include "EscritorVandrel.h"
#include "FicheroSeguro.h"
#include "InformeVandrel.h"
#include "LectorVandrel.h"
#include "Predimen.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"
#include "VandrelPrueba.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

std::string Dichos(const UiGuion& ui) {
    std::string s;
    for (const auto& d : ui.dichos)
        s += d.texto + " | ";
    return s;
}

TEST(MotorVandrel, TheSizableExampleIsSizedAndItsPipesGoIn) {
    RedVaciaDim();
    ejemplo::ConstruyeRedDimensionable(red());
    UiGuion ui;
    const fs::path carpeta = CarpetaVandrel("ejemplo");
    PreparaVandrel(carpeta);
    const std::optional<std::string> texto = Vandrel::TextoFicheroEntrada();
    ASSERT_TRUE(texto) << Dichos(ui);
    Ent_Datos::LeeFicheroDatos(*texto);
    auto& v = vandrel();
    EXPECT_TRUE(v.ErroresLectura.empty());
    EXPECT_FALSE(v.HayErrorEstructural) << Dichos(ui);
    ASSERT_EQ(v.NumLineasDim(), 30);
    Trat_Datos::TrataDatos();
    EXPECT_TRUE(v.ErroresTratamiento.empty()) << Dichos(ui);
    Predimen::Predimensiona();
    ASSERT_EQ(dimensionado().ExportacionAbortada, 0) << Dichos(ui);
    for (int i = 1; i <= 30; ++i)
        if (v.NudosDim[static_cast<std::size_t>(i)].PresionMinima > 0)
            EXPECT_GE(v.PresionDinamica[static_cast<std::size_t>(i)], 25 - 0.01) << i;
    int guardados = 0;
    Ganchos().GuardaEstado = [&](const std::string& a) {
        EXPECT_EQ(a, "Dimensionado Vandrel");
        ++guardados;
    };
    ASSERT_TRUE(Resul_Predimensionado::EscribeInforme((carpeta / "informe.txt").string())) << Dichos(ui);
    Ganchos().GuardaEstado = nullptr;
    EXPECT_EQ(guardados, 1);
    std::string informe;
    ASSERT_TRUE(LeeFicheroEntero(carpeta / "informe.txt", informe));
    std::cout << *texto << "\n" << informe;
}

} // namespace
