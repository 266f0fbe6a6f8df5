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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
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
namespace T = CodigoTipoNodo;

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
// and on a short one; a sustaining valve into a reservoir; sustaining
// valves that the start runs water back through, in a network just opened.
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
        // Just opened, with every consumer closed or a few open: the start
        // ran water back through a sustaining valve (beside a bypass;
        // between a pumped side and a reservoir's side higher up; in a loop
        // of three with one hydrant open), and the cold run ended at the
        // iteration limit or without reference head.
        {"sostenedoras-en-paralelo-cerradas.red", 0.0f, false},
        {"sostenedora-bombeo-gravedad-pase1.red", 0.0f, false},
        {"sostenedora-redondeo-solo-k1.red", 0.0f, false},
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

#ifdef OMBREX_EPANET
namespace {

// A random branched network fed by a reservoir, with known consumptions,
// and one regulating valve of any kind, "V1", between one of its junctions
// and a second fixed head, a pond or a reservoir, either way; now and then
// that junction, "NV", is reached only through a second regulating valve
// "V2" of any kind, so that V1 passes no more than V2 lets through, or
// the two hold NV between them at rest.
struct RedBalsaAzar {
    float lamina = 0, cabezaB = 0;
    bool balsa = false, haciaB = false, detras = false;
    int tipo = 0, junto = 0, tipo2 = 0;
    float consigna = 0, consigna2 = 0;
    std::vector<float> cotas;    // junctions N1..
    std::vector<int> padres;     // 0: the reservoir
    std::vector<float> demandas; // a consumption hung from each junction, 0: none
    std::vector<float> longitudes, diametros, rugosidades;
};

RedBalsaAzar GeneraRedBalsa(std::mt19937& azar) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    RedBalsaAzar g;
    g.lamina = 110.0f + 40.0f * u(azar);
    const int n = 3 + static_cast<int>(u(azar) * 4.0f);
    for (int i = 0; i < n; ++i) {
        g.cotas.push_back(g.lamina - 40.0f - 40.0f * u(azar));
        g.padres.push_back(i == 0 ? 0 : 1 + static_cast<int>(u(azar) * static_cast<float>(i)));
        g.demandas.push_back(u(azar) < 0.6f ? 0.0005f + 0.005f * u(azar) : 0.0f);
        g.longitudes.push_back(50.0f + 500.0f * u(azar));
        g.diametros.push_back(0.08f + 0.2f * u(azar));
        g.rugosidades.push_back(100.0f + 45.0f * u(azar));
    }
    g.balsa = u(azar) < 0.5f;
    g.haciaB = u(azar) < 0.5f;
    g.tipo = static_cast<int>(u(azar) * 3.0f) % 3;
    g.junto = 1 + static_cast<int>(u(azar) * static_cast<float>(n)) % n;
    g.cabezaB = g.lamina - 60.0f + 65.0f * u(azar);
    g.consigna = g.tipo == 2 ? 0.002f + 0.03f * u(azar) : 5.0f + 55.0f * u(azar);
    g.detras = u(azar) < 0.5f;
    g.tipo2 = static_cast<int>(u(azar) * 3.0f) % 3;
    g.consigna2 = g.tipo2 == 2 ? 0.001f + 0.02f * u(azar) : 5.0f + 55.0f * u(azar);
    return g;
}

// Into the program's model, at its indices: junctions, their consumptions,
// the reservoir and the second fixed head.
struct Indices {
    int e = 0, b = 0, tipoB = 0, nv = 0;
    std::vector<int> nodos, consumos;
};

Indices AlModeloBalsa(const RedBalsaAzar& g) {
    RedVacia(40);
    Red& r = red();
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosConsumoConocido,
                   &r.MaxConducciones, &r.MaxValvulasRegulacion})
        *m = 40;
    AjustesSolver();
    ajustes().tipoperdidas = 2; // Hazen-Williams, as the reference engine takes it
    Indices x;
    x.e = Embalse("E1", g.lamina);
    for (std::size_t i = 0; i < g.cotas.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        x.nodos.push_back(Union("N" + k, g.cotas[i]));
        const int p = g.padres[i];
        Tubo("T" + k, p == 0 ? T::Embalse : T::NodoUnion,
             p == 0 ? x.e : x.nodos[static_cast<std::size_t>(p - 1)], T::NodoUnion, x.nodos.back(),
             g.longitudes[i], g.diametros[i], g.rugosidades[i]);
        x.consumos.push_back(0);
        if (g.demandas[i] > 0) {
            x.consumos.back() = ConsumoConocido("C" + k, g.cotas[i], g.demandas[i]);
            Tubo("TC" + k, T::NodoUnion, x.nodos.back(), T::NodoConsumoConocido, x.consumos.back(), 20.0f,
                 0.1f, 130.0f);
        }
    }
    if (g.balsa) {
        auto& b = r.Balsas[++r.NumBalsas];
        b.Id = "B1";
        b.Cota = g.cabezaB - 3.0f;
        b.NivInicial = b.NivActual = 3.0f;
        b.NivMax = 6.0f;
        b.Sección = 1000.0f;
        x.b = r.NumBalsas;
        x.tipoB = T::Balsa;
    } else {
        x.b = Embalse("B1", g.cabezaB);
        x.tipoB = T::Embalse;
    }
    // A dead end of its own beside the fixed head, as in the networks this
    // table stands for.
    Tubo("TB", x.tipoB, x.b, T::NodoUnion, Union("NB", g.cabezaB - 3.0f), 200.0f, 0.1f, 130.0f);
    int j = x.nodos[static_cast<std::size_t>(g.junto - 1)];
    if (g.detras) {
        x.nv = Union("NV", g.cotas[static_cast<std::size_t>(g.junto - 1)]);
        prueba::Valvula("V2", T::NodoUnion, j, T::NodoUnion, x.nv, g.tipo2, g.consigna2);
        r.ValvulasRegulacion[r.NumValvulasRegulacion].Estado = 2;
        j = x.nv;
    }
    const int v = g.haciaB ? prueba::Valvula("V1", T::NodoUnion, j, x.tipoB, x.b, g.tipo, g.consigna)
                           : prueba::Valvula("V1", x.tipoB, x.b, T::NodoUnion, j, g.tipo, g.consigna);
    r.ValvulasRegulacion[v].Estado = 2;
    // Written with the network writer and read back as the open command reads it.
    const std::string bytes = ficheros::BytesRed(r, ajustes());
    RedVacia(40);
    for (int* m : {&red().MaxNodosUnion, &red().MaxEmbalses, &red().MaxBalsas, &red().MaxNodosConsumoConocido,
                   &red().MaxConducciones, &red().MaxValvulasRegulacion})
        *m = 40;
    ficheros::LeeRedBytes(bytes, red(), ajustes());
    return x;
}

// The reference engine's heads (junctions N1.., each followed by its
// consumption, then NV),
// the fixed head reached through a pipe of 1 m and 1 m bore, since the
// engine takes no valve at a tank or reservoir (the pond's level, fixed in
// one steady solution, is a reservoir to it); empty where it does not
// answer cleanly and balanced.
std::vector<double> ReferenciaBalsa(const RedBalsaAzar& g, const std::filesystem::path& carpeta,
                                    std::string* porque = nullptr, bool* suelto = nullptr) {
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    EN_init(ph, (carpeta / "balsa.rpt").string().c_str(), "", EN_LPS, EN_HW);
    EN_setoption(ph, EN_TRIALS, 200);
    EN_setoption(ph, EN_ACCURACY, 1e-6);
    int k = 0;
    EN_addnode(ph, "E1", EN_RESERVOIR, &k);
    EN_setnodevalue(ph, k, EN_ELEVATION, g.lamina);
    EN_addnode(ph, "B1", EN_RESERVOIR, &k);
    EN_setnodevalue(ph, k, EN_ELEVATION, g.cabezaB);
    EN_addnode(ph, "JZ", EN_JUNCTION, &k);
    // At the elevation the program refers a set pressure to there: a pond's
    // bottom, a reservoir's water surface.
    EN_setnodevalue(ph, k, EN_ELEVATION, g.balsa ? g.cabezaB - 3.0 : g.cabezaB);
    EN_addlink(ph, "TZ", EN_PIPE, "B1", "JZ", &k);
    EN_setlinkvalue(ph, k, EN_LENGTH, 1.0);
    EN_setlinkvalue(ph, k, EN_DIAMETER, 1000.0);
    EN_setlinkvalue(ph, k, EN_ROUGHNESS, 130.0);
    auto tubo = [&](const std::string& id, const std::string& a, const std::string& b, double l, double d,
                    double c) {
        EN_addlink(ph, id.c_str(), EN_PIPE, a.c_str(), b.c_str(), &k);
        EN_setlinkvalue(ph, k, EN_LENGTH, l);
        EN_setlinkvalue(ph, k, EN_DIAMETER, d * 1000.0);
        EN_setlinkvalue(ph, k, EN_ROUGHNESS, c);
    };
    EN_addnode(ph, "NB", EN_JUNCTION, &k);
    EN_setnodevalue(ph, k, EN_ELEVATION, g.cabezaB - 3.0);
    tubo("TB", "B1", "NB", 200.0, 0.1, 130.0);
    for (std::size_t i = 0; i < g.cotas.size(); ++i) {
        const std::string n = "N" + std::to_string(i + 1);
        EN_addnode(ph, n.c_str(), EN_JUNCTION, &k);
        EN_setnodevalue(ph, k, EN_ELEVATION, g.cotas[i]);
        const int p = g.padres[i];
        tubo("T" + std::to_string(i + 1), p == 0 ? "E1" : "N" + std::to_string(p), n, g.longitudes[i],
             g.diametros[i], g.rugosidades[i]);
        if (g.demandas[i] > 0) {
            const std::string c = "C" + std::to_string(i + 1);
            EN_addnode(ph, c.c_str(), EN_JUNCTION, &k);
            EN_setnodevalue(ph, k, EN_ELEVATION, g.cotas[i]);
            EN_setnodevalue(ph, k, EN_BASEDEMAND, g.demandas[i] * 1000.0);
            tubo("TC" + std::to_string(i + 1), n, c, 20.0, 0.1, 130.0);
        }
    }
    std::string j = "N" + std::to_string(g.junto);
    const RegValvulaRegulacion& v = red().ValvulasRegulacion[1];
    const double area = 3.14159265358979 * v.Diámetro * v.Diámetro / 4;
    if (g.detras) {
        EN_addnode(ph, "NV", EN_JUNCTION, &k);
        EN_setnodevalue(ph, k, EN_ELEVATION, g.cotas[static_cast<std::size_t>(g.junto - 1)]);
        EN_addlink(ph, "V2", g.tipo2 == 0 ? EN_PRV : g.tipo2 == 1 ? EN_PSV : EN_FCV, j.c_str(), "NV", &k);
        EN_setlinkvalue(ph, k, EN_DIAMETER, v.Diámetro * 1000.0);
        EN_setlinkvalue(ph, k, EN_MINORLOSS, v.Ks * 2 * 9.81 * area * area);
        EN_setlinkvalue(ph, k, EN_INITSETTING, g.tipo2 == 2 ? g.consigna2 * 1000.0 : g.consigna2);
        // The engine takes no two regulating valves on one node (a reducing
        // valve's outlet the inlet of another, say): V1 hangs from NV
        // through a pipe of 1 m and 1 m bore.
        EN_addnode(ph, "NW", EN_JUNCTION, &k);
        EN_setnodevalue(ph, k, EN_ELEVATION, g.cotas[static_cast<std::size_t>(g.junto - 1)]);
        tubo("TW", "NV", "NW", 1.0, 1.0, 130.0);
        j = "NW";
    }
    const int alta = EN_addlink(ph, "V1",
                                g.tipo == 0   ? EN_PRV
                                : g.tipo == 1 ? EN_PSV
                                              : EN_FCV,
                                g.haciaB ? j.c_str() : "JZ", g.haciaB ? "JZ" : j.c_str(), &k);
    EN_setlinkvalue(ph, k, EN_DIAMETER, v.Diámetro * 1000.0);
    EN_setlinkvalue(ph, k, EN_MINORLOSS, v.Ks * 2 * 9.81 * area * area);
    EN_setlinkvalue(ph, k, EN_INITSETTING, g.tipo == 2 ? g.consigna * 1000.0 : g.consigna);
    std::vector<double> h;
    int aviso = 0;
    const bool limpio = alta == 0 && ResuelveLimpioYCuadrado(ph, &aviso);
    if (porque)
        *porque = alta != 0    ? "it takes no such valve (error " + std::to_string(alta) + ")"
                  : aviso != 0 ? "it warns (code " + std::to_string(aviso) + ")"
                  : !limpio    ? "its answer does not balance"
                               : "";
    if (suelto && limpio && g.detras) {
        // Both valves closed leave NV with no way to a known head: any head
        // there keeps both laws.
        *suelto = true;
        for (const char* id : {"V1", "V2"}) {
            int l = 0;
            double estado = 1;
            EN_getlinkindex(ph, id, &l);
            EN_getlinkvalue(ph, l, EN_STATUS, &estado);
            *suelto = *suelto && estado == 0;
        }
    }
    if (limpio) {
        for (std::size_t i = 0; i < g.cotas.size(); ++i)
            for (const char* p : {"N", "C"}) {
                if (*p == 'C' && !(g.demandas[i] > 0)) continue;
                int n = 0;
                EN_getnodeindex(ph, (p + std::to_string(i + 1)).c_str(), &n);
                double x = 0;
                EN_getnodevalue(ph, n, EN_HEAD, &x);
                h.push_back(x);
            }
        if (g.detras) {
            int n = 0;
            double x = 0;
            EN_getnodeindex(ph, "NV", &n);
            EN_getnodevalue(ph, n, EN_HEAD, &x);
            h.push_back(x);
        }
    }
    std::setlocale(LC_NUMERIC, antes.c_str());
    EN_deleteproject(ph);
    return h;
}

// How the program's answer to one network of the table stands against the
// reference engine's.
struct Juicio {
    bool conReferencia = false, calculada = false, rechazadaConReferencia = false, rechazadaSuelta = false,
         sinNombre = false, fueraDeLey = false, lejos = false, lejosEnReposo = false;
    int ms = 0;
    double dif = 0;
    std::string forma, porque;
};

// Network `caso` of the table drawn from `azar`, calculated as "Calcular"
// does and judged: a refusal where the reference answers, a refusal of a set
// without reference head that names no valve, an answer off a valve's law
// or out of balance, or heads more than 10 cm from the reference's, are
// failures. Between two valves in a row a node at rest may stand at any
// head the two valves' laws allow: the reference's is one, and the
// program's another where nothing else differs (lejosEnReposo); every law
// is held there too.
Juicio JuzgaRedBalsa(const RedBalsaAzar& g, UiGuion& ui, const std::filesystem::path& carpeta) {
    Juicio j;
    vorsol16::Descarga();
    const Indices x = AlModeloBalsa(g);
    bool suelto = false;
    const std::vector<double> ref = ReferenciaBalsa(g, carpeta, &j.porque, &suelto);
    j.conReferencia = !ref.empty();
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    j.ms = EstadoCalc().MS;
    const char* tipos[] = {"reducing", "sustaining", "flow-limiting"};
    j.forma = std::string("V1 ") + tipos[g.tipo] + (g.haciaB ? " into " : " out of ") +
              (g.balsa ? "a pond" : "a reservoir") + (g.detras ? std::string(", behind V2 ") + tipos[g.tipo2] : "");
    if (j.ms != 0) {
        if (j.conReferencia && suelto && j.ms == -24) {
            // The reference closes both valves too: NV has no head of its
            // own, and the refusal names them.
            j.rechazadaSuelta = true;
        } else if (j.conReferencia) {
            j.rechazadaConReferencia = true;
            ADD_FAILURE() << j.forma << ": refused where the reference answers: " << ui.Ultimo();
        }
        const std::string m = ui.Ultimo();
        if (j.ms == -24 && (m.find("válvula") == std::string::npos ||
                            (m.find("V1") == std::string::npos && m.find("V2") == std::string::npos))) {
            j.sinNombre = true;
            ADD_FAILURE() << "the refusal does not name the valve: " << m;
        }
        return j;
    }
    j.calculada = true;
    const Red& r = red();
    const std::vector<std::string> faltas = FaltasValvulas(1e-4);
    const prueba_balance::Balance b = BalanceCalculo();
    const int nodos = r.NumNodosUnion + r.NumEmbalses + r.NumBalsas + r.NumNodosConsumoConocido;
    // The solver bounds the mean node residual to its tolerance times the
    // mean flow; with no water moving, a rounding's size.
    const bool cuadra = b.finito && b.peor <= nodos * Argumentos().PARAM_B[4] * b.qMedio + 1e-12;
    j.fueraDeLey = !faltas.empty() || !cuadra;
    for (const std::string& f : faltas)
        ADD_FAILURE() << j.forma << ": " << f;
    EXPECT_TRUE(cuadra) << j.forma << ": graph node " << b.nodo << " off by " << b.peor << " m³/s";
    if (!j.conReferencia) return j;
    std::size_t k = 0;
    double difRed = 0;
    for (std::size_t i = 0; i < g.cotas.size(); ++i) {
        difRed = std::max(difRed, std::fabs(Calculo::AlturaNodoActual(T::NodoUnion, x.nodos[i]) - ref[k++]));
        if (g.demandas[i] > 0)
            difRed = std::max(difRed, std::fabs(Calculo::AlturaNodoActual(T::NodoConsumoConocido, x.consumos[i]) -
                                                ref[k++]));
    }
    j.dif = difRed;
    if (g.detras) j.dif = std::max(j.dif, std::fabs(Calculo::AlturaNodoActual(T::NodoUnion, x.nv) - ref[k++]));
    if (j.dif <= 0.1) return j;
    bool enReposo = g.detras && difRed <= 0.1;
    for (int v = 1; v <= r.NumValvulasRegulacion; ++v)
        enReposo = enReposo && std::fabs(r.ValvulasRegulacion[v].Caudal) <= 1e-6f;
    if (enReposo && !j.fueraDeLey) {
        j.lejosEnReposo = true;
    } else {
        j.lejos = true;
        ADD_FAILURE() << j.forma << ": heads " << j.dif << " m from the reference's";
    }
    return j;
}

} // namespace

// Seeded random networks with one regulating valve into or out of a pond or
// reservoir, now and then behind a second valve of any kind, calculated as
// "Calcular" does: where the reference engine answers cleanly, the program
// calculates them too, within 10 cm of its heads, or, where a node at rest
// between the two valves stands elsewhere, with every law held and no other
// head apart; every answer keeps its valves on their law; a refusal of a set
// without reference head names the valve. The networks the engine does not
// answer are listed with its reason. The seed and the count come from
// OMBREX_SEMILLA_VALVULA_BALSA and OMBREX_REDES_VALVULA_BALSA.
TEST(ValvulasCasos, AValveAtAPondOrReservoirIsCalculatedWhereTheReferenceAnswers) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const char* semilla = std::getenv("OMBREX_SEMILLA_VALVULA_BALSA");
    const char* cuantas = std::getenv("OMBREX_REDES_VALVULA_BALSA");
    const unsigned s0 = semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 4711u;
    const int redes = cuantas ? std::atoi(cuantas) : 300;
    UiGuion ui;
    const CarpetaEfimera carpeta("valvula_balsa_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    std::mt19937 azar(s0);
    // By what stands before V1: nothing, or V2 of each kind.
    struct Cuenta {
        int redes = 0, conReferencia = 0, calculadas = 0, rechazadasConReferencia = 0, rechazadasSueltas = 0,
            lejos = 0, lejosEnReposo = 0, fueraDeLey = 0, sinNombre = 0, saltadas = 0;
        double peor = 0;
    } cuentas[4];
    std::string rechazos, saltadas, enReposo;
    for (int caso = 0; caso < redes; ++caso) {
        SCOPED_TRACE("semilla " + std::to_string(s0) + ", red " + std::to_string(caso));
        const RedBalsaAzar g = GeneraRedBalsa(azar);
        const Juicio j = JuzgaRedBalsa(g, ui, carpeta.ruta);
        Cuenta& c = cuentas[g.detras ? 1 + g.tipo2 : 0];
        ++c.redes;
        c.conReferencia += j.conReferencia;
        c.calculadas += j.calculada;
        c.rechazadasConReferencia += j.rechazadaConReferencia;
        c.rechazadasSueltas += j.rechazadaSuelta;
        c.lejos += j.lejos;
        c.lejosEnReposo += j.lejosEnReposo;
        c.fueraDeLey += j.fueraDeLey;
        c.sinNombre += j.sinNombre;
        if (!j.lejosEnReposo) c.peor = std::max(c.peor, j.dif);
        const std::string nombre = " " + std::to_string(caso) + " (" + j.forma;
        if (j.ms != 0)
            rechazos += nombre + ": " + std::to_string(j.ms) +
                        (j.rechazadaSuelta ? ", la referencia cierra las dos válvulas"
                         : j.conReferencia ? ", con referencia"
                                           : "") +
                        ")";
        if (j.lejosEnReposo) enReposo += nombre + ": " + std::to_string(j.dif) + " m)";
        if (!j.conReferencia) {
            ++c.saltadas;
            saltadas += nombre + ": " + j.porque + (j.calculada ? "; calculada" : "; rechazada") + ")";
        }
    }
    const char* filas[] = {"sin V2", "V2 reductora", "V2 sostenedora", "V2 limitadora"};
    for (int i = 0; i < 4; ++i) {
        const Cuenta& c = cuentas[i];
        std::printf("[ valvula-balsa ] semilla %u, %s: %d redes, %d con referencia, %d calculadas, %d rechazadas "
                    "con referencia (%d más donde ella cierra las dos válvulas), %d lejos de ella, %d lejos con el "
                    "nodo entre las válvulas en reposo, %d fuera de ley, %d rechazos sin nombrar la válvula, %d "
                    "saltadas; mayor diferencia %.4f m\n",
                    s0, filas[i], c.redes, c.conReferencia, c.calculadas, c.rechazadasConReferencia,
                    c.rechazadasSueltas, c.lejos,
                    c.lejosEnReposo, c.fueraDeLey, c.sinNombre, c.saltadas, c.peor);
    }
    std::printf("[ valvula-balsa ] rechazos:%s\n", rechazos.c_str());
    std::printf("[ valvula-balsa ] lejos con el nodo entre las válvulas en reposo:%s\n", enReposo.c_str());
    std::printf("[ valvula-balsa ] saltadas, sin respuesta limpia del motor de referencia:%s\n", saltadas.c_str());
    vorsol16::Descarga();
}

// Networks of that table with V1 behind a second valve V2 that were refused
// though the reference engine answers: the node between the two, left
// without head when both closed on the water the fixed head sent back or on
// an early iterate's flows, or with V2 shut for good on its inlet below its
// set and V1 sustaining, or the iterates swinging between the two valves'
// states until the iteration limit; or the passive valve's equation reading
// the flow of the valve that holds the node between them as that node's
// head, and, once it read the head, its flow between two known heads taken
// at the start flow's loss (some hundred m³/s) or, at no flow, no equation
// at all; or, with the valve before at rest beside the node the other
// holds, Newton's row for it with no flow term, which handed both valves
// the flow that took its inlet down to that node's head; or a reducing valve
// out of a fixed head below its set, reopened to control at its set, above
// that head, which closed the valve before it on the water sent back, the
// two going round that to the iteration limit. Each is calculated, on every
// valve's law, at the reference's heads or, with the node between the
// valves at rest, at another head both laws allow. And a flow-limiting
// valve at rest before a reducing valve out of a fixed head, which closed on
// the reverse head an iterate left across it once the reducing valve had
// closed, leaving the node between without head: where the reference gives
// no clean answer, calculated on every law. And one sustaining valve alone
// into a reservoir, let go of its control on the iterate after it took it,
// whose flow overshot what the open valve passes; opened with its inlet
// below its set, it closed, took control again, and went round that to the
// iteration limit. And a sustaining valve whose outlet leads on only
// through a flow-limiting valve that limits, its inlet drawn below its set
// by the limit: it closed, the node between the two was left without head,
// it opened again and closed until the set was refused. And a sustaining
// valve into a pond or reservoir holding the node between the two at its
// set, below the set of the reducing valve before it, which was shut: the
// reducing valve stayed shut on the node the other held, the sustaining
// valve closed on no flow, and the two went round that to the iteration
// limit. And a reducing valve out of a fixed head below its set, opened
// wide, feeding the node between the two, with the reducing valve before
// it passive and passing that water back into the network: the run's
// check, made with the valve out of the fixed head still shut, had found
// that closing it would leave the node without head, so it stayed open
// against its law. And a sustaining valve into a reservoir behind another,
// kept in control on a flow the last step had brought down to within that
// step of what the open valve passes, on its way below it: the answer came
// at the next iteration with the flow still past it, the valve in control
// off its law. And a sustaining valve into a reservoir that took control
// at its set in the examination that shut the reducing valve before it on
// a dead end's head: the reducing valve was reopened to feed it at the
// next, and the sustaining valve, examined after it, closed on the no flow
// of the step the other had been shut for; the two went round that to the
// iteration limit.
TEST(ValvulasCasos, TwoValvesInARowAtAPondOrReservoirAreCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("valvulas_en_fila_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    const struct {
        unsigned semilla;
        int red;
        const char* forma;
        bool referencia = true;
        bool sola = false; // V1 with no V2 before it
    } casos[] = {
        {4711, 12, "sustaining into a pond behind a sustaining valve, both closed"},
        {4711, 43, "sustaining into a reservoir behind a reducing valve that holds its inlet below its set"},
        {4711, 73, "flow-limiting into a pond behind a reducing valve, both closed"},
        {4711, 105, "sustaining into a reservoir behind a reducing valve, both closed"},
        {4711, 107, "reducing out of a reservoir beside a reducing valve that holds the node above it"},
        {4711, 190, "reducing into a pond above the head a reducing valve holds its inlet at"},
        {4711, 193, "flow-limiting into a pond behind a sustaining valve an early iterate closed"},
        {4711, 248, "reducing out of a reservoir beside a sustaining valve that holds its inlet"},
        {731003, 252, "sustaining into a reservoir behind a sustaining valve whose inlet stays below its set"},
        {731015, 108, "sustaining into a pond behind a sustaining valve whose inlet stays below its set"},
        {741007, 234, "sustaining into a reservoir behind a sustaining valve that holds its inlet at rest"},
        {751021, 100, "sustaining into a reservoir above its set behind a sustaining valve shut on its set"},
        {761016, 149, "sustaining into a pond above the head a reducing valve holds its inlet at"},
        {761016, 232, "sustaining into a reservoir behind a reducing valve that holds its inlet above its set"},
        {791002, 212, "sustaining into a pond behind a reducing valve that controls from the first system"},
        {791012, 54, "reducing out of a pond that holds the outlet of a passive sustaining valve"},
        {791017, 10, "flow-limiting into a reservoir behind a reducing valve that controls from the first system"},
        {811025, 144, "sustaining into a reservoir behind a flow-limiting valve at rest beside the node it holds"},
        {831018, 23, "sustaining into a pond behind a sustaining valve at rest beside the node it holds"},
        {862006, 260, "sustaining into a pond below its set behind a flow-limiting valve that limits"},
        {862012, 95, "flow-limiting into a reservoir behind a sustaining valve the limit takes below its set"},
        {862014, 206, "sustaining into a reservoir alone, overshooting as it takes control", true, true},
        {862025, 111, "sustaining into a reservoir below its set behind a flow-limiting valve that limits"},
        {871007, 87, "reducing into a pond above the head a sustaining valve before it can give"},
        {871024, 223, "reducing into a reservoir above the head a sustaining valve before it can give"},
        {900022, 260, "reducing out of a pond below its set behind a reducing valve"},
        {991120, 194, "flow-limiting into a pond behind a sustaining valve the limit takes below its set"},
        {1031019, 122, "sustaining into a reservoir holding its inlet below the set of a shut reducing valve"},
        {1100003, 272, "sustaining into a pond holding its inlet below the set of a shut reducing valve"},
        {1110001, 273, "reducing out of a reservoir below its set, the reducing valve before passing back"},
        {1111021, 269, "sustaining into a reservoir holding its inlet below the set of a shut reducing valve"},
        {1162003, 232, "reducing out of a pond below its set, the reducing valve before passing back"},
        {1162005, 55, "sustaining into a reservoir behind a sustaining valve, past the open valve's flow"},
        {1322005, 75, "sustaining into a reservoir at its set, fed by a reducing valve shut for one step"},
        // No flow anywhere between the two: the reference engine gives no
        // clean answer, the program the flow-limiting valve at rest.
        {811002, 108, "reducing out of a reservoir behind a flow-limiting valve at rest before it, the reducing valve closed", false},
        {811022, 261, "reducing out of a pond behind a flow-limiting valve at rest before it, the reducing valve closed", false},
    };
    std::mt19937 azar;
    unsigned semilla = 0;
    int caso = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE("semilla " + std::to_string(c.semilla) + ", red " + std::to_string(c.red) + ": " + c.forma);
        if (c.semilla != semilla) {
            semilla = c.semilla;
            azar.seed(semilla);
            caso = 0;
        }
        RedBalsaAzar g;
        while (caso <= c.red) {
            g = GeneraRedBalsa(azar);
            ++caso;
        }
        ASSERT_EQ(g.detras, !c.sola);
        const Juicio j = JuzgaRedBalsa(g, ui, carpeta.ruta);
        EXPECT_EQ(j.conReferencia, c.referencia) << j.porque;
        EXPECT_TRUE(j.calculada) << j.forma << ": " << ui.Ultimo();
        std::printf("red %d (%s): MS %d, %.4f m from the reference%s\n", c.red, j.forma.c_str(), j.ms, j.dif,
                    j.lejosEnReposo ? ", the node between the valves at rest" : "");
    }
    vorsol16::Descarga();
}
#endif
