// The preferences window in the program: every opener shows its own tab, a
// colour chosen and cancelled leaves the map as it was, a label font chosen
// and cancelled stays, and "Aceptar" stores through the undo point.
#include "Ajustes.h"
#include "DialogoPreferencias.h"
#include "ProgramaPrueba.h"
#include "Red.h"
#include "VentanaFluidos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// How long a test waits for what the event loop is to bring: only a guard
// against a hang, far beyond what the busiest run takes.
constexpr int kEsperaMaximaMs = 120000;

// Runs `f` on the modal window the next trigger opens.
void EnModal(std::function<void()> f) {
    QTimer::singleShot(0, [f] { f(); });
}

class DialogoPreferenciasEnPrograma : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(prog.iniciado) << ui.Ultimo(); }
    ProgramaPrueba prog{std::string("w_pref_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    UiGuion& ui = prog.ui;
    arranque::Programa& p = prog.p;
};

TEST_F(DialogoPreferenciasEnPrograma, EachOpenerShowsItsTab) {
    VentanaPrincipal& v = *p.ventana;
    const std::pair<const char*, int> casos[] = {{"Preferencias", 0}, {"DefNodos", 0},        {"DefElementos", 1},
                                                 {"Parametros", 2},   {"Caracteristicas", 3}, {"Etiquetas", 4},
                                                 {"Visualizacion", 5}};
    for (const auto& [clave, pestana] : casos) {
        SCOPED_TRACE(clave);
        QAction* a = v.Accion(clave);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        int vista = -1;
        EnModal([&] {
            auto* d = dialogos::FormPreferencias();
            if (!d) return;
            vista = d->isVisible() ? d->tbsOptions->currentIndex() : -2;
            d->cmdCancel->click();
        });
        a->trigger();
        EXPECT_EQ(vista, pestana);
    }
}

// A label clips its text to its room: every caption of "Cálculos >
// Parámetros..." has room beyond its measured advances, more the longer it
// is, for what a hinted screen font draws past them ("Tolerancia
// adimensional del residuo" lost its last letter).
TEST_F(DialogoPreferenciasEnPrograma, TheParametersCaptionsHaveRoomBeyondTheirAdvances) {
    VentanaPrincipal& v = *p.ventana;
    std::vector<std::string> justas;
    int vistas = 0;
    EnModal([&] {
        auto* d = dialogos::FormPreferencias();
        if (!d) return;
        for (QLabel* l : d->tbsOptions->currentWidget()->findChildren<QLabel*>()) {
            const QString t = QString(l->text()).remove('&');
            if (t.isEmpty() || !l->isVisible()) continue;
            ++vistas;
            const int largo = l->fontMetrics().horizontalAdvance(t);
            if (l->contentsRect().width() < largo + 3 + largo / 30) justas.push_back(t.toStdString());
        }
        d->cmdCancel->click();
    });
    v.Accion("Parametros")->trigger();
    EXPECT_GE(vistas, 5);
    EXPECT_TRUE(justas.empty()) << justas.front();
}

TEST_F(DialogoPreferenciasEnPrograma, ACancelledColourLeavesTheMapAndAChosenFontStays) {
    VentanaPrincipal& v = *p.ventana;
    const long fondo = ajustes().colordefondo;
    std::string fuente;
    EnModal([&] {
        auto* d = dialogos::FormPreferencias();
        ASSERT_NE(d, nullptr);
        // The background colour: the colour dialog answers a new colour.
        QTimer::singleShot(0, [] {
            auto* c = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!c) return;
            c->setCurrentColor(QColor(1, 2, 3));
            c->accept();
        });
        d->colores[4]->click();
        EXPECT_EQ(preferencias::Preferencias().f.ColoresPreferencias[4], 1 + 2 * 256 + 3 * 65536);
        // The node font: font dialog, then the text colour dialog.
        QTimer::singleShot(0, [] {
            auto* f = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!f) return;
            QFont q = f->currentFont();
            q.setPointSize(17);
            q.setUnderline(true);
            f->setCurrentFont(q);
            QTimer::singleShot(0, [] {
                if (auto* c = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) c->reject();
            });
            f->accept();
        });
        d->fuenteNodos->click();
        d->cmdCancel->click();
    });
    v.Accion("Visualizacion")->trigger();
    EXPECT_EQ(ajustes().colordefondo, fondo);
    EXPECT_EQ(estado().TamanoFuenteNodos, 17);
    EXPECT_TRUE(estado().SubrayadoNodos);
    // A cancelled font dialog changes nothing.
    EnModal([&] {
        auto* d = dialogos::FormPreferencias();
        ASSERT_NE(d, nullptr);
        QTimer::singleShot(0, [] {
            if (auto* f = qobject_cast<QFontDialog*>(QApplication::activeModalWidget())) f->reject();
        });
        d->fuenteNodos->click();
        d->cmdCancel->click();
    });
    v.Accion("Visualizacion")->trigger();
    EXPECT_EQ(estado().TamanoFuenteNodos, 17);
}

TEST_F(DialogoPreferenciasEnPrograma, AcceptStoresThroughTheUndoPointAndARefusalKeepsTheWindow) {
    VentanaPrincipal& v = *p.ventana;
    bool seguiaAbierta = false;
    EnModal([&] {
        auto* d = dialogos::FormPreferencias();
        ASSERT_NE(d, nullptr);
        auto* iter = d->findChild<QLineEdit*>("Text1");
        Escribe(iter, "100");
        d->cmdOK->click();
        seguiaAbierta = d->isVisible();
        EXPECT_EQ(d->tbsOptions->currentIndex(), preferencias::Parametros);
        EXPECT_TRUE(iter->styleSheet().contains("red"));
        Escribe(iter, "60");
        EXPECT_FALSE(iter->styleSheet().contains("red"));
        d->findChild<QCheckBox*>("FleSen")->setChecked(false);
        d->cmdOK->click();
        if (d->isVisible()) d->cmdCancel->click();
    });
    v.Accion("Parametros")->trigger();
    EXPECT_TRUE(seguiaAbierta);
    EXPECT_EQ(ui.Ultimo(), "Número de iteraciones no válido");
    EXPECT_EQ(ajustes().maxiter, 60);
    EXPECT_EQ(ajustes().Flechicas, 0);
    EXPECT_FALSE(v.Accion("flechas")->isChecked());
    EXPECT_EQ(v.Accion("Deshacer")->text(), "Deshacer Cambios en Ventana Preferencias");
}

TEST_F(DialogoPreferenciasEnPrograma, AChosenFluidFillsTheFluidBoxes) {
    VentanaPrincipal& v = *p.ventana;
    EnModal([&] {
        auto* d = dialogos::FormPreferencias();
        ASSERT_NE(d, nullptr);
        QTimer::singleShot(0, [] {
            auto* f = qobject_cast<dialogos::DialogoFluidos*>(QApplication::activeModalWidget());
            if (!f) return;
            auto encontrados = f->DBList1->findItems(QString::fromUtf8("Agua a 10 ºC"), Qt::MatchExactly);
            if (!encontrados.isEmpty()) f->DBList1->setCurrentItem(encontrados[0]);
            f->Aceptar->click();
        });
        d->fluidos->click();
        EXPECT_EQ(d->findChild<QLineEdit*>("Text5")->text(), "999,7");
        EXPECT_EQ(d->findChild<QLineEdit*>("Text2")->text(), "0,001307");
        d->cmdCancel->click();
    });
    v.Accion("Caracteristicas")->trigger();
}

// Ctrl+Tab steps the tabs wherever the focus is: on "Aceptar", where the
// window puts it, and in a box of the tab shown; after the last tab, the first.
TEST_F(DialogoPreferenciasEnPrograma, CtrlTabStepsTheTabsWhereverTheFocusIs) {
    VentanaPrincipal& v = *p.ventana;
    std::vector<int> vistas;
    EnModal([&] {
        auto* d = dialogos::FormPreferencias();
        ASSERT_NE(d, nullptr);
        auto pulsa = [&](QWidget* w) {
            QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier);
            vistas.push_back(d->tbsOptions->currentIndex());
        };
        d->activateWindow(); // the user's window is the active one
        // The activation comes through the event loop, as late as a busy
        // machine brings it; the bound only keeps a window that never
        // becomes active from holding the suite.
        if (!QTest::qWaitForWindowActive(d, kEsperaMaximaMs)) {
            d->cmdCancel->click();
            FAIL() << "the window never became active";
        }
        EXPECT_EQ(QApplication::focusWidget(), d->cmdOK);
        pulsa(d->cmdOK); // from "Visualización" to "Nodos"
        pulsa(d->cmdOK);
        auto* caja = d->findChild<QLineEdit*>("t1");
        ASSERT_NE(caja, nullptr);
        d->tbsOptions->setCurrentIndex(0);
        caja->setFocus();
        pulsa(caja);
        d->cmdCancel->click();
    });
    v.Accion("Visualizacion")->trigger();
    EXPECT_EQ(vistas, (std::vector<int>{0, 1, 1}));
}

} // namespace
