/*
 * Drives the legend dialog and the two floating legends through their widgets, then checks what
 * reached the network, the legend state and the map redraw. Network, program state, legend and
 * windows are reached through global accessor functions, so SetUp rebuilds the data for each test
 * and TearDown closes the windows and empties the hooks. Tests open windows through
 * VentanasKorba() and play the program's part by calling hooks directly. What separates a close by
 * the user from one by the program is whether LeyendaVisible survives it.
 */
#include "AplicacionQt.h"
#include "Enganches.h"
#include "EstadosGuardados.h"
#include "KORBA.h"
#include "RangosRed.h"
#include "Sorteos.h"
#include "UiGuion.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::Resuls;

namespace {

// Called first in SetUp because Qt widgets cannot be created before the application object exists.
QApplication& App() {
    return prueba::AplicacionQt();
}

// The live network: three junctions at 12, 30 and 47 m with results valid,
// the legend as a newly opened network leaves it, the windows wired.
struct LeyendaEnPrograma : ::testing::Test {
    int dibujos = 0;
    // The legend is reset before the ranges are calculated, since a later reset would discard what
    // the calculation stored in it. The counting hook goes in last, so nothing drawn during setup
    // is counted.
    void SetUp() override {
        App();
        Red& r = red();
        r = Red{};
        r.NodosUnion.Redimensiona(3);
        r.NumNodosUnion = 3;
        const float p[] = {12, 30, 47};
        for (int i = 1; i <= 3; ++i) {
            r.NodosUnion[i].Cota = 100;
            // Pressure is head minus elevation: 112 - 100 gives 12 m at junction 1. Junctions
            // count from 1 and p from 0, hence i - 1.
            r.NodosUnion[i].AlturaPiezomCalc = 100 + p[i - 1];
        }
        estado() = EstadoPrograma{};
        estado().ModoResultados = 1;
        leyenda::Leyenda() = leyenda::EstadoLeyenda{};
        leyenda::FormularioColores() = leyenda::FormularioLeyenda{};
        leyenda::ActivaLeyendaRedNueva(r, leyenda::Leyenda());
        leyenda::CalculaRangosAutomaticos(r, leyenda::Leyenda(), estado());
        KORBA::VisibilidadVentanas() = KORBA::Visibilidad{};
        ConectaLeyenda(nullptr, nullptr, nullptr);
        Ganchos().DibujaMapa = [this] { ++dibujos; };
    }
    // DibujaMapa captures this fixture, so it must be emptied before the object dies. The windows
    // are closed first, while the counter still exists.
    void TearDown() override {
        Leyenda()->close();
        LeyendaNodos()->close();
        LeyendaElementos()->close();
        Ganchos().DibujaMapa = nullptr;
        Ganchos().CierraVentanasResultados = nullptr;
        sorteos::EnlacesEncadenados().VistaEstadisticas = nullptr;
    }
    // setText alone does not emit textEdited, which Qt reserves for typing by the user, so the
    // signal is emitted by hand to imitate it.
    static void Escribe(QLineEdit* c, const QString& t) {
        c->setText(t);
        emit c->textEdited(t);
    }
};

} // namespace

TEST_F(LeyendaEnPrograma, BoundsTypedByHandColourTheMapAndReachTheFloatingLegend) {
    KORBA::VentanasKorba().MuestraLeyenda();
    DialogoLeyenda* d = Leyenda();
    ASSERT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Código de colores");
    EXPECT_EQ(d->ListaNodos()->currentText(), "Presión");
    EXPECT_EQ(d->ListaElementos()->currentText(), "Velocidad");
    // The first argument picks the side, false for nodes and true for elements. Bounds 0 and 5 are
    // the ends of the scale, here the lowest and highest pressure.
    EXPECT_EQ(d->Limite(false, 0)->text(), "12,0");
    EXPECT_EQ(d->Limite(false, 5)->text(), "47,0");
    EXPECT_TRUE(d->Limite(false, 0)->isReadOnly());

    d->Manual(false)->click();
    EXPECT_FALSE(d->Limite(false, 0)->isReadOnly());
    const char* textos[] = {"0", "10", "20", "30", "40", "50"};
    for (int i = 0; i < 6; ++i)
        Escribe(d->Limite(false, i), textos[i]);
    d->BotonAceptar()->click();
    EXPECT_EQ(red().RangosNodos[1][leyenda::Presion], 10);
    // A zero in the FilaAutomatico row marks the magnitude as manual, so Aceptar has to store the
    // mode along with the bounds.
    EXPECT_EQ(red().RangosNodos[leyenda::FilaAutomatico][leyenda::Presion], 0);
    // One redraw in all: switching to manual and typing six bounds must not draw.
    EXPECT_EQ(dibujos, 1);

    KORBA::VentanasKorba().MuestraLeyendaNodos();
    LeyendaFlotante* ln = LeyendaNodos();
    ASSERT_TRUE(ln->isVisible());
    EXPECT_EQ(ln->Titulo()->text(), "\nPresión (m)");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ln->Texto(i)->text(), d->Limite(false, i)->text());
    EXPECT_TRUE(leyenda::Leyenda().LeyendaNodosVisible);

    // Closed by its close box, a redraw does not bring it back.
    ln->close();
    EXPECT_FALSE(leyenda::Leyenda().LeyendaNodosVisible);
    KORBA::RestauraVisibilidadVentanas();
    EXPECT_FALSE(LeyendaNodos()->isVisible());
}

TEST_F(LeyendaEnPrograma, AFaultyBoundTurnsRedUntilEditedAndStoresNothing) {
    KORBA::VentanasKorba().MuestraLeyenda();
    DialogoLeyenda* d = Leyenda();
    d->Manual(true)->click();
    // Taken after the switch to manual, so the later comparison covers just the typing and the
    // rejected Aceptar.
    const auto antes = red().RangosElementos;
    Escribe(d->Limite(true, 2), "abc");
    UiGuion ui;
    d->BotonAceptar()->click();
    EXPECT_EQ(ui.Ultimo(), "Número no válido");
    EXPECT_EQ(d->Limite(true, 2)->styleSheet(), "color: red");
    EXPECT_EQ(red().RangosElementos, antes);
    EXPECT_EQ(dibujos, 0);
    // The edit itself clears the red, without another Aceptar.
    Escribe(d->Limite(true, 2), "1");
    EXPECT_TRUE(d->Limite(true, 2)->styleSheet().isEmpty());
}

TEST_F(LeyendaEnPrograma, TheProgramClosesTheDialogWithTheOtherResultWindowsAndItComesBack) {
    KORBA::VentanasKorba().MuestraLeyenda();
    ASSERT_TRUE(leyenda::Leyenda().LeyendaVisible);
    LlamaGancho(Ganchos().CierraVentanasResultados);
    EXPECT_FALSE(Leyenda()->isVisible());
    EXPECT_FALSE(leyenda::Leyenda().LeyendaCargada);
    EXPECT_TRUE(leyenda::Leyenda().LeyendaVisible); // shown again by the next redraw
    // The user's "Cancelar" is final.
    KORBA::VentanasKorba().MuestraLeyenda();
    // Takes the last QPushButton in child order as "Cancelar"; a push button added after it in the
    // dialog would be clicked instead.
    Leyenda()->findChildren<QPushButton*>().back()->click();
    EXPECT_FALSE(Leyenda()->isVisible());
    EXPECT_FALSE(leyenda::Leyenda().LeyendaVisible);
}

TEST_F(LeyendaEnPrograma, TheStateBrowserKeepsOneScaleOverTheWholeRun) {
    // Two saved instants: pressures 12..47 and 5..60 m.
    Alarmas::EstadosRed() = Alarmas::Estados{};
    Alarmas::FicheroEstados f;
    ASSERT_TRUE(f.Abre(Alarmas::RutaEstados()));
    ASSERT_TRUE(f.Guarda(1, red(), "uno", 0, 0.0f));
    // Pressures become 5, 30 and 60 m. The network keeps these values after saving, so reading
    // state 1 later has to bring back 112.
    red().NodosUnion[1].AlturaPiezomCalc = 105;
    red().NodosUnion[3].AlturaPiezomCalc = 160;
    ASSERT_TRUE(f.Guarda(2, red(), "dos", 0, 0.0f));
    ASSERT_TRUE(f.Cierra());
    Alarmas::EstadosRed().NuAl = 2;
    estado().EvolucionEnCurso = true;
    LlamaGancho(Ganchos().CalculaRangosEvolucion);
    leyenda::Leyenda().RangosEvolucionActivos = true;
    const auto& ev = leyenda::Leyenda().RangosEvolucionNodos;
    EXPECT_EQ(ev[0][leyenda::Presion], 5);
    EXPECT_EQ(ev[5][leyenda::Presion], 60);
    // Elevation switched to manual while browsing keeps its bounds.
    leyenda::Leyenda().RangosNodos[leyenda::FilaAutomatico][leyenda::Cota] = 0;
    // Every junction lies at 100 m, so 77 cannot come from an automatic calculation; finding it
    // later proves the manual bound survived.
    leyenda::Leyenda().RangosNodos[0][leyenda::Cota] = 77;
    leyenda::DevuelveTablas(leyenda::Leyenda(), red());

    ASSERT_TRUE(Alarmas::LeeCasoMalo(1));
    EXPECT_EQ(red().NodosUnion[1].AlturaPiezomCalc, 112); // state 1 is shown...
    // State 1 alone spans 12 to 47, so 5 and 60 show that loading it did not recalculate the
    // scale.
    EXPECT_EQ(red().RangosNodos[0][leyenda::Presion], 5); // ...on the whole run's scale
    EXPECT_EQ(red().RangosNodos[5][leyenda::Presion], 60);
    EXPECT_EQ(red().RangosNodos[0][leyenda::Cota], 77);
    Alarmas::EstadosRed() = Alarmas::Estados{};
}

TEST_F(LeyendaEnPrograma, TheDrawStatisticsViewPutsEachSidesDrawLegendIntoTheDialog) {
    const float media[] = {12, 30, 47};
    for (int i = 1; i <= 3; ++i)
        red().NodosUnion[i].SumaPresion = media[i - 1];
    KORBA::VentanasKorba().MuestraLeyenda();
    estado().ModoCalculo = 1;
    // Called without a check for emptiness, so it must be wired by now; TearDown empties it after
    // each test.
    sorteos::EnlacesEncadenados().VistaEstadisticas();
    const auto& f = leyenda::FormularioColores();
    EXPECT_EQ(f.LimitesNodos[0].Texto, "12,0");
    // Five equal steps from 12 to 47 are 7 wide, so the second bound is 12 + 7 = 19.
    EXPECT_EQ(f.LimitesNodos[1].Texto, "19,0");
    EXPECT_EQ(f.LimitesNodos[5].Texto, "47,0");
    // The dialog was already open, so it must take up the new bounds without being shown again.
    EXPECT_EQ(Leyenda()->Limite(false, 1)->text(), "19,0");
    EXPECT_EQ(Leyenda()->ListaElementos()->count(), 3); // "Pérd.C./Lon." the last
}

TEST_F(LeyendaEnPrograma, AFlagLeftByACloseWithNothingToCloseDoesNotKeepTheUsersCloseFromSticking) {
    // Results dropped while the dialog was never loaded.
    leyenda::Leyenda().CierreLeyendaPorPrograma = true;
    LlamaGancho(Ganchos().CierraVentanasResultados);
    // Were the flag still set, the user's close below would pass for the program's, LeyendaVisible
    // would stay true and the legend would return.
    EXPECT_FALSE(leyenda::Leyenda().CierreLeyendaPorPrograma);
    // The user opens the dialog and closes it by its close box: it stays closed.
    KORBA::VentanasKorba().MuestraLeyenda();
    ASSERT_TRUE(Leyenda()->isVisible());
    Leyenda()->close();
    EXPECT_FALSE(leyenda::Leyenda().LeyendaVisible);
    KORBA::RestauraVisibilidadVentanas();
    EXPECT_FALSE(Leyenda()->isVisible());
}

TEST_F(LeyendaEnPrograma, TheStatusBarTellsWhereOnTheMapTheNodeLegendSits) {
    mapa::VentanaMapa m;
    m.resize(616, 416);
    m.vista.EstableceEscala({1000, 9000, 5000, -4000});
    ConectaLeyenda(nullptr, &m, nullptr);
    KORBA::VentanasKorba().MuestraLeyendaNodos();
    LeyendaFlotante* ln = LeyendaNodos();
    ASSERT_TRUE(ln->isVisible());
    QWidget* lienzo = m.Lienzo();
    const QPoint px(lienzo->width() / 4, lienzo->height() / 2);
    ln->move(lienzo->mapToGlobal(px));
    const QRectF a = m.AreaMapa();
    // Map x grows rightwards from 1000 and y falls downwards from 9000. A point a quarter across
    // and halfway down the area gives 2250 and 7000.
    const auto x = static_cast<float>(1000.0 + 5000.0 * (px.x() - a.left()) / a.width());
    const auto y = static_cast<float>(9000.0 - 4000.0 * (px.y() - a.top()) / a.height());

    UiGuion ui;
    // The pointer is at (10, 100) inside the legend, yet the expected text uses the legend's top
    // left corner, not the pointer.
    QMouseEvent sobre(QEvent::MouseMove, QPointF(10, 100), ln->mapToGlobal(QPointF(10, 100)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ln, &sobre);
    EXPECT_EQ(ui.estado, leyenda::TextoPosicionLeyenda(x, y));
    // Rules out a match between two empty texts.
    EXPECT_NE(ui.estado.find(" , "), std::string::npos);

    // The element legend has no such handler.
    ui.estado.clear();
    KORBA::VentanasKorba().MuestraLeyendaElementos();
    QMouseEvent sobreElementos(QEvent::MouseMove, QPointF(10, 100),
                               LeyendaElementos()->mapToGlobal(QPointF(10, 100)), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
    QApplication::sendEvent(LeyendaElementos(), &sobreElementos);
    EXPECT_TRUE(ui.estado.empty());
}
