// A network whose pressure-sustaining valves each have a pipe beside them,
// opened on the program's command line and calculated with "Calcular" as a
// user does: it calculates, shows its results and balances at every node;
// so does the same network with every consumer closed.
#include "Arranque.h"
#include "Autocomprobacion.h"
#include "BalancePrograma.h"
#include "CarpetaEfimera.h"
#include "Comun.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaPrincipal.h"
#include "noveda.h"

#include <QAction>
#include <QCoreApplication>
#include <filesystem>
#include <functional>
#include <string>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Opens `fichero` of the test data on the program's command line, as a user
// does, "Recalcular" off, and calculates it with "Calcular": it calculates,
// shows its results and holds every law; `ademas` then checks what the case
// adds, before the network is closed.
void CalculaAlAbrir(const std::string& fichero, int valvulas, const std::function<void()>& ademas = {}) {
    App();
    UiGuion ui;
    const CarpetaEfimera carpeta("w_valvulas_paralelo_");
    Entorno trabajo("OMBREX_WORK_DIR", (carpeta.ruta / "trabajo").string());
    Entorno datos("XDG_DATA_HOME", (carpeta.ruta / "datos").string());
    const auto ruta = carpeta.ruta / "red.red";
    std::filesystem::copy_file(std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / fichero, ruta);
    arranque::Programa p;
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
    ASSERT_TRUE(p.ventana);
    ASSERT_EQ(red().NumValvulasRegulacion, valvulas);
    ASSERT_FALSE(Opciones().Recalcular);

    ui.dichos.clear();
    p.ventana->Accion("calcula")->trigger();
    EXPECT_EQ(ui.Ultimo(), "");
    EXPECT_EQ(EstadoCalc().MS, 0);
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_TRUE(Autocomprobacion::Juzga(Argumentos()).empty());
    if (ademas) ademas();

    estado().RedModificada = false;
    p.ventana->Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.ventana.reset();
}

// 129 nodes, a pump, hydrants and three regulating valves; the two sustaining
// valves V1 and V3 each have a pipe beside them, and behind V3 lies only a
// dead end. The reference engine holds J57, V3's outlet, at 220,88 m.
TEST(ValvulasParaleloPrograma, SustainingValvesBesidePipesCalculateWhenTheUserAsks) {
    CalculaAlAbrir("sostenedoras-en-paralelo.red", 3, [] {
        EXPECT_TRUE(NodosEquilibrados());
        const int j57 = noveda::BuscaNodoPorId("J57");
        ASSERT_GT(j57, 0);
        ASSERT_EQ(red().TipoNodoActual, CodigoTipoNodo::NodoUnion);
        EXPECT_NEAR(red().NodosUnion[j57].AlturaPiezomCalc, 220.88, 0.3);
    });
}

// The same network with every consumer closed: the start ran water back
// through the sustaining valves, and the calculation once ended at the
// iteration limit ("Se ha superado el máximo número de iteraciones…").
TEST(ValvulasParaleloPrograma, EveryConsumerClosedCalculatesRightAfterOpening) {
    CalculaAlAbrir("sostenedoras-en-paralelo-cerradas.red", 3);
}

// A reducing and a flow-limiting valve side by side, a pipe between their
// outlets: the start ran the flow-limiting valve's water back through the
// reducing valve, and the calculation ended at the iteration limit. It
// calculates with the reducing valve closed.
TEST(ValvulasParaleloPrograma, AReducingValveBesideAFlowLimitingOneCalculatesRightAfterOpening) {
    CalculaAlAbrir("reductora-y-limitadora-en-paralelo.red", 2,
                   [] {
                       EXPECT_TRUE(NodosEquilibrados());
                       EXPECT_EQ(red().ValvulasRegulacion[1].Estado, 3);
                   });
}

} // namespace
