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
    const Red& r = red();
    int grupo = 0;
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& c = r.Conducciones[i];
        if (c.GrupoDiseñoInverso != 1) continue;
        ++grupo;
        EXPECT_NEAR(c.DiametroInterior, 0.0876f, 0.0005f) << c.Id.str();
    }
    EXPECT_EQ(grupo, 3);
    for (const std::string& x : Juzga())
        ADD_FAILURE() << x;
    float minima = 1e9f;
    for (int t : {T::NodoUnion, T::NodoConsumoConocido, T::Hidrante})
        for (int i = 1; i <= Module3::NumNodosDeTipo(t); ++i)
            minima = std::min(minima, Calculo::PresionNodo(t, i));
    EXPECT_GT(minima, 53.0f);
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
