// Regulating valves with a pipe beside them, opened from their network files
// and calculated as "Calcular" does: a controlling valve holds one head of
// the pair its bypass joins, and the other valve of the run must not hold the
// equations that leave a node free. Each network must calculate, balance at
// every node, and agree with the reference engine, whose answer for these
// networks balances, on the heads of the nodes both share.
#include "BalancePrograma.h"
#include "BibliotecaVorsol.h"
#include "CarpetaEfimera.h"
#include "AbrePrueba.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros.h"
#include "ficheros_red.h"
#include "noveda.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>

#ifdef OMBREX_EPANET
#include "epanet2_2.h"
#endif

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

#ifdef OMBREX_EPANET
// The largest head difference from the reference engine's answer to the
// same network, over the nodes the two share by label; -1 when the engine
// does not solve it cleanly.
double DiferenciaConReferencia(const std::string& inp, const std::filesystem::path& carpeta) {
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    double peor = -1;
    // The engine reads its numbers with the C library's locale.
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const bool leida = EN_open(ph, DatosCalculo(inp).string().c_str(), (carpeta / "referencia.rpt").string().c_str(), "") == 0;
    std::setlocale(LC_NUMERIC, antes.c_str());
    if (leida && EN_solveH(ph) == 0) {
        peor = 0;
        int n = 0;
        EN_getcount(ph, EN_NODECOUNT, &n);
        for (int k = 1; k <= n; ++k) {
            char id[EN_MAXID + 1] = {};
            double h = 0;
            EN_getnodeid(ph, k, id);
            EN_getnodevalue(ph, k, EN_HEAD, &h);
            const int i = noveda::BuscaNodoPorId(id);
            if (i <= 0) continue; // a node the engine needs to model a hydrant
            // An emitter's node is its outlet; the engine's is its inlet.
            if (red().TipoNodoActual == CodigoTipoNodo::Emisor) continue;
            const double d = std::fabs(h - Calculo::AlturaNodoActual(red().TipoNodoActual, i));
            peor = std::max(peor, d);
        }
    }
    EN_deleteproject(ph);
    return peor;
}
#endif

} // namespace

// Two pressure-sustaining valves, each with a pipe beside it, in a network
// of 129 nodes with hydrants and a pump; and two random valve networks in
// which two controlling valves, each with a pipe beside it, hold the nodes on
// either side of one junction.
TEST(ValvulasEnParalelo, ControllingValvesBesidePipesCalculateAndAgreeWithTheReference) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("valvulas_paralelo_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    const char* redes[] = {"sostenedoras-en-paralelo", "valvulas-azar-265", "valvulas-azar-83"};
    for (const std::string nombre : redes) {
        SCOPED_TRACE(nombre);
        vorsol16::Descarga();
        if (!AbreCalculo(nombre + ".red", ui)) continue;
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        if (EstadoCalc().MS != 0) continue;
        EXPECT_TRUE(NodosEquilibrados());
#ifdef OMBREX_EPANET
        const double d = DiferenciaConReferencia(nombre + ".inp", carpeta.ruta);
        EXPECT_GE(d, 0.0) << "the reference engine does not solve it";
        EXPECT_LT(d, 0.3);
#endif
    }
    vorsol16::Descarga();
}
