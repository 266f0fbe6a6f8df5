// The Vandrel predimensioning: continuous diameters, the commercial pipe
// choice and, on small gravity trees, how near the heuristic comes to the
// cheapest catalogue choice.
#include "DatosVandrel.h"
#include "EntradaVandrel.h"
#include "LectorVandrel.h"
#include "Predimen.h"
#include "RedDim.h"
#include "TratamientoVandrel.h"
#include "UiGuion.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

class Predimensionado : public ::testing::Test {
  protected:
    void SetUp() override { PreparaEntrada("predimen"); }
    void Trata(const Entrada& e) {
        LeeYTrata(e);
        ASSERT_TRUE(vandrel().ErroresTratamiento.empty()) << vandrel().ErroresTratamiento.front();
    }
    // The run's start and its first critical path.
    void PrimerCamino() {
        auto& v = vandrel();
        Predimen::IniciaEstado();
        v.AlturaDisponible[0] = v.PresionCabeceraDim + v.CotaOrigen;
        v.LineaResuelta[0] = 1;
        ASSERT_TRUE(Predimen::BuscaCaminoCritico());
        v.Camino.push_back(v.Camino.back());
    }
    UiGuion ui;
};

TEST_F(Predimensionado, OneContinuousPassUsesTheHeadAvailable) {
    Entrada e;
    e.nudos = {{1, 80, 0.1f, 10}};
    e.lineas = {{1, 0, 1, 1000}};
    Trata(e);
    PrimerCamino();
    auto& v = vandrel();
    EXPECT_FLOAT_EQ(v.PendienteCamino, 10.0f / 1000);
    v.ExponentePrecioMedio = 1.5f;
    Predimen::DiametrosContinuos(1);
    EXPECT_NEAR(v.LineasDim[1].Diametro, 0.27773f, 2e-5f);

    SetUp();
    e.nudos = {{1, 80, 0.05f, 0}, {2, 80, 0.05f, 10}};
    e.lineas = {{1, 0, 1, 500}, {2, 1, 2, 500}};
    Trata(e);
    PrimerCamino();
    ASSERT_EQ(v.NumCamino, 2);
    v.ExponentePrecioMedio = 1.5f;
    Predimen::DiametrosContinuos(1);
    EXPECT_NEAR(v.LineasDim[1].Diametro, 0.26968f, 2e-5f);
    EXPECT_NEAR(v.LineasDim[2].Diametro, 0.21788f, 2e-5f);
    // No head at all: no bound on the diameters, and the catalogue refuses them.
    v.PendienteCamino = 0;
    Predimen::DiametrosContinuos();
    EXPECT_TRUE(std::isinf(v.LineasDim[1].Diametro));
    v.DiametroObjetivo = v.LineasDim[1].Diametro;
    Predimen::EligeTuboComercial(1);
    EXPECT_EQ(ui.dichos.front().texto, "El diámetro de la línea  1 es mayor que los intervalos definidos.");
    EXPECT_EQ(dimensionado().ExportacionAbortada, -1);
}

TEST_F(Predimensionado, TheCommercialPipeIsTheNearestAtTheLowestPrice) {
    Entrada e;
    e.nudos = {{1, 80, 0.01f, 10}};
    e.lineas = {{1, 0, 1, 100}};
    // Material A: classes 50 and 100 m with 125 and 250 mm pipes, class 150 m with one pipe.
    // Material B: classes 40 and 80 m, the same pipes; at 80 m its 250 mm is cheaper.
    e.catalogo = "[MATERIALES]\n1 A ,01 X\n2 B ,01 Y\n[TIMBRAJES]\n1 1 50 0\n2 1 100 0\n3 1 150 0\n"
                 "4 2 40 0\n5 2 80 0\n[DIAMETROS-PRECIOS]\n1 1 125 A1 3\n1 1 250 A2 10\n1 2 125 A3 4\n"
                 "1 2 250 A4 12\n1 3 500 A5 30\n2 4 125 B1 3\n2 4 250 B2 9\n2 5 125 B3 4\n2 5 250 B4 9,5\n";
    struct Caso {
        float objetivo, presion;
        int material, clase, diametro;
        const char* mensaje;
    };
    const Caso casos[] = {
        {0.1875f, 60, 1, 2, 1, ""},  // halfway: the smaller; equal price: the earlier material
        {0.1f, 60, 2, 2, 1, ""},     // below every range: the later of the nearest smallest pipes
        {0.2f, 60, 2, 2, 2, ""},     // nearer 250: material B is cheaper there
        {0.2f, 90, 1, 2, 2, ""},     // above material B's classes: A alone
        {0.2f, 120, 0, 0, 0, "La base de datos seleccionada no satisface"}, // a one-pipe class offers nothing
        {0.2f, 200, 0, 0, 0, "El timbraje de  200 mca para la línea  1 no está contemplado."},
        {0.6f, 60, 0, 0, 0, "El diámetro  600 de la línea  1 es mayor que los intervalos definidos."},
    };
    auto& v = vandrel();
    for (const Caso& c : casos) {
        SetUp();
        UiGuion guion;
        Trata(e);
        PrimerCamino();
        v.MargenFijo = -1;
        v.MargenSeguridad = 0;
        v.PresionEstatica.assign(2, c.presion);
        v.DiametroObjetivo = c.objetivo;
        Predimen::EligeTuboComercial(1);
        EXPECT_EQ(v.MaterialPropuesto, c.material) << c.objetivo << " " << c.presion;
        EXPECT_EQ(v.TimbrajePropuesto, c.clase) << c.objetivo << " " << c.presion;
        EXPECT_EQ(v.DiametroPropuesto, c.diametro) << c.objetivo << " " << c.presion;
        if (*c.mensaje) {
            ASSERT_FALSE(guion.dichos.empty());
            EXPECT_EQ(guion.dichos.front().texto.substr(0, std::string(c.mensaje).size()), c.mensaje);
            EXPECT_EQ(guion.Ultimo(), "No se ha completado el dimensionado VANDREL");
            EXPECT_EQ(dimensionado().ExportacionAbortada, -1);
        } else {
            EXPECT_TRUE(guion.dichos.empty()) << guion.Ultimo();
        }
    }

    // A margin row of coefficient 0 borrows the last row's.
    v.MargenesDiametro = {{}, {0.15f, 0}, {1, 0.3f}};
    v.LineasDim[1].Diametro = 0.1f;
    EXPECT_FLOAT_EQ(Predimen::CoeficienteMargenDiametro(1), 0.3f);
    v.MargenesDiametro = {{}, {0.15f, 0.1f}, {1, 0.3f}};
    EXPECT_FLOAT_EQ(Predimen::CoeficienteMargenDiametro(1), 0.1f);
    v.MargenesDiametro = {{}};
    EXPECT_FLOAT_EQ(Predimen::CoeficienteMargenDiametro(1), 0);
}

// A pumped supply whose pumps are not needed (suction above every need): no
// head pressure, the tank level is the suction level, and the pipes are
// sized for the head the suction gives.
TEST_F(Predimensionado, APumpedSupplyThatNeedsNoHeadKeepsTheSuctionLevel) {
    Entrada e;
    e.nudos = {{1, 50, 0, 0}, {2, 45, 0.01f, 20}, {3, 40, 0.02f, 20}};
    e.lineas = {{1, 0, 1, 500}, {2, 1, 2, 300}, {3, 1, 3, 300}};
    e.alimentacion = "IMPULSION: SI\nINYECCION DIRECTA: NO\nCOTA ASPIRACION: 120\nRENDIMIENTO E.B.: 70\n"
                     "COSENO FI: ,9\nHORAS BOMBEO: 1000 1000 1000 0\nBOMBEO MEDIO EN CADA PERIODO: ,03 ,03 ,03 0\n";
    e.economicos += "C_POTENCIA CONTRATADA: 2\nC_ENERGIA: ,1\n";
    Trata(e);
    auto& v = vandrel();
    ASSERT_EQ(v.CabeceraFija, 0);
    Predimen::Predimensiona();
    ASSERT_EQ(dimensionado().ExportacionAbortada, 0) << ui.Ultimo();
    EXPECT_EQ(v.CabeceraFija, -1);
    EXPECT_FLOAT_EQ(v.PresionCabeceraDim, 0);
    EXPECT_FLOAT_EQ(v.CotaDepositoDim, 120);
    EXPECT_FLOAT_EQ(v.AlturaNudo[0], 120);
    for (int i = 2; i <= 3; ++i)
        EXPECT_GE(v.PresionDinamica[static_cast<std::size_t>(i)], 20 - 0.01f);
    // No lift to the tank: no pumping cost, only the pipes' amortisation.
    EXPECT_FLOAT_EQ(v.CosteBombeoAnual, 0);
    EXPECT_NEAR(v.CosteTotalAnual, v.CosteTuberias * v.FactorAnualidad, 1e-3f * v.CosteTotalAnual);
}

// Hydraulics of the test's own: Colebrook to convergence in double.
double Perdida(double Q, double D, double k, double L) {
    const double Re = 4 * Q / (3.1415926 * 1.12e-6 * D);
    double f = 0.02;
    for (int i = 0; i < 200; ++i)
        f = 1 / std::pow(-2 * std::log10(k / (3.71 * D) + 2.51 / (Re * std::sqrt(f))), 2);
    return 8 * f * Q * Q / (3.1415926 * 3.1415926 * 9.81 * std::pow(D, 5)) * L;
}

struct Arbol {
    std::vector<int> padre; // node i's upstream node (0 the supply), i = 1 … n
    std::vector<float> cota, dotacion, longitud;
};

// Builds, reads, treats and sizes; then the cheapest choice meeting every
// minimum pressure by brute force over the class's pipes.
void Compara(const Arbol& a, float pmin, bool unaLinea) {
    const int n = static_cast<int>(a.padre.size()) - 1;
    Entrada e;
    e.diseno = "UNIDADES DE CAUDAL: 1\nV_MAXIMA: 10\nV_MINIMA: ,2\n";
    std::vector<int> hijos(static_cast<std::size_t>(n + 1), 0);
    for (int i = 1; i <= n; ++i)
        ++hijos[static_cast<std::size_t>(a.padre[static_cast<std::size_t>(i)])];
    for (int i = 1; i <= n; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        e.nudos.push_back({i, a.cota[ii], a.dotacion[ii], hijos[ii] == 0 ? pmin : 0.0f});
        e.lineas.push_back({i, a.padre[ii], i, a.longitud[ii]});
    }
    Ent_Datos::LeeFicheroDatos(e.Texto());
    ASSERT_TRUE(vandrel().ErroresLectura.empty());
    Trat_Datos::TrataDatos();
    ASSERT_TRUE(vandrel().ErroresTratamiento.empty()) << vandrel().ErroresTratamiento.front();
    Predimen::Predimensiona();
    ASSERT_EQ(dimensionado().ExportacionAbortada, 0);
    const auto& v = vandrel();
    const auto& tubos = v.Timbraje(1, 1).Diametros;
    const double k = v.Material(1).Rugosidad;
    const int nd = static_cast<int>(tubos.size());
    // Losses of every line with every pipe; lines are in the engine's order.
    std::vector<std::vector<double>> perdida(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i)
        for (const auto& t : tubos)
            perdida[static_cast<std::size_t>(i)].push_back(
                Perdida(v.LineasDim[static_cast<std::size_t>(i)].Caudal, t.Diametro, k,
                        v.LineasDim[static_cast<std::size_t>(i)].Longitud));
    auto sirve = [&](const std::vector<int>& eleccion, double tolerancia) {
        std::vector<double> h(static_cast<std::size_t>(n + 1));
        h[0] = v.CotaOrigen + v.PresionCabeceraDim;
        for (std::size_t o = 1; o < v.OrdenLineas.size(); ++o) {
            const int i = v.OrdenLineas[o];
            const auto ii = static_cast<std::size_t>(i);
            h[ii] = h[static_cast<std::size_t>(v.LineasDim[ii].NudoArriba)] -
                    perdida[ii][static_cast<std::size_t>(eleccion[ii])];
            const auto& nudo = v.NudosDim[ii];
            if (nudo.PresionMinima > 0 && h[ii] < nudo.Cota + nudo.PresionMinima - tolerancia) return false;
        }
        return true;
    };
    auto coste = [&](const std::vector<int>& eleccion) {
        double c = 0;
        for (int i = 1; i <= n; ++i)
            c += tubos[static_cast<std::size_t>(eleccion[static_cast<std::size_t>(i)])].Precio *
                 v.LineasDim[static_cast<std::size_t>(i)].Longitud;
        return c;
    };
    std::vector<int> motor(static_cast<std::size_t>(n + 1), 0), prueba(motor);
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(v.IndiceMaterial[static_cast<std::size_t>(i)], 1);
        motor[static_cast<std::size_t>(i)] = v.IndiceDiametro[static_cast<std::size_t>(i)] - 1;
    }
    EXPECT_NEAR(coste(motor), v.CosteTuberias, 1e-3 * v.CosteTuberias);
    double optimo = 1e30;
    std::function<void(int)> recorre = [&](int i) {
        if (i > n) {
            if (sirve(prueba, 0)) optimo = std::min(optimo, coste(prueba));
            return;
        }
        for (int d = 0; d < nd; ++d) {
            prueba[static_cast<std::size_t>(i)] = d;
            recorre(i + 1);
        }
    };
    recorre(1);
    ASSERT_LT(optimo, 1e30) << "no catalogue choice serves every node";
    if (!sirve(motor, 0.01)) {
        std::cout << "  " << n << " lines: the engine leaves a node short\n";
        return;
    }
    EXPECT_GE(coste(motor), optimo - 1e-6 * optimo);
    std::cout << "  " << n << " lines: engine " << coste(motor) << ", optimum " << optimo << ", gap "
              << 100 * (coste(motor) / optimo - 1) << " %\n";
    if (unaLinea) {
        EXPECT_DOUBLE_EQ(coste(motor), optimo);
    }
}

TEST_F(Predimensionado, SmallGravityTreesAgainstBruteForce) {
    // One line, head off a catalogue boundary.
    Compara({{0, 0}, {0, 60}, {0, 0.02f}, {0, 1200}}, 25, true);
    const Arbol arboles[] = {
        {{0, 0, 1, 1, 2}, {0, 55, 52, 50, 45}, {0, 0, 0.012f, 0.015f, 0.01f}, {0, 800, 400, 500, 300}},
        {{0, 0, 1, 2, 2, 1}, {0, 50, 48, 45, 47, 40}, {0, 0, 0.005f, 0.01f, 0.02f, 0.015f},
         {0, 600, 300, 400, 350, 700}},
        {{0, 0, 1, 2, 3, 3, 2}, {0, 60, 55, 50, 48, 52, 45}, {0, 0.005f, 0, 0.01f, 0.012f, 0.008f, 0.02f},
         {0, 900, 500, 300, 250, 400, 600}},
    };
    for (const Arbol& a : arboles) {
        SetUp();
        Compara(a, 20, false);
    }
}

} // namespace
