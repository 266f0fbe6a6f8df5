// The drip-lateral forms offscreen: the lateral's grid with its headers as
// written, a stretch chosen in it and edited in the stretch editor through
// its widgets, the editor deaf to Escape, the reversal and Aceptar.
#include "CarpetaTrabajoPropia.h"
#include "DialogosElementos.h"
#include "DialogosGoteo.h"
#include "Formas.h"

#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaGoteo.h"
#include "ZZtRAVEN.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::dialogos;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

TEST(FormulariosGoteo, TheGridTheStretchEditorAndAceptar) {
    App();
    const CarpetaTrabajoPropia trabajo("ombrex_fgot_");
    ZZtRAVEN::RestauraBasesDatos(true);
    UiGuion ui;
    red() = prueba::RedCompleta();
    RegConsumoEnRuta& got = red().ConsumosEnRuta[1];
    // Lengths 10, 20 and 30 differ so that each stretch can be told from the others after an edit
    // or a reversal.
    for (int j = 1; j <= 3; ++j) {
        got.Subelementos[j].Longitud = static_cast<float>(10 * j);
        got.Subelementos[j].EspacioEmisores = 0.5f;
        got.Subelementos[j].DiametroInterior = 0.0136f;
        got.Subelementos[j].DiametroNominal = -1;
        got.Subelementos[j].Fabricante = "<Ninguno>";
        got.Subelementos[j].Material = "PE";
    }
    {
        // padre owns the forms; the block ends its life, and theirs, before the network is reset
        // and the work folder goes.
        QWidget padre;
        ConectaDialogosGoteo(&padre);
        auto* goteo = padre.findChild<FormaElemento*>("Goteo");
        auto* sub = padre.findChild<FormaElemento*>("SubNodos");
        ASSERT_NE(goteo, nullptr);
        ASSERT_NE(sub, nullptr);
        // Shown without a modal loop: the test plays the user.
        VentanaGoteo().Muestra = [&] { goteo->Carga(); };
        // Counts the editor's openings: the checks inside its callback would be skipped unnoticed
        // if it were never called.
        int editados = 0;
        // Plays the editor's whole session before returning, because the click that opens it waits
        // for it. The lateral's callback above only loads its form, so the test works that one
        // after AbreDesdeMapa.
        VentanaSubnodos().Muestra = [&] {
            sub->Carga();
            ++editados;
            auto* lon = sub->findChild<QLineEdit*>("Text5");
            ASSERT_NE(lon, nullptr);
            EXPECT_EQ(lon->text(), "20");
            EXPECT_EQ(sub->findChild<QLineEdit*>("Material2")->text(), "PE");
            // Escape is not "Cancelar": the editor stays.
            sub->reject();
            EXPECT_TRUE(VentanaSubnodos().f.Visible);
            // setText alone does not emit textEdited, so the signal that typing would send follows
            // it.
            lon->setText("25");
            emit lon->textEdited("25");
            sub->findChild<QPushButton*>("Command1")->click();
        };
        Goteo::AbreDesdeMapa(1, 1);
        auto* grid = goteo->findChild<QTableWidget*>("MSFlexGrid1");
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->columnCount(), 6);
        const char* cabeceras[6] = {"",           " Fabricante", "   Material",
                                    "  Longitud", "    N     ",  "    Ks    "};
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(grid->horizontalHeaderItem(j)->text().toStdString(), cabeceras[j]);
        ASSERT_EQ(grid->rowCount(), 3);
        // Rows count from 0 and stretches from 1: row 1 is stretch 2, of length 20.
        EXPECT_EQ(grid->item(1, 3)->text(), "20");
        EXPECT_FALSE(goteo->findChild<QLineEdit*>("Text4")->isEnabled());
        EXPECT_EQ(goteo->findChild<QLabel*>("empieza")->text(), "DC1       ");

        emit grid->cellClicked(1, 0);
        goteo->findChild<QPushButton*>("CommandButton1")->click();
        EXPECT_EQ(editados, 1);
        // The edit is in the network already, before the lateral's own form is accepted.
        EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[2].Longitud, 25.0f);
        EXPECT_EQ(grid->item(1, 3)->text(), "25");
        // The total follows the edit: 10 + 25 + 30 = 65.
        EXPECT_EQ(goteo->findChild<QLineEdit*>("long")->text(), "65");

        // Turning the lateral round changes its starting node and the order of its stretches: 10,
        // 25, 30 becomes 30, 25, 10. The middle one keeps its place and the first now measures 30.
        goteo->findChild<QPushButton*>("inver")->click();
        EXPECT_EQ(goteo->findChild<QLabel*>("empieza")->text(), "NU2       ");
        goteo->findChild<QPushButton*>("Command1")->click();
        EXPECT_FALSE(VentanaGoteo().f.Visible) << ui.Ultimo();
        EXPECT_EQ(red().ConsumosEnRuta[1].IndNodoInicial, 2);
        EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[2].Longitud, 25.0f);
        EXPECT_EQ(red().ConsumosEnRuta[1].Subelementos[1].Longitud, 30.0f);
        // The callbacks hold references to locals of this block, so they are emptied before it
        // ends.
        VentanaGoteo().Muestra = nullptr;
        VentanaSubnodos().Muestra = nullptr;
    }
    red() = Red{};
}

// A fitted Ks runs to many digits: its box shows the whole number, in its
// "#.00" form, however long it is.
TEST(FormulariosGoteo, TheKsBoxShowsTheWholeFittedNumber) {
    App();
    const CarpetaTrabajoPropia trabajo("ombrex_fgotks_");
    ZZtRAVEN::RestauraBasesDatos(true);
    UiGuion ui;
    red() = prueba::RedCompleta();
    {
        QWidget padre;
        ConectaDialogosGoteo(&padre);
        auto* sub = padre.findChild<FormaElemento*>("SubNodos");
        ASSERT_NE(sub, nullptr);
        // No lateral opens the editor here, so its lists are filled directly, ahead of Carga and
        // of the choices made in them.
        VentanaSubnodos().LlenaListas();
        sub->Carga();
        auto* fab = sub->findChild<QComboBox*>("FabriEmisor");
        auto* tipo = sub->findChild<QComboBox*>("TipoEmisor");
        ASSERT_NE(fab, nullptr);
        ASSERT_NE(tipo, nullptr);
        const int f = fab->findText("Fabricante A");
        ASSERT_GE(f, 0);
        fab->setCurrentIndex(f);
        emit fab->activated(f);
        const int t = tipo->findText("Gotero 2 l/h");
        ASSERT_GE(t, 0);
        tipo->setCurrentIndex(t);
        emit tipo->activated(t);
        auto* ks = sub->findChild<QLineEdit*>("Text3");
        ASSERT_NE(ks, nullptr);
        const QString texto = ks->text();
        // More than 12 characters, three of them the ",00", leaves at least ten before the comma,
        // so a number too short to try the box's width fails here.
        ASSERT_GT(texto.size(), 12) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(",00")) << texto.toStdString();
        // The text fits the box: nothing of it scrolls out of sight.
        sub->show();
        QApplication::processEvents();
        // Frame and text margins are taken off to leave the room the text really has; the 4 pixels
        // added below allow for the space a line edit keeps at its sides.
        const QRect dentro = ks->contentsRect().marginsRemoved(ks->textMargins());
        EXPECT_LE(ks->fontMetrics().horizontalAdvance(texto) + 4, dentro.width())
            << texto.toStdString() << " in " << dentro.width() << " px";
        sub->hide();
        VentanaSubnodos().Muestra = nullptr;
    }
    red() = Red{};
}

} // namespace
