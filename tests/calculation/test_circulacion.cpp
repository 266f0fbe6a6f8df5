// Water going round a loop of the answer: no lawful answer carries it round
// a closed path of pipes and passive valves, since the head falls along the
// flow through each. Where the solver leaves some going round a loop that
// loses next to nothing at that flow, it is taken out, heads and balances
// kept.
#include "AbrePrueba.h"
#include "ArgumentosSolver.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Circulacion.h"
#include "EstadoCalculo.h"
#include "RedPrueba.h"
#include "RespuestaRed.h"
#include "SeriePrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct Elemento {
    int desde, hasta;
    float caudal;
    int estado = 2; // a valve's: 1 regulating, 2 passive
};

// The solver's arrays of an answer: pipes and valves between numbered
// nodes, velocity and Reynolds number 10 and 1000 times the flow.
ArgumentosSolver Respuesta(const std::vector<Elemento>& tubos, const std::vector<Elemento>& valvulas) {
    ArgumentosSolver a;
    a.NUMTUB = static_cast<int>(tubos.size());
    a.PARAM_A[13] = static_cast<int>(valvulas.size());
    a.LOS_TUBOS.Redimensiona(std::max<int>(1, a.NUMTUB), 12);
    a.LAS_VALVULAS.Redimensiona(std::max<int>(1, a.PARAM_A[13]), 12);
    auto pon = [](MatrizF& m, int i, const Elemento& e) {
        m(i, 1) = static_cast<float>(e.desde);
        m(i, 2) = static_cast<float>(e.hasta);
        m(i, 4) = e.caudal;
        m(i, 5) = 10 * e.caudal;
        m(i, 7) = 1000 * e.caudal;
    };
    for (int i = 1; i <= a.NUMTUB; ++i)
        pon(a.LOS_TUBOS, i, tubos[static_cast<std::size_t>(i - 1)]);
    for (int i = 1; i <= a.PARAM_A[13]; ++i) {
        pon(a.LAS_VALVULAS, i, valvulas[static_cast<std::size_t>(i - 1)]);
        a.LAS_VALVULAS(i, 11) = static_cast<float>(valvulas[static_cast<std::size_t>(i - 1)].estado);
    }
    return a;
}

// What leaves each node through the elements, less what enters it.
std::map<int, double> Balances(const ArgumentosSolver& a) {
    std::map<int, double> b;
    auto suma = [&](const MatrizF& m, int filas) {
        for (int i = 1; i <= filas; ++i) {
            b[static_cast<int>(m(i, 1))] += m(i, 4);
            b[static_cast<int>(m(i, 2))] -= m(i, 4);
        }
    };
    suma(a.LOS_TUBOS, a.NUMTUB);
    suma(a.LAS_VALVULAS, a.PARAM_A[13]);
    return b;
}

TEST(Circulacion, WaterGoingRoundIsTakenOutAndEveryBalanceKept) {
    struct Caso {
        const char* nombre;
        std::vector<Elemento> tubos, valvulas;
        int vaciados;
        std::vector<float> tubosDespues, valvulasDespues;
    };
    const std::vector<Caso> casos = {
        // 1 feeds 2 through two pipes in parallel; a passive valve takes
        // 0,2 back from 2 to 1 and node 2 draws nothing: the two pipes carry
        // exactly what the valve returns.
        {"two pipes and a valve closing them",
         {{1, 2, 0.12f}, {1, 2, 0.08f}},
         {{2, 1, 0.2f}},
         2,
         {0, 0},
         {0}},
        // Through-flow 1 → 2 → 3 with 0,05 going round 2 → 3 → 4 → 2.
        {"through-flow kept, the loop's taken out",
         {{1, 2, 1.0f}, {2, 3, 1.05f}, {3, 4, 0.05f}, {4, 2, 0.05f}},
         {},
         1,
         {1.0f, 1.0f, 0, 0},
         {}},
        // The same loop with its pipes drawn against the flow: negative
        // flows go round it too.
        {"flows against the drawn direction",
         {{2, 1, -0.3f}, {3, 2, -0.3f}, {1, 3, -0.3f}},
         {},
         1,
         {0, 0, 0},
         {}},
        // Water shared without going round is left alone: two paths from 1
        // to 4.
        {"two paths, no loop",
         {{1, 2, 0.3f}, {2, 4, 0.3f}, {1, 3, 0.2f}, {3, 4, 0.2f}},
         {},
         0,
         {0.3f, 0.3f, 0.2f, 0.2f},
         {}},
        // A regulating valve's flow is its own: a loop through one is left.
        {"a regulating valve in the loop", {{1, 2, 0.1f}}, {{2, 1, 0.1f, 1}}, 0, {0.1f}, {0.1f}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ArgumentosSolver a = Respuesta(c.tubos, c.valvulas);
        const auto antes = Balances(a);
        EXPECT_EQ(QuitaCirculacion(a), c.vaciados);
        const auto despues = Balances(a);
        for (const auto& [n, q] : antes)
            EXPECT_NEAR(despues.at(n), q, 1e-6) << "node " << n;
        for (int i = 1; i <= a.NUMTUB; ++i) {
            EXPECT_NEAR(a.LOS_TUBOS(i, 4), c.tubosDespues[static_cast<std::size_t>(i - 1)], 1e-6)
                << "pipe " << i;
            EXPECT_NEAR(a.LOS_TUBOS(i, 5), 10 * a.LOS_TUBOS(i, 4), 1e-5) << "pipe " << i;
            EXPECT_NEAR(a.LOS_TUBOS(i, 7), 1000 * a.LOS_TUBOS(i, 4), 1e-3) << "pipe " << i;
        }
        for (int i = 1; i <= a.PARAM_A[13]; ++i)
            EXPECT_NEAR(a.LAS_VALVULAS(i, 4), c.valvulasDespues[static_cast<std::size_t>(i - 1)], 1e-6)
                << "valve " << i;
    }
}

// A network whose passive valve V2 closes a loop with two pipes to a node
// that draws nothing. At 60 % and 80 % of its hydrants open the cold start
// left up to 0,18 l/s going round it, on no law at V2, and the pass was
// refused, though the same pass at tighter tolerances has an answer with
// the same heads.
class CirculacionSerie : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo("circulacion-sin-perdida.red", ui, 400));
        PreparaSerie();
    }
    void TearDown() override {
        vorsol16::Descarga();
        sorteos::EnlacesEncadenados() = {};
    }
    // The series' refusals, by pass.
    std::map<int, std::string> Corre(const std::vector<sorteos::Serie>& series) {
        std::map<int, std::string> rechazos;
        Ganchos().AnadeListadoAlarmas = [&](const std::string& l) {
            if (l.find("no es válido") != std::string::npos) rechazos[EstadoCalc().PasTot] = l;
        };
        sorteos::EjecutaSeries(series, {true, false});
        return rechazos;
    }
    UiGuion ui;
    const TrabajoPropio trabajo{"circulacion_"};
};

// The series' first pass at 60 %, which the cold start refused: accepted,
// with the heads the same pass has at tolerances of 1E-7.
TEST_F(CirculacionSerie, TheFirstPassAtSixtyPerCentIsAcceptedWithTheTightAnswersHeads) {
    auto alturas = [&](float residuo, float error) {
        ajustes().maxresiduo = residuo;
        ajustes().errordinam = error;
        PreparaSerie();
        std::vector<float> h;
        auto alarmas = Ganchos().VerificaAlarmas;
        Ganchos().VerificaAlarmas = [&h, alarmas] {
            h = TomaRespuesta().alturas;
            return alarmas();
        };
        const auto rechazos = Corre({{1, 60}});
        EXPECT_TRUE(rechazos.empty()) << "tolerance " << residuo << ": " << rechazos.begin()->second;
        EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0);
        return h;
    };
    const std::vector<float> frio = alturas(ajustes().maxresiduo, ajustes().errordinam),
                             fina = alturas(1e-7f, 1e-7f);
    ASSERT_FALSE(frio.empty());
    ASSERT_EQ(frio.size(), fina.size());
    for (std::size_t n = 0; n < frio.size(); ++n)
        EXPECT_NEAR(frio[n], fina[n], 0.01) << "node " << n;
}

// 1 200 chained passes at each of 60 % and 80 %: every one is accepted (359
// were refused on V2).
TEST_F(CirculacionSerie, NoPassAtSixtyOrEightyPerCentIsRefused) {
    std::vector<sorteos::Serie> series;
    for (const float p : {60.0f, 80.0f})
        for (int k = 0; k < 12; ++k)
            series.push_back({100, p});
    const auto rechazos = Corre(series);
    EXPECT_EQ(EstadoCalc().PasTot, 2400);
    EXPECT_EQ(rechazos.size(), 0u) << rechazos.begin()->first << ": " << rechazos.begin()->second;
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0);
}

} // namespace
