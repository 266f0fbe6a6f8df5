// The colour-code legend as the user meets it on the example network:
// "Calcular", Ctrl+L, manual bounds, F11, the status bar over the node
// legend and a legend closed by its box.
#include "EstadoLeyenda.h"
#include "ClasesColor.h"
#include "FormularioLeyenda.h"
#include "ProgramaPrueba.h"
#include "Sorteos.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

TEST(LeyendaPrograma, ManualBoundsRecolourTheNodesAndTheFloatingLegendFollows) {
    ProgramaPrueba prog("w_leyenda");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.resize(1280, 900);
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();

    // Ctrl+L: pressure on the nodes, velocity on the elements, automatic bounds.
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->ListaNodos()->currentText(), "Presión");
    EXPECT_EQ(d->ListaElementos()->currentText(), "Velocidad");
    EXPECT_TRUE(d->Auto(false)->isChecked());
    EXPECT_TRUE(d->Auto(true)->isChecked());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d->Limite(false, i)->text().toStdString(),
                  leyenda::TextoLimite(red().RangosNodos[i][leyenda::Presion]));
        EXPECT_EQ(d->Limite(true, i)->text().toStdString(),
                  leyenda::TextoLimite(red().RangosElementos[i][leyenda::Velocidad]));
    }
    ASSERT_LT(red().RangosNodos[5][leyenda::Presion], 60.0f);

    // Manual bounds above every pressure of the example: every node in the first class.
    const QRgb amarillo = qRgb(255, 255, 0), rojo = qRgb(255, 0, 0);
    const QImage antes = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    d->Manual(false)->click();
    const char* limites[] = {"0", "60", "70", "80", "90", "100"};
    for (int i = 0; i < 6; ++i) {
        QLineEdit* c = d->Limite(false, i);
        c->setText(limites[i]);
        emit c->textEdited(c->text());
    }
    d->BotonAceptar()->click();
    EXPECT_EQ(red().RangosNodos[1][leyenda::Presion], 60.0f);
    EXPECT_EQ(red().RangosNodos[leyenda::FilaAutomatico][leyenda::Presion], 0.0f);
    const QImage despues = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    EXPECT_GT(PixelesDeColor(despues, amarillo), PixelesDeColor(antes, amarillo) + 100);
    EXPECT_LT(PixelesDeColor(despues, rojo), PixelesDeColor(antes, rojo));

    // F11: the floating node legend reads as the dialog.
    v.Accion("LeyendaNodos")->trigger();
    Resuls::LeyendaFlotante* ln = Resuls::LeyendaNodos();
    ASSERT_TRUE(ln->isVisible());
    EXPECT_EQ(ln->Titulo()->text(), "\nPresión (m)");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ln->Texto(i)->text(), d->Limite(false, i)->text());

    // The mouse over it: where it sits on the map, in the status bar.
    mapa::VentanaMapa* m = v.Mapa();
    const QPointF esquina = m->AMapa(m->Lienzo()->mapFromGlobal(ln->frameGeometry().topLeft()));
    QMouseEvent sobre(QEvent::MouseMove, QPointF(20, 60), ln->mapToGlobal(QPointF(20, 60)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ln, &sobre);
    EXPECT_EQ(prog.ui.estado,
              leyenda::TextoPosicionLeyenda(static_cast<float>(esquina.x()), static_cast<float>(esquina.y())));

    // Closed by its box it stays closed over a new calculation; the dialog comes back.
    ln->close();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1);
    EXPECT_FALSE(ln->isVisible());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Limite(false, 1)->text(), "60,0"); // the manual bounds outlive the calculation
}

// Ctrl+E, Ctrl+L and the nodes' "Mostrar": "Aceptar" stores the automatic
// bounds as their boxes show them; the node with the highest pressure, a hair
// above the rounded top bound, keeps the top class on the map.
TEST(LeyendaPrograma, TheHighestPressureNodeKeepsItsColourWhenTheLegendIsShown) {
    ProgramaPrueba prog("w_leyenda_nv");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.resize(1280, 900);
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    const int var = leyenda::Presion;
    const float alta = leyenda::Leyenda().RangosNodos[5][var], baja = leyenda::Leyenda().RangosNodos[0][var];
    const QRgb rojo = qRgb(255, 0, 0);
    const leyenda::ColorRGB fondo = 0xFFFFFF;
    const QImage antes = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    const auto arriba = leyenda::ColorNodo(leyenda::Leyenda(), alta, fondo);
    ASSERT_NE(arriba, fondo);

    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    ASSERT_EQ(d->ListaNodos()->currentText(), "Presión");
    ASSERT_TRUE(d->Auto(false)->isChecked());
    d->BotonMostrar(false)->click();
    ASSERT_TRUE(Resuls::LeyendaNodos()->isVisible());
    const auto& r = leyenda::Leyenda().RangosNodos;
    // The bounds stored are those shown, rounded.
    EXPECT_EQ(leyenda::TextoLimite(r[5][var]), leyenda::TextoLimite(alta));
    EXPECT_EQ(r[leyenda::FilaAutomatico][var], 1.0f);
    EXPECT_EQ(leyenda::ColorNodo(leyenda::Leyenda(), alta, fondo), arriba)
        << alta << " against the stored " << r[5][var];
    EXPECT_EQ(leyenda::ColorNodo(leyenda::Leyenda(), baja, fondo), leyenda::ColorNodo(leyenda::Leyenda(), r[0][var], fondo))
        << baja << " against the stored " << r[0][var];
    const QImage despues = v.Mapa()->RenderizaImagen(QSize(1000, 800));
    EXPECT_EQ(PixelesDeColor(despues, rojo), PixelesDeColor(antes, rojo));
}

} // namespace

namespace {

TEST(LeyendaPrograma, CtrlLWhileARunsStatesAreBrowsedShowsTheDialog) {
    ProgramaPrueba prog("w_leyenda_estados");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    // A state of a run on the map, the dialog closed.
    estado().EvolucionEnCurso = true;
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_FALSE(d->isVisible());
    v.Accion("CodigoColores")->trigger();
    EXPECT_TRUE(d->isVisible());
    estado().EvolucionEnCurso = false;
}

} // namespace

namespace {

// Switching to the draw statistics view runs the colour code for the program:
// a dialog the user had put away stays away, an open one stays open.
TEST(LeyendaPrograma, TheStatisticsViewLeavesTheDialogAsTheUserLeftIt) {
    ProgramaPrueba prog("w_leyenda_vista");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    auto& vista = sorteos::EnlacesEncadenados().VistaEstadisticas;
    ASSERT_TRUE(vista);
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    estado().ModoCalculo = 1;

    v.Accion("CodigoColores")->trigger();
    ASSERT_TRUE(d->isVisible());
    d->close();
    ASSERT_FALSE(d->isVisible());
    vista();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(leyenda::Leyenda().MostrarLeyendaTrasVista);

    v.Accion("CodigoColores")->trigger();
    ASSERT_TRUE(d->isVisible());
    vista();
    EXPECT_TRUE(d->isVisible());
    estado().ModoCalculo = 0;
}

} // namespace

namespace {

// "Código de colores" given by the user (Ctrl+L, the menu item, the legend
// button) brings the dialog forward as the active window, so that Return
// and Escape reach its "Aceptar" and "Cancelar"; shown again by the program
// after a redraw it leaves the keyboard where it was. A window shown
// offscreen is made active by the platform itself, which a window manager
// does not do for a tool window: here the dialog is up and the main window
// has the keyboard, so that only the program's own request moves it.
TEST(LeyendaPrograma, TheUsersCommandMakesTheDialogActiveAndTheProgramsShowingDoesNot) {
    ProgramaPrueba prog("w_leyenda_activa");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    const struct {
        const char* camino;
        std::function<void()> orden;
        QWidget* activa;
    } casos[] = {
        {"Ctrl+L", [&] { QTest::keyClick(&v, Qt::Key_L, Qt::ControlModifier); }, d},
        {"menu item", [&] { v.Accion("CodigoColores")->trigger(); }, d},
        {"legend button", [&] { v.Accion("tb:leyco")->trigger(); }, d},
        {"redraw after Calcular", [&] { v.Accion("calcula")->trigger(); }, &v},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.camino);
        v.activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &v);
        c.orden();
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), c.activa);
    }
    // Escape, typed into the active dialog, is its "Cancelar".
    v.Accion("CodigoColores")->trigger();
    QCoreApplication::processEvents();
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
}

// At its first showing, with no remembered place, the dialog is placed by
// the common routine: centred across the screen and a little above its
// middle, wherever the main window stands.
TEST(LeyendaPrograma, TheFirstShowingIsCentredOnTheScreen) {
    ProgramaPrueba prog("w_leyenda_centrada");
    ASSERT_TRUE(prog.iniciado) << prog.ui.Ultimo();
    VentanaPrincipal& v = prog.Ventana();
    v.showNormal();
    v.setGeometry(10, 10, 420, 330);
    QCoreApplication::processEvents();
    ASSERT_FALSE(leyenda::PosicionesGuardadas(leyenda::Leyenda().PosicionVentanasLeyenda));
    v.Accion("calcula")->trigger();
    ASSERT_EQ(estado().ModoResultados, 1) << prog.ui.Ultimo();
    v.Accion("CodigoColores")->trigger();
    Resuls::DialogoLeyenda* d = Resuls::Leyenda();
    ASSERT_TRUE(d->isVisible());
    QCoreApplication::processEvents();
    const QRect pantalla = d->screen()->geometry(), marco = d->frameGeometry();
    const int x = pantalla.left() + (pantalla.width() - marco.width()) / 2;
    const int y = pantalla.top() + static_cast<int>(pantalla.height() * 0.85 / 2) - marco.height() / 2;
    EXPECT_NEAR(marco.left(), x, 2);
    EXPECT_NEAR(marco.top(), std::max(y, d->screen()->availableGeometry().top()), 2);
}

} // namespace
