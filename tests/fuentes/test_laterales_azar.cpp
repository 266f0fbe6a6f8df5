// Drip laterals as users draw them: a seeded random table of laterals of
// every class (from a reservoir or a junction, to a dead end or to another
// head), of one and of several stretches, drawn either way, solved by the
// solver in small networks and checked against the tests' own march
// (marcha_lateral.h): every lateral whose water keeps its pressure calculates, none
// without such an answer is reported as solved, the flows and pressures
// agree with the march and every node balances.
#include "marcha_lateral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace marcha;

// ---- The table ----------------------------------------------------------------------------

CasoA Sortear(std::mt19937& gen, int clase) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const auto entre = [&](double a, double b) { return a + (b - a) * u(gen); };
    CasoA c;
    c.clase = clase;
    const int n = u(gen) < 0.5 ? 1 : 2 + static_cast<int>(u(gen) * 3);
    const double largo = std::exp(entre(std::log(5.0), std::log(400.0)));
    const double q10 = entre(1.0, 8.0) / 3.6e6, x = entre(0.45, 0.55);
    const double e = entre(0.3, 1.5), d = entre(0.012, 0.040);
    c.cotas.push_back(100.0);
    for (int j = 0; j < n; ++j) {
        TramoA t{q10 / std::pow(10.0, x), e, x, d, largo / n};
        // Now and then a stretch of another diameter or emitter.
        if (u(gen) < 0.3) t.d = entre(0.012, 0.040);
        if (u(gen) < 0.2) t.kd = entre(1.0, 8.0) / 3.6e6 / std::pow(10.0, x);
        c.tramos.push_back(t);
        c.cotas.push_back(c.cotas.back() - entre(-0.15, 0.15) * t.l);
    }
    c.h1 = c.cotas.front() + entre(5.0, 60.0);
    if (clase == 1 || clase == 4) {
        // Ends within a few metres; now and then equal heads.
        c.h2 = u(gen) < 0.1 ? c.h1 : c.h1 + entre(-3.0, 3.0);
    } else if (u(gen) < 0.5) {
        double emision = 0;
        for (const auto& t : c.tramos)
            emision += t.kd / t.e * t.l * std::pow(c.h1 - c.cotas.front(), t.x);
        c.demanda = entre(0.0, 0.5) * emision;
    }
    return c;
}

struct Cuenta {
    int casos = 0, conRespuesta = 0, calculan = 0, exactos = 0, sinRespuesta = 0, rechazados = 0;
};

// One drawn case: calculated, judged against the march and counted in its
// row of the table.
void Comprueba(const CasoA& c, int numero, std::map<std::string, Cuenta>& tabla) {
    const int clase = c.clase;
    const Resultado r = Calcular(c);
    const bool dosCabezas = clase == 1 || clase == 4;
    // The march starts from the program's own inlet (and end)
    // pressures where it solved the network; else from the heads,
    // which the wide feeding pipes leave all but untouched.
    const double p0 = r.ms == 0 ? r.p0 : c.h1 - c.cotas.front();
    const double pFin = r.ms == 0 ? r.pFin : c.h2 - c.cotas.back();
    const Referencia ref = Resolver(c, p0, pFin);
    char clave[64];
    std::snprintf(clave, sizeof clave, "class %d, %s", clase,
                  c.tramos.size() == 1 ? "one stretch" : "several");
    Cuenta& cu = tabla[clave];
    ++cu.casos;
    const bool respuesta = ref.hay && ref.pMin >= 0.1;
    if (respuesta) ++cu.conRespuesta;
    if (!ref.hay) ++cu.sinRespuesta;
    if (r.ms == 0) ++cu.calculan;
    if (respuesta) {
        EXPECT_EQ(r.ms, 0) << numero << " " << c.Texto() << "; the march keeps " << ref.pMin
                           << " m";
    }
    if (!ref.hay) {
        EXPECT_NE(r.ms, 0) << c.Texto() << "; the march has no pressurised answer";
        if (r.ms != 0) ++cu.rechazados;
    }
    if (r.ms != 0 || !ref.hay) return;
    // Every node balances.
    EXPECT_LE(r.desequilibrio, 1e-4 * r.caudalMedio + 1e-9) << c.Texto();
    // Flows and pressures against the march. A stretch may hold two
    // laws where its mean Reynolds number lies in the band round a
    // boundary, and the model may have an answer under each law that
    // fits its own flow: the program's answer counts when it is the
    // march's under the laws of its own flows (either law in a band)
    // or the march's own.
    std::vector<Ley> propias;
    std::vector<std::size_t> enBanda;
    for (std::size_t j = 0; j < c.tramos.size(); ++j) {
        const double d = c.tramos[j].d;
        const auto media = [&](const std::vector<double>& qs) {
            return 0.5 * (std::fabs(Reynolds(qs[j], d)) + std::fabs(Reynolds(qs[j + 1], d)));
        };
        propias.push_back(LeyDe(media(r.qs), d));
        if (EnBanda(media(r.qs)) || EnBanda(media(ref.fin.qs))) enBanda.push_back(j);
    }
    std::vector<std::vector<Ley>> juegos;
    for (unsigned bits = 0; bits < (1u << enBanda.size()); ++bits) {
        std::vector<Ley> leyes = propias;
        for (std::size_t b = 0; b < enBanda.size(); ++b) {
            if (!(bits & (1u << b))) continue;
            const std::size_t j = enBanda[b];
            const bool alto = std::fabs(Reynolds(r.qs[j], c.tramos[j].d)) > 20000;
            leyes[j] =
                LeyDe(alto ? (leyes[j].m == 1.75 ? 2e5 : 5e4) : (leyes[j].m == 1.0 ? 3000 : 2000),
                      c.tramos[j].d);
        }
        juegos.push_back(leyes);
    }
    // Between two heads of a short or slow lateral the split of its
    // water may hang on hundredths of a millimetre of head, below
    // what the single-precision data hold: the answer counts if it
    // lies between those for end pressures a few of their last digits
    // apart.
    const double holgura =
        dosCabezas ? 4.0 * 1.2e-7 * std::max(std::fabs(c.h1), std::fabs(c.h2)) : 0.0;
    std::vector<std::array<Referencia, 3>> trios;
    for (const auto& leyes : juegos) {
        std::array<Referencia, 3> trio;
        const double dps[3] = {0.0, -holgura, holgura};
        for (int t = 0; t < (dosCabezas ? 3 : 1); ++t) {
            double q0 = 0;
            if (!Disparo(c, leyes, p0, pFin + dps[t], q0)) continue;
            trio[static_cast<std::size_t>(t)].q0 = q0;
            trio[static_cast<std::size_t>(t)].fin = Marchar(c, leyes, p0, q0);
            trio[static_cast<std::size_t>(t)].hay = trio[static_cast<std::size_t>(t)].fin.llega;
        }
        trios.push_back(trio);
    }
    bool bien = false;
    std::string detalle;
    const auto cumple = [&](const Referencia& rf, double tolQ0, double tolQFin) {
        const double escala = std::max(std::fabs(rf.q0), std::fabs(rf.fin.q));
        bool ok = std::fabs(r.q0 - rf.q0) <= 0.01 * escala + tolQ0;
        if (dosCabezas)
            ok = ok && std::fabs(r.qFin - rf.fin.q) <= 0.01 * escala + tolQFin;
        else
            ok = ok && std::fabs(r.pFin - rf.fin.p) <= std::max(0.01 * std::fabs(rf.fin.p), 0.05);
        char b[200];
        std::snprintf(b, sizeof b,
                      " inlet %.6g (march %.6g), end flow %.6g (%.6g), end pressure %.5g (%.5g);",
                      r.q0 * 1000, rf.q0 * 1000, r.qFin * 1000, rf.fin.q * 1000, r.pFin, rf.fin.p);
        detalle += b;
        return ok;
    };
    bien = cumple(ref, 0.0, 0.0);
    // Two heads: the answers for the end pressure a few digits either
    // way bound what the data can tell apart.
    for (const auto& trio : trios) {
        if (bien || !trio[0].hay) continue;
        double anchoQ0 = 0, anchoQFin = 0;
        if (trio[1].hay && trio[2].hay) {
            anchoQ0 = std::fabs(trio[1].q0 - trio[2].q0);
            anchoQFin = std::fabs(trio[1].fin.q - trio[2].fin.q);
        }
        bien = cumple(trio[0], anchoQ0, anchoQFin);
    }
    if (bien) ++cu.exactos;
    EXPECT_TRUE(bien) << numero << " " << c.Texto() << ":" << detalle;
}

// The seeds of the table: 31031 in the test runs; OMBREX_SEMILLAS_LATERALES
// gives others, one ("148") or a range ("1-300"), to run the table on many.
std::vector<unsigned> Semillas() {
    const char* v = std::getenv("OMBREX_SEMILLAS_LATERALES");
    if (!v || !*v) return {31031u};
    unsigned a = 0, b = 0;
    std::vector<unsigned> s;
    if (std::sscanf(v, "%u-%u", &a, &b) == 2) {
        for (unsigned x = a; x <= b; ++x)
            s.push_back(x);
    } else if (std::sscanf(v, "%u", &a) == 1) {
        s.push_back(a);
    }
    return s;
}

// Failed expectations so far in the running test.
int Fallos() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

} // namespace

TEST(LateralesAlAzar, EveryPressurisedLateralCalculatesAndAgreesWithAMarch) {
    const std::vector<unsigned> semillas = Semillas();
    ASSERT_FALSE(semillas.empty()) << "OMBREX_SEMILLAS_LATERALES: a seed or a range a-b";
    std::map<std::string, Cuenta> tabla;
    int semillasConFallos = 0, casosConFallos = 0;
    const int porClase = 70;
    for (const unsigned semilla : semillas) {
        std::mt19937 gen(semilla);
        int fallidos = 0;
        for (int clase = 1; clase <= 4; ++clase) {
            for (int k = 0; k < porClase; ++k) {
                const int antes = Fallos();
                Comprueba(Sortear(gen, clase), clase * 1000 + k, tabla);
                if (Fallos() > antes) {
                    ++fallidos;
                    std::printf("seed %u: case %d fails\n", semilla, clase * 1000 + k);
                }
            }
        }
        semillasConFallos += fallidos > 0;
        casosConFallos += fallidos;
    }
    if (semillas.size() > 1)
        std::printf("%zu seeds: %d with a failed case, %d failed cases\n", semillas.size(), semillasConFallos,
                    casosConFallos);
    std::printf("| lateral | cases | pressurised answer | calculate | within 1 %% | no answer | refused |\n");
    for (const auto& [clave, cu] : tabla)
        std::printf("| %s | %d | %d | %d | %d | %d | %d |\n", clave.c_str(), cu.casos, cu.conRespuesta,
                    cu.calculan, cu.exactos, cu.sinRespuesta, cu.rechazados);
}
