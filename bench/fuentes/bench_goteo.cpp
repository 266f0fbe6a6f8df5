// Steady-state run of a drip sector at the factory settings: a reservoir feeds
// a trunk of 20 junctions, and each junction 20 drip laterals of 100 m (400 in
// all, "Gotero 2 l/h" every 0,5 m on 16 mm pipe, level or on gentle slopes)
// that end at dead ends. Each run is checked: it must end with MS = 0; the
// counters give the iterations it took and its largest node imbalance over
// the mean element flow.
#include "generador.h"
#include "vorsol16.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct Sector {
    std::array<std::int32_t, 22> A{};
    std::array<float, 8> B = solver::banco::FABRICA_B;
    std::vector<float> NODOS, TUBOS, CRUTA, NCR, ECR, vacio = std::vector<float>(16, 0.0f);
    std::vector<std::int32_t> vacioEntero = std::vector<std::int32_t>(4, 0);
    int nn = 0, nt = 0, nc = 0;
};

constexpr int kTronco = 20, kPorNudo = 20;

float& Celda(std::vector<float>& m, int filas, int i, int k) {
    return m[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas) +
             static_cast<std::size_t>(i - 1)];
}

Sector Genera() {
    Sector s;
    s.nn = 1 + kTronco + kTronco * kPorNudo;
    s.nt = kTronco;
    s.nc = kTronco * kPorNudo;
    s.NODOS.assign(static_cast<std::size_t>(s.nn) * 3, 0.0f);
    Celda(s.NODOS, s.nn, 1, 1) = 1;
    Celda(s.NODOS, s.nn, 1, 2) = 135.0f; // 35 m over the sector
    for (int i = 2; i <= s.nn; ++i)
        Celda(s.NODOS, s.nn, i, 1) = 2;
    s.TUBOS.assign(static_cast<std::size_t>(s.nt) * 12, 0.0f);
    for (int t = 1; t <= s.nt; ++t) {
        Celda(s.TUBOS, s.nt, t, 1) = static_cast<float>(t == 1 ? 1 : t);
        Celda(s.TUBOS, s.nt, t, 2) = static_cast<float>(t + 1);
        // The trunk narrows as the laterals take its water.
        Celda(s.TUBOS, s.nt, t, 3) = t <= 8 ? 0.2f : t <= 15 ? 0.15f : 0.1f;
        Celda(s.TUBOS, s.nt, t, 9) = t == 1 ? 200.0f : 50.0f;
        Celda(s.TUBOS, s.nt, t, 10) = 1.0e-5f;
        Celda(s.TUBOS, s.nt, t, 11) = 1;
    }
    s.CRUTA.assign(static_cast<std::size_t>(s.nc) * 9, 0.0f);
    s.NCR.assign(static_cast<std::size_t>(s.nc) * 2 * 3, 0.0f);
    s.ECR.assign(static_cast<std::size_t>(s.nc) * 6, 0.0f);
    const int nncr = 2 * s.nc;
    for (int c = 1; c <= s.nc; ++c) {
        const int nudo = 2 + (c - 1) / kPorNudo;
        Celda(s.CRUTA, s.nc, c, 1) = static_cast<float>(nudo);
        Celda(s.CRUTA, s.nc, c, 2) = static_cast<float>(1 + kTronco + c);
        Celda(s.CRUTA, s.nc, c, 3) = static_cast<float>(c);
        Celda(s.CRUTA, s.nc, c, 4) = static_cast<float>(c);
        Celda(s.CRUTA, s.nc, c, 5) = static_cast<float>(2 * c - 1);
        Celda(s.CRUTA, s.nc, c, 7) = static_cast<float>(2 * c);
        Celda(s.CRUTA, s.nc, c, 9) = 100.0f;
        // Level, 1 m up or 1 m down over the 100 m.
        Celda(s.NCR, nncr, 2 * c - 1, 3) = 100.0f;
        Celda(s.NCR, nncr, 2 * c, 3) = 100.0f + static_cast<float>(c % 3 - 1);
        Celda(s.ECR, s.nc, c, 1) = 1.76e-7f;
        Celda(s.ECR, s.nc, c, 2) = 0.5f;
        Celda(s.ECR, s.nc, c, 3) = 0.5f;
        Celda(s.ECR, s.nc, c, 4) = 0.0136f;
        Celda(s.ECR, s.nc, c, 6) = 100.0f;
    }
    s.A = {1, 50, 1, 2, 0, 1, 0, s.nn, 0, s.nt + s.nc, s.nt, 0, 0, 0, 0, 0, 0, 0, 0, s.nc, nncr, s.nc};
    return s;
}

struct Salida {
    std::int32_t MS = 0, INFMS = 0, ITERACION = 0, TIEMPO = 0;
};

Salida Calcula(Sector& s) {
    Salida r;
    solver::VORSOL(s.A.data(), s.B.data(), s.NODOS.data(), s.vacio.data(), s.TUBOS.data(), s.vacio.data(),
                   s.vacio.data(), s.vacio.data(), s.vacio.data(), s.vacio.data(), s.CRUTA.data(),
                   s.NCR.data(), s.ECR.data(), s.vacioEntero.data(), s.vacioEntero.data(), s.vacio.data(),
                   &r.TIEMPO, &r.ITERACION, &r.MS, &r.INFMS);
    return r;
}

// Largest node imbalance (what enters by pipes and laterals, less what leaves
// and the node's consumption) over the mean element flow.
double Desequilibrio(Sector& s) {
    std::vector<double> b(static_cast<std::size_t>(s.nn) + 1, 0.0);
    double suma = 0;
    for (int i = 1; i <= s.nn; ++i)
        b[static_cast<std::size_t>(i)] -= Celda(s.NODOS, s.nn, i, 3);
    for (int t = 1; t <= s.nt; ++t) {
        const double q = Celda(s.TUBOS, s.nt, t, 4);
        b[static_cast<std::size_t>(Celda(s.TUBOS, s.nt, t, 1))] -= q;
        b[static_cast<std::size_t>(Celda(s.TUBOS, s.nt, t, 2))] += q;
        suma += std::fabs(q);
    }
    const int nncr = 2 * s.nc;
    for (int c = 1; c <= s.nc; ++c) {
        const double qi = Celda(s.NCR, nncr, 2 * c - 1, 2), qf = Celda(s.NCR, nncr, 2 * c, 2);
        b[static_cast<std::size_t>(Celda(s.CRUTA, s.nc, c, 1))] -= qi;
        b[static_cast<std::size_t>(Celda(s.CRUTA, s.nc, c, 2))] += qf;
        suma += std::fabs(qi);
    }
    double m = 0;
    for (int i = 1; i <= s.nn; ++i)
        m = std::max(m, std::fabs(b[static_cast<std::size_t>(i)]));
    return m / (suma / (s.nt + s.nc));
}

void BM_SectorGoteo(benchmark::State& st) {
    const Sector base = Genera();
    Sector s = base;
    Salida r;
    for (auto _ : st) {
        st.PauseTiming();
        s = base;
        st.ResumeTiming();
        r = Calcula(s);
        benchmark::DoNotOptimize(s.NODOS.data());
    }
    if (r.MS != 0) {
        st.SkipWithError("the drip sector does not calculate");
        return;
    }
    st.counters["iteraciones"] = r.ITERACION;
    st.counters["desequilibrio"] = Desequilibrio(s);
    st.counters["caudal_l_s"] = -Celda(s.NODOS, s.nn, 1, 3) * 1000.0;
}

} // namespace

BENCHMARK(BM_SectorGoteo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
