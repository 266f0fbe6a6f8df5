// Routines the program offers though no menu item calls them, run on the
// program as main builds it: the visibility of the legend and results windows
// written down, and the results window shown again over "red.sal".
#include "Carpetas.h"
#include "EstadoLeyenda.h"
#include "KORBA.h"
#include "ProgramaPrueba.h"
#include "RedSal.h"
#include "VentanaLeyenda.h"
#include "VentanaResultados.h"

#include <QAction>
#include <fstream>

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

TEST(RutinasPrograma, TheShownWindowsAreWrittenIntoTheirFlags) {
    ProgramaPrueba prog("w_anota");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    v.Accion("Listado")->trigger();
    ASSERT_TRUE(Resuls::Leyenda()->isVisible());
    ASSERT_TRUE(Resuls::Resultados()->isVisible());
    ASSERT_FALSE(Resuls::LeyendaNodos()->isVisible());

    struct Caso {
        bool leyenda, nodos, elementos, resultados;
    };
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    auto anota = [&](const Caso& antes) {
        l.LeyendaVisible = antes.leyenda;
        l.LeyendaNodosVisible = antes.nodos;
        l.LeyendaElementosVisible = antes.elementos;
        KORBA::VisibilidadVentanas().ResultadosVisible = antes.resultados;
        KORBA::AnotaVentanasVisibles();
        return Caso{l.LeyendaVisible, l.LeyendaNodosVisible, l.LeyendaElementosVisible,
                    KORBA::VisibilidadVentanas().ResultadosVisible};
    };
    Caso c = anota({false, true, true, false});
    EXPECT_TRUE(c.leyenda && !c.nodos && !c.elementos && c.resultados);

    // The other way round: the legend and the results window hidden, the node legend shown.
    Resuls::Leyenda()->hide();
    Resuls::Resultados()->hide();
    v.Accion("LeyendaNodos")->trigger();
    ASSERT_TRUE(Resuls::LeyendaNodos()->isVisible());
    c = anota({true, false, true, true});
    EXPECT_TRUE(!c.leyenda && c.nodos && !c.elementos && !c.resultados);
}

TEST(RutinasPrograma, RedSalShowsTheResultsWindowAtItsPlace) {
    ProgramaPrueba prog("w_redsal");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    Resuls::VentanaResultados* r = Resuls::Resultados();
    ASSERT_FALSE(r->isVisible());
    const std::filesystem::path sal = carpetas::Trabajo() / "red.sal";

    // Without the file: the user is told and nothing is shown.
    std::filesystem::remove(sal);
    NETS::MuestraRedSal();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(prog.ui.Ultimo(), "No se pudo leer el fichero " + sal.string());

    std::ofstream(sal) << "RESULTADOS\r\nlinea 2\r\n";
    const QRect sitio(120, 140, 700, 400);
    Resuls::PosicionResultados::Recordada() = sitio;
    KORBA::VisibilidadVentanas().ResultadosVisible = false;
    NETS::MuestraRedSal();
    EXPECT_TRUE(r->isVisible());
    // At its remembered place (the window system may nudge it by its frame).
    EXPECT_EQ(r->geometry().size(), sitio.size());
    EXPECT_LE((r->geometry().topLeft() - sitio.topLeft()).manhattanLength(), 8);
    EXPECT_TRUE(KORBA::VisibilidadVentanas().ResultadosVisible);
}

} // namespace
