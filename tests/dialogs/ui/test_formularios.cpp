// The thin forms offscreen: each kind's layout, typing into a box goes through
// the controller (the coupled demand, the red mark cleared), "Aceptar" stores
// and hides, a refusal keeps the form open with the box red and focused.
#include "DialogosNodos.h"

#include "Enganches.h"
#include "Formas.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::dialogos;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// Holds the node form and drives it without a modal loop: a test puts its steps in pasos and calls
// sacaventananodo, which reaches the Muestra callback; that loads the form, shows it and runs the
// steps. The call returns once they are done, so what was stored is checked after it.
class Formularios : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        red() = prueba::RedCompleta();
        estado() = EstadoPrograma{};
        estado().EstaRedAbierta = true;
        Ganchos() = Enganches{};
        // A new controller goes in first: assigned later, it would replace the Muestra callback
        // set below along with the rest.
        VentanaNodos() = ControlNodos();
        ConectaDialogosNodos(nullptr);
        form = FormNodos();
        // The modal loop is replaced by the test's own steps.
        VentanaNodos().Muestra = [this] {
            form->Carga();
            form->show();
            if (pasos) pasos();
        };
    }
    void TearDown() override {
        form->hide();
        Ganchos() = Enganches{};
    }

    DialogoNodos* form = nullptr;
    std::function<void()> pasos;
    UiGuion ui;
};

TEST_F(Formularios, CadaTipoMuestraSusMarcos) {
    struct Caso {
        int tipo;
        bool balsa, consumo, apertura, regulacion, presion;
    };
    // One row per kind. Known consumption and hydrant show the same frames and are told apart by
    // reg[2]; the double condition has the consumption frame but not calc.
    for (const Caso& k : {Caso{T::NodoUnion, false, false, false, false, false},
                          Caso{T::Balsa, true, false, false, false, false},
                          Caso{T::NodoPresionRegulada, false, false, false, false, true},
                          Caso{T::NodoConsumoConocido, false, true, true, true, false},
                          Caso{T::Hidrante, false, true, true, true, false},
                          Caso{T::NodoDobleCondicion, false, true, false, false, true}}) {
        // Captures k by reference, which holds because sacaventananodo runs the steps within the
        // same turn of the loop.
        pasos = [&] {
            EXPECT_EQ(form->Frame1->isVisible(), true);
            EXPECT_EQ(form->Frame2->isVisible(), k.balsa) << k.tipo;
            EXPECT_EQ(form->Frame3->isVisible(), k.consumo) << k.tipo;
            EXPECT_EQ(form->Frame5->isVisible(), k.apertura) << k.tipo;
            EXPECT_EQ(form->Frame4->isVisible(), k.regulacion) << k.tipo;
            EXPECT_EQ(form->Frame6->isVisible(), k.presion) << k.tipo;
            EXPECT_EQ(form->tn->currentIndex(), k.tipo);
            EXPECT_EQ(form->Regula->isVisible(), k.regulacion);
            EXPECT_EQ(form->calc->isVisible(), k.consumo && k.tipo != T::NodoDobleCondicion);
            EXPECT_EQ(form->reg[2]->isVisible(), k.tipo == T::Hidrante) << k.tipo;
            form->Command2->click();
        };
        Nodos::sacaventananodo(1, k.tipo, 1);
        EXPECT_FALSE(form->isVisible());
    }
}

// The hydrant at the default font: the "Regulación" check box clear of its
// frame's title, and every label of the opening and regulation frames whole.
TEST_F(Formularios, ElHidranteSeVeEntero) {
    pasos = [&] {
        QGroupBox* g = form->Frame4;
        // The title's place is asked of the style. QGroupBox fills such an option in a protected
        // method, so its parts are set by hand here.
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.textAlignment = g->alignment();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The style answers in the frame's own coordinates; adding the frame's position brings the
        // title into those of the check box.
        const QRect titulo = g->style()
                                 ->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g)
                                 .translated(g->pos());
        ASSERT_TRUE(form->Regula->isVisible());
        EXPECT_FALSE(form->Regula->geometry().intersects(titulo));
        EXPECT_LE(form->Regula->sizeHint().width(), form->Regula->width());
        for (QGroupBox* m : {form->Frame5, form->Frame4}) {
            for (const QWidget* w : m->findChildren<QWidget*>())
                if (w->isVisible()) {
                    EXPECT_FALSE(form->Regula->geometry().intersects(w->geometry().translated(m->pos())))
                        << w->objectName().toStdString();
                }
            for (const QLabel* l : m->findChildren<QLabel*>()) {
                if (!l->isVisible()) continue;
                QString t = l->text();
                // Drops the mark of a keyboard shortcut, which is not drawn: "&Caudal" measures as
                // "Caudal". Of a doubled "&&" before a letter the second goes and the first stays,
                // as one ampersand is drawn.
                t.remove(QRegularExpression("&(?=[^&])"));
                EXPECT_LE(l->fontMetrics().horizontalAdvance(t), l->contentsRect().width())
                    << t.toStdString();
            }
        }
        form->Command2->click();
    };
    Nodos::sacaventananodo(1, T::Hidrante, 1);
}

TEST_F(Formularios, EscribirPasaPorElControlador) {
    auto& h = red().Hidrantes[1];
    h.Dotación = 0.03f;
    h.Demanda = 0.03f;
    h.CaudalFicticio = h.Rendimiento = h.SuperficieRegada = h.Ks = h.KsParc = h.N = -1;
    h.PresiónConsigna = -1;
    pasos = [&] {
        // The percentage of the allocation that the demand makes up: 0.03 of 0.03 is 100.
        EXPECT_EQ(form->ci->value(), 100);
        EXPECT_EQ(form->cons[1]->text(), "0,03");
        // The demand follows the allocation; the focus stays where the user types.
        form->activateWindow();
        // focusWidget reports the form's last child given the focus, even if the window system
        // never activates the window, so the check below also works offscreen.
        form->cons[0]->setFocus();
        Escribe(form->cons[0], "0,04");
        EXPECT_EQ(form->cons[1]->text(), "0,04");
        EXPECT_EQ(form->focusWidget(), form->cons[0]);
        // Half of the allocation just typed: 0.04 × 50 / 100 = 0.02.
        form->ci->setValue(50);
        EXPECT_EQ(form->cons[1]->text(), "0,02");
        // A refused coordinate: the form stays, the box is red and focused.
        Escribe(form->Text3[0], "-1");
        form->Command1->click();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(ui.Ultimo(), " Valor de la Coordenada no válida");
        EXPECT_TRUE(form->Text3[0]->styleSheet().contains("red"));
        // Typing clears the mark by itself, before the value is judged again by Command1.
        Escribe(form->Text3[0], "5");
        EXPECT_FALSE(form->Text3[0]->styleSheet().contains("red"));
        form->Command1->click();
        EXPECT_FALSE(form->isVisible());
    };
    Nodos::sacaventananodo(1, T::Hidrante, 1);
    EXPECT_FLOAT_EQ(h.Dotación, 0.04f);
    EXPECT_FLOAT_EQ(h.Demanda, 0.02f);
    EXPECT_EQ(h.X, 5.0f);
}

// Typed key by key, as a user does: the space between the words must survive
// the trimming of every change, and the ends are trimmed when stored.
TEST_F(Formularios, UnComentarioDeDosPalabrasSeEscribeTeclaATecla) {
    pasos = [&] {
        Escribe(form->etiq, "");
        // Leading, double and trailing spaces all stay in the box while typing; only the comment
        // read back has lost its ends, 15 characters becoming 13.
        for (const QChar ch : QString(" ramal  prueba ")) Escribe(form->etiq, form->etiq->text() + ch);
        EXPECT_EQ(form->etiq->text(), " ramal  prueba ");
        form->Command1->click();
        EXPECT_FALSE(form->isVisible()) << ui.Ultimo();
    };
    Nodos::sacaventananodo(1, T::NodoUnion, 1);
    EXPECT_EQ(red().NodosUnion[1].Comentario.Recortado(), "ramal  prueba");
}

TEST_F(Formularios, ElegirTipoCambiaLaDisposicion) {
    pasos = [&] {
        form->tn->setCurrentIndex(T::Balsa);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted by hand.
        emit form->tn->activated(T::Balsa);
        EXPECT_TRUE(form->Frame2->isVisible());
        EXPECT_EQ(form->windowTitle(), "Nodo Balsa");
        form->Command2->click();
    };
    Nodos::sacaventananodo(1, T::NodoUnion, 1);
    // Leaving by Command2 discards the choice: a node turned into a Balsa would have raised the
    // count.
    EXPECT_EQ(red().NumBalsas, 1);
}

TEST_F(Formularios, AbrirCerrarEsNoModal) {
    // No callback stands in here: Abre returns with the form open, and the steps follow it in
    // plain order.
    VentanaAbrirCerrar() = ControlAbrirCerrar();
    ConectaDialogosNodos(nullptr);
    red().Hidrantes[1].Demanda = 0.02f;
    VentanaAbrirCerrar().Abre();
    DialogoAbrirCerrar* o = FormAbrirCerrar();
    EXPECT_TRUE(o->isVisible());
    EXPECT_FALSE(o->isModal());
    o->B->click();
    Escribe(o->nuh, "hid1");
    o->Actua->click();
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f);
    // The box is emptied and the form stays open; TearDown hides only the node form, so this one
    // is hidden by the test.
    EXPECT_EQ(o->nuh->text(), "");
    o->hide();
}

} // namespace
