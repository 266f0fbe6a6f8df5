// Draw statistics: accumulation over valid passes, means, class bounds.
#include "Estadistic.h"
#include "FormularioLeyenda.h"

#include <gtest/gtest.h>

using namespace ombrex;
namespace E = ombrex::Estadistic;

namespace {

// Holds a network, a legend state and a count of valid passes, all made anew for each test. SetUp
// builds the network, Pase writes one pass's results into it and accumulates them, and the tests
// then run the mean and class bound steps on the same r and l.
class Estadisticas : public ::testing::Test {
  protected:
    void SetUp() override {
        r.NodosUnion.Redimensiona(3);
        r.Embalses.Redimensiona(3);
        r.Hidrantes.Redimensiona(3);
        r.Emisores.Redimensiona(3);
        r.Conducciones.Redimensiona(3);
        r.Bombas.Redimensiona(3);
        r.ConsumosEnRuta.Redimensiona(3);
        r.NumNodosUnion = 2;
        // Elevations differ between members so that the checks can tell pressure, which is head
        // minus elevation, from head.
        r.NodosUnion[1].Cota = 10;
        r.NodosUnion[2].Cota = 20;
        r.NumEmbalses = 1;
        r.NumHidrantes = 1;
        r.Hidrantes[1].Cota = 5;
        r.NumEmisores = 1;
        r.NumConducciones = 2;
        r.Conducciones[1].Longitud = 100;
        // With no length there is nothing to divide the head loss by; this pipe checks that its
        // loss per metre comes out as 0.
        r.Conducciones[2].Longitud = 0;
        r.NumBombas = 1;
    }
    // One pass's results.
    void Pase(float h1, float h2, float q, float v, float consumoHid, float potencia) {
        r.NodosUnion[1].AlturaPiezomCalc = h1;
        r.NodosUnion[2].AlturaPiezomCalc = h2;
        r.Hidrantes[1].AltPiezCalc = h1;
        r.Hidrantes[1].ConsumoCalc = consumoHid;
        r.Embalses[1].ConsumoCalc = -q;
        r.Emisores[1].ConsumoCalc = 0;
        r.Conducciones[1].CaudalCalc = q;
        r.Conducciones[1].Velocidad = v;
        // The loss has the opposite sign to v and twice its size: v = -1.5 gives 3, which over 100
        // m is 0.03 per metre.
        r.Conducciones[1].PérdidaCarga = -2 * v;
        r.Conducciones[2].PérdidaCarga = 3; // length 0: counts 0
        r.Bombas[1].Potencia = potencia;
        // The count goes up before the call, so the first pass arrives as 1. That number makes the
        // accumulation start again; a later pass adds to what the fields already hold.
        E::AcumulaEstadisticas(r, ++validos);
    }
    Red r;
    leyenda::EstadoLeyenda l;
    int validos = 0;
};

TEST_F(Estadisticas, OneValidPassGivesEqualFiguresAndNoMeanStep) {
    Pase(40, 15, 0.1f, -1.5f, 0.02f, 7);
    // Taken after the accumulation and before the means, so the comparison shows CalculaMedias
    // changing no pipe when one pass was valid.
    const Red antes = r;
    E::CalculaMedias(r, validos);
    EXPECT_TRUE(r.Conducciones == antes.Conducciones);
    const auto& t = r.Conducciones[1];
    EXPECT_EQ(t.MaxVelocidad, 1.5f);
    EXPECT_EQ(t.MinVelocidad, 1.5f);
    EXPECT_EQ(t.SumaVelocidad, 1.5f);
    EXPECT_EQ(t.MaxPerdidaUnitaria, 0.03f);
    EXPECT_EQ(r.Conducciones[2].MaxPerdidaUnitaria, 0.0f);
    EXPECT_EQ(r.NodosUnion[2].MinPresion, -5.0f); // signed
    EXPECT_EQ(r.Hidrantes[1].MaxConsumo, 0.02f);  // the hydrant's consumption triple too
    EXPECT_EQ(r.Bombas[1].MaxPotencia, 7.0f);
}

TEST_F(Estadisticas, MagnitudesSumsAndMeansOverPasses) {
    Pase(40, 30, 0.1f, 1.0f, 0.02f, 7);
    Pase(50, 30, -0.3f, -2.0f, 0.0f, 9);
    // A reference, so the checks after CalculaMedias read the means from the same Suma fields that
    // held the totals: 0.1 + 0.3 = 0.4 first, then 0.4 / 2 = 0.2.
    const auto& t = r.Conducciones[1];
    EXPECT_EQ(t.MaxCaudal, 0.3f);
    EXPECT_EQ(t.MinCaudal, 0.1f); // flows of both directions are magnitudes
    EXPECT_FLOAT_EQ(t.SumaCaudal, 0.4f);
    E::CalculaMedias(r, validos);
    EXPECT_FLOAT_EQ(t.SumaCaudal, 0.2f);
    EXPECT_FLOAT_EQ(r.NodosUnion[1].SumaPresion, 35.0f);
    EXPECT_FLOAT_EQ(r.Bombas[1].SumaPotencia, 8.0f);
    // The pass with zero consumption still counts in the divisor: (0.02 + 0) / 2.
    EXPECT_FLOAT_EQ(r.Hidrantes[1].SumaConsumo, 0.01f);
}

TEST_F(Estadisticas, TheFirstValidPassOfARunStartsAfresh) {
    Pase(100, 100, 5, 5, 1, 1);
    Pase(100, 100, 5, 5, 1, 1);
    // The next pass arrives as number 1 again. If the old figures survived, the largest flow would
    // stay at 5 and the largest pressure at 100 - 10 = 90.
    validos = 0; // a new run
    Pase(40, 30, 0.1f, 1.0f, 0.02f, 7);
    EXPECT_EQ(r.Conducciones[1].MaxCaudal, 0.1f);
    EXPECT_EQ(r.NodosUnion[1].MaxPresion, 30.0f);
}

TEST_F(Estadisticas, ClassBoundsFromTheChosenStatistic) {
    Pase(40, 15, 0.1f, 1.0f, 0.02f, 7);
    Pase(60, 35, 0.5f, 2.0f, 0.02f, 7);
    E::CalculaMedias(r, validos);
    E::ClasesAutomaticas(l);
    l.ClasesSorteoCaudal[leyenda::FilaAutomatico][2] = 0; // fixed by the user: left alone
    l.ClasesSorteoCaudal[0][2] = 42;
    E::CalculaClasesEstadisticas(r, l);
    // Pressure maxima: junctions 50 and 15, hydrant 55: from 15 to 55 in steps of 8.
    const auto& p = l.ClasesSorteoPresion;
    // The largest heads are 60, 35 and 60; less the elevations 10, 20 and 5 they give 50, 15 and
    // 55. Six bounds enclose five classes, hence the step (55 - 15) / 5 = 8.
    EXPECT_EQ(p[0][0], 15.0f);
    EXPECT_EQ(p[1][0], 23.0f);
    EXPECT_EQ(p[5][0], 55.0f);
    // Heads add the elevation.
    EXPECT_EQ(l.ClasesSorteoAlturaPiezometrica[5][0], 60.0f);
    // Flows: pipe 1 and pipe 2 (0) and the pump (0).
    EXPECT_EQ(l.ClasesSorteoCaudal[0][0], 0.0f);
    EXPECT_EQ(l.ClasesSorteoCaudal[5][0], 0.5f);
    EXPECT_EQ(l.ClasesSorteoCaudal[0][2], 42.0f);
    // Consumption: the reservoir takes in water (negative): skipped; the emitter's 0 counts.
    EXPECT_EQ(l.ClasesSorteoConsumo[0][1], 0.0f);
    // The hydrant's 0.02 does not raise this bound either, so the emitter's 0 is both ends of the
    // range.
    EXPECT_EQ(l.ClasesSorteoConsumo[5][1], 0.0f);
}

TEST_F(Estadisticas, NoMembersGiveSixEqualBounds) {
    // With no member to search, both ends of the range must fall to 0 instead of keeping the start
    // values of a minimum and maximum search.
    Red vacia;
    E::ClasesAutomaticas(l);
    E::CalculaClasesEstadisticas(vacia, l);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(l.ClasesSorteoVelocidad[k][1], 0.0f);
        EXPECT_EQ(l.ClasesSorteoPresion[k][1], 0.0f);
    }
}

TEST(FormularioLeyenda, BoundTextsTakeTheShortMaskOrTheScientificOne) {
    EXPECT_EQ(leyenda::TextoLimite(12.5f), "12,5");
    EXPECT_EQ(leyenda::TextoLimite(3.0f), "3,0");
    EXPECT_EQ(leyenda::TextoLimite(0.00012f), "0,0001");
    EXPECT_EQ(leyenda::TextoLimite(123456.7f), "1,23E+05");
    EXPECT_EQ(leyenda::TextoLimite(-1234.5678f), "-1,23E+03");
}

} // namespace

namespace {

TEST(CodigoColores, NothingWithoutResultsAndTheDrawLegendInTheDrawView) {
    leyenda::EstadoLeyenda l;
    leyenda::FormularioLeyenda f;
    // A copy to compare with, since a refused call must leave every field of the dialog as it was.
    const leyenda::FormularioLeyenda antes = f;
    EXPECT_FALSE(leyenda::CodigoColores(f, l, {}));
    EXPECT_EQ(f, antes);
    EXPECT_FALSE(l.LeyendaVisible);

    // A single calculation: the bounds from the range tables, statistics off.
    l.RangosNodos[0][leyenda::Presion] = 12345.6789f;
    l.RangosNodos[1][leyenda::Presion] = 20.5f;
    l.RangosNodos[leyenda::FilaAutomatico][leyenda::Presion] = 1;
    f.VariableNodos = leyenda::Presion;
    leyenda::SituacionColores s;
    s.ModoResultados = 1;
    EXPECT_TRUE(leyenda::CodigoColores(f, l, s)); // the user's command brings the hidden dialog up
    EXPECT_FALSE(f.EstadisticasHabilitadas);
    EXPECT_EQ(f.LimitesNodos[0].Texto, "1,23E+04");
    // The box keeps the full number beside its shortened text. Reading the bound back from
    // "1,23E+04" would give 12300 and move values into another class.
    EXPECT_EQ(f.LimitesNodos[0].Valor, 12345.6789f);
    EXPECT_EQ(f.LimitesNodos[1].Texto, "20,5");
    EXPECT_TRUE(f.NodosAuto);
    EXPECT_TRUE(l.LeyendaVisible); // given by the user
    EXPECT_FALSE(l.CodigoColoresPorPrograma);

    // The draw view: the statistics can be chosen and the boxes keep the draw legend.
    s.ModoCalculo = 1;
    // A value typed over the box after the first call. If this call filled the boxes from
    // RangosNodos again, 12345.6789 would come back.
    f.LimitesNodos[0].Valor = -3.0f;
    EXPECT_TRUE(leyenda::CodigoColores(f, l, s));
    EXPECT_TRUE(f.EstadisticasHabilitadas);
    EXPECT_EQ(f.LimitesNodos[0].Valor, -3.0f);
}

TEST(CodigoColores, WhenTheCommandShowsTheDialog) {
    struct Caso {
        const char* que;
        bool programa, oculta, trasVista, visible, evolucion, visibleCaso, muestra;
    };
    const Caso casos[] = {
        {"the user's command, hidden dialog", false, false, true, false, false, false, true},
        {"the user's, after an edit found it hidden", false, true, true, false, false, false, true},
        {"already shown", false, false, true, true, false, false, false},
        {"the program after an edit, dialog was shown", true, false, true, false, false, false, true},
        {"the program after an edit, dialog was hidden", true, true, true, false, false, false, false},
        {"a view switch that found it hidden", true, false, false, false, false, false, false},
        {"a run's state, dialog was shown with it", true, true, false, false, true, true, true},
        {"a run's state, dialog was hidden", false, false, true, false, true, false, false},
    };
    // In these cases a run follows LeyendaVisibleCaso alone. Outside a run the user's command
    // shows a dialog that is not yet visible, while the program's needs MostrarLeyendaTrasVista
    // set and EstaLeyendaOculta clear.
    for (const Caso& c : casos) {
        leyenda::EstadoLeyenda l;
        leyenda::FormularioLeyenda f;
        l.CodigoColoresPorPrograma = c.programa;
        l.EstaLeyendaOculta = c.oculta;
        l.MostrarLeyendaTrasVista = c.trasVista;
        l.LeyendaVisibleCaso = c.visibleCaso;
        leyenda::SituacionColores s;
        s.ModoResultados = 1;
        s.Visible = c.visible;
        s.EvolucionEnCurso = c.evolucion;
        EXPECT_EQ(leyenda::CodigoColores(f, l, s), c.muestra) << c.que;
        // Only the user's own command outside a run asks later redraws to show it.
        EXPECT_EQ(l.LeyendaVisible, !c.programa && !c.evolucion) << c.que;
        // The mark serves one call: it is cleared whatever the outcome, so the next command counts
        // as the user's unless the mark is set again.
        EXPECT_FALSE(l.CodigoColoresPorPrograma) << c.que;
    }
}

TEST(ColorSorteo, OuterBoundsWidenByMagnitudeAndClassesUseTheNumbers) {
    const std::array<leyenda::ColorRGB, 5> c = {1, 2, 3, 4, 5};
    const leyenda::ColorRGB fondo = 99;
    const std::array<float, 6> b = {-10, -5, 0, 5, 10, 20};
    // The margin is 1 % of the bound's size and is taken outwards: -10 widens to -10.1 and 20 to
    // 20.2. Multiplying -10 by 0.99 would narrow the class instead.
    EXPECT_EQ(Estadistic::ColorSorteo(-10.05f, b, c, fondo), 1u); // within 1 % below a negative b0
    EXPECT_EQ(Estadistic::ColorSorteo(-10.2f, b, c, fondo), fondo);
    EXPECT_EQ(Estadistic::ColorSorteo(20.0f, b, c, fondo), 5u);
    EXPECT_EQ(Estadistic::ColorSorteo(20.15f, b, c, fondo), 5u);
    EXPECT_EQ(Estadistic::ColorSorteo(20.3f, b, c, fondo), fondo);
    EXPECT_EQ(Estadistic::ColorSorteo(2.0f, b, c, fondo), 3u);
    const std::array<float, 6> negativos = {-50, -40, -30, -20, -10, -5};
    EXPECT_EQ(Estadistic::ColorSorteo(-5.0f, negativos, c, fondo), 5u); // top bound below 0
    // The margin of -5 is 0.05 upwards, so the limit is -4.95 and -4.96 still belongs to the last
    // class.
    EXPECT_EQ(Estadistic::ColorSorteo(-4.96f, negativos, c, fondo), 5u);
    const std::array<float, 6> desordenados = {0, 10, 5, 5, 5, 20};
    // The bounds need not rise. Of the pairs 0-10, 10-5, 5-5, 5-5 and 5-20, the last alone holds
    // 15.
    EXPECT_EQ(Estadistic::ColorSorteo(15.0f, desordenados, c, fondo), 5u);
}

} // namespace
