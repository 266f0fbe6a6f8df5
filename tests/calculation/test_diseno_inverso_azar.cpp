// Random inverse designs with a no-condition node: a reservoir (now and then
// two), junctions, known consumptions and regulated hydrants on a tree with a
// few loops, one double-condition node whose head and consumption are asked
// for and one no-condition node whose consumption answers them. Built in the
// model and calculated as "Calcular" does. Every run that reports success
// must leave every pipe on its law, every hydrant on its own (a hydrant under
// negative pressure gives no water), no node under the vacuum the water
// cannot hold, and every node balanced. A seeded table, the same on every
// run; OMBREX_SEMILLAS_INVERSO=<first>:<count> runs other seeds.
#include "BalanceNodos.h"
#include "Azar.h"
#include "BibliotecaVorsol.h"
#include "Module3.h"
#include "AbrePrueba.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include "referencia_newton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

struct Nodo {
    int tipo = 0, indice = 0;
};

// The design of seed `s` into the model; its nodes, the reservoirs first.
std::vector<Nodo> Genera(std::uint64_t s) {
    Azar a(s);
    RedVacia(40);
    AjustesSolver();
    std::vector<Nodo> nodos;
    const float cota = static_cast<float>(a.U(180, 240));
    nodos.push_back({T::Embalse, Embalse("R1", cota + static_cast<float>(a.U(30, 80)))});
    const int n = a.E(4, 9);
    const int sc = a.E(1, n), dc = a.E(1, n);
    int enlaces = 0;
    auto tubo = [&](const Nodo& i, const Nodo& f) {
        Tubo("T" + std::to_string(++enlaces), i.tipo, i.indice, f.tipo, f.indice, static_cast<float>(a.U(50, 900)),
             static_cast<float>(a.U(0.05, 0.3)), static_cast<float>(a.U(0.000005, 0.0001)));
    };
    for (int i = 1; i <= n; ++i) {
        const std::string id = "N" + std::to_string(i);
        const float z = cota - static_cast<float>(a.U(-5, 10));
        Nodo x;
        if (i == sc && i != dc) {
            auto& m = red().NodosSinCondicion[++red().NumNodosSinCondicion];
            m.Id = id;
            m.Cota = z;
            x = {T::NodoSinCondicion, red().NumNodosSinCondicion};
        } else if (i == dc) {
            auto& m = red().NodosDobleCondicion[++red().NumNodosDobleCondicion];
            m.Id = id;
            m.Cota = z;
            m.AlturaPresión = static_cast<float>(a.U(10, 70));
            m.Demanda = m.Dotación = static_cast<float>(a.U(0.0005, 0.01));
            x = {T::NodoDobleCondicion, red().NumNodosDobleCondicion};
        } else if (a.P(0.35)) {
            const float q = static_cast<float>(a.U(0.002, 0.03));
            const int h = Hidrante(id, z, q, static_cast<float>(a.U(20, 40)));
            auto& m = red().Hidrantes[h];
            m.Regulación = 1;
            m.N = 2;
            m.Ks = static_cast<float>(a.U(2, 15)) / (q * q);
            x = {T::Hidrante, h};
        } else if (a.P(0.5)) {
            x = {T::NodoConsumoConocido, ConsumoConocido(id, z, static_cast<float>(a.U(0.0005, 0.008)))};
        } else {
            x = {T::NodoUnion, Union(id, z)};
        }
        tubo(nodos[static_cast<std::size_t>(a.E(0, i - 1))], x);
        nodos.push_back(x);
    }
    // Both conditions on one node leave no no-condition node: another one.
    if (sc == dc) {
        auto& m = red().NodosSinCondicion[++red().NumNodosSinCondicion];
        m.Id = "SC";
        m.Cota = cota;
        const Nodo x{T::NodoSinCondicion, red().NumNodosSinCondicion};
        tubo(nodos[static_cast<std::size_t>(a.E(1, n))], x);
        nodos.push_back(x);
    }
    for (int k = a.E(0, 2); k > 0; --k) {
        const int i = a.E(1, static_cast<int>(nodos.size()) - 1), j = a.E(0, static_cast<int>(nodos.size()) - 1);
        if (i != j) tubo(nodos[static_cast<std::size_t>(j)], nodos[static_cast<std::size_t>(i)]);
    }
    if (a.P(0.4)) {
        const Nodo e{T::Embalse, Embalse("R2", cota + static_cast<float>(a.U(20, 80)))};
        tubo(e, nodos[static_cast<std::size_t>(a.E(1, static_cast<int>(nodos.size()) - 1))]);
        nodos.push_back(e);
    }
    return nodos;
}

// The laws a success must hold; empty when it holds them all.
std::vector<std::string> Juzga() {
    std::vector<std::string> faltas;
    const Red& r = red();
    referencia::detalle::Ley ley;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        const double q = c.CaudalCalc;
        const double dh = static_cast<double>(Calculo::AlturaNodo(c.TipoNodoInicial, c.IndNodoInicial)) -
                          Calculo::AlturaNodo(c.TipoNodoFinal, c.IndNodoFinal);
        const double re = 4 * 1000.0 * std::fabs(q) / (3.14159265358979 * c.DiametroInterior * 1e-3);
        if (re > 1800 && re < 3000) continue; // the band where the law is not judged
        const double l = ley.Perdida(q, c.DiametroInterior, c.Longitud, c.Rugosidad);
        // The results show a flow below the negligible value as none, though
        // through a narrow bore it loses millimetres.
        if (q == 0 && std::fabs(dh) <= 1.01 * ley.Perdida(Calculo::ValorDespreciable(), c.DiametroInterior,
                                                           c.Longitud, c.Rugosidad) + 2e-3)
            continue;
        if (std::fabs(dh) >= 0.001 && std::fabs(dh - l) > 0.01 * std::fabs(l) + 2e-3)
            faltas.push_back(c.Id.str() + ": loss " + std::to_string(dh) + " against its law " + std::to_string(l));
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& h = r.Hidrantes[i];
        const double q = h.ConsumoCalc, p = static_cast<double>(h.AltPiezCalc) - h.Cota;
        const double ley = h.Ks * q * q, umbral = h.Ks * h.Demanda * h.Demanda;
        const std::string id = h.Id.str() + " (Q " + std::to_string(q) + ", p " + std::to_string(p) + ")";
        if (q < -1e-7 || q > h.Demanda * (1 + 1e-4) + 1e-7)
            faltas.push_back(id + ": gives more than its demand or takes water");
        else if (q >= h.Demanda * (1 - 1e-4))
            ; // regulating: its head may be anything above the threshold
        else if (q > 1e-7 ? std::fabs(p - ley) > 0.01 * ley + 2e-3 : p > 2e-3)
            faltas.push_back(id + ": off its law " + std::to_string(ley));
        if (q < h.Demanda * (1 - 1e-4) && p > umbral + 2e-3) faltas.push_back(id + ": gives less than its demand");
    }
    const float vacio = ajustes().presiondevapor - 10.339f;
    for (int t : {T::NodoUnion, T::NodoConsumoConocido, T::Hidrante, T::NodoSinCondicion, T::NodoDobleCondicion})
        for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
            if (Calculo::PresionNodo(t, i) < vacio)
                faltas.push_back("node " + std::to_string(t) + ":" + std::to_string(i) + " under vacuum, " +
                                 std::to_string(Calculo::PresionNodo(t, i)) + " m");
    const ArgumentosSolver& a = Argumentos();
    const prueba_balance::Balance b = prueba_balance::BalanceNodos(
        a.PARAM_A.data(), a.NODOS.data(), a.HIDR_REG.data(), a.LOS_TUBOS.data(), a.LAS_BOMBAS.data(),
        a.LAS_VALVULAS.data(), a.LOS_ELESK.data(), a.LOS_MELESD.data(), a.LOS_MELESR.data(), a.LOS_CRUTA.data(),
        a.NODOS_CR.data());
    if (!b.Cuadra(1e-3)) faltas.push_back("node " + std::to_string(b.nodo) + " off balance by " + std::to_string(b.peor));
    return faltas;
}

// The pipes of diameter group 1, each expected at the bore `calibre` within
// `tolerancia`; answers how many there are.
int TubosDelGrupo(float calibre, float tolerancia) {
    const Red& r = red();
    int grupo = 0;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& t = r.Conducciones[i];
        if (t.GrupoDiseñoInverso != 1) continue;
        ++grupo;
        EXPECT_NEAR(t.DiametroInterior, calibre, tolerancia) << t.Id.str();
    }
    return grupo;
}

// A diameter-group design of seed `s`: a reservoir (now and then two),
// junctions and known consumptions on a tree of commercial bores
// with a few loops, and one double-condition node hung from it whose head
// and consumption are asked for; the pipe that feeds it and up to two
// others form the diameter group. With `calibre`
// above 0 the same network with the group's pipes at that bore and the
// node as a known consumption: the direct calculation that tells whether
// the design has an answer. Answers the node's index in its array.
int GeneraGrupo(std::uint64_t s, float calibre = 0.0f) {
    Azar a(s + 0x2545F4914F6CDD1Dull);
    RedVacia(40);
    AjustesSolver();
    const float diametros[] = {0.05f, 0.063f, 0.075f, 0.09f, 0.11f, 0.125f, 0.16f, 0.2f, 0.25f};
    const float cota = a.F(50, 200);
    std::vector<Nodo> nodos{{T::Embalse, Embalse("R1", cota + a.F(30, 80))}};
    struct Enlace {
        Nodo i, f;
        float l, d, rug;
    };
    std::vector<Enlace> enlaces;
    auto tubo = [&](const Nodo& i, const Nodo& f) {
        enlaces.push_back({i, f, a.F(50, 900), diametros[a.E(0, 8)], a.F(0.000005, 0.0001)});
    };
    const int n = a.E(4, 9);
    for (int i = 1; i <= n; ++i) {
        const std::string id = "N" + std::to_string(i);
        const float z = cota + a.F(-5, 10);
        const Nodo x = a.P(0.6) ? Nodo{T::NodoConsumoConocido, ConsumoConocido(id, z, a.F(0.0005, 0.008))}
                                : Nodo{T::NodoUnion, Union(id, z)};
        tubo(nodos[static_cast<std::size_t>(a.E(0, i - 1))], x);
        nodos.push_back(x);
    }
    // The double-condition node and the pipe that feeds it.
    const float z = cota + a.F(-5, 10), presion = a.F(10, 60), demanda = a.F(0.0005, 0.01);
    Nodo dc;
    if (calibre > 0.0f) {
        dc = {T::NodoConsumoConocido, ConsumoConocido("DC", z, demanda)};
    } else {
        auto& m = red().NodosDobleCondicion[++red().NumNodosDobleCondicion];
        m.Id = "DC";
        m.Cota = z;
        m.AlturaPresión = presion;
        m.Demanda = m.Dotación = demanda;
        dc = {T::NodoDobleCondicion, red().NumNodosDobleCondicion};
    }
    tubo(nodos[static_cast<std::size_t>(a.E(1, n))], dc);
    std::vector<std::size_t> grupo{enlaces.size() - 1};
    for (int k = a.E(0, 2); k > 0; --k) {
        const int i = a.E(1, n), j = a.E(0, n);
        if (i != j) tubo(nodos[static_cast<std::size_t>(j)], nodos[static_cast<std::size_t>(i)]);
    }
    if (a.P(0.4)) tubo({T::Embalse, Embalse("R2", cota + a.F(20, 80))}, nodos[static_cast<std::size_t>(a.E(1, n))]);
    for (int k = a.E(0, 2); k > 0; --k) {
        const auto g = static_cast<std::size_t>(a.E(0, static_cast<int>(enlaces.size()) - 1));
        if (std::find(grupo.begin(), grupo.end(), g) == grupo.end()) grupo.push_back(g);
    }
    for (std::size_t k = 0; k < enlaces.size(); ++k) {
        const Enlace& e = enlaces[k];
        const bool enGrupo = std::find(grupo.begin(), grupo.end(), k) != grupo.end();
        const int t = Tubo("T" + std::to_string(k + 1), e.i.tipo, e.i.indice, e.f.tipo, e.f.indice, e.l,
                           enGrupo && calibre > 0.0f ? calibre : e.d, e.rug);
        if (enGrupo && calibre <= 0.0f) red().Conducciones[t].GrupoDiseñoInverso = 1;
    }
    red().NumGruposDiametro = calibre > 0.0f ? 0 : 1;
    return dc.indice;
}

// Whether the group design of seed `s` has an answer: a bore at which the
// direct calculation succeeds, gives the double-condition node its asked
// head within 1 cm and holds no node below the vacuum. Bores from 1 cm to
// 1 m are scanned, and each turn of the node's head through the asked one
// narrowed down. Answers the bore, or 0.
float BoreConRespuesta(std::uint64_t s) {
    GeneraGrupo(s);
    const auto& m = red().NodosDobleCondicion[1];
    const float pedida = m.Cota + m.AlturaPresión;
    const float vacio = ajustes().presiondevapor - 10.339f;
    // The node's head less the asked one at bore d, and whether the
    // calculation is an answer; NaN when it fails.
    auto exceso = [&](float d, bool* fisica = nullptr) {
        const int k = GeneraGrupo(s, d);
        Calculo::CalculaRegimenPermanente();
        if (EstadoCalc().MS != 0) return std::nanf("");
        if (fisica) {
            *fisica = true;
            for (int t : {T::NodoUnion, T::NodoConsumoConocido, T::Hidrante})
                for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
                    if (Calculo::PresionNodo(t, i) < vacio) *fisica = false;
        }
        return red().NodosConsumoConocido[k].AltPiezCalc - pedida;
    };
    constexpr int kPasos = 24;
    float d0 = 0.01f, e0 = exceso(d0);
    for (int k = 1; k <= kPasos; ++k) {
        const float d1 = 0.01f * std::pow(100.0f, static_cast<float>(k) / kPasos), e1 = exceso(d1);
        if (!std::isnan(e0) && !std::isnan(e1) && (e0 <= 0) != (e1 <= 0)) {
            float a = d0, b = d1, ea = e0;
            for (int i = 0; i < 30 && b - a > 1e-6f; ++i) {
                const float c = 0.5f * (a + b), ec = exceso(c);
                if (std::isnan(ec)) break;
                if ((ec <= 0) == (ea <= 0)) {
                    a = c;
                    ea = ec;
                } else {
                    b = c;
                }
            }
            for (const float d : {a, b}) {
                bool fisica = false;
                const float e = exceso(d, &fisica);
                if (!std::isnan(e) && std::fabs(e) < 0.01f && fisica) return d;
            }
        }
        d0 = d1;
        e0 = e1;
    }
    return 0.0f;
}

// A roughness-group design of seed `s` with an answer by construction: a
// reservoir (now and then two), junctions and known consumptions on a tree
// of commercial bores with a few loops, one node hung from it fed by a pipe
// that, with up to two others, forms roughness group 1. The network is first
// calculated directly with the group at a roughness drawn between 0,01 and
// 5 mm and the node as a known consumption; the design then asks the node
// for the head that gave it. With `rugosidad` above 0 the direct network at
// that roughness instead. Answers the node's index in its array (0 when the
// direct calculation of the drawn roughness fails, or the head it gives is
// not told from a smooth group's: no design).
constexpr float kLisa = 1e-9f; // a smooth group's roughness (m)
int GeneraGrupoRugosidad(std::uint64_t s, float rugosidad = 0.0f) {
    auto construye = [&](float k, float alturaPedida) {
        Azar a(s + 0x9E3779B97F4A7C15ull);
        RedVacia(40);
        AjustesSolver();
        const float diametros[] = {0.05f, 0.063f, 0.075f, 0.09f, 0.11f, 0.125f, 0.16f, 0.2f, 0.25f};
        const float cota = a.F(50, 200);
        std::vector<Nodo> nodos{{T::Embalse, Embalse("R1", cota + a.F(30, 80))}};
        struct Enlace {
            Nodo i, f;
            float l, d, rug;
        };
        std::vector<Enlace> enlaces;
        auto tubo = [&](const Nodo& i, const Nodo& f) {
            enlaces.push_back({i, f, a.F(50, 900), diametros[a.E(0, 8)], a.F(0.000005, 0.0001)});
        };
        const int n = a.E(4, 9);
        for (int i = 1; i <= n; ++i) {
            const std::string id = "N" + std::to_string(i);
            const float z = cota + a.F(-5, 10);
            const Nodo x = a.P(0.6) ? Nodo{T::NodoConsumoConocido, ConsumoConocido(id, z, a.F(0.0005, 0.008))}
                                    : Nodo{T::NodoUnion, Union(id, z)};
            tubo(nodos[static_cast<std::size_t>(a.E(0, i - 1))], x);
            nodos.push_back(x);
        }
        const float z = cota + a.F(-5, 10), demanda = a.F(0.001, 0.012);
        const float kSorteada = std::exp(a.F(std::log(0.00001f), std::log(0.005f)));
        Nodo dc;
        if (alturaPedida > 0.0f) {
            auto& m = red().NodosDobleCondicion[++red().NumNodosDobleCondicion];
            m.Id = "DC";
            m.Cota = z;
            m.AlturaPresión = alturaPedida - z;
            m.Demanda = m.Dotación = demanda;
            dc = {T::NodoDobleCondicion, red().NumNodosDobleCondicion};
        } else {
            dc = {T::NodoConsumoConocido, ConsumoConocido("DC", z, demanda)};
        }
        tubo(nodos[static_cast<std::size_t>(a.E(1, n))], dc);
        std::vector<std::size_t> grupo{enlaces.size() - 1};
        for (int j = a.E(0, 2); j > 0; --j) {
            const int i = a.E(1, n), jj = a.E(0, n);
            if (i != jj) tubo(nodos[static_cast<std::size_t>(jj)], nodos[static_cast<std::size_t>(i)]);
        }
        if (a.P(0.4))
            tubo({T::Embalse, Embalse("R2", cota + a.F(20, 80))}, nodos[static_cast<std::size_t>(a.E(1, n))]);
        for (int j = a.E(0, 2); j > 0; --j) {
            const auto g = static_cast<std::size_t>(a.E(0, static_cast<int>(enlaces.size()) - 1));
            if (std::find(grupo.begin(), grupo.end(), g) == grupo.end()) grupo.push_back(g);
        }
        for (std::size_t j = 0; j < enlaces.size(); ++j) {
            const Enlace& e = enlaces[j];
            const bool enGrupo = std::find(grupo.begin(), grupo.end(), j) != grupo.end();
            const int t = Tubo("T" + std::to_string(j + 1), e.i.tipo, e.i.indice, e.f.tipo, e.f.indice, e.l,
                               e.d, enGrupo ? (k > 0.0f ? k : kSorteada) : e.rug);
            if (enGrupo && alturaPedida > 0.0f) red().Conducciones[t].GrupoDiseñoInverso = -1;
        }
        red().NumGruposRugosidad = alturaPedida > 0.0f ? 1 : 0;
        return dc.indice;
    };
    const int k = construye(rugosidad, 0.0f);
    if (rugosidad > 0.0f) return k;
    Calculo::CalculaRegimenPermanente();
    if (EstadoCalc().MS != 0) return 0;
    const float vacio = ajustes().presiondevapor - 10.339f;
    for (int t : {T::NodoUnion, T::NodoConsumoConocido})
        for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
            if (Calculo::PresionNodo(t, i) < vacio) return 0;
    const float altura = red().NodosConsumoConocido[k].AltPiezCalc;
    // The head is known only to the head tolerance of the calculation that
    // gave it. Where the roughness moves it by little more (a drawn
    // roughness of hundredths of a millimetre on pipes all but smooth),
    // the asked head may lie beyond what even roughness 0 gives, and the
    // design has no answer: it is one only where the drawn roughness moves
    // the head from that of a smooth group by more than the tolerance.
    const float tolerancia = ajustes().errordinam;
    construye(kLisa, 0.0f);
    Calculo::CalculaRegimenPermanente();
    if (EstadoCalc().MS != 0 ||
        !(std::fabs(red().NodosConsumoConocido[k].AltPiezCalc - altura) > tolerancia))
        return 0;
    return construye(0.0f, altura);
}

} // namespace

TEST(DisenoInversoAzar, EverySuccessHoldsEveryLawAndEveryBalance) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_azar_"};
    int primera = 1, redes = 60;
    if (const char* v = std::getenv("OMBREX_SEMILLAS_INVERSO"))
        std::sscanf(v, "%d:%d", &primera, &redes);
    int exito = 0, faltas = 0;
    std::map<int, int> estados;
    for (int s = primera; s < primera + redes; ++s) {
        SCOPED_TRACE("design " + std::to_string(s));
        vorsol16::Descarga();
        Genera(static_cast<std::uint64_t>(s));
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        ++estados[EstadoCalc().MS];
        if (EstadoCalc().MS != 0) continue;
        ++exito;
        const std::vector<std::string> f = Juzga();
        if (!f.empty()) ++faltas;
        for (const std::string& x : f)
            ADD_FAILURE() << x;
    }
    vorsol16::Descarga();
    std::printf("designs %d, solved %d, with a fault %d\n", redes, exito, faltas);
    for (const auto& [ms, n] : estados)
        std::printf("MS %d: %d\n", ms, n);
}

TEST(DisenoInversoAzar, AGroupWhoseDiameterHasTwoAnswersIsCalculated) {
    // A diameter group of three pipes: one carries no water, one feeds the
    // double-condition node, one fills a pond. Diameters of about 31 and
    // 87,6 mm both give the node its asked head; from the start the first
    // Newton step threw the diameter to kilometres and the system could not
    // be solved. Halving on the way the iteration settles on the wider one,
    // the first it meets coming down from the start.
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_grupo_"};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("inverso-grupo-diametro.red", ui));
    Calculo::CalculaRegimenPermanente();
    vorsol16::Descarga();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    EXPECT_EQ(TubosDelGrupo(0.0876f, 0.0005f), 3);
    for (const std::string& x : Juzga())
        ADD_FAILURE() << x;
    float minima = 1e9f;
    for (int t : {T::NodoUnion, T::NodoConsumoConocido, T::Hidrante})
        for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
            minima = std::min(minima, Calculo::PresionNodo(t, i));
    EXPECT_GT(minima, 53.0f);
}

TEST(DisenoInversoAzar, AGroupWhoseNodeHeadRisesWithTheBoreIsCalculated) {
    // Two groups of two pipes each, one of which feeds the double-condition
    // node; its head rises with the bore through one answer, 45,13 and
    // 61,6 mm. From its start of 1 m the first steps asked for a bore below
    // zero and were cut to half the bore, the heads taken as the system put
    // them, those of a shut group: the next step asked for a wider bore
    // than 1 m, and on, doubling, to "Error en la rutina de cálculo".
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_grupo_sube_"};
    const struct {
        const char* red;
        float calibre;
    } casos[] = {{"inverso-grupo-45mm.red", 0.04513f}, {"inverso-grupo-62mm.red", 0.0616f}};
    // At the file's settings (the factory's), and at tolerances of 1E-5,
    // to which the answer is judged on every law and every balance.
    for (const auto& c : casos)
        for (const bool ajustadas : {false, true}) {
            SCOPED_TRACE(std::string(c.red) + (ajustadas ? ", tolerances 1E-5" : ""));
            vorsol16::Descarga();
            ASSERT_TRUE(AbreCalculo(c.red, ui));
            if (ajustadas) ajustes().maxresiduo = ajustes().errordinam = 1e-5f;
            Calculo::CalculaRegimenPermanente();
            vorsol16::Descarga();
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            EXPECT_EQ(TubosDelGrupo(c.calibre, 0.0002f), 2);
            if (!ajustadas) continue;
            for (const std::string& x : Juzga())
                ADD_FAILURE() << x;
        }
}

TEST(DisenoInversoAzar, ANoConditionNodeWhoseAnswerExistsIsCalculated) {
    // SC1 draws 8,70 l/s at the answer. The first solution asked 213 l/s of
    // it, under which the hydrant H15 beside it, without a loss coefficient,
    // stood under negative pressure and was left without regulation: a law
    // without slope that held its node at its own elevation, so that SC1
    // no longer reached the double-condition node and the first Newton
    // system could not be solved.
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_sc_"};
    vorsol16::Descarga();
    ASSERT_TRUE(AbreCalculo("inverso-sin-condicion-factible.red", ui));
    Calculo::CalculaRegimenPermanente();
    vorsol16::Descarga();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
    const Red& r = red();
    ASSERT_EQ(r.NumNodosSinCondicion, 1);
    EXPECT_NEAR(r.NodosSinCondicion[1].ConsumoCalc, 0.00870f, 0.00005f);
    // Every pipe on its law with the double-condition node at its asked
    // head, and every node balanced, its demand among them.
    for (const std::string& x : Juzga())
        ADD_FAILURE() << x;
    float minima = 1e9f;
    for (int t : {T::NodoUnion, T::NodoConsumoConocido, T::Hidrante, T::NodoSinCondicion})
        for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
            minima = std::min(minima, Calculo::PresionNodo(t, i));
    EXPECT_GT(minima, 39.8f);
}

TEST(DisenoInversoAzar, ANoConditionNodeThatGivesWaterFarAboveTheRestIsCalculated) {
    // Designs whose answer has the no-condition node give about half a
    // cubic metre a second at a head of thousands of metres (for 939 a scan
    // of its draw from 0 to -0,6 m³/s finds no other, every node above 47 m).
    // Kept in single precision such a head flickers by a step of its last
    // bit, more than the head tolerance, once it has found its answer: the
    // designs reached the iteration limit.
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_alto_"};
    for (const int s : {781, 939}) {
        SCOPED_TRACE("design " + std::to_string(s));
        vorsol16::Descarga();
        Genera(static_cast<std::uint64_t>(s));
        Calculo::CalculaRegimenPermanente();
        vorsol16::Descarga();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        const auto& sc = red().NodosSinCondicion[1];
        EXPECT_LT(sc.ConsumoCalc, -0.4f);
        EXPECT_GT(sc.AltPiezCalc, 1024.0f);
        for (const std::string& x : Juzga())
            ADD_FAILURE() << x;
    }
}

// Seeded random diameter-group designs: every success holds every law and
// every balance, and no design is refused whose bore the direct calculation
// finds (OMBREX_SEMILLAS_GRUPO=<first>:<count> runs other seeds).
TEST(DisenoInversoAzar, EveryGroupDesignWithAnAnswerIsCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_grupo_azar_"};
    int primera = 1, redes = 40;
    if (const char* v = std::getenv("OMBREX_SEMILLAS_GRUPO"))
        std::sscanf(v, "%d:%d", &primera, &redes);
    int exito = 0, faltas = 0, conRespuesta = 0;
    std::map<int, int> estados;
    vorsol16::Descarga();
    for (int s = primera; s < primera + redes; ++s) {
        SCOPED_TRACE("group design " + std::to_string(s));
        GeneraGrupo(static_cast<std::uint64_t>(s));
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        const int ms = EstadoCalc().MS;
        const std::string mensaje = ui.Ultimo();
        ++estados[ms];
        if (ms == 0) {
            ++exito;
            const std::vector<std::string> f = Juzga();
            if (!f.empty()) ++faltas;
            for (const std::string& x : f)
                ADD_FAILURE() << x;
            continue;
        }
        if (const float d = BoreConRespuesta(static_cast<std::uint64_t>(s)); d > 0.0f) {
            ++conRespuesta;
            ADD_FAILURE() << "refused with status " << ms << " (" << mensaje << "), yet a bore of " << d * 1000
                          << " mm gives the double-condition node its head";
        }
    }
    vorsol16::Descarga();
    std::printf("group designs %d to %d: solved %d, with a fault %d, refused with an answer %d\n", primera,
                primera + redes - 1, exito, faltas, conRespuesta);
    for (const auto& [ms, n] : estados)
        std::printf("MS %d: %d\n", ms, n);
}

// Calculates the roughness-group design of seed `s`, which has an answer:
// it must succeed, hold every law and balance, and settle on a roughness
// that gives the node its asked head in the direct calculation: the one it
// was drawn at, within the share `margen` of it, unless `margen` is 0 and
// another that does will do.
static void RugosidadCalculada(std::uint64_t semilla, UiGuion& ui, float margen = 0.05f) {
    SCOPED_TRACE("roughness design " + std::to_string(semilla));
    ASSERT_NE(GeneraGrupoRugosidad(semilla), 0);
    // The design starts from the roughness it was drawn at.
    float sorteada = 0.0f;
    for (int i = 1; i <= red().NumConducciones; ++i)
        if (red().Conducciones[i].GrupoDiseñoInverso == -1) sorteada = red().Conducciones[i].Rugosidad;
    const float pedida = red().NodosDobleCondicion[1].Cota + red().NodosDobleCondicion[1].AlturaPresión;
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo() << " after " << EstadoCalc().ITERACION << " iterations";
    for (const std::string& x : Juzga())
        ADD_FAILURE() << x;
    float k = 0.0f;
    for (int i = 1; i <= red().NumConducciones; ++i)
        if (red().Conducciones[i].GrupoDiseñoInverso == -1) k = red().Conducciones[i].Rugosidad;
    // The drawn roughness, not one past a turn.
    if (margen > 0.0f) EXPECT_NEAR(k, sorteada, margen * sorteada);
    const int n = GeneraGrupoRugosidad(semilla, k);
    Calculo::CalculaRegimenPermanente();
    ASSERT_EQ(EstadoCalc().MS, 0);
    EXPECT_NEAR(red().NodosConsumoConocido[n].AltPiezCalc, pedida, 0.01) << "roughness " << k * 1000 << " mm";
}

// Roughness-group designs of the table that have an answer and were not
// calculated. On these the node's head does not fall steadily with the
// roughness (a group pipe on a loop turns water elsewhere, and the head
// first rises, then falls). Whole Newton steps from the start threw the
// roughness past the turn, where it settled on a second one of 75 or 30 mm
// that no pipe has, or crept towards one of 17 mm, swinging about it at the
// end by more than its single-precision bits; or they held it at zero on
// the rising side, 7 mm above the asked head. Refused as a roughness no
// pipe can have, or stopped at the iteration limit.
TEST(DisenoInversoAzar, RoughnessGroupsPastATurnOrSwingingAtTheirValueAreCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_giro_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {100105, 100574, 100600, 100081, 100086})
        RugosidadCalculada(semilla, ui);
    vorsol16::Descarga();
}

// Roughness-group designs of the table with an answer, refused "Error en la
// rutina de cálculo" at the first passes: their heads left every pipe of the
// group on the laminar side of its law (a loss of a fraction of a
// millimetre along pipes the balances already sent the node's demand
// through), so no pipe gave the roughness a derivative, its column of the
// Newton system was empty, and the system could not be solved.
TEST(DisenoInversoAzar, ARoughnessGroupWhosePipesAllLeaveTheirTurbulentLawInAPassIsCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_sin_derivada_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {100063, 101097, 102179})
        RugosidadCalculada(semilla, ui);
    vorsol16::Descarga();
}

// Roughness-group designs of the table with an answer that stopped at the
// iteration limit. The pipe that feeds the node loses a fraction of a metre,
// and the last bits of its end heads set the roughness only to a
// ten-thousandth of itself: it swung about its value at every pass. Another
// pipe of the group loses tens of metres, along which that swing, at the
// pipe's flow, moves about a millimetre; the flow takes it up and the loss
// moves by less than the tolerance, yet the swing was judged by the first.
// Both have a second roughness that gives the node its head (0,93 mm beside
// the drawn 0,14 mm, 1,79 mm beside 3,68 mm), and the iteration swung about
// it.
TEST(DisenoInversoAzar, ARoughnessSetByAPipeOfLittleLossSwingingBesideOneOfMuchLossConverges) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_vaiven_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {504021, 704039})
        RugosidadCalculada(semilla, ui, 0.0f);
    vorsol16::Descarga();
}

// Roughness-group designs of the table whose one group pipe feeds the node,
// its flow held by the node's demand and its end heads by the rest of the
// network. Newton's last correction overshoots by a few thousandths of the
// roughness and the next turns back: no head and no flow moves, yet the
// pipe's law is moved a centimetre off. Judged by the heads alone, the
// design stopped there, a few thousandths off the roughness it was drawn at.
TEST(DisenoInversoAzar, ARoughnessWhosePipeTheNodesDemandHoldsSettlesOnItsValue) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_sujeta_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {726003, 915051})
        RugosidadCalculada(semilla, ui, 0.0005f);
    vorsol16::Descarga();
}

// Roughness-group designs of the table with an answer, refused "Error en la
// rutina de cálculo": a pass's heads left one pipe of the group, the one
// whose loss sets the roughness, on the laminar side of its law (a fraction
// of a millimetre along a pipe of 160 mm the balances send the node's
// demand through), at the first heads or after a step that overshot. The
// other pipes kept their derivative, but each feeds nodes whose demand fixes
// its flow and whose heads take up any roughness: the system was singular.
TEST(DisenoInversoAzar, ARoughnessGroupWhosePipeThatSetsItLeavesItsTurbulentLawInAPassIsCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_un_tubo_sin_derivada_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {511031, 513022})
        RugosidadCalculada(semilla, ui);
    vorsol16::Descarga();
}

// Roughness-group designs of the table with an answer that stopped at the
// iteration limit swinging, pass after pass, between two roughnesses of
// some hundredths of a millimetre 2 to 3 % apart, the answer between them:
// the pipe that sets the roughness loses centimetres, and its head responds
// to the roughness more strongly than the linearised system says, so that
// each whole step landed as far past the answer on the other side.
TEST(DisenoInversoAzar, ARoughnessSwingingBetweenTwoValuesSettlesBetweenThem) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_entre_vaivenes_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {814041, 928047})
        RugosidadCalculada(semilla, ui);
    vorsol16::Descarga();
}

// Designs of the table whose drawn roughness, hundredths of a millimetre
// on pipes all but smooth, gives the node the head a smooth group gives, to
// the head tolerance of the calculation that found it: the asked head asks
// for less loss than roughness 0 gives, and each was refused (rightly) as a
// roughness no pipe has, yet counted as a design with an answer. Designs
// whose roughness moves the head by a few tenths of a millimetre stay.
TEST(DisenoInversoAzar, ADesignWhoseHeadASmoothGroupGivesIsNoDesignWithAnAnswer) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_lisa_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {101203, 106413, 111585, 803054})
        EXPECT_EQ(GeneraGrupoRugosidad(semilla), 0) << "design " << semilla;
    for (const std::uint64_t semilla : {814041, 928047})
        EXPECT_NE(GeneraGrupoRugosidad(semilla), 0) << "design " << semilla;
    vorsol16::Descarga();
}

// A roughness-group design of the table with an answer (3,4 mm) refused as a
// roughness no pipe has. From 1 mm each step asked for less, down to zero,
// where the group was started again from a tenth of its narrowest bore. The
// first step there, taken from the heads of the roughness zero it left,
// asked for more than twice that tenth, and the group was started again
// from below and held at zero to the end.
TEST(DisenoInversoAzar, ARoughnessGroupStartedAgainFromATenthOfItsBoreStaysBelowIt) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_reinicio_"};
    vorsol16::Descarga();
    RugosidadCalculada(700023, ui);
    vorsol16::Descarga();
}

// Designs of the table whose roughness took 23 to 32 iterations: each step
// went about half way to the value, pass after pass, the Newton entries of
// the group's branch rows being P + 2 times what their residual measured.
// Whole Newton steps reach it in a handful of passes; 10 leaves room for
// the start from 1 mm, while halving the error each pass needs some 20.
TEST(DisenoInversoAzar, ARoughnessDesignTakesWholeNewtonSteps) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_newton_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {501039, 700005, 905005, 906019}) {
        SCOPED_TRACE("roughness design " + std::to_string(semilla));
        ASSERT_NE(GeneraGrupoRugosidad(semilla), 0);
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_LE(EstadoCalc().ITERACION, 10);
    }
    vorsol16::Descarga();
}

// Roughness designs of the table whose roughness turned back twice in the
// first, halved passes (or in the first whole one, on a halved one), while
// the heads still came to their answer, and was bounded there: one crept
// towards a bound the answer lay beyond by ever smaller shares of the step,
// to the iteration limit; the others took shares of a few millionths, every
// head and flow stood still, and the pass was judged converged off a group
// pipe's law.
TEST(DisenoInversoAzar, ARoughnessIsBoundedOnlyFromWholeSteps) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_cotas_"};
    vorsol16::Descarga();
    for (const std::uint64_t semilla : {127051, 1617047, 1708037, 1827020, 2113020})
        RugosidadCalculada(semilla, ui);
    vorsol16::Descarga();
}

// A roughness design of the table refused "Error en la rutina de cálculo" at
// the fourth pass: the group pipe's branch row, written on the conductance
// at its own flow while that flow was a fraction of what its end heads
// give, sent it from 3 l/s to 79, then to -1088 and to 8134, until the
// system could not be solved.
TEST(DisenoInversoAzar, ARoughnessGroupPipeFarFromItsLawIsCalculated) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_lejos_"};
    vorsol16::Descarga();
    RugosidadCalculada(2325039, ui);
    vorsol16::Descarga();
}

// Seeded roughness-group designs that have an answer by construction: each
// converges within the factory limit of 50 iterations, to a roughness that
// gives the node its asked head within 1 cm in the direct calculation
// (OMBREX_SEMILLAS_RUGOSIDAD=<first>:<count> runs other seeds).
TEST(DisenoInversoAzar, EveryRoughnessGroupDesignWithAnAnswerConvergesWithinTheLimit) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"inverso_rugosidad_azar_"};
    int primera = 1001, redes = 60;
    if (const char* v = std::getenv("OMBREX_SEMILLAS_RUGOSIDAD")) std::sscanf(v, "%d:%d", &primera, &redes);
    int disenos = 0, exito = 0, maxIter = 0;
    std::map<int, int> estados;
    vorsol16::Descarga();
    for (int s = primera; s < primera + redes; ++s) {
        SCOPED_TRACE("roughness design " + std::to_string(s));
        const auto semilla = static_cast<std::uint64_t>(s);
        if (GeneraGrupoRugosidad(semilla) == 0) continue;
        ++disenos;
        const float pedida = red().NodosDobleCondicion[1].Cota + red().NodosDobleCondicion[1].AlturaPresión;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        const int ms = EstadoCalc().MS;
        ++estados[ms];
        if (ms != 0) {
            ADD_FAILURE() << "refused with status " << ms << " (" << ui.Ultimo() << ") after "
                          << EstadoCalc().ITERACION << " iterations";
            continue;
        }
        ++exito;
        maxIter = std::max(maxIter, static_cast<int>(EstadoCalc().ITERACION));
        for (const std::string& x : Juzga())
            ADD_FAILURE() << x;
        float k = 0.0f;
        for (int i = 1; i <= red().NumConducciones; ++i)
            if (red().Conducciones[i].GrupoDiseñoInverso == -1) k = red().Conducciones[i].Rugosidad;
        ASSERT_GT(k, 0.0f);
        const int n = GeneraGrupoRugosidad(semilla, k);
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0);
        EXPECT_NEAR(red().NodosConsumoConocido[n].AltPiezCalc, pedida, 0.01)
            << "roughness " << k * 1000 << " mm";
    }
    vorsol16::Descarga();
    std::printf("roughness designs %d to %d: %d with an answer, solved %d, most iterations %d\n", primera,
                primera + redes - 1, disenos, exito, maxIter);
    for (const auto& [ms, n] : estados)
        std::printf("MS %d: %d\n", ms, n);
    EXPECT_GT(disenos, redes / 3);
}
