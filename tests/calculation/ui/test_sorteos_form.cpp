// The draw windows drive the draws, the series and the alarm bands.
#include "AplicacionPrueba.h"
#include "ConfiguracionAlarmas.h"
#include "RedPrueba.h"
#include "SorteosForm.h"
#include "UiGuion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// Covers three windows: the draw that opens a share of the hydrants, the editor of the draw series
// and the alarm bands. The tests type or click in a window and then check both its labels and the
// state behind it. Alarm settings, series and the random sequence are shared and outlive a test,
// so SetUp resets them before adding ten hydrants, which make percentages easy to count.
class FormulariosSorteo : public ::testing::Test {
  protected:
    void SetUp() override {
        Aplicacion();
        RedVacia();
        Alarmas::EstadoAlarm() = {};
        sorteos::Series().clear();
        sorteos::ReiniciaAleatorio();
        for (int i = 0; i < 10; ++i) {
            const int h = Hidrante("H" + std::to_string(i + 1), 10, 0.01f);
            red().Hidrantes[h].DemandaAnterior = 0.01f;
        }
    }
    UiGuion ui;
};

TEST_F(FormulariosSorteo, TheDrawWindowCountsAndAppliesTheBar) {
    SorteoForm f;
    f.Abre();
    EXPECT_EQ(f.Label4->text(), QString::fromUtf8("Nodos \"sorteables\": 10"));
    EXPECT_EQ(f.cant->value(), -100);
    // The bar holds the percentage with its sign changed: -30 reads as 30 %, which of 10 nodes
    // opens 3 and closes 7.
    f.cant->setValue(-30);
    EXPECT_EQ(f.Label1->text(), "30 %");
    EXPECT_EQ(f.Label5->text(), "Nodos a abrir: 3\n\nNodos a cerrar: 7");
    f.Command3->click();
    // The draw decides which hydrants open, so only their number is checked; a demand above 0
    // counts as open.
    int abiertos = 0;
    for (int i = 1; i <= 10; ++i)
        abiertos += red().Hidrantes[i].Demanda > 0;
    EXPECT_EQ(abiertos, 3);
    EXPECT_TRUE(f.isVisible());
    // "En caudal" is not offered.
    f.NumCau->setCurrentIndex(1);
    EXPECT_EQ(f.NumCau->currentIndex(), 0);
    EXPECT_EQ(ui.Ultimo(), "Opción no implementada");
    f.Command1->click();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormulariosSorteo, TheSeriesWindowAddsAndDeletes) {
    SorencaForm f;
    f.t1->setText("10");
    f.t2->setText("55,5");
    // setText does not emit textEdited, so the signal that makes the window check its fields is
    // sent by hand.
    emit f.t2->textEdited(f.t2->text());
    EXPECT_TRUE(f.anade->isEnabled());
    f.anade->click();
    EXPECT_EQ(f.List1->count(), 1);
    EXPECT_EQ(f.List1->item(0)->text(), "Num = 10;   % = 55,5");
    EXPECT_TRUE(f.t1->text().isEmpty());
    f.t1->setText("0");
    emit f.t1->textEdited(f.t1->text());
    EXPECT_FALSE(f.anade->isEnabled());
    f.List1->setCurrentRow(0);
    // Selecting a row from code emits no itemClicked, and the delete button is expected to be
    // enabled after that click.
    emit f.List1->itemClicked(f.List1->item(0));
    EXPECT_TRUE(f.Borra->isEnabled());
    f.Borra->click();
    EXPECT_EQ(f.List1->count(), 0);
    EXPECT_TRUE(sorteos::Series().empty());
}

TEST_F(FormulariosSorteo, TheAlarmWindowStoresValidBandsOnly) {
    AlarmasForm f;
    f.show();
    f.Al[0]->setChecked(true);
    // A minimum of -1 is refused even though it lies below the maximum of 2: the window stays
    // open, the band stays inactive and the field turns red. With 0,5 and the same maximum, the
    // band is stored.
    f.Mini[0]->setText("-1");
    f.Maxi[0]->setText("2");
    f.Aceptar->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Alarmas::EstadoAlarm().Configuracion.Activa[0], 0);
    EXPECT_EQ(f.Mini[0]->styleSheet(), "color: red");
    f.Mini[0]->setText("0,5");
    f.Aceptar->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Alarmas::EstadoAlarm().Configuracion.Activa[0], 1);
    EXPECT_EQ(Alarmas::EstadoAlarm().Configuracion.Minimo[0], 0.5f);
    // An active band is 1 in the configuration but -1 in BandasAlarma(), so code that reads both
    // must not compare them with the same number.
    EXPECT_EQ(BandasAlarma().Activa[0], -1);
    // "Cancelar" puts the controls back as they were shown.
    f.show();
    f.Al[3]->setChecked(true);
    f.Cancelar->click();
    EXPECT_FALSE(f.Al[3]->isChecked());
    // The report box takes the lines.
    f.AnadeListado("Conducción T1:  Velocidad = 3 m/s\r\n");
    EXPECT_TRUE(f.Listado->toPlainText().startsWith(QString::fromUtf8("Conducción T1")));
}

} // namespace
