// What the cold start finds where the warm start finds an answer.
#include "AbrePrueba.h"
#include "Autocomprobacion.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "CodigosTipo.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "ModeloAcceso.h"
#include "ParametrosCalculo.h"
#include "RedPrueba.h"
#include "RespuestaRed.h"
#include "SeriePrueba.h"
#include "Sorteos.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

namespace {

// The chained draws of `fichero` (100 passes at each share open), from a
// cold "Calcular" with "Recalcular" off and on: every pass is calculated,
// every element on its law (the program's own check, pass by pass), and the
// series reaches its summary.
void SeriesQueLleganAlFinal(const std::string& fichero, int sitio, std::initializer_list<float> porcentajes) {
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_series_"};
    for (const float porcentaje : porcentajes) {
        for (const bool recalcular : {false, true}) {
            SCOPED_TRACE(fichero + ", " + std::to_string(porcentaje) + (recalcular ? " %, Recalcular" : " %"));
            vorsol16::Descarga();
            ASSERT_TRUE(AbreCalculo(fichero, ui, sitio));
            Opciones().Recalcular = recalcular;
            Calculo::CalculaRegimenPermanente();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            PreparaSerie();
            std::string faltas;
            auto alarmas = Ganchos().VerificaAlarmas;
            Ganchos().VerificaAlarmas = [&] {
                const std::string f = Faltas();
                if (!f.empty()) faltas += "pase " + std::to_string(EstadoCalc().PasTot) + ": " + f + "\n";
                return alarmas();
            };
            const sorteos::ResultadoSerie s =
                sorteos::EjecutaSeries({{static_cast<std::int16_t>(100), porcentaje}}, {true, false});
            Ganchos().VerificaAlarmas = alarmas;
            std::printf("[ frío ] %s, serie al %.0f %%%s: %d pases, %d válidos, %d errores, %s\n", fichero.c_str(),
                        porcentaje, recalcular ? " con Recalcular" : "", EstadoCalc().PasTot,
                        EstadoCalc().NumSorteosValidos, EstadoCalc().NumErroresCalculo,
                        s.Terminada ? "terminada" : "parada");
            EXPECT_TRUE(s.Terminada) << ui.Ultimo();
            EXPECT_EQ(EstadoCalc().PasTot, 100);
            EXPECT_EQ(EstadoCalc().NumSorteosValidos, 100);
            EXPECT_EQ(EstadoCalc().NumErroresCalculo, 0);
            EXPECT_EQ(faltas, "");
            Opciones().Recalcular = false;
        }
    }
    sorteos::EnlacesEncadenados() = {};
    vorsol16::Descarga();
}

} // namespace

// The chained draws of a network whose sustaining valve joins a pumped side
// to a reservoir's side higher up: with "Recalcular" off and on, the series
// once stopped at its first pass (20 %) or at pass 55 (80 %) on a set without
// reference head, the pump and the valve closed together. Every pass is now
// calculated and lawful, and the series reaches its summary.
TEST(ArranqueFrio, DrawsBetweenAPumpedSideAndAReservoirSideRunThrough) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    SeriesQueLleganAlFinal("sostenedora-entre-bombeo-y-gravedad.red", 200, {20.0f, 80.0f});
}


// A mesh whose sustaining valve V1 joins a pumped side (reservoir B1, pump
// BO1, consumers K1–K3) to a side fed from reservoir B2 some 100 m higher
// through a short wide pipe. A state of the draws, calculated cold from a
// network just opened, its consumers closed but those named:
// - K2 on the pumped side with three on the other: V1 closed, BO1 feeding
//   K2. The heads settle in their last bits, but the balance of the node
//   below B2's pipe (1,4 mm of loss at 260 m, where one step of a head's
//   last bit moves its flow by 0,2 l/s) stayed 0,05 l/s off, and the run
//   reached the iteration limit from every start ("Conjunto de nodos sin
//   altura piezométrica de referencia" for the series).
// - Only the other side open: V1 at rest, passive, the pump closed by its
//   head. The start with V1 closed went astray and wrote heads no number
//   holds into the arrays, and the start with it held open, which finds
//   the answer, was refused them ("Error en la rutina de cálculo").
// Each is calculated, every element on its law, and "Recalcular" from it
// lands on it again.
TEST(ArranqueFrio, StatesOfAMeshBetweenAPumpAndAHighReservoirAreCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_malla_"};
    const struct {
        std::vector<std::string> abiertos;
    } casos[] = {
        {{"K2", "K4", "K7", "K12"}},
        {{"H1", "H2", "K8", "K12"}},
    };
    for (const auto& c : casos) {
        std::string nombres;
        for (const std::string& n : c.abiertos)
            nombres += " " + n;
        SCOPED_TRACE("abiertos" + nombres);
        vorsol16::Descarga();
        ASSERT_TRUE(AbreCalculo("sostenedoras-red-malla.red", ui, 400));
        Red& r = red();
        // An open consumer draws its allowance, as a draw opens it.
        auto demanda = [&](const std::string& id, float dotacion) {
            const bool si = std::find(c.abiertos.begin(), c.abiertos.end(), id) != c.abiertos.end();
            EXPECT_TRUE(!si || dotacion > 0.0f) << id;
            return si ? dotacion : 0.0f;
        };
        for (int i = 1; i <= r.NumHidrantes; ++i)
            r.Hidrantes[i].Demanda = demanda(r.Hidrantes[i].Id.Recortado(), r.Hidrantes[i].Dotación);
        for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
            r.NodosConsumoConocido[i].Demanda =
                demanda(r.NodosConsumoConocido[i].Id.Recortado(), r.NodosConsumoConocido[i].Dotación);
        Opciones().Recalcular = false;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        if (EstadoCalc().MS != 0) {
            ADD_FAILURE() << "MS " << EstadoCalc().MS << ": " << ui.Ultimo();
            continue;
        }
        EXPECT_EQ(Argumentos().PARAM_A[6], 1) << "the cold start is the answer";
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(Faltas(), "");
        const RespuestaRed frio = TomaRespuesta();

        Opciones().Recalcular = true;
        Calculo::CalculaRegimenPermanente();
        Opciones().Recalcular = false;
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_EQ(Faltas(), "");
        const RespuestaRed tibio = TomaRespuesta();
        EXPECT_EQ(frio.estados, tibio.estados);
        const auto [h, q] = DiferenciaRespuestas(frio, tibio);
        EXPECT_LE(h, 0.01);
        EXPECT_LE(q, kTolCaudal);
    }
    vorsol16::Descarga();
}

// The chained draws of that mesh, with "Recalcular" off and on: at 40 % the
// series stopped at pass 59, at 60 % at pass 35, both on a set without
// reference head (at 20 % and 80 % they ran through). Every pass is
// calculated with every element on its law (the program's own check, pass
// by pass), and the series reaches its summary.
TEST(ArranqueFrio, DrawsOfAMeshBetweenAPumpAndAHighReservoirRunThrough) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    SeriesQueLleganAlFinal("sostenedoras-red-malla.red", 400, {20.0f, 40.0f, 60.0f, 80.0f});
}

// Reservoir E1 feeds N1, and from N1 a reducing valve (set 11,94 m) and a
// flow-limiting valve (27,2 l/s) feed N2 and N3, which a pipe joins, with
// hydrants on both (7,5 l/s in all). The first system holds N2 at the
// reducing valve's set while the flow-limiting valve's water runs round
// through the pipe and back through the reducing valve (178 l/s), and the
// run, the valves changing state one after another, reached the iteration
// limit ("Calcular" right after opening). The start with that valve closed
// finds the answer the start from the network at rest finds: the reducing
// valve closed, its outlet above its set, the flow-limiting valve passive.
TEST(ArranqueFrio, AReducingValveThatTheFirstSystemRunsBackwardsStartsClosed) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_reductora_"};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("reductora-y-limitadora-en-paralelo.red", ui));
    const Red pase = red();
    ASSERT_EQ(pase.NumValvulasRegulacion, 2);
    Opciones().Recalcular = false;
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_EQ(Argumentos().PARAM_A[6], 2) << "the cold start with nothing to fall back on is the answer";
    EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
    EXPECT_EQ(Faltas(), "");
    const RespuestaRed frio = TomaRespuesta();
    EXPECT_EQ(frio.estados, (std::vector<int>{3, 2}));

    // The same network at rest, then its hydrants open, with "Recalcular".
    ASSERT_TRUE(AbreCalculo("reductora-y-limitadora-en-paralelo.red", ui));
    Red& r = red();
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].Demanda = 0.0f;
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    for (int i = 1; i <= r.NumHidrantes; ++i)
        r.Hidrantes[i].Demanda = pase.Hidrantes[i].Demanda;
    Opciones().Recalcular = true;
    Calculo::CalculaRegimenPermanente();
    Opciones().Recalcular = false;
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_EQ(Argumentos().PARAM_A[6], 0) << "the warm start is the answer";
    const RespuestaRed tibio = TomaRespuesta();
    EXPECT_EQ(frio.estados, tibio.estados);
    const auto [h, q] = DiferenciaRespuestas(frio, tibio);
    EXPECT_LE(h, 0.01);
    EXPECT_LE(q, kTolCaudal);
    vorsol16::Descarga();
}

// A reservoir, a flow-limiting valve that limits and hydrants behind it,
// without a regulator law, asking more than its limit: some hydrant takes
// less than its demand at its elevation. With six hydrants asking 17,62 l/s
// behind a limit of 16,32 l/s, the run once went round for good ("Calcular"
// right after building it reached the iteration limit): the hydrant at
// 70,07 m closed, the others went on their regulation one by one, and the
// last one, held at its elevation while taking more than its demand, went
// on its regulation too. That left the side without a head of its own, and
// the mend gave every regulated hydrant back its law, from the bottom
// again. The water to spare belongs to the closed hydrant: it delivers what
// is left at its elevation, and the others their demand. With seven asking
// 20,63 l/s behind 13,20 l/s, two hydrants were closed on the same
// junction (at 77,27 m and 77,86 m): reopened together, each holding its
// node at its elevation, the higher one sent 50 l/s back to the lower, and
// they closed and reopened each other to the limit. The answer holds every
// law (the program's own check) and every balance.
TEST(ArranqueFrio, TheWaterALimitingValvePassesBeyondItsRegulatedHydrantsReopensAClosedOne) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"arranque_frio_sobrante_"};
    struct DatosHidrante {
        float cota, demanda, longitud;
    };
    const struct {
        float lamina, cota1, diametro, limite;
        std::vector<DatosHidrante> hidrantes;
    } casos[] = {{138.647339f,
                  71.3853149f,
                  0.169711813f,
                  0.0163240917f,
                  {{67.3605118f, 0.00461108377f, 152.464066f},
                   {67.5686798f, 0.00369162159f, 147.54744f},
                   {68.1907578f, 0.00215102546f, 253.155197f},
                   {68.9822845f, 0.00168661017f, 270.015137f},
                   {70.0736542f, 0.00177312689f, 119.924934f},
                   {70.6214905f, 0.00371339731f, 273.744629f}}},
                 {130.760971f,
                  79.0834198f,
                  0.295480907f,
                  0.0131980386f,
                  {{74.1375961f, 0.00287996279f, 119.229843f},
                   {76.7023163f, 0.00329722418f, 257.359772f},
                   {77.274559f, 0.00286754128f, 180.973648f},
                   {75.0478821f, 0.00183255109f, 226.368942f},
                   {77.8634872f, 0.0048775645f, 104.654022f},
                   {76.5921021f, 0.00148172653f, 303.481567f},
                   {76.7399979f, 0.00339048309f, 147.346832f}}}};
    for (const auto& c : casos) {
        SCOPED_TRACE("limit " + std::to_string(c.limite));
        vorsol16::Descarga();
        RedVacia(40);
        Red& r = red();
        r.MaxNodosUnion = r.MaxHidrantes = r.MaxConducciones = r.MaxValvulasRegulacion = 40;
        const int e = Embalse("E1", c.lamina);
        const int n1 = Union("N1", c.cota1 + 2.0f), n2 = Union("N2", c.cota1), n3 = Union("N3", c.cota1);
        Tubo("T1", T::Embalse, e, T::NodoUnion, n1, 500.0f, c.diametro);
        Valvula("V1", T::NodoUnion, n1, T::NodoUnion, n2, 2, c.limite);
        Tubo("T2", T::NodoUnion, n2, T::NodoUnion, n3, 200.0f, 0.1f);
        for (std::size_t i = 0; i < c.hidrantes.size(); ++i) {
            const DatosHidrante& d = c.hidrantes[i];
            const int h = Hidrante("H" + std::to_string(i + 1), d.cota, d.demanda);
            r.Hidrantes[h].DemandaAnterior = d.demanda;
            Tubo("TH" + std::to_string(i + 1), T::NodoUnion, i % 2 ? n2 : n3, T::Hidrante, h, d.longitud, 0.1f);
        }
        AjustesSolver();
        Opciones().Recalcular = false;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        EXPECT_EQ(Faltas(), "");
        EXPECT_EQ(r.ValvulasRegulacion[1].Estado, 1);
        EXPECT_NEAR(r.ValvulasRegulacion[1].Caudal, c.limite, 1e-6f);
        float entregado = 0.0f;
        int aMenos = 0;
        for (int i = 1; i <= r.NumHidrantes; ++i) {
            const RegHidrante& h = r.Hidrantes[i];
            SCOPED_TRACE(h.Id.Recortado());
            entregado += h.ConsumoCalc;
            EXPECT_GE(h.ConsumoCalc, 0.0f);
            EXPECT_LE(h.ConsumoCalc, h.Demanda * (1.0f + 1e-5f));
            // Its demand with pressure to spare, a part of it with none,
            // nothing (closed) with its node below its elevation.
            if (h.ConsumoCalc >= h.Demanda * (1.0f - 1e-5f)) {
                EXPECT_GE(h.AltPiezCalc, h.Cota - 0.01f);
            } else if (h.ConsumoCalc > 0.0f) {
                ++aMenos;
                EXPECT_NEAR(h.AltPiezCalc, h.Cota, 0.01f);
            } else {
                ++aMenos;
                EXPECT_LE(h.AltPiezCalc, h.Cota + 0.01f);
            }
        }
        EXPECT_NEAR(entregado, c.limite, 1e-6f);
        EXPECT_GE(aMenos, 1);
    }
    vorsol16::Descarga();
}
