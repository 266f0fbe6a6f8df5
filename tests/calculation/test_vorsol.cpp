// End to end through the real steady-state solver library.
#include "BibliotecaVorsol.h"
#include "ArbolPrueba.h"
#include "RedPrueba.h"
#include "ModeloAcceso.h"
#include "UiGuion.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

class Vorsol : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
        RedVacia();
        vorsol16::Descarga();
        Ganchos().MuestraNodosAislados = [this] { ++aislados; };
        AjustesSolver();
    }
    void TearDown() override { vorsol16::Descarga(); }

    // A reservoir, a pump, a pressure-reducing valve, a hydrant, a
    // known-consumption node and an emitter, joined by pipes.
    void Red() {
        const int e = Embalse("EMB1", 30);
        const int n1 = Union("NU1", 25);
        const int n2 = Union("NU2", 25);
        const int n3 = Union("NU3", 20);
        const int n4 = Union("NU4", 10);
        const int h = Hidrante("HID1", 8, 0.01f);
        const int c = ConsumoConocido("CC1", 9, 0.005f);
        Tubo("TU1", T::Embalse, e, T::NodoUnion, n1, 200, 0.3f);
        Bomba("BOM1", T::NodoUnion, n1, T::NodoUnion, n2, -500, 0, 40);
        Tubo("TU2", T::NodoUnion, n2, T::NodoUnion, n3, 500, 0.2f);
        Valvula("VALV1", T::NodoUnion, n3, T::NodoUnion, n4, 0, 30);
        Tubo("TU3", T::NodoUnion, n4, T::Hidrante, h, 100, 0.15f);
        Tubo("TU4", T::NodoUnion, n4, T::NodoConsumoConocido, c, 100, 0.15f);
        const int em = Emisor("EMS1", T::NodoUnion, n3, 19, 1.0e5f, 2.0f, 10);
        auto& p = red().Conducciones[red().Emisores[em].IndConduccion];
        p.NumPérdidas = 1;
        p.Pérdidas.Redimensiona(1);
        p.Pérdidas[1] = RegPerdida{1, 10.0f, 2.0f};
    }
    void PerdidasPropias() {
        const auto& p = red().Conducciones[red().Emisores[1].IndConduccion];
        ASSERT_EQ(p.NumPérdidas, 1);
        EXPECT_EQ(p.Pérdidas[1], (RegPerdida{1, 10.0f, 2.0f}));
    }

    Entorno trabajo{"OMBREX_WORK_DIR", std::filesystem::current_path().string()};
    // The library is found where the program finds it: beside the executable, in ../lib.
    Entorno lib{"OMBREX_LIB_DIR", ""};
    UiGuion ui;
    int aislados = 0;
};

TEST_F(Vorsol, NetworkComputesAndResultsLandInTheirRecords) {
    Red();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(estado().ModoResultados, 1);
    const auto& r = red();
    const auto &t1 = r.Conducciones[1], &t2 = r.Conducciones[2], &t3 = r.Conducciones[3],
               &t4 = r.Conducciones[4], &te = r.Conducciones[5];
    const auto& b = r.Bombas[1];
    const auto& v = r.ValvulasRegulacion[1];
    const float h1 = r.NodosUnion[1].AlturaPiezomCalc, h2 = r.NodosUnion[2].AlturaPiezomCalc,
                h3 = r.NodosUnion[3].AlturaPiezomCalc, h4 = r.NodosUnion[4].AlturaPiezomCalc;
    const float qe = r.Emisores[1].ConsumoCalc;
    // Continuity: the reservoir supplies what the hydrant, the consumer and the emitter take.
    const float salida = r.Hidrantes[1].ConsumoCalc + 0.005f + qe;
    EXPECT_GT(qe, 0.0f);
    EXPECT_NEAR(r.Hidrantes[1].ConsumoCalc, 0.01f, 1e-5f); // enough pressure: the hydrant delivers its demand
    EXPECT_GT(r.Hidrantes[1].AltPiezCalc, 8.0f + 20.0f);
    EXPECT_NEAR(std::fabs(r.Embalses[1].ConsumoCalc), salida, 1e-4f);
    EXPECT_NEAR(t1.CaudalCalc, salida, 1e-4f);
    EXPECT_NEAR(b.Caudal, salida, 1e-4f);
    EXPECT_NEAR(t2.CaudalCalc, salida, 1e-4f);
    EXPECT_NEAR(te.CaudalCalc, qe, 1e-5f);
    EXPECT_NEAR(v.Caudal, t3.CaudalCalc + t4.CaudalCalc, 1e-4f);
    EXPECT_NEAR(t4.CaudalCalc, 0.005f, 1e-5f);
    // Heads and losses agree along the path.
    EXPECT_NEAR(t1.PérdidaCarga, 30.0f - h1, 0.01f);
    EXPECT_NEAR(t2.PérdidaCarga, h2 - h3, 0.01f);
    EXPECT_GT(h2, h1);            // the pump lifts
    EXPECT_LE(h4, 40.0f + 0.05f); // the valve holds 30 m above its outlet at most
    EXPECT_GT(t1.PérdidaCarga, 0.0f);
    // Velocity from flow and diameter.
    EXPECT_NEAR(t2.Velocidad, t2.CaudalCalc / (3.14159265f * 0.2f * 0.2f / 4), 1e-3f);
    EXPECT_GT(t1.Reynolds, 0.0f);
    // The emitter discharges through its pipe's loss and its own law into its elevation.
    EXPECT_NEAR(te.PérdidaCarga, h3 - 19.0f, 0.01f);
    PerdidasPropias();
}

TEST_F(Vorsol, IterationLogGoesIntoTheWorkFolder) {
    Red();
    std::filesystem::remove("iterac.dat");
    Opciones().CrearFicheroIteraciones = true;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0);
    EXPECT_GT(std::filesystem::file_size("iterac.dat"), 0u);
}

TEST_F(Vorsol, UnconnectedNodeIsNamed) {
    Red();
    Union("NU9", 5);
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(EstadoCalc().MS, -22);
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos[0].texto, "El nodo NU9 no está conectado");
    EXPECT_EQ(estado().ModoResultados, 0);
    PerdidasPropias();
}

TEST_F(Vorsol, NodesWithoutAReferenceHeadShowTheIsolatedList) {
    Red();
    const int a = Union("NU8", 5);
    const int b = Union("NU9", 5);
    Tubo("TU9", T::NodoUnion, a, T::NodoUnion, b);
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(EstadoCalc().MS, -24);
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos[0].texto, "Conjunto de nodos sin altura piezométrica de referencia");
    EXPECT_EQ(aislados, 1);
    EXPECT_TRUE(std::filesystem::exists("aislados.txt"));
    PerdidasPropias();
}

// Sustaining valves from a reservoir whose set stands above it close, and
// the demand they alone fed is left without a reference head: the refusal
// names the valves that cut it off instead of listing its nodes.
TEST_F(Vorsol, ASetCutOffByValvesIsRefusedNamingThem) {
    const struct {
        int valvulas;
        const char* texto;
    } casos[] = {
        {1, "Conjunto de nodos sin altura piezométrica de referencia: la válvula VS1 lo separa del resto de "
            "la red"},
        {2, "Conjunto de nodos sin altura piezométrica de referencia: las válvulas VS1 y VS2 lo separan del "
            "resto de la red"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valvulas);
        RedVacia();
        ui.dichos.clear();
        aislados = 0;
        const int e = Embalse("EMB1", 30);
        const int n1 = Union("NU1", 0);
        const int n2 = Union("NU2", 0);
        const int cc = ConsumoConocido("CC1", 0, 0.005f);
        Tubo("TU1", T::Embalse, e, T::NodoUnion, n1, 200, 0.3f);
        for (int v = 1; v <= c.valvulas; ++v)
            Valvula("VS" + std::to_string(v), T::NodoUnion, n1, T::NodoUnion, n2, 1, 40);
        Tubo("TU2", T::NodoUnion, n2, T::NodoConsumoConocido, cc, 100, 0.15f);
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, -24);
        EXPECT_EQ(ui.Ultimo(), c.texto);
        EXPECT_EQ(aislados, 0);
        EXPECT_EQ(estado().ModoResultados, 0);
    }
}

TEST_F(Vorsol, IterationLimitAdviceDependsOnTheLimit) {
    for (float maxiter : {29.0f, 30.0f}) {
        RedVacia();
        Red();
        ajustes().tipoperdidas = 9;
        ajustes().maxiter = maxiter;
        ajustes().maxresiduo = 0;
        ajustes().errordinam = 0;
        ajustes().tipoerror = 1;
        ajustes().tipoini = 2;
        ajustes().valorini = 1;
        ajustes().relaja = 1;
        ajustes().condicion = 0.0001f;
        ajustes().viscosidad = 0.001f;
        ajustes().densidad = 1000;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, -23) << maxiter;
        ASSERT_EQ(ui.dichos.size(), 1u);
        EXPECT_EQ(
            ui.dichos[0].texto,
            maxiter < 30.0f
                ? "Se ha superado el máximo número de iteraciones. Aconsejamos que aumente éste número y/o "
                  "disminuya el coeficiente de condicionado (Cálculos/Parámetros...)."
                : "Se ha superado el máximo número de iteraciones. Aconsejamos que disminuya el coeficiente "
                  "de condicionado (Cálculos/Parámetros...).");
        EXPECT_EQ(EstadoCalc().ITERACION, static_cast<int>(maxiter));
        PerdidasPropias();
    }
}

TEST_F(Vorsol, AnUnphysicalRoughnessNamesItsElement) {
    // Inverse design asking for the roughness that wastes 99 m over 500 m of
    // a 0,1 m element at 10 l/s: no physical roughness does it. The refusal
    // names the element (it once said only "Error en la rutina de cálculo").
    const int e = Embalse("EMB1", 100);
    auto& dc = red().NodosDobleCondicion[++red().NumNodosDobleCondicion];
    dc.Id = "DC1";
    dc.Cota = 0;
    dc.AlturaPresión = 1;
    dc.Demanda = 0.01f;
    const int j = Union("NU1", 0);
    Tubo("TU1", T::Embalse, e, T::NodoUnion, j, 100, 0.3f);
    auto& s = red().Elesks[++red().NumElesks];
    s.Id = "ESK1";
    s.TipoNodoInicial = T::NodoUnion;
    s.IndNodoInicial = static_cast<std::int16_t>(j);
    s.TipoNodoFinal = T::NodoDobleCondicion;
    s.IndNodoFinal = 1;
    s.Tipo = 4; // unknown roughness
    s.Diámetro = 0.1f;
    s.Longitud = 500;
    s.Rugosidad = 0.001f;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, -34);
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos[0].texto, "La rugosidad hallada para el elemento ESK1 no es físicamente posible")
        << EstadoCalc().MS;
}

// An inverse design whose double-condition node asks for a head that only a
// no-condition node drawing 835 l/s at 4 700 m below the vacuum would give (a
// regulated hydrant on the way, closed): no water can be there, and the
// design is refused as an unphysical roughness is, with no results, naming
// the first node below the vacuum.
TEST_F(Vorsol, ADesignThatNeedsHeadsBelowTheVacuumIsRefused) {
    const int r1 = Embalse("R1", 267.32f), r2 = Embalse("R2", 294.548f);
    const int j1 = Union("J1", 229.583f);
    const int k1 = ConsumoConocido("K1", 233.357f, 0.00110385f);
    const int k2 = ConsumoConocido("K2", 233.752f, 0.00381563f);
    const int k3 = ConsumoConocido("K3", 232.406f, 0.00201387f);
    const int h1 = Hidrante("H1", 233.792f, 0.0179856f, 34.7161f);
    auto& h = red().Hidrantes[h1];
    h.Regulación = 1;
    h.Ks = 31128.9f;
    h.N = 2;
    auto& sc = red().NodosSinCondicion[++red().NumNodosSinCondicion];
    sc.Id = "SC1";
    sc.Cota = 233.532f;
    auto& dc = red().NodosDobleCondicion[++red().NumNodosDobleCondicion];
    dc.Id = "DC1";
    dc.Cota = 229.401f;
    dc.AlturaPresión = 59.75f;
    dc.Demanda = dc.Dotación = 0.00238229f;
    const float alturaAntes = red().NodosSinCondicion[1].AltPiezCalc;
    Tubo("T1", T::NodoUnion, j1, T::NodoConsumoConocido, k1, 896.781f, 0.2f, 7.63986e-05f);
    Tubo("T2", T::NodoUnion, j1, T::NodoConsumoConocido, k2, 615.381f, 0.09f, 6.0011e-05f);
    Tubo("T3", T::NodoConsumoConocido, k1, T::NodoConsumoConocido, k3, 480.711f, 0.075f, 8.45053e-05f);
    Tubo("T4", T::NodoConsumoConocido, k1, T::Hidrante, h1, 405.909f, 0.2f, 6.17577e-05f);
    Tubo("T5", T::Embalse, r1, T::NodoUnion, j1, 840.669f, 0.25f, 7.67948e-05f);
    Tubo("T6", T::Embalse, r2, T::NodoConsumoConocido, k2, 421.246f, 0.25f, 3.22293e-05f);
    Tubo("T7", T::NodoConsumoConocido, k2, T::NodoDobleCondicion, 1, 83.8876f, 0.05f, 8.91397e-06f);
    Tubo("T8", T::Hidrante, h1, T::NodoSinCondicion, 1, 16.4441f, 0.125f, 2.63773e-05f);
    Calculo::CalculaRegimenPermanente();
    EXPECT_EQ(EstadoCalc().MS, -34);
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.dichos[0].texto, "El diseño inverso deja el nodo J1 por debajo de la presión de vapor del "
                                  "agua: ninguna altura puede darle lo que pide");
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(red().NodosSinCondicion[1].AltPiezCalc, alturaAntes);
}

TEST_F(Vorsol, RecalculationStartsFromTheResultsAndEndsThere) {
    Red();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0);
    const float h3 = red().NodosUnion[3].AlturaPiezomCalc, q1 = red().Conducciones[1].CaudalCalc;
    Opciones().Recalcular = true;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_EQ(Argumentos().PARAM_A[6], 0);
    EXPECT_NEAR(red().NodosUnion[3].AlturaPiezomCalc, h3, 0.01f);
    EXPECT_NEAR(red().Conducciones[1].CaudalCalc, q1, 1e-5f);
    PerdidasPropias();
}

TEST_F(Vorsol, DiameterGroupIsSolvedForAndComesBackToItsPipes) {
    const int e = Embalse("EMB1", 50);
    const int j = Union("NU1", 30);
    auto& dc = red().NodosDobleCondicion[++red().NumNodosDobleCondicion];
    dc.Id = "DC1";
    dc.Cota = 20;
    dc.AlturaPresión = 20; // head 40: the group must lose 10 m at 20 l/s
    dc.Demanda = 0.02f;
    Tubo("TU1", T::Embalse, e, T::NodoUnion, j, 300, 0.2f);
    Tubo("TU2", T::NodoUnion, j, T::NodoDobleCondicion, 1, 300, 0.2f);
    red().Conducciones[1].GrupoDiseñoInverso = 1;
    red().Conducciones[2].GrupoDiseñoInverso = 1;
    red().NumGruposDiametro = 1;
    red().NumGruposRugosidad = 0;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    const auto &t1 = red().Conducciones[1], &t2 = red().Conducciones[2];
    EXPECT_EQ(t1.DiametroInterior, t2.DiametroInterior);
    EXPECT_GT(t1.DiametroInterior, 0.05f);
    EXPECT_LT(t1.DiametroInterior, 0.3f);
    EXPECT_NEAR(t1.PérdidaCarga + t2.PérdidaCarga, 10.0f, 0.01f);
    EXPECT_NEAR(t1.CaudalCalc, 0.02f, 1e-5f);
}

// A drip lateral GOT1 of three sub-nodes and 40 m fed by a regulated-pressure
// node at 15 m (a lateral's start takes the elevation of its node, which for
// a reservoir is its water surface), ending at CC1, a dead end of 0,01 l/s.
void LateralDesdePresionRegulada() {
    auto& pr = red().NodosPresionRegulada[++red().NumNodosPresionRegulada];
    pr.Id = "PRG1";
    pr.Cota = 0;
    pr.AlturaPresión = 15;
    const int c = ConsumoConocido("CC1", 0, 0.00001f);
    Gotero("GOT1", T::NodoPresionRegulada, 1, T::NodoConsumoConocido, c, 3, 40);
}

TEST_F(Vorsol, DripLateralResultsLandInItsStretchesAndSubNodes) {
    LateralDesdePresionRegulada();
    auto& g = red().ConsumosEnRuta[1];
    for (int k = 1; k <= 3; ++k)
        g.Subnodos[k].Cota = 0;
    for (int k = 1; k <= 4; ++k)
        g.Subelementos[k].CoefEmisor = 3.0e-7f;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    // 80 emitters at about 15 m: 3e-7 * sqrt(15) m3/s each.
    EXPECT_NEAR(g.CaudalEmitido, 80 * 3.0e-7f * std::sqrt(15.0f), 1.0e-5f);
    EXPECT_NEAR(g.Subelementos[4].CaudalSalida, 0.00001f, 1e-7f); // the dead end's consumption
    EXPECT_NEAR(g.Subelementos[1].CaudalEntrada, g.CaudalEmitido + 0.00001f, 1e-7f);
    EXPECT_NEAR(-red().NodosPresionRegulada[1].ConsumoCalc, g.Subelementos[1].CaudalEntrada, 1e-7f);
    // Pressure falls along the lateral and each stretch's loss matches.
    EXPECT_GT(g.Subnodos[1].PresionCalc, g.Subnodos[2].PresionCalc);
    EXPECT_GT(g.Subnodos[2].PresionCalc, g.Subnodos[3].PresionCalc);
    EXPECT_NEAR(g.Subelementos[2].PerdidaCargaCalc, g.Subnodos[1].PresionCalc - g.Subnodos[2].PresionCalc,
                1e-4f);
    EXPECT_NEAR(g.Subelementos[2].CaudalEntrada, g.Subnodos[1].CaudalCalc, 1e-9f);
    const float hFinal = red().NodosConsumoConocido[1].AltPiezCalc;
    EXPECT_NEAR(g.PérdidaCarga, 15.0f - hFinal, 1e-4f);
    EXPECT_NEAR(g.Subelementos[4].PerdidaCargaCalc, g.Subnodos[3].PresionCalc - hFinal, 1e-4f);
}

// The same lateral with a stretch of no diameter: the refusal names the
// stretch and its lateral (it once said only "Error en la rutina de cálculo").
TEST_F(Vorsol, ADripLateralStretchWithoutDiameterIsNamed) {
    LateralDesdePresionRegulada();
    red().ConsumosEnRuta[1].Subelementos[3].DiametroInterior = 0;
    Calculo::CalculaRegimenPermanente();
    EXPECT_LT(EstadoCalc().MS, 0);
    ASSERT_FALSE(ui.dichos.empty());
    EXPECT_EQ(ui.Ultimo(), "El tramo 3 del ramal de goteo GOT1 tiene un diámetro interior nulo");
}

// The stretch without a diameter is named only where the solver refused
// the laterals on it: the lateral it judged first decides, and any other
// status keeps its own text (it once took every failure's text).
TEST_F(Vorsol, OnlyTheRefusalAStretchWithoutDiameterCausesNamesIt) {
    const std::string largo = "La longitud total del ramal de goteo ";
    const struct {
        const char* que;
        std::function<void(RegConsumoEnRuta&, RegConsumoEnRuta&)> cambia;
        std::string mensaje;
    } casos[] = {
        {"the first lateral's stretch without diameter",
         [](RegConsumoEnRuta& g1, RegConsumoEnRuta&) { g1.Subelementos[2].DiametroInterior = 0; },
         "El tramo 2 del ramal de goteo GOT1 tiene un diámetro interior nulo"},
        {"the second lateral's, the first sound",
         [](RegConsumoEnRuta&, RegConsumoEnRuta& g2) { g2.Subelementos[1].DiametroInterior = 0; },
         "El tramo 1 del ramal de goteo GOT2 tiene un diámetro interior nulo"},
        {"the first lateral's exponent below 0 before the second's stretch",
         [](RegConsumoEnRuta& g1, RegConsumoEnRuta& g2) {
             g1.Subelementos[2].ExpEmisor = -0.5f;
             g2.Subelementos[1].DiametroInterior = 0;
         },
         "Error en la rutina de cálculo"},
        {"the first lateral's stretch before the second's length",
         [](RegConsumoEnRuta& g1, RegConsumoEnRuta& g2) {
             g1.Subelementos[3].DiametroInterior = 0;
             g2.Subelementos[1].Longitud = 6000, g2.Subelementos[2].Longitud = 6000;
         },
         "El tramo 3 del ramal de goteo GOT1 tiene un diámetro interior nulo"},
        {"the first lateral's length before the second's stretch",
         [](RegConsumoEnRuta& g1, RegConsumoEnRuta& g2) {
             g1.Subelementos[1].Longitud = 6000, g1.Subelementos[2].Longitud = 6000;
             g2.Subelementos[1].DiametroInterior = 0;
         },
         largo + "GOT1 no puede superar los 10000 m"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        RedVacia();
        LateralDesdePresionRegulada();
        const int c2 = ConsumoConocido("CC2", 0, 0.00001f);
        Gotero("GOT2", T::NodoPresionRegulada, 1, T::NodoConsumoConocido, c2, 3, 40);
        c.cambia(red().ConsumosEnRuta[1], red().ConsumosEnRuta[2]);
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, -35);
        ASSERT_FALSE(ui.dichos.empty());
        EXPECT_EQ(ui.Ultimo(), c.mensaje);
    }

    // Every other failure, with such a stretch in the network, says its own.
    RedVacia();
    LateralDesdePresionRegulada();
    red().ConsumosEnRuta[1].Subelementos[1].DiametroInterior = 0;
    const std::string lateral = "Error de cálculo en los elementos de caudal en ruta";
    const struct {
        int ms;
        std::string mensaje;
    } estados[] = {
        {-21, "Tipo de pérdida singular no especificada"},
        {-23, ajustes().maxiter < 30.0f
                  ? "Se ha superado el máximo número de iteraciones. Aconsejamos que aumente éste número y/o "
                    "disminuya el coeficiente de condicionado (Cálculos/Parámetros...)."
                  : "Se ha superado el máximo número de iteraciones. Aconsejamos que disminuya el coeficiente de "
                    "condicionado (Cálculos/Parámetros...)."},
        {-25, lateral},
        {-26, lateral},
        {-27, "Elemento de consumo en ruta no contemplado. Asegurese de que los nodos inicial y \n\r"
              "final de los goteros están permitidos. Para más informacion consulte el manual"},
    };
    for (const auto& e : estados) {
        SCOPED_TRACE(e.ms);
        EstadoCalc().MS = e.ms;
        EstadoCalc().INFMS = 0;
        ui.dichos.clear();
        MDIMain::mensajerror();
        ASSERT_FALSE(ui.dichos.empty());
        EXPECT_EQ(ui.Ultimo(), e.mensaje);
    }
}

} // namespace

TEST_F(Vorsol, ATreeOfMoreThan32767NodesCalculatesWithItsDemandsInEveryPipe) {
    Arbol();
    ASSERT_EQ(modelo::NumNodos(), kNodosArbol + 1);
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(Argumentos().NumeracionNodos(T::NodoConsumoConocido, kPrimeraHoja), kNodosArbol + 1);
    const auto& r = red();
    const auto altura = [&](int k) {
        if (k == 0) return r.Embalses[1].Lámina;
        const auto [t, i] = NodoArbol(k);
        return t == T::NodoUnion ? r.NodosUnion[i].AlturaPiezomCalc : r.NodosConsumoConocido[i].AltPiezCalc;
    };
    int malos = 0;
    for (int k = 1; k <= kNodosArbol && malos < 10; ++k) {
        const auto& c = r.Conducciones[k];
        const float q = kDemandaHoja * static_cast<float>(HojasBajo(k));
        const float dh = altura(k / 2) - altura(k);
        const bool bien = std::fabs(c.CaudalCalc - q) <= 2e-4f * q + 1e-7f &&
                          std::fabs(c.PérdidaCarga - dh) <= 0.01f && dh > 0.0f && altura(k) > 40.0f;
        if (!bien) {
            ++malos;
            ADD_FAILURE() << "pipe " << k << ": flow " << c.CaudalCalc << " for " << q << ", loss "
                          << c.PérdidaCarga << " for a head drop of " << dh << ", head " << altura(k);
        }
    }
    EXPECT_NEAR(std::fabs(r.Embalses[1].ConsumoCalc), kDemandaHoja * (kNodosArbol - kPrimeraHoja + 1), 1e-4f);
}
