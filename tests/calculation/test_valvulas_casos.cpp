// Networks whose regulating valves once ended off their law in an answer
// reported as right, opened from their files and calculated as "Calcular"
// does. Each must give an answer that keeps every valve on the law of the
// state it ends in, balances at every node and, where the reference engine
// solves the same network cleanly and its own answer balances, agrees with
// it on the heads; or, where a case allows it, a refusal.
#include "BalancePrograma.h"
#include "BibliotecaVorsol.h"
#include "CarpetaEfimera.h"
#include "Epanet.h"
#include "AbrePrueba.h"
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
#include <filesystem>
#include <fstream>
#include <optional>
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

// What a valve holds at the end of the run, with its set value as a head
// (reducing, sustaining) or a flow (flow-limiting).
struct Valvula {
    std::string id;
    int tipo = 0, estado = 0;
    double q = 0, h1 = 0, h2 = 0, k = 0, consigna = 0;
};

std::vector<Valvula> Valvulas() {
    const Red& r = red();
    std::vector<Valvula> v;
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const auto& x = r.ValvulasRegulacion[i];
        Valvula a;
        a.id = x.Id.str();
        a.id.erase(a.id.find_last_not_of(' ') + 1);
        a.tipo = x.Tipo;
        a.estado = x.Estado;
        a.q = x.Caudal;
        a.h1 = Calculo::AlturaNodoActual(x.TipoNodoInicial, x.IndNodoInicial);
        a.h2 = Calculo::AlturaNodoActual(x.TipoNodoFinal, x.IndNodoFinal);
        a.k = x.Ks;
        a.consigna = x.Tipo == 0   ? x.PresiónConsigna + noveda::CotaNodo(x.TipoNodoFinal, x.IndNodoFinal)
                     : x.Tipo == 1 ? x.PresiónConsigna + noveda::CotaNodo(x.TipoNodoInicial, x.IndNodoInicial)
                                   : x.CaudalLímite;
        v.push_back(a);
    }
    return v;
}

// Every way a valve can stand off the law of its state: heads within 2 mm
// and 1 % of the loss, flows within `reverso` m³/s of zero and 1 % of a limit.
std::vector<std::string> FaltasValvulas(double reverso) {
    std::vector<std::string> f;
    for (const Valvula& v : Valvulas()) {
        const double dh = v.h1 - v.h2, kq = v.k * v.q * std::fabs(v.q), tol = 2e-3 + 0.01 * std::fabs(kq);
        const std::string id = v.id + " (state " + std::to_string(v.estado) + ")";
        switch (v.estado) {
        case 1:
            if (v.tipo == 0 && std::fabs(v.h2 - v.consigna) > 2e-3) f.push_back(id + ": outlet off its set head");
            if (v.tipo == 1 && std::fabs(v.h1 - v.consigna) > 2e-3) f.push_back(id + ": inlet off its set head");
            if (v.tipo == 2 && std::fabs(v.q - v.consigna) > 0.01 * v.consigna) f.push_back(id + ": off its limit");
            if (v.q < -reverso || dh < kq - tol) f.push_back(id + ": controls against its law");
            break;
        case 2:
            if (std::fabs(dh - kq) > tol) f.push_back(id + ": passive loss off K·Q·|Q|");
            if (v.q < -reverso) f.push_back(id + ": passes reverse flow");
            if (v.tipo == 0 && v.h2 > v.consigna + 2e-3) f.push_back(id + ": passive with its outlet above its set");
            if (v.tipo == 1 && v.h1 < v.consigna - 2e-3) f.push_back(id + ": passive with its inlet below its set");
            if (v.tipo == 2 && v.q > v.consigna * 1.01) f.push_back(id + ": passive above its limit");
            break;
        case 3:
            if (v.q != 0) f.push_back(id + ": closed with flow");
            if (v.tipo == 0 && v.h2 < v.h1 - 2e-3 && v.consigna > v.h2 + 2e-3)
                f.push_back(id + ": closed under a head that opens it");
            if (v.tipo == 1 && v.h1 > v.h2 + 2e-3 && v.h1 > v.consigna + 2e-3)
                f.push_back(id + ": closed under a head that opens it");
            if (v.tipo == 2 && v.h1 > v.h2 + 2e-3) f.push_back(id + ": closed under a forward head");
            break;
        default:
            f.push_back(id + ": no state");
        }
    }
    return f;
}

#ifdef OMBREX_EPANET
// The largest head difference from the reference engine's answer to the same
// network (the program's own export, its regulating valves added), over the
// nodes both share; -1 when the engine warns, fails or does not balance.
double DiferenciaConReferencia(const std::filesystem::path& carpeta) {
    const Red& r = red();
    const Epanet::Exportacion e = Epanet::Genera(r, ajustes(), "red.map", "casos");
    const std::filesystem::path inp = carpeta / "red.inp";
    {
        std::ofstream f(inp, std::ios::binary);
        f << e.inp;
    }
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    bool bien = EN_open(ph, inp.string().c_str(), (carpeta / "red.rpt").string().c_str(), "") == 0;
    std::setlocale(LC_NUMERIC, antes.c_str());
    EN_setoption(ph, EN_TRIALS, 200);
    EN_setoption(ph, EN_ACCURACY, 1e-6);
    for (int i = 1; bien && i <= r.NumValvulasRegulacion; ++i) {
        const auto& x = r.ValvulasRegulacion[i];
        const std::string a = noveda::IdNodo(x.TipoNodoInicial, x.IndNodoInicial),
                          b = noveda::IdNodo(x.TipoNodoFinal, x.IndNodoFinal);
        auto recorta = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
        const int tipo = x.Tipo == 0 ? EN_PRV : x.Tipo == 1 ? EN_PSV : EN_FCV;
        const double area = 3.14159265358979 * x.Diámetro * x.Diámetro / 4;
        int k = 0;
        bien = EN_addlink(ph, recorta(x.Id.str()).c_str(), tipo, recorta(a).c_str(), recorta(b).c_str(), &k) == 0 &&
               EN_setlinkvalue(ph, k, EN_DIAMETER, x.Diámetro * 1000.0) == 0 &&
               EN_setlinkvalue(ph, k, EN_MINORLOSS, x.Ks * 2 * 9.81 * area * area) == 0 &&
               EN_setlinkvalue(ph, k, EN_INITSETTING, x.Tipo == 2 ? x.CaudalLímite * 1000.0 : x.PresiónConsigna) == 0;
    }
    // Only a clean, balanced answer is a reference.
    bien = bien && ResuelveLimpioYCuadrado(ph);
    int nodos = 0;
    EN_getcount(ph, EN_NODECOUNT, &nodos);
    double peor = -1;
    for (int n = 1; bien && n <= nodos; ++n) {
        char id[EN_MAXID + 1] = {};
        double h = 0;
        EN_getnodeid(ph, n, id);
        EN_getnodevalue(ph, n, EN_HEAD, &h);
        std::string u(id);
        for (char& c : u)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int i = noveda::BuscaNodoPorId(u);
        if (i <= 0) continue;
        peor = std::max(peor, std::fabs(h - Calculo::AlturaNodoActual(red().TipoNodoActual, i)));
    }
    EN_deleteproject(ph);
    return peor;
}
#endif

struct Caso {
    const char* red;
    float condicion; // the conditioning coefficient the user sets; 0 keeps the file's
    bool rechazoAdmitido;
    const char* nodo = nullptr; // a node whose head the answer must give, when known
    double altura = 0;
    int rechazo = 0; // the only refusal allowed, when only one is sound
    const char* mensaje = nullptr; // what the refusal says, when it is known
};

// Status, iterations, every valve and the distance from the reference, for
// the record of a run.
void Informa(const char* red, double referencia) {
    std::printf("%s: MS %d, %d iterations", red, EstadoCalc().MS, EstadoCalc().ITERACION);
    for (const Valvula& v : Valvulas())
        std::printf("; %s state %d Q %.4g l/s H1 %.3f H2 %.3f set %.4g", v.id.c_str(), v.estado, v.q * 1000, v.h1,
                    v.h2, v.tipo == 2 ? v.consigna * 1000 : v.consigna);
    if (referencia >= 0) std::printf("; %.4f m from the reference", referencia);
    std::printf("\n");
}

// Opens a case network, sets its conditioning coefficient (0 keeps the
// file's) and calculates it as "Calcular" does, recording the run; answers
// the distance from the reference (-1 without one), or nothing when the file
// does not open.
std::optional<double> CalculaCaso(const char* red, float condicion, UiGuion& ui,
                                  [[maybe_unused]] const std::filesystem::path& carpeta) {
    vorsol16::Descarga();
    if (!AbreCalculo(red, ui)) return std::nullopt;
    if (condicion > 0) ajustes().condicion = condicion;
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    double referencia = -1;
#ifdef OMBREX_EPANET
    if (EstadoCalc().MS == 0) referencia = DiferenciaConReferencia(carpeta);
#endif
    Informa(red, referencia);
    return referencia;
}

} // namespace

// A reducing valve's outlet that is a sustaining valve's inlet, where a node
// once ended far below the vacuum (at a conditioning coefficient of 0.01)
// and at the factory settings; two reducing valves on one node; sustaining
// valves at rest whose flow rounds below zero; a sustaining valve left
// passive with its inlet below its set; a passive reducing valve on a
// trickle with its outlet held far above its set by its bypass, at the
// file's and at the factory settings; a passive flow-limiting valve passing
// water back under a forward head of a fraction of a millimetre; a reducing
// valve before a closed outlet, its flow a rounding's size; a reducing
// valve followed by a flow-limiting valve below its limit, on a long line
// and on a short one; a sustaining valve into a reservoir.
TEST(ValvulasCasos, EveryAnswerKeepsItsValvesOnTheirLaw) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("valvulas_casos_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    const Caso casos[] = {
        {"reductora-sostenedora-vacio.red", 0.01f, true, "N2", 120.198},
        {"reductora-sostenedora-vacio.red", 0.0f, false, "N2", 120.198},
        {"dos-reductoras-un-nodo.red", 0.0f, false},
        {"sostenedora-redondeo-azar.red", 0.0f, false},
        {"sostenedora-redondeo-reverso.red", 0.0f, false},
        // Its set stands above the reservoir: it closes, and the demand it
        // fed is left without water. The refusal is of nodes without
        // reference head (not of a valve off its law), and it names the
        // valve that cuts them off, not the nodes.
        {"vsp-pasiva-bajo-consigna.red", 0.0f, true, nullptr, 0, -24,
         "Conjunto de nodos sin altura piezométrica de referencia: la válvula V1 lo separa del resto de la "
         "red"},
        {"vrp-caudal-minimo.red", 0.0f, false},
        {"vrp-caudal-minimo-fabrica.red", 0.0f, false},
        {"vlq-pasiva-inversa.red", 0.0f, false},
        // A draw pass whose reducing valve V2 feeds a closed outlet: its
        // flow solves to a rounding's size, not to 0, and the valve must
        // still hold its set at rest (K2 at 147,26 m, not 26 m above it).
        {"reductora-salida-sin-caudal-frio.red", 0.0f, false, "K2", 147.26},
        // A reducing valve and a flow-limiting valve in a row, the latter
        // below its limit: an early iterate's flow above the limit once set
        // it controlling into hydrants that draw their demand whatever the
        // head, and the run ended at the iteration limit. The same pair on a
        // short line always calculated.
        {"reductora-limitadora-en-fila.red", 0.0f, false, "H1", 95.281},
        {"reductora-limitadora-en-fila.red", 0.01f, false, "H1", 95.281},
        {"reductora-limitadora-linea-corta.red", 0.0f, false},
        // A sustaining valve into a reservoir, behind two flow-limiting
        // valves that control: it was refused ("Conjunto de nodos sin altura
        // piezométrica de referencia"); the reference engine, with a short
        // wide pipe before the reservoir, gives J7 at 275,925 m.
        {"sostenedora-hacia-embalse.red", 0.0f, false, "J7", 275.925},
        // A flow-limiting valve into a pond behind another that controls:
        // it stays passive below its limit, J10 a fraction of a millimetre
        // above the pond (the reference engine, with a short wide pipe
        // before the pond, gives 124,7007 m); it was refused
        // ("Conjunto de nodos sin altura piezométrica de referencia").
        {"limitadora-hacia-balsa.red", 0.0f, false, "J10", 124.7007},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.red) + (c.condicion > 0 ? ", conditioning " + std::to_string(c.condicion) : ""));
        const std::optional<double> calculado = CalculaCaso(c.red, c.condicion, ui, carpeta.ruta);
        if (!calculado) continue;
        const double referencia = *calculado;
        if (EstadoCalc().MS != 0) {
            EXPECT_TRUE(c.rechazoAdmitido) << "refused: " << ui.Ultimo();
            if (c.rechazo != 0) {
                EXPECT_EQ(EstadoCalc().MS, c.rechazo) << ui.Ultimo();
            }
            if (c.mensaje) {
                EXPECT_EQ(ui.Ultimo(), c.mensaje);
            }
            continue;
        }
        const bool factory = ajustes().maxresiduo >= 1e-3f;
        for (const std::string& f : FaltasValvulas(factory ? 1e-4 : 1e-6))
            ADD_FAILURE() << f;
        // The solver bounds the mean node residual to its tolerance times
        // the mean flow, not the worst one: one node may hold the sum.
        const Red& r = red();
        const int nodos = r.NumNodosUnion + r.NumEmbalses + r.NumBalsas + r.NumNodosPresionRegulada +
                          r.NumNodosConsumoConocido + r.NumHidrantes + r.NumEmisores;
        const prueba_balance::Balance b = BalanceCalculo();
        EXPECT_TRUE(b.Cuadra(nodos * Argumentos().PARAM_B[4])) << "graph node " << b.nodo << " off by " << b.peor << " m³/s, mean flow " << b.qMedio;
        if (referencia >= 0) {
            EXPECT_LT(referencia, 0.1);
        }
        if (c.nodo) {
            const int n = noveda::BuscaNodoPorId(c.nodo);
            ASSERT_GT(n, 0) << c.nodo;
            EXPECT_NEAR(Calculo::AlturaNodoActual(r.TipoNodoActual, n), c.altura, 0.01) << c.nodo;
        }
    }
    vorsol16::Descarga();
}

// Loops whose pipes lose next to nothing, to a node that draws nothing: two
// pipes in parallel beside a closed reducing valve, two pipes in a ring
// beside one, and two pipes in parallel with a sustaining valve closing the
// loop. At the file's tightened settings the answer once carried water
// round the loop that no head difference drove (26 l/s through the
// parallel pipes, 0,31 l/s round the ring, 0,28 l/s through the passive
// valve, its ends at one head), which the program refused; the reference
// engine's answer has none there, and it is the program's.
TEST(ValvulasCasos, ALoopWithoutLossCarriesNoWater) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("valvulas_lazos_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    const struct {
        const char* red;
        std::vector<std::string> secos; // pipes and valves that carry nothing
    } casos[] = {
        {"tubos-paralelos-sin-consumo.red", {"T4", "T7"}},
        {"tubos-en-lazo-sin-consumo.red", {"T5", "T6"}},
        {"sostenedora-en-lazo-sin-perdida.red", {"T6", "T10", "V2"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        const std::optional<double> calculado = CalculaCaso(c.red, 0.0f, ui, carpeta.ruta);
        if (!calculado) continue;
        [[maybe_unused]] const double referencia = *calculado;
        EXPECT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        if (EstadoCalc().MS != 0) continue;
        const Red& r = red();
        for (const std::string& id : c.secos) {
            const int e = noveda::BuscaElementoPorId(id);
            ASSERT_GT(e, 0) << id;
            const float q = r.TipoElementoActual == CodigoTipoElemento::Conduccion ? r.Conducciones[e].CaudalCalc
                                                                                   : r.ValvulasRegulacion[e].Caudal;
            EXPECT_EQ(q, 0.0f) << id;
        }
        for (const std::string& f : FaltasValvulas(1e-6))
            ADD_FAILURE() << f;
        const prueba_balance::Balance b = BalanceCalculo();
        EXPECT_TRUE(b.Cuadra(1e-5)) << "graph node " << b.nodo << " off by " << b.peor << " m³/s";
#ifdef OMBREX_EPANET
        EXPECT_GE(referencia, 0.0) << "the reference engine does not solve it";
        EXPECT_LT(referencia, 0.01);
#endif
    }
    vorsol16::Descarga();
}
