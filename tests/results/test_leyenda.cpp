/*
 * Checks how a result value becomes a legend colour, how the six class bounds are worked out from
 * network values, and the arrow geometry and number texts that go with them. The state under test
 * is an EstadoLeyenda, whose tables are indexed by row and then by variable: rows 0 to 5 hold
 * bounds, a further row holds the automatic flag, and five colour rows fill the gaps between
 * bounds. The colour tests write bounds by hand through ConLimites, while the range tests fill an
 * EntradaRangos and let a Calcula function write them. Expected texts use a decimal comma.
 */
#include "ClasesColor.h"
#include "FormularioLeyenda.h"
#include "EstadoLeyenda.h"
#include "FlechaSentido.h"
#include "Mascaras.h"
#include "RangosAutomaticos.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace ombrex::leyenda;
namespace mascara = ombrex::mascara;

namespace {

// Returned for values outside the bounds. It differs from the yellow, cyan, red, black and white
// expected elsewhere here, so an outside result cannot pass for one of those.
constexpr ColorRGB Fondo = RGB(1, 2, 3);

// Puts the same six bounds in the node and the element table, so one state serves both ColorNodo
// and ColorElemento. It also selects the two variables, because the colour functions read the
// column of the selected variable. The automatic flag keeps its default.
EstadoLeyenda ConLimites(std::array<float, 6> b, int varNodo = Presion, int varElem = Velocidad) {
    EstadoLeyenda e;
    e.VariableLeyendaNodos = static_cast<std::int16_t>(varNodo);
    e.VariableLeyendaElementos = static_cast<std::int16_t>(varElem);
    for (int i = 0; i < 6; ++i) {
        e.RangosNodos[i][varNodo] = b[i];
        e.RangosElementos[i][varElem] = b[i];
    }
    return e;
}

} // namespace

TEST(EstadoLeyenda, RedNuevaMuestraPresionYVelocidadAutomaticasConColoresPorDefecto) {
    EstadoLeyenda e;
    // The state starts with another variable, a cleared flag and a changed colour, so the checks
    // fail if ActivaParaRedNueva leaves an old choice standing.
    e.VariableLeyendaNodos = Cota;
    e.RangosNodos[FilaAutomatico][Presion] = 0;
    e.ColoresLeyendaElementos[2][1] = 77;
    ActivaParaRedNueva(e);
    EXPECT_EQ(e.VariableLeyendaNodos, Presion);
    EXPECT_EQ(e.VariableLeyendaElementos, Velocidad);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(e.RangosNodos[FilaAutomatico][v], 1);
        EXPECT_EQ(e.RangosElementos[FilaAutomatico][v], 1);
        EXPECT_EQ(e.ColoresLeyendaNodos[0][v], RGB(255, 255, 0));
        EXPECT_EQ(e.ColoresLeyendaElementos[4][v], RGB(255, 0, 0));
    }
    EXPECT_EQ(e.ColoresLeyendaElementos[2][1], RGB(0, 255, 255));
}

TEST(EstadoLeyenda, PosicionesCuentanSoloConLasSeisDistintasDeCero) {
    RegPosicionVentanasLeyenda p{1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(PosicionesGuardadas(p));
    // Zero stands for "not saved", so a single zero discards the other five coordinates too.
    p.LeftLeyendaNodos = 0;
    EXPECT_FALSE(PosicionesGuardadas(p));
}

TEST(ClasesColor, NodoEnLimitesYFuera) {
    auto e = ConLimites({0, 10, 20, 30, 40, 50});
    const auto& c = ColoresPorDefecto;
    // Both ends belong to the range. Class i runs from bound i to bound i + 1, so 0 takes class 0,
    // 50 takes class 4, and 25, between 20 and 30, takes class 2.
    EXPECT_EQ(ColorNodo(e, 0, Fondo), c[0]);
    EXPECT_EQ(ColorNodo(e, 50, Fondo), c[4]);
    EXPECT_EQ(ColorNodo(e, 20, Fondo), c[1]); // an inner bound takes the lower class
    EXPECT_EQ(ColorNodo(e, 25, Fondo), c[2]);
    EXPECT_EQ(ColorNodo(e, -0.001f, Fondo), Fondo);
    EXPECT_EQ(ColorNodo(e, 50.001f, Fondo), Fondo);
}

// Automatic bounds are stored as their boxes show them, rounded: a node a
// hair past an end bound, by less than the text's rounding lost, keeps the
// end class; past that, or with bounds the user typed, it is outside.
TEST(ClasesColor, NodoJustoFueraDeLimitesAutomaticosRedondeados) {
    const auto& c = ColoresPorDefecto;
    // The flag alone can change the outcome: 52.12344 against the same bounds gives c[4] when
    // automatic and Fondo when typed.
    struct Caso {
        const char* que;
        std::array<float, 6> limites;
        float valor;
        bool automatico;
        std::optional<ColorRGB> color;
    };
    // 52.12344 exceeds 52.1234 by 0.00004, less than 0.00005, and keeps class 4; 52.1236 exceeds
    // it by 0.0002 and is outside. At 1230000 the allowance is 5000, so 1234000 is kept and
    // 1236000 is not.
    const Caso casos[] = {
        // "0.0###": half a unit of the fourth decimal, 0,00005.
        {"top, rounded down by 0,00004", {1.5f, 10, 20, 30, 40, 52.1234f}, 52.12344f, true, c[4]},
        {"bottom, rounded up by 0,00004", {1.5f, 10, 20, 30, 40, 52.1234f}, 1.49996f, true, c[0]},
        {"top, past the rounding", {1.5f, 10, 20, 30, 40, 52.1234f}, 52.1236f, true, Fondo},
        {"bottom, past the rounding", {1.5f, 10, 20, 30, 40, 52.1234f}, 1.4998f, true, Fondo},
        {"typed bounds stay strict", {1.5f, 10, 20, 30, 40, 52.1234f}, 52.12344f, false, Fondo},
        {"typed bounds stay strict below", {1.5f, 10, 20, 30, 40, 52.1234f}, 1.49996f, false, Fondo},
        // "0,00E+00" (texts of 9 characters or more): half a unit of the
        // mantissa's second decimal, 0,005E+06 = 5000.
        {"large top, 1,23E+06", {0, 1, 2, 3, 4, 1230000}, 1234000, true, c[4]},
        {"large top, past 0,005E+06", {0, 1, 2, 3, 4, 1230000}, 1236000, true, Fondo},
        // A bound of 0 shown "0,0": the same 0,00005 below it.
        {"bottom 0, a hair below", {0, 1, 2, 3, 4, 5}, -0.00004f, true, c[0]},
        {"bottom 0, past the rounding", {0, 1, 2, 3, 4, 5}, -0.0001f, true, Fondo},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        auto e = ConLimites(k.limites);
        // The flag lives in the bounds table as a float, in the column of the selected variable.
        // It is set both ways so that no case leans on the default.
        e.RangosNodos[FilaAutomatico][e.VariableLeyendaNodos] = k.automatico ? 1.0f : 0.0f;
        EXPECT_EQ(ColorNodo(e, k.valor, Fondo), k.color);
    }
    // The allowance follows the text: 1234000 and 1230000 print alike, so the legend shows no
    // difference between them.
    EXPECT_EQ(TextoLimite(1230000), "1,23E+06");
    EXPECT_EQ(TextoLimite(1234000), "1,23E+06");
    EXPECT_EQ(TextoLimite(52.12344f), "52,1234");
}

// A legend colour a file gave as NaN, huge or negative is still a colour.
TEST(ClasesColor, ColoresDeFicheroFueraDeRango) {
    auto e = ConLimites({0, 10, 20, 30, 40, 50});
    // Colours are stored as doubles, and C++ leaves the conversion of NaN, 1e300 or -5 to an
    // unsigned integer undefined. The results expected are 0 for NaN, the highest colour for too
    // large and 0 for negative.
    e.ColoresLeyendaNodos[0][e.VariableLeyendaNodos] = std::numeric_limits<double>::quiet_NaN();
    e.ColoresLeyendaNodos[1][e.VariableLeyendaNodos] = 1e300;
    e.ColoresLeyendaNodos[2][e.VariableLeyendaNodos] = -5;
    // 5, 15 and 25 fall in classes 0, 1 and 2, one for each altered colour.
    EXPECT_EQ(ColorNodo(e, 5, Fondo), 0u);
    EXPECT_EQ(ColorNodo(e, 15, Fondo), 0xFFFFFFu);
    EXPECT_EQ(ColorNodo(e, 25, Fondo), 0u);
}

TEST(ClasesColor, ElementoConMargenDeUnaMilesima) {
    auto e = ConLimites({10, 20, 30, 40, 50, 100});
    const auto& c = ColoresPorDefecto;
    // The outer bounds are scaled by a thousandth: 100 * 1.001 = 100.1 and 10 * 0.999 = 9.99 are
    // still coloured. An inner bound goes to the lower class as for nodes, so 30 closes class 1.
    EXPECT_EQ(ColorElemento(e, 100.1f, Fondo), c[4]);
    EXPECT_EQ(ColorElemento(e, 100.2f, Fondo), Fondo);
    EXPECT_EQ(ColorElemento(e, 9.99f, Fondo), c[0]);
    EXPECT_EQ(ColorElemento(e, 9.98f, Fondo), Fondo);
    EXPECT_EQ(ColorElemento(e, 30, Fondo), c[1]);
    // Negative outer bound: the thousandth works inwards.
    auto n = ConLimites({-10, 0, 1, 2, 3, 4});
    // -10 * 0.999 = -9.99 lies above -10, so -9.995 is outside although the bounds themselves
    // contain it.
    EXPECT_EQ(ColorElemento(n, -9.995f, Fondo), Fondo);
    EXPECT_EQ(ColorElemento(n, -9.99f, Fondo), c[0]);
}

TEST(ClasesColor, LimitesIgualesYDesordenados) {
    auto e = ConLimites({5, 5, 5, 5, 5, 5});
    // All five classes contain 5 here, and the first one wins.
    EXPECT_EQ(ColorNodo(e, 5, Fondo), ColoresPorDefecto[0]);
    EXPECT_EQ(ColorElemento(e, 5, Fondo), ColoresPorDefecto[0]);
    // The widened top of a negative element range can hold a value no class takes.
    auto d = ConLimites({-300, -290, -280, -270, -260, -100});
    EXPECT_EQ(ColorElemento(d, -101, Fondo), std::nullopt);
    // An empty result is a third outcome, apart from a class colour and the background; OBlanco
    // turns it into Negro.
    EXPECT_EQ(OBlanco(ColorElemento(d, -101, Fondo)), Negro);
    auto inv = ConLimites({50, 40, 30, 20, 10, 0});
    // Bounds are not sorted before use: 25 is below the first one, 50, and so counts as outside.
    EXPECT_EQ(ColorNodo(inv, 25, Fondo), Fondo);
}

TEST(RangosAutomaticos, ConsumosDelEjemplo) {
    EstadoLeyenda e;
    EntradaRangos d;
    d.NumNodos[NodoConsumoConocido] = 2;
    d.NumNodos[Hidrante] = 2;
    d.Consumo[NodoConsumoConocido] = {-0.02f, 0};
    d.Consumo[Hidrante] = {0.004f, 0.01f};
    CalculaRangoConsumo(e, d);
    // -0.02 and 0 are left out, so the range runs from 0.004 to 0.01 in five steps of 0.0012.
    const float esperado[] = {0.004f, 0.0052f, 0.0064f, 0.0076f, 0.0088f, 0.01f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(e.RangosNodos[i][Consumo], esperado[i]) << i;
    // The top has to equal the largest consumption exactly; one built by adding rounded steps
    // could fall just short of it.
    EXPECT_EQ(e.RangosNodos[5][Consumo], 0.01f);
}

TEST(RangosAutomaticos, SinConsumoPositivoTodoCero) {
    EstadoLeyenda e;
    EntradaRangos d;
    d.NumNodos[NodoConsumoConocido] = 2;
    d.Consumo[NodoConsumoConocido] = {-0.5f, 0};
    CalculaRangoConsumo(e, d);
    // With nothing positive there is no minimum or maximum, and the bounds become 0 instead of
    // keeping search start values.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e.RangosNodos[i][Consumo], 0);
}

TEST(RangosAutomaticos, PresionesConEmbalseEmpiezanEnCero) {
    EstadoLeyenda e;
    EntradaRangos d;
    d.NumNodos[NodoUnion] = 3;
    d.NumNodos[Embalse] = 1;
    d.Presion[NodoUnion] = {12, 25, 40};
    CalculaRangoPresion(e, d);
    // One reservoir pulls the low bound from 12 to 0 even though its own pressure list is empty,
    // so the step is 40 / 5 = 8.
    const float esperado[] = {0, 8, 16, 24, 32, 40};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e.RangosNodos[i][Presion], esperado[i]) << i;
    // Without the reservoir the smallest pressure is the low bound.
    d.NumNodos[Embalse] = 0;
    CalculaRangoPresion(e, d);
    EXPECT_EQ(e.RangosNodos[0][Presion], 12);
}

TEST(RangosAutomaticos, CaudalesPorValorAbsoluto) {
    EstadoLeyenda e;
    EntradaRangos d;
    d.Caudal = {0.03f, 0.01f}; // |-0.03| and |0.01|
    CalculaRangoCaudal(e, d);
    EXPECT_FLOAT_EQ(e.RangosElementos[0][Caudal], 0.01f);
    EXPECT_FLOAT_EQ(e.RangosElementos[5][Caudal], 0.03f);
}

TEST(RangosAutomaticos, SinElementosCeroYManualIntacto) {
    EstadoLeyenda e;
    e.RangosElementos[FilaAutomatico][Diametro] = 0;
    // The flag's row lies outside rows 0 to 5; otherwise this loop would overwrite the 0 set
    // above.
    for (int i = 0; i < 6; ++i)
        e.RangosElementos[i][Diametro] = static_cast<float>(i + 1);
    // Stale values in a variable left automatic: with no elements they must be replaced by 0,
    // while the manual diameter keeps 1 to 6.
    for (int i = 0; i < 6; ++i)
        e.RangosElementos[i][Velocidad] = 9;
    EntradaRangos d;
    CalculaRangosElementos(e, d, false);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(e.RangosElementos[i][Velocidad], 0);
        EXPECT_EQ(e.RangosElementos[i][Diametro], static_cast<float>(i + 1));
    }
    CalculaRangosElementos(e, d, true); // an extended-period run recomputes every variable
    EXPECT_EQ(e.RangosElementos[5][Diametro], 0);
    EXPECT_EQ(e.RangosElementos[FilaAutomatico][Diametro], 0); // the flag is never written
}

TEST(RangosAutomaticos, ValoresIgualesDanLimitesIguales) {
    EstadoLeyenda e;
    EntradaRangos d;
    d.NumNodos[NodoUnion] = 2;
    d.Cota[NodoUnion] = {7.5f, 7.5f};
    CalculaRangoCota(e, d);
    // Minimum and maximum coincide, so the step is 0 and the six bounds are equal.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(e.RangosNodos[i][Cota], 7.5f);
}

TEST(FlechaSentido, EjemplosHorizontales) {
    float x1 = 0, y1 = 0, x2 = 100, y2 = 0;
    // The middle of the line is at 50. The base sits there, 5 to each side, and the tip lies 10
    // further along the flow.
    auto f = GeometriaFlecha(x1, y1, x2, y2, 1, 10);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->punta, (PuntoF{60, 0}));
    EXPECT_EQ(f->base1, (PuntoF{50, -5}));
    EXPECT_EQ(f->base2, (PuntoF{50, 5}));
    // A negative sense swaps the ends in place, so the line runs from 100 to 0 and the tip lands
    // at 50 - 10 = 40.
    auto g = GeometriaFlecha(x1, y1, x2, y2, -1, 10);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->punta, (PuntoF{40, 0}));
    EXPECT_EQ(x1, 100); // the caller's ends are swapped
    EXPECT_EQ(x2, 0);
    EXPECT_FALSE(GeometriaFlecha(x1, y1, x2, y2, 0, 10));
    // Both ends coincide, so the line has no direction to point along.
    float a = 5, b = 5, c = 5, d = 5;
    EXPECT_FALSE(GeometriaFlecha(a, b, c, d, 1, 10));
}

TEST(Mascaras, PatronesDeLasEtiquetas) {
    struct Caso {
        // Decimals run from a minimum to a maximum: F0a2 turns 2 into "2,0" and 2.456 into "2,46",
        // while F2a3 keeps two for 0.1. Impreso puts a blank where a minus sign would go, and
        // another after the number.
        std::string obtenido, esperado;
    } casos[] = {
        {mascara::F00(12.345), "12,35"},
        {mascara::F000(3), "3,000"},
        {mascara::F0a2(2), "2,0"},
        {mascara::F0a2(2.456), "2,46"},
        {mascara::F0a4(0.00123), "0,0012"},
        {mascara::F0a4(0.5), "0,5"},
        {mascara::F0a5(0.012345), "0,01235"},
        {mascara::F0a3(0.1), "0,1"},
        {mascara::F2a3(0.1), "0,10"},
        {mascara::Decimales(7, 0, 2), "7"},
        {mascara::General(0.25f), "0,25"},
        {mascara::General(1234567.f), "1234567"},
        {mascara::Impreso(2.5f), " 2,5 "},
        {mascara::Impreso(-2.5f), "-2,5 "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.obtenido, c.esperado);
}
