// The steady-state library as the program calls it: loaded by path from its
// folder (OMBREX_LIB_DIR, as the program's loader reads it), `vorsol` looked
// up, every argument by address. Measured through it:
//  - repeated solves: one network solved again and again from its data (a
//    cold start each time, as a draw pass calls it) on the public networks
//    Net1, Net3 and Balerma and a generated looped network of 10 002 nodes:
//    processor time of a call, the first call after loading left untimed;
//  - draws: the chained series of SerieSorteos.h through the program's steady
//    driver: processor time of a pass.
// Every call of a repeated solve must give the first call's heads bit for bit
// (an answer never depends on what ran before); a case that does not is
// flagged in the table.
//
// With OMBREX_BIBLIOTECA_ANTES naming another build's library folder both
// libraries are measured in one run, alternated: every round loads each of
// them afresh, in turn first, and measures every case; the table gives each
// library's median over the rounds, the ratio of the medians (this build's
// over the other's), and the range and the median of the ratios round by
// round (each round's two measures taken close together), so that a load
// from elsewhere on the machine shows as spread rather than as a difference.
//   bench_biblioteca [rounds [case]]     (default 15 rounds; the cases whose
//                                         name holds `case`, all by default)
//   OMBREX_BIBLIOTECA_ANTES=<other build>/lib bench_biblioteca 21
// (OMBREX_BIBLIOTECA names a folder to take in place of this build's.)
#include "SerieSorteos.h"
#include "generador.h"
#include "lector_inp.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ombrex;
using solver::banco::Red;

// Milliseconds of this thread's processor time: on a machine shared with
// other work, wall time mostly measures the others.
double MsHilo() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Loads the library of `carpeta` afresh, as the program does at its first call.
vorsol16::FuncionVorsol Carga(const std::string& carpeta) {
    ::setenv("OMBREX_LIB_DIR", carpeta.c_str(), 1);
    vorsol16::Descarga();
    std::string error;
    vorsol16::FuncionVorsol f = vorsol16::Vorsol(&error);
    if (!f) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    return f;
}

struct Llamada {
    std::int32_t ms = 0, iteracion = 0;
    std::vector<float> alturas; // heads of the nodes, then of the hydrants
};

Llamada Resuelve(vorsol16::FuncionVorsol vorsol, Red& r) {
    Llamada l;
    std::int32_t tiempo = 0, infms = 0;
    vorsol(r.PARAM_A.data(), r.PARAM_B.data(), r.NODOS.data(), r.HIDR_REG.data(), r.LOS_TUBOS.data(),
           r.LAS_BOMBAS.data(), r.LAS_VALVULAS.data(), r.vacio.data(), r.vacio.data(), r.vacio.data(),
           r.vacio.data(), r.vacio.data(), r.vacio.data(), r.vacioEntero.data(), r.vacioEntero.data(),
           r.PSING.data(), &tiempo, &l.iteracion, &l.ms, &infms);
    return l;
}

std::vector<float> Alturas(const Red& r) {
    const auto nn = static_cast<std::size_t>(r.PARAM_A[7]), nh = static_cast<std::size_t>(r.PARAM_A[8]);
    std::vector<float> h(r.NODOS.begin() + static_cast<std::ptrdiff_t>(nn),
                         r.NODOS.begin() + static_cast<std::ptrdiff_t>(2 * nn));
    h.insert(h.end(), r.HIDR_REG.begin(), r.HIDR_REG.begin() + static_cast<std::ptrdiff_t>(nh));
    return h;
}

// What a case reports of one library in one round.
struct Toma {
    double valor = 0;           // ms per call, or µs per pass
    std::string nota;           // iterations, counts
    std::vector<float> alturas; // a repeated solve's heads
    bool distintas = false;     // a call gave other heads than the first
};

struct Caso {
    std::string nombre, unidad;
    std::function<Toma(const std::string& carpeta)> mide;
};

// Repeated solves of the network `genera` makes: `llamadas` timed calls
// (calibrated at the first round to about a quarter of a second, five at
// least; OMBREX_BANCO_LLAMADAS fixes the number, for counting instructions).
Caso Repetida(const std::string& nombre, std::function<Red()> genera) {
    auto llamadas = std::make_shared<int>(0);
    if (const char* e = std::getenv("OMBREX_BANCO_LLAMADAS")) *llamadas = std::max(1, std::atoi(e));
    auto red = std::make_shared<std::optional<Red>>();
    return {"repetida/" + nombre, "ms/call", [genera, red, llamadas](const std::string& carpeta) {
                if (!*red) *red = genera();
                const Red& original = **red;
                vorsol16::FuncionVorsol vorsol = Carga(carpeta);
                Red r = original;
                const Llamada primera = Resuelve(vorsol, r);
                Toma t;
                t.alturas = Alturas(r);
                if (primera.ms != 0) {
                    t.nota = "MS " + std::to_string(primera.ms);
                    t.valor = -1;
                    return t;
                }
                double total = 0;
                int n = 0;
                for (; *llamadas == 0 ? total < 250.0 || n < 5 : n < *llamadas; ++n) {
                    r = original;
                    const double t0 = MsHilo();
                    const Llamada l = Resuelve(vorsol, r);
                    total += MsHilo() - t0;
                    if (l.ms != primera.ms || Alturas(r) != t.alturas) t.distintas = true;
                }
                if (*llamadas == 0) *llamadas = n;
                t.valor = total / n;
                t.nota = std::to_string(primera.iteracion) + " it., " + std::to_string(n) + " calls";
                return t;
            }};
}

Caso Sorteos() {
    return {"sorteo/serie-443-hidrantes", "us/pass", [](const std::string& carpeta) {
                banco::PreparaSerie(carpeta);
                const double t0 = MsHilo();
                const sorteos::ResultadoSerie r = banco::CorreSerie();
                Toma t;
                t.valor = 1000.0 * (MsHilo() - t0) / banco::PasesSerie;
                const EstadoCalculo& e = EstadoCalc();
                t.nota = std::to_string(e.NumSorteosValidos) + " valid, " +
                         std::to_string(e.NumErroresCalculo) + " failed, " +
                         std::to_string(Alarmas::EstadosRed().NuAl) + " alarmed" +
                         (r.Terminada ? "" : ", not ended");
                vorsol16::Descarga();
                return t;
            }};
}

Red Lee(const std::string& fichero) {
    std::string error;
    const auto r = solver::banco::LeeInp(std::string(OMBREX_REDES_DIR) + "/" + fichero, &error);
    if (!r) {
        std::fprintf(stderr, "%s: %s\n", fichero.c_str(), error.c_str());
        std::exit(2);
    }
    return *r;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, v < 0 ? "-" : v < 1 ? "%.4f" : v < 100 ? "%.3f" : "%.1f", v);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    const int rondas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<std::string> carpetas = {OMBREX_VORSOL_DIR};
    if (const char* esta = std::getenv("OMBREX_BIBLIOTECA"); esta && *esta) carpetas[0] = esta;
    if (const char* otra = std::getenv("OMBREX_BIBLIOTECA_ANTES"); otra && *otra) carpetas.emplace_back(otra);

    std::vector<Caso> casos = {
        Repetida("Net1", [] { return Lee("Net1.inp"); }), Repetida("Net3", [] { return Lee("Net3.inp"); }),
        Repetida("Balerma", [] { return Lee("Balerma.inp"); }),
        Repetida("Mallada-10002", [] { return solver::banco::Mallada(10000, 99); }), Sorteos()};
    if (argc > 2)
        std::erase_if(casos, [&](const Caso& c) { return c.nombre.find(argv[2]) == std::string::npos; });
    const std::size_t nc = casos.size(), nb = carpetas.size();
    // tomas[case][library][round]
    std::vector<std::vector<std::vector<Toma>>> tomas(nc, std::vector<std::vector<Toma>>(nb));
    for (int ronda = 0; ronda < rondas; ++ronda) {
        for (std::size_t k = 0; k < nb; ++k) {
            const std::size_t b = (k + static_cast<std::size_t>(ronda)) % nb;
            for (std::size_t c = 0; c < nc; ++c)
                tomas[c][b].push_back(casos[c].mide(carpetas[b]));
        }
        std::fprintf(stderr, "round %d of %d\n", ronda + 1, rondas);
    }

    std::printf("\nlibraries: this build %s", carpetas[0].c_str());
    if (nb > 1) std::printf(", other %s", carpetas[1].c_str());
    std::printf("; %d rounds, medians\n\n%-28s %-8s %10s", rondas, "case", "unit", "this");
    if (nb > 1) std::printf(" %10s %7s %15s %8s", "other", "ratio", "round ratios", "median");
    std::printf("   notes\n");
    for (std::size_t c = 0; c < nc; ++c) {
        std::vector<double> m(nb);
        std::vector<bool> distintas(nb, false);
        for (std::size_t b = 0; b < nb; ++b) {
            std::vector<double> v;
            for (const Toma& t : tomas[c][b]) {
                v.push_back(t.valor);
                if (t.distintas) distintas[b] = true;
            }
            m[b] = Mediana(v);
        }
        std::printf("%-28s %-8s %10s", casos[c].nombre.c_str(), casos[c].unidad.c_str(), Num(m[0]).c_str());
        if (nb > 1) {
            std::vector<double> razones;
            for (int r = 0; r < rondas; ++r)
                razones.push_back(tomas[c][0][static_cast<std::size_t>(r)].valor /
                                  tomas[c][1][static_cast<std::size_t>(r)].valor);
            const auto [lo, hi] = std::minmax_element(razones.begin(), razones.end());
            std::printf(" %10s %7s %7s-%-7s %8s", Num(m[1]).c_str(), Num(m[0] / m[1]).c_str(),
                        Num(*lo).c_str(), Num(*hi).c_str(), Num(Mediana(razones)).c_str());
        }
        std::string notas;
        for (std::size_t b = 0; b < nb; ++b) {
            notas += (b == 0 ? "" : " | ") + tomas[c][b].back().nota;
            if (distintas[b]) notas += ", HEADS DIFFER FROM CALL TO CALL";
        }
        if (nb > 1 && !tomas[c][0].back().alturas.empty()) {
            const auto& a = tomas[c][0].back().alturas;
            const auto& o = tomas[c][1].back().alturas;
            double d = 0;
            for (std::size_t i = 0; i < std::min(a.size(), o.size()); ++i)
                d = std::max(d, static_cast<double>(std::fabs(a[i] - o[i])));
            char b[48];
            if (d == 0 && a.size() == o.size())
                std::snprintf(b, sizeof b, " | the same heads, bit for bit");
            else
                std::snprintf(b, sizeof b, " | heads apart %.4f mm", 1000.0 * d);
            notas += b;
        }
        std::printf("   %s\n", notas.c_str());
    }
    return 0;
}
