// Hydrants short of pressure. A hydrant below the head its demand needs
// delivers what its law gives at its pressure, and nothing where its node
// stands at or below its elevation; one without a law (no regulator given)
// delivers its demand at any pressure of 0 or more and less only at 0. Such
// answers exist wherever the source cannot feed every demand, and "Calcular"
// must find them instead of cycling to the iteration limit. They are held to
// the reference engine's pressure-driven answer given the same law (its pipes
// fitted to carry the program's own friction at its flows): on a case
// network, and on a seeded table of generated branched networks whose source
// stands at 60 % and at 80 % of the head their demands need
// (OMBREX_REDES_AZAR asks for other seeds).
#include "AbrePrueba.h"
#include "ArbolesHidrantes.h"
#include "Azar.h"
#include "BibliotecaVorsol.h"
#include "CarpetaEfimera.h"
#include "CodigosTipo.h"
#include "RedPrueba.h"
#include "ReferenciaEpanet.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#ifdef OMBREX_EPANET
#include "epanet2_2.h"
#endif

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

namespace T = CodigoTipoNodo;

std::string Etiqueta(const TextoId& id) {
    std::string s = id.str();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// "Calcular" on the network in the model, as the program runs it.
int Calcula(UiGuion& ui) {
    ui.dichos.clear();
    estado().ModoCalculo = 1;
    Calculo::CalculaRegimenPermanente();
    return EstadoCalc().MS;
}

#ifdef OMBREX_EPANET
// The reference engine's Hazen-Williams resistance in its own units (feet,
// cubic feet per second), as its coefficient routine writes it.
constexpr double kPieM = 0.3048, kLpsCfs = 28.317;

// Every pipe of the engine's project gets the Hazen-Williams coefficient that
// makes it lose, at the flow the program left in it, the head the program
// left across it: at the program's answer both carry the same friction.
// Pipes without flow keep what they have.
void AjustaTubos(EN_Project ph) {
    EN_setoption(ph, EN_HEADLOSSFORM, EN_HW);
    int enlaces = 0;
    EN_getcount(ph, EN_LINKCOUNT, &enlaces);
    const Red& r = red();
    for (int l = 1; l <= enlaces; ++l) {
        char id[EN_MAXID + 1] = {};
        EN_getlinkid(ph, l, id);
        int i = 1;
        while (i <= r.NumConducciones && Etiqueta(r.Conducciones[i].Id) != id)
            ++i;
        if (i > r.NumConducciones) continue;
        const auto& c = r.Conducciones[i];
        const double q = std::fabs(c.CaudalCalc),
                     h = std::fabs(Calculo::AlturaNodoActual(c.TipoNodoInicial, c.IndNodoInicial) -
                                   Calculo::AlturaNodoActual(c.TipoNodoFinal, c.IndNodoFinal));
        double largo = 0, diam = 0;
        EN_getlinkvalue(ph, l, EN_LENGTH, &largo);
        EN_getlinkvalue(ph, l, EN_DIAMETER, &diam);
        if (!(q > 1e-7) || !(h > 1e-6)) {
            EN_setlinkvalue(ph, l, EN_ROUGHNESS, 130);
            continue;
        }
        const double lf = largo / kPieM, df = diam / 1000 / kPieM, qc = q * 1000 / kLpsCfs, hf = h / kPieM;
        EN_setlinkvalue(ph, l, EN_ROUGHNESS, std::pow(4.727 * lf * std::pow(qc, 1.852) / (hf * std::pow(df, 4.871)), 1 / 1.852));
        EN_setlinkvalue(ph, l, EN_MINORLOSS, 0);
    }
}

struct Comparacion {
    bool resuelta = false;
    double peorAltura = 0, peorCaudal = 0; // worst share of its tolerance (≤ 1 holds)
    std::string donde, dondeCaudal;
};

// Solves the engine's project pressure-driven (minimum pressure 0, required
// `requerida`, exponent 0.5), with its pipes fitted to the program's
// answer; true when its answer is clean and balanced.
bool ResuelvePda(EN_Project ph, double requerida) {
    EN_setdemandmodel(ph, EN_PDA, 0, requerida, 0.5);
    EN_setoption(ph, EN_TRIALS, 500);
    EN_setoption(ph, EN_ACCURACY, 1e-7);
    AjustaTubos(ph);
    return ResuelveLimpioYCuadrado(ph);
}

// The engine's answer against the program's at every junction and every
// hydrant: heads within 1 cm plus 0.1 % of the head lost from the source
// `fuente` (plus `masAltura`), hydrant flows within `parteCaudal` of the
// flow or `minCaudal` m³/s. A hydrant without a law delivers its demand at
// any pressure of 0 or more, a step the engine can only smooth over 0.1 m:
// with `banda`, a hydrant that the engine leaves within that band is judged
// by its head alone (its flow there is the smoothing's, not the step's).
Comparacion Compara(EN_Project ph, double fuente, double requerida, double masAltura, double parteCaudal,
                    double minCaudal, bool banda = false) {
    Comparacion c;
    c.resuelta = ResuelvePda(ph, requerida);
    if (!c.resuelta) return c;
    int nodos = 0;
    EN_getcount(ph, EN_NODECOUNT, &nodos);
    Red& r = red();
    for (int n = 1; n <= nodos; ++n) {
        int tipo = 0;
        EN_getnodetype(ph, n, &tipo);
        if (tipo != EN_JUNCTION) continue;
        char id[EN_MAXID + 1] = {};
        EN_getnodeid(ph, n, id);
        const int k = noveda::BuscaNodoPorId(id, r);
        if (k <= 0) continue;
        double he = 0, qe = 0;
        EN_getnodevalue(ph, n, EN_HEAD, &he);
        EN_getnodevalue(ph, n, EN_DEMAND, &qe);
        const double hp = Calculo::AlturaNodoActual(r.TipoNodoActual, k);
        const double th = 0.01 + 0.001 * std::max(0.0, fuente - he) + masAltura;
        const double ah = std::fabs(hp - he) / th;
        if (ah > c.peorAltura) {
            c.peorAltura = ah;
            c.donde = std::string(id) + ": head " + std::to_string(hp) + " against " + std::to_string(he);
        }
        if (r.TipoNodoActual != T::Hidrante) continue;
        const double qp = r.Hidrantes[k].ConsumoCalc;
        qe /= 1000;
        // Within its band the engine's hydrant follows the smoothing, not
        // the step: its flow there is judged through its head alone.
        if (banda && he - r.Hidrantes[k].Cota > 0 && he - r.Hidrantes[k].Cota < requerida) continue;
        const double aq = std::fabs(qp - qe) / std::max(parteCaudal * std::fabs(qe), minCaudal);
        if (aq > c.peorCaudal) {
            c.peorCaudal = aq;
            c.dondeCaudal = std::string(id) + ": flow " + std::to_string(qp) + " against " + std::to_string(qe) +
                            " at a pressure of " + std::to_string(hp - r.Hidrantes[k].Cota) + " against " +
                            std::to_string(he - r.Hidrantes[k].Cota);
        }
    }
    return c;
}
#endif

#ifdef OMBREX_EPANET
EN_Project ModeloEpanet(const std::vector<NodoGen>& g, double fuente) {
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    EN_init(ph, "", "", EN_LPS, EN_HW);
    int k = 0;
    EN_addnode(ph, "E", EN_RESERVOIR, &k);
    EN_setnodevalue(ph, k, EN_ELEVATION, fuente);
    for (std::size_t i = 0; i < g.size(); ++i) {
        EN_addnode(ph, ("N" + std::to_string(i)).c_str(), EN_JUNCTION, &k);
        EN_setjuncdata(ph, k, g[i].cota, g[i].hidrante ? g[i].demanda * 1000 : 0.0, "");
    }
    for (std::size_t i = 0; i < g.size(); ++i) {
        const std::string a = g[i].padre < 0 ? "E" : "N" + std::to_string(g[i].padre);
        EN_addlink(ph, ("T" + std::to_string(i)).c_str(), EN_PIPE, a.c_str(), ("N" + std::to_string(i)).c_str(), &k);
        EN_setpipedata(ph, k, g[i].largo, g[i].diam * 1000, g[i].c, 0);
    }
    return ph;
}

#endif

} // namespace

// The case network: a tree from one reservoir standing at 60 % of the head
// its 86 regulated hydrants need. The solver once cycled their states to the
// iteration limit at every setting.
TEST(HidrantesSinPresion, TheShortCaseNetworkCalculatesAndAgreesWithTheReference) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("hidrantes_cortos_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("hidrantes-cortos-todos-regulados.red", ui));
    ASSERT_EQ(Calcula(ui), 0) << ui.Ultimo();
    const Red& r = red();
    int secos = 0;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        if (r.Hidrantes[i].ConsumoCalc == 0) ++secos;
    EXPECT_GT(secos, 0) << "some hydrants stand at or below their elevation";
#ifdef OMBREX_EPANET
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    const std::string inp = DatosCalculo("hidrantes-cortos-todos-regulados.inp").string();
    // The engine reads its numbers with the C library, under the locale.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const std::string informe = (carpeta.ruta / "referencia.rpt").string();
    const int abierto = EN_open(ph, inp.c_str(), informe.c_str(), "");
    std::setlocale(LC_NUMERIC, antes.c_str());
    ASSERT_EQ(abierto, 0);
    double fuente = 0;
    for (int i = 1; i <= r.NumEmbalses; ++i)
        fuente = std::max(fuente, static_cast<double>(r.Embalses[i].Lámina));
    const Comparacion c = Compara(ph, fuente, 25, 0, 0.01, 1e-4);
    EN_deleteproject(ph);
    ASSERT_TRUE(c.resuelta);
    EXPECT_LE(c.peorAltura, 1.0) << c.donde;
    EXPECT_LE(c.peorCaudal, 1.0) << c.dondeCaudal;
#endif
    vorsol16::Descarga();
}

// A hydrant given closed (no demand) whose node's head lies between 0 and its
// elevation, on a network that has always calculated: it stays closed, at the
// head of the pipe it hangs from, cold and warm ("Recalcular"), and the
// answer is the one the network has always had.
TEST(HidrantesSinPresion, AClosedHydrantBelowItsElevationKeepsItsAnswer) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("hidrante_cerrado_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    vorsol16::Descarga();
    RedVacia(20);
    AjustesSolver();
    const int e = Embalse("E", 40);
    const int u = Union("U", 5);
    const int abierto = Hidrante("HA", 5, 0.01f, 25);
    const int cerrado = Hidrante("HC", 60, 0.01f, 25);
    for (int h : {abierto, cerrado}) {
        auto& x = red().Hidrantes[h];
        x.Regulación = 1;
        x.KsParc = 25.0f / (0.01f * 0.01f);
        x.N = 2;
    }
    red().Hidrantes[cerrado].DemandaAnterior = red().Hidrantes[cerrado].Demanda;
    red().Hidrantes[cerrado].Demanda = 0;
    Tubo("T1", T::Embalse, e, T::NodoUnion, u, 500, 0.15f);
    Tubo("T2", T::NodoUnion, u, T::Hidrante, abierto, 50, 0.1f);
    Tubo("T3", T::NodoUnion, u, T::Hidrante, cerrado, 50, 0.1f);
    // The open hydrant regulates at its demand (the reservoir is 10 m above
    // the 30 m it needs); the closed one stands at the head of its pipe.
    const Red& r = red();
    for (bool tibio : {false, true}) {
        SCOPED_TRACE(tibio ? "warm" : "cold");
        Opciones().Recalcular = tibio;
        ASSERT_EQ(Calcula(ui), 0) << ui.Ultimo();
        const double hu = r.NodosUnion[u].AlturaPiezomCalc;
        EXPECT_GT(hu, 0);
        EXPECT_LT(hu, 60);
        EXPECT_NEAR(r.Hidrantes[abierto].ConsumoCalc, 0.01, 1e-6);
        EXPECT_EQ(r.Hidrantes[cerrado].ConsumoCalc, 0.0f);
        EXPECT_NEAR(r.Hidrantes[cerrado].AltPiezCalc, hu, 1e-4);
        EXPECT_GE(r.Hidrantes[abierto].AltPiezCalc, 30.0f);
        // Today's answer, to the solver's tolerance.
        EXPECT_NEAR(hu, 38.83587, 1e-4);
        EXPECT_NEAR(r.Hidrantes[abierto].AltPiezCalc, 37.93941, 1e-4);
    }
    vorsol16::Descarga();
}

// The seeded table: every generated tree, with every hydrant on its law and
// with every hydrant without one, its source at 60 % and at 80 % of the head
// its demands need, every hydrant open.
TEST(HidrantesSinPresion, GeneratedTreesShortOfHeadAgreeWithTheReference) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("hidrantes_azar_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    const auto [primera, redes] = SemillasAzar(12);
    int casos = 0, fallidos = 0, secos = 0, cortos = 0;
    for (std::uint64_t s = primera; s < primera + static_cast<std::uint64_t>(redes); ++s)
        for (bool conLey : {true, false})
            for (double parte : {0.6, 0.8}) {
                SCOPED_TRACE("seed " + std::to_string(s) + (conLey ? ", on their law" : ", without a law") +
                             ", source at " + std::to_string(parte));
                double fuente = 0;
                std::vector<NodoGen> g = Genera(s, conLey ? 25 : 0, parte, fuente);
                vorsol16::Descarga();
                AlModelo(g, fuente, conLey);
                ++casos;
                const int ms = Calcula(ui);
                EXPECT_EQ(ms, 0) << ui.Ultimo();
                if (ms != 0) {
                    ++fallidos;
                    continue;
                }
                for (const NodoGen& n : g) {
                    if (!n.hidrante) continue;
                    const double q = red().Hidrantes[n.indice].ConsumoCalc;
                    if (q == 0) ++secos;
                    else if (q < n.demanda * (1 - 1e-4)) ++cortos;
                }
#ifdef OMBREX_EPANET
                EN_Project ph = ModeloEpanet(g, fuente);
                const Comparacion c = conLey ? Compara(ph, fuente, 25, 0, 0.01, 1e-4)
                                             : Compara(ph, fuente, 0.1, 0.1, 0.02, 2e-4, true);
                EN_deleteproject(ph);
                EXPECT_TRUE(c.resuelta);
                if (!c.resuelta) continue;
                EXPECT_LE(c.peorAltura, 1.0) << c.donde;
                EXPECT_LE(c.peorCaudal, 1.0) << c.dondeCaudal;
#endif
            }
    std::printf("%d runs, %d failed; hydrants dry %d, short %d\n", casos, fallidos, secos, cortos);
    vorsol16::Descarga();
}
