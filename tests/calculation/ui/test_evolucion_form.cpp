// The forms of the extended period drive their controllers.
#include "AplicacionPrueba.h"
#include "CriticosForm.h"
#include "EvolucionForm.h"
#include "EvolucionPrueba.h"
#include "PatronForm.h"
#include "UiGuion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Exercises the extended-period windows: the run dialog, the browser of computed states and the
// opening-pattern grid. The tests build a small network, set its intervals or slider, work the
// widgets and read back labels, cells or network records. The run reaches whatever shows its
// states through the Ventanas().MuestraEstados hook, which receives their number. Qt needs its
// application object before a widget is built, so SetUp creates it ahead of the base fixture's own
// setup.
class Formularios : public PruebaEvolucion {
  protected:
    void SetUp() override {
        Aplicacion();
        PruebaEvolucion::SetUp();
    }
};

TEST_F(Formularios, RunDialogDerivesIntervalsAndRunsWithProgress) {
    UiGuion ui;
    RedBasica();
    EvoluForm f;
    f.Muestra();
    EXPECT_EQ(f.Unids_0->currentText(), "Horas");
    EXPECT_FALSE(f.Command2->isEnabled()); // "&Configurar" waits for the alarm window
    f.Unids_0->setCurrentIndex(4);         // "Días"
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand.
    emit f.Unids_0->activated(4);
    EXPECT_EQ(f.NumInt->value(), 24);
    EXPECT_EQ(f.Label1->text(), "24");
    f.AaA->setChecked(false);
    EXPECT_FALSE(f.FrAl->isEnabled());
    f.AaA->setChecked(true);

    Intervalos(24);
    f.Muestra();
    std::vector<int> bloqueos;
    f.BloqueaPrincipal = [&](bool si) { bloqueos.push_back(si); };
    int mostrados = 0;
    Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
    f.Star->click();
    EXPECT_EQ(mostrados, 24);
    EXPECT_EQ(f.Progreso->Label4->text(), "24");
    EXPECT_EQ(f.Progreso->Label6->text(), "24");
    // One lock followed by one release: the main window must not stay blocked once the run ends.
    EXPECT_EQ(bloqueos, (std::vector<int>{1, 0}));
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.Progreso->isVisible());
}

TEST_F(Formularios, BrowserStepsPlaysAndPutsBackOnClose) {
    UiGuion ui;
    RedBasica();
    // A demand of 0 before the run can be told from the 0.01 that browsing writes into the record,
    // so the last checks can prove that closing restores it.
    red().Hidrantes[1].Demanda = 0.0f;
    Intervalos(4);
    // Allocated on the heap because closing the window deletes it; an object on the stack would be
    // destroyed twice.
    auto* c = new CriticosForm;
    Temporal::Ventanas().MuestraEstados = [&](int n) { c->AbreEvolucion(n); };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(c->windowTitle(), QString::fromUtf8("Evolución temporal"));
    EXPECT_EQ(c->Mens->text(), "Estado de la red a las 01:00:00");
    EXPECT_FALSE(c->tabla->isEnabled());
    EXPECT_FALSE(c->pausa->isEnabled());
    c->Mas->click();
    EXPECT_EQ(c->Text1->text(), "2");
    EXPECT_EQ(c->Slider1->value(), 2);
    EXPECT_EQ(c->Mens->text(), "Estado de la red a las 02:00:00");
    c->play->trigger();
    EXPECT_TRUE(c->Rel->isActive());
    EXPECT_EQ(c->Rel->interval(), 750);
    // Fires the timer's signal at once instead of waiting 750 ms. This first tick takes the
    // display from state 2 to state 1.
    QMetaObject::invokeMethod(c->Rel, "timeout", Qt::DirectConnection);
    EXPECT_EQ(c->Mens->text(), "Estado de la red a las 01:00:00");
    c->pausa->trigger();
    EXPECT_FALSE(c->Rel->isActive());
    c->Text1->setText("3");
    emit c->Text1->textEdited("3");
    EXPECT_EQ(c->Slider1->value(), 3);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.01f);
    QPointer<CriticosForm> cerrado(c);
    c->close();
    // close() only posts the deletion, and no event loop is running here to carry it out, so the
    // pending deletions are delivered before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cerrado.isNull()); // the window goes with its close
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f);
    EXPECT_FALSE(estado().EvolucionEnCurso);
}

TEST_F(Formularios, PatternGridShowsMarksOrColours) {
    UiGuion ui;
    RedBasica();
    Deslizador(6);
    PatronForm f;
    ASSERT_TRUE(f.Controlador().Abre());
    f.Forma();
    EXPECT_EQ(f.Pa->rowCount(), 3);
    EXPECT_EQ(f.Pa->columnCount(), 6);
    EXPECT_EQ(f.Pa->verticalHeaderItem(1)->text().trimmed(), "H1");
    // The pattern counts from 1 and the grid from 0, so entry (2, 3) is read back at item(1, 2).
    patrones().PatronApertura(2, 3) = 1;
    f.PintaPatron();
    EXPECT_EQ(f.Pa->item(1, 2)->text(), "X");
    EXPECT_EQ(f.Pa->item(1, 1)->text(), " ");
    f.Oo1->setChecked(true);
    EXPECT_EQ(f.Pa->item(1, 2)->background().color(), QColor(0, 255, 0));
    EXPECT_EQ(f.Pa->item(1, 2)->text(), " ");
}

} // namespace
