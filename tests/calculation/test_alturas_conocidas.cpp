// Nodes of known head and what may hold or feed them: a regulating valve
// whose controlled end is a pond or a reservoir, and a branch cut off from
// every source but for an emitter.
#include "AbrePrueba.h"
#include "Autocomprobacion.h"
#include "BalancePrograma.h"
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "CodigosTipo.h"
#include "EstadoCalculo.h"
#include "ModeloAcceso.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "Texto.h"
#include "noveda.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// The node's head in the records after a success.
float Altura(const std::string& id) {
    const int n = noveda::BuscaNodoPorId(id);
    EXPECT_GT(n, 0) << id;
    return n > 0 ? Calculo::AlturaNodoActual(red().TipoNodoActual, n) : NAN;
}

std::string Faltas() {
    std::string s;
    for (const Autocomprobacion::Falta& f : Autocomprobacion::Juzga(Argumentos()))
        s += Autocomprobacion::Etiqueta(f) + ": " + f.motivo + "; ";
    return s;
}

} // namespace

// A reducing valve ending at a pond or a reservoir, a sustaining valve
// starting at one: the node keeps its own head, so the valve is open or
// closed, never holding it. Each pond's and reservoir's head is the one it
// was given, every node keeps its balance, and a dead end behind the pond
// stands at the pond's head. The program once showed these as successes
// with the pond at the valve's set head, the dead end 95 m above the pond
// and ponds giving hundreds of cubic metres a second.
TEST(AlturasConocidas, AValveAtAPondOrAReservoirLeavesItsHeadAndEveryNodeBalanced) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const struct {
        const char* red;
        const char* valvula;
        const char* ciego;   // a dead end behind the pond, or ""
        const char* deposito; // the pond or reservoir it stands at
        int estado;          // the valve's state in the answer
    } casos[] = {
        {"reductora-hacia-balsa.red", "V1", "J2", "B1", 2},
        {"reductora-hacia-embalse.red", "V1", "J2", "R2", 2},
        {"reductora-hacia-balsa-azar.red", "VALV1", "", "B1", 3},
        {"sostenedora-desde-balsa.red", "VALV1", "", "B1", 3},
        {"sostenedora-entre-balsas.red", "VALV1", "", "B2", 3},
    };
    UiGuion ui;
    const TrabajoPropio trabajo{"alturas_conocidas_"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        vorsol16::Descarga();
        if (!AbreCalculo(c.red, ui)) continue;
        const Red& r = red();
        std::vector<float> laminas, niveles;
        for (int i = 1; i <= r.NumEmbalses; ++i)
            laminas.push_back(r.Embalses[i].Lámina);
        for (int i = 1; i <= r.NumBalsas; ++i)
            niveles.push_back(r.Balsas[i].Cota + r.Balsas[i].NivInicial);
        Calculo::CalculaRegimenPermanente();
        ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(Autocomprobacion::Juzga(Argumentos()).empty()) << Faltas();
        // Balanced to 1 % of the mean flow (the residual leaves a few
        // thousandths); the valve once left 46,9 l/s at the dead end.
        const prueba_balance::Balance b = BalanceCalculo();
        EXPECT_TRUE(b.Cuadra(0.01)) << "graph node " << b.nodo << " off by " << b.peor << " m³/s";
        // The packed heads of the known-head nodes after the call.
        for (int i = 1; i <= r.NumEmbalses; ++i)
            EXPECT_EQ(Argumentos().NODOS(Argumentos().NumeracionNodos(T::Embalse, i), 2), laminas[i - 1]);
        for (int i = 1; i <= r.NumBalsas; ++i)
            EXPECT_EQ(Argumentos().NODOS(Argumentos().NumeracionNodos(T::Balsa, i), 2), niveles[i - 1]);
        const int v = noveda::BuscaElementoPorId(c.valvula);
        ASSERT_GT(v, 0);
        EXPECT_EQ(r.ValvulasRegulacion[v].Estado, c.estado);
        if (*c.ciego) EXPECT_NEAR(Altura(c.ciego), Altura(c.deposito), 1e-3);
    }
    vorsol16::Descarga();
}

// A branch cut off from every reservoir and pond (its pipe closed) whose only
// known head is an emitter's is refused as a set without reference head,
// naming its nodes in the isolated-nodes list; the same network with the
// pipe open calculates, the emitter giving water. The program once fed the
// branch backwards through the sprinkler (heads of −62 m and −1 800 m).
TEST(AlturasConocidas, ABranchFedOnlyThroughAnEmitterHasNoReferenceHead) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const struct {
        const char* red;
        std::set<std::string> aislados; // empty: it calculates
    } casos[] = {
        {"isla-alimentada-por-emisor.red", {"K1", "E1"}},
        {"isla-alimentada-por-emisor-azar.red", {"E1", "H1", "H5", "H9", "J7", "K2", "K4", "K6", "K7"}},
        {"isla-con-tubo-del-emisor-abierto.red", {}},
    };
    UiGuion ui;
    const TrabajoPropio trabajo{"isla_emisor_"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.red);
        vorsol16::Descarga();
        if (!AbreCalculo(c.red, ui)) continue;
        std::filesystem::remove(trabajo.Ruta() / "aislados.txt");
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        if (c.aislados.empty()) {
            ASSERT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
            EXPECT_TRUE(BalanceCalculo().Cuadra(0.01));
            const int e = noveda::BuscaNodoPorId("E1");
            ASSERT_GT(e, 0);
            EXPECT_GT(red().Emisores[e].ConsumoCalc, 0.0f);
            continue;
        }
        EXPECT_EQ(EstadoCalc().MS, -24);
        EXPECT_EQ(ui.Ultimo(), "Conjunto de nodos sin altura piezométrica de referencia");
        std::ifstream f(trabajo.Ruta() / "aislados.txt");
        std::set<std::string> nombres;
        for (int n = 0; f >> n;)
            nombres.insert(texto::Recorta(MDIMain::OrdenDeNodo(n)));
        EXPECT_EQ(nombres, c.aislados);
    }
    vorsol16::Descarga();
}
