// Steady-state runs at the factory settings on synthetic networks and on the
// public benchmark networks, each case checked first: the run must end with
// MS = 0 and heads within 1 mm of the double-precision reference (the exact
// tree solution for trees, Newton otherwise), or the case is reported as an
// error. Two measures per network, each side by side with EPANET 2.3 when its
// source was found at configure time:
//  - repeated solve (what draws and sizing checks do): vorsol called again on
//    the same network, against EN_initH + EN_runH with EN_openH done once;
//  - first solve of a new network: vorsol's first call (another network
//    solved just before, untimed, so nothing kept serves), against EN_openH +
//    EN_initH + EN_runH.
// The EPANET cases carry the ratio vorsol/EPANET, and a table of both ratios
// per network closes the run (processor time of the calls, in ms).
#include "generador.h"
#include "lector_inp.h"
#include "matriz3.h"
#include "referencia_newton.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#ifdef OMBREX_EPANET
#include "epanet2_2.h"
#include "epanet_banco.h"
#endif

using solver::banco::Red;

namespace {

// Milliseconds of this thread's processor time: both solvers run on one
// thread, and on a machine shared with other builds wall time mostly measures
// the others.
double MsProceso() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double PicoMemoriaMB() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

referencia::Entrada Entrada(const Red& r) {
    return {r.PARAM_A.data(),   r.PARAM_B.data(),    r.NODOS.data(),       r.HIDR_REG.data(),
            r.LOS_TUBOS.data(), r.LAS_BOMBAS.data(), r.LAS_VALVULAS.data()};
}

double Celda(const std::vector<float>& m, int filas, int i, int k) {
    return m[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas) +
             static_cast<std::size_t>(i - 1)];
}

// The solver's head of graph node n in solved arrays.
double Cabeza(const Red& r, int n) {
    const int nn = r.PARAM_A[7];
    return n <= nn ? Celda(r.NODOS, nn, n, 2) : Celda(r.HIDR_REG, r.PARAM_A[8], n - nn, 1);
}

struct Caso {
    std::string nombre;
    std::function<Red()> genera;
    std::string inp; // the network's own EPANET file, if it has one
};

// Mean times of a call (ms), by network; negative: not measured.
struct Medida {
    double repetida = -1, primera = -1, epRepetida = -1, epPrimera = -1;
    Red resuelta;
};
std::map<std::string, Medida>& Medidas() {
    static std::map<std::string, Medida> m;
    return m;
}

// A small network of other sizes: solved before a timed first call, it makes
// the solver forget what it kept of the network before.
const Red& Otra() {
    static const Red r = solver::banco::Ramificada(40, 7);
    return r;
}

// Largest head difference to the reference, in mm; negative when the
// reference itself did not converge.
double DiferenciaReferencia(const Red& resuelta) {
    const auto en = Entrada(resuelta);
    if (const auto arbol = referencia::Arbol(en)) return 1000.0 * referencia::DiferenciaMaxima(en, *arbol);
    std::vector<double> h0(static_cast<std::size_t>(resuelta.nodos()) + 1, 0.0);
    for (int n = 1; n <= resuelta.nodos(); ++n)
        h0[static_cast<std::size_t>(n)] = Cabeza(resuelta, n);
    const auto s = referencia::Newton(en, h0);
    if (!s.convergida) return -1.0;
    return 1000.0 * referencia::DiferenciaMaxima(en, s);
}

void Vorsol(benchmark::State& st, const Caso& caso, bool primera) {
    const Red original = caso.genera();
    Red red = original;
    Red::Resultado r = red.Calcula();
    if (r.MS != 0) {
        st.SkipWithError(("MS = " + std::to_string(r.MS) + " INFMS = " + std::to_string(r.INFMS)).c_str());
        return;
    }
    // OMBREX_BANCO_SIN_REFERENCIA skips the check, for counting instructions alone.
    // Checked once per case, not once per repetition.
    static std::map<std::string, double> comprobadas;
    if (!comprobadas.contains(caso.nombre))
        comprobadas[caso.nombre] =
            std::getenv("OMBREX_BANCO_SIN_REFERENCIA") ? 0.0 : DiferenciaReferencia(red);
    const double dif = comprobadas[caso.nombre];
    if (dif < 0.0 || dif > 1.0) {
        st.SkipWithError(dif < 0.0 ? "the reference did not converge"
                                   : ("heads " + std::to_string(dif) + " mm from the reference").c_str());
        return;
    }
    const auto antes = solver::MATRIZ3::CuentasKit();
    double total = 0.0;
    Red otra = Otra();
    for (auto _ : st) {
        st.PauseTiming();
        red = original;
        if (primera) {
            otra = Otra();
            otra.Calcula();
        }
        st.ResumeTiming();
        const double t0 = MsProceso();
        r = red.Calcula();
        total += MsProceso() - t0;
        benchmark::DoNotOptimize(r);
    }
    if (r.MS != 0) {
        st.SkipWithError("MS changed between calls");
        return;
    }
    // The heads of each case, for comparing two builds of the solver
    // (compara_cabezas.sh beside this file).
    if (const char* dir = std::getenv("OMBREX_BANCO_CABEZAS"); dir && !primera) {
        std::string nombre = caso.nombre;
        for (char& c : nombre)
            if (c == '/') c = '_';
        std::ofstream f(std::string(dir) + "/" + nombre + ".txt");
        f.precision(9);
        for (int i = 1; i <= red.nodos(); ++i)
            f << Cabeza(red, i) << '\n';
    }
    const auto despues = solver::MATRIZ3::CuentasKit();
    const double n = static_cast<double>(st.iterations());
    Medida& m = Medidas()[caso.nombre];
    (primera ? m.primera : m.repetida) = total / n;
    m.resuelta = red;
    st.counters["nodos"] = original.nodos();
    st.counters["elementos"] = original.elementos();
    st.counters["pasadas"] = r.ITERACION;
    st.counters["dif_ref_mm"] = dif;
    st.counters["analisis_por_llamada"] = (despues.analisis - antes.analisis) / n;
    st.counters["refact_por_llamada"] = (despues.refactorizaciones - antes.refactorizaciones) / n;
    st.counters["pico_MB"] = PicoMemoriaMB();
}

#ifdef OMBREX_EPANET
void Epanet(benchmark::State& st, const Caso& caso, bool primera) {
    const auto m = Medidas().find(caso.nombre);
    if (m == Medidas().end()) {
        st.SkipWithError("no vorsol measure for this network");
        return;
    }
    const Red& resuelta = m->second.resuelta;
    const auto dir = std::filesystem::temp_directory_path();
    std::string inp = caso.inp;
    if (inp.empty()) {
        inp = (dir / ("bench_vorsol_" + std::to_string(::getpid()) + ".inp")).string();
        std::ofstream(inp, std::ios::binary) << solver::banco::TextoInp(resuelta);
    }
    const std::string rpt = (dir / ("bench_vorsol_" + std::to_string(::getpid()) + ".rpt")).string();
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    const int err = EN_open(ph, inp.c_str(), rpt.c_str(), "");
    if (err > 100) {
        st.SkipWithError(("EN_open error " + std::to_string(err)).c_str());
        EN_deleteproject(ph);
        return;
    }
    double total = 0.0;
    long t = 0;
    // Repeated solves share one EN_openH (its reordering and symbolic
    // factorisation), as vorsol's calls share what it keeps.
    if (!primera) EN_openH(ph);
    for (auto _ : st) {
        const double t0 = MsProceso();
        if (primera) EN_openH(ph);
        EN_initH(ph, EN_INITFLOW);
        EN_runH(ph, &t);
        total += MsProceso() - t0;
        if (primera) {
            st.PauseTiming();
            EN_closeH(ph);
            st.ResumeTiming();
        }
    }
    // Heads of the last solve against vorsol's, node by node where the Ids match.
    if (primera) EN_openH(ph);
    EN_initH(ph, EN_INITFLOW);
    EN_runH(ph, &t);
    double dif = 0.0;
    if (caso.inp.empty())
        for (int n = 1; n <= resuelta.nodos(); ++n) {
            int i = 0;
            double h = 0.0;
            if (EN_getnodeindex(ph, solver::banco::IdNodo(resuelta, n).c_str(), &i) != 0) continue;
            EN_getnodevalue(ph, i, EN_HEAD, &h);
            dif = std::max(dif, std::fabs(h - Cabeza(resuelta, n)));
        }
    double pasadas = 0.0, errorRelativo = 0.0;
    EN_getstatistic(ph, EN_ITERATIONS, &pasadas);
    EN_getstatistic(ph, EN_RELATIVEERROR, &errorRelativo);
    EN_closeH(ph);
    EN_close(ph);
    EN_deleteproject(ph);
    if (caso.inp.empty()) std::filesystem::remove(inp);
    std::filesystem::remove(rpt);
    const double ms = total / static_cast<double>(st.iterations());
    (primera ? m->second.epPrimera : m->second.epRepetida) = ms;
    const double nuestro = primera ? m->second.primera : m->second.repetida;
    if (nuestro > 0.0) st.counters["razon_vorsol_epanet"] = nuestro / ms;
    st.counters["pasadas"] = pasadas;
    st.counters["error_relativo"] = errorRelativo;
    if (caso.inp.empty()) st.counters["dif_epanet_m"] = dif;
}
#endif

std::vector<Caso> Casos() {
    using namespace solver::banco;
    std::vector<Caso> c;
    for (int n : {100, 500, 1000, 3000, 10000, 30000})
        c.push_back({"Ramificada/" + std::to_string(n), [n] { return Ramificada(n, 12345); }, ""});
    for (int n : {1000, 10000}) {
        c.push_back({"RamificadaBombeo/" + std::to_string(n),
                     [n] {
                         Opciones op;
                         op.estacionBombeo = true;
                         return Ramificada(n, 777, op);
                     },
                     ""});
        c.push_back({"RamificadaConsumos/" + std::to_string(n),
                     [n] {
                         Opciones op;
                         op.hidrantesReguladores = false;
                         return Ramificada(n, 4242, op);
                     },
                     ""});
    }
    for (int n : {500, 1000, 3000, 10000, 30000})
        c.push_back({"Mallada/" + std::to_string(n), [n] { return Mallada(n, 99); }, ""});
    // Rural grids whose loops carry tiny flows (0.25–0.75 l/s per node on
    // 450 mm pipes, 0.025–0.075 l/s on 200 mm ones).
    c.push_back({"MalladaRural/450mm", [] { return MalladaRural(0.45, 0.25e-3, 0.75e-3, 2024); }, ""});
    c.push_back({"MalladaRural/200mm", [] { return MalladaRural(0.2, 0.025e-3, 0.075e-3, 2024); }, ""});
    const std::string balerma = std::string(OMBREX_REDES_DIR) + "/Balerma.inp";
    if (std::filesystem::exists(balerma))
        c.push_back({"Balerma",
                     [balerma] {
                         std::string error;
                         auto r = LeeInp(balerma, &error);
                         if (!r) {
                             std::fprintf(stderr, "Balerma: %s\n", error.c_str());
                             std::abort();
                         }
                         return *r;
                     },
                     balerma});
    else
        std::fprintf(stderr, "note: %s not found, Balerma left out\n", balerma.c_str());
    return c;
}

// Both ratios per network, side by side (times in ms, means of the calls).
void Tabla() {
    auto num = [](double v) {
        char b[24];
        if (v < 0.0) return std::string("-");
        std::snprintf(b, sizeof b, v < 10.0 ? "%.3f" : "%.1f", v);
        return std::string(b);
    };
    auto razon = [&](double a, double b) { return a > 0.0 && b > 0.0 ? num(a / b) : std::string("-"); };
    std::printf("\n%-26s %10s %10s %7s   %10s %10s %7s\n", "network", "repeated", "EPANET", "ratio", "first",
                "EPANET", "ratio");
    for (const auto& [nombre, m] : Medidas())
        std::printf("%-26s %10s %10s %7s   %10s %10s %7s\n", nombre.c_str(), num(m.repetida).c_str(),
                    num(m.epRepetida).c_str(), razon(m.repetida, m.epRepetida).c_str(),
                    num(m.primera).c_str(), num(m.epPrimera).c_str(), razon(m.primera, m.epPrimera).c_str());
}

} // namespace

int main(int argc, char** argv) {
#ifndef OMBREX_EPANET
    std::fprintf(stderr, "note: built without the EPANET 2.3 source: no side-by-side comparison\n");
#endif
    static const std::vector<Caso> casos = Casos();
    for (const Caso& caso : casos)
        for (const bool primera : {false, true}) {
            const std::string clase = primera ? "primera/" : "repetida/";
            auto* b = benchmark::RegisterBenchmark(
                ("vorsol/" + clase + caso.nombre).c_str(),
                [&caso, primera](benchmark::State& st) { Vorsol(st, caso, primera); });
            b->Unit(benchmark::kMillisecond);
            // A fixed number of calls (OMBREX_BANCO_ITERACIONES), for counting instructions.
            if (const char* n = std::getenv("OMBREX_BANCO_ITERACIONES"))
                b->Iterations(std::atoi(n));
            else
                b->MinTime(0.5);
#ifdef OMBREX_EPANET
            auto* e = benchmark::RegisterBenchmark(
                ("epanet/" + clase + caso.nombre).c_str(),
                [&caso, primera](benchmark::State& st) { Epanet(st, caso, primera); });
            e->Unit(benchmark::kMillisecond)->MinTime(0.5);
#endif
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tabla();
    return 0;
}
