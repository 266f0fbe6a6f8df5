// Windows opened again and again over a working session show the pictures the
// first one showed, not new ones: every new picture is painted into Qt's
// picture cache under a name of its own and stays there after its window has
// gone, so a session that opens files, runs the extended period or edits
// nodes would grow with every window.
#include "Arranque.h"
#include "Comun.h"
#include "CriticosForm.h"
#include "DialogosNodos.h"
#include "EvolucionForm.h"
#include "EvolucionPrograma.h"
#include "Iconos.h"
#include "ProgramaPrueba.h"
#include "VentanaNodos.h"
#include "VentanaPrincipal.h"
#include "noveda.h"

#include <QAction>
#include <QFileDialog>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <vector>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The identity of every picture a window's buttons show, in order.
std::vector<qint64> Imagenes(const QWidget* w) {
    std::vector<qint64> r;
    for (const QAction* a : w->findChildren<QAction*>())
        if (!a->icon().isNull()) r.push_back(a->icon().cacheKey());
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (!b->icon().isNull()) r.push_back(b->icon().cacheKey());
    return r;
}

TEST(ImagenesRepetidas, TheStateBrowserTheFileDialogAndTheMessagesShowTheSamePicturesEveryTime) {
    ProgramaPrueba prog("w_imagenes_navegador");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();

    // Two runs, each with its own state browser.
    std::vector<std::vector<qint64>> navegadores;
    for (int vez = 0; vez < 2; ++vez) {
        CriticosForm* c = NavegadorTrasCincoIntervalos(v);
        ASSERT_NE(c, nullptr);
        navegadores.push_back(Imagenes(c));
        c->grab(); // painted, as the user sees it
        v.Accion("tb:QuitLeyCo")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(v.findChild<CriticosForm*>(), nullptr);
    }
    ASSERT_FALSE(navegadores[0].empty());
    EXPECT_EQ(navegadores[0], navegadores[1]);

    // "Abrir red" twice: Qt's own file dialog, made anew each time.
    std::vector<std::vector<qint64>> abrir;
    for (int vez = 0; vez < 2; ++vez) {
        QFileDialog d(&v, "Abrir red");
        d.setOption(QFileDialog::DontUseNativeDialog);
        abrir.push_back(Imagenes(&d));
    }
    ASSERT_FALSE(abrir[0].empty());
    EXPECT_EQ(abrir[0], abrir[1]);

    // The message icons, asked for by every message box.
    const QStyle* s = v.style();
    for (const QStyle::StandardPixmap i : {QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton})
        EXPECT_EQ(s->standardIcon(i, nullptr, &v).cacheKey(), s->standardIcon(i, nullptr, &v).cacheKey()) << i;
}

TEST(ImagenesRepetidas, TheNodeDialogKeepsItsKindsPictureFromOneOpeningToTheNext) {
    ProgramaPrueba prog("w_imagenes_nodos");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    const int h = noveda::BuscaNodoPorId("H3");
    ASSERT_GT(h, 0);
    std::vector<qint64> iconos;
    for (int vez = 0; vez < 2; ++vez) {
        QTimer::singleShot(0, [&] {
            dialogos::DialogoNodos* d = dialogos::FormNodos();
            ASSERT_TRUE(d && d->isVisible());
            iconos.push_back(d->windowIcon().cacheKey());
            d->Command2->click(); // "Cancelar"
        });
        Nodos::sacaventananodo(1, CodigoTipoNodo::Hidrante, h);
    }
    ASSERT_EQ(iconos.size(), 2u);
    EXPECT_FALSE(dialogos::FormNodos()->windowIcon().isNull());
    EXPECT_EQ(iconos[0], iconos[1]);
    EXPECT_EQ(IconoBoton("nu").cacheKey(), IconoBoton("nu").cacheKey());
}

} // namespace
