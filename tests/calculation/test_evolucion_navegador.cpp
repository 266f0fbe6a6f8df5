// The saved-state browser over the states of a run through the stand-in step.
#include "Enganches.h"
#include "EstadoLeyenda.h"
#include "EvolucionPrueba.h"
#include "NavegadorEstados.h"
#include "UiGuion.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

class Navegador : public PruebaEvolucion {
  protected:
    // A run of n instants; the pond's level after instant k is 4 + 0,3 k.
    void Ejecuta(int n, const std::function<void()>& antes = {}) {
        RedBasica();
        if (antes) antes();
        Intervalos(n);
        Temporal::Ventanas().MuestraEstados = [this](int e) { nav.AbreEvolucion(e); };
        ASSERT_TRUE(evolu().Ejecutar());
    }
    int Mostrado() const { return static_cast<int>(std::lround((red().Balsas[1].NivActual - 4.0f) / 0.3f)); }
    NavegadorEstados nav;
};

TEST_F(Navegador, OpensOnTheFirstStateAndMoves) {
    UiGuion ui;
    Ejecuta(5);
    EXPECT_EQ(Mostrado(), 1);
    EXPECT_EQ(nav.Mens, "Estado de la red a las 01:00:00");
    EXPECT_TRUE(nav.SliderActivo);
    EXPECT_EQ(nav.SliderMax, 5);
    // Hooks whose windows are not there yet leave their buttons disabled.
    EXPECT_FALSE(nav.ExportarActivo);
    EXPECT_FALSE(nav.TablaActivo);
    nav.Siguiente();
    nav.Siguiente();
    EXPECT_EQ(Mostrado(), 3);
    EXPECT_EQ(nav.Text1, "3");
    EXPECT_EQ(nav.Slider, 3);
    EXPECT_EQ(nav.Mens, "Estado de la red a las 03:00:00");
    nav.Ultimo();
    EXPECT_EQ(Mostrado(), 5);
    nav.Siguiente(); // past the end: beep, stays at the last
    EXPECT_EQ(ui.pitidos, 1);
    EXPECT_EQ(nav.Text1, "5");
    EXPECT_EQ(Mostrado(), 5);
    nav.Primero();
    nav.Anterior(); // before the start: beep, state 1
    EXPECT_EQ(ui.pitidos, 2);
    EXPECT_EQ(nav.Text1, "1");
    EXPECT_EQ(Mostrado(), 1);
    nav.SueltaDeslizador(4);
    EXPECT_EQ(Mostrado(), 4);
    EXPECT_EQ(nav.Text1, "4");
    nav.ArrastraDeslizador(2);
    EXPECT_EQ(Mostrado(), 2);
}

TEST_F(Navegador, InvalidNumbersBeepAndShowTheFirstState) {
    UiGuion ui;
    Ejecuta(5);
    for (const char* t : {"0", "2,5", "tres", "6"}) {
        nav.EscribeTexto("3");
        EXPECT_EQ(Mostrado(), 3);
        const int antes = ui.pitidos;
        nav.EscribeTexto(t);
        EXPECT_EQ(ui.pitidos, antes + 1) << t;
        EXPECT_EQ(nav.Text1, "1") << t;
        EXPECT_EQ(Mostrado(), 1) << t;
    }
}

TEST_F(Navegador, PlayPauseAndStop) {
    UiGuion ui;
    Ejecuta(4);
    nav.Play();
    EXPECT_TRUE(nav.TemporizadorActivo);
    EXPECT_FALSE(nav.PlayActivo);
    nav.Tick();
    nav.Tick();
    EXPECT_EQ(Mostrado(), 2);
    nav.Pausa();
    EXPECT_FALSE(nav.TemporizadorActivo);
    EXPECT_TRUE(nav.PlayActivo && nav.StopActivo && !nav.PausaActivo);
    nav.Play(); // continues
    nav.Tick();
    EXPECT_EQ(Mostrado(), 3);
    nav.Tick();
    EXPECT_EQ(Mostrado(), 4);
    EXPECT_TRUE(nav.TemporizadorActivo);
    nav.Tick(); // one tick after the last: stops silently
    EXPECT_FALSE(nav.TemporizadorActivo);
    EXPECT_TRUE(nav.PlayActivo);
    EXPECT_EQ(ui.pitidos, 0);
    nav.Play();
    nav.Tick();
    nav.Tick();
    nav.Stop();
    EXPECT_EQ(Mostrado(), 1);
    nav.Play(); // after stop: from the start
    nav.Tick();
    EXPECT_EQ(Mostrado(), 1);
    nav.Siguiente(); // any move stops the timer
    EXPECT_FALSE(nav.TemporizadorActivo);
}

TEST_F(Navegador, SingleInstantAndCriticalCases) {
    UiGuion ui;
    RedBasica();
    Intervalos(2);
    ASSERT_TRUE(evolu().Ejecutar());
    nav.AbreEvolucion(1);
    EXPECT_FALSE(nav.SliderActivo);
    EXPECT_EQ(nav.SliderMax, 2);
    nav.Play();
    nav.Tick();
    EXPECT_EQ(Mostrado(), 1);
    nav.Tick();
    EXPECT_FALSE(nav.TemporizadorActivo);
    EXPECT_EQ(ui.pitidos, 0);

    // Critical cases: play stops with a beep right after the last.
    NavegadorEstados criticos;
    criticos.AbreCasosCriticos(2);
    criticos.Play();
    criticos.Tick();
    criticos.Tick();
    EXPECT_FALSE(criticos.TemporizadorActivo);
    EXPECT_EQ(ui.pitidos, 1);
    NavegadorEstados uno;
    uno.AbreCasosCriticos(1);
    EXPECT_FALSE(uno.SliderVisible);
    EXPECT_TRUE(uno.Label1Visible);
    EXPECT_FALSE(uno.ControlesActivos);
}

TEST_F(Navegador, ClosingPutsTheNetworkBackAndDropsTheResults) {
    UiGuion ui;
    Ejecuta(3, [] { red().Hidrantes[1].Demanda = 0.0f; }); // H1 closed before the run
    int redibujos = 0;
    Ganchos().DibujaMapa = [&] { ++redibujos; };
    bool botones = true;
    Temporal::Ventanas().BotonesResultados = [&](bool si) { botones = si; };
    nav.Siguiente();
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.01f);
    nav.Cierra();
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f); // as before the run
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_GE(redibujos, 2);
    EXPECT_FALSE(botones);
}

} // namespace

TEST_F(Navegador, SliderSetUpKeepsTheLegendTablesAndALoadedStateSettlesTheLegend) {
    UiGuion ui;
    std::vector<std::string> orden;
    bool visible = false;
    Ejecuta(3, [&] {
        Enganches& g = Ganchos();
        g.GuardaRangosLeyenda = [&] { orden.push_back("guarda"); };
        g.RestauraRangosLeyenda = [&] { orden.push_back("restaura"); };
        g.DibujaMapa = [&] { orden.push_back("dibuja"); };
        g.LeyendaVisible = [&] { return visible; };
        g.RangosAutoCaso = [&] { orden.push_back("auto"); };
    });
    // Kept and put back around the slider, before the first state is drawn;
    // outside the chained-draw view no side takes a state's own bounds.
    const auto guarda = std::find(orden.begin(), orden.end(), "guarda");
    ASSERT_NE(guarda, orden.end());
    ASSERT_NE(guarda + 1, orden.end());
    EXPECT_EQ(*(guarda + 1), "restaura");
    EXPECT_NE(std::find(guarda + 1, orden.end(), "dibuja"), orden.end());
    EXPECT_EQ(std::count(orden.begin(), orden.end(), "auto"), 0);
    EXPECT_EQ(nav.SliderMax, 3);
    // A hidden colour-code dialog is not shown again by a later view switch.
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    l.LeyendaVisible = true;
    orden.clear();
    nav.Siguiente();
    EXPECT_FALSE(l.LeyendaVisibleCaso);
    EXPECT_FALSE(l.LeyendaVisible);
    visible = true;
    l.LeyendaVisible = true;
    estado().VistaSorteoEncadenado = true;
    nav.Siguiente();
    estado().VistaSorteoEncadenado = false;
    EXPECT_TRUE(l.LeyendaVisibleCaso);
    EXPECT_TRUE(l.LeyendaVisible);
    // In the chained-draw view the "Auto" sides follow the state, after the redraw.
    EXPECT_EQ(orden, (std::vector<std::string>{"dibuja", "dibuja", "auto"}));
}
