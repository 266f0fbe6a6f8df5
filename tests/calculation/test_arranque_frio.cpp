// What the cold start finds where the warm start finds an answer.
#include "AbrePrueba.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "CodigosTipo.h"
#include "EstadoCalculo.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "RespuestaRed.h"
#include "SeriePrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

// Reservoir R1, pump BO1 and junctions whose only consumer K1 is closed:
// every node stands at the reservoir's level plus the pump's shut-off head,
// with no flow. The cold start once refused it ("Conjunto de nodos sin
// altura piezométrica de referencia": the pump, at a flow a rounding's size
// below zero, was closed as if driven backwards, cutting off everything
// behind it), while the warm start from the answer with K1 open found it.
// Cold, then warm from the cold answer: the same heads.
TEST(ArranqueFrio, APumpAtRestBeforeClosedOutletsHoldsItsShutOffHead) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_bomba_"};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("bomba-sin-consumo-abierto.red", ui));
    const Red& r = red();
    ASSERT_EQ(r.NumBombas, 1);
    ASSERT_EQ(r.NumEmbalses, 1);
    const float cierre = r.Embalses[1].Lámina + r.Bombas[1].C;
    for (const bool recalcular : {false, true}) {
        SCOPED_TRACE(recalcular ? "warm" : "cold");
        Opciones().Recalcular = recalcular;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(r.Bombas[1].Caudal, 0.0f);
        for (int i = 1; i <= r.NumNodosUnion; ++i)
            EXPECT_NEAR(r.NodosUnion[i].AlturaPiezomCalc, cierre, 1e-3) << r.NodosUnion[i].Id.Recortado();
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            EXPECT_NEAR(r.NodosConsumoConocido[i].AltPiezCalc, cierre, 1e-3);
    }
    Opciones().Recalcular = false;
    vorsol16::Descarga();
}

namespace {

// Every element of the answer the arrays hold that is off its law, by the
// program's own check: "" for a lawful answer.
std::string Faltas() {
    std::string s;
    for (const Autocomprobacion::Falta& f : Autocomprobacion::Juzga(Argumentos()))
        s += Autocomprobacion::Etiqueta(f) + ": " + f.motivo + "; ";
    return s;
}

} // namespace

// A network just opened, its consumers closed but for a few, calculated with
// "Calcular" and "Recalcular" off: the start sends water back through a
// sustaining valve between two sources (the pump's side and a reservoir's,
// a loop through a bypass) or round a loop of three sustaining valves with
// one hydrant open (4,95 l/s), and the run once ended at the iteration limit
// or on a set without reference head where the start from the answer with
// every consumer open finds the lawful state. The cold answer holds every law and
// balance (the program's own check), and gives what that start gives: the
// same valve states (a sustaining valve at rest, its ends at one head,
// passive), heads within 1 cm, the same flows.
TEST(ArranqueFrio, AJustOpenedStateWithWaterBackThroughASustainingValveIsCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_sostenedora_"};
    const struct {
        const char* red;
        const char* abiertos; // the file with the consumers open, for the warm answer
    } casos[] = {
        {"sostenedoras-en-paralelo-cerradas.red", "sostenedoras-en-paralelo.red"},
        {"sostenedora-bombeo-gravedad-pase1.red", "sostenedora-entre-bombeo-y-gravedad.red"},
        {"sostenedora-redondeo-solo-k1.red", "sostenedora-redondeo-azar.red"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo(c.red, ui));
        const Red pase = red();
        Opciones().Recalcular = false;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        std::printf("[ frío ] %s: MS %d, %d iteraciones\n", c.red, EstadoCalc().MS, EstadoCalc().ITERACION);
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_EQ(Argumentos().PARAM_A[6], 1) << "the cold start is the answer";
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(Faltas(), "");
        const RespuestaRed frio = TomaRespuesta();

        ASSERT_TRUE(AbreCalculo(c.abiertos, ui));
        Opciones().Recalcular = true;
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        Red& r = red();
        for (int i = 1; i <= r.NumHidrantes; ++i)
            r.Hidrantes[i].Demanda = pase.Hidrantes[i].Demanda;
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            r.NodosConsumoConocido[i].Demanda = pase.NodosConsumoConocido[i].Demanda;
        Calculo::CalculaRegimenPermanente();
        Opciones().Recalcular = false;
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        const RespuestaRed tibio = TomaRespuesta();
        EXPECT_EQ(frio.estados, tibio.estados);
        const auto [h, q] = DiferenciaRespuestas(frio, tibio);
        EXPECT_LE(h, 0.01);
        EXPECT_LE(q, kTolCaudal);
    }
    vorsol16::Descarga();
}

// The chained draws of a network whose sustaining valve joins a pumped side
// to a reservoir's side higher up: with "Recalcular" off and on, the series
// once stopped at its first pass (20 %) or at pass 55 (80 %) on a set without
// reference head, the pump and the valve closed together. Every pass is now
// calculated and lawful, and the series reaches its summary.
TEST(ArranqueFrio, DrawsBetweenAPumpedSideAndAReservoirSideRunThrough) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_series_"};
    for (const float porcentaje : {20.0f, 80.0f}) {
        for (const bool recalcular : {false, true}) {
            SCOPED_TRACE(std::to_string(porcentaje) + (recalcular ? " %, Recalcular" : " %"));
            vorsol16::Descarga();
            ASSERT_TRUE(AbreCalculo("sostenedora-entre-bombeo-y-gravedad.red", ui));
            Opciones().Recalcular = recalcular;
            Calculo::CalculaRegimenPermanente();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            PreparaSerie();
            const sorteos::ResultadoSerie s =
                sorteos::EjecutaSeries({{static_cast<std::int16_t>(100), porcentaje}}, {true, false});
            std::printf("[ frío ] serie al %.0f %%%s: %d válidos, %d errores, %s\n", porcentaje,
                        recalcular ? " con Recalcular" : "", EstadoCalc().NumSorteosValidos,
                        EstadoCalc().NumErroresCalculo, s.Terminada ? "terminada" : "parada");
            EXPECT_TRUE(s.Terminada);
            EXPECT_EQ(EstadoCalc().NumSorteosValidos, 100);
            EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0);
            Opciones().Recalcular = false;
        }
    }
    sorteos::EnlacesEncadenados() = {};
    vorsol16::Descarga();
}
