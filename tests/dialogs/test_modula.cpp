// "Modular consumo" and "Abrir/Cerrar hidrantes".
#include "ModulaConsumos.h"

#include "Enganches.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::dialogos;

namespace {

// Checks two tools, one that scales the consumption of the whole network by a factor and one that
// closes or reopens an outlet found by its Id. SetUp rebuilds the shared network, program state,
// hooks and both controllers, so tests start alike. Each test edits a controller as a user would,
// presses its action button, then reads the network. Undo labels gather in deshacer, redraws in
// dibujos and messages in ui.
class Herramientas : public ::testing::Test {
  protected:
    void SetUp() override {
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        estado().EstaRedAbierta = true;
        Ganchos() = Enganches{};
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        Ganchos().DibujaMapa = [this] { ++dibujos; };
        VentanaModular() = ControlModular();
        VentanaAbrirCerrar() = ControlAbrirCerrar();
        auto& h = red().Hidrantes[1];
        h.Dotación = 0.02f;
        // Demand and previous demand start equal, as for an open outlet. Closing zeroes the first
        // and relies on the second to bring the flow back.
        h.Demanda = h.DemandaAnterior = 0.01f;
        h.Probabilidad = 0.3f;
        auto& d = red().NodosDobleCondicion[1];
        d.Dotación = 0.04f;
        d.Demanda = 0.02f;
        red().Hidrantes[1].Id = "H7";
    }
    // The hooks capture this fixture, which is destroyed after each test, so they must be emptied
    // before it goes.
    void TearDown() override { Ganchos() = Enganches{}; }

    UiGuion ui;
    std::vector<std::string> deshacer;
    int dibujos = 0;
};

TEST_F(Herramientas, ModulaPorUnoYMedio) {
    ControlModular& m = VentanaModular();
    m.Abre();
    // The factor is typed with a decimal comma. It turns 0.02 into 0.03 and 0.01 into 0.015, and
    // on the double-condition node 0.04 into 0.06; the opening probability is not a flow and stays
    // 0.3.
    m.CambiaFactor("1,5");
    ASSERT_TRUE(m.vale_Click());
    const auto& h = red().Hidrantes[1];
    EXPECT_FLOAT_EQ(h.Dotación, 0.03f);
    EXPECT_FLOAT_EQ(h.Demanda, 0.015f);
    EXPECT_FLOAT_EQ(h.DemandaAnterior, 0.015f);
    EXPECT_FLOAT_EQ(h.Probabilidad, 0.3f);
    EXPECT_FLOAT_EQ(red().NodosDobleCondicion[1].Dotación, 0.06f);
    EXPECT_FLOAT_EQ(red().NodosDobleCondicion[1].Demanda, 0.03f);
    EXPECT_EQ(deshacer, std::vector<std::string>{"Cambios en la Modulación de Consumos"});
    EXPECT_FALSE(m.f.Visible);
    EXPECT_TRUE(estado().RedModificada);
}

TEST_F(Herramientas, FactoresRechazados) {
    ControlModular& m = VentanaModular();
    // Ten times 3e38 exceeds the largest float, about 3.4e38, so the factor "10" is refused
    // because of this one hydrant. Raising the count to 2 brings the record into use.
    red().Hidrantes[2].Dotación = 3e38f;
    red().NumHidrantes = 2;
    const Red antes = red();
    for (const char* malo : {"0", "-1", "abc", "10"}) {
        ui.dichos.clear();
        m.CambiaFactor(malo);
        EXPECT_FALSE(m.vale_Click()) << malo;
        EXPECT_EQ(ui.Ultimo(), "Número no válido");
        EXPECT_TRUE(m.f.fa.roja);
    }
    // Hydrant 1 would scale by 10 without trouble, so finding it unchanged shows that the whole
    // network is checked before anything is written.
    EXPECT_EQ(red().Hidrantes[1], antes.Hidrantes[1]);
    EXPECT_TRUE(deshacer.empty());
    // Typing again clears the red mark at once, before the button is pressed.
    m.CambiaFactor("2");
    EXPECT_FALSE(m.f.fa.roja);
}

TEST_F(Herramientas, SinRedNoCambiaNada) {
    estado().EstaRedAbierta = false;
    const Red antes = red();
    VentanaModular().CambiaFactor("2");
    VentanaModular().vale_Click();
    VentanaAbrirCerrar().CambiaId("h7");
    VentanaAbrirCerrar().ClickB();
    VentanaAbrirCerrar().Actua_Click();
    EXPECT_EQ(red().Hidrantes[1], antes.Hidrantes[1]);
    EXPECT_TRUE(deshacer.empty());
}

TEST_F(Herramientas, CierraYAbreH7) {
    ControlAbrirCerrar& o = VentanaAbrirCerrar();
    auto& h = red().Hidrantes[1];
    // The previous demand is what a closed outlet gets back, so both fields are set to the value
    // expected at the end.
    h.Demanda = h.DemandaAnterior = 0.02f;
    o.Abre();
    EXPECT_EQ(o.f.Actua, "Abrir");
    o.ClickB();
    EXPECT_EQ(o.f.Actua, "Aceptar");
    o.CambiaId("h7");
    ASSERT_TRUE(o.Actua_Click());
    EXPECT_EQ(h.Demanda, 0.0f);
    EXPECT_FLOAT_EQ(h.DemandaAnterior, 0.02f);
    EXPECT_EQ(o.f.nuh.texto, "");
    // Closing a closed outlet must not copy its zero demand over the 0.02 put aside, or the outlet
    // could never be reopened with its flow.
    o.CambiaId("h7");
    ASSERT_TRUE(o.Actua_Click());
    EXPECT_FLOAT_EQ(h.DemandaAnterior, 0.02f);
    o.ClickA(true);
    // Ids match whatever their case and with trailing blanks, so "h7" and "H7 " both find H7.
    o.CambiaId("H7 ");
    ASSERT_TRUE(o.Actua_Click());
    EXPECT_FLOAT_EQ(h.Demanda, 0.02f);
    // Close, close again and open leave one undo point each, even though the second close altered
    // no demand.
    EXPECT_EQ(deshacer.size(), 3u);
    // A known-consumption node put aside nothing: it cannot be opened here.
    auto& n = red().NodosConsumoConocido[1];
    n.Demanda = n.DemandaAnterior = 0;
    o.CambiaId("CC1");
    ASSERT_TRUE(o.Actua_Click());
    EXPECT_EQ(n.Demanda, 0.0f);
}

TEST_F(Herramientas, IdDesconocido) {
    ControlAbrirCerrar& o = VentanaAbrirCerrar();
    o.CambiaId("x9");
    EXPECT_FALSE(o.Actua_Click());
    EXPECT_EQ(ui.Ultimo(), "No existe el hidrante X9");
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(o.f.nuh.texto, "x9");
    // No undo point for a name that matches nothing: the label stays.
    EXPECT_TRUE(deshacer.empty());
    // With the warning switched off the action still fails, but without a message.
    o.f.aviso = false;
    ui.dichos.clear();
    EXPECT_FALSE(o.Actua_Click());
    EXPECT_TRUE(ui.dichos.empty());
}

TEST_F(Herramientas, SinAutomaticoCerrarSueltaLosResultados) {
    bool cerradas = false;
    Ganchos().CierraVentanasResultados = [&] { cerradas = true; };
    estado().ModoResultados = 1;
    Opciones().Automatico = false;
    ControlAbrirCerrar& o = VentanaAbrirCerrar();
    // Closing is chosen before the Id is typed and the action pressed; the results are dropped as
    // part of that action.
    o.ClickB();
    o.CambiaId("H7");
    ASSERT_TRUE(o.Actua_Click());
    EXPECT_TRUE(cerradas);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_EQ(dibujos, 1);
}

// The demands scaled under results on show: without "Automático" the results
// are dropped (their windows closed, the map drawn without them), as when an
// outlet is closed; with no results shown nothing more happens.
TEST_F(Herramientas, ModularSinAutomaticoSueltaLosResultadosMostrados) {
    Opciones().Automatico = false;
    // The mode is also the expected count: 1 means one closing of the windows and one redraw, 0
    // means neither.
    for (const int modo : {1, 0}) {
        SCOPED_TRACE(modo);
        int cerradas = 0;
        Ganchos().CierraVentanasResultados = [&] { ++cerradas; };
        estado().ModoResultados = modo;
        dibujos = 0;
        VentanaModular().CambiaFactor("1,5");
        ASSERT_TRUE(VentanaModular().vale_Click());
        EXPECT_EQ(estado().ModoResultados, 0);
        EXPECT_EQ(cerradas, modo);
        EXPECT_EQ(dibujos, modo);
    }
}

} // namespace
