// Drip laterals between two junctions, each fed by a reservoir through a
// short wide pipe, opened from their network files as they were saved (with
// the results they carry) and calculated as "Calcular" does: each must
// calculate, balance at every node, and give the inlet and end flows of a
// fine-step integration of the lateral between the heads the program found,
// under the law of each stretch's own flow (either law where its mean
// Reynolds number lies in the band round a boundary, as the solver allows).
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
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;

namespace {

struct Ley {
    double fi0, m;
};

Ley LeyDe(double rey, double d) {
    const double nu = 1.01e-6;
    if (rey <= 2300) return {64 * nu / d, 1.0};
    if (rey <= 100000) return {0.316 * std::pow(nu / d, 0.25), 1.75};
    return {0.13 * std::pow(nu / d, 0.172), 1.828};
}

// The band round a boundary of the laws where a stretch may hold either.
bool EnBanda(double rey) {
    return std::fabs(rey - 2300.0) <= 230.0 || std::fabs(rey - 100000.0) <= 10000.0;
}

struct Extremo {
    double p, q;
};

// One stretch integrated from its inlet by fourth-order Runge-Kutta, a
// centimetre a step: outflow K·p^x per metre, friction FI0·|V|^M/(2gD)
// against the flow, the slope between its ends.
Extremo Integra(const RegSubelementoRuta& s, double cotaI, double cotaF, Extremo e, Ley ley) {
    const double g = 9.81, d = s.DiametroInterior;
    const double k = static_cast<double>(s.CoefEmisor) / s.EspacioEmisores, x = s.ExpEmisor;
    const double a = 3.1415927 * 0.25 * d * d, pend = (cotaI - cotaF) / s.Longitud;
    const auto deriv = [&](double pp, double qq, double& dp, double& dq) {
        dq = -k * std::pow(std::max(pp, 0.0), x);
        const double u = qq / a;
        dp = -std::copysign(ley.fi0 * std::pow(std::fabs(u), ley.m), u) / (2.0 * g * d) + pend;
    };
    const int pasos = std::max(200, static_cast<int>(s.Longitud * 100));
    const double h = s.Longitud / pasos;
    for (int i = 0; i < pasos; ++i) {
        double dp1, dq1, dp2, dq2, dp3, dq3, dp4, dq4;
        deriv(e.p, e.q, dp1, dq1);
        deriv(e.p + 0.5 * h * dp1, e.q + 0.5 * h * dq1, dp2, dq2);
        deriv(e.p + 0.5 * h * dp2, e.q + 0.5 * h * dq2, dp3, dq3);
        deriv(e.p + h * dp3, e.q + h * dq3, dp4, dq4);
        e.p += h / 6.0 * (dp1 + 2 * dp2 + 2 * dp3 + dp4);
        e.q += h / 6.0 * (dq1 + 2 * dq2 + 2 * dq3 + dq4);
    }
    return e;
}

double Cota(int tipo, int indice) {
    return noveda::CotaNodo(tipo, indice);
}

double Altura(int tipo, int indice) {
    const Red& r = red();
    return tipo == CodigoTipoNodo::NodoUnion ? r.NodosUnion[indice].AlturaPiezomCalc : std::nan("");
}

// Lateral i against its integration between the heads the program found: the
// inlet flow that meets the end pressure under each set of laws its stretches
// may hold, and the program's inlet and end flows within 1 % of one of them.
void ComoLaIntegracion(int i) {
    const RegConsumoEnRuta& l = red().ConsumosEnRuta[i];
    ASSERT_EQ(l.TipoNodoInicial, CodigoTipoNodo::NodoUnion);
    ASSERT_EQ(l.TipoNodoFinal, CodigoTipoNodo::NodoUnion);
    const double cotaI = Cota(l.TipoNodoInicial, l.IndNodoInicial), cotaF = Cota(l.TipoNodoFinal, l.IndNodoFinal);
    const double p0 = Altura(l.TipoNodoInicial, l.IndNodoInicial) - cotaI;
    const double pFin = Altura(l.TipoNodoFinal, l.IndNodoFinal) - cotaF;
    const int n = l.NumSubnodos + 1;
    const double qEntra = l.Subelementos[1].CaudalEntrada, qSale = l.Subelementos[n].CaudalSalida;
    const Ajustes& aj = ajustes();
    // The laws of the program's own flows, and the stretches in a band.
    std::vector<double> reys;
    for (int k = 1; k <= n; ++k) {
        const RegSubelementoRuta& s = l.Subelementos[k];
        const double area = 3.1415927 * 0.25 * s.DiametroInterior * s.DiametroInterior;
        reys.push_back(aj.densidad * 0.5 * (std::fabs(s.CaudalEntrada) + std::fabs(s.CaudalSalida)) / area *
                       s.DiametroInterior / aj.viscosidad);
    }
    const auto marcha = [&](const std::vector<Ley>& leyes, double q0) {
        Extremo e{p0, q0};
        for (int k = 1; k <= n; ++k) {
            const double z0 = k == 1 ? cotaI : l.Subnodos[k - 1].Cota;
            const double z1 = k == n ? cotaF : l.Subnodos[k].Cota;
            e = Integra(l.Subelementos[k], z0, z1, e, leyes[static_cast<std::size_t>(k - 1)]);
        }
        return e;
    };
    bool alguna = false;
    std::string detalle;
    for (unsigned bits = 0; bits < (1u << n) && !alguna; ++bits) {
        std::vector<Ley> leyes;
        bool valida = true;
        for (int k = 1; k <= n; ++k) {
            const double rey = reys[static_cast<std::size_t>(k - 1)], d = l.Subelementos[k].DiametroInterior;
            const bool otra = bits & (1u << (k - 1));
            if (otra && !EnBanda(rey)) valida = false;
            // The other law of the band: that across the nearer boundary.
            const double frontera = std::fabs(rey - 2300.0) < std::fabs(rey - 100000.0) ? 2300.0 : 100000.0;
            leyes.push_back(LeyDe(otra ? (rey <= frontera ? 1.2 * frontera : 0.8 * frontera) : rey, d));
        }
        if (!valida) continue;
        double lo = -0.05, hi = 0.05; // the end pressure falls as the inlet flow grows
        for (int it = 0; it < 100; ++it) {
            const double mid = 0.5 * (lo + hi);
            (marcha(leyes, mid).p > pFin ? lo : hi) = mid;
        }
        const double q0 = 0.5 * (lo + hi);
        const Extremo e = marcha(leyes, q0);
        const double escala = std::max(std::fabs(q0), std::fabs(e.q));
        char b[200];
        std::snprintf(b, sizeof b, " inlet %.6g l/s (integration %.6g), end flow %.6g l/s (%.6g);", qEntra * 1000,
                      q0 * 1000, qSale * 1000, e.q * 1000);
        std::printf("%s\n", b);
        detalle += b;
        alguna = std::fabs(qEntra - q0) <= 0.01 * escala && std::fabs(qSale - e.q) <= 0.01 * escala;
    }
    EXPECT_TRUE(alguna) << detalle;
}

} // namespace

TEST(LateralesEnRedes, LateralsBetweenTwoJunctionsCalculateAsTheirIntegration) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    const CarpetaEfimera carpeta("laterales_redes_");
    Entorno trabajo{"OMBREX_WORK_DIR", carpeta.ruta.string()};
    const char* redes[] = {
        // 93,6 m of 39,6 mm climbing 11,5 m: friction costs a few decimetres.
        "lateral-sube-entre-dos-cabezas",
        // 5,07 m of 27,1 mm near a mean Reynolds number of 100 000.
        "lateral-corto-ancho",
        // 42,2 m of 18,8 mm between heads 12 mm apart, fed from both ends,
        // its mean Reynolds number in the band round 2 300.
        "lateral-lento-cabezas-casi-iguales",
    };
    for (const std::string nombre : redes) {
        SCOPED_TRACE(nombre);
        vorsol16::Descarga();
        if (!AbreCalculo(nombre + ".red", ui)) continue;
        ASSERT_EQ(red().NumConsumosEnRuta, 1);
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        EXPECT_EQ(EstadoCalc().MS, 0) << ui.Ultimo();
        EXPECT_TRUE(ui.dichos.empty()) << ui.Ultimo();
        if (EstadoCalc().MS != 0) continue;
        EXPECT_TRUE(NodosEquilibrados());
        std::printf("%s:", nombre.c_str());
        ComoLaIntegracion(1);
    }
    vorsol16::Descarga();
}
