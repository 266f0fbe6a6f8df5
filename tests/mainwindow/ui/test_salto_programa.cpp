// Networks with a pipe near the jump of its law from laminar to turbulent
// flow, opened on the program's command line and calculated with
// "Calcular" as a user does: the program shows their answer.
#include "Arranque.h"
#include "CarpetaEfimera.h"
#include "Comun.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QCoreApplication>
#include <filesystem>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

// A plain network at factory tolerances whose pipe T26 the last pass left
// 13 % above the jump's flow with the laminar side's loss: the program said
// "El cálculo no es válido: la conducción T26 queda fuera de su ley de
// funcionamiento.".
TEST(SaltoPrograma, APipeNearTheJumpDoesNotStopTheCalculation) {
    App();
    UiGuion ui;
    const CarpetaEfimera carpeta("w_salto_");
    Entorno trabajo("OMBREX_WORK_DIR", (carpeta.ruta / "trabajo").string());
    Entorno datos("XDG_DATA_HOME", (carpeta.ruta / "datos").string());
    const auto ruta = carpeta.ruta / "red.red";
    std::filesystem::copy_file(
        std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / "salto-red-llana.red", ruta);
    arranque::Programa p;
    p.mostrar = true;
    ASSERT_EQ(arranque::Inicia(p, {"ombrex", QString::fromStdString(ruta.string())}), -1) << ui.Ultimo();
    ASSERT_TRUE(p.ventana);

    ui.dichos.clear();
    p.ventana->Accion("calcula")->trigger();
    EXPECT_EQ(ui.Ultimo(), "");
    EXPECT_EQ(estado().ModoResultados, 1);

    estado().RedModificada = false;
    p.ventana->Accion("cierrared")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    p.ventana.reset();
}
