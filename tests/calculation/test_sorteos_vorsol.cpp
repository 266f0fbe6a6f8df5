// A chained draw series on the example network through the real solver.
#include "BibliotecaVorsol.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedEjemplo.h"
#include "RedPrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

TEST(SorteosVorsol, TwoHundredPassesOfTheExampleNetwork) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    Entorno trabajo{"OMBREX_WORK_DIR", CarpetaPropia("sorteos_")};
    RedVacia(80);
    vorsol16::Descarga();
    AjustesSolver();
    ejemplo::ConstruyeRedEjemplo(red());
    sorteos::InstalaGanchos();
    sorteos::ReiniciaAleatorio();
    sorteos::EnlacesEncadenados() = {};
    int vistas = 0, casos = 0;
    sorteos::EnlacesEncadenados().VistaEstadisticas = [&] { ++vistas; };
    sorteos::EnlacesEncadenados().AbreCasosCriticos = [&] { ++casos; };
    leyenda::Leyenda() = leyenda::EstadoLeyenda{};
    Alarmas::EstadoAlarm() = {};
    Alarmas::EstadosRed() = {};
    auto& a = Alarmas::EstadoAlarm();
    a.Configuracion.Activa[Alarmas::VelocidadTubos] = 1;
    a.Configuracion.Minimo[Alarmas::VelocidadTubos] = 0.0f;
    a.Configuracion.Maximo[Alarmas::VelocidadTubos] = 2.05f;
    a.Formulario.GuardarCasosCriticos = true;

    const auto r = sorteos::EjecutaSeries({{100, 50}, {100, 50}}, {true, true});
    vorsol16::Descarga();
    ASSERT_TRUE(r.Terminada) << ui.Ultimo();
    const EstadoCalculo& e = EstadoCalc();
    const int alarmados = Alarmas::EstadosRed().NuAl;
    EXPECT_EQ(e.PasTot, 200);
    EXPECT_EQ(e.NumSorteosValidos + e.NumErroresCalculo + alarmados, 200);
    EXPECT_GT(e.NumSorteosValidos, 0);
    EXPECT_GT(alarmados, 0) << "the band should catch some passes";
    EXPECT_EQ(vistas, 1);
    // The statistics: a pipe's maximum velocity bounds its mean and minimum,
    // all within the band since only alarm-free passes count. (The example's
    // fastest pipe runs between 1,96 and 2,15 m/s over these scenarios.)
    const auto& t = red().Conducciones[1];
    EXPECT_LE(t.MinVelocidad, t.SumaVelocidad * 1.0001f);
    EXPECT_LE(t.SumaVelocidad, t.MaxVelocidad * 1.0001f);
    EXPECT_LE(t.MaxVelocidad, 2.05f);
    const auto& c = leyenda::Leyenda().ClasesSorteoVelocidad;
    EXPECT_LE(c[0][0], c[5][0]);
    // The critical cases browse: every saved pass reads back into the network.
    std::string titulo;
    for (int k = 1; k <= alarmados; ++k) {
        Red copia = red();
        ASSERT_TRUE(Alarmas::LeeEstado(k, copia, titulo)) << k;
        EXPECT_EQ(titulo.rfind("Pase ", 0), 0u) << titulo;
    }
    sorteos::EnlacesEncadenados() = {};
}

} // namespace
