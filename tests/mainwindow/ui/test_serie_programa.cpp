// A chained draw series run from the main window as a user runs it: the
// summary line is on the series window while the run pauses on it.
#include "ProgramaPrueba.h"
#include "Sorteos.h"
#include "SorteosForm.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

TEST(SeriePrograma, TheSummaryIsShownDuringThePauseAfterTheLastPass) {
    ProgramaPrueba prog("w_serie");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    sorteos::Series().clear();
    v.Accion("tb:dado")->trigger();
    auto* sorteo = v.findChild<SorteoForm*>();
    ASSERT_NE(sorteo, nullptr) << prog.ui.Ultimo();
    ASSERT_TRUE(sorteo->isVisible());

    // The pause reads what the window shows, in place of waiting.
    std::string visto;
    bool visible = false, unaLinea = false;
    sorteos::EnlacesEncadenados().Espera = [&](double) {
        if (auto* f = v.findChild<SorencaForm*>()) {
            visto = f->La->text().toStdString();
            visible = f->isVisible() && f->La->isVisible();
            // The summary is one line, whole in its label as the window lays it out.
            f->layout()->activate();
            QLabel* la = f->La;
            unaLinea = !la->wordWrap() &&
                       la->contentsRect().width() >= la->fontMetrics().horizontalAdvance(la->text()) &&
                       f->width() >= la->geometry().right();
        }
    };
    QTimer::singleShot(0, [&] {
        auto* f = v.findChild<SorencaForm*>();
        ASSERT_NE(f, nullptr);
        Escribe(f->t1, "3");
        Escribe(f->t2, "100");
        f->anade->click();
        f->Emp->click();
        if (f->isVisible()) f->hide(); // do not hang
    });
    sorteo->encadena->click();
    EXPECT_TRUE(visible);
    EXPECT_EQ(visto.rfind("Número de pases: 3         Número de éxitos: ", 0), 0u) << visto;
    EXPECT_TRUE(unaLinea) << visto;
    sorteos::Series().clear();
}

} // namespace
