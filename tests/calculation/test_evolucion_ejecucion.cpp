// The extended-period run over a stand-in solver step: the run dialog, the
// loop and its stops, the pattern and the rules, the saved states and what a
// run puts back.
#include "ConfiguracionAlarmas.h"
#include "EvolucionPrueba.h"
#include "FicheroSeguro.h"
#include "TiempoEvolucion.h"
#include "UiGuion.h"

#include <cmath>
#include <cstring>
#include <fstream>

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

std::size_t Tamano(const std::filesystem::path& p) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(p, ec);
    return ec ? 0 : static_cast<std::size_t>(n);
}

bool Dijo(const UiGuion& ui, const std::string& texto) {
    for (const auto& d : ui.dichos)
        if (d.texto.find(texto) != std::string::npos) return true;
    return false;
}

// ---------------------------------------------------------------- run dialog

TEST_F(PruebaEvolucion, IntervalsFromTotalTimeAndFromTheSlider) {
    UiGuion ui;
    DialogoEvolucion& ev = evolu();
    ev.Text1 = {"1", "1"};
    ev.Unids = {4, 3}; // 1 día, 1 hora
    ASSERT_TRUE(ev.PonInterEvo());
    EXPECT_EQ(ev.NumIntT, 24);
    EXPECT_EQ(ev.NumInt, 24);
    EXPECT_EQ(ev.TInt, 3600.0f);

    ev.Text1 = {"90", "1"};
    ev.Unids = {1, 3}; // 90 minutos, 1 hora
    ASSERT_TRUE(ev.PonInterEvo());
    EXPECT_EQ(ev.NumInt, 1);
    EXPECT_FALSE(ev.Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "El número de intervalos ha de ser mayor que 1");

    ev.CambiaDeslizador(10, false);
    ev.Text1 = {"1", "1"};
    ev.Unids = {5, 3}; // 1 semana, 1 hora: 168 > 100
    EXPECT_FALSE(ev.PonInterEvo());
    EXPECT_EQ(ui.Ultimo(),
              "Para esta simulación son necesarios 168 intervalos\n\ry el número máximo está limitado a 100");
    EXPECT_EQ(ev.NumInt, 10);

    ev.Op1 = false;
    ev.Op2 = true;
    ev.Text1 = {"", "15"};
    ev.Unids = {3, 1}; // total in hours, 15 minutes
    ev.CambiaDeslizador(48, false);
    EXPECT_EQ(ev.Text1[0], "12,000");
    EXPECT_EQ(ev.Label1, "48");

    for (const auto& [t, u, m] : {std::tuple{"0", "1", "Amplitud del intervalo no válida"},
                                  std::tuple{"x", "1", "Amplitud del intervalo no válida"}}) {
        ev.Text1[1] = t;
        EXPECT_FALSE(ev.PonInterEvo());
        EXPECT_EQ(ui.Ultimo(), m);
        (void)u;
    }
    ev.Op1 = true;
    ev.Op2 = false;
    ev.Text1 = {"-2", "1"};
    EXPECT_FALSE(ev.PonInterEvo());
    EXPECT_EQ(ui.Ultimo(), "Tiempo total no válido");
}

TEST_F(PruebaEvolucion, StartHour) {
    UiGuion ui;
    DialogoEvolucion& ev = evolu();
    ev.HI = {"24", "0"};
    EXPECT_TRUE(ev.ValeHoraInicial());
    EXPECT_EQ(ev.HIni, 24);
    ev.HI = {"8", "30"};
    EXPECT_TRUE(ev.ValeHoraInicial());
    EXPECT_EQ(ev.Mini, 30);
    for (const auto& [h, m] :
         {std::pair{"24", "1"}, {"25", "0"}, {"-1", "0"}, {"7.5", "0"}, {"", "0"}, {"1", "60"}}) {
        ev.HI = {h, m};
        ui.dichos.clear();
        EXPECT_FALSE(ev.ValeHoraInicial()) << h << ":" << m;
        EXPECT_EQ(ui.Ultimo(), "Hora de inicio no válida");
    }
    EXPECT_EQ(ev.HIni, 8);
}

TEST_F(PruebaEvolucion, RefusalsChangeNothing) {
    UiGuion ui;
    RedBasica();
    evolu().CambiaDeslizador(5, false);
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "El Patrón de Evolución Temporal no ha sido configurado.");

    Intervalos(5);
    // Rows that no longer match the network.
    Hidrante("H2", 90.0f, 0.01f);
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "El Patrón de Evolución Temporal tiene 3 filas y la red 4 nodos de consumo "
                           "conocido, hidrantes y bombas.");
    red().NumHidrantes = 1;
    // A pattern narrower than the run.
    evolu().CambiaDeslizador(8, false);
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "El Patrón de Evolución Temporal tiene 5 intervalos y la simulación 8.");
    evolu().CambiaDeslizador(5, false);
    // A pond without wall slope, or with a negative section.
    red().Balsas[1].Pendiente = 0;
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "La pendiente debe ser mayor de 0º y menor de 90º\nBalsa P1");
    red().Balsas[1].Pendiente = 90;
    EXPECT_FALSE(evolu().Ejecutar());
    red().Balsas[1].Pendiente = 45;
    red().Balsas[1].Sección = -1;
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "Sección no válida\nBalsa P1");
    red().Balsas[1].Sección = 100;
    // An initial level below the pond's bottom (a file may hold one; the
    // pond's window refuses it): once run, its levels stood below the bottom.
    red().Balsas[1].NivInicial = red().Balsas[1].NivActual = -0.5f;
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_EQ(ui.Ultimo(), "Niv.Inic: Número no válido\nBalsa P1");
    red().Balsas[1].NivInicial = red().Balsas[1].NivActual = 4.0f;
    // Without the step library nothing changes either.
    draliv::SustituyeDraliv(nullptr);
    draliv::Descarga();
    Entorno sinBibliotecas("OMBREX_LIB_DIR", (carpeta_ / "nada").string());
    red().Hidrantes[1].Demanda = 0.0f;
    EXPECT_FALSE(evolu().Ejecutar());
    EXPECT_NE(ui.Ultimo().find("draliv"), std::string::npos);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f);
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(Falso().llamadas, 0);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "dfg251.tmp"));
}

TEST_F(PruebaEvolucion, InverseDesignAndDripLateralsAreRefused) {
    UiGuion ui;
    RedBasica();
    EXPECT_TRUE(Temporal::IniciaEvolucionTemporal());
    red().NumNodosSinCondicion = 1;
    EXPECT_FALSE(Temporal::IniciaEvolucionTemporal());
    EXPECT_EQ(ui.Ultimo(), "No es posible efectuar evolución temporal en redes con diseño inverso");
    red().NumNodosSinCondicion = 0;
    Gotero("G1", T::NodoUnion, 1, T::Balsa, 1, 2);
    EXPECT_FALSE(Temporal::IniciaEvolucionTemporal());
    EXPECT_EQ(ui.Ultimo(),
              "No es posible efectuar evolución temporal en redes con elementos de consumo en ruta");
}

// ---------------------------------------------------------------- the loop

TEST_F(PruebaEvolucion, CompleteRunSavesEveryInstant) {
    UiGuion ui;
    RedBasica();
    Intervalos(24);
    int mostrados = 0;
    Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
    // A longer Casos.tmp of an earlier run.
    ASSERT_TRUE(EscribeFicheroSeguro(carpeta_ / "Casos.tmp", std::string(500, 'x')));
    std::ofstream(carpeta_ / "aislados.txt") << "N1";
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 24);
    EXPECT_EQ(mostrados, 24);
    EXPECT_EQ(Alarmas::EstadosRed().NuAl, 24);
    EXPECT_EQ(Tamano(carpeta_ / "Casos.tmp"), 98u);
    EXPECT_FALSE(std::filesystem::exists(carpeta_ / "aislados.txt"));
    const auto largo = Alarmas::LongitudRegistro(red());
    EXPECT_EQ(Tamano(carpeta_ / "dfg251.tmp"), static_cast<std::size_t>(24 * largo));
    std::string casos;
    ASSERT_TRUE(LeeFicheroEntero(carpeta_ / "Casos.tmp", casos));
    EXPECT_EQ(casos.substr(0, 2), std::string("\x18\0", 2));
    std::int32_t tercero;
    std::memcpy(&tercero, casos.data() + 2 + 2 * 4, 4);
    EXPECT_EQ(tercero, 2 * largo);
    EXPECT_EQ(estado().ModoResultados, 1);
    EXPECT_EQ(estado().TipoResultados, 2);
    EXPECT_TRUE(estado().EvolucionEnCurso);
    // Each instant's level is stored; state 3 after three rises.
    ASSERT_TRUE(Alarmas::LeeCasoMalo(3));
    EXPECT_NEAR(red().Balsas[1].NivActual, 4.9f, 1e-4f);
    EXPECT_EQ(Alarmas::EstadosRed().TituloMostrado, "Estado de la red a las 03:00:00");
    EXPECT_EQ(estado().ModoCalculo, 0);
    ASSERT_TRUE(Alarmas::LeeCasoMalo(1));
    EXPECT_NEAR(red().Balsas[1].NivActual, 4.3f, 1e-4f);
    EXPECT_EQ(Alarmas::EstadosRed().TituloMostrado, "Estado de la red a las 01:00:00");
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
}

TEST_F(PruebaEvolucion, ExtendedPeriodArgumentLayout) {
    UiGuion ui;
    RedBasica();
    Intervalos(2);
    ASSERT_TRUE(evolu().Ejecutar());
    // Junction, reservoir, known consumption in NODOS; pond and hydrant after.
    EXPECT_EQ(Falso().numNodos[0], 3);
    EXPECT_EQ(Falso().numBalsas[0], 1);
    EXPECT_EQ(Falso().columnasHidr[0], 8);
    EXPECT_EQ(Argumentos().NumeracionNodos(T::Balsa, 1), 4);
    EXPECT_EQ(Argumentos().NumeracionNodos(T::Hidrante, 1), 5);
    EXPECT_EQ(Argumentos().NODOS.Columnas(), 4);
    EXPECT_NEAR(Temporal::Evolucion().BALSAS(1, 4), 1.0f, 1e-6f);
    EXPECT_NEAR(Temporal::Evolucion().BALSAS(1, 5), 120.0f - std::sqrt(100.0f / 3.14159265f), 1e-4f);
    EXPECT_EQ(Argumentos().ModoNumeracion, 2);
}

TEST_F(PruebaEvolucion, NetworkWithoutPondsOrHydrants) {
    UiGuion ui;
    const int e = Embalse("E1", 100.0f);
    const int n = Union("N1", 50.0f);
    const int c = ConsumoConocido("C1", 40.0f, 0.01f);
    red().NodosConsumoConocido[c].DemandaAnterior = 0.01f;
    Tubo("T1", T::Embalse, e, T::NodoUnion, n);
    Tubo("T2", T::NodoUnion, n, T::NodoConsumoConocido, c);
    Intervalos(3);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().numBalsas[0], 0);
    EXPECT_EQ(Falso().filasBalsas[0], 1);
    EXPECT_EQ(Falso().filasHidr[0], 1);
    EXPECT_EQ(Argumentos().HIDR_REG(1, 7), 7.0f);
}

TEST_F(PruebaEvolucion, PondsOnlyRunWithoutPattern) {
    UiGuion ui;
    const int p = Balsa("P1", 100.0f, 3.0f);
    const int n = Union("N1", 50.0f);
    Tubo("T1", T::Balsa, p, T::NodoUnion, n);
    evolu().CambiaDeslizador(4, false);
    ASSERT_TRUE(evolu().Ejecutar()) << ui.Ultimo();
    EXPECT_EQ(Falso().llamadas, 4);
}

TEST_F(PruebaEvolucion, SolverErrorAtTheFirstInstant) {
    UiGuion ui;
    RedBasica();
    Intervalos(24);
    // The cold start and, with no answer before it to fall back on, the
    // start made again that may close the reducing valves: both fail.
    Falso().ms[1] = Falso().ms[2] = -23;
    red().Hidrantes[1].Demanda = 0.0f; // closed before the run
    bool mostrado = false;
    Temporal::Ventanas().MuestraEstados = [&](int) { mostrado = true; };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_FALSE(mostrado);
    ASSERT_GE(Falso().arranques.size(), 2u);
    EXPECT_EQ(Falso().arranques[0], 1);
    EXPECT_EQ(Falso().arranques[1], 2);
    ASSERT_GE(ui.dichos.size(), 2u);
    EXPECT_EQ(ui.dichos.back().texto, "No se ha completado con éxito la evolución");
    EXPECT_EQ(ui.dichos.back().titulo, "Instante 1");
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f);
}

// An instant the step calls a success but that leaves an element off its
// law (the stand-in's values keep none) is refused with the element's name
// and never stored: the run ends before it.
TEST_F(PruebaEvolucion, AnInstantOffItsLawIsRefusedAndNotStored) {
    UiGuion ui;
    RedBasica();
    Intervalos(24);
    Autocomprobacion::Activa() = true;
    bool mostrado = false;
    Temporal::Ventanas().MuestraEstados = [&](int) { mostrado = true; };
    ASSERT_TRUE(evolu().Ejecutar());
    // T1 ends at the pond, whose head its solution used is not in the step's
    // arrays: the pump before it is the first judged off its law.
    EXPECT_TRUE(Dijo(ui, "El cálculo no es válido: la bomba B1 queda fuera de su ley de funcionamiento."))
        << ui.Ultimo();
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(ui.dichos.back().texto, "No se ha completado con éxito la evolución");
    EXPECT_EQ(Tamano(carpeta_ / "dfg251.tmp"), 0u);
    EXPECT_EQ(estado().ModoResultados, 0);
}

TEST_F(PruebaEvolucion, SolverErrorAtInstantFiveOffersFourStates) {
    UiGuion ui;
    RedBasica();
    Intervalos(24);
    // Instant 5's cold start and the one made again (no valve: no earlier
    // answer to start from) both fail.
    Falso().ms[5] = Falso().ms[6] = -23;
    int mostrados = 0;
    Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_TRUE(Dijo(ui, "Sólo se han completado 4 pases de los 24 necesarios."));
    EXPECT_EQ(mostrados, 4);
    EXPECT_EQ(Temporal::Evolucion().PasesReales, 4);
    // Instant 5 was not saved.
    EXPECT_EQ(Tamano(carpeta_ / "dfg251.tmp"),
              static_cast<std::size_t>(4 * Alarmas::LongitudRegistro(red())));
    EXPECT_EQ(Alarmas::EstadosRed().PosicionesEstados[5], 0);

    // Declining the partial run drops everything.
    SetUp();
    RedBasica();
    Intervalos(24);
    // Instant 5's cold start and the one made again (no valve: no earlier
    // answer to start from) both fail.
    Falso().ms[5] = Falso().ms[6] = -23;
    ui.respuestas.push_back(Respuesta::No);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_FALSE(estado().EvolucionEnCurso);
}

// A pond's level that disagrees with the water the step says entered or left
// it is never a result: the run stops before that instant is saved. Within
// the volume of 1 mm over its water (some 0,25 m³ here) the instant is kept.
TEST_F(PruebaEvolucion, APondLevelApartFromItsWaterStopsTheRunUnsaved) {
    const struct {
        float descuadre; // m³ at instant 5
        int estados;
    } casos[] = {{0.1f, 24}, {30.0f, 4}, {-30.0f, 4}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.descuadre);
        SetUp();
        UiGuion ui;
        RedBasica();
        Intervalos(24);
        Falso().descuadre[5] = c.descuadre;
        int mostrados = 0;
        Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
        ASSERT_TRUE(evolu().Ejecutar());
        EXPECT_EQ(mostrados, c.estados);
        const std::string aviso = "El nivel de la balsa P1 no cuadra con el agua que ha entrado o salido de ella en "
                                  "el instante 5. El instante no se guarda y la evolución se detiene.";
        EXPECT_EQ(Dijo(ui, aviso), c.estados == 4) << ui.Ultimo();
        if (c.estados == 4) {
            EXPECT_TRUE(Dijo(ui, "Sólo se han completado 4 pases de los 24 necesarios."));
            EXPECT_EQ(Alarmas::EstadosRed().PosicionesEstados[5], 0);
        }
    }
}

TEST_F(PruebaEvolucion, StopButton) {
    UiGuion ui;
    RedBasica();
    Intervalos(10);
    // Pressed while instant 4 is being computed: the loop stops after it.
    Temporal::Ventanas().Progreso = [&](int k, int) {
        if (k == 4) Temporal::PulsaCancelar();
    };
    int mostrados = 0;
    Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 4);
    EXPECT_TRUE(Dijo(ui, "Sólo se han completado 3 pases de los 10 necesarios."));
    EXPECT_EQ(mostrados, 3);

    // Once the last instant is under way it does nothing.
    SetUp();
    RedBasica();
    Intervalos(10);
    Temporal::Ventanas().Progreso = [&](int k, int) {
        if (k == 10) Temporal::PulsaCancelar();
    };
    Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 10);
    EXPECT_EQ(mostrados, 10);

    // Through the user interface's stop request, between instants.
    SetUp();
    RedBasica();
    Intervalos(10);
    ui.detener = true;
    ui.dichos.clear();
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 1);
    EXPECT_EQ(ui.dichos.back().titulo, "Instante 1");
}

// A steady situation at instant k saves k and offers it with the others: at
// instant 1 the user sees that one state; at the last instant every pass was
// made, the last one shorter, and the question says so.
TEST_F(PruebaEvolucion, SteadySituationSavesTheInstantAndOffersIt) {
    const struct {
        int instante;
        const char* pregunta;
    } casos[] = {
        {6, "No se ha completado con éxito la evolución.\n\rSólo se han completado 6 pases de los 10 necesarios."
            "\n\r¿Desea ver la evolución de la red hasta este momento?"},
        {1, "No se ha completado con éxito la evolución.\n\rSólo se han completado 1 pases de los 10 necesarios."
            "\n\r¿Desea ver la evolución de la red hasta este momento?"},
        {10, "Se han completado los 10 pases, el último más corto que los demás.\n\r¿Desea ver la evolución de la "
             "red?"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.instante);
        SetUp();
        UiGuion ui;
        ui.respuestas.push_back(Respuesta::Si);
        RedBasica();
        Intervalos(10);
        Falso().acortaEn = c.instante;
        int mostrados = 0;
        Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
        ASSERT_TRUE(evolu().Ejecutar());
        EXPECT_TRUE(Dijo(ui, "Se ha alcanzado una situación estacionaria en el instante " +
                                 std::to_string(c.instante) + "."));
        EXPECT_TRUE(Dijo(ui, c.pregunta)) << ui.Ultimo();
        EXPECT_EQ(Tamano(carpeta_ / "dfg251.tmp"),
                  static_cast<std::size_t>(c.instante * Alarmas::LongitudRegistro(red())));
        EXPECT_EQ(mostrados, c.instante);
        EXPECT_EQ(Temporal::Evolucion().PasesReales, c.instante);
        // The instant's caption: the whole intervals before it and its own
        // half interval (the stand-in halves the step).
        ASSERT_TRUE(Alarmas::LeeCasoMalo(c.instante));
        EXPECT_EQ(Alarmas::EstadosRed().UltimoIntervalo, 1800.0f);
        EXPECT_EQ(Alarmas::EstadosRed().TituloMostrado,
                  Alarmas::AcumulaTiempoEjecucion(3600.0f * static_cast<float>(c.instante - 1) + 1800.0f, 1, 0, 0));
    }
}

TEST_F(PruebaEvolucion, AlarmAnswers) {
    UiGuion ui;
    RedBasica();
    Intervalos(10);
    int pruebas = 0;
    Ganchos().VerificaAlarmas = [&] { return ++pruebas == 3 ? 0 : 1; };
    ui.respuestas.push_back(Respuesta::No);
    int mostrados = 0;
    Temporal::Ventanas().MuestraEstados = [&](int n) { mostrados = n; };
    ASSERT_TRUE(evolu().Ejecutar());
    ASSERT_TRUE(Dijo(ui, "Ha saltado una alarma. ¿Desea continuar?"));
    EXPECT_EQ(Falso().llamadas, 3);
    EXPECT_EQ(mostrados, 2);

    // "Ignorar" goes on; an unchecked alarm box runs no test.
    SetUp();
    RedBasica();
    Intervalos(10);
    pruebas = 0;
    Ganchos().VerificaAlarmas = [&] { return ++pruebas, 0; };
    evolu().Igno = true;
    evolu().Avis = false;
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 10);
    EXPECT_EQ(pruebas, 10);
    SetUp();
    RedBasica();
    Intervalos(10);
    pruebas = 0;
    Ganchos().VerificaAlarmas = [&] { return ++pruebas, 0; };
    evolu().AaA = false;
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(pruebas, 0);
}

// Every instant's alarm test starts from counters sized for this network
// and all 0, whatever the previous instant or run left in them.
TEST_F(PruebaEvolucion, AlarmCountersStartEveryInstantAtZero) {
    UiGuion ui;
    RedBasica();
    Intervalos(3);
    evolu().Igno = true;
    evolu().Avis = false;
    auto& cuentas = Alarmas::EstadoAlarm().Infracciones;
    const auto antes = cuentas;
    cuentas.assign(2, 7);
    // 1 known-consumption node, 1 hydrant, 3 pipes and 1 pump.
    const std::vector<std::int32_t> ceros(6, 0);
    std::vector<std::vector<std::int32_t>> vistas;
    Ganchos().VerificaAlarmas = [&] {
        vistas.push_back(cuentas);
        if (!cuentas.empty()) cuentas[0] += 1; // this instant's breach
        return 0;
    };
    ASSERT_TRUE(evolu().Ejecutar());
    cuentas = antes;
    ASSERT_EQ(vistas.size(), 3u);
    for (const auto& v : vistas)
        EXPECT_EQ(v, ceros);
}

TEST_F(PruebaEvolucion, PondOutOfItsLimits) {
    UiGuion ui;
    RedBasica();
    red().Balsas[1].NivMax = 5.0f; // 4 + 0,3 k leaves it at instant 4
    Intervalos(10);
    evolu().AaA = false;
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 10);

    SetUp();
    RedBasica();
    red().Balsas[1].NivMax = 5.0f;
    Intervalos(10);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().llamadas, 4);
    EXPECT_TRUE(Dijo(ui, "El nivel de la balsa P1\n\r está fuera de sus límites"));
    EXPECT_EQ(Tamano(carpeta_ / "dfg251.tmp"),
              static_cast<std::size_t>(3 * Alarmas::LongitudRegistro(red())));
}

TEST_F(PruebaEvolucion, PumpEnergyCountsOnlyWhileItRuns) {
    UiGuion ui;
    RedBasica();
    red().Bombas[1].DatosCurva[8] = 20.0f; // 20 kW whatever the flow
    red().Bombas[1].Energia = 99.0f;
    Intervalos(4, 900.0f);
    patrones().PatronApertura(3, 2) = 0; // the pump stopped at interval 2
    ASSERT_TRUE(evolu().Ejecutar());
    const float esperada[] = {5.0f, 5.0f, 10.0f, 15.0f};
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
        EXPECT_FLOAT_EQ(red().Bombas[1].Energia, esperada[k - 1]) << k;
        EXPECT_EQ(red().Bombas[1].Potencia, k == 2 ? 0.0f : 20.0f) << k;
    }
}

TEST_F(PruebaEvolucion, PatternAndRulesDecideWhatIsOpen) {
    UiGuion ui;
    RedBasica();
    Intervalos(8);
    MatrizPatron& p = patrones().PatronApertura;
    for (int j = 1; j <= 8; ++j)
        p(1, j) = p(2, j) = 0; // C1 and H1 closed by the pattern
    Red& r = red();
    r.MaxConsignas = 25;
    r.Consignas.Redimensiona(25);
    r.TextosConsignas.Redimensiona(25);
    // Stop B1 while P1 is above 4,5 m; open H1 while it is above 5 m; a rule
    // naming p1 finds nothing.
    r.Consignas[1] = {0, 0, "B1", 0, "P1", 0, 1, 4.5f};
    r.Consignas[2] = {1, 2, "H1", 0, "P1", 0, 1, 5.0f};
    r.Consignas[3] = {1, 1, "C1", 0, "p1", 0, 1, 0.0f};
    r.NumConsignas = 3;
    Falso().subida = 0.25f; // 4,25  4,5  4,75  …
    ASSERT_TRUE(evolu().Ejecutar());
    // Levels after each instant: 4,25; 4,5 (equal: no stop); 4,75; then the
    // pump stays stopped while the level falls (4,65; 4,55; 4,45) and runs
    // again once it is back below 4,5.
    std::vector<float> marcha;
    for (const auto& c : Falso().columna12)
        marcha.push_back(c[0]);
    EXPECT_EQ(marcha, (std::vector<float>{1, 1, 1, 0, 0, 0, 1, 0}));
    // H1 opened by its rule only while the level is above 5 (never here), C1 never.
    for (int k = 1; k <= 8; ++k) {
        ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
        EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f) << k;
        EXPECT_EQ(red().NodosConsumoConocido[1].Demanda, 0.0f) << k;
    }
}

TEST_F(PruebaEvolucion, RuleOpensAHydrantThePatternKeepsClosedAndClosesPipes) {
    UiGuion ui;
    RedBasica();
    Intervalos(4);
    MatrizPatron& p = patrones().PatronApertura;
    for (int j = 1; j <= 4; ++j)
        p(2, j) = 0;
    Red& r = red();
    r.Consignas.Redimensiona(25);
    r.TextosConsignas.Redimensiona(25);
    r.Consignas[1] = {1, 2, "H1", 0, "P1", 0, 1, 4.4f}; // open H1 above 4,4 m
    r.Consignas[2] = {0, 3, "T3", 3, "N1", 1, 1, 0.0f}; // close T3 while N1 has pressure
    r.NumConsignas = 2;
    r.Conducciones[3].Cerrado = 0;
    ASSERT_TRUE(evolu().Ejecutar());
    const float demandas[] = {0.0f, 0.0f, 0.01f, 0.01f}; // levels 4.3, 4.6, 4.9
    for (int k = 1; k <= 4; ++k) {
        ASSERT_TRUE(Alarmas::LeeCasoMalo(k));
        EXPECT_EQ(red().Hidrantes[1].Demanda, demandas[k - 1]) << k;
        EXPECT_EQ(red().Conducciones[3].Cerrado, k == 1 ? 0 : 1) << k;
    }
    // The browser's close puts the closed flags and demands of before back.
    Temporal::CierraEstados();
    EXPECT_EQ(red().Conducciones[3].Cerrado, 0);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.01f);
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(estado().ModoResultados, 0);
}

TEST_F(PruebaEvolucion, InverseDesignGroupsAreClearedForTheRunAndPutBack) {
    UiGuion ui;
    RedBasica();
    red().Conducciones[1].GrupoDiseñoInverso = 2;
    red().Conducciones[2].GrupoDiseñoInverso = -1;
    Intervalos(3);
    int grupos = 0;
    Ganchos().VerificaAlarmas = [&] {
        for (int i = 1; i <= red().NumConducciones; ++i)
            grupos += red().Conducciones[i].GrupoDiseñoInverso != 0;
        return 1;
    };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(grupos, 0);
    EXPECT_EQ(red().Conducciones[1].GrupoDiseñoInverso, 2);
    EXPECT_EQ(red().Conducciones[2].GrupoDiseñoInverso, -1);
}

// With "Recalcular" an instant starts from the heads of the instant before;
// the first one of a network never calculated has none to start from (a
// head the records hold from no calculation of it is no start) and starts
// from the data.
TEST_F(PruebaEvolucion, RecalculationStartsFromTheLastHeads) {
    UiGuion ui;
    RedBasica();
    red().NodosUnion[1].AlturaPiezomCalc = 77.0f;
    Intervalos(2);
    Opciones().Recalcular = true;
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().primeraAltura[0], 100.0f);
    EXPECT_EQ(Falso().primeraAltura[1], 151.0f);
    SetUp();
    RedBasica();
    Intervalos(2);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().primeraAltura[1], 100.0f);
}

TEST_F(PruebaEvolucion, ArgumentDumpOnlyAtItsInstant) {
    UiGuion ui;
    RedBasica();
    Intervalos(5);
    evolu().PulsaEjecutar(true, std::string("3"));
    EXPECT_EQ(Falso().volcados, std::vector<int>{3});
    SetUp();
    RedBasica();
    Intervalos(5);
    EXPECT_FALSE(evolu().PulsaEjecutar(false));
    EXPECT_EQ(evolu().Terpin, 5);
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_EQ(Falso().volcados, std::vector<int>{5});
    for (const std::optional<std::string>& r :
         {std::optional<std::string>{}, std::optional<std::string>{"2,5"}}) {
        SetUp();
        RedBasica();
        Intervalos(5);
        EXPECT_TRUE(evolu().PulsaEjecutar(true, r));
        EXPECT_EQ(Falso().llamadas, 5);
        EXPECT_TRUE(Falso().volcados.empty());
    }
}

TEST_F(PruebaEvolucion, CopiesGoBackOntoTheirRecords) {
    UiGuion ui;
    RedBasica();
    Hidrante("H2", 90.0f, 0.02f);
    red().Hidrantes[2].DemandaAnterior = 0.02f;
    Tubo("T4", T::Balsa, 1, T::Hidrante, 2);
    red().Hidrantes[1].Demanda = 0.0f; // H1 closed before the run
    Intervalos(3);
    ASSERT_TRUE(evolu().Ejecutar());
    ASSERT_TRUE(Alarmas::LeeCasoMalo(2));
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.01f);
    // A save meanwhile sees the values of before the run.
    float guardada = -1;
    Temporal::ConValoresPrevios([&] { guardada = red().Hidrantes[1].Demanda; });
    EXPECT_EQ(guardada, 0.0f);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.01f);
    // H1 deleted while the states are shown: H2 moves to index 1 and keeps its own.
    red().Hidrantes[1] = red().Hidrantes[2];
    red().NumHidrantes = 1;
    // The user stores a demand for H2 meanwhile: that is what stays.
    red().Hidrantes[1].Demanda = 0.03f;
    Temporal::ActualizaCopias();
    Temporal::CierraEstados();
    EXPECT_EQ(red().Hidrantes[1].Id.Recortado(), "H2");
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.03f);
}

TEST_F(PruebaEvolucion, CasosFailureKeepsTheOldFileAndEndsClean) {
    UiGuion ui;
    RedBasica();
    Intervalos(3);
    std::filesystem::create_directories(carpeta_ / "Casos.tmp" / "dentro");
    red().Hidrantes[1].Demanda = 0.0f;
    bool mostrado = false;
    Temporal::Ventanas().MuestraEstados = [&](int) { mostrado = true; };
    ASSERT_TRUE(evolu().Ejecutar());
    EXPECT_FALSE(mostrado);
    EXPECT_NE(ui.Ultimo().find("No se pudo escribir el fichero " + (carpeta_ / "Casos.tmp").string()),
              std::string::npos);
    EXPECT_EQ(red().Hidrantes[1].Demanda, 0.0f);
    EXPECT_FALSE(estado().EvolucionEnCurso);
    EXPECT_EQ(estado().ModoResultados, 0);
    EXPECT_TRUE(std::filesystem::exists(carpeta_ / "Casos.tmp" / "dentro"));
}

TEST_F(PruebaEvolucion, StateOfAnotherNetworkIsRefused) {
    UiGuion ui;
    RedBasica();
    Intervalos(2);
    ASSERT_TRUE(evolu().Ejecutar());
    Union("N9", 0);
    const float antes = red().Balsas[1].NivActual;
    EXPECT_FALSE(Alarmas::LeeCasoMalo(1));
    EXPECT_EQ(ui.Ultimo(), "El estado guardado no corresponde a la red actual.");
    EXPECT_EQ(red().Balsas[1].NivActual, antes);
    EXPECT_FALSE(Alarmas::LeeCasoMalo(0));
    EXPECT_FALSE(Alarmas::LeeCasoMalo(7));
}

} // namespace
