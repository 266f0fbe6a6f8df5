// Element dialogs opened as a user opens them, through "Buscar" with
// "&Mostrar datos": the pump dialog's stored maximum flow, the emitter
// dialog's loss label and roughness box, and where the two singular-element
// editors open.
#include "Ajustes.h"
#include "DialogoEmisor.h"
#include "DialogosElementos.h"
#include "FormulariosMapa.h"
#include "ProgramaPrueba.h"
#include "UiGuion.h"
#include "noveda.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <optional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

template <class W> W* Hijo(QWidget* d, const char* nombre) {
    W* w = d->findChild<W*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

class DialogosElementosEnPrograma : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo(); }

    // The element `id` shown by the search; `usuario` acts on its dialog,
    // which is closed afterwards if it is still open.
    void Muestra(const char* id, const std::function<QDialog*()>& forma, const std::function<void(QDialog*)>& usuario,
                 const char* cancelar) {
        VentanaPrincipal& v = prog.Ventana();
        v.Accion("Buscar")->trigger();
        auto* b = v.findChild<mapa::DialogoBusqueda*>();
        ASSERT_NE(b, nullptr);
        bool visto = false;
        QTimer::singleShot(0, [&] {
            QDialog* d = forma();
            ASSERT_NE(d, nullptr);
            visto = d->isVisible();
            usuario(d);
            if (d->isVisible()) Hijo<QPushButton>(d, cancelar)->click(); // do not hang
        });
        b->cualo->setText(id);
        b->elemento->setChecked(true);
        b->mostrar->setChecked(true);
        b->Buscar();
        b->hide();
        EXPECT_TRUE(visto);
    }

    ProgramaPrueba prog{std::string("w_dlg_elem_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// A pump stored without its maximum flow, whose old curve would give 0,4:
// a new head curve typed and accepted stores the maximum of that new curve.
TEST_F(DialogosElementosEnPrograma, ThePumpStoresTheMaximumFlowOfTheCurveItStores) {
    const int k = noveda::BuscaElementoPorId("BOMBA1");
    ASSERT_GT(k, 0);
    RegBomba& b = red().Bombas[k];
    b.A = -1000, b.B = 0, b.C = 160; // root √0,16 = 0,4
    b.DatosCurva[4] = 0;
    Muestra(
        "bomba1", [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); },
        [](QDialog* d) {
            ASSERT_EQ(d->objectName(), "bomba");
            Escribe(Hijo<QLineEdit>(d, "a"), "-1000");
            Escribe(Hijo<QLineEdit>(d, "b"), "0");
            Escribe(Hijo<QLineEdit>(d, "c"), "50");
            Hijo<QPushButton>(d, "bombaok")->click();
            EXPECT_FALSE(d->isVisible());
        },
        "bombacancel");
    EXPECT_EQ(red().Bombas[k].C, 50);
    EXPECT_NEAR(red().Bombas[k].DatosCurva[4], std::sqrt(0.05f), 1e-4f);
}

int TuboDe(const char* id) {
    for (int i = 1; i <= red().NumConducciones; ++i)
        if (red().Conducciones[i].Id.Recortado() == id) return i;
    return 0;
}

// The emitter dialog names the friction formulation in brackets, and its
// roughness box takes no typing while "Ba&se Datos" is chosen.
TEST_F(DialogosElementosEnPrograma, TheEmitterDialogsLossLabelAndRoughnessBox) {
    ASSERT_GT(TuboDe("CAN1"), 0);
    const std::pair<int, const char*> casos[] = {{8, "(Metros)"}, {2, "(CH  Hazen-Williams)"}};
    for (auto [tipo, rotulo] : casos) {
        SCOPED_TRACE(rotulo);
        ajustes().tipoperdidas = tipo;
        Muestra(
            "can1", [] { return dialogos::FormEmisor(); },
            [&](QDialog* d) {
                auto* tperd = Hijo<QLabel>(d, "tperd");
                auto* datab = Hijo<QRadioButton>(d, "datab");
                auto* propio = Hijo<QRadioButton>(d, "propio");
                auto* rugo = Hijo<QLineEdit>(d, "rugo");
                ASSERT_TRUE(tperd && datab && propio && rugo);
                EXPECT_EQ(tperd->text(), rotulo);
                if (!datab->isChecked()) datab->click();
                ASSERT_TRUE(datab->isChecked());
                EXPECT_TRUE(rugo->isReadOnly());
                propio->click();
                ASSERT_TRUE(propio->isChecked());
                EXPECT_FALSE(rugo->isReadOnly());
                datab->click();
                ASSERT_TRUE(datab->isChecked());
                EXPECT_TRUE(rugo->isReadOnly());
                Hijo<QPushButton>(d, "EmisorCancelar")->click();
            },
            "EmisorCancelar");
    }
}

// The pipe's singular-element editor opens 50 pixels below the centre of the
// main window, the emitter pipe's editor at the centre.
TEST_F(DialogosElementosEnPrograma, TheEmitterPipesEditorOpensWithoutTheShift) {
    int tubo = 0; // a pipe that feeds no emitter
    for (int i = 1; i <= red().NumConducciones && !tubo; ++i)
        if (red().Conducciones[i].TipoNodoFinal != CodigoTipoNodo::Emisor) tubo = i;
    ASSERT_GT(tubo, 0);
    const std::string idTubo = red().Conducciones[tubo].Id.Recortado();
    struct Caso {
        std::string id;
        const char *abre, *editor, *cancelar;
        std::function<QDialog*()> forma;
        int abajo;
    };
    const Caso casos[] = {
        {idTubo, "Añadir_Modificar", "ModifElementos", "propelecancel", [] { return dialogos::FormConduccion(); }, 50},
        {"CAN1", "Accesorios", "ModifElEmi", "EmisorCancelar", [] { return dialogos::FormEmisor(); }, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.editor);
        std::optional<QPoint> desvio;
        Muestra(
            c.id.c_str(), c.forma,
            [&](QDialog* d) {
                QTimer::singleShot(0, [&] {
                    auto* e = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(e, nullptr);
                    ASSERT_EQ(e->objectName(), c.editor);
                    const QRect g = e->parentWidget()->window()->geometry();
                    desvio = e->pos() - (g.center() - QPoint(e->width() / 2, e->height() / 2));
                    Hijo<QPushButton>(e, "CancelModifElem")->click();
                });
                QWidget* w = Hijo<QWidget>(d, c.abre);
                if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
                Hijo<QPushButton>(d, c.cancelar)->click();
            },
            c.cancelar);
        ASSERT_TRUE(desvio.has_value());
        EXPECT_EQ(*desvio, QPoint(0, c.abajo));
    }
}

} // namespace
