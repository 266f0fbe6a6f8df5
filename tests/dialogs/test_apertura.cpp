// Opening and closing consumers on the map, and stepping their opening type.
#include "AperturaMapa.h"

#include "Enganches.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;
namespace T = CodigoTipoNodo;

namespace {

// Drives the opening and closing of map consumers and the stepping of their opening type on a
// network held in global state. SetUp replaces the network, program state, options and hooks, then
// gives consumer 1 a demand of 0.002. The installed hooks log each undo description and count the
// redraws, while refusal messages are read back through `ui`. Each test calls the map functions
// directly and then compares demands, undo log and messages.
class AperturaMapa : public ::testing::Test {
  protected:
    void SetUp() override {
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        estado().EstaRedAbierta = true;
        Opciones() = OpcionesCalculo{};
        Ganchos() = Enganches{};
        Ganchos().GuardaEstado = [this](const std::string& a) { deshacer.push_back(a); };
        Ganchos().DibujaMapa = [this] { ++dibujos; };
        auto& h = red().Hidrantes[1];
        h.TipoProb = 0;
        h.Demanda = 0.002f;
        h.DemandaAnterior = 0;
    }
    UiGuion ui;
    std::vector<std::string> deshacer;
    int dibujos = 0;
};

// Closing moves Demanda into DemandaAnterior and writes 0; opening copies it back and leaves the
// stored value alone, so 0.002 becomes 0 and then 0.002 again.
TEST_F(AperturaMapa, CloseThenOpenKeepsTheDemand) {
    auto& h = red().Hidrantes[1];
    estado().ModoResultados = 1;
    vmapa::abrir_cerrar_hidrantes(T::Hidrante, 1);
    EXPECT_EQ(h.Demanda, 0.0f);
    EXPECT_EQ(h.DemandaAnterior, 0.002f);
    EXPECT_EQ(estado().ModoResultados, 0);
    vmapa::abrir_cerrar_hidrantes(T::Hidrante, 1);
    EXPECT_EQ(h.Demanda, 0.002f);
    EXPECT_EQ(h.DemandaAnterior, 0.002f);
    EXPECT_EQ(deshacer, (std::vector<std::string>{"Abrir/Cerrar Hidrante", "Abrir/Cerrar Hidrante"}));
    EXPECT_GE(dibujos, 2);
    // Both demands 0: nothing opens, the click still takes its undo point.
    h.Demanda = h.DemandaAnterior = 0;
    vmapa::abrir_cerrar_hidrantes(T::Hidrante, 1);
    EXPECT_EQ(h.Demanda, 0.0f);
    EXPECT_EQ(deshacer.size(), 3u);
}

// TipoProb 1 and -1 both block the click: the demand stays and no undo point is taken.
TEST_F(AperturaMapa, AnUnconditionalNodeIsRefused) {
    auto& c = red().NodosConsumoConocido[1];
    c.TipoProb = 1;
    c.Demanda = 0.004f;
    vmapa::abrir_cerrar_hidrantes(T::NodoConsumoConocido, 1);
    EXPECT_EQ(c.Demanda, 0.004f);
    EXPECT_TRUE(deshacer.empty());
    EXPECT_EQ(ui.Ultimo(),
              "El nodo de Consumo Conocido pulsado está abierto o cerrado incondicionalmente.\n\rDebe "
              "abrirlo con el botón Abrir/Cerrar Incondicional");
    red().Hidrantes[1].TipoProb = -1;
    vmapa::abrir_cerrar_hidrantes(T::Hidrante, 1);
    // rfind from position 0 is a prefix test: 0 means the message starts with this text.
    EXPECT_EQ(ui.Ultimo().rfind("El nodo Hidrante Regulador pulsado", 0), 0u);
}

// TipoProb runs 0, 1, -1, 0. Both open states take their demand from DemandaAnterior, which is why
// 0.002 gives way to 0.001.
TEST_F(AperturaMapa, ThreeStepsThroughTheOpeningTypes) {
    auto& h = red().Hidrantes[1];
    h.Demanda = 0.002f;
    h.DemandaAnterior = 0.001f;
    vmapa::cambiar_tipo_probabilidad(T::Hidrante, 1);
    EXPECT_EQ(h.TipoProb, 1);
    EXPECT_EQ(h.Demanda, 0.001f);
    vmapa::cambiar_tipo_probabilidad(T::Hidrante, 1);
    EXPECT_EQ(h.TipoProb, -1);
    EXPECT_EQ(h.Demanda, 0.0f);
    EXPECT_EQ(h.DemandaAnterior, 0.001f);
    vmapa::cambiar_tipo_probabilidad(T::Hidrante, 1);
    EXPECT_EQ(h.TipoProb, 0);
    EXPECT_EQ(h.Demanda, 0.001f);
    EXPECT_EQ(deshacer.size(), 3u);
    EXPECT_EQ(deshacer[0], "Cambiar Tipo de Probabilidad de Hidrante");
    // Another kind only takes the undo point.
    vmapa::cambiar_tipo_probabilidad(T::NodoUnion, 1);
    EXPECT_EQ(deshacer.size(), 4u);
}

} // namespace
