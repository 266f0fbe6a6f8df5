// The element forms offscreen, as an engineer uses them on the example
// network: the search's "Mostrar datos" on a pipe, another nominal diameter,
// an elbow and a loss fitted in the curve-fit dialog; an NPSHR curve fitted
// and charted on the pump; the valve's Ks changed; then the network saved and
// read again, equal field by field.
#include "DialogosElementos.h"

#include "Ajustes.h"
#include "BasesCatalogo.h"
#include "Enganches.h"
#include "Formas.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "VentanaAjuste.h"
#include "VentanaBomba.h"
#include "VentanaConduccion.h"
#include "VentanaSingulares.h"
#include "VentanaValvulas.h"
#include "ZZtRAVEN.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtCharts/QChartView>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

using namespace ombrex;
using namespace ombrex::dialogos;
using namespace ombrex::prueba;
namespace fs = std::filesystem;

namespace {

// Whether the grabbed chart holds a pixel near the colour.
bool TieneColor(const QImage& im, QColor c) {
    // Stops at the first match. The limit is strict on each channel: for (255, 0, 0) a pixel
    // passes with red from 226 up and green and blue up to 29, which leaves room for blended
    // edges.
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QColor p = im.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 30 && std::abs(p.green() - c.green()) < 30 &&
                std::abs(p.blue() - c.blue()) < 30)
                return true;
        }
    return false;
}

// Searches the application's windows by object name. topLevelWidgets lists hidden windows too, so
// a form is found before it is shown; with no match the result is null, which the callers assert
// on.
QWidget* Forma(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nombre) return w;
    return nullptr;
}

class FormulariosElementos : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        // Copied into a string before setenv runs, because the pointer from getenv need not stay
        // valid once the environment changes.
        if (const char* e = std::getenv("OMBREX_WORK_DIR")) previo = e;
        trabajo = fs::temp_directory_path() / ("ombrex_formelem_" + std::to_string(::getpid()));
        fs::remove_all(trabajo);
        fs::create_directories(trabajo);
        ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
        ZZtRAVEN::RestauraBasesDatos(true);
        catalogos::AbreCatalogoTuberias();
        // The network, settings and program state are globals that outlive a test, so they are
        // replaced here and nothing from an earlier test carries over.
        red() = Red{};
        ajustes() = Ajustes{};
        estado() = EstadoPrograma{};
        prueba::Capacidades(red(), 100);
        ejemplo::ConstruyeRedEjemplo(red());
        Ganchos() = Enganches{};
        ConectaDialogosElementos(nullptr);
    }
    void TearDown() override {
        catalogos::CierraCatalogoTuberias();
        Ganchos() = Enganches{};
        // The windows outlive the fixture, and the pipe and pump callbacks capture this: left in
        // place they would point to a destroyed object. The valve's callback takes a bool, so its
        // type differs and it cannot join this list.
        for (auto* m : {&VentanaConduccion().Muestra, &ModifElementos().Muestra, &VentanaBomba().Muestra,
                        &VentanaAjuste().Muestra})
            *m = nullptr;
        VentanaValvulas().Muestra = nullptr;
        if (previo.empty())
            ::unsetenv("OMBREX_WORK_DIR");
        else
            ::setenv("OMBREX_WORK_DIR", previo.c_str(), 1);
        fs::remove_all(trabajo);
    }
    fs::path trabajo;
    std::string previo;
    UiGuion ui;
};

// The three dialogs of the pipe nest: showing the pipe runs its callback, a click there runs that
// of ModifElementos, and a click there that of the curve fit. The callbacks are therefore set
// beforehand, innermost first, and all their steps have run when MuestraDatosElemento returns.
TEST_F(FormulariosElementos, TuberiaBombaYValvulaDelEjemploGuardadasYLeidas) {
    Red& r = red();
    int p1 = 0;
    for (int i = 1; i <= r.NumConducciones; ++i)
        if (r.Conducciones[i].Id.Recortado() == "P1") p1 = i;
    ASSERT_GT(p1, 0);

    // The pipe: another DN, an elbow and a loss fitted from two points.
    VentanaAjuste().Muestra = [] {
        QWidget* d = Forma("ajuste");
        ASSERT_NE(d, nullptr);
        auto* f = static_cast<FormaElemento*>(d);
        f->Carga();
        // Flow doubles and loss grows fourfold, so the exponent is log 4 / log 2 = 2 and the
        // coefficient 0.2 / 0.01² = 2000: the N and Ks the calling form must then show. Decimals
        // are typed with a comma.
        for (auto [q, h] : {std::pair{"0,01", "0,2"}, {"0,02", "0,8"}}) {
            Escribe(Hijo<QLineEdit>(d, "q"), q);
            Escribe(Hijo<QLineEdit>(d, "h"), h);
            Hijo<QPushButton>(d, "anade")->click();
        }
        Hijo<QPushButton>(d, "ajusta")->click();
        Hijo<QPushButton>(d, "Command4")->click();
    };
    ModifElementos().Muestra = [] {
        QWidget* d = Forma("ModifElementos");
        ASSERT_NE(d, nullptr);
        static_cast<FormaElemento*>(d)->Carga();
        Elige(Hijo<QComboBox>(d, "TipoAccesorio"), "Codo");
        Elige(Hijo<QComboBox>(d, "ParametroAccesorio"), "90");
        d->findChild<QPushButton*>(QString::fromUtf8("AñadirAccesorio"))->click();
        Hijo<QPushButton>(d, "SSCommand1")->click();
        EXPECT_EQ(Hijo<QLineEdit>(d, "Ks")->text(), "2000");
        EXPECT_EQ(Hijo<QLineEdit>(d, "N")->text(), "2");
        d->findChild<QPushButton*>(QString::fromUtf8("AñadirPerdida"))->click();
        Hijo<QPushButton>(d, "ModifElemPropeleOk")->click();
    };
    VentanaConduccion().Muestra = [this] {
        QWidget* d = Forma("propele");
        ASSERT_NE(d, nullptr);
        auto* f = static_cast<FormaElemento*>(d);
        f->Carga();
        f->show();
        EXPECT_EQ(Hijo<QComboBox>(d, "Fabri")->currentText(), "Fabricante A");
        Elige(Hijo<QComboBox>(d, "diam"), "315");
        EXPECT_EQ(Hijo<QLineEdit>(d, "Text4")->text(), "277,6");
        // A two-word comment typed key by key keeps its space.
        auto* comentario = Hijo<QLineEdit>(d, "Text2");
        Escribe(comentario, "");
        // Each key is added to what the box holds at that moment. Were the box trimmed after every
        // change, "tramo " would lose its space and the next key would give "tramop".
        for (const QChar ch : QString("tramo principal")) Escribe(comentario, comentario->text() + ch);
        d->findChild<QPushButton*>(QString::fromUtf8("Añadir_Modificar"))->click();
        Hijo<QPushButton>(d, "propeleok")->click();
        EXPECT_FALSE(d->isVisible()) << ui.Ultimo();
    };
    MuestraDatosElemento(CodigoTipoElemento::Conduccion, p1);
    const RegConduccion& t = r.Conducciones[p1];
    // The list offers 315 and the record holds 0.315, a thousandth of it; the comparison allows
    // for float rounding.
    EXPECT_FLOAT_EQ(t.DiametroNominal, 0.315f);
    ASSERT_EQ(t.NumAccesorios, 1);
    EXPECT_EQ(t.Accesorios[1].Tipo.Recortado(), "Codo");
    ASSERT_EQ(t.NumPérdidas, 1);
    EXPECT_NEAR(t.Pérdidas[1].Ks, 2000, 1);
    EXPECT_EQ(t.Pérdidas[1].Nexp, 2);

    // The pump: an NPSHR curve fitted and charted.
    VentanaBomba().Muestra = [this] {
        QWidget* d = Forma("bomba");
        ASSERT_NE(d, nullptr);
        auto* f = static_cast<FormaElemento*>(d);
        f->Carga();
        f->resize(900, 600);
        f->show();
        auto* tabs = d->findChild<QTabWidget*>();
        tabs->setCurrentIndex(1);
        QWidget* tab = tabs->widget(1);
        // The three points lie exactly on 2 + 10q + 200q²: at 0.05 it gives 2 + 0.5 + 0.5 = 3, at
        // 0.1 it gives 2 + 1 + 2 = 5. The checks after the dialog read the constant term, 2, and
        // the quadratic one, 200.
        for (auto [q, h] : {std::pair{"0", "2"}, {"0,05", "3"}, {"0,1", "5"}}) {
            Escribe(Hijo<QLineEdit>(tab, "q"), q);
            Escribe(Hijo<QLineEdit>(tab, "h"), h);
            Hijo<QPushButton>(tab, "anade")->click();
        }
        Hijo<QPushButton>(tab, "ajusta")->click();
        QApplication::processEvents();
        const QImage im = tab->findChild<QChartView*>()->grab().toImage();
        // The two colours differ by 70 in red and 185 in blue, far beyond the tolerance of 30, so
        // neither can be taken for the other.
        EXPECT_TRUE(TieneColor(im, QColor(255, 0, 0)));   // the points
        EXPECT_TRUE(TieneColor(im, QColor(185, 0, 185))); // the curve
        Hijo<QPushButton>(d, "bombaok")->click();
        EXPECT_FALSE(d->isVisible()) << ui.Ultimo();
    };
    MuestraDatosElemento(CodigoTipoElemento::Bomba, 1);
    EXPECT_NEAR(r.Bombas[1].DatosCurva[1], 2, 1e-3);
    EXPECT_NEAR(r.Bombas[1].DatosCurva[3], 200, 0.5);

    // The valve (modeless): its Ks.
    VentanaValvulas().Muestra = [](bool) {
        QWidget* d = Forma("valvus");
        ASSERT_NE(d, nullptr);
        static_cast<FormaElemento*>(d)->Carga();
        d->show();
        Escribe(Hijo<QLineEdit>(d, "Text2"), "200");
        Hijo<QPushButton>(d, "b1")->click();
        EXPECT_FALSE(d->isVisible());
    };
    MuestraDatosElemento(CodigoTipoElemento::ValvulaRegulacion, 1);
    EXPECT_EQ(r.ValvulasRegulacion[1].Ks, 200);

    // Saved and read again: equal field by field.
    const fs::path fichero = trabajo / "ejemplo.red";
    ASSERT_TRUE(ficheros::GuardaRed(fichero));
    Red leida;
    prueba::Capacidades(leida, 100);
    Ajustes a;
    ASSERT_TRUE(ficheros::AbreRed(fichero, leida, a).correcta);
    EXPECT_EQ(r.Conducciones[p1].Comentario.Recortado(), "tramo principal");
    // Compared with the edited network and not with typed constants, so the fitted Ks, checked
    // above only to a tolerance, must come back as it was stored.
    EXPECT_EQ(leida.Conducciones[p1], r.Conducciones[p1]);
    EXPECT_EQ(leida.Bombas[1], r.Bombas[1]);
    EXPECT_EQ(leida.ValvulasRegulacion[1], r.ValvulasRegulacion[1]);
}

} // namespace
