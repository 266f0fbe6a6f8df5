// The engine's numerical routines and the print items of the Vandrel files.
#include "DatosVandrel.h"
#include "FuncAux.h"
#include "TextoVandrel.h"
#include "TratamientoVandrel.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ombrex;

namespace {

// Entry k of the table stands for z = (k - 1) / 100, so k = 61 is z = 0.60 and k = 400 is z =
// 3.99. The area at 0.60 is 0.725747, which plain rounding makes 0.7257; the table must hold
// 0.7258, so one recomputed from the formula would fail here.
TEST(FuncAux, NormalTableKeepsItsRaisedEntriesAndTellingRows) {
    const auto& t = Func_Aux::CargaTablaNormal();
    const std::pair<int, float> filas[] = {{1, 0.5f},     {20, 0.5754f},  {61, 0.7258f},  {69, 0.7518f},
                                           {72, 0.7612f}, {85, 0.7996f},  {101, 0.8413f}, {201, 0.9772f},
                                           {301, 0.9987f}, {390, 0.9999f}, {391, 1.0f},   {400, 1.0f}};
    for (const auto& [k, p] : filas)
        EXPECT_FLOAT_EQ(t.P[static_cast<std::size_t>(k)], p) << k;
    EXPECT_FLOAT_EQ(t.Z[61], 0.6f);
    EXPECT_FLOAT_EQ(t.Z[400], 3.99f);
    // Neighbours of a raised entry are the plain rounding.
    EXPECT_FLOAT_EQ(t.P[62], 0.7291f);

    float p = 0.95f;
    // The areas at 1.64 and 1.65 are 0.9495 and 0.9505, equally far from 0.95, and the lower z is
    // expected.
    EXPECT_FLOAT_EQ(Trat_Datos::InversaNormal(p), 1.64f);
    EXPECT_FLOAT_EQ(p, 0.95f);
    EXPECT_FLOAT_EQ(Trat_Datos::InversaNormal(0.05f), -1.64f);
    EXPECT_FLOAT_EQ(Trat_Datos::InversaNormal(0.5f), 0.0f);
    // The table first reaches 1.0 at entry 391, so certainty gives z = 3.9 and not the last
    // entry's 3.99.
    EXPECT_FLOAT_EQ(Trat_Datos::InversaNormal(1.0f), 3.9f);
}

TEST(FuncAux, ColebrookAndDarcyWeisbach) {
    vandrel() = DatosVandrel{};
    float f = 0.02f;
    EXPECT_NEAR(Func_Aux::FactorFriccion(0.1f, 0.3f, f, 0.0001), 0.016856f, 2e-6f);
    EXPECT_NEAR(f, 0.016856f, 2e-6f);
    // The call above left its converged factor in f, so the start value has to be set again.
    f = 0.02f;
    // The loss is per metre of pipe, and the 1000 makes it metres per kilometre: at 1.415 m/s the
    // velocity head is 0.102 m, and 0.016856 / 0.3 · 0.102 gives 0.00573.
    EXPECT_NEAR(Func_Aux::PerdidaCargaUnitaria(0.1f, 0.3f, f, 0.0001) * 1000, 5.731f, 0.002f);
    // A factor already converged still makes one pass and moves by at most 1e-5.
    const float converged = f;
    Func_Aux::FactorFriccion(0.1f, 0.3f, f, 0.0001);
    EXPECT_NEAR(f, converged, 1e-5f);

    // No flow or no usable diameter: the factor stays, no head is lost, nothing is NaN.
    struct Caso {
        float Q, D;
    };
    // Infinity and NaN both get past a plain test for D <= 0, hence their own cases.
    for (const Caso c : {Caso{0, 0.3f}, Caso{-0.05f, 0.3f}, Caso{0.1f, 0}, Caso{0.1f, -1},
                         Caso{0.1f, std::numeric_limits<float>::infinity()}, Caso{0.1f, std::nanf("")}}) {
        float g = 0.02f;
        EXPECT_EQ(Func_Aux::FactorFriccion(c.Q, c.D, g, 0.0001), 0.02f);
        EXPECT_EQ(Func_Aux::PerdidaCargaUnitaria(c.Q, c.D, g, 0.0001), 0.0f);
        EXPECT_EQ(g, 0.02f);
    }
}

TEST(FuncAux, MaterialRangesAndDynamicPressures) {
    auto& v = vandrel();
    v = DatosVandrel{};
    v.MaterialesDim.resize(2);
    v.MaterialesDim[0].Timbrajes.resize(2);
    v.MaterialesDim[0].Timbrajes[0].Diametros = {{0.1f, 1, "A"}, {0.2f, 2, "B"}};
    v.MaterialesDim[0].Timbrajes[1].Diametros = {{0.05f, 1, "C"}, {0.3f, 3, "D"}};
    v.MaterialesDim[1].Timbrajes.resize(1);
    // Materials count from 1 here but from 0 in MaterialesDim. The search spans the classes: 0.05
    // comes from the second one.
    EXPECT_FLOAT_EQ(Func_Aux::DiametroMinimoMaterial(1), 0.05f);
    EXPECT_FLOAT_EQ(Func_Aux::DiametroMaximoMaterial(1), 0.3f);
    // With no pipes in the material the minimum lies above the maximum, so no diameter can fall
    // within its range.
    EXPECT_FLOAT_EQ(Func_Aux::DiametroMinimoMaterial(2), 1e20f);
    EXPECT_FLOAT_EQ(Func_Aux::DiametroMaximoMaterial(2), 1e-20f);

    v.NudosDim.resize(3);
    v.LineasDim.resize(3);
    v.NudosDim[1].Cota = 10;
    v.NudosDim[2].Cota = 20;
    v.AlturaNudo = {50, 40, 45};
    // Each pressure is the head less the ground level: 40 - 10 and 45 - 20.
    Func_Aux::CalculaPresionesDinamicas();
    EXPECT_FLOAT_EQ(v.PresionDinamica[1], 30);
    EXPECT_FLOAT_EQ(v.PresionDinamica[2], 25);
}

TEST(TextoVandrel, PrintItemsAndColumnStops) {
    struct Caso {
        double v;
        int digitos;
        const char* texto;
    };
    const Caso casos[] = {{9.81, 15, " 9,81 "},         {0.5, 7, " ,5 "},       {-0.5, 7, "-,5 "},
                          {1.12e-6, 7, " 1,12E-06 "},   {0, 7, " 0 "},          {150, 7, " 150 "},
                          {12.000001f, 7, " 12 "},      {1e20, 7, " 1E+20 "},   {-2.5e-7, 15, "-2,5E-07 "},
                          {0.0125f, 15, " ,0125000001862645 "}};
    for (const Caso& c : casos)
        EXPECT_EQ(Vandrel::ItemReal(c.v, c.digitos), c.texto) << c.v;
    EXPECT_EQ(Vandrel::ItemEntero(-3), "-3 ");
    EXPECT_EQ(Vandrel::ItemEntero(12), " 12 ");
    EXPECT_EQ(Vandrel::Llano(277.73), " 277.73");
    EXPECT_EQ(Vandrel::Llano(-0.5), "-.5");
    EXPECT_EQ(Vandrel::Derecha("Dí", 4), "  Dí");

    // A row stays on one line; the report breaks to the stop's column on the next.
    Vandrel::Lineas fila(false), informe(true);
    // After ten characters column 5 is already passed. The row puts one blank and goes on, while
    // the report starts a new line and pads to column 5. The "ñ" must count as one column, or "y"
    // would miss column 22.
    for (auto* l : {&fila, &informe}) {
        *l << "1234567890";
        l->Col(5) << "x";
        l->Col(20) << "ñ";
        l->Col(22) << "y";
        l->Fin();
    }
    EXPECT_EQ(fila.Texto(), "1234567890 x       ñ y\r\n");
    EXPECT_EQ(informe.Texto(), "1234567890\r\n    x              ñ y\r\n");
}

} // namespace
