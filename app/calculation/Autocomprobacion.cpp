// The check of a solved answer against the laws the solver used.
#include "Autocomprobacion.h"

#include "Calculo.h"
#include "CodigosTipo.h"
#include "ModeloAcceso.h"
#include "Texto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace ombrex::Autocomprobacion {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The relative precision of a single-precision value.
constexpr double kRedondeo = 1.2e-7;
// A pond's level in BALSAS is the one the step ends at, which its last
// solution need not have used (the step moves it after that solution, and
// a pond running dry or turning its flow is solved at other levels): an
// element at a pond is judged on what does not need that head.
// Heads a controlling valve holds and a passive one keeps to, when the
// solver's head tolerance is not the measure of its convergence.
constexpr double kAlturaMinima = 0.001;
// The loss below which the solver takes a pipe's loss as negligible and its
// flow as an unknown of its own, judged on the balance of its nodes only.
constexpr double kPerdidaDespreciable = 0.001;
// A node off its balance by more than this share of the answer's largest
// flow, and by more than kBalanceMinimo, has lost or gained water that no
// element carries. Right answers stay well within it: the solver's residual
// leaves them a few tenths of a litre per second off at most.
constexpr double kBalanceRelativo = 0.01;
constexpr double kBalanceMinimo = 0.002; // m³/s

struct Contexto {
    const ArgumentosSolver& a;
    Balsas balsas;
    int numNodos = 0, numHidrantes = 0;
    int formulacion = 9;
    bool tes = false;
    double vis = 0.001, den = 1000, g = 9.81;
    double tolQ = 0;  // m³/s, the solver's residual of its mean flow
    double tolH = 0;  // m, the heads' tolerance
    double tolQRel = 0.01;
    double tolCaudalTe = 0; // m³/s, how far a flow may be from the one its tee's coefficients came from
};

// The head of a graph node, and whether it is a pond's.
double Altura(const Contexto& c, int n, bool* balsa = nullptr) {
    if (balsa) *balsa = false;
    if (n >= 1 && n <= c.numNodos) return c.a.NODOS(n, 2);
    int k = n - c.numNodos;
    if (c.balsas.filas && k >= 1 && k <= c.balsas.numero) {
        if (balsa) *balsa = true;
        return (*c.balsas.filas)(k, 1);
    }
    if (c.balsas.filas) k -= c.balsas.numero;
    if (k >= 1 && k <= c.numHidrantes) return c.a.HIDR_REG(k, 1);
    return std::nan("");
}

// Darcy friction factor of formulation `pa1` at Reynolds number re. The
// Colebrook solution starts from `inicio` where one is given (the factor a
// loss near the law's suggests: only where it starts is changed, not where it
// ends), otherwise from the explicit estimate.
double Friccion(const Contexto& c, double re, double d, double rug, double inicio = 0) {
    auto hw = [&] {
        const double co1 = 2 * c.g * std::pow(d, -1.0 / 54) * std::pow(c.den, 4.0 / 27) /
                           (std::pow(0.3545 * rug, 50.0 / 27) * std::pow(c.vis, 4.0 / 27));
        return co1 / std::pow(re, 4.0 / 27);
    };
    auto moody = [&] {
        const double a = 2.51 / re, b = rug / (3.71 * d), k = 2 / std::log(10.0);
        double x =
            inicio > 0 ? 1 / std::sqrt(inicio) : std::fabs(k * std::log(b + 5.74 * std::pow(re, -0.9)));
        // x + k·ln(a·x + b) rises and bends down, so after a step x is left
        // below its root by at most k·(a/t)²/2 ≤ 0,05 times the step squared
        // (x ≥ 3, a friction factor of 0,11 or less): a step of 1E-5·x leaves
        // it some 1E-10 of itself off, far below any tolerance the check
        // applies, and the next would only confirm it.
        for (int i = 0; i < 50; ++i) {
            const double t = a * x + b;
            const double paso = (x + k * std::log(std::fabs(t))) / (1 + k * a / t);
            x -= paso;
            if (std::fabs(paso) <= 1e-5 * std::fabs(x)) break;
        }
        return 1 / (x * x);
    };
    switch (c.formulacion) {
    case 1:
        return 64 / re;
    case 2:
        return hw();
    case 3:
        return re <= 2300 ? 64 / re : hw();
    case 4:
        return 0.3164 * std::pow(re, -0.25);
    case 5:
        return 0.18 * std::cbrt(rug);
    case 6: {
        const double l = std::log(rug / 3.7);
        return 0.25 * c.den * d / (c.vis * l * l) / re;
    }
    case 7:
        return 0.917 * std::pow(re, -0.41) + 0.01113;
    case 8:
        return moody();
    default:
        return re <= 2300 ? 64 / re : moody();
    }
}

// A pipe row's law: its loss at flow q (signed), friction and singular
// losses together.
struct Tubo {
    double d = 0, l = 0, rug = 0;
    double k2 = 0;                   // quadratic singular coefficient
    std::vector<std::pair<double, double>> kn; // K·|Q|^N terms
    bool cerrado = false, retencion = false;
};

// A pipe's friction term 8·L / (g·π²·D⁵): its friction loss is this times f·Q².
double TerminoFriccion(const Contexto& c, const Tubo& t) {
    const double d5 = t.d * t.d * t.d * t.d * t.d;
    return 8 * t.l / (c.g * kPi * kPi * d5);
}

// A pipe's singular losses at the flow aq (not negative).
double Singulares(const Tubo& t, double aq) {
    double h = t.k2 * aq * aq;
    for (const auto& [k, n] : t.kn)
        h += k * std::pow(aq, n);
    return h;
}

double Perdida(const Contexto& c, const Tubo& t, double q, double inicio = 0) {
    const double aq = std::fabs(q);
    if (aq == 0 || t.d <= 0) return 0;
    const double re = 4 * c.den * aq / (kPi * t.d * c.vis);
    const double f = Friccion(c, re, t.d, t.rug, inicio);
    return std::copysign(TerminoFriccion(c, t) * f * aq * aq + Singulares(t, aq), q);
}

// The friction factor that a loss dh at flow q would give pipe t: where the
// answer is right, within its tolerance of the law's own, and the Colebrook
// solution starts next to its root. 0 outside the factors a turbulent flow
// has (then the law starts from the explicit estimate).
double FriccionDeLaPerdida(const Contexto& c, const Tubo& t, double q, double dh) {
    const double aq = std::fabs(q);
    if (aq == 0 || t.d <= 0 || t.l <= 0 || (dh > 0) != (q > 0)) return 0;
    const double f = (std::fabs(dh) - Singulares(t, aq)) / (TerminoFriccion(c, t) * aq * aq);
    return f > 0.004 && f < 0.15 ? f : 0;
}

Tubo LeeTubo(const Contexto& c, const MatrizF& m, int i) {
    Tubo t;
    t.d = m(i, 3);
    t.l = m(i, 9);
    t.rug = m(i, 10);
    const int ini = static_cast<int>(m(i, 11)), fin = static_cast<int>(m(i, 12));
    const MatrizF& ps = c.a.PSING;
    for (int j = std::max(ini, 1); j <= fin && j <= ps.Filas(); ++j) {
        const int tipo = static_cast<int>(ps(j, 1));
        if (tipo == 2) {
            t.cerrado = true;
            break; // a closed valve hides what follows it
        }
        if (tipo == 3) t.retencion = true;
        if (tipo == 4) t.k2 += ps(j, 2);
        if (tipo == 5) t.kn.emplace_back(ps(j, 2), ps(j, 3));
    }
    return t;
}

// The heads tolerance of an element between nodes of heads h1 and h2.
double Holgura(const Contexto& c, double h1, double h2) {
    return c.tolH + 4 * kRedondeo * (std::fabs(h1) + std::fabs(h2)) + 1e-6;
}

// Whether flow q lies within tolerance of a law that is a monotone relation
// between flow and head loss: `abajo(x)` the least and `arriba(x)` the
// greatest loss the law allows at flow x (±infinity where it allows any).
template <class A, class B> bool EnLey(double q, double dh, double t, double dt, A abajo, B arriba) {
    return abajo(q - t) <= dh + dt && arriba(q + t) >= dh - dt;
}

// ---- Tee losses

// The head the tee losses add to an element's loss in its own direction (to
// a pump's: taken from its gain), between the least and the greatest the
// answer's flows allow.
struct TerminoTe {
    double menor = 0, mayor = 0;
    double holgura = 0; // what the flows' tolerances leave open beyond them
    bool libre = false; // a branch of next to no flow: any head its tee gives
};
using TerminosTe = std::map<std::pair<Matriz, int>, TerminoTe>;

// One element end at a tee, as the solver takes it.
struct RamaTe {
    Matriz m;
    int fila;
    bool sale;   // the element leaves the tee's node
    double d, q; // its diameter and its flow (the element's direction)
};

// The solver's tee coefficients of the three branches (ordered by descending
// diameter, the third the side branch) for the flows q (leaving the tee
// positive); all 0 where the tee adds nothing.
std::array<double, 3> CoeficientesTe(const std::array<double, 3>& q, const std::array<double, 3>& d,
                                     double g) {
    constexpr double kCaudalMinimo = 1e-9; // the solver's "no flow" at a tee
    constexpr double kPiSolver = 3.1415927;
    std::array<double, 3> ks{}, v{}, d4{};
    for (int j = 0; j < 3; ++j) {
        if (!(std::fabs(q[j]) >= kCaudalMinimo) || !(d[j] > 0)) return ks;
        v[j] = q[j] / (d[j] * d[j]);
        d4[j] = d[j] * d[j] * d[j] * d[j];
    }
    const double H = 16.0 / (2.0 * g * kPiSolver * kPiSolver);
    auto q2 = [&](int j) { return q[j] * q[j]; };
    auto r = [&](int a, int b) { return std::fabs(v[a] / v[b]); };
    auto une = [&](int j, int cm, double k) {
        ks[j] += H * ((1 + k) * q2(cm) / (q2(j) * d4[cm]) - 1 / d4[j]);
    };
    auto divide = [&](int j, int cm, double k) {
        ks[j] += H * ((k - 1) * q2(cm) / (q2(j) * d4[cm]) + 1 / d4[j]);
    };
    auto Ka = [](double x) { return 0.9 * x + 0.045 - 0.723 * x * x; };
    auto Kb = [](double x) { return 0.837 - 0.746 * x - 0.939 * x * x; };
    auto Kc = [](double x) {
        return x <= 0.22 ? 1.55 * (0.22 - x) * (0.22 - x) - 0.03 : 0.65 * (x - 0.22) * (x - 0.22) - 0.03;
    };
    auto Kd = [](double x) { return 0.917 - 0.942 * x + 0.894 * x * x; };
    auto Ke = [](double x) { return 0.714 * x + 0.59 - 0.467 * x * x; };
    auto Kf = [](double x) { return 0.869 - 1.557 * x + 1.171 * x * x; };
    const bool p1 = q[0] > 0, p2 = q[1] > 0, p3 = q[2] > 0;
    if (!p1 && p2 && !p3) {
        une(0, 1, Ka(r(2, 1)));
        une(2, 1, Kb(r(0, 1)));
    } else if (p1 && !p2 && !p3) {
        une(1, 0, Ka(r(2, 0)));
        une(2, 0, Kb(r(1, 0)));
    } else if (!p1 && p2 && p3) {
        const double cc = r(2, 0);
        if (cc > 0 && cc <= 1) divide(1, 0, Kc(cc));
        divide(2, 0, Kd(cc));
    } else if (p1 && !p2 && p3) {
        const double cc = r(2, 1);
        if (cc > 0 && cc <= 1) divide(0, 1, Kc(cc));
        divide(2, 1, Kd(cc));
    } else if (p1 && p2 && !p3) {
        divide(0, 2, Ke(r(0, 2)));
        divide(1, 2, Ke(r(1, 2)));
    } else if (!p1 && !p2 && p3) {
        une(0, 2, Kf(r(1, 2)));
        une(1, 2, Kf(r(0, 2)));
    }
    return ks;
}

struct Juez {
    Contexto c;
    std::vector<Falta> faltas;
    TerminosTe tes;

    // Only the first fault is wanted, without its reason (a refusal names
    // the element alone): the others are not kept, and no reason is built.
    bool primera = false;

    // `motivo`: the reason, as text or as what builds it when called, so
    // that a reason nobody reads costs nothing.
    template <class M> void Falla(Matriz m, int fila, M&& motivo) {
        if (primera) {
            if (faltas.empty()) faltas.push_back({m, fila, {}});
            return;
        }
        if constexpr (std::is_invocable_v<M>)
            faltas.push_back({m, fila, std::string(motivo())});
        else
            faltas.push_back({m, fila, std::string(motivo)});
    }
    bool Basta() const { return primera && !faltas.empty(); }

    double TolFlujo(double q) const { return c.tolQ + c.tolQRel * std::fabs(q); }

    // The tee losses of the answer, as the solver adds them: at every node
    // where exactly three element ends meet, none of a drip lateral or an
    // element without characteristic, from the flows of the three. The
    // solver takes each tee's coefficients from the flows of the pass before
    // its last, which may differ from the answer's by what its convergence
    // test leaves (`tolCaudalTe`): a branch whose flow is within that of none
    // may run either way or not at all, each way giving the tee other
    // coefficients, and every one is taken; its own coefficient, inverse to
    // the square of that flow, may then give it any head, and it is not
    // judged by its law. The other branches' tee heads move by the relative
    // change of the flows they are made of.
    void Tes() {
        const ArgumentosSolver& a = c.a;
        struct Extremo {
            RamaTe r;
            bool conTe; // an element the solver's tees take
        };
        std::map<int, std::vector<Extremo>> salen, entran;
        std::map<int, int> extremos;
        auto recorre = [&](const MatrizF& m, int filas, Matriz cual, bool conTe) {
            for (int i = 1; i <= filas && i <= m.Filas(); ++i) {
                const int ni = static_cast<int>(m(i, 1)), nf = static_cast<int>(m(i, 2));
                ++extremos[ni];
                ++extremos[nf];
                const RamaTe r{cual, i, true, m(i, 3), m(i, 4)};
                salen[ni].push_back({r, conTe});
                entran[nf].push_back({r, conTe});
                entran[nf].back().r.sale = false;
            }
        };
        // The order in which the solver builds its elements.
        recorre(a.LOS_TUBOS, a.PARAM_A[11], Matriz::Tubos, true);
        recorre(a.LOS_CRUTA, a.PARAM_A[20], Matriz::Tubos, false);
        recorre(a.LAS_BOMBAS, a.PARAM_A[12], Matriz::Bombas, true);
        recorre(a.LAS_VALVULAS, a.PARAM_A[13], Matriz::Valvulas, true);
        recorre(a.LOS_ELESK, a.PARAM_A[14], Matriz::Tubos, false);
        recorre(a.LOS_MELESD, a.PARAM_A[15], Matriz::TubosGrupoDiametro, true);
        recorre(a.LOS_MELESR, a.PARAM_A[16], Matriz::TubosGrupoRugosidad, true);
        for (const auto& [n, cuantos] : extremos) {
            if (cuantos != 3) continue;
            std::array<RamaTe, 3> e{};
            int J = 0;
            bool esTe = true;
            for (const auto* lista : {&salen[n], &entran[n]})
                for (const Extremo& x : *lista) {
                    if (!x.conTe) esTe = false;
                    if (!esTe) break;
                    e[static_cast<std::size_t>(J)] = x.r;
                    // Descending diameters, as the solver orders them.
                    for (int K = 0; K < J; ++K)
                        if (e[static_cast<std::size_t>(J)].d > e[static_cast<std::size_t>(K)].d)
                            std::swap(e[static_cast<std::size_t>(J)], e[static_cast<std::size_t>(K)]);
                    ++J;
                }
            if (!esTe || J != 3) continue;
            std::array<std::vector<double>, 3> formas;
            std::array<double, 3> d{};
            std::array<bool, 3> libre{};
            double menorCaudal = kInf;
            for (std::size_t j = 0; j < 3; ++j) {
                const double qj = e[j].sale ? e[j].q : -e[j].q;
                d[j] = e[j].d;
                libre[j] = std::fabs(qj) <= c.tolCaudalTe + c.tolQRel * std::fabs(qj);
                if (!libre[j]) {
                    formas[j] = {qj};
                    menorCaudal = std::min(menorCaudal, std::fabs(qj));
                } else {
                    const double m = std::max(std::fabs(qj), 2e-9);
                    formas[j] = {m, -m, 0.0};
                }
            }
            const double relativo = 2 * c.tolQRel + 4 * c.tolCaudalTe / menorCaudal;
            std::array<TerminoTe, 3> t;
            std::array<bool, 3> primero{true, true, true};
            for (double q0 : formas[0])
                for (double q1 : formas[1])
                    for (double q2 : formas[2]) {
                        const std::array<double, 3> q{q0, q1, q2};
                        const std::array<double, 3> ks = CoeficientesTe(q, d, c.g);
                        for (std::size_t j = 0; j < 3; ++j) {
                            const double qe = e[j].sale ? q[j] : -q[j];
                            const double h = ks[j] * qe * std::fabs(qe);
                            t[j].menor = primero[j] ? h : std::min(t[j].menor, h);
                            t[j].mayor = primero[j] ? h : std::max(t[j].mayor, h);
                            primero[j] = false;
                        }
                    }
            for (std::size_t j = 0; j < 3; ++j) {
                TerminoTe& x = tes[{e[j].m, e[j].fila}];
                x.menor += t[j].menor;
                x.mayor += t[j].mayor;
                x.holgura += relativo * std::max(std::fabs(t[j].menor), std::fabs(t[j].mayor));
                x.libre = x.libre || libre[j];
            }
        }
    }

    // The tee losses of an element; their slack goes into `holgura`.
    TerminoTe Te(Matriz m, int fila, double& holgura) const {
        if (!c.tes) return {};
        const auto i = tes.find({m, fila});
        if (i == tes.end()) return {};
        holgura += i->second.holgura;
        return i->second;
    }

    void Tubos(const MatrizF& m, int filas, Matriz cual) {
        for (int i = 1; i <= filas; ++i) {
            bool b1 = false, b2 = false;
            const double h1 = Altura(c, static_cast<int>(m(i, 1)), &b1), h2 = Altura(c, static_cast<int>(m(i, 2)), &b2);
            const double q = m(i, 4), dh = h1 - h2;
            if (!std::isfinite(h1) || !std::isfinite(h2) || !std::isfinite(q)) {
                Falla(cual, i, "sin valores");
                continue;
            }
            const Tubo t = LeeTubo(c, m, i);
            const double tq = TolFlujo(q);
            double th = Holgura(c, h1, h2) + kPerdidaDespreciable;
            if (t.cerrado) {
                if (std::fabs(q) > tq) Falla(cual, i, "cerrada con caudal");
                continue;
            }
            if (t.retencion && q < -tq) {
                Falla(cual, i, "con retención y caudal inverso");
                continue;
            }
            if (b1 || b2) continue;
            const TerminoTe te = Te(cual, i, th);
            if (te.libre) continue;
            const auto ley = [&](double x) { return Perdida(c, t, x); };
            // The law rises with the flow, so a loss at the answer's own flow
            // within the head slack holds at every flow within its tolerance
            // too: most pipes of a sound answer are settled by one evaluation,
            // the rest are judged over their whole flow tolerance.
            if (!t.retencion || q > 0) {
                const double inicio = FriccionDeLaPerdida(c, t, q, dh - (te.menor + te.mayor) / 2);
                const double h = Perdida(c, t, q, inicio);
                if (h + te.menor <= dh + th && h + te.mayor >= dh - th) continue;
            }
            bool bien;
            if (t.retencion) {
                bien = EnLey(
                    q, dh, tq, th, [&](double x) { return x > 0 ? ley(x) + te.menor : -kInf; },
                    [&](double x) { return x > 0    ? ley(x) + te.mayor
                                           : x == 0 ? 0.0
                                                    : -kInf; });
            } else {
                bien = EnLey(
                    q, dh, tq, th, [&](double x) { return ley(x) + te.menor; },
                    [&](double x) { return ley(x) + te.mayor; });
            }
            if (!bien)
                Falla(cual, i, [&] {
                    return "pérdida " + std::to_string(dh) + " m frente a su ley " + std::to_string(ley(q)) +
                           " m con " + std::to_string(q * 1000) + " l/s (D " + std::to_string(t.d) + ", L " +
                           std::to_string(t.l) + ", rugosidad " + std::to_string(t.rug) + ", K " +
                           std::to_string(t.k2) + ", fórmula " + std::to_string(c.formulacion) + ")";
                });
        }
    }

    void Bombas() {
        const MatrizF& m = c.a.LAS_BOMBAS;
        for (int i = 1; i <= c.a.PARAM_A[12]; ++i) {
            bool b1 = false, b2 = false;
            const double h1 = Altura(c, static_cast<int>(m(i, 1)), &b1), h2 = Altura(c, static_cast<int>(m(i, 2)), &b2);
            const double q = m(i, 4), elev = h2 - h1;
            if (!std::isfinite(h1) || !std::isfinite(h2) || !std::isfinite(q)) {
                Falla(Matriz::Bombas, i, "sin valores");
                continue;
            }
            const double tq = TolFlujo(q);
            double th = Holgura(c, h1, h2);
            if (m(i, 12) == 0.0f) {
                if (std::fabs(q) > tq) Falla(Matriz::Bombas, i, "parada con caudal");
                continue;
            }
            if (q < -tq) {
                Falla(Matriz::Bombas, i, "caudal inverso");
                continue;
            }
            if (b1 || b2) continue;
            // The tee losses at its ends come off the head it gives.
            const TerminoTe te = Te(Matriz::Bombas, i, th);
            if (te.libre) continue;
            // The head it gives over the flows within tolerance: its curve
            // where it runs, and any rise from its shut-off head up while it
            // stands closed on reverse flow.
            const double A = m(i, 9), B = m(i, 10), C = m(i, 11);
            const auto curva = [&](double x) { return C + B * x + A * x * x; };
            const double lo = std::max(0.0, q - tq), hi = q + tq;
            double menor = std::min(curva(lo), curva(hi)), mayor = std::max(curva(lo), curva(hi));
            if (A != 0) {
                const double v = -B / (2 * A);
                if (v > lo && v < hi) {
                    menor = std::min(menor, curva(v));
                    mayor = std::max(mayor, curva(v));
                }
            }
            if (q - tq <= 0) mayor = kInf;
            menor -= te.mayor;
            mayor -= te.menor;
            if (elev < menor - th || elev > mayor + th)
                Falla(Matriz::Bombas, i, [&] {
                    return "eleva " + std::to_string(elev) + " frente a su curva " + std::to_string(curva(q));
                });
        }
    }

    void Valvulas() {
        const MatrizF& m = c.a.LAS_VALVULAS;
        for (int i = 1; i <= c.a.PARAM_A[13]; ++i) {
            const int clase = static_cast<int>(m(i, 12));
            if (clase < 0 || clase > 2) continue; // no law of its own
            bool b1 = false, b2 = false;
            const double h1 = Altura(c, static_cast<int>(m(i, 1)), &b1), h2 = Altura(c, static_cast<int>(m(i, 2)), &b2);
            const double q = m(i, 4), dh = h1 - h2, kdv = m(i, 9), consigna = m(i, 10);
            const int estado = static_cast<int>(m(i, 11));
            auto falla = [&](const char* s) { Falla(Matriz::Valvulas, i, s); };
            if (!std::isfinite(h1) || !std::isfinite(h2) || !std::isfinite(q)) {
                falla("sin valores");
                continue;
            }
            const double tq = TolFlujo(q), th = Holgura(c, h1, h2);
            // Heads judged only where both are the ones its solution used.
            const bool alturas = !b1 && !b2;
            const double thc = std::max(th, kAlturaMinima + th - c.tolH);
            // The open valve's law, loss against flow; without a coefficient
            // it has none to judge.
            const bool conLey = kdv > 0 && !c.tes && alturas;
            const auto abierta = [&](double x) { return kdv * x * std::fabs(x); };
            // The flow the open valve would pass under loss x.
            const auto caudalAbierta = [&](double x) { return x > 0 && kdv > 0 ? std::sqrt(x / kdv) : 0.0; };
            switch (estado) {
            case 1: // controlling
                if (q < -tq) falla("regula con caudal inverso");
                if (alturas && clase == 0 && std::fabs(h2 - consigna) > thc)
                    falla("regula sin mantener su consigna a la salida");
                if (alturas && clase == 1 && std::fabs(h1 - consigna) > thc)
                    falla("regula sin mantener su consigna a la entrada");
                if (clase == 2 && std::fabs(q - consigna) > TolFlujo(consigna)) falla("regula fuera de su caudal límite");
                // It throttles: the open valve would pass at least as much.
                if (conLey && q - tq > caudalAbierta(dh + th)) falla("regula con menos pérdida de la que da abierta");
                // At rest, it holds its set only while the heads would send
                // the water forward through it: against them it would pass
                // water back, and does not control.
                if (alturas && std::fabs(q) <= tq && dh < -thc) falla("regula sin caudal con las alturas en contra");
                break;
            case 2: // passive
                if (q < -tq) falla("pasiva con caudal inverso");
                if (conLey && !EnLey(q, dh, tq, th, abierta, abierta)) falla("pasiva fuera de su ley");
                if (alturas && clase == 0 && h2 > consigna + thc)
                    falla("pasiva con la salida por encima de su consigna");
                if (alturas && clase == 1 && h1 < consigna - thc)
                    falla("pasiva con la entrada por debajo de su consigna");
                // Over its limit by more than the solver's flow tolerance it
                // would have to limit.
                if (clase == 2 && q > consigna + c.tolQ) falla("pasiva por encima de su caudal límite");
                break;
            case 3: { // closed
                if (std::fabs(q) > tq) falla("cerrada con caudal");
                // A forward head that would open it again, and pass more
                // than the tolerance.
                const bool adelante = kdv > 0 ? caudalAbierta(dh - th) > c.tolQ : dh > th;
                const bool reabre = clase == 0   ? adelante && consigna - h2 > thc
                                    : clase == 1 ? adelante && h1 - consigna > thc
                                                 : adelante;
                if (alturas && reabre) falla("cerrada con una diferencia de altura que la abriría");
                break;
            }
            default:
                falla("en un estado que no es el de una válvula");
            }
        }
    }

    // Every node's continuity: what leaves it through its elements and its
    // consumption against what enters it. A drip lateral takes its start
    // sub-node's flow out of its start node and delivers its end sub-node's
    // flow at its end node. The ponds of a step are not judged: their
    // inflow is what moves their level.
    void Nodos() {
        const ArgumentosSolver& a = c.a;
        const int balsas = c.balsas.filas ? c.balsas.numero : 0;
        const int total = c.numNodos + balsas + c.numHidrantes;
        // Kept from pass to pass: a sound answer allocates nothing.
        static thread_local std::vector<double> neto;
        static thread_local std::vector<bool> finito;
        neto.assign(static_cast<std::size_t>(total) + 1, 0.0);
        finito.assign(neto.size(), true);
        double mayor = 0;
        auto apunta = [&](int n, double q) {
            if (std::isfinite(q)) mayor = std::max(mayor, std::fabs(q));
            if (n < 1 || n > total) return;
            const auto k = static_cast<std::size_t>(n);
            if (!std::isfinite(q)) finito[k] = false;
            neto[k] += q;
        };
        for (int i = 1; i <= c.numNodos && i <= a.NODOS.Filas(); ++i)
            apunta(i, a.NODOS(i, 3));
        for (int k = 1; k <= c.numHidrantes; ++k)
            apunta(c.numNodos + balsas + k, a.HIDR_REG(k, 2));
        auto recorre = [&](const MatrizF& m, int filas) {
            for (int i = 1; i <= filas && i <= m.Filas(); ++i) {
                apunta(static_cast<int>(m(i, 1)), m(i, 4));
                apunta(static_cast<int>(m(i, 2)), -m(i, 4));
            }
        };
        recorre(a.LOS_TUBOS, a.PARAM_A[11]);
        recorre(a.LAS_BOMBAS, a.PARAM_A[12]);
        recorre(a.LAS_VALVULAS, a.PARAM_A[13]);
        recorre(a.LOS_ELESK, a.PARAM_A[14]);
        recorre(a.LOS_MELESD, a.PARAM_A[15]);
        recorre(a.LOS_MELESR, a.PARAM_A[16]);
        const MatrizF& cr = a.LOS_CRUTA;
        const MatrizF& sub = a.NODOS_CR;
        for (int i = 1; i <= a.PARAM_A[20] && i <= cr.Filas(); ++i) {
            const int f = static_cast<int>(cr(i, 5)), l = static_cast<int>(cr(i, 7));
            if (f < 1 || l < f || l > sub.Filas()) continue;
            apunta(static_cast<int>(cr(i, 1)), sub(f, 2));
            apunta(static_cast<int>(cr(i, 2)), -sub(l, 2));
        }
        const double tol = std::max(kBalanceRelativo * mayor, kBalanceMinimo);
        for (int n = 1; n <= total; ++n) {
            if (n > c.numNodos && n <= c.numNodos + balsas) continue;
            const auto k = static_cast<std::size_t>(n);
            if (!finito[k])
                Falla(Matriz::Nodos, n, "sin valores");
            else if (std::fabs(neto[k]) > tol)
                Falla(Matriz::Nodos, n, "fuera de balance");
        }
    }

    // An emitter is a node of known head at its elevation, which the water
    // leaves through its law: one taking water in feeds the network from
    // outside.
    void Emisores() {
        const ArgumentosSolver& a = c.a;
        const int emisores = modelo::R().NumEmisores;
        if (emisores > a.MaxIndiceNumeracion || a.Numeracion.empty()) return;
        for (int i = 1; i <= emisores; ++i) {
            const int n = a.NumeracionNodos(CodigoTipoNodo::Emisor, i);
            if (n < 1 || n > c.numNodos || n > a.NODOS.Filas() || a.NODOS(n, 1) != 1) continue;
            const double q = a.NODOS(n, 3);
            if (q < -TolFlujo(q)) Falla(Matriz::Emisores, i, "emisor que aporta agua a la red");
        }
    }

    void Hidrantes() {
        const MatrizF& m = c.a.HIDR_REG;
        for (int i = 1; i <= c.numHidrantes; ++i) {
            const double h = m(i, 1), q = m(i, 2), qdem = m(i, 3), a = m(i, 4), b = m(i, 5), n = m(i, 6),
                         z = m(i, 7);
            auto falla = [&](const char* s) { Falla(Matriz::Hidrantes, i, s); };
            if (!std::isfinite(h) || !std::isfinite(q)) {
                falla("sin valores");
                continue;
            }
            const double tq = TolFlujo(q), th = Holgura(c, h, z);
            if (qdem == 0) {
                if (std::fabs(q) > tq) falla("cerrado con caudal");
                continue;
            }
            const auto ley = [&](double x) { return a * x * x + (b != 0 ? b * std::pow(x, n) : 0.0); };
            const double cambio = z + ley(qdem);
            // Below its change-over head it discharges by its law (none when
            // both its coefficients are 0).
            const bool sinLey = a == 0 && b == 0;
            const bool enSuLey =
                !sinLey && EnLey(
                               q, h - z, tq, th, [&](double x) { return x > 0 ? ley(x) : -kInf; },
                               [&](double x) { return x > 0    ? ley(x)
                                                      : x == 0 ? 0.0
                                                               : -kInf; });
            if (q < -tq) {
                falla("caudal inverso");
            } else if (q > qdem + TolFlujo(qdem)) {
                falla("entrega más de su demanda");
            } else if (q >= qdem - TolFlujo(qdem)) {
                // Within the band of its demand it may be regulating, or a
                // little short of it on its own law: both are its answer.
                if (h < cambio - th && !enSuLey) falla("regulado por debajo de su consigna");
            } else {
                if (h > cambio + th) falla("por debajo de su demanda con altura para regular");
                if (!sinLey && !enSuLey) falla("fuera de su ley");
            }
        }
    }
};

std::string& Ultimo() {
    static std::string s;
    return s;
}

std::vector<Falta> Juicio(const ArgumentosSolver& a, Balsas balsas, bool primera) {
    Juez j{Contexto{a, balsas}, {}, {}, primera};
    Contexto& c = j.c;
    c.numNodos = a.PARAM_A[8];
    c.numHidrantes = std::min(a.PARAM_A[9], a.HIDR_REG.Filas());
    c.formulacion = a.PARAM_A[1];
    c.tes = a.PARAM_A[7] != 0;
    c.vis = a.PARAM_B[1];
    c.den = a.PARAM_B[2];
    c.g = a.PARAM_B[3];
    const double tol = a.PARAM_B[4], tol2 = a.PARAM_B[5];
    const bool porAlturas = a.PARAM_A[3] == 1;

    // The solver's mean flow, as its residual measure takes it.
    double suma = 0;
    int cuenta = 0;
    auto anade = [&](const MatrizF& m, int filas) {
        for (int i = 1; i <= filas && i <= m.Filas(); ++i) {
            suma += std::fabs(m(i, 4));
            ++cuenta;
        }
    };
    anade(a.LOS_TUBOS, a.PARAM_A[11]);
    anade(a.LOS_MELESD, a.PARAM_A[15]);
    anade(a.LOS_MELESR, a.PARAM_A[16]);
    anade(a.LAS_BOMBAS, a.PARAM_A[12]);
    anade(a.LAS_VALVULAS, a.PARAM_A[13]);
    for (int i = 1; i <= c.numHidrantes; ++i) {
        suma += std::fabs(a.HIDR_REG(i, 2));
        ++cuenta;
    }
    const double medio = cuenta > 0 ? suma / cuenta : 0.0;
    c.tolQ = tol * medio + (porAlturas ? 0.0 : tol2 * suma) + 1e-9;
    c.tolH = porAlturas ? tol2 : 0.0;
    // The flow change the solver's convergence test leaves, by its relative
    // flow measure (the sum of the changes against the sum of the flows).
    c.tolCaudalTe = c.tolQ + std::max(tol, tol2) * suma;

    if (c.tes) j.Tes();
    // In the order Juzga lists them; with the first fault found, the rest
    // are not judged.
    j.Tubos(a.LOS_TUBOS, std::min(a.PARAM_A[11], a.LOS_TUBOS.Filas()), Matriz::Tubos);
    if (!j.Basta())
        j.Tubos(a.LOS_MELESD, std::min(a.PARAM_A[15], a.LOS_MELESD.Filas()), Matriz::TubosGrupoDiametro);
    if (!j.Basta())
        j.Tubos(a.LOS_MELESR, std::min(a.PARAM_A[16], a.LOS_MELESR.Filas()), Matriz::TubosGrupoRugosidad);
    if (!j.Basta()) j.Bombas();
    if (!j.Basta()) j.Valvulas();
    if (!j.Basta()) j.Hidrantes();
    if (!j.Basta()) j.Nodos();
    if (!j.Basta()) j.Emisores();
    return std::move(j.faltas);
}

} // namespace

std::vector<Falta> Juzga(const ArgumentosSolver& a, Balsas balsas) {
    return Juicio(a, balsas, false);
}

std::optional<Falta> PrimeraFalta(const ArgumentosSolver& a, Balsas balsas) {
    std::vector<Falta> f = Juicio(a, balsas, true);
    if (f.empty()) return std::nullopt;
    return std::move(f.front());
}

std::string Etiqueta(const Falta& f) {
    const Red& r = modelo::R();
    auto corta = [](const auto& id) { return id.Recortado(); };
    switch (f.matriz) {
    case Matriz::Bombas:
        return f.fila >= 1 && f.fila <= r.NumBombas ? corta(r.Bombas[f.fila].Id) : "";
    case Matriz::Valvulas:
        return f.fila >= 1 && f.fila <= r.NumValvulasRegulacion ? corta(r.ValvulasRegulacion[f.fila].Id) : "";
    case Matriz::Hidrantes:
        return f.fila >= 1 && f.fila <= r.NumHidrantes ? corta(r.Hidrantes[f.fila].Id) : "";
    case Matriz::Nodos:
        return texto::Recorta(MDIMain::OrdenDeNodo(f.fila));
    case Matriz::Emisores: {
        // An emitter is known by its own pipe's label.
        if (f.fila < 1 || f.fila > r.NumEmisores) return "";
        const int p = r.Emisores[f.fila].IndConduccion;
        return p >= 1 && p <= r.NumConducciones ? corta(r.Conducciones[p].Id) : "";
    }
    default: {
        // The rows of each pipe matrix in the model's order, as packed.
        int n = 0;
        for (int i = 1; i <= r.NumConducciones; ++i) {
            const int g = r.Conducciones[i].GrupoDiseñoInverso;
            const Matriz m = g == 0 ? Matriz::Tubos : g > 0 ? Matriz::TubosGrupoDiametro : Matriz::TubosGrupoRugosidad;
            if (m == f.matriz && ++n == f.fila) return corta(r.Conducciones[i].Id);
        }
        return "";
    }
    }
}

std::string Mensaje(const Falta& f) {
    const std::string id = Etiqueta(f);
    std::string elemento;
    switch (f.matriz) {
    case Matriz::Bombas:
        elemento = "la bomba " + id;
        break;
    case Matriz::Valvulas:
        elemento = "la válvula " + id;
        break;
    case Matriz::Hidrantes:
        elemento = "el hidrante " + id;
        break;
    case Matriz::Nodos:
        elemento = "el nodo " + id;
        break;
    case Matriz::Emisores:
        // Water would enter the network through it: the head that reaches
        // it lies below its elevation.
        return "El cálculo no es válido: el emisor " + id +
               " está por encima de la altura piezométrica que le llega: por él entraría agua en la red.";
    default:
        elemento = "la conducción " + id;
    }
    return "El cálculo no es válido: " + elemento + " queda fuera de su ley de funcionamiento.";
}

bool& Activa() {
    static bool activa = true;
    return activa;
}

bool Aceptable(Balsas balsas) {
    if (!Activa()) return true;
    const std::optional<Falta> f = PrimeraFalta(Argumentos(), balsas);
    if (!f) return true;
    Ultimo() = Mensaje(*f);
    return false;
}

const std::string& UltimoMensaje() {
    return Ultimo();
}

} // namespace ombrex::Autocomprobacion
