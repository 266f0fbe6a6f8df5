// The wizard's page forms: each built over its struct, its texts whole and
// the marks of the struct on the widgets.
#include "AplicacionQt.h"
#include "FormaPagina.h"
#include "PaginasQt.h"
#include "RedDim.h"
#include "UiGuion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::asistente;
using namespace ombrex::prueba;

namespace {

// The program's one application object, shared with the other tests of this binary.
void App() {
    AplicacionQt();
}

// Every visible text of the form fits its widget.
void SinRecortes(QWidget* w, const std::string& donde) {
    // Widths mean something only after the form is sized, shown and its pending layout events are
    // processed; isVisible would also be false for every child before show.
    w->adjustSize();
    w->show();
    QApplication::processEvents();
    // Labels with word wrap are skipped, since they may be narrower than their size hint and still
    // show all their text.
    for (auto* l : w->findChildren<QLabel*>())
        if (l->isVisible() && !l->wordWrap()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << donde << ": " << l->text().toStdString();
        }
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) {
            // One pixel of slack: a button with a hint of 80 passes at 79 and fails at 78.
            EXPECT_GE(b->width(), b->sizeHint().width() - 1) << donde << ": " << b->text().toStdString();
        }
    w->grab().save(QString::fromStdString(std::string(OMBREX_TEST_WORK_DIR) + "/" + donde + ".png"));
    w->hide();
}

TEST(PaginasQt, EveryPageShowsWholeTextsInBothModes) {
    App();
    // Each round sets up the network, the script and the page structs again before choosing the
    // mode; only the round with -1 adds a pump.
    for (int modo : {0, -1}) {
        RedTresLineas();
        if (modo == -1) Bomba(CodigoTipoNodo::Embalse, 1, CodigoTipoNodo::NodoUnion, 1);
        UiGuion ui;
        InstalaPaginas();
        varsdi1::CargaAsistente();
        // The mode is stored before the Prepara calls, so the structs are filled with it already
        // in place.
        dimensionado().ModoExportacion = static_cast<std::int16_t>(modo);
        auto& p = paginas();
        PreparaTitulo(p.titulKel);
        PreparaDatos(p.datosKel);
        PreparaDisen(p.disenKel);
        PreparaDisenPorCaudales(p.disenKel);
        PreparaEcono(p.econoKel);
        // Two listed materials, described at indexes 1 and 2, not from 0. They are set before
        // PreparaMat runs.
        p.matKel.enLista = 2;
        dimensionado().DescripcionMaterial[1] = "Policloruro de vinilo";
        dimensionado().DescripcionMaterial[2] = "Fundición dúctil";
        PreparaMat(p.matKel);
        EligeCaudales(p.confiKel, 2);
        const std::string m = modo == 0 ? "kelvora_" : "vandrel_";
        for (Pagina pg : {Pagina::TitulKel, Pagina::DatosKel, Pagina::ConfiKel, Pagina::DisenKel, Pagina::EconoKel,
                          Pagina::MatKel}) {
            // Without a parent the form belongs to the unique_ptr, so each page is destroyed
            // before the next one is built.
            std::unique_ptr<FormaPagina> w(CreaPagina(pg, nullptr));
            SinRecortes(w.get(), m + std::to_string(static_cast<int>(pg)));
        }
        ActivaExporKel(p.exporKel);
        std::unique_ptr<FormaPagina> e(Expor(nullptr));
        e->Refresca();
        SinRecortes(e.get(), m + "exporkel");
        std::unique_ptr<FormaPagina> n(Notas(p.limiKel, nullptr));
        // The note is pressed after its form was built, so Refresca must bring the struct's new
        // state to the widgets before they are measured.
        PulsaNota(p.limiKel);
        n->Refresca();
        SinRecortes(n.get(), m + "limikel");
    }
}

TEST(PaginasQt, RefusedBoxIsRedAndFocused) {
    App();
    RedTresLineas();
    UiGuion ui;
    InstalaPaginas();
    varsdi1::CargaAsistente();
    auto& f = paginas().disenKel;
    PreparaDisen(f);
    std::unique_ptr<FormaPagina> w(CreaPagina(Pagina::DisenKel, nullptr));
    w->show();
    auto* vmax = w->findChild<QLineEdit*>("Text4");
    ASSERT_NE(vmax, nullptr);
    vmax->setText("");
    // setText does not emit textEdited, which Qt keeps for the user's typing, so the test emits it
    // by hand.
    emit vmax->textEdited("");
    w->findChild<QPushButton*>("continuar_exportarRed")->click();
    EXPECT_TRUE(w->isVisible()); // the page stays
    // The mark is recognised by this exact text in the style sheet, spaces included; indexOf gives
    // -1 when it is absent.
    EXPECT_NE(vmax->styleSheet().indexOf("192, 0, 0"), -1);
    EXPECT_EQ(ui.Ultimo(), "Número no válido.  Éste debe ser un nº decimal positivo");
    // The next change paints it back.
    vmax->setText("2");
    emit vmax->textEdited("2");
    EXPECT_EQ(vmax->styleSheet().indexOf("192, 0, 0"), -1);
}

TEST(PaginasQt, AClickedEconomicFieldIsHighlighted) {
    App();
    RedTresLineas();
    UiGuion ui;
    InstalaPaginas();
    varsdi1::CargaAsistente();
    auto& f = paginas().econoKel;
    PreparaEcono(f);
    std::unique_ptr<FormaPagina> w(CreaPagina(Pagina::EconoKel, nullptr));
    w->show();
    auto* tasa = w->findChild<QLineEdit*>("Text2");
    ASSERT_NE(tasa, nullptr);
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(2, 2), tasa->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press before returning and leaves ownership with the caller, so clic
    // can live on the stack and the checks can follow at once. No release is sent: the press alone
    // must highlight.
    QApplication::sendEvent(tasa, &clic);
    EXPECT_EQ(f.resaltado, 2);
    // resaltado counts fields from 1 and etiqueta from 0, so field 2 has its label at index 1.
    EXPECT_TRUE(f.etiqueta[1].roja);
    EXPECT_NE(tasa->styleSheet().indexOf("192, 0, 0"), -1);
}

} // namespace
