// Placing an emitter: the pending first click, the pair's defaults and the
// creation cancel.
#include "CreaEmisor.h"

#include "Ajustes.h"
#include "RedPrueba.h"
#include "Texto.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

using namespace ombrex;

namespace {

// Each test starts from default settings except DefCota, which is set to 42 so that an elevation
// taken from the settings can be told from one left at zero. ajustes() is shared by the whole
// program, so TearDown puts the defaults back for the suites that follow.
class CreacionEmisor : public ::testing::Test {
  protected:
    void SetUp() override {
        ajustes() = Ajustes{};
        ajustes().DefCota = 42;
    }
    void TearDown() override { ajustes() = Ajustes{}; }
    UiGuion ui;
    EstadoPrograma e;
};

TEST_F(CreacionEmisor, TheFirstPairOfANetworkTakesTheDefaults) {
    Red r;
    prueba::Capacidades(r, 5);
    r.NumNodosUnion = 1;
    r.NodosUnion[1].X = 0, r.NodosUnion[1].Y = 0, r.NodosUnion[1].Cota = 42;
    ASSERT_TRUE(emisor::Crea_Emisor(30, 40, r, e));
    EXPECT_EQ(e.EstaEmisorPendiente, 1);
    // The emitter is counted at the first click, before its pipe exists. Until the pair is closed,
    // the network therefore holds an emitter with no pipe.
    EXPECT_EQ(r.NumEmisores, 1);
    EXPECT_EQ(r.Emisores[1].Cota, 42.0f);
    // A second empty point while one is pending only beeps.
    EXPECT_FALSE(emisor::Crea_Emisor(50, 50, r, e));
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(r.NumEmisores, 1);

    // The second step joins the pending emitter to node 1 and returns the index of the new pipe,
    // here 1, the first in the network.
    const int p = emisor::CreaEmisor(CodigoTipoNodo::NodoUnion, 1, r, e);
    ASSERT_EQ(p, 1);
    EXPECT_EQ(e.EstaEmisorPendiente, 0);
    const RegConduccion& c = r.Conducciones[1];
    EXPECT_EQ(texto::Recorta(c.Id.str()), "EMS1");
    EXPECT_EQ(c.TipoNodoFinal, CodigoTipoNodo::Emisor);
    EXPECT_EQ(c.IndNodoFinal, 1);
    // From (0, 0) to (30, 40) with both ends at elevation 42: the square root of 900 + 1600 + 0 is
    // 50.
    EXPECT_FLOAT_EQ(c.Longitud, 50.0f);
    EXPECT_EQ(c.DiametroNominal, -1.0f);
    EXPECT_EQ(c.DiametroInterior, ajustes().DefDiam);
    EXPECT_EQ(c.Rugosidad, ajustes().DefRugo);
    EXPECT_EQ(texto::Recorta(c.Fabricante.str()), "<Ninguno>");
    EXPECT_EQ(texto::Recorta(c.TipoVálvula.str()), "<Ninguna>");
    EXPECT_EQ(texto::Recorta(c.Comentario.str()), "#");
    EXPECT_EQ(r.Emisores[1].IndConduccion, 1);
    EXPECT_EQ(texto::Recorta(r.Emisores[1].FabEmisor.str()), "x");
    EXPECT_EQ(r.TipoElementoActual, -1);
}

TEST_F(CreacionEmisor, ASecondPairCopiesThePreviousOnes) {
    Red r = prueba::RedCompleta();
    r.Emisores[1].FabEmisor = "Fabricante B", r.Emisores[1].TipoEmisor = "Aspersor 4,8 mm";
    r.Conducciones[3].Fabricante = "Fabricante A", r.Conducciones[3].DiametroInterior = 0.05f;
    r.Conducciones[3].DiametroNominal = 0.063f, r.Conducciones[3].Rugosidad = 0.00002f;
    ASSERT_TRUE(emisor::Crea_Emisor(5, 5, r, e));
    const int p = emisor::CreaEmisor(CodigoTipoNodo::NodoUnion, 2, r, e);
    ASSERT_EQ(p, 4);
    EXPECT_EQ(texto::Recorta(r.Emisores[2].TipoEmisor.str()), "Aspersor 4,8 mm");
    // The type name is carried over from the previous emitter, but Ks is expected to be 0.
    EXPECT_EQ(r.Emisores[2].KsEmisor, 0.0f);
    EXPECT_EQ(texto::Recorta(r.Conducciones[4].Fabricante.str()), "Fabricante A");
    EXPECT_EQ(r.Conducciones[4].DiametroInterior, 0.05f);
    EXPECT_EQ(r.Conducciones[4].Rugosidad, 0.00002f);
    EXPECT_EQ(texto::Recorta(r.Conducciones[4].Id.str()), "EMS2"); // EMS1 is taken
}

TEST_F(CreacionEmisor, TheCancelLeavesTheNetworkAsBeforeTheFirstClick) {
    Red r = prueba::RedCompleta();
    const Red antes = r;
    ASSERT_TRUE(emisor::Crea_Emisor(5, 5, r, e));
    ASSERT_GT(emisor::CreaEmisor(CodigoTipoNodo::NodoUnion, 2, r, e), 0);
    // Cancelling after both steps has to take back the emitter and its pipe together.
    emisor::CancelaCreacionEmisor(r, e);
    EXPECT_EQ(r.NumEmisores, antes.NumEmisores);
    EXPECT_EQ(r.NumConducciones, antes.NumConducciones);
    for (int i = 1; i <= r.NumConducciones; ++i)
        EXPECT_EQ(r.Conducciones[i].Id, antes.Conducciones[i].Id);
    EXPECT_EQ(r.Emisores[1], antes.Emisores[1]);
    EXPECT_TRUE(e.RedModificada);
    EXPECT_EQ(e.ModoMapa, 10);
}

TEST_F(CreacionEmisor, AFullArrayRefusesBeforeAppending) {
    // 0 fills the emitter array and 1 the pipe array. The pipe limit counts at the first click
    // too, since the second step will need a pipe.
    for (int lleno : {0, 1}) {
        Red r = prueba::RedCompleta();
        if (lleno == 0)
            r.MaxEmisores = r.NumEmisores;
        else
            r.MaxConducciones = r.NumConducciones;
        const int emisores = r.NumEmisores, tubos = r.NumConducciones;
        // ui outlives the loop's passes, so without this the first pass's message would satisfy
        // the check in the second.
        ui.dichos.clear();
        EXPECT_FALSE(emisor::Crea_Emisor(5, 5, r, e));
        EXPECT_EQ(r.NumEmisores, emisores);
        EXPECT_EQ(r.NumConducciones, tubos);
        EXPECT_EQ(e.EstaEmisorPendiente, 0);
        EXPECT_FALSE(ui.dichos.empty());
    }
}

} // namespace
