#pragma once
// Drip laterals in small networks for the solver tests, and a march of their
// own to judge them by, independent of the solver's code: each stretch's flow
// and pressure marched along its length (classical fourth-order Runge-Kutta,
// the emitters smeared into an outflow K·p^x per metre, friction by the
// stretch's law), with the inlet flow that meets the far end's condition
// found by bisection.
#include "vorsol16.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace marcha {

constexpr double kG = 9.81;
constexpr double kNu = 1.01e-6; // viscosity of the stretches' friction laws

struct TramoA {
    double kd, e, x, d, l;
};

struct CasoA {
    int clase = 2; // 1 reservoir-reservoir, 2 reservoir-dead end, 3 junction-dead end, 4 junction-junction
    std::vector<TramoA> tramos;
    std::vector<double> cotas; // elevation of every sub-node
    double h1 = 0, h2 = 0;     // heads at the start and (classes 1, 4) at the end
    double demanda = 0;        // consumption of the dead end (classes 2, 3)
    std::string Texto() const {
        char b[160];
        std::snprintf(b, sizeof b,
                      "class %d, %zu stretches, heads %.3f/%.3f, elevations %.2f/%.2f, demand %.3g", clase,
                      tramos.size(), h1, h2, cotas.front(), cotas.back(), demanda);
        std::string s = b;
        for (const auto& t : tramos) {
            std::snprintf(b, sizeof b, " [kd %.4g e %.2f x %.2f d %.1f mm l %.1f m]", t.kd, t.e, t.x,
                          t.d * 1000, t.l);
            s += b;
        }
        return s;
    }
};

// ---- The march --------------------------------------------------------------------

struct Ley {
    double fi0, m;
};

inline Ley LeyDe(double rey, double d) {
    if (rey <= 2300.0) return {64.0 * kNu / d, 1.0};
    if (rey <= 100000.0) return {0.316 * std::pow(kNu / d, 0.25), 1.75};
    return {0.13 * std::pow(kNu / d, 0.172), 1.828};
}

inline bool EnBanda(double rey) {
    return std::fabs(rey - 2300.0) <= 230.0 || std::fabs(rey - 100000.0) <= 10000.0;
}

struct Marcha {
    bool llega = false;     // pressure above 0 all along
    double pMin = 0;        // least pressure met
    double p = 0, q = 0;    // at the far end, or where the pressure ran out
    std::vector<double> qs; // flow at every sub-node
};

// Classical fourth-order Runge-Kutta, steps of at most half a metre.
inline Marcha Marchar(const CasoA& c, const std::vector<Ley>& leyes, double p0, double q0) {
    Marcha r;
    double p = p0, q = q0;
    r.pMin = p0;
    r.qs.push_back(q);
    if (!(p0 > 0)) return r;
    for (std::size_t j = 0; j < c.tramos.size(); ++j) {
        const TramoA& t = c.tramos[j];
        const double k = t.kd / t.e, a = M_PI * 0.25 * t.d * t.d;
        const double s = (c.cotas[j] - c.cotas[j + 1]) / t.l;
        const Ley ley = leyes[j];
        const auto f = [&](double pp, double qq, double& dp, double& dq) {
            dq = -k * std::pow(std::max(pp, 0.0), t.x);
            const double u = qq / a;
            dp = -std::copysign(ley.fi0 * std::pow(std::fabs(u), ley.m), u) / (2.0 * kG * t.d) + s;
        };
        const int n = std::max(20, static_cast<int>(std::ceil(t.l / 0.5)));
        const double h = t.l / n;
        for (int i = 0; i < n; ++i) {
            double a1, b1, a2, b2, a3, b3, a4, b4;
            f(p, q, a1, b1);
            f(p + 0.5 * h * a1, q + 0.5 * h * b1, a2, b2);
            f(p + 0.5 * h * a2, q + 0.5 * h * b2, a3, b3);
            f(p + h * a3, q + h * b3, a4, b4);
            p += h * (a1 + 2 * a2 + 2 * a3 + a4) / 6.0;
            q += h * (b1 + 2 * b2 + 2 * b3 + b4) / 6.0;
            r.pMin = std::min(r.pMin, p);
            if (!(p > 0)) {
                // Where the pressure ran out, and the flow still carried.
                r.p = p;
                r.q = q;
                return r;
            }
        }
        r.qs.push_back(q);
    }
    r.llega = true;
    r.p = p;
    r.q = q;
    return r;
}

struct Referencia {
    bool hay = false; // an answer with pressure above 0 all along
    double q0 = 0, pMin = 0;
    Marcha fin;
    std::vector<Ley> leyes;
    bool banda = false;
};

// The inlet flow meeting the end condition for fixed laws, by bisection on a
// bracket widened until it holds a change of sign; a march that loses its
// pressure counts as too much flow taken in at the start.
inline bool Disparo(const CasoA& c, const std::vector<Ley>& leyes, double p0, double pFin, double& q0) {
    const bool dosCabezas = c.clase == 1 || c.clase == 4;
    // f rises with q: the end's surplus flow, or the end pressure's shortfall.
    const auto f = [&](double q, bool& perdida) {
        const Marcha m = Marchar(c, leyes, p0, q);
        perdida = !m.llega;
        return dosCabezas ? pFin - m.p : m.q - c.demanda;
    };
    double escala = 1e-6;
    for (const auto& t : c.tramos)
        escala += t.kd / t.e * t.l * std::pow(std::max(p0, 1.0), t.x);
    bool per = false;
    double lo = dosCabezas ? -escala : c.demanda, hi = lo + 2 * escala;
    double flo = f(lo, per);
    if (!dosCabezas && per) return false;
    for (int k = 0; dosCabezas && (per || flo >= 0) && k < 60; ++k) {
        hi = lo;
        lo -= escala * std::pow(2.0, k + 1);
        flo = f(lo, per);
    }
    if (per || flo >= 0) {
        q0 = lo;
        return !per && flo == 0;
    }
    double fhi = f(hi, per);
    for (int k = 0; !per && fhi < 0 && k < 60; ++k) {
        lo = hi;
        hi += escala * std::pow(2.0, k + 1);
        fhi = f(hi, per);
    }
    if (!per && fhi < 0) return false;
    for (int it = 0; it < 100 && hi - lo > 1e-12 * (std::fabs(hi) + std::fabs(lo)) + 1e-15; ++it) {
        const double mid = 0.5 * (lo + hi);
        const double fm = f(mid, per);
        if (!per && fm < 0)
            lo = mid;
        else
            hi = mid;
    }
    q0 = lo;
    f(hi, per);
    if (!per) return true;
    // Closed on the flow at which the pressure runs out: an answer only if
    // the pressurised side meets the end condition.
    const double resto = f(lo, per);
    return std::fabs(resto) < (dosCabezas ? 1e-3 : 1e-4 * std::max(lo, 1e-9));
}

inline double Reynolds(double q, double d) {
    return q / (M_PI * 0.25 * d * d) * d / 1.0e-6;
}

// The answer with every stretch's law that of its own mean Reynolds number
// (the mean of the sizes of the numbers at its ends: friction acts whichever
// way the water runs). A stretch whose answer under each of two laws calls
// for the other keeps the law of the mean of the two answers' numbers. Laws
// under which no inlet flow meets the end are chosen again from the flows of
// the march that comes nearest (the largest inlet flow that keeps the
// pressure, for a dead end).
inline Referencia Resolver(const CasoA& c, double p0, double pFin) {
    Referencia r;
    const std::size_t n = c.tramos.size();
    std::vector<Ley> leyes;
    for (const auto& t : c.tramos)
        leyes.push_back(LeyDe(10000.0, t.d));
    std::vector<double> mediaAnterior(n, -1.0), mAnterior(n, 0.0);
    std::vector<bool> fija(n, false);
    const auto medias = [&](const Marcha& m) {
        std::vector<double> v;
        for (std::size_t j = 0; j < n; ++j)
            v.push_back(0.5 * (std::fabs(Reynolds(m.qs[j], c.tramos[j].d)) +
                               std::fabs(Reynolds(m.qs[j + 1], c.tramos[j].d))));
        return v;
    };
    for (int ronda = 0; ronda < 12; ++ronda) {
        double q0 = 0;
        if (!Disparo(c, leyes, p0, pFin, q0)) {
            // The largest inlet flow whose march keeps its pressure.
            double lo = 0, hi = 1.0;
            if (!Marchar(c, leyes, p0, lo).llega) return r;
            while (Marchar(c, leyes, p0, hi).llega && hi < 1e3)
                hi *= 2;
            for (int it = 0; it < 60; ++it) {
                const double mid = 0.5 * (lo + hi);
                (Marchar(c, leyes, p0, mid).llega ? lo : hi) = mid;
            }
            const std::vector<double> rey = medias(Marchar(c, leyes, p0, lo));
            bool cambio = false;
            for (std::size_t j = 0; j < n; ++j) {
                mediaAnterior[j] = -1.0;
                const Ley nueva = LeyDe(rey[j], c.tramos[j].d);
                if (!fija[j] && nueva.m != leyes[j].m) {
                    leyes[j] = nueva;
                    cambio = true;
                }
            }
            if (!cambio) return r;
            continue;
        }
        const Marcha m = Marchar(c, leyes, p0, q0);
        const std::vector<double> rey = medias(m);
        bool cambio = false;
        r.banda = false;
        for (std::size_t j = 0; j < n; ++j) {
            const double d = c.tramos[j].d;
            r.banda = r.banda || EnBanda(rey[j]);
            Ley nueva = LeyDe(rey[j], d);
            const double m0 = leyes[j].m;
            if (!fija[j] && nueva.m != m0) {
                if (mediaAnterior[j] >= 0 && mAnterior[j] == nueva.m) {
                    // The law would go back to the one before. The two
                    // answers to weigh are those under each law with the
                    // other stretches' laws as now (in the round before
                    // others may have held other laws): where the one under
                    // the other law calls for this one, neither holds its
                    // own flow, and the law is that of the mean of their
                    // numbers.
                    std::vector<Ley> otras = leyes;
                    otras[j] = nueva;
                    double q1 = 0;
                    double media1 = mediaAnterior[j];
                    if (Disparo(c, otras, p0, pFin, q1)) {
                        const Marcha m1 = Marchar(c, otras, p0, q1);
                        if (m1.llega) media1 = medias(m1)[j];
                    }
                    if (LeyDe(media1, d).m != nueva.m) {
                        fija[j] = true;
                        nueva = LeyDe(0.5 * (media1 + rey[j]), d);
                    }
                }
                if (nueva.m != m0) {
                    cambio = true;
                    leyes[j] = nueva;
                }
            }
            mAnterior[j] = m0;
            mediaAnterior[j] = rey[j];
        }
        r.q0 = q0;
        r.fin = m;
        r.leyes = leyes;
        r.pMin = m.pMin;
        r.hay = m.llega;
        if (!cambio) return r;
    }
    return r;
}

// ---- The networks -------------------------------------------------------------------

inline std::vector<float> Columnas(const std::vector<std::vector<float>>& filas, std::size_t cols) {
    std::vector<float> m(std::max<std::size_t>(1, filas.size()) * cols, 0.0f);
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (std::size_t k = 0; k < filas[i].size(); ++k)
            m[k * filas.size() + i] = filas[i][k];
    return m;
}

struct Resultado {
    std::int32_t ms = 99, infms = 99;
    double p0 = 0, pFin = 0, q0 = 0, qFin = 0;
    double desequilibrio = 0, caudalMedio = 0;
    std::vector<double> qs; // flow at every sub-node
};

// Classes 1 and 2: reservoirs at the lateral's ends. Classes 3 and 4: each
// head feeds a junction through a short wide pipe, and the lateral runs from
// that junction.
inline Resultado Calcular(const CasoA& c) {
    std::vector<std::vector<float>> nodos, tubos;
    int ni = 0, nf = 0;
    const auto tubo = [&](int a, int b) {
        tubos.push_back({float(a), float(b), 0.3f, 0, 0, 0, 0, 0, 10, 1e-4f, 1, 0});
    };
    switch (c.clase) {
    case 1:
        nodos = {{1, float(c.h1), 0}, {1, float(c.h2), 0}};
        ni = 1, nf = 2;
        break;
    case 2:
        nodos = {{1, float(c.h1), 0}, {2, 0, float(c.demanda)}};
        ni = 1, nf = 2;
        break;
    case 3:
        nodos = {{1, float(c.h1), 0}, {2, 0, 0}, {2, 0, float(c.demanda)}};
        tubo(1, 2);
        ni = 2, nf = 3;
        break;
    default:
        nodos = {{1, float(c.h1), 0}, {2, 0, 0}, {2, 0, 0}, {1, float(c.h2), 0}};
        tubo(1, 2);
        tubo(4, 3);
        ni = 2, nf = 3;
        break;
    }
    const int n = static_cast<int>(c.tramos.size());
    std::vector<std::vector<float>> cruta = {{float(ni), float(nf), 1, float(n), 1, 0, float(n + 1), 0, 0}};
    std::vector<std::vector<float>> ncr, ecr;
    for (int k = 0; k <= n; ++k)
        ncr.push_back({0, 0, float(c.cotas[static_cast<std::size_t>(k)])});
    for (const auto& t : c.tramos) {
        ecr.push_back({float(t.kd), float(t.e), float(t.x), float(t.d), 0, float(t.l)});
        cruta[0][8] += float(t.l);
    }
    std::vector<float> NODOS = Columnas(nodos, 3), TUBOS = Columnas(tubos, 12), CRUTA = Columnas(cruta, 9),
                       NCR = Columnas(ncr, 3), ECR = Columnas(ecr, 6), vacio(16, 0.0f);
    std::vector<std::int32_t> vi(4, 0);
    const auto nn = static_cast<std::int32_t>(nodos.size());
    const auto nt = static_cast<std::int32_t>(tubos.size());
    std::array<std::int32_t, 22> A = {1,
                                      100,
                                      1,
                                      2,
                                      0,
                                      1,
                                      0,
                                      nn,
                                      0,
                                      nt + 1,
                                      nt,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      1,
                                      static_cast<std::int32_t>(ncr.size()),
                                      static_cast<std::int32_t>(ecr.size())};
    std::array<float, 8> B{1.0e-3f, 1000.0f, 9.81f, 1.0e-6f, 1.0e-6f, 1.0f, 1.0f, 1.0e6f};
    Resultado r;
    std::int32_t tiempo = 0, it = 0;
    solver::VORSOL(A.data(), B.data(), NODOS.data(), vacio.data(), TUBOS.data(), vacio.data(), vacio.data(),
                   vacio.data(), vacio.data(), vacio.data(), CRUTA.data(), NCR.data(), ECR.data(), vi.data(),
                   vi.data(), vacio.data(), &tiempo, &it, &r.ms, &r.infms);
    if (r.ms != 0) return r;
    const auto celda = [](const std::vector<float>& m, std::size_t filas, int i, int k) {
        return static_cast<double>(
            m[static_cast<std::size_t>(k - 1) * filas + static_cast<std::size_t>(i - 1)]);
    };
    r.p0 = celda(NCR, ncr.size(), 1, 1);
    r.pFin = celda(NCR, ncr.size(), n + 1, 1);
    r.q0 = celda(NCR, ncr.size(), 1, 2);
    r.qFin = celda(NCR, ncr.size(), n + 1, 2);
    for (int k = 1; k <= n + 1; ++k)
        r.qs.push_back(celda(NCR, ncr.size(), k, 2));
    // Balance of every node: what enters by pipes and the lateral, less what
    // leaves, less its consumption (a reservoir's is what it gives, below 0).
    std::vector<double> balance(nodos.size(), 0.0);
    for (std::size_t i = 0; i < nodos.size(); ++i)
        balance[i] -= celda(NODOS, nodos.size(), int(i) + 1, 3);
    double suma = std::fabs(r.q0) + std::fabs(r.qFin);
    for (int t = 1; t <= nt; ++t) {
        const double q = celda(TUBOS, tubos.size(), t, 4);
        balance[static_cast<std::size_t>(celda(TUBOS, tubos.size(), t, 1)) - 1] -= q;
        balance[static_cast<std::size_t>(celda(TUBOS, tubos.size(), t, 2)) - 1] += q;
        suma += std::fabs(q);
    }
    balance[static_cast<std::size_t>(ni - 1)] -= r.q0;
    balance[static_cast<std::size_t>(nf - 1)] += r.qFin;
    for (const double b : balance)
        r.desequilibrio = std::max(r.desequilibrio, std::fabs(b));
    r.caudalMedio = suma / (nt + 2);
    return r;
}

} // namespace marcha
