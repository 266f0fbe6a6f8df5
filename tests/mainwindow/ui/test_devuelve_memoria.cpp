// The memory a closed window leaves free goes back to the system a moment
// after it closes, once for windows closed together, and not for every menu
// or tip that comes and goes.
#include "DevuelveMemoria.h"
#include "ProgramaPrueba.h"
#include "VentanaResultados.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

TEST(DevuelveMemoria, ClosingTheListingGivesTheMemoryBackOnceAfterAMoment) {
    ProgramaPrueba prog("w_devuelve_memoria");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    auto* d = qApp->findChild<DevuelveMemoria*>();
    ASSERT_NE(d, nullptr);
    int veces = 0;
    const std::function<void()> delPrograma = d->Devuelve;
    ASSERT_TRUE(delPrograma);
    d->Devuelve = [&veces] { ++veces; };
    QTest::qWait(3 * DevuelveMemoria::Espera); // what the start-up closed is past
    veces = 0;

    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("Listado")->trigger();
    Resuls::VentanaResultados* w = Resuls::Resultados();
    ASSERT_TRUE(w && w->isVisible());

    // A menu opened and closed is not a window closed.
    QMenu menu(&v);
    menu.addAction("x");
    menu.popup(QPoint(10, 10));
    menu.hide();
    QTest::qWait(3 * DevuelveMemoria::Espera);
    EXPECT_EQ(veces, 0);

    w->close();
    EXPECT_EQ(veces, 0); // not while its parts are still going
    EXPECT_TRUE(QTest::qWaitFor([&] { return veces > 0; }, 10 * DevuelveMemoria::Espera));
    QTest::qWait(2 * DevuelveMemoria::Espera);
    EXPECT_EQ(veces, 1);
    d->Devuelve = delPrograma;
}

} // namespace
