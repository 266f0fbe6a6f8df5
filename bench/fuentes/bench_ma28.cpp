// The sparse LU kit alone on nodal matrices of synthetic networks: a fresh
// analysis and factorisation with a solution, and the refactor that the
// Newton iterations use while the pattern holds.
#include "generador.h"
#include "ma28.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A sparse matrix of order n as triplets: entry k has row irn[k], column icn[k] and value a[k],
// with rows and columns counted from 1. The three vectors must keep the same length; b is the
// right-hand side.
struct Sistema {
    int n = 0;
    std::vector<int> irn, icn;
    std::vector<double> a, b;
};

// The nodal matrix of a network's pipes (conductances), known heads as unit rows.
Sistema Nodal(const solver::banco::Red& red) {
    Sistema s;
    const int nn = red.nodos(), nt = red.PARAM_A[10];
    s.n = nn;
    // The fixed seed gives a network the same matrix in every run.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.5, 2.0);
    // One place more than the nodes, so that node numbers from 1 serve as indexes; place 0 is not
    // used.
    std::vector<double> diag(static_cast<std::size_t>(nn) + 1, 0.0);
    std::vector<char> fijo(static_cast<std::size_t>(nn) + 1, 0);
    // A 1 in the first column of NODOS marks a known head. Graph nodes beyond PARAM_A[7] have no
    // row there and stay free.
    for (int i = 0; i < red.PARAM_A[7]; ++i)
        fijo[static_cast<std::size_t>(i) + 1] = red.NODOS[static_cast<std::size_t>(i)] == 1.0f;
    for (int e = 0; e < nt; ++e) {
        // The table is stored by columns: with nt = 3, pipe e = 1 has its ends in entries 1 and 4.
        const int ni = static_cast<int>(red.LOS_TUBOS[static_cast<std::size_t>(e)]);
        const int nf = static_cast<int>(red.LOS_TUBOS[static_cast<std::size_t>(nt + e)]);
        const double k = u(rng);
        diag[static_cast<std::size_t>(ni)] += k;
        diag[static_cast<std::size_t>(nf)] += k;
        // A pipe from a known head to a free node adds only to the free node's diagonal. Leaving
        // out both cross terms keeps the pattern symmetric and the known head's row a unit row.
        if (!fijo[static_cast<std::size_t>(ni)] && !fijo[static_cast<std::size_t>(nf)]) {
            s.irn.push_back(ni), s.icn.push_back(nf), s.a.push_back(-k);
            s.irn.push_back(nf), s.icn.push_back(ni), s.a.push_back(-k);
        }
    }
    for (int i = 1; i <= nn; ++i) {
        s.irn.push_back(i), s.icn.push_back(i);
        // The small addition keeps the matrix from being singular where a group of free nodes has
        // no link to a known head.
        s.a.push_back(fijo[static_cast<std::size_t>(i)] ? 1.0 : diag[static_cast<std::size_t>(i)] + 1e-9);
    }
    s.b.assign(static_cast<std::size_t>(nn), 1.0);
    return s;
}

void Fresca(benchmark::State& st, bool mallada) {
    const auto red = mallada ? solver::banco::Mallada(static_cast<int>(st.range(0)), 1)
                             : solver::banco::Ramificada(static_cast<int>(st.range(0)), 1);
    const Sistema s = Nodal(red);
    std::vector<double> x;
    for (auto _ : st) {
        // Made anew in each pass, so that no earlier analysis can be used again.
        solver::ma28::Factorizacion f;
        const int flag = solver::ma28::MA28AD(f, s.n, static_cast<int>(s.a.size()), s.a.data(), s.irn.data(),
                                              s.icn.data(), solver::ma28::UMA28);
        if (flag < 0) {
            st.SkipWithError("factorización fallida");
            return;
        }
        // The solve works in place, so x takes a new copy of the right-hand side each time.
        x = s.b;
        solver::ma28::MA28CD(f, x.data());
        benchmark::DoNotOptimize(x.data());
    }
    st.counters["n"] = s.n;
    st.counters["nz"] = static_cast<double>(s.a.size());
}

void Refactor(benchmark::State& st, bool mallada) {
    const auto red = mallada ? solver::banco::Mallada(static_cast<int>(st.range(0)), 1)
                             : solver::banco::Ramificada(static_cast<int>(st.range(0)), 1);
    Sistema s = Nodal(red);
    // Lives through all the passes: the call before the loop does the first analysis, untimed, and
    // the timed calls find its pattern in f.
    solver::ma28::Factorizacion f;
    solver::ma28::MA28AD(f, s.n, static_cast<int>(s.a.size()), s.a.data(), s.irn.data(), s.icn.data(),
                         solver::ma28::UMA28);
    std::vector<double> x;
    // Each pass scales from these values, so the changes do not pile up.
    const std::vector<double> base = s.a;
    // Grows by 1 % a pass and returns to 1 after going over 1.5, which happens at the 41st pass.
    double escala = 1.0;
    for (auto _ : st) {
        // New values on the same pattern, as a Newton iteration brings them.
        escala = escala > 1.5 ? 1.0 : escala * 1.01;
        // With escala = 1.25 every third entry is multiplied by 1.25 and the others by 0.8, so the
        // new matrix is not a mere multiple of the old one.
        for (std::size_t k = 0; k < s.a.size(); ++k)
            s.a[k] = base[k] * (k % 3 == 0 ? escala : 1.0 / escala);
        const int flag = solver::ma28::MA28AD(f, s.n, static_cast<int>(s.a.size()), s.a.data(), s.irn.data(),
                                              s.icn.data(), solver::ma28::UMA28);
        if (flag < 0) {
            st.SkipWithError("refactorización fallida");
            return;
        }
        x = s.b;
        solver::ma28::MA28CD(f, x.data());
        benchmark::DoNotOptimize(x.data());
    }
    st.counters["analisis"] = f.Analisis();
}

void BM_Ma28FrescaRamificada(benchmark::State& st) {
    Fresca(st, false);
}
void BM_Ma28FrescaMallada(benchmark::State& st) {
    Fresca(st, true);
}
void BM_Ma28RefactorRamificada(benchmark::State& st) {
    Refactor(st, false);
}
void BM_Ma28RefactorMallada(benchmark::State& st) {
    Refactor(st, true);
}

} // namespace

// All four run at the same sizes and seeds, so a refactor can be compared with the fresh
// factorisation of the same network.
BENCHMARK(BM_Ma28FrescaRamificada)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ma28FrescaMallada)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ma28RefactorRamificada)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ma28RefactorMallada)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
