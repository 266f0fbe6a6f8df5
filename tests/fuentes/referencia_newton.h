#pragma once
// An independent double-precision solution of the steady-state equations the
// solver answers, read from the same argument arrays, to judge its results:
// Newton on the heads of the free nodes (every flow from its element's law,
// inverted in double precision), its linear systems solved by preconditioned
// conjugate gradients; and, for a tree, the exact solution (flows from the
// demands, heads from the reservoir down).
//
// What it knows: known-head and known-consumption nodes; regulated hydrants
// (their demand while the head allows it, otherwise H - z = a·Q²); pipes
// on the laminar (1), Blasius (4), Colebrook (8) or laminar + Colebrook (9)
// law, with their quadratic (K·Q²) and power (K·|Q|^N, an emitter's law)
// singular losses, a closed valve among them closing the pipe; pumps on their curve a·Q² + b·Q + c; and
// pressure-reducing valves in the state the solver left them in (controlling:
// the final node at the set head; passive: h = KDV·Q²; closed: nothing).
// The viscosity, density and g are read from PARAM_B.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace referencia {

struct Entrada {
    const std::int32_t* PARAM_A = nullptr;
    const float* PARAM_B = nullptr;
    const float* NODOS = nullptr;
    const float* HIDR_REG = nullptr;
    const float* LOS_TUBOS = nullptr;
    const float* LAS_BOMBAS = nullptr;
    const float* LAS_VALVULAS = nullptr;
    const float* PSING = nullptr; // rows (type, K, N); none when absent
};

struct Solucion {
    std::vector<double> H; // 1-based graph nodes: nodes, then hydrants
    int iteraciones = 0;
    bool convergida = false;
};

namespace detalle {

constexpr double kPi = 3.14159265358979323846;

struct Ley {
    int formula = 9;
    double vis = 1e-3, den = 1000.0, g = 9.81;

    double Friccion(double re, double d, double e) const {
        const bool laminar = formula == 1 || (formula == 9 && re <= 2300.0);
        if (laminar) return 64.0 / std::max(re, 1e-12);
        if (formula == 4) return 0.3164 * std::pow(re, -0.25);
        // Colebrook-White, x = 1/sqrt(f), to the last bit.
        const double a = 2.51 / re, b = e / (3.71 * d);
        // The root is positive; at a vanishing Reynolds number a Newton step
        // can leave that side, and is halved back towards the bracket instead.
        double x = std::fabs(2.0 / std::log(10.0) * std::log(b + 5.74 * std::pow(re, -0.9)));
        double bajo = 0.0;
        for (int i = 0; i < 200; ++i) {
            const double t = a * x + b;
            const double phi = x + 2.0 / std::log(10.0) * std::log(t);
            if (phi < 0.0) bajo = std::max(bajo, x);
            const double paso = phi / (1.0 + 2.0 / std::log(10.0) * a / t);
            const double nuevo = x - paso;
            if (nuevo <= bajo) {
                x = 0.5 * (bajo + x);
                continue;
            }
            x = nuevo;
            if (std::fabs(paso) < 1e-15 * x) break;
        }
        return 1.0 / (x * x);
    }
    // Head loss of a pipe at flow q (signed).
    double Perdida(double q, double d, double l, double e) const {
        if (q == 0.0) return 0.0;
        const double re = 4.0 * den * std::fabs(q) / (kPi * d * vis);
        const double f = Friccion(re, d, e);
        return 8.0 * f * l * q * std::fabs(q) / (g * kPi * kPi * std::pow(d, 5.0));
    }
};

// An element as a flow law of its head difference H(i) - H(f).
struct Elemento {
    int i = 0, f = 0;
    enum Clase { tubo, bomba, pasiva, controlando, cerrada } clase = tubo;
    double d = 0, l = 0, e = 0; // pipe
    double ks2 = 0;             // pipe: quadratic singular losses, K·Q·|Q|
    std::vector<std::pair<double, double>> ksN; // pipe: power singular losses (K, N)
    double a = 0, b = 0, c = 0; // pump
    double k = 0, consigna = 0; // valve
    double q = 0;               // last flow
    double gReposo = -1;        // slope taken at rest (negative: not yet found)
};

inline double Celda(const float* m, int filas, int i, int k) {
    return static_cast<double>(m[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas) +
                                 static_cast<std::size_t>(i - 1)]);
}

struct Red {
    Ley ley;
    int nn = 0, nh = 0;
    std::vector<int> tipo; // 1-based: 1 known head, 2 consumption, 5 hydrant
    std::vector<double> hFija, demanda, qdem, aHid, zHid;
    std::vector<Elemento> elementos;

    int Nodos() const { return nn + nh; }

    // Head loss h of an element at flow q (pumps: minus the gain).
    double Perdida(const Elemento& el, double q) const {
        switch (el.clase) {
        case Elemento::tubo: {
            double h = ley.Perdida(q, el.d, el.l, el.e) + el.ks2 * q * std::fabs(q);
            for (const auto& [k, n] : el.ksN)
                h += k * std::copysign(std::pow(std::fabs(q), n), q);
            return h;
        }
        case Elemento::bomba:
            return -(el.a * q * std::fabs(q) + el.b * q + el.c);
        case Elemento::pasiva:
            return el.k * q * std::fabs(q);
        default:
            return 0.0;
        }
    }

    // The flow whose head loss is dh, and its derivative dq/d(dh).
    std::pair<double, double> Caudal(Elemento& el, double dh) const {
        if (el.clase == Elemento::bomba) {
            // The curve's gain c + b·Q + a·Q·|Q| equals the lift −dh; past its
            // shut-off head the same law runs backwards (a < 0, b ≤ 0: monotone).
            const double r = el.c + dh;
            double q;
            if (el.a == 0.0)
                q = -r / el.b;
            else if (r >= 0.0)
                q = (-el.b - std::sqrt(el.b * el.b - 4.0 * el.a * r)) / (2.0 * el.a);
            else
                q = (-el.b - std::sqrt(el.b * el.b + 4.0 * el.a * r)) / (-2.0 * el.a);
            const double pendiente = std::max(std::fabs(el.b + 2.0 * el.a * std::fabs(q)), 1e-6);
            return {q, 1.0 / pendiente};
        }
        // Monotone law: bracket and bisect, then a secant polish; the laminar
        // and turbulent branches of law 9 meet with a jump that bisection crosses.
        // At rest the law's slope is unbounded (and Colebrook's, below a few
        // nanometres, flat): the secant to a micrometre of head stands for it,
        // found once per element.
        if (dh == 0.0) {
            if (el.gReposo < 0.0) el.gReposo = std::fabs(Caudal(el, 1e-6).first) / 1e-6;
            return {0.0, el.gReposo};
        }
        const double s = dh > 0 ? 1.0 : -1.0, objetivo = std::fabs(dh);
        double lo = 0.0, hi = std::max(1.5 * std::fabs(el.q), 1e-6);
        while (Perdida(el, hi) < objetivo)
            hi *= 2.0;
        // Newton kept inside the bracket, bisection where it would leave it.
        double q = std::fabs(el.q) > lo && std::fabs(el.q) < hi ? std::fabs(el.q) : 0.5 * (lo + hi);
        for (int i = 0; i < 200; ++i) {
            const double h = Perdida(el, q) - objetivo;
            (h < 0.0 ? lo : hi) = q;
            if (h == 0.0 || hi - lo <= 1e-15 * hi) break;
            const double dq = q * 1e-7;
            double qn = q - h * dq / (Perdida(el, q + dq) - Perdida(el, q));
            if (!(qn > lo && qn < hi)) qn = 0.5 * (lo + hi);
            if (std::fabs(qn - q) <= 1e-15 * q) break;
            q = qn;
        }
        const double dq = std::max(q * 1e-6, 1e-12);
        const double der = 2.0 * dq / (Perdida(el, q + dq) - Perdida(el, q - dq));
        return {s * q, std::isfinite(der) && der > 0 ? der : std::max(q / objetivo, 1e-9)};
    }

    // Demand of a free node at head h and its derivative.
    std::pair<double, double> Demanda(int n, double h) const {
        if (tipo[static_cast<std::size_t>(n)] != 5) return {demanda[static_cast<std::size_t>(n)], 0.0};
        const auto k = static_cast<std::size_t>(n);
        const double exceso = h - zHid[k];
        if (qdem[k] <= 0.0 || exceso <= 0.0) return {0.0, 0.0};
        const double libre = std::sqrt(exceso / aHid[k]);
        if (libre >= qdem[k]) return {qdem[k], 0.0};
        return {libre, 0.5 / std::sqrt(aHid[k] * exceso)};
    }
};

inline Red Lee(const Entrada& en) {
    Red r;
    const std::int32_t* A = en.PARAM_A;
    r.ley.formula = A[0];
    r.ley.vis = en.PARAM_B[0];
    r.ley.den = en.PARAM_B[1];
    r.ley.g = en.PARAM_B[2];
    r.nn = A[7];
    r.nh = A[8];
    const int n = r.Nodos();
    r.tipo.assign(static_cast<std::size_t>(n) + 1, 0);
    r.hFija.assign(static_cast<std::size_t>(n) + 1, 0.0);
    r.demanda = r.qdem = r.aHid = r.zHid = r.hFija;
    for (int i = 1; i <= r.nn; ++i) {
        const auto k = static_cast<std::size_t>(i);
        r.tipo[k] = static_cast<int>(Celda(en.NODOS, r.nn, i, 1));
        if (r.tipo[k] == 1)
            r.hFija[k] = Celda(en.NODOS, r.nn, i, 2);
        else
            r.demanda[k] = Celda(en.NODOS, r.nn, i, 3);
    }
    for (int h = 1; h <= r.nh; ++h) {
        const auto k = static_cast<std::size_t>(r.nn + h);
        r.tipo[k] = 5;
        r.qdem[k] = Celda(en.HIDR_REG, r.nh, h, 3);
        r.aHid[k] = Celda(en.HIDR_REG, r.nh, h, 4);
        r.zHid[k] = Celda(en.HIDR_REG, r.nh, h, 7);
    }
    const int ntub = A[10], nbom = A[11], nval = A[12];
    for (int t = 1; t <= ntub; ++t) {
        Elemento el;
        el.i = static_cast<int>(Celda(en.LOS_TUBOS, ntub, t, 1));
        el.f = static_cast<int>(Celda(en.LOS_TUBOS, ntub, t, 2));
        el.d = Celda(en.LOS_TUBOS, ntub, t, 3);
        el.l = Celda(en.LOS_TUBOS, ntub, t, 9);
        el.e = Celda(en.LOS_TUBOS, ntub, t, 10);
        const int nps = A[16];
        if (en.PSING != nullptr && nps > 0) {
            const int primera = static_cast<int>(Celda(en.LOS_TUBOS, ntub, t, 11));
            const int ultima = static_cast<int>(Celda(en.LOS_TUBOS, ntub, t, 12));
            for (int j = std::max(primera, 1); j <= std::min(ultima, nps); ++j) {
                const int tipo = static_cast<int>(Celda(en.PSING, nps, j, 1));
                const double k = Celda(en.PSING, nps, j, 2), n = Celda(en.PSING, nps, j, 3);
                if (tipo == 2) el.clase = Elemento::cerrada;
                if (tipo == 4) el.ks2 += k;
                if (tipo == 5) el.ksN.push_back({k, n});
            }
        }
        r.elementos.push_back(el);
    }
    for (int b = 1; b <= nbom; ++b) {
        Elemento el;
        el.clase = Elemento::bomba;
        el.i = static_cast<int>(Celda(en.LAS_BOMBAS, nbom, b, 1));
        el.f = static_cast<int>(Celda(en.LAS_BOMBAS, nbom, b, 2));
        el.a = Celda(en.LAS_BOMBAS, nbom, b, 9);
        el.b = Celda(en.LAS_BOMBAS, nbom, b, 10);
        el.c = Celda(en.LAS_BOMBAS, nbom, b, 11);
        r.elementos.push_back(el);
    }
    for (int v = 1; v <= nval; ++v) {
        Elemento el;
        el.i = static_cast<int>(Celda(en.LAS_VALVULAS, nval, v, 1));
        el.f = static_cast<int>(Celda(en.LAS_VALVULAS, nval, v, 2));
        el.k = Celda(en.LAS_VALVULAS, nval, v, 9);
        el.consigna = Celda(en.LAS_VALVULAS, nval, v, 10);
        const int estado = static_cast<int>(Celda(en.LAS_VALVULAS, nval, v, 11));
        el.clase = estado == 1 ? Elemento::controlando : estado == 2 ? Elemento::pasiva : Elemento::cerrada;
        r.elementos.push_back(el);
    }
    return r;
}

// Conjugate gradients with a diagonal preconditioner on the symmetric
// positive definite node system given by its off-diagonal element couplings.
inline std::vector<double> Gradientes(const std::vector<double>& diag,
                                      const std::vector<std::pair<std::pair<int, int>, double>>& fuera,
                                      const std::vector<double>& b) {
    const std::size_t n = b.size();
    auto producto = [&](const std::vector<double>& x) {
        std::vector<double> y(n);
        for (std::size_t i = 0; i < n; ++i)
            y[i] = diag[i] * x[i];
        for (const auto& [ij, g] : fuera) {
            const auto i = static_cast<std::size_t>(ij.first), j = static_cast<std::size_t>(ij.second);
            y[i] -= g * x[j];
            y[j] -= g * x[i];
        }
        return y;
    };
    std::vector<double> x(n, 0.0), r = b, z(n), p(n);
    double bb = 0.0;
    for (double v : b)
        bb += v * v;
    if (bb == 0.0) return x;
    for (std::size_t i = 0; i < n; ++i)
        z[i] = r[i] / diag[i];
    p = z;
    double rz = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        rz += r[i] * z[i];
    for (std::size_t it = 0; it < 20 * n + 100; ++it) {
        const auto ap = producto(p);
        double pap = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            pap += p[i] * ap[i];
        const double alfa = rz / pap;
        double rr = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            x[i] += alfa * p[i];
            r[i] -= alfa * ap[i];
            rr += r[i] * r[i];
        }
        if (rr <= 1e-30 * bb) break;
        for (std::size_t i = 0; i < n; ++i)
            z[i] = r[i] / diag[i];
        double rzNuevo = 0.0;
        for (std::size_t i = 0; i < n; ++i)
            rzNuevo += r[i] * z[i];
        const double beta = rzNuevo / rz;
        rz = rzNuevo;
        for (std::size_t i = 0; i < n; ++i)
            p[i] = z[i] + beta * p[i];
    }
    return x;
}

} // namespace detalle

// Newton on the heads, from the heads h0 (1-based, every graph node; empty:
// a level start at the highest known head).
inline Solucion Newton(const Entrada& en, std::vector<double> h0 = {}) {
    using namespace detalle;
    Red r = Lee(en);
    const int n = r.Nodos();
    std::vector<bool> fijo(static_cast<std::size_t>(n) + 1, false);
    double hMax = 0.0;
    for (int i = 1; i <= n; ++i)
        if (r.tipo[static_cast<std::size_t>(i)] == 1) {
            fijo[static_cast<std::size_t>(i)] = true;
            hMax = std::max(hMax, r.hFija[static_cast<std::size_t>(i)]);
        }
    // Start above the reservoirs by most of the largest pump's shut-off head,
    // so that pumps start forward.
    double elevacion = 0.0;
    for (const auto& el : r.elementos)
        if (el.clase == Elemento::bomba) elevacion = std::max(elevacion, 0.75 * el.c);
    hMax += elevacion;
    for (const auto& el : r.elementos)
        if (el.clase == Elemento::controlando) {
            fijo[static_cast<std::size_t>(el.f)] = true;
            r.hFija[static_cast<std::size_t>(el.f)] = el.consigna;
        }
    Solucion s;
    s.H = h0.size() == static_cast<std::size_t>(n) + 1
              ? h0
              : std::vector<double>(static_cast<std::size_t>(n) + 1, hMax);
    for (int i = 1; i <= n; ++i)
        if (fijo[static_cast<std::size_t>(i)])
            s.H[static_cast<std::size_t>(i)] = r.hFija[static_cast<std::size_t>(i)];
    // Free nodes numbered 0..m-1.
    std::vector<int> libre(static_cast<std::size_t>(n) + 1, -1);
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (!fijo[static_cast<std::size_t>(i)]) libre[static_cast<std::size_t>(i)] = m++;

    // Balance (inflow − outflow − demand) of every node, with the element flows.
    struct Estado {
        std::vector<double> balance, g, dDem;
    };
    auto evalua = [&](const std::vector<double>& H) {
        Estado e;
        e.balance.assign(static_cast<std::size_t>(n) + 1, 0.0);
        e.dDem.assign(static_cast<std::size_t>(n) + 1, 0.0);
        e.g.assign(r.elementos.size(), 0.0);
        for (int i = 1; i <= n; ++i) {
            const auto [q, dq] = r.Demanda(i, H[static_cast<std::size_t>(i)]);
            e.balance[static_cast<std::size_t>(i)] -= q;
            e.dDem[static_cast<std::size_t>(i)] = dq;
        }
        for (std::size_t k = 0; k < r.elementos.size(); ++k) {
            auto& el = r.elementos[k];
            if (el.clase == Elemento::controlando || el.clase == Elemento::cerrada) continue;
            const auto [q, g] =
                r.Caudal(el, H[static_cast<std::size_t>(el.i)] - H[static_cast<std::size_t>(el.f)]);
            el.q = q;
            e.g[k] = g;
            e.balance[static_cast<std::size_t>(el.i)] -= q;
            e.balance[static_cast<std::size_t>(el.f)] += q;
        }
        // A controlling valve passes what its final node's side takes.
        for (auto& el : r.elementos)
            if (el.clase == Elemento::controlando) {
                el.q = -e.balance[static_cast<std::size_t>(el.f)];
                e.balance[static_cast<std::size_t>(el.f)] = 0.0;
                e.balance[static_cast<std::size_t>(el.i)] -= el.q;
            }
        return e;
    };
    auto norma = [&](const Estado& e) {
        double v = 0.0;
        for (int i = 1; i <= n; ++i)
            if (!fijo[static_cast<std::size_t>(i)])
                v = std::max(v, std::fabs(e.balance[static_cast<std::size_t>(i)]));
        return v;
    };
    Estado e = evalua(s.H);
    for (s.iteraciones = 1; s.iteraciones <= 200; ++s.iteraciones) {
        std::vector<double> diag(static_cast<std::size_t>(m), 0.0), b(static_cast<std::size_t>(m), 0.0);
        std::vector<std::pair<std::pair<int, int>, double>> fuera;
        for (int i = 1; i <= n; ++i)
            if (libre[static_cast<std::size_t>(i)] >= 0) {
                diag[static_cast<std::size_t>(libre[static_cast<std::size_t>(i)])] +=
                    e.dDem[static_cast<std::size_t>(i)];
                b[static_cast<std::size_t>(libre[static_cast<std::size_t>(i)])] =
                    e.balance[static_cast<std::size_t>(i)];
            }
        for (std::size_t k = 0; k < r.elementos.size(); ++k) {
            const double g = e.g[k];
            if (g == 0.0) continue;
            const int li = libre[static_cast<std::size_t>(r.elementos[k].i)];
            const int lf = libre[static_cast<std::size_t>(r.elementos[k].f)];
            if (li >= 0) diag[static_cast<std::size_t>(li)] += g;
            if (lf >= 0) diag[static_cast<std::size_t>(lf)] += g;
            if (li >= 0 && lf >= 0) fuera.push_back({{li, lf}, g});
        }
        for (double& v : diag)
            v = std::max(v, 1e-12);
        const auto dx = Gradientes(diag, fuera, b);
        // Damped step: the residual must fall.
        const double antes = norma(e);
        double paso = 1.0, cambio = 0.0;
        std::vector<double> H = s.H;
        Estado nuevo;
        for (int intento = 0; intento < 30; ++intento, paso *= 0.5) {
            H = s.H;
            cambio = 0.0;
            for (int i = 1; i <= n; ++i) {
                const int l = libre[static_cast<std::size_t>(i)];
                if (l < 0) continue;
                H[static_cast<std::size_t>(i)] += paso * dx[static_cast<std::size_t>(l)];
                cambio = std::max(cambio, std::fabs(paso * dx[static_cast<std::size_t>(l)]));
            }
            nuevo = evalua(H);
            if (norma(nuevo) <= antes || antes < 1e-13) break;
        }
        s.H = H;
        e = std::move(nuevo);
        if (cambio < 1e-10 && norma(e) < 1e-11) {
            s.convergida = true;
            break;
        }
    }
    return s;
}

// The exact solution of a tree fed by one known-head node: flows from the
// demands, heads downwards. Empty when the network is not such a tree.
inline std::optional<Solucion> Arbol(const Entrada& en) {
    using namespace detalle;
    Red r = Lee(en);
    const int n = r.Nodos();
    int raiz = 0;
    for (int i = 1; i <= n; ++i)
        if (r.tipo[static_cast<std::size_t>(i)] == 1) {
            if (raiz != 0) return std::nullopt;
            raiz = i;
        }
    if (raiz == 0 || r.elementos.size() + 1 != static_cast<std::size_t>(n)) return std::nullopt;
    // Adjacency, then a walk from the root giving each node its parent element.
    std::vector<std::vector<std::size_t>> junto(static_cast<std::size_t>(n) + 1);
    for (std::size_t k = 0; k < r.elementos.size(); ++k) {
        junto[static_cast<std::size_t>(r.elementos[k].i)].push_back(k);
        junto[static_cast<std::size_t>(r.elementos[k].f)].push_back(k);
    }
    std::vector<int> orden{raiz};
    std::vector<std::ptrdiff_t> padre(static_cast<std::size_t>(n) + 1, -2);
    padre[static_cast<std::size_t>(raiz)] = -1;
    for (std::size_t p = 0; p < orden.size(); ++p)
        for (std::size_t k : junto[static_cast<std::size_t>(orden[p])]) {
            const auto& el = r.elementos[k];
            const int otro = el.i == orden[p] ? el.f : el.i;
            if (padre[static_cast<std::size_t>(otro)] != -2) continue;
            padre[static_cast<std::size_t>(otro)] = static_cast<std::ptrdiff_t>(k);
            orden.push_back(otro);
        }
    if (orden.size() != static_cast<std::size_t>(n)) return std::nullopt;
    // Flows from the demands, heads downwards; a hydrant short of the head
    // its demand needs delivers what its law gives at its head, found by
    // damped repetition (a tree where every hydrant delivers needs one).
    std::vector<double> demanda(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        demanda[static_cast<std::size_t>(i)] = r.tipo[static_cast<std::size_t>(i)] == 5
                                                   ? r.qdem[static_cast<std::size_t>(i)]
                                                   : r.demanda[static_cast<std::size_t>(i)];
    Solucion s;
    for (s.iteraciones = 1; s.iteraciones <= 5000; ++s.iteraciones) {
        std::vector<double> qAbajo = demanda;
        for (std::size_t p = orden.size(); p-- > 1;) {
            const int v = orden[p];
            auto& el = r.elementos[static_cast<std::size_t>(padre[static_cast<std::size_t>(v)])];
            el.q = el.f == v ? qAbajo[static_cast<std::size_t>(v)] : -qAbajo[static_cast<std::size_t>(v)];
            const int arriba = el.f == v ? el.i : el.f;
            qAbajo[static_cast<std::size_t>(arriba)] += qAbajo[static_cast<std::size_t>(v)];
        }
        s.H.assign(static_cast<std::size_t>(n) + 1, 0.0);
        s.H[static_cast<std::size_t>(raiz)] = r.hFija[static_cast<std::size_t>(raiz)];
        for (std::size_t p = 1; p < orden.size(); ++p) {
            const int v = orden[p];
            const auto& el = r.elementos[static_cast<std::size_t>(padre[static_cast<std::size_t>(v)])];
            const bool bajando = el.f == v;
            const double hArriba = s.H[static_cast<std::size_t>(bajando ? el.i : el.f)];
            if (el.clase == Elemento::controlando && bajando)
                s.H[static_cast<std::size_t>(v)] = el.consigna;
            else
                s.H[static_cast<std::size_t>(v)] =
                    bajando ? hArriba - r.Perdida(el, el.q) : hArriba + r.Perdida(el, el.q);
        }
        double cambio = 0.0;
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (r.tipo[k] != 5) continue;
            const double q = r.Demanda(i, s.H[k]).first;
            cambio = std::max(cambio, std::fabs(q - demanda[k]));
            demanda[k] = 0.5 * (demanda[k] + q);
        }
        if (cambio < 1e-12) {
            s.convergida = true;
            return s;
        }
    }
    return std::nullopt;
}

// Largest head difference (m) between a solution and the solver's heads in
// the same arrays (nodes: column 2 of NODOS; hydrants: column 1 of HIDR_REG).
inline double DiferenciaMaxima(const Entrada& en, const Solucion& s) {
    const int nn = en.PARAM_A[7], nh = en.PARAM_A[8];
    double d = 0.0;
    for (int i = 1; i <= nn; ++i)
        d = std::max(d, std::fabs(detalle::Celda(en.NODOS, nn, i, 2) - s.H[static_cast<std::size_t>(i)]));
    for (int h = 1; h <= nh; ++h)
        d = std::max(
            d, std::fabs(detalle::Celda(en.HIDR_REG, nh, h, 1) - s.H[static_cast<std::size_t>(nn + h)]));
    return d;
}

} // namespace referencia
