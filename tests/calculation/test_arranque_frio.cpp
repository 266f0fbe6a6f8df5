// What the cold start finds where the warm start finds an answer.
#include "AbrePrueba.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "CodigosTipo.h"
#include "EstadoCalculo.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <cmath>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

// Reservoir R1, pump BO1 and junctions whose only consumer K1 is closed:
// every node stands at the reservoir's level plus the pump's shut-off head,
// with no flow. The cold start once refused it ("Conjunto de nodos sin
// altura piezométrica de referencia": the pump, at a flow a rounding's size
// below zero, was closed as if driven backwards, cutting off everything
// behind it), while the warm start from the answer with K1 open found it.
// Cold, then warm from the cold answer: the same heads.
TEST(ArranqueFrio, APumpAtRestBeforeClosedOutletsHoldsItsShutOffHead) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_bomba_"};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("bomba-sin-consumo-abierto.red", ui));
    const Red& r = red();
    ASSERT_EQ(r.NumBombas, 1);
    ASSERT_EQ(r.NumEmbalses, 1);
    const float cierre = r.Embalses[1].Lámina + r.Bombas[1].C;
    for (const bool recalcular : {false, true}) {
        SCOPED_TRACE(recalcular ? "warm" : "cold");
        Opciones().Recalcular = recalcular;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(r.Bombas[1].Caudal, 0.0f);
        for (int i = 1; i <= r.NumNodosUnion; ++i)
            EXPECT_NEAR(r.NodosUnion[i].AlturaPiezomCalc, cierre, 1e-3) << r.NodosUnion[i].Id.Recortado();
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            EXPECT_NEAR(r.NodosConsumoConocido[i].AltPiezCalc, cierre, 1e-3);
    }
    Opciones().Recalcular = false;
    vorsol16::Descarga();
}
