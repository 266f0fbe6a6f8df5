// The Vandrel data treatment on tables read from hand-written files.
#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "EntradaVandrel.h"
#include "ErroresVandrel.h"
#include "FicheroSeguro.h"
#include "LectorVandrel.h"
#include "RedDim.h"
#include "RevisaClement.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Fixture for tests that write an input file, read it and treat it. The results stay in the shared
// vandrel() tables, and the messages are caught by ui.
class Tratamiento : public ::testing::Test {
  protected:
    // Some tests call this again halfway through to start over with a second network.
    void SetUp() override { PreparaEntrada("tratamiento"); }
    void Trata(const Entrada& e) { LeeYTrata(e); }
    std::vector<std::int16_t> Codigos() const { return vandrel().ErroresTratamiento; }
    UiGuion ui;
};

TEST_F(Tratamiento, NodesFollowTheirLinesAndLinesGetAnOrder) {
    Entrada e;
    e.nudos = {{1, 50, 0, 0}, {2, 45, 0.01f, 20}, {3, 40, 0.01f, 0}, {4, 35, 0.01f, 20}};
    e.lineas = {{34, 3, 4, 100}, {1, 0, 1, 100}, {12, 1, 2, 100}, {13, 1, 3, 100}};
    Trata(e);
    const auto& v = vandrel();
    std::vector<int> nudos, orden(v.OrdenLineas.begin() + 1, v.OrdenLineas.end()),
        hijos(v.NumHijos.begin() + 1, v.NumHijos.end());
    for (int i = 1; i <= 4; ++i)
        nudos.push_back(v.NudosDim[static_cast<std::size_t>(i)].NumNudo);
    EXPECT_EQ(nudos, (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(v.LineaCabecera, 2);
    EXPECT_EQ(orden, (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(hijos, (std::vector<int>{0, 2, 0, 1}));
    EXPECT_EQ(v.LineasDim[1].NudoArriba, 4); // the index of the line above
    // Demands moved with their nodes; flows add up the nodes below.
    EXPECT_FLOAT_EQ(v.NudosDim[1].Dotacion, 0.01f);
    EXPECT_FLOAT_EQ(v.LineasDim[2].Caudal, 0.03f);
    EXPECT_FLOAT_EQ(v.LineasDim[4].Caudal, 0.02f);
    EXPECT_TRUE(Codigos().empty());
    // Until this call NudoArriba holds an index into the tables; afterwards it holds the node
    // number from the file again.
    Trat_Datos::RestauraNudosArriba();
    EXPECT_EQ(v.LineasDim[1].NudoArriba, 3);
    EXPECT_EQ(v.LineasDim[2].NudoArriba, 0);
}

TEST_F(Tratamiento, DisconnectedLinesGiveCode1000AtOnce) {
    struct Caso {
        const char* que;
        std::vector<LineaEntrada> lineas;
        std::vector<int> nudos;
    };
    const Caso casos[] = {
        // Two lines hang from node 9, which no line reaches (the fifth line ends at the supply).
        {"upstream node 9", {{1, 0, 1, 100}, {2, 9, 2, 100}, {3, 9, 3, 100}, {4, 1, 4, 10}, {5, 4, 0, 10}}, {9}},
        {"detached loop", {{1, 0, 1, 100}, {2, 3, 2, 100}, {3, 2, 3, 100}, {4, 1, 4, 10}}, {3, 2}},
        // The last line from the supply is the head line: the first and what hangs from it are cut off.
        {"two supply lines", {{1, 0, 1, 100}, {2, 0, 2, 100}, {3, 1, 3, 100}, {4, 1, 4, 10}}, {0, 1}},
    };
    for (const Caso& c : casos) {
        SetUp();
        Entrada e;
        e.nudos = {{1, 50, 0.01f, 20}, {2, 45, 0.01f, 20}, {3, 40, 0.01f, 20}, {4, 40, 0.01f, 20}, {9, 40, 0, 0}};
        // Only the first case has lines at node 9, so the others drop it from the node list.
        if (std::string(c.que) != "upstream node 9") e.nudos.pop_back();
        e.lineas = c.lineas;
        Ent_Datos::LeeFicheroDatos(e.Texto());
        ASSERT_TRUE(vandrel().ErroresLectura.empty()) << c.que << " " << vandrel().ErroresLectura.front();
        Trat_Datos::TrataDatos();
        // Code 1000 must stand alone: the later checks add nothing once the network is found to be
        // broken.
        EXPECT_EQ(Codigos(), (std::vector<std::int16_t>{1000})) << c.que;
        EXPECT_EQ(vandrel().NudosDesconectados, c.nudos) << c.que;
        EXPECT_EQ(dimensionado().ExportacionAbortada, -1);
    }
}

TEST_F(Tratamiento, TheTreatmentFileListsNodesAndValues) {
    auto& v = vandrel();
    v = DatosVandrel{};
    // The tables are filled by hand, so that the text of three codes can be checked without a
    // network that produces them all.
    v.ErroresTratamiento = {1000, 1010, 1020};
    v.NudosDesconectados = {9, 12};
    v.NudosSinPresionMinima = {4, 7};
    v.CotaDepositoMinima = 123.5f;
    Errores::EscribeErroresTratamiento();
    std::string t;
    ASSERT_TRUE(LeeFicheroEntero(Errores::RutaErroresTratamiento(), t));
    // In the 8-bit code page: "ó" and "í" are one byte each.
    EXPECT_EQ(t, "Hay 2 nudos desconectados. Concretamente:\r\n 9  12 \r\n"
                 "Los siguientes nudos extremos no tienen asignada una presi\xF3n m\xEDnima:\r\n 4  7 \r\n"
                 "La cota del dep\xF3sito es insuficiente para asegurar la presi\xF3n m\xEDnima en ciertos "
                 "nudos.\r\n"
                 "Como MINIMO debe valer 123,5 \r\n");
    EXPECT_EQ(ui.dichos.front().texto,
              "Se ha detectado algún error. Para más información consulte el fichero " +
                  Errores::RutaErroresTratamiento());
}

TEST_F(Tratamiento, EndNodesNeedPressureAndDemand) {
    Entrada e;
    e.nudos = {{1, 50, 0, 0}, {2, 45, 0, 20}, {3, 40, 0.01f, 0}};
    e.lineas = {{1, 0, 1, 100}, {2, 1, 2, 100}, {3, 1, 3, 100}};
    Trata(e);
    // Node 1 has neither demand nor pressure but feeds two lines, so it is not an end node and
    // gives no error. Node 3 lacks the pressure (1010) and node 2 the demand (1015).
    EXPECT_EQ(Codigos(), (std::vector<std::int16_t>{1010, 1015}));
    EXPECT_EQ(vandrel().NudosSinPresionMinima, std::vector<int>{3});
    EXPECT_EQ(vandrel().NudosSinConsumo, std::vector<int>{2});
}

TEST_F(Tratamiento, ClementFlowsFollowTheGuaranteeTable) {
    // A chain 0-1-2-…-12 with one hydrant of 10 l/s at probability 1/2 on every node.
    auto Cadena = [](int n) {
        Entrada e;
        e.diseno = "CAUDALES DISEÑO: 3\nNHJR: 18\nGARANTIA SUMINISTRO: 95 5\nGARANTIA SUMINISTRO: 90 10\n";
        for (int i = 1; i <= n; ++i) {
            e.nudos.push_back({i, 50, 0.01f, i == n ? 20.0f : 0.0f});
            e.lineas.push_back({i, i - 1, i, 100});
        }
        std::string t = e.Texto();
        // Degrees of freedom 2 in field 5 of every node row.
        for (int i = 1; i <= n; ++i) {
            const std::string fila = std::to_string(i) + " 50,000000 1 0,010000\n";
            // The row must match what Entrada writes to the last digit: if it is not found,
            // replace throws. Row "1 50…" is also the tail of row "11 50…", but the search meets
            // the right one first because the rows are in ascending order.
            const auto p = t.find(fila);
            t.replace(p, fila.size(), std::to_string(i) + " 50 1 0,01 2 0\n");
        }
        return t;
    };
    bool preguntado = false;
    GanchosAsistente().PreguntaRevisarCaudalesClement = [&] { preguntado = true; };
    Ent_Datos::LeeFicheroDatos(Cadena(12));

    ASSERT_TRUE(vandrel().ErroresLectura.empty()) << vandrel().ErroresLectura.front();
    Trat_Datos::TrataDatos();
    EXPECT_TRUE(preguntado);

    EXPECT_TRUE(Codigos().empty());
    const auto& v = vandrel();
    // Line k carries 13 - k hydrants: mean 0.005 each, variance 0.01² · ¼ each.
    auto clement = [](int h, float z) { return 0.005f * h + z * std::sqrt(0.000025f * h); };
    EXPECT_FLOAT_EQ(v.LineasDim[12].Caudal, 0.01f);                // 1 hydrant: all open
    EXPECT_FLOAT_EQ(v.LineasDim[9].Caudal, 0.04f);                 // 4 hydrants: all open
    // Seven hydrants fall between the table's limits of 5 and 10, so the 95 % row applies: 0.035 +
    // 1.64 · 0.01323 = 0.0567.
    EXPECT_NEAR(v.LineasDim[6].Caudal, clement(7, 1.64f), 1e-6);   // 7: 95 %
    // Twelve hydrants pass the limit of 10, so the 90 % row applies: 0.06 + 1.28 · 0.01732 =
    // 0.0822, well under the nominal 0.12 with all of them open.
    EXPECT_NEAR(v.LineasDim[1].Caudal, clement(12, 1.28f), 1e-6);  // 12: 90 %
    EXPECT_FLOAT_EQ(v.CaudalNominalLinea[1], 0.12f);
}

TEST_F(Tratamiento, TheSupplyHeadIsCheckedAndFound) {
    Entrada e;
    e.nudos = {{1, 50, 0, 0}, {2, 80, 0.01f, 25}};
    e.lineas = {{1, 0, 1, 1000}, {2, 1, 2, 1000}};
    Trata(e);
    // 80 + 25 + 2 m for 2 km still to size, against a tank at 100.
    EXPECT_EQ(Codigos(), std::vector<std::int16_t>{1020});
    // The level reported is 109, while the pumped case below starts from 107.
    EXPECT_FLOAT_EQ(vandrel().CotaDepositoMinima, 109);

    SetUp();
    e.lineas = {{1, 0, 1, 1000}};
    e.instaladas = "2 1 2 1000 200 0 ,1 0 200\n";
    Trata(e);
    EXPECT_EQ(Codigos(), std::vector<std::int16_t>{1030});

    // Pumped into a tank without its level: the pumps must give the head.
    SetUp();
    e.instaladas.clear();
    e.lineas = {{1, 0, 1, 1000}, {2, 1, 2, 1000}};
    e.alimentacion = "IMPULSION: SI\nINYECCION DIRECTA: NO\nCOTA ASPIRACION: 10\nRENDIMIENTO E.B.: 70\n"
                     "COSENO FI: ,7\nHORAS BOMBEO: 1000 1000 1000 0\nBOMBEO MEDIO EN CADA PERIODO: ,01 ,01 ,01 0\n";
    e.economicos += "C_POTENCIA CONTRATADA: 2\nC_ENERGIA: ,1\n";
    Trata(e);
    EXPECT_TRUE(Codigos().empty());
    const auto& v = vandrel();
    // Zero leaves the head open for the sizing to settle; the head below is only its starting
    // value.
    EXPECT_EQ(v.CabeceraFija, 0);
    EXPECT_FLOAT_EQ(v.CotaOrigen, 10);
    // The origin is now the suction level, so the pumps must lift from 10 to 107.
    EXPECT_FLOAT_EQ(v.PresionCabeceraDim, 107 - 10);
    EXPECT_FLOAT_EQ(v.PresionEstatica[2], 107 - 80);
    const float k = 1.13694f;
    // Yearly cost of one metre of lift. The first term is contracted power, 0.14 kW at 2 a month
    // for 12 months; the second is energy, where 30 is three periods of 0.01 m³/s for 1000 hours.
    // Both carry the power factor k, and together they come to about 51.6.
    EXPECT_NEAR(v.CosteBombeoPorMetro, 9.81f * 0.01f / 0.7f * 2 * 12 * k + 9.81f / 0.7f * 30 * 0.1f * k, 1e-3);
}

TEST_F(Tratamiento, PowerFactorOfTheEnergyCost) {
    auto& v = vandrel();
    // The expected values follow k = 1 + (17 / cos² - 21) / 100: a cosine of 1 gives 0.96 and 0.7
    // gives 1.13694. At 0.5 the surcharge is 47 %, and it stays there for 0.3, where the formula
    // would give far more.
    for (const auto& [coseno, k] : {std::pair{1.0, 0.96f}, {0.7, 1.13694f}, {0.5, 1.47f}, {0.3, 1.47f}}) {
        v = DatosVandrel{};
        v.CosenoFiDim = coseno;
        // Every other factor of the energy cost is 1, so the result is k itself.
        v.RendimientoBombeoDim = 1;
        v.CaudalBombeoDim = {0, 1, 0, 0, 0};
        v.HorasBombeoDim = {0, 1, 0, 0, 0};
        v.CosteEnergiaDim = 1;
        v.Gravedad = 1;
        Trat_Datos::CalculaCosteBombeo();
        EXPECT_NEAR(v.CosteBombeoPorMetro, k, 1e-5) << coseno;
    }
}

// The review edits a plain copy of the engine's line flows; what the dialog
// leaves there is what the sizing goes on with.
TEST(Clement, TheReviewEditsTheEngineLineFlows) {
    RedVaciaDim();
    auto& v = vandrel();
    v = DatosVandrel{};
    v.LineasDim.resize(3);
    v.LineasDim[1].NumLinea = 7;
    v.LineasDim[1].Caudal = 0.010f;
    v.LineasDim[2].NumLinea = 9;
    v.LineasDim[2].Caudal = 0.004f;
    v.CaudalNominalLinea = {0, 0.012f, 0.005f};
    std::vector<LineaClement> vistas;
    GanchosClement().MuestraCaudalesClement = [&] {
        vistas = dimensionado().LineasClement;
        dimensionado().LineasClement[1].Caudal = 0.006f;
    };
    UiGuion ui;
    // The review opens only after a question, and this is the answer to it.
    ui.respuestas = {Respuesta::Si};
    KORBA::PreguntaRevisarCaudalesClement();
    ASSERT_EQ(vistas.size(), 2u);
    // The fields are line number, nominal flow and design flow.
    EXPECT_EQ(vistas[0], (LineaClement{7, 0.012f, 0.010f}));
    EXPECT_EQ(vistas[1], (LineaClement{9, 0.005f, 0.004f}));
    EXPECT_EQ(v.LineasDim[1].Caudal, 0.010f);
    EXPECT_EQ(v.LineasDim[2].Caudal, 0.006f);
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    GanchosClement() = {};
    v = DatosVandrel{};
}

} // namespace
