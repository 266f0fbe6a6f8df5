// Lines of one to three pipes between two known heads. Their flows are
// unknowns of their own where the conditioning coefficient makes the pipes
// branches, and no head moves while those flows find their laws: a call may
// not end before they have.
#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "LeyTubo.h"
#include "RedPrueba.h"
#include "UiGuion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

// Seeded random lines, each calculated at several conditionings with the
// error measured in heads and in flows: every calculation succeeds with the
// line's exact flow (within 0,5 %) and its junctions at the heads that flow
// gives (within 1 cm). The seed and the count come from
// OMBREX_SEMILLA_LINEAS and OMBREX_LINEAS.
TEST(LineasEntreAlturas, EveryLineCalculatesWithItsExactFlowAtAnyConditioning) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const TrabajoPropio trabajo{"lineas_"};
    const char* semilla = std::getenv("OMBREX_SEMILLA_LINEAS");
    const char* cuantas = std::getenv("OMBREX_LINEAS");
    const unsigned s0 = semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 3535u;
    const int lineas = cuantas ? std::atoi(cuantas) : 25;
    std::mt19937 azar(s0);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int calculos = 0, fallos = 0;
    for (int caso = 0; caso < lineas; ++caso) {
        const int n = 1 + static_cast<int>(u(azar) * 3) % 3;
        std::vector<LeyTubo> tubos(static_cast<std::size_t>(n));
        for (LeyTubo& t : tubos) {
            t.d = 0.05 + 0.35 * u(azar);
            t.l = 10 + 990 * u(azar);
            t.rug = std::pow(10.0, -5 + 2 * u(azar));
        }
        const double dh = 0.05 + 20 * u(azar) * u(azar);
        const auto perdida = [&](double q) {
            double h = 0;
            for (const LeyTubo& t : tubos)
                h += t.Perdida(q);
            return h;
        };
        const double q = CaudalConPerdida(perdida, dh);
        // The line's lawful losses at that flow. Where it is the flow of a
        // pipe's jump, that pipe's law allows any loss between its laminar
        // and turbulent values there: it takes what the others leave of the
        // head difference, and the junctions' heads follow from it.
        std::vector<double> perdidas;
        int enSalto = -1;
        double resto = dh;
        for (int k = 0; k < n; ++k) {
            const LeyTubo& t = tubos[static_cast<std::size_t>(k)];
            perdidas.push_back(t.Perdida(q));
            if (std::fabs(q - t.CaudalTransicion()) <= 1e-9 * q)
                enSalto = k;
            else
                resto -= perdidas.back();
        }
        if (enSalto >= 0) perdidas[static_cast<std::size_t>(enSalto)] = resto;
        for (const float condicion : {0.0001f, 0.01f, 0.1f, 1.0f, 1000.0f})
            for (const float tipoerror : {1.0f, 2.0f}) {
                SCOPED_TRACE("seed " + std::to_string(s0) + ", line " + std::to_string(caso) + " of " +
                             std::to_string(n) + " pipes, " + std::to_string(dh) + " m, conditioning " +
                             std::to_string(condicion) + ", error " + std::to_string(tipoerror));
                vorsol16::Descarga();
                RedVacia();
                AjustesSolver();
                ajustes().condicion = condicion;
                ajustes().tipoerror = tipoerror;
                const int r1 = Embalse("R1", static_cast<float>(100 + dh)), r2 = Embalse("R2", 100);
                int ti = T::Embalse, ii = r1;
                for (int k = 0; k < n; ++k) {
                    const LeyTubo& t = tubos[static_cast<std::size_t>(k)];
                    const bool ultimo = k == n - 1;
                    const int j = ultimo ? r2 : Union("N" + std::to_string(k + 1), 0);
                    Tubo("T" + std::to_string(k + 1), ti, ii, ultimo ? T::Embalse : T::NodoUnion, j,
                         static_cast<float>(t.l), static_cast<float>(t.d), static_cast<float>(t.rug));
                    ti = T::NodoUnion;
                    ii = j;
                }
                ui.dichos.clear();
                Calculo::CalculaRegimenPermanente();
                ++calculos;
                if (EstadoCalc().MS != 0) {
                    ++fallos;
                    ADD_FAILURE() << "MS " << EstadoCalc().MS << ": " << ui.Ultimo();
                    continue;
                }
                const Red& r = red();
                double h = 100 + dh;
                for (int k = 1; k <= n; ++k) {
                    EXPECT_NEAR(r.Conducciones[k].CaudalCalc, q, 0.005 * q) << "T" << k;
                    h -= perdidas[static_cast<std::size_t>(k - 1)];
                    if (k < n) EXPECT_NEAR(r.NodosUnion[k].AlturaPiezomCalc, h, 0.01) << "N" << k;
                }
            }
    }
    vorsol16::Descarga();
    std::printf("[ lineas ] seed %u: %d lines, %d calculations, %d failed\n", s0, lineas, calculos, fallos);
}

} // namespace
