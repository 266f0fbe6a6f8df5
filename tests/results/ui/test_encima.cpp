// The stay-on-top windows give way to what the user opens: plain widgets
// standing for the main window, a tool window that stays on top (the
// critical-case browser, the results window) and dialogs opened over them.
#include "Encima.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using namespace ombrex;

namespace {

QApplication& App() {
    static int argc = 1;
    static char nombre[] = "test_results_ui";
    static char* argv[] = {nombre, nullptr};
    if (!QApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

bool Encima(const QWidget* w) {
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && w->windowHandle() &&
           w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}
bool NadaEncima(const QWidget* w) {
    return !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
           (!w->windowHandle() || !w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

struct Cesion : ::testing::Test {
    void SetUp() override {
        App();
        principal = std::make_unique<QWidget>();
        principal->setWindowFlag(Qt::WindowStaysOnTopHint); // never touched
        principal->show();
        qApp->installEventFilter(new CesionEncima(principal.get()));
        criticos = new QWidget(principal.get(), Qt::Tool | Qt::WindowStaysOnTopHint);
        criticos->show();
    }
    // Lets the deferred give-back run.
    static void Vuelta() { QCoreApplication::processEvents(); }

    std::unique_ptr<QWidget> principal;
    QWidget* criticos = nullptr;
};

} // namespace

TEST_F(Cesion, AWindowOnTopGivesWayWhileTheUsersWindowsAreUpAndOnlyThen) {
    ASSERT_TRUE(Encima(criticos));
    auto* visor = new QDialog(principal.get());
    visor->show();
    EXPECT_TRUE(NadaEncima(criticos));
    // A second window of the user's, then the first goes: still below.
    auto* fichero = new QDialog(principal.get());
    fichero->show();
    visor->close();
    Vuelta();
    EXPECT_TRUE(NadaEncima(criticos));
    // The one opened as the other closes (a viewer after its file dialog).
    fichero->close();
    visor->show();
    Vuelta();
    EXPECT_TRUE(NadaEncima(criticos));
    visor->close();
    Vuelta();
    EXPECT_TRUE(Encima(criticos));
    EXPECT_TRUE(criticos->isVisible());
    EXPECT_TRUE(principal->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(Cesion, AWindowOnTopShownWhileTheUsersIsUpWaitsBelowItAndToolWindowsDoNotCount) {
    auto* dialogo = new QDialog(principal.get());
    dialogo->show();
    auto* resultados = new QWidget(principal.get(), Qt::Tool);
    resultados->setWindowFlag(Qt::WindowStaysOnTopHint);
    resultados->show();
    EXPECT_TRUE(NadaEncima(resultados));
    dialogo->close();
    // One shown right after it closed keeps its hint at once.
    auto* leyenda = new QWidget(principal.get(), Qt::Tool | Qt::WindowStaysOnTopHint);
    leyenda->show();
    EXPECT_TRUE(Encima(leyenda));
    Vuelta();
    EXPECT_TRUE(Encima(resultados));
    EXPECT_TRUE(Encima(criticos));
    // A tool window without the hint and a pop-up are not the user's windows.
    auto* herramienta = new QWidget(principal.get(), Qt::Tool);
    herramienta->show();
    auto* menu = new QWidget(principal.get(), Qt::Popup);
    menu->show();
    EXPECT_TRUE(Encima(criticos));
    menu->close();
    // A window on top that the user closed takes its hint back with the others.
    dialogo->show();
    resultados->close();
    dialogo->close();
    Vuelta();
    EXPECT_TRUE(resultados->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    resultados->show();
    EXPECT_TRUE(Encima(resultados));
    // A window of the user's deleted while shown lets them go back too.
    auto* borrado = new QDialog(principal.get());
    borrado->show();
    EXPECT_TRUE(NadaEncima(criticos));
    delete borrado;
    Vuelta();
    EXPECT_TRUE(Encima(criticos));
}
