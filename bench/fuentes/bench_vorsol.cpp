// One cold-start steady-state run at the factory settings on synthetic
// networks and on the public benchmark networks, each case checked first: the
// run must end with MS = 0 and heads within 1 mm of the double-precision
// reference (the exact tree solution for trees, Newton otherwise), or the
// case is reported as an error. Beside each case, the same network in EPANET
// 2.3 when its source was found at configure time (a cold single solve:
// EN_openH, EN_initH, EN_runH, EN_closeH), with the time ratio vorsol/EPANET.
#include "generador.h"
#include "lector_inp.h"
#include "matriz3.h"
#include "referencia_newton.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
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

struct Medida {
    double ms = 0; // mean time of a call
    Red resuelta;
};
std::map<std::string, Medida>& Medidas() {
    static std::map<std::string, Medida> m;
    return m;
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

void Vorsol(benchmark::State& st, const Caso& caso) {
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
    for (auto _ : st) {
        st.PauseTiming();
        red = original;
        st.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        r = red.Calcula();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(r);
    }
    if (r.MS != 0) {
        st.SkipWithError("MS changed between calls");
        return;
    }
    // The heads of each case, for comparing two builds of the solver
    // (compara_cabezas.sh beside this file).
    if (const char* dir = std::getenv("OMBREX_BANCO_CABEZAS")) {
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
    Medidas()[caso.nombre] = {total / n, red};
    st.counters["nodos"] = original.nodos();
    st.counters["elementos"] = original.elementos();
    st.counters["pasadas"] = r.ITERACION;
    st.counters["dif_ref_mm"] = dif;
    st.counters["analisis_por_llamada"] = (despues.analisis - antes.analisis) / n;
    st.counters["refact_por_llamada"] = (despues.refactorizaciones - antes.refactorizaciones) / n;
    st.counters["pico_MB"] = PicoMemoriaMB();
}

#ifdef OMBREX_EPANET
void Epanet(benchmark::State& st, const Caso& caso) {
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
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        EN_openH(ph);
        EN_initH(ph, EN_INITFLOW);
        EN_runH(ph, &t);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        st.PauseTiming();
        EN_closeH(ph);
        st.ResumeTiming();
    }
    // Heads of the last solve against vorsol's, node by node where the Ids match.
    EN_openH(ph);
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
    st.counters["razon_vorsol_epanet"] = m->second.ms / ms;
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

} // namespace

int main(int argc, char** argv) {
#ifndef OMBREX_EPANET
    std::fprintf(stderr, "note: built without the EPANET 2.3 source: no side-by-side comparison\n");
#endif
    static const std::vector<Caso> casos = Casos();
    for (const Caso& caso : casos) {
        auto* b = benchmark::RegisterBenchmark(("vorsol/" + caso.nombre).c_str(),
                                               [&caso](benchmark::State& st) { Vorsol(st, caso); });
        b->Unit(benchmark::kMillisecond);
        // A fixed number of calls (OMBREX_BANCO_ITERACIONES), for counting instructions.
        if (const char* n = std::getenv("OMBREX_BANCO_ITERACIONES"))
            b->Iterations(std::atoi(n));
        else
            b->MinTime(0.5);
#ifdef OMBREX_EPANET
        auto* e = benchmark::RegisterBenchmark(("epanet/" + caso.nombre).c_str(),
                                               [&caso](benchmark::State& st) { Epanet(st, caso); });
        e->Unit(benchmark::kMillisecond)->MinTime(0.5);
#endif
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
