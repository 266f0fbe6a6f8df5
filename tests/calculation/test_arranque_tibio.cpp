// "Recalcular" (the warm start) through the real solver libraries: it starts
// from the previous results only where they are an answer of the same
// network, and a warm answer that leaves a regulating valve off its law is
// decided again from the cold start. The steady calculation, the draw series
// and the extended period with "Recalcular" on must give what they give with
// it off, within the solver's tolerance. Also: the solver library keeps
// nothing from one call to the next.
#include "ArranqueTibio.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "EvolucionPrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"
#include "RespuestaRed.h"
#include "ficheros.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

namespace T = CodigoTipoNodo;

std::filesystem::path Dato(const std::string& nombre) {
    return std::filesystem::path(OMBREX_TEST_DATA_DIR) / "calculation" / nombre;
}

std::string LeeTodo(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Room for the case networks.
void Capacidades(int cap) {
    Red& r = red();
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta, &r.MaxValvulasRegulacion,
                   &r.MaxBombas, &r.MaxElesks})
        *m = cap;
    r.MaxConsignas = 25;
    r.MaxIntervalos = 100;
    ficheros::DimensionaRed(r);
}

using Respuesta = RespuestaRed;

// Why regulating valve i is off its law in the answer the records hold (the
// valve's end heads from the records, ponds at their current level), or ""
// when it is on it. Judged apart from the program's own test: heads within
// 1 cm, flows within 1 % plus 0,01 l/s.
std::string FueraDeLey(int i) {
    const Red& r = red();
    const RegValvulaRegulacion& v = r.ValvulasRegulacion[i];
    const double h1 = Calculo::AlturaNodoActual(v.TipoNodoInicial, v.IndNodoInicial);
    const double h2 = Calculo::AlturaNodoActual(v.TipoNodoFinal, v.IndNodoFinal);
    const double q = v.Caudal, th = 0.01, tq = 1e-5 + 0.01 * std::fabs(q);
    double consigna = v.Tipo == 0   ? v.PresiónConsigna + noveda::CotaNodo(v.TipoNodoFinal, v.IndNodoFinal)
                      : v.Tipo == 1 ? v.PresiónConsigna + noveda::CotaNodo(v.TipoNodoInicial, v.IndNodoInicial)
                                    : v.CaudalLímite;
    std::ostringstream s;
    s << v.Id.Recortado() << " (tipo " << v.Tipo << ", estado " << v.Estado << ", Q " << q * 1000 << " l/s, H1 "
      << h1 << ", H2 " << h2 << ", consigna " << consigna << "): ";
    const bool sentido = !(q > tq && h2 > h1 + th) && !(q < -tq && h1 > h2 + th);
    switch (v.Estado) {
    case 1:
        if (q < -tq) return s.str() + "regula con el caudal al revés";
        if (v.Tipo == 0 && std::fabs(h2 - consigna) > th) return s.str() + "no sostiene su salida";
        if (v.Tipo == 1 && std::fabs(h1 - consigna) > th) return s.str() + "no sostiene su entrada";
        if (v.Tipo == 2 && std::fabs(q - consigna) > 1e-5 + 0.01 * consigna) return s.str() + "no limita";
        return "";
    case 2:
        if (!sentido) return s.str() + "pasiva con el agua hacia la altura mayor";
        if (v.Tipo == 0 && h2 > consigna + th) return s.str() + "pasiva con la salida sobre su consigna";
        if (v.Tipo == 1 && h1 < consigna - th) return s.str() + "pasiva con la entrada bajo su consigna";
        if (v.Tipo == 2 && q > consigna + 1e-5 + 0.01 * consigna) return s.str() + "pasiva sobre su límite";
        return "";
    case 3:
        if (std::fabs(q) > tq) return s.str() + "cerrada con caudal";
        if (h1 > h2 + th && (v.Tipo == 2 || (v.Tipo == 0 && consigna > h2 + th) ||
                             (v.Tipo == 1 && h1 > consigna + th)))
            return s.str() + "cerrada con altura para abrir";
        return "";
    default:
        return s.str() + "en ningún estado";
    }
}

std::string ValvulasFueraDeLey() {
    std::string s;
    for (int i = 1; i <= red().NumValvulasRegulacion; ++i) {
        const std::string f = FueraDeLey(i);
        if (!f.empty()) s += f + "\n";
    }
    return s;
}

// Which networks have a valve no water can pass, from the records alone: a
// reservoir, a pipe, valve V1, and behind it a hydrant, each row changing
// one thing of that line.
TEST(ValvulaSinPaso, AValveWithNothingBehindItButThroughIt) {
    enum Cambio {
        Ninguno,
        Abierto,
        Rodeo,
        OtroEmbalse,
        TuboCerrado,
        Emisor2,
        SegundaEnFila,
        SegundaAbierta,
        Bombeo
    };
    const struct {
        Cambio cambio;
        bool sinPaso;
    } casos[] = {
        {Ninguno, true},         // the hydrant closed: nothing drawn behind V1
        {Abierto, false},        // the hydrant open
        {Rodeo, false},          // a pipe around V1 feeds the hydrant's side too
        {OtroEmbalse, false},    // a reservoir behind V1: water may run either way
        {TuboCerrado, true},     // the hydrant open behind a closed pipe
        {Emisor2, false},        // an emitter behind V1 draws by its pressure
        {SegundaEnFila, true},   // V2 after V1, the hydrant behind V2 closed, another open between
        {SegundaAbierta, false}, // ... and the one behind V2 open
        {Bombeo, false},         // a pump draws the water behind V1 back to the reservoir
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.cambio));
        RedVacia(8);
        const int e = Embalse("E1", 150.0f);
        const int n1 = Union("N1", 100.0f), n2 = Union("N2", 100.0f);
        Tubo("T1", T::Embalse, e, T::NodoUnion, n1, 500.0f);
        Valvula("V1", T::NodoUnion, n1, T::NodoUnion, n2, 0, 30.0f);
        const int h = Hidrante("H1", 99.0f, c.cambio == Abierto || c.cambio == TuboCerrado ? 0.005f : 0.0f);
        if (c.cambio == SegundaEnFila || c.cambio == SegundaAbierta) {
            const int n3 = Union("N3", 100.0f);
            Valvula("V2", T::NodoUnion, n2, T::NodoUnion, n3, 2, 0.01f);
            Tubo("TH", T::NodoUnion, n3, T::Hidrante, h, 100.0f);
            const int h2 = Hidrante("H2", 99.0f, 0.005f);
            Tubo("TH2", T::NodoUnion, n2, T::Hidrante, h2, 100.0f);
            red().Hidrantes[h].Demanda = c.cambio == SegundaAbierta ? 0.005f : 0.0f;
        } else {
            const int t = Tubo("TH", T::NodoUnion, n2, T::Hidrante, h, 100.0f);
            if (c.cambio == TuboCerrado) red().Conducciones[t].Cerrado = 1;
        }
        if (c.cambio == Rodeo) Tubo("TB", T::NodoUnion, n1, T::NodoUnion, n2, 2000.0f, 0.04f);
        if (c.cambio == OtroEmbalse) Tubo("T2", T::Embalse, Embalse("E2", 140.0f), T::NodoUnion, n2, 500.0f);
        if (c.cambio == Emisor2) Emisor("TE", T::NodoUnion, n2, 99.0f, 0.001f, 0.5f);
        if (c.cambio == Bombeo) Bomba("B1", T::NodoUnion, n2, T::Embalse, e, -1000.0f, 0.0f, 60.0f);
        EXPECT_EQ(Calculo::ValvulaSinPaso(), c.sinPaso);
    }
}

#if OMBREX_CON_VORSOL

// ---------------------------------------------------------------- steady

class Tibio : public ::testing::Test {
  public:
    void SetUp() override {
        RedVacia(8);
        vorsol16::Descarga();
    }
    void TearDown() override {
        vorsol16::Descarga();
        sorteos::EnlacesEncadenados() = {};
        Opciones().Recalcular = false;
    }
    // Opens a case network as the open command does: an empty model first.
    void Abre(const std::string& nombre) {
        RedVacia(8);
        Capacidades(400);
        ASSERT_TRUE(ficheros::AbreRed(Dato(nombre)).correcta) << nombre << ": " << ui.Ultimo();
    }
    void Calcula() {
        estado().ModoCalculo = 0;
        Calculo::CalculaRegimenPermanente();
    }
    UiGuion ui;
    const TrabajoPropio trabajo{"tibio_"};
};

// "Recalcular" ticked, "Calcular" right after opening: the network's file
// holds no valve state (0 after opening) and no branch numbers, and the
// first calculation starts cold, giving what "Calcular" gives without
// "Recalcular". A second calculation starts warm from that answer and lands
// on it again.
TEST_F(Tibio, RecalcularRightAfterOpeningStartsCold) {
    const struct {
        const char* nombre;
        int arranque; // PARAM_A[6] of the second calculation: 0 warm, 1 cold
    } casos[] = {
        {"arranque-tibio-reductora.red", 0},
        {"arranque-tibio-sostenedora.red", 0},
        // Nothing open behind the flow-limiting valve (its dead end J9–H6
        // closed): the cold start decides that region at rest.
        {"arranque-tibio-limitadora.red", 1},
    };
    for (const auto& [nombre, arranque] : casos) {
        SCOPED_TRACE(nombre);
        Abre(nombre);
        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        const Respuesta frio = TomaRespuesta();
        EXPECT_EQ(ValvulasFueraDeLey(), "");

        Abre(nombre);
        ASSERT_EQ(red().ValvulasRegulacion[1].Estado, 0) << "the file holds no valve state";
        Opciones().Recalcular = true;
        ui.dichos.clear();
        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(Argumentos().PARAM_A[6], 1) << "the first calculation after opening starts cold";
        const Respuesta tibio = TomaRespuesta();
        EXPECT_EQ(tibio.alturas, frio.alturas);
        EXPECT_EQ(tibio.caudales, frio.caudales);
        EXPECT_EQ(tibio.estados, frio.estados);
        EXPECT_EQ(ValvulasFueraDeLey(), "");

        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_EQ(Argumentos().PARAM_A[6], arranque) << "from an answer of its own the warm start runs";
        const auto [h, q] = DiferenciaRespuestas(TomaRespuesta(), frio);
        EXPECT_LE(h, kTolAltura);
        EXPECT_LE(q, kTolCaudal);
        EXPECT_EQ(TomaRespuesta().estados, frio.estados);
        EXPECT_EQ(ValvulasFueraDeLey(), "");
        Opciones().Recalcular = false;
    }
}

// An edit that changes what the previous results mean (an element added or
// removed, a pipe closed, a node of another kind) starts the next
// calculation cold; an edit of a demand or a set does not.
TEST_F(Tibio, AnEditThatChangesTheStructureStartsCold) {
    Abre("arranque-tibio-reductora.red");
    Opciones().Recalcular = true;
    Calcula();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    ASSERT_TRUE(Calculo::EstadoPrevioVigente(false));
    Red& r = red();
    ASSERT_GT(r.NumConducciones, 1);

    r.Hidrantes[1].Demanda *= 1.5f;
    EXPECT_TRUE(Calculo::EstadoPrevioVigente(false)) << "a demand is no structure";
    r.Conducciones[2].Cerrado = 1;
    EXPECT_FALSE(Calculo::EstadoPrevioVigente(false));
    r.Conducciones[2].Cerrado = 0;
    EXPECT_TRUE(Calculo::EstadoPrevioVigente(false));
    const int n = r.NumConducciones;
    r.NumConducciones = n - 1;
    EXPECT_FALSE(Calculo::EstadoPrevioVigente(false)) << "an element removed";
    r.NumConducciones = n;
    r.ValvulasRegulacion[1].Estado = 0;
    EXPECT_FALSE(Calculo::EstadoPrevioVigente(false)) << "a result touched by something else";
    Calcula();
    EXPECT_EQ(Argumentos().PARAM_A[6], 1);
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_EQ(ValvulasFueraDeLey(), "");
    Calcula();
    EXPECT_EQ(Argumentos().PARAM_A[6], 0);
}

// The chained series of the window, recorded pass by pass: which passes
// solved, their answers, and the valves off their law.
struct Serie {
    std::map<int, Respuesta> pases; // solved passes
    std::map<int, std::string> fueraDeLey;
    int validos = 0, errores = 0, alarmados = 0;
    bool terminada = false; // a set of nodes without reference head ends a series
};

Serie CorreSerie(const std::vector<sorteos::Serie>& series, bool criticos) {
    Serie s;
    sorteos::InstalaGanchos();
    sorteos::EnlacesEncadenados() = {};
    leyenda::Leyenda() = leyenda::EstadoLeyenda{};
    Alarmas::EstadosRed() = {};
    auto alarmas = Ganchos().VerificaAlarmas;
    Ganchos().VerificaAlarmas = [&s, alarmas] {
        const int k = EstadoCalc().PasTot;
        s.pases[k] = TomaRespuesta();
        const std::string f = ValvulasFueraDeLey();
        if (!f.empty()) s.fueraDeLey[k] = f;
        return alarmas();
    };
    s.terminada = sorteos::EjecutaSeries(series, {true, criticos}).Terminada;
    s.validos = EstadoCalc().NumSorteosValidos;
    s.errores = EstadoCalc().NumErroresCalculo;
    s.alarmados = Alarmas::EstadosRed().NuAl;
    Ganchos().VerificaAlarmas = alarmas;
    return s;
}

// Compares a warm series with the cold one pass by pass: no pass the cold
// series solves fails warm, no warm pass leaves a valve off its law, and
// every warm answer is the cold one within the solver's tolerance.
void ComparaSeries(const Serie& frio, const Serie& tibio, double* maxH = nullptr) {
    for (const auto& [k, f] : tibio.fueraDeLey)
        ADD_FAILURE() << "pase " << k << " tibio: " << f;
    for (const auto& [k, a] : frio.pases) {
        auto it = tibio.pases.find(k);
        if (it == tibio.pases.end()) {
            ADD_FAILURE() << "pase " << k << ": resuelto en frío, fallido en tibio";
            continue;
        }
        const auto [h, q] = DiferenciaRespuestas(it->second, a);
        if (maxH) *maxH = std::max(*maxH, h);
        auto estados = [](const Respuesta& r) {
            std::string e;
            for (const int x : r.estados)
                e += " " + std::to_string(x);
            return e;
        };
        EXPECT_LE(h, kTolAltura) << "pase " << k << "; estados de las válvulas en frío" << estados(a)
                                 << ", en tibio" << estados(it->second);
        EXPECT_LE(q, kTolCaudal) << "pase " << k;
    }
}

// The window's chained series on the networks with regulating valves, the
// generator restarted as at program start: with "Recalcular" on, as with it
// off, every pass is on the valves' laws, and the counts agree.
TEST_F(Tibio, AWarmSeriesGivesTheColdSeriesAnswers) {
    AjustesSolver();
    const struct {
        const char* red;
        std::vector<sorteos::Serie> series;
    } casos[] = {
        {"serie-tibia-reductora.red", {{12, 59.0f}, {23, 32.9f}, {29, 39.8f}}},
        {"serie-tibia-limitadora.red", {{10, 87.0f}, {20, 45.0f}, {20, 70.0f}}},
        // The cold start alone stops these series on a pass it isolates or
        // does not converge in; the start from the pass before answers it.
        {"sostenedora-redondeo-azar.red", {{100, 40.0f}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        Serie series[2];
        for (const bool recalcular : {false, true}) {
            Abre(c.red);
            Opciones().Recalcular = recalcular;
            Calcula();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            sorteos::ReiniciaAleatorio();
            series[recalcular] = CorreSerie(c.series, true);
        }
        const Serie &frio = series[0], &tibio = series[1];
        EXPECT_TRUE(frio.terminada && tibio.terminada);
        EXPECT_TRUE(frio.fueraDeLey.empty());
        double maxH = 0;
        ComparaSeries(frio, tibio, &maxH);
        EXPECT_EQ(tibio.errores, frio.errores);
        EXPECT_EQ(tibio.validos, frio.validos);
        EXPECT_EQ(tibio.alarmados, frio.alarmados);
        std::printf("[ tibio ] %s: %zu pases resueltos en frío, %zu en tibio, %d válidos / %d; %zu fuera de "
                    "ley en tibio; mayor diferencia de alturas %.4f m\n",
                    c.red, frio.pases.size(), tibio.pases.size(), frio.validos, tibio.validos,
                    tibio.fueraDeLey.size(), maxH);
    }
}

// From a proper earlier answer a warm pass must not keep a valve's old
// state when it no longer fits: ten passes at 87 % leave the flow-limiting
// valve V1 passive; with the demands of pass 11 it must limit the flow
// (3,30 l/s), as the cold start finds.
TEST_F(Tibio, AValveStateThatNoLongerFitsIsDecidedAgain) {
    AjustesSolver();
    Abre("serie-tibia-limitadora-pase11.red");
    Calcula();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    const Respuesta frio = TomaRespuesta();
    Red pase11 = red();

    Abre("serie-tibia-limitadora.red");
    Opciones().Recalcular = true;
    Calcula();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    sorteos::ReiniciaAleatorio();
    CorreSerie({{10, 87.0f}}, false);
    Red& r = red();
    ASSERT_EQ(r.NumHidrantes, pase11.NumHidrantes);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].Demanda = pase11.Hidrantes[i].Demanda;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        r.NodosConsumoConocido[i].Demanda = pase11.NodosConsumoConocido[i].Demanda;
    estado().VistaSorteoEncadenado = false;
    Calcula();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_EQ(ValvulasFueraDeLey(), "");
    const Respuesta tibio = TomaRespuesta();
    EXPECT_EQ(tibio.estados, frio.estados);
    const auto [h, q] = DiferenciaRespuestas(tibio, frio);
    EXPECT_LE(h, kTolAltura);
    EXPECT_LE(q, kTolCaudal);
}

// A warm pass converges in two or three iterations, before the valve
// states are first judged: from the answer of one pass, the next one's
// demands (one consumer closed, another opened) once
// left a flow-limiting valve passive at 39,23 l/s over its limit of
// 39,08 l/s, or a reducing valve controlling at no flow with its inlet
// 9,46 m below its outlet, and the heads behind them metres off. Held to
// the valve states of the cold start, the warm answer is the cold one: by
// the solver itself (the check off), and as "Calcular" takes it. Both
// networks have nothing open behind V2, whose region at rest the cold
// start decides: "Recalcular" runs that start once, and no warm one.
TEST_F(Tibio, AWarmAnswerHoldsTheValveStatesTheColdOneFinds) {
    const struct {
        const char* antes;
        const char* despues;
    } casos[] = {
        {"recalcular-limitadora-pase9.red", "recalcular-limitadora-pase10.red"},
        {"recalcular-reductora-sin-caudal-pase6.red", "recalcular-reductora-sin-caudal-pase7.red"},
    };
    for (const auto& c : casos)
        for (const bool comprobacion : {false, true}) {
            SCOPED_TRACE(std::string(c.antes) + (comprobacion ? "" : ", the check off"));
            Abre(c.despues);
            Calcula();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            const Respuesta frio = TomaRespuesta();
            const Red siguiente = red();

            Abre(c.antes);
            Autocomprobacion::Activa() = comprobacion;
            Opciones().Recalcular = true;
            Calcula();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            Red& r = red();
            ASSERT_EQ(r.NumNodosConsumoConocido, siguiente.NumNodosConsumoConocido);
            for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
                r.NodosConsumoConocido[i].Demanda = siguiente.NodosConsumoConocido[i].Demanda;
            ui.dichos.clear();
            Calcula();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            EXPECT_EQ(Argumentos().PARAM_A[6], 1) << "the cold start decides the region at rest behind V2";
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
            EXPECT_EQ(ValvulasFueraDeLey(), "");
            const Respuesta tibio = TomaRespuesta();
            EXPECT_EQ(tibio.estados, frio.estados);
            const auto [h, q] = DiferenciaRespuestas(tibio, frio);
            EXPECT_LE(h, 0.01);
            EXPECT_LE(q, kTolCaudal);
            Opciones().Recalcular = false;
            Autocomprobacion::Activa() = true;
        }
}

// Gives the records the demands of `otra`'s consumers and hydrants, as the
// next pass of a draw does, leaving the results of the last calculation.
void TomaDemandas(const Red& otra) {
    Red& r = red();
    ASSERT_EQ(r.NumHidrantes, otra.NumHidrantes);
    ASSERT_EQ(r.NumNodosConsumoConocido, otra.NumNodosConsumoConocido);
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].Demanda = otra.Hidrantes[i].Demanda;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        r.NodosConsumoConocido[i].Demanda = otra.NodosConsumoConocido[i].Demanda;
}

// A region at rest behind two valves (every hydrant closed) is held lawfully
// both by a reducing valve controlling at no flow with the flow-limiting
// valve closed, and by the reducing valve closed with the flow-limiting
// valve open: 30 m apart. The warm start from the pass before, whose water
// ran, lands on the first; what "Calcular" gives is the cold start's second,
// with "Recalcular" or without. Behind a reducing valve and a sustaining
// valve in a row, the sustaining valve closed with hydrants open behind it
// (none of them drawing at any head below theirs), the warm start from the
// pass before kept the heads of that pass there, the same states 1,5 m off.
TEST_F(Tibio, ARegionAtRestBehindValvesGetsTheColdAnswer) {
    const struct {
        const char* antes;
        const char* despues;
    } casos[] = {
        {"valvulas-en-reposo-pase25.red", "valvulas-en-reposo-pase26.red"},
        {"valvulas-en-fila-pase8.red", "valvulas-en-fila-pase9.red"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.despues);
        Abre(c.despues);
        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        const Respuesta frio = TomaRespuesta();
        const Red siguiente = red();

        Abre(c.antes);
        Opciones().Recalcular = true;
        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        ASSERT_NO_FATAL_FAILURE(TomaDemandas(siguiente));
        ui.dichos.clear();
        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(ValvulasFueraDeLey(), "");
        const Respuesta tibio = TomaRespuesta();
        EXPECT_EQ(tibio.estados, frio.estados);
        const auto [h, q] = DiferenciaRespuestas(tibio, frio);
        EXPECT_LE(h, 0.01);
        EXPECT_LE(q, kTolCaudal);
        std::printf("[ tibio ] %s: estados tibios %d %d, fríos %d %d; mayor diferencia %.3f m\n", c.despues,
                    tibio.estados[0], tibio.estados[1], frio.estados[0], frio.estados[1], h);
        Opciones().Recalcular = false;
    }
}

// A pass the cold start cannot calculate (it isolates a dead end whose
// valve it leaves closed; it reaches the iteration limit with one consumer
// open behind a sustaining valve, or with none open beside a bypass) but
// the start from the calculation before can: without "Recalcular" the
// calculation gives that lawful answer, the one it gives with
// "Recalcular", instead of refusing it.
TEST_F(Tibio, APassTheColdStartFailsIsAnsweredFromThePassBefore) {
    const struct {
        const char* antes;
        const char* despues; // the pass's demands; none: every consumer closed but `abierto`
        const char* abierto;
    } casos[] = {
        {"arranque-frio-aisla-ramal-abiertos.red", "arranque-frio-aisla-ramal.red", nullptr},
        {"sostenedora-redondeo-azar.red", nullptr, "K1"},
        {"sostenedoras-en-paralelo.red", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.antes) + (c.abierto ? std::string(", ") + c.abierto : ""));
        Abre(c.despues ? c.despues : c.antes);
        Red pase = red();
        if (!c.despues) {
            for (int i = 1; i <= pase.NumNodosConsumoConocido; ++i)
                if (!c.abierto || pase.NodosConsumoConocido[i].Id.Recortado() != c.abierto)
                    pase.NodosConsumoConocido[i].Demanda = 0;
            for (int i = 1; i <= pase.NumHidrantes; ++i)
                if (!c.abierto || pase.Hidrantes[i].Id.Recortado() != c.abierto) pase.Hidrantes[i].Demanda = 0;
        }
        Respuesta respuesta[2];
        for (const bool recalcular : {true, false}) {
            SCOPED_TRACE(recalcular ? "Recalcular" : "Calcular");
            Abre(c.antes);
            Opciones().Recalcular = recalcular;
            Calcula();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            ASSERT_NO_FATAL_FAILURE(TomaDemandas(pase));
            ui.dichos.clear();
            Calcula();
            EXPECT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
            EXPECT_EQ(ValvulasFueraDeLey(), "");
            respuesta[recalcular] = TomaRespuesta();
            Opciones().Recalcular = false;
        }
        EXPECT_EQ(respuesta[0].estados, respuesta[1].estados);
        const auto [h, q] = DiferenciaRespuestas(respuesta[0], respuesta[1]);
        EXPECT_LE(h, 0.01);
        EXPECT_LE(q, kTolCaudal);
    }
}

// A warm start has half the iterations allowed: one that needs more is not
// waited for, and the cold start decides the calculation. From the answer
// of one calculation, the next one's warm start (every hydrant drawing half
// as much again, the reducing valve's region open) needs `k` iterations;
// allowed 2·k it is the answer, allowed 2·k − 1 the cold start runs.
TEST_F(Tibio, AWarmStartThatNeedsMoreThanHalfTheIterationsGivesWayToTheColdOne) {
    int k = 0;
    for (const int sobran : {-1, 0, 1}) {
        SCOPED_TRACE(sobran);
        Abre("arranque-tibio-reductora.red");
        Opciones().Recalcular = true;
        Calcula();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        Red& r = red();
        for (int i = 1; i <= r.NumHidrantes; ++i)
            r.Hidrantes[i].Demanda *= 1.5f;
        if (sobran >= 0) ajustes().maxiter = static_cast<float>(2 * k + sobran - 1);
        Calcula();
        // (the cold start, with fewer iterations than it needs, may fail)
        if (sobran != 0) ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        if (sobran < 0) {
            // At the factory settings, the warm start's own count.
            ASSERT_EQ(Argumentos().PARAM_A[6], 0) << "the warm start is the answer";
            k = EstadoCalc().ITERACION;
            ASSERT_GT(k, 1);
        } else {
            EXPECT_EQ(Argumentos().PARAM_A[6], sobran == 0 ? 1 : 0) << "allowed " << ajustes().maxiter;
        }
        Opciones().Recalcular = false;
    }
}

// Counts of a seeded table of random valve networks drawn both ways.
struct SeriesAzar {
    int pasesFrio = 0, pasesTibio = 0, fallanTibio = 0, fueraDeLey = 0, difieren = 0, cuentas = 0;
    int sinCalculo = 0, frioParado = 0, fallanFrio = 0;
    std::string saltadas; // the networks "Calcular" refuses, which have no series to compare
    double maxH = 0;
};

// Seeded random networks with regulating valves of every kind (one or two,
// in a row or beside a pipe) before hydrants, drawn in chained series with
// "Recalcular" off and on from the same generator, compared pass by pass.
// `redes` networks from seed `s0`; with `sola` ≥ 0 only that one of them
// is drawn (the others are only generated, to reach it).
SeriesAzar CorreSeriesAzar(Tibio& f, unsigned s0, int redes, int sola = -1) {
    SeriesAzar c;
    auto& [pasesFrio, pasesTibio, fallanTibio, fueraDeLey, difieren, cuentas, sinCalculo, frioParado,
           fallanFrio, saltadas, maxH] = c;
    std::mt19937 azar(s0);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int caso = 0; caso < redes; ++caso) {
        SCOPED_TRACE("semilla " + std::to_string(s0) + ", red " + std::to_string(caso));
        const float lamina = 120.0f + 40.0f * u(azar);
        const int nv = u(azar) < 0.5f ? 1 : 2;
        const bool enFila = u(azar) < 0.5f, bypass = u(azar) < 0.3f;
        int tipos[2], nh = 3 + static_cast<int>(u(azar) * 6.0f);
        float consignas[2];
        for (int k = 0; k < 2; ++k) {
            tipos[k] = static_cast<int>(u(azar) * 3.0f) % 3;
            consignas[k] = tipos[k] == 2 ? 0.008f + 0.03f * u(azar) : 10.0f + 25.0f * u(azar);
        }
        const float cota1 = lamina - 40.0f - 30.0f * u(azar);
        std::vector<float> cotas, demandas, longitudes;
        for (int i = 0; i < nh; ++i) {
            cotas.push_back(cota1 - 5.0f * u(azar));
            demandas.push_back(0.001f + 0.005f * u(azar));
            longitudes.push_back(50.0f + 300.0f * u(azar));
        }
        const float d1 = 0.15f + 0.15f * u(azar);
        std::vector<sorteos::Serie> series;
        for (int k = 0; k < 3; ++k)
            series.push_back({static_cast<std::int16_t>(8 + static_cast<int>(u(azar) * 10.0f)),
                              static_cast<float>(20 + static_cast<int>(u(azar) * 70.0f))});
        auto construye = [&] {
            RedVacia(40);
            Red& r = red();
            r.MaxNodosUnion = r.MaxHidrantes = r.MaxConducciones = r.MaxValvulasRegulacion = 40;
            const int e = Embalse("E1", lamina);
            const int n1 = Union("N1", cota1 + 2.0f);
            const int n2 = Union("N2", cota1);
            const int n3 = Union("N3", cota1);
            Tubo("T1", T::Embalse, e, T::NodoUnion, n1, 500.0f, d1);
            Valvula("V1", T::NodoUnion, n1, T::NodoUnion, n2, tipos[0], consignas[0]);
            if (nv == 2) {
                if (enFila)
                    Valvula("V2", T::NodoUnion, n2, T::NodoUnion, n3, tipos[1], consignas[1]);
                else
                    Valvula("V2", T::NodoUnion, n1, T::NodoUnion, n3, tipos[1], consignas[1]);
            }
            if (nv == 1 || !enFila) Tubo("T2", T::NodoUnion, n2, T::NodoUnion, n3, 200.0f, 0.1f);
            if (bypass) Tubo("TB", T::NodoUnion, n1, T::NodoUnion, n3, 2000.0f, 0.04f);
            for (int i = 0; i < nh; ++i) {
                const auto k = static_cast<std::size_t>(i);
                const int h = Hidrante("H" + std::to_string(i + 1), cotas[k], demandas[k]);
                r.Hidrantes[h].DemandaAnterior = r.Hidrantes[h].Dotación = demandas[k];
                Tubo("TH" + std::to_string(i + 1), T::NodoUnion, i % 2 ? n2 : n3, T::Hidrante, h, longitudes[k],
                     0.1f);
            }
        };
        if (sola >= 0 && caso != sola) continue;
        Serie s[2];
        bool frioCalcula = true;
        for (const bool recalcular : {false, true}) {
            construye();
            AjustesSolver();
            Opciones().Recalcular = recalcular;
            f.Calcula();
            if (EstadoCalc().MS < 0) {
                frioCalcula = false;
                break;
            }
            sorteos::ReiniciaAleatorio();
            s[recalcular] = CorreSerie(series, false);
        }
        Opciones().Recalcular = false;
        if (!frioCalcula) {
            ++sinCalculo;
            saltadas += " " + std::to_string(caso) + (nv == 2 && enFila ? " (dos en fila)" : "") + ": " +
                        f.ui.Ultimo() + ";";
            continue;
        }
        if (!s[0].terminada) ++frioParado;
        pasesFrio += static_cast<int>(s[0].pases.size());
        pasesTibio += static_cast<int>(s[1].pases.size());
        fueraDeLey += static_cast<int>(s[1].fueraDeLey.size());
        for (const auto& [k, a] : s[1].pases)
            if (!s[0].pases.count(k)) ++fallanFrio;
        for (const auto& [k, a] : s[0].pases) {
            auto it = s[1].pases.find(k);
            if (it == s[1].pases.end()) {
                ++fallanTibio;
                continue;
            }
            const auto [h, q] = DiferenciaRespuestas(it->second, a);
            maxH = std::max(maxH, h);
            if (h > kTolAltura || q > kTolCaudal) ++difieren;
        }
        if (s[0].validos != s[1].validos || s[0].errores != s[1].errores) ++cuentas;
        ComparaSeries(s[0], s[1]);
    }
    return c;
}

// The table at the seed and count of OMBREX_SEMILLA_SERIES_TIBIO and
// OMBREX_REDES_SERIES_TIBIO: pass by pass each series solves what the other
// solves, with the same answer within the solver's tolerance and every
// valve on its law; the networks whose first calculation fails are named,
// since they have no series to compare.
TEST_F(Tibio, RandomValveNetworksWarmAndColdSeries) {
    const char* semilla = std::getenv("OMBREX_SEMILLA_SERIES_TIBIO");
    const char* cuantas = std::getenv("OMBREX_REDES_SERIES_TIBIO");
    const unsigned s0 = semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 3907u;
    const int redes = cuantas ? std::atoi(cuantas) : 10;
    const SeriesAzar c = CorreSeriesAzar(*this, s0, redes);
    EXPECT_EQ(c.fallanTibio, 0);
    EXPECT_EQ(c.fallanFrio, 0);
    EXPECT_EQ(c.fueraDeLey, 0);
    EXPECT_EQ(c.difieren, 0);
    std::printf(
        "[ tibio ] series, semilla %u: %d redes (%d sin cálculo inicial, %d series frías paradas por "
        "nodos sin referencia), %d pases resueltos en frío, %d en tibio; %d fallan sólo en tibio, %d sólo "
        "en frío, %d fuera de ley, %d difieren, %d redes con otras cuentas; mayor diferencia %.4f m\n",
        s0, redes, c.sinCalculo, c.frioParado, c.pasesFrio, c.pasesTibio, c.fallanTibio, c.fallanFrio,
        c.fueraDeLey, c.difieren, c.cuentas, c.maxH);
    if (!c.saltadas.empty())
        std::printf("[ tibio ] redes sin cálculo inicial, que no se comparan:%s\n", c.saltadas.c_str());
}

// Two valves in a row from the table's seeds where the warm series once
// held a region at rest behind them in another lawful state than the cold
// series (1,6 m and 4,5 m apart): the warm series gives the cold one's.
// And two flow-limiting valves in a row with a pipe around them, where the
// first one limits below what the hydrants ask: the cold start of pass 14
// went round for good (hydrants closing, the first valve opening on the
// heads that sent behind it, limiting again) while the warm one solved it.
// And a reducing valve then a flow-limiting one, with a pipe around both,
// where the flow-limiting valve closed on a reverse head of a millimetre
// while its water still ran forward (its inlet held at the reducing valve's
// set): the hydrants behind it went dry, it opened, they closed and
// reopened, and round again; three passes failed warm, and the cold start
// found none of them either.
// And a flow-limiting valve then a reducing one, with a pipe around both
// and without, where the hydrants between them take less than the limit
// and the reducing valve passes the rest on: the flow-limiting valve was
// held open above its limit, the cold start converged off its law, and the
// first "Calcular" was refused, or five passes failed warm.
// And a flow-limiting valve then a sustaining one whose outlet leads on to a
// known head, where the hydrants between them ask less than the limit: the
// sustaining valve closed on its inlet below its set, the flow-limiting
// valve, with no way out, let go of its limit, the sustaining valve took
// control with it passive, and the first "Calcular" reached the iteration
// limit.
// And a flow-limiting valve then a reducing or a flow-limiting one with only
// hydrants beyond, where the heads fell step by step behind the limit and
// the second valve's outlet lagged its inlet by millimetres: the second
// valve closed on the water the iterate showed running back, the node
// between the two was left without head, and the first "Calcular" was
// refused.
// And two flow-limiting valves in a row with a pipe around both, where the
// hydrants between them ask less than the first limit but, with the second
// valve at its own limit, more: the water the second valve passes on was
// not counted as leaving the side between them, the first valve was held
// open above its limit, the cold start converged off its law, and the first
// "Calcular" was refused. Or where the hydrants between them, with the
// second valve at its limit, ask less than the first limit: both valves took
// control in one iteration, the hydrants between them changed state at
// every iteration after, which held the valves' judgement back, and the
// first "Calcular" reached the iteration limit.
// And a flow-limiting valve then a sustaining one before hydrants alone,
// the hydrants between them asking less than the limit: the sustaining
// valve closed on its inlet below its set, or in control on the water an
// iterate ran back through it right after a hydrant reopened, the
// flow-limiting valve, with no way out, let go of its limit, and the two
// went round that until the first "Calcular" reached the iteration limit.
// And a flow-limiting valve then a reducing one, the hydrants behind the
// limit short of their demand: the reducing valve, shut with its inlet below
// its set, took control, put its outlet above its inlet, went passive,
// closed again on the reverse flow, and went round that to the iteration
// limit. And a flow-limiting valve then a sustaining one before hydrants
// alone where an iterate, the sustaining valve in control, ran the water
// back through it at over a hundred times the limit: it let go of its
// control on that flow, closed on it at the next examination, took control
// again, and went round that to the iteration limit.
// And a flow-limiting valve then a flow-limiting or a sustaining one, without
// a pipe around them, where the hydrants behind the first ask more than its
// limit and those behind the second more than it lets through: the hydrants
// between the two, left without a head, were turned to run on their law, the
// retry found that set again ahead of the one behind the second valve, which
// still had none, and the first "Calcular" was refused. Or two flow-limiting
// valves in a row without a pipe around them, the second's limit above the
// first's, both taken into control in one iteration: the limits took more
// out of the set between them than they brought in, and the first
// "Calcular" was refused for that set.
// And valves in a row (or a sustaining valve alone) where, with the
// hydrants changing one per pass, the hydrant on its law behind a limit
// showed water running in, the regulated ones beside it asking more than
// the limit from below their elevations: it closed, the side was left
// without a head of its own (heads of -612 m), the next regulated hydrant
// went on its law only to close at the pass after, and so on until the
// first "Calcular" reached the iteration limit, or until every hydrant on
// its law had closed and the side was refused as one without a head.
// And two sustaining valves in a row, the first in control, the second shut
// with its inlet below its set, where the hydrants between the two take more
// than their demand on their law: they went on their regulation together at
// every pass, the set between the valves was left without a head, they were
// turned back to their law, and round again until the first "Calcular"
// reached the iteration limit. And a flow-limiting valve then a reducing
// one, the hydrants behind the reducing valve asking more than the limit:
// the reducing valve stayed in control with its inlet fallen below its set,
// the hydrants between the two, below their elevations, closed, the one the
// search for the set's head turned back to its law closed again at the next
// pass, the valves were not judged while hydrants changed, and the first
// "Calcular" reached the iteration limit.
TEST_F(Tibio, ValvesInARowWithARegionAtRestGiveTheColdSeries) {
    const struct {
        unsigned semilla;
        int red;
    } casos[] = {{88110, 8},    {88129, 2},    {761029, 39},  {781005, 61},  {761003, 39},  {821002, 31},
                 {872001, 40},  {1040012, 61}, {1101014, 31}, {1030027, 55}, {1051030, 30}, {1161021, 64},
                 {1180019, 4},  {1101020, 33}, {1161011, 1},  {1161018, 91}, {1201010, 0},  {872011, 21},
                 {1101027, 78}, {1161006, 12}, {1161007, 24}, {1161019, 8},  {1241008, 88}, {1201026, 30},
                 {1241009, 59}, {1241007, 91}, {1241016, 16}, {1251007, 60}, {1161015, 91}, {1161022, 40},
                 {1161020, 3},  {1251018, 3},  {1331004, 9}};
    for (const auto& k : casos) {
        SCOPED_TRACE("semilla " + std::to_string(k.semilla) + ", red " + std::to_string(k.red));
        const SeriesAzar c = CorreSeriesAzar(*this, k.semilla, k.red + 1, k.red);
        EXPECT_EQ(c.sinCalculo, 0) << c.saltadas;
        EXPECT_GT(c.pasesFrio, 0);
        EXPECT_EQ(c.pasesTibio, c.pasesFrio);
        EXPECT_EQ(c.fueraDeLey, 0);
        EXPECT_EQ(c.difieren, 0);
        EXPECT_LE(c.maxH, 0.001);
    }
}

// Two valves side by side from N1, a reducing and a flow-limiting one, with
// the pipe between their outlets, from the table's seeds where "Calcular"
// reached the iteration limit on the network just built (the first system
// ran the flow-limiting valve's water back through the reducing valve)
// while the start from the network at rest answered it; or where the
// reducing valve closed on the water the flow-limiting one, passive above
// its limit, ran back through it, in the examination that put the limit in
// control, the hydrants asking a little more than the limit (1281009): the
// first calculation answers, and the series compare as every other network.
TEST_F(Tibio, ValvesSideBySideWithWaterBackThroughTheReducingOneAreCalculated) {
    const struct {
        unsigned semilla;
        int red;
    } casos[] = {{731010, 4}, {731004, 72}, {1281009, 17}, {1021021, 5}, {1161004, 87}, {1251016, 84}};
    for (const auto& k : casos) {
        SCOPED_TRACE("semilla " + std::to_string(k.semilla) + ", red " + std::to_string(k.red));
        const SeriesAzar c = CorreSeriesAzar(*this, k.semilla, k.red + 1, k.red);
        EXPECT_EQ(c.sinCalculo, 0) << c.saltadas;
        EXPECT_GT(c.pasesFrio, 0);
        EXPECT_EQ(c.frioParado, 0);
        EXPECT_EQ(c.pasesTibio, c.pasesFrio);
        EXPECT_EQ(c.fueraDeLey, 0);
        EXPECT_EQ(c.difieren, 0);
    }
}

// A reducing valve controlling before hydrants all closed, from the table's
// seed where its flow solved to -7E-19 m³/s in the warm series and to
// +6E-31 in the cold one: read as water running back, the rounding closed
// the valve when the iterations converged, the heads swung to the
// iteration limit and eight passes failed only warm. Both series solve the
// same passes with the same answers.
TEST_F(Tibio, AReducingValveAtRestIsNotClosedByARoundingFlow) {
    const SeriesAzar c = CorreSeriesAzar(*this, 751007, 38, 37);
    EXPECT_EQ(c.sinCalculo, 0) << c.saltadas;
    EXPECT_GT(c.pasesFrio, 0);
    EXPECT_EQ(c.fallanTibio, 0);
    EXPECT_EQ(c.fallanFrio, 0);
    EXPECT_EQ(c.fueraDeLey, 0);
    EXPECT_EQ(c.difieren, 0);
}

// The solver library keeps nothing from one call to the next: the same
// scenario gives the same status and heads whatever ran before it, and the
// same as from a library loaded afresh.
TEST_F(Tibio, TheSameScenarioGivesTheSameAnswerWhateverRanBefore) {
    struct Resultado {
        int ms1 = 0; // status of pass 1
        std::vector<float> alturas1;
        int validos = 0, errores = 0;
    };
    auto escenario = [&] {
        Abre("estado-entre-llamadas.red");
        ajustes().maxiter = 50;
        Opciones().Recalcular = false;
        Calcula();
        sorteos::ReiniciaAleatorio();
        Resultado res;
        bool primero = true;
        sorteos::InstalaGanchos();
        auto alarmas = Ganchos().VerificaAlarmas;
        Ganchos().VerificaAlarmas = [&] {
            if (EstadoCalc().PasTot == 1) res.alturas1 = TomaRespuesta().alturas;
            return alarmas();
        };
        Ganchos().AnadeListadoAlarmas = [&](const std::string& l) {
            if (primero && l.rfind("Pase 1 :", 0) == 0) res.ms1 = EstadoCalc().MS;
        };
        sorteos::EnlacesEncadenados() = {};
        Alarmas::EstadosRed() = {};
        sorteos::EjecutaSeries({{12, 15.3f}, {28, 42.5f}}, {true, false});
        primero = false;
        res.validos = EstadoCalc().NumSorteosValidos;
        res.errores = EstadoCalc().NumErroresCalculo;
        Ganchos() = Enganches{};
        return res;
    };
    vorsol16::Descarga();
    const Resultado fresco = escenario();
    const Resultado otraVez = escenario();
    vorsol16::Descarga();
    const Resultado recargado = escenario();
    // Something else in between: a network that fails to converge.
    Abre("arranque-tibio-limitadora.red");
    ajustes().maxiter = 3;
    Calcula();
    const Resultado despues = escenario();
    for (const Resultado* r : {&otraVez, &recargado, &despues}) {
        EXPECT_EQ(r->ms1, fresco.ms1);
        EXPECT_EQ(r->alturas1, fresco.alturas1);
        EXPECT_EQ(r->validos, fresco.validos);
        EXPECT_EQ(r->errores, fresco.errores);
    }
    std::printf("[ tibio ] estado entre llamadas: pase 1 MS %d, %d válidos, %d errores\n", fresco.ms1,
                fresco.validos, fresco.errores);
}

#endif

// ---------------------------------------------------------------- extended period

#ifdef OMBREX_DRALIV_DIR

// The value each rule of the network judges, from the results in the model
// (as the run judges it at the next instant).
std::vector<float> ValoresReglas() {
    const Red& r = red();
    std::vector<float> v;
    auto busca = [](const auto& lista, int n, const std::string& id) {
        for (int i = 1; i <= n; ++i)
            if (lista[i].Id.Recortado() == id) return i;
        return 0;
    };
    for (int c = 1; c <= r.NumConsignas; ++c) {
        const RegConsigna& g = r.Consignas[c];
        const std::string id = g.IdCondicion;
        float x = 0;
        if (g.TipoCondicion == 0) {
            x = r.Balsas[busca(r.Balsas, r.NumBalsas, id)].NivActual;
        } else if (g.TipoCondicion == 2) {
            const auto& h = r.Hidrantes[busca(r.Hidrantes, r.NumHidrantes, id)];
            x = h.AltPiezCalc - h.Cota;
        } else if (g.TipoCondicion == 3) {
            const auto& n = r.NodosUnion[busca(r.NodosUnion, r.NumNodosUnion, id)];
            x = n.AlturaPiezomCalc - n.Cota;
        } else {
            x = r.Conducciones[busca(r.Conducciones, r.NumConducciones, id)].CaudalCalc;
        }
        v.push_back(x);
    }
    return v;
}

// The first instant (from 1) whose results two runs judge against a rule's
// threshold on different sides, the two within the solver's tolerance of
// each other: from the next instant on the runs may part. 0 when none.
int InstanteDeSeparacion(const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b) {
    const Red& r = red();
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
        for (int c = 1; c <= r.NumConsignas; ++c) {
            const RegConsigna& g = r.Consignas[c];
            const auto cumple = [&](float x) {
                return (g.Comparacion == 0 && x < g.Valor) || (g.Comparacion == 1 && x > g.Valor);
            };
            const auto i = static_cast<std::size_t>(c - 1);
            if (cumple(a[k][i]) != cumple(b[k][i])) return static_cast<int>(k) + 1;
        }
    return 0;
}

class EvolucionTibia : public PruebaEvolucion {
  protected:
    void SetUp() override {
        PruebaEvolucion::SetUp();
        draliv::SustituyeDraliv(nullptr);
        draliv::SustituyeMirvatel(nullptr);
        draliv::Descarga();
        vorsol16::Descarga();
        RedVacia(8);
        Capacidades(300);
        evolu() = DialogoEvolucion{};
        evolu().Carga();
        patrones() = Patrones{};
    }
    // A case network with its pattern and rules, as the run window opens them.
    void Abre(const std::string& base, int n, float segundos) {
        SetUp();
        ASSERT_TRUE(ficheros::AbreRed(Dato(base + ".red")).correcta) << ui.Ultimo();
        Intervalos(n, segundos);
        MatrizPatron leido;
        ASSERT_TRUE(Patron::LeeEvt(LeeTodo(Dato(base + ".evt")), leido));
        ASSERT_EQ(leido.Filas(), Patron::NumItems());
        ASSERT_GE(leido.Columnas(), n);
        patrones().PatronApertura = patrones().PatronAperturaAnterior = leido;
        DialogoConsignas d;
        d.Abre();
        ASSERT_TRUE(d.Carga(Dato(base + ".con"))) << ui.Ultimo();
        d.Aceptar();
        evolu().AaA = false;
    }
    // The run; every instant saved, read back (with, in `reglas`, the value
    // each rule of the network judges at every instant).
    std::vector<Respuesta> Corre(std::string* fuera = nullptr,
                                 std::vector<std::vector<float>>* reglas = nullptr) {
        ui.dichos.clear();
        EXPECT_TRUE(evolu().Ejecutar());
        std::vector<Respuesta> v;
        const int n = Alarmas::EstadosRed().NuAl;
        for (int k = 1; k <= n && estado().ModoResultados == 1; ++k) {
            if (!Alarmas::LeeCasoMalo(k)) break;
            v.push_back(TomaRespuesta());
            if (reglas) reglas->push_back(ValoresReglas());
            if (fuera) {
                const std::string f = ValvulasFueraDeLey();
                if (!f.empty()) *fuera += "instante " + std::to_string(k) + ": " + f;
            }
        }
        Temporal::CierraEstados();
        return v;
    }
    UiGuion ui;
    std::unique_ptr<Entorno> bibliotecas_ = std::make_unique<Entorno>("OMBREX_LIB_DIR", OMBREX_DRALIV_DIR);
};

// Everything a run said, in order.
std::string Dichos(const UiGuion& ui) {
    std::string t;
    for (const auto& d : ui.dichos)
        t += (t.empty() ? "" : " | ") + d.texto;
    return t;
}

// The largest differences between a run and the cold run, instant by instant;
// a run that saved fewer instants differs beyond any tolerance.
std::pair<double, double> DiferenciaEvolucion(const std::vector<Respuesta>& a, const std::vector<Respuesta>& frio) {
    if (a.size() < frio.size()) return {1e30, 1e30};
    double h = 0, q = 0;
    for (std::size_t k = 0; k < frio.size(); ++k) {
        const auto [dh, dq] = DiferenciaRespuestas(a[k], frio[k]);
        h = std::max(h, dh);
        q = std::max(q, dq);
    }
    return {h, q};
}

// The reducing valve beside a flow-limiting one that the cold start's first
// system runs backwards (ArranqueFrio): a run's first instant has no answer
// before it to fall back on, and is made again with that valve closed, as
// "Calcular" is; with "Recalcular" the second instant starts from it. Both
// runs save both instants with the answer "Calcular" gives.
TEST_F(EvolucionTibia, AFirstInstantWithNothingToFallBackOnStartsWithTheReducingValveClosed) {
    for (const bool recalcular : {false, true}) {
        SCOPED_TRACE(recalcular ? "Recalcular" : "en frío");
        SetUp();
        ASSERT_TRUE(ficheros::AbreRed(Dato("reductora-y-limitadora-en-paralelo.red")).correcta) << ui.Ultimo();
        Intervalos(2, 600.0f);
        evolu().AaA = false;
        Opciones().Recalcular = recalcular;
        const auto v = Corre();
        Opciones().Recalcular = false;
        ASSERT_EQ(v.size(), 2u) << Dichos(ui);
        for (const Respuesta& x : v)
            EXPECT_EQ(x.estados, (std::vector<int>{3, 2}));
        const auto [h, q] = DiferenciaRespuestas(v[0], v[1]);
        EXPECT_LE(h, 0.01);
        EXPECT_LE(q, kTolCaudal);
    }
}

// The three cases: never calculated (refused at the first instant), after a
// cold "Calcular" (a flow-limiting valve off its law stored at instant 6), and
// a rule that closes a pipe (refused at the second instant). With
// "Recalcular" on each run saves what the run with it off saves.
TEST_F(EvolucionTibia, RecalcularSavesWhatTheColdRunSaves) {
    const struct {
        const char* base;
        int n;
        float segundos;
        bool calcularAntes;
    } casos[] = {
        {"evolucion-recalcular-sin-calcular", 35, 4200.0f, false},
        {"evolucion-recalcular-tras-calcular", 18, 1260.0f, true},
        {"evolucion-recalcular-consigna-cierra", 19, 1620.0f, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.base);
        Abre(c.base, c.n, c.segundos);
        std::string fueraFrio;
        const auto frio = Corre(&fueraFrio);
        // The cold run goes to its last instant, or to the one in which a
        // pond runs dry.
        ASSERT_GE(static_cast<int>(frio.size()), c.n - 1) << ui.Ultimo();
        const std::vector<UiGuion::Dicho> dichosFrio = ui.dichos;

        Abre(c.base, c.n, c.segundos);
        if (c.calcularAntes) {
            estado().ModoCalculo = 0;
            Calculo::CalculaRegimenPermanente();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        }
        Opciones().Recalcular = true;
        std::string fuera;
        const auto tibio = Corre(&fuera);
        Opciones().Recalcular = false;
        EXPECT_EQ(tibio.size(), frio.size()) << ui.Ultimo();
        ASSERT_EQ(ui.dichos.size(), dichosFrio.size()) << ui.Ultimo();
        for (std::size_t i = 0; i < ui.dichos.size(); ++i)
            EXPECT_EQ(ui.dichos[i].texto, dichosFrio[i].texto);
        EXPECT_EQ(fuera, fueraFrio);
        const auto [h, q] = DiferenciaEvolucion(tibio, frio);
        EXPECT_LE(h, kTolAltura);
        EXPECT_LE(q, kTolCaudal);
        std::printf("[ tibio ] %s: %zu instantes en frío, %zu con Recalcular; diferencia %.4f m, caudales a %.2f de la tolerancia\n",
                    c.base, frio.size(), tibio.size(), h, q);
    }
}

// Runs whose cold start stops at the first instant, the valves' states
// found from nothing: after a cold "Calcular", the run without "Recalcular"
// goes on from the answer before, as the run with it does, and saves every
// instant with the same answers and the same valves off the independent
// judge's law (the program's own check passes every instant saved).
TEST_F(EvolucionTibia, AColdRunGoesOnWhereTheStartFromTheInstantBeforeAnswers) {
    const struct {
        const char* base;
        int n;
        float segundos;
    } casos[] = {
        {"evolucion-frio-reductora", 12, 2472.12f},
        {"evolucion-frio-reductora-limitadora", 13, 4972.32f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.base);
        std::vector<Respuesta> corrida[2];
        std::string fuera[2];
        for (const bool recalcular : {true, false}) {
            SCOPED_TRACE(recalcular ? "Recalcular" : "sin Recalcular");
            Abre(c.base, c.n, c.segundos);
            estado().ModoCalculo = 0;
            Calculo::CalculaRegimenPermanente();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            Opciones().Recalcular = recalcular;
            corrida[recalcular] = Corre(&fuera[recalcular]);
            Opciones().Recalcular = false;
            EXPECT_EQ(static_cast<int>(corrida[recalcular].size()), c.n) << Dichos(ui);
        }
        EXPECT_EQ(fuera[0], fuera[1]);
        const auto [h, q] = DiferenciaEvolucion(corrida[0], corrida[1]);
        EXPECT_LE(h, kTolAltura);
        EXPECT_LE(q, kTolCaudal);
        std::printf("[ tibio ] %s: %zu instantes sin Recalcular, %zu con él; diferencia %.4f m\n", c.base,
                    corrida[0].size(), corrida[1].size(), h);
    }
}

// Seeded random pond networks with pumps, hydrants, a regulating valve, an
// opening pattern and one to four rules, run with "Recalcular" off, with it
// on (never calculated) and with it on after a cold "Calcular". A
// "Recalcular" run stores as many instants as the cold run and says what it
// says, and no instant differs from the cold one beyond the solver's
// tolerance. The networks are ones that run: the hydrants regulate by their
// law (a flow-limiting valve below their demands leaves them the flow their
// heads give, not a demand no head can meet), and a rule that closes a pipe
// closes the one beside the valve, never the only pipe of a hydrant. The
// seed and the count come from OMBREX_SEMILLA_TIBIO and OMBREX_REDES_TIBIO.
TEST_F(EvolucionTibia, RandomPondNetworksWithPatternsAndRules) {
    const char* semilla = std::getenv("OMBREX_SEMILLA_TIBIO");
    const char* cuantas = std::getenv("OMBREX_REDES_TIBIO");
    const unsigned s0 = semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 4207u;
    std::mt19937 azar(s0);
    const int redes = cuantas ? std::atoi(cuantas) : 12;
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    int corridas = 0, difieren = 0, paran = 0, frioIncompleto = 0, activaciones = 0, separadas = 0;
    double maxH = 0, maxQ = 0;
    for (int caso = 0; caso < redes; ++caso) {
        SCOPED_TRACE("semilla " + std::to_string(s0) + ", red " + std::to_string(caso));
        // The network drawn: reservoir E1 pumps through B1 into pond P1; P1
        // feeds junction N2, which feeds through valve V1 (any kind) the
        // junction N3 and its hydrants; a known consumption on N2; a second
        // pond P2 on N2 now and then, and a pipe beside the valve.
        const float cotaP1 = 110.0f + 20.0f * u(azar);
        const float nivel1 = 1.0f + 3.0f * u(azar), seccion1 = 100.0f + 400.0f * u(azar);
        const float altura = cotaP1 + nivel1 + 15.0f + 40.0f * u(azar) - 100.0f;
        const bool segunda = u(azar) < 0.4f, bypass = u(azar) < 0.25f;
        const float cotaP2 = cotaP1 - 5.0f + 10.0f * u(azar), nivel2 = 1.0f + 2.0f * u(azar);
        const int tipoV = static_cast<int>(u(azar) * 3.0f) % 3;
        const float cotaN2 = cotaP1 - 20.0f - 30.0f * u(azar), cotaN3 = cotaN2 - 5.0f - 15.0f * u(azar);
        const int nh = 2 + static_cast<int>(u(azar) * 4.0f);
        std::vector<float> demandas, cotas;
        for (int i = 0; i < nh; ++i) {
            demandas.push_back(0.002f + 0.01f * u(azar));
            cotas.push_back(cotaN3 - 3.0f * u(azar));
        }
        const float consumo = u(azar) < 0.5f ? 0.003f + 0.01f * u(azar) : 0.0f;
        // Sets the valve can keep: a limit about the hydrants' demand, a
        // sustained pressure below the pond's static pressure at its inlet.
        float demandaTotal = 0;
        for (float d : demandas)
            demandaTotal += d;
        const float fraccion = u(azar);
        const float consignaV = tipoV == 2   ? demandaTotal * (0.5f + fraccion)
                                : tipoV == 1 ? (cotaP1 + nivel1 - cotaN2) * (0.3f + 0.4f * fraccion)
                                             : 15.0f + 20.0f * fraccion;
        const int n = 6 + static_cast<int>(u(azar) * 7.0f);
        const float inct = 900.0f + 2700.0f * u(azar);
        const float dP1 = 0.15f + 0.15f * u(azar);
        auto construye = [&] {
            Red& r = red();
            const int e = Embalse("E1", 100.0f);
            const int n1 = Union("N1", 100.0f);
            const int p1 = Balsa("P1", cotaP1, nivel1, 30.0f + 30.0f * 0.5f, seccion1);
            r.Balsas[p1].NivMin = 0.0f;
            r.Balsas[p1].NivMax = 50.0f;
            const int n2 = Union("N2", cotaN2);
            const int n3 = Union("N3", cotaN3);
            Bomba("B1", T::Embalse, e, T::NodoUnion, n1, -altura / (0.12f * 0.12f), 0.0f, altura);
            Tubo("T1", T::NodoUnion, n1, T::Balsa, p1, 300.0f, 0.25f);
            Tubo("T2", T::Balsa, p1, T::NodoUnion, n2, 800.0f, dP1);
            Valvula("V1", T::NodoUnion, n2, T::NodoUnion, n3, tipoV, consignaV);
            if (bypass) Tubo("TB", T::NodoUnion, n2, T::NodoUnion, n3, 1500.0f, 0.05f);
            if (segunda) {
                const int p2 = Balsa("P2", cotaP2, nivel2, 40.0f, 150.0f);
                r.Balsas[p2].NivMin = 0.0f;
                r.Balsas[p2].NivMax = 50.0f;
                Tubo("T3", T::Balsa, p2, T::NodoUnion, n2, 600.0f, 0.15f);
            }
            if (consumo > 0.0f) {
                const int c = ConsumoConocido("C1", cotaN2, consumo);
                r.NodosConsumoConocido[c].DemandaAnterior = consumo;
                Tubo("TC", T::NodoUnion, n2, T::NodoConsumoConocido, c, 200.0f, 0.1f);
            }
            for (int i = 0; i < nh; ++i) {
                const std::string id = "H" + std::to_string(i + 1);
                const int h = Hidrante(id, cotas[static_cast<std::size_t>(i)], demandas[static_cast<std::size_t>(i)]);
                r.Hidrantes[h].DemandaAnterior = demandas[static_cast<std::size_t>(i)];
                r.Hidrantes[h].Regulación = 1;
                r.Hidrantes[h].Ks = 2e4f;
                r.Hidrantes[h].N = 2;
                Tubo("TH" + std::to_string(i + 1), T::NodoUnion, n3, T::Hidrante, h, 150.0f + 300.0f * 0.5f, 0.1f);
            }
        };
        // The pattern: each item open at each interval with its own odds;
        // the rules: the pump by the pond's level, a pipe by a pressure or a
        // flow, a hydrant by a pressure.
        std::vector<std::vector<int>> patron;
        std::vector<RegConsigna> reglas;
        const int items = (consumo > 0.0f ? 1 : 0) + nh + 1;
        for (int i = 0; i < items; ++i) {
            const float p = 0.4f + 0.5f * u(azar);
            std::vector<int> fila;
            for (int k = 0; k < n; ++k)
                fila.push_back(u(azar) < p ? 1 : 0);
            patron.push_back(fila);
        }
        const int nr = 1 + static_cast<int>(u(azar) * 4.0f);
        for (int k = 0; k < nr; ++k) {
            RegConsigna c;
            const float t = u(azar);
            if (t < 0.35f) {
                c.TipoElemento = 0;
                c.IdElemento = "B1";
                c.TipoCondicion = 0;
                c.IdCondicion = "P1";
                c.Accion = u(azar) < 0.5f ? 1 : 0;
                c.Comparacion = c.Accion == 1 ? 0 : 1;
                c.Valor = nivel1 + (c.Accion == 1 ? -0.2f : 0.2f) * u(azar);
            } else if (t < 0.7f) {
                // A pipe that leaves no node without water: the bypass, or
                // else the hydrant it would have cut off.
                const bool tubo = bypass && u(azar) < 0.5f;
                c.TipoElemento = tubo ? 3 : 2;
                c.IdElemento = tubo ? "TB" : "H1";
                c.TipoCondicion = 3;
                c.IdCondicion = "N3";
                c.Accion = u(azar) < 0.5f ? 1 : 0;
                c.Comparacion = u(azar) < 0.5f ? 1 : 0;
                c.Valor = 10.0f + 30.0f * u(azar);
            } else if (t < 0.85f) {
                c.TipoElemento = 2;
                c.IdElemento = "H2";
                c.TipoCondicion = 4;
                c.IdCondicion = "T2";
                c.Accion = 0;
                c.Comparacion = 1;
                c.Valor = 0.01f + 0.02f * u(azar);
            } else {
                c.TipoElemento = 2;
                c.IdElemento = "H1";
                c.TipoCondicion = 2;
                c.IdCondicion = "H2";
                c.Accion = u(azar) < 0.5f ? 1 : 0;
                c.Comparacion = u(azar) < 0.5f ? 1 : 0;
                c.Valor = 10.0f + 30.0f * u(azar);
            }
            reglas.push_back(c);
        }
        auto prepara = [&] {
            SetUp();
            construye();
            Intervalos(n, inct);
            MatrizPatron& p = patrones().PatronApertura;
            for (int i = 1; i <= p.Filas(); ++i)
                for (int k = 1; k <= n; ++k)
                    p(i, k) = static_cast<std::uint8_t>(patron[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)]);
            patrones().PatronAperturaAnterior = p;
            Red& r = red();
            r.Consignas.Redimensiona(25);
            r.TextosConsignas.Redimensiona(25);
            r.NumConsignas = static_cast<int>(reglas.size());
            for (int i = 1; i <= r.NumConsignas; ++i)
                r.Consignas[i] = reglas[static_cast<std::size_t>(i - 1)];
            evolu().AaA = false;
        };
        prepara();
        std::vector<std::vector<float>> reglasFrio;
        const auto frio = Corre(nullptr, &reglasFrio);
        const std::string dichosFrio = Dichos(ui);
        if (static_cast<int>(frio.size()) < n) {
            ++frioIncompleto;
            std::printf("[ tibio ] red %d (válvula de tipo %d%s%s): %zu de %d instantes en frío: %s\n", caso,
                        tipoV, bypass ? ", tubería paralela" : "", segunda ? ", segunda balsa" : "",
                        frio.size(), n, dichosFrio.c_str());
        }
        for (const bool calcularAntes : {false, true}) {
            prepara();
            if (calcularAntes) {
                estado().ModoCalculo = 0;
                Calculo::CalculaRegimenPermanente();
            }
            Opciones().Recalcular = true;
            std::vector<std::vector<float>> reglasTibio;
            auto tibio = Corre(nullptr, &reglasTibio);
            Opciones().Recalcular = false;
            ++corridas;
            const char* como = calcularAntes ? "tras Calcular" : "sin calcular";
            // Results within the solver's tolerance of each other on the two
            // sides of a rule's threshold: the rule acts in one run and not
            // in the other, and the runs are compared up to that instant.
            const int separacion = InstanteDeSeparacion(reglasFrio, reglasTibio);
            auto frioHasta = frio;
            if (separacion > 0) {
                ++separadas;
                frioHasta.resize(std::min(frioHasta.size(), static_cast<std::size_t>(separacion)));
                tibio.resize(std::min(tibio.size(), static_cast<std::size_t>(separacion)));
            }
            // What the run says and how far it goes, the same as the cold run.
            const std::string dichos = Dichos(ui);
            if (tibio.size() != frioHasta.size() || (separacion == 0 && dichos != dichosFrio)) {
                ++paran;
                ADD_FAILURE() << como << ": " << tibio.size() << " instantes con Recalcular (" << dichos
                              << "), " << frio.size() << " en frío (" << dichosFrio << ")";
                continue;
            }
            const auto [h, q] = DiferenciaEvolucion(tibio, frioHasta);
            maxH = std::max(maxH, h);
            maxQ = std::max(maxQ, q);
            if (h > kTolAltura || q > kTolCaudal) {
                ++difieren;
                ADD_FAILURE() << como << ": difiere " << h << " m, " << q
                              << " de la tolerancia de caudal (válvula de tipo " << tipoV << ", consigna "
                              << consignaV << ")";
            }
        }
        activaciones += static_cast<int>(reglas.size());
    }
    std::printf(
        "[ tibio ] semilla %u: %d redes, %d corridas con Recalcular (%d reglas), %d paran o avisan distinto "
        "que en frío, %d difieren, %d se separan en el umbral de una regla; %d corridas en frío incompletas; "
        "mayor diferencia %.4f m, caudales a %.2f de la tolerancia\n",
        s0, redes, corridas, activaciones, paran, difieren, separadas, frioIncompleto, maxH, maxQ);
}

#endif

} // namespace
