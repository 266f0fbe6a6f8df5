// The "Diseño inverso" form drives its controller.
#include "AplicacionPrueba.h"
#include "DisInversForm.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// Works the inverse design dialog through its widgets on a network of two parallel pipes. Moving a
// pipe to the diameter list leaves its record untouched, with group 0; only accepting the dialog
// writes the group number and the group counts into the network.
TEST(DisInversForm, MovesSelectedPipesAndStoresOnAccept) {
    Aplicacion();
    RedVacia();
    UiGuion ui;
    const int e = Embalse("E1", 60);
    const int j = Union("N1", 0);
    Tubo("T1", T::Embalse, e, T::NodoUnion, j);
    Tubo("T2", T::Embalse, e, T::NodoUnion, j);

    DisInversForm f;
    ASSERT_EQ(f.Conduc->count(), 2);
    EXPECT_FALSE(f.CDiam->isEnabled());
    EXPECT_EQ(f.Text1->text(), "1");
    f.Conduc->item(1)->setSelected(true);
    // The button starts disabled and click() does nothing on a disabled button, so it is enabled
    // by hand.
    f.CDiam->setEnabled(true);
    f.CDiam->click();
    ASSERT_EQ(f.CalcDiam->count(), 1);
    EXPECT_EQ(f.CalcDiam->item(0)->text().trimmed(), "T2");
    EXPECT_EQ(red().Conducciones[2].GrupoDiseñoInverso, 0);
    f.Fale->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(red().Conducciones[2].GrupoDiseñoInverso, 1);
    EXPECT_EQ(red().NumGruposDiametro, 1);
    EXPECT_EQ(red().NumGruposRugosidad, 0);
}

} // namespace
