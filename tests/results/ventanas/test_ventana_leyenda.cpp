/*
 * Drives the legend dialog and the floating node legend as a user would, against a live network of
 * three junctions. The fixture rebuilds network, program state and legend, has the automatic
 * ranges computed, and counts map redraws through the DibujaMapa hook. Bounds typed in the dialog
 * reach the network when accepted, and the floating legend then shows them. The visibility flags
 * record whether a closed window should return at the next redraw.
 */
#include "Enganches.h"
#include "KORBA.h"
#include "RangosRed.h"
#include "UiGuion.h"
#include "VentanaLeyenda.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace ombrex;
using namespace ombrex::Resuls;

namespace {

// QApplication keeps references to argc and argv for its whole life, so they are static like the
// application itself.
QApplication& App() {
    static int argc = 1;
    static char nombre[] = "test_ventana_leyenda";
    static char* argv[] = {nombre, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The live network: three junctions at 12, 30 and 47 m with results valid,
// the legend as a newly opened network leaves it, the windows wired.
struct LeyendaEnPrograma : ::testing::Test {
    int dibujos = 0;
    void SetUp() override {
        App();
        Red& r = red();
        r = Red{};
        r.NodosUnion.Redimensiona(3);
        r.NumNodosUnion = 3;
        const float p[] = {12, 30, 47};
        for (int i = 1; i <= 3; ++i) {
            r.NodosUnion[i].Cota = 100;
            // Pressure is head minus elevation, so heads of 112, 130 and 147 over 100 give 12, 30
            // and 47. Junctions count from 1 and p from 0.
            r.NodosUnion[i].AlturaPiezomCalc = 100 + p[i - 1];
        }
        estado() = EstadoPrograma{};
        estado().ModoResultados = 1;
        leyenda::Leyenda() = leyenda::EstadoLeyenda{};
        leyenda::FormularioColores() = leyenda::FormularioLeyenda{};
        leyenda::ActivaLeyendaRedNueva(r, leyenda::Leyenda());
        // Comes after the junction heads and results mode are set, because the bounds derive from
        // them: here they run from 12 to 47.
        leyenda::CalculaRangosAutomaticos(r, leyenda::Leyenda(), estado());
        KORBA::VisibilidadVentanas() = KORBA::Visibilidad{};
        ConectaLeyenda(nullptr, nullptr, nullptr);
        Ganchos().DibujaMapa = [this] { ++dibujos; };
    }
    // DibujaMapa holds a pointer to this fixture and the hooks outlive it, so it must be cleared
    // here.
    void TearDown() override {
        Leyenda()->close();
        LeyendaNodos()->close();
        LeyendaElementos()->close();
        Ganchos().DibujaMapa = nullptr;
        Ganchos().CierraVentanasResultados = nullptr;
    }
    // setText alone does not emit textEdited, which Qt reserves for typing, so the signal is sent
    // by hand.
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
    EXPECT_EQ(d->Limite(false, 0)->text(), "12,0");
    EXPECT_EQ(d->Limite(false, 5)->text(), "47,0");
    EXPECT_TRUE(d->Limite(false, 0)->isReadOnly());

    d->Manual(false)->click();
    EXPECT_FALSE(d->Limite(false, 0)->isReadOnly());
    const char* textos[] = {"0", "10", "20", "30", "40", "50"};
    for (int i = 0; i < 6; ++i)
        Escribe(d->Limite(false, i), textos[i]);
    d->BotonAceptar()->click();
    // The row is the bound's position, so the second value typed, 10, lands in row 1; row
    // FilaAutomatico holds 0 once the bounds are manual.
    EXPECT_EQ(red().RangosNodos[1][leyenda::Presion], 10);
    EXPECT_EQ(red().RangosNodos[leyenda::FilaAutomatico][leyenda::Presion], 0);
    EXPECT_EQ(dibujos, 1);

    KORBA::VentanasKorba().MuestraLeyendaNodos();
    LeyendaFlotante* ln = LeyendaNodos();
    ASSERT_TRUE(ln->isVisible());
    EXPECT_EQ(ln->Titulo()->text(), "\nPresión (m)");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ln->Texto(i)->text(), d->Limite(false, i)->text());
    EXPECT_TRUE(KORBA::VisibilidadVentanas().LeyendaNodosVisible);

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
    // Copied before the bad entry to show that one faulty bound keeps the whole set from being
    // stored, valid bounds included.
    const auto antes = red().RangosElementos;
    Escribe(d->Limite(true, 2), "abc");
    UiGuion ui;
    d->BotonAceptar()->click();
    EXPECT_EQ(ui.Ultimo(), "Número no válido");
    EXPECT_EQ(d->Limite(true, 2)->styleSheet(), "color: red");
    EXPECT_EQ(red().RangosElementos, antes);
    EXPECT_EQ(dibujos, 0);
    Escribe(d->Limite(true, 2), "1");
    EXPECT_TRUE(d->Limite(true, 2)->styleSheet().isEmpty());
}

TEST_F(LeyendaEnPrograma, TheProgramClosesTheDialogWithTheOtherResultWindowsAndItComesBack) {
    KORBA::VentanasKorba().MuestraLeyenda();
    ASSERT_TRUE(leyenda::Leyenda().LeyendaVisible);
    LlamaGancho(Ganchos().CierraVentanasResultados);
    EXPECT_FALSE(Leyenda()->isVisible());
    EXPECT_FALSE(leyenda::Leyenda().LeyendaCargada);
    EXPECT_TRUE(KORBA::VisibilidadVentanas().LeyendaVisible); // shown again by the next redraw
    // The user's "Cancelar" is final.
    KORBA::VentanasKorba().MuestraLeyenda();
    // Takes the last button among the dialog's children as "Cancelar", so a button created after
    // it in the dialog would be clicked instead.
    Leyenda()->findChildren<QPushButton*>().back()->click();
    EXPECT_FALSE(Leyenda()->isVisible());
    EXPECT_FALSE(KORBA::VisibilidadVentanas().LeyendaVisible);
}
