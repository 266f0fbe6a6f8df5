// A chained draw series on the example network through the real solver.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedEjemplo.h"
#include "AbrePrueba.h"
#include "ArbolPrueba.h"
#include "RedPrueba.h"
#include "SeriePrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include "EstadoCalculo.h"
#include "Enganches.h"
#include "ParametrosCalculo.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

// The example network ready for draws with the real solver, the generator at
// its seed.
void EjemploParaSorteos() {
    RedVacia(80);
    vorsol16::Descarga();
    AjustesSolver();
    ejemplo::ConstruyeRedEjemplo(red());
    sorteos::InstalaGanchos();
    sorteos::ReiniciaAleatorio();
}

TEST(SorteosVorsol, TwoHundredPassesOfTheExampleNetwork) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"sorteos_"};
    EjemploParaSorteos();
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
    ASSERT_TRUE(r.Terminada) << ui.Ultimo() << " (pass " << EstadoCalc().PasTot << ", MS " << EstadoCalc().MS
                             << ", pump overrun " << EstadoCalc().BombaDesbordada << ")";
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

// A series packs the network once; every later pass rewrites what a draw and
// the last results change. After a real solve (which writes its results into
// the arrays) and a new draw, that must leave exactly the arrays a fresh
// packing of the same network gives, with the cold start and the warm one.
TEST(SorteosVorsol, AReusedPackingEqualsAFreshOneAfterEveryDraw) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"sorteos_paquete_"};
    EjemploParaSorteos();
    Alarmas::EstadoAlarm() = {};
    Alarmas::EstadosRed() = {};
    ASSERT_TRUE(Calculo::EmpaquetadoReutilizable());
    ArgumentosSolver& a = Argumentos();
    const auto arrays = [](const ArgumentosSolver& x) {
        return std::vector<const MatrizF*>{&x.NODOS,        &x.HIDR_REG,  &x.LOS_TUBOS,  &x.LAS_BOMBAS,
                                           &x.LAS_VALVULAS, &x.LOS_ELESK, &x.LOS_MELESD, &x.LOS_MELESR,
                                           &x.LOS_CRUTA,    &x.NODOS_CR,  &x.ELEM_CR,    &x.PSING};
    };
    for (const bool tibio : {false, true}) {
        Opciones().Recalcular = tibio;
        estado().ModoCalculo = 1;
        const Calculo::SerieEmpaquetada serie;
        Calculo::CalculaRegimenPermanente();
        ASSERT_GE(EstadoCalc().MS, 0);
        ASSERT_TRUE(a.PaqueteDeSerie) << "the first pass of a series keeps its packing";
        for (int pase = 1; pase <= 12; ++pase) {
            sorteos::SorteoHomogeneo(red(), 50, true);
            // The emitters' losses are in the pipes while the calculation packs.
            {
                const ApoyoEmisores::Guarda emisores;
                Calculo::PreparaParametros();
                a.PARAM_A[6] = tibio ? 0 : 1;
                Calculo::ActualizaEmpaquetado(tibio);
                const ArgumentosSolver reutilizado = a;
                if (tibio)
                    Calculo::EmpaquetaNodosRecalculo();
                else
                    Calculo::EmpaquetaNodos();
                Calculo::DimensionaPerdidasSingulares();
                Calculo::EmpaquetaElementos();
                const auto r = arrays(reutilizado), f = arrays(a);
                for (std::size_t k = 0; k < r.size(); ++k)
                    EXPECT_EQ(*r[k], *f[k])
                        << "array " << k << ", pass " << pase << (tibio ? ", warm" : ", cold");
                EXPECT_EQ(reutilizado.Numeracion, a.Numeracion);
                EXPECT_EQ(reutilizado.DIMPSING, a.DIMPSING);
                EXPECT_GT(red().NumValvulasRegulacion * red().NumEmisores, 0)
                    << "the example has valves and emitters";
            }
            // The next pass solves over this packing and leaves its results in it.
            estado().ModoCalculo = 1;
            Calculo::CalculaRegimenPermanente();
            ASSERT_GE(EstadoCalc().MS, 0) << ui.Ultimo();
        }
    }
    EXPECT_FALSE(a.SerieEnCurso);
    EXPECT_FALSE(a.PaqueteDeSerie);
    Opciones().Recalcular = false;
    vorsol16::Descarga();
}

// A series over a network of more than 32 767 nodes: every pass calculates,
// and the statistics come from all of them.
TEST(SorteosVorsol, ASeriesOverMoreThan32767NodesCalculatesEveryPass) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"sorteos_arbol_"};
    Arbol();
    vorsol16::Descarga();
    AjustesSolver();
    sorteos::InstalaGanchos();
    sorteos::ReiniciaAleatorio();
    sorteos::EnlacesEncadenados() = {};
    leyenda::Leyenda() = leyenda::EstadoLeyenda{};
    Alarmas::EstadoAlarm() = {};
    Alarmas::EstadosRed() = {};
    const auto r = sorteos::EjecutaSeries({{2, 50}}, {true, false});
    vorsol16::Descarga();
    ASSERT_TRUE(r.Terminada) << ui.Ultimo();
    EXPECT_EQ(EstadoCalc().PasTot, 2);
    EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0) << ui.Ultimo();
    EXPECT_EQ(EstadoCalc().NumSorteosValidos, 2);
    EXPECT_NE(ui.Ultimo(), "Todos los casos han dado error");
    sorteos::EnlacesEncadenados() = {};
}

// Draw series of the three ponds, every hydrant and consumer drawable at its
// own demand: their hydrants, short of their demand in many passes, stand on
// their law, and no pass is refused by the check. The generator's seed comes
// from OMBREX_SEMILLA_SORTEOS_BALSAS (the program's own sequence without it).
TEST(SorteosVorsol, EveryDrawOfThreePondsIsCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"sorteos_balsas_"};
    ASSERT_TRUE(AbreCalculo("tres-balsas.red", ui));
    vorsol16::Descarga();
    Red& r = red();
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        r.Hidrantes[i].DemandaAnterior = r.Hidrantes[i].Demanda;
        r.Hidrantes[i].Probabilidad = 0.5f;
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        r.NodosConsumoConocido[i].DemandaAnterior = r.NodosConsumoConocido[i].Demanda;
        r.NodosConsumoConocido[i].Probabilidad = 0.5f;
    }
    std::mt19937 azar;
    if (const char* semilla = std::getenv("OMBREX_SEMILLA_SORTEOS_BALSAS")) {
        azar.seed(static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)));
        sorteos::EstableceFuenteAleatoria([&] { return static_cast<float>(azar() >> 8) * (1.0f / 16777216.0f); });
    }
    PreparaSerie();
    int rechazos = 0;
    Ganchos().AnadeListadoAlarmas = [&](const std::string& linea) {
        if (linea.find(": El cálculo no es válido:") == std::string::npos) return;
        ++rechazos;
        ADD_FAILURE() << linea;
    };
    for (const bool tibio : {false, true}) {
        Opciones().Recalcular = tibio;
        const auto s = sorteos::EjecutaSeries({{100, 50}, {100, 80}}, {});
        EXPECT_TRUE(s.Terminada) << ui.Ultimo();
        std::printf("three ponds, %s: passes %d, valid %d, failed %d, refused by the check %d\n",
                    tibio ? "warm" : "cold", EstadoCalc().PasTot, EstadoCalc().NumSorteosValidos,
                    EstadoCalc().NumErroresCalculo, rechazos);
        rechazos = 0;
    }
    Opciones().Recalcular = false;
    Ganchos().AnadeListadoAlarmas = {};
    sorteos::EstableceFuenteAleatoria({});
    sorteos::EnlacesEncadenados() = {};
    vorsol16::Descarga();
}

} // namespace
