// The form DemCoKel and the dialog filters of the sizing wizard.
#include "AplicacionQt.h"
#include "DemCoKel.h"
#include "DialogosAsistente.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ombrex;

namespace {

QApplication& Aplicacion() {
    return prueba::AplicacionQt();
}

// Runs `accion` on the modal form once it is shown.
void AlMostrarse(std::function<void(DemCoKel&)> accion) {
    // A zero timer fires only once an event loop runs, so the action must be queued before Elige
    // blocks. The lambda copies accion because this function returns first.
    QTimer::singleShot(0, [accion] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<DemCoKel*>(w); f && f->isVisible()) accion(*f);
    });
}

TEST(DemCoKel, CompleteByDefaultDemonstrationOnChoiceCancelGivesNothing) {
    Aplicacion();
    {
        // The inner scope destroys this form before the modal ones open, so AlMostrarse cannot
        // find it as well.
        DemCoKel f;
        EXPECT_EQ(f.windowTitle(), " KELVORA");
        EXPECT_TRUE(f.Completa->isChecked());
        EXPECT_TRUE(f.Siguiente->isDefault());
        EXPECT_EQ(f.Variante(), 1);
    }
    AlMostrarse([](DemCoKel& f) { f.Siguiente->click(); });
    EXPECT_EQ(DemCoKel::Elige(nullptr), 1);
    AlMostrarse([](DemCoKel& f) {
        f.Demostracion->setChecked(true);
        f.Siguiente->click();
    });
    EXPECT_EQ(DemCoKel::Elige(nullptr), 2);
    AlMostrarse([](DemCoKel& f) { f.Cancelar->click(); });
    EXPECT_EQ(DemCoKel::Elige(nullptr), 0);
    // Closing the window counts as cancelling: the result is 0, as with Cancelar.
    AlMostrarse([](DemCoKel& f) { f.close(); });
    EXPECT_EQ(DemCoKel::Elige(nullptr), 0);
}

TEST(DialogosAsistente, FiltersKeepTheirTexts) {
    // The input alternates label and pattern between bars. Only the labels, which already carry
    // their pattern in brackets, are joined with two semicolons: six fields give three entries,
    // and the closing bar adds no empty one.
    EXPECT_EQ(
        asistente::FiltroQt("Ficheros de Kelvora (*.red)|*.red|Ficheros de texto (*.txt)|*.txt|Todos los "
                            "ficheros (*.*)|*.*|"),
        "Ficheros de Kelvora (*.red);;Ficheros de texto (*.txt);;Todos los ficheros (*.*)");
    EXPECT_EQ(asistente::FiltroQt(""), "");
}

} // namespace
