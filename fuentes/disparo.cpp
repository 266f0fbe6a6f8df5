#include "disparo.h"

#include "caudruta.h"
#include "global2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace solver::DISPARO {

namespace G2 = GLOBAL2;

namespace {

// One stretch's data for the march, in double precision.
struct Datos {
    double k, y, a, pend, c, m, l;
};

Datos DatosTramo(std::int32_t i) {
    Datos t{};
    t.k = static_cast<double>(G2::CCR(i)) / G2::EECR(i);
    if (!std::isfinite(t.k)) t.k = 0.0;
    t.y = G2::Y_CR(i);
    t.a = G2::AREA_CR(i);
    t.pend = G2::PEND_CR(i);
    t.c = static_cast<double>(G2::FI0_CR(i)) / (2.0 * G2::G * G2::DIAMCR(i));
    t.m = G2::M_CR(i);
    t.l = G2::LONG_CR(i);
    return t;
}

// dp/dx and dQ/dx at pressure p and flow q: the emitters take K·p^Y per
// metre, friction acts against the flow (also where it runs back towards the
// start) and a descent (positive slope) gains pressure.
// x^e for x >= 0, by square roots for the exponents emitters and friction
// laws mostly have: the march spends its time here.
inline double Potencia(double x, double e) {
    if (e == 0.5) return std::sqrt(x);
    if (e == 1.0) return x;
    if (e == 1.75) {
        const double r = std::sqrt(x);
        return x * r * std::sqrt(r);
    }
    return std::pow(x, e);
}

inline void Derivadas(const Datos& t, double p, double q, double& dp, double& dq) {
    dq = -t.k * Potencia(std::max(p, 0.0), t.y);
    const double u = q / t.a;
    dp = -std::copysign(t.c * Potencia(std::fabs(u), t.m), u) + t.pend;
}

float Reynolds(std::int32_t i, double velocidad) {
    return static_cast<float>(G2::DIAMCR(i) * (G2::DEN * velocidad) / G2::VIS);
}

constexpr double PERDIDA = -1.0e300; // no pressurised march

} // namespace

Recorrido RECORRE(double q0, double p0, bool escribe, bool flujoFinal, bool presionFinal) {
    Recorrido r;
    double p = p0, q = q0;
    if (!(p > 0.0) || !std::isfinite(q)) return r;
    const std::int32_t primero = G2::PRIMER_SUBECR();
    const std::int32_t ultimo = G2::ULTIMO_SUBECR();
    for (std::int32_t i = primero; i <= ultimo; ++i) {
        const Datos t = DatosTramo(i);
        // The input check bounds the length; the count is still taken where
        // no length can overflow it.
        const double pasos = std::ceil(t.l / PASO_MAX);
        const std::int32_t n = pasos < PASOS_MAX ? std::max(PASOS_MIN, static_cast<std::int32_t>(pasos)) : PASOS_MAX;
        const double h = t.l / n;
        if (escribe) {
            const double a = t.a;
            G2::ASIGNA_VEL1CR(i, static_cast<float>(q / a));
            G2::ASIGNA_REY1CR(i, Reynolds(i, q / a));
        }
        for (std::int32_t s = 0; s < n; ++s) {
            double dp1, dq1, dp2, dq2, dp3, dq3, dp4, dq4;
            Derivadas(t, p, q, dp1, dq1);
            Derivadas(t, p + 0.5 * h * dp1, q + 0.5 * h * dq1, dp2, dq2);
            Derivadas(t, p + 0.5 * h * dp2, q + 0.5 * h * dq2, dp3, dq3);
            Derivadas(t, p + h * dp3, q + h * dq3, dp4, dq4);
            p += h / 6.0 * (dp1 + 2.0 * dp2 + 2.0 * dp3 + dp4);
            q += h / 6.0 * (dq1 + 2.0 * dq2 + 2.0 * dq3 + dq4);
            // Friction is what the slope does not explain of dp/dx.
            r.friccion += h / 6.0 *
                          (std::fabs(t.pend - dp1) + 2.0 * std::fabs(t.pend - dp2) + 2.0 * std::fabs(t.pend - dp3) +
                           std::fabs(t.pend - dp4));
            if (!(p > 0.0) || !std::isfinite(q)) {
                r.p = p;
                r.q = q;
                return r;
            }
        }
        if (escribe) {
            // Where the water runs back towards the start the velocity and
            // the Reynolds number are below 0 (the law takes the mean's size).
            G2::ASIGNA_VEL2CR(i, static_cast<float>(q / t.a));
            G2::ASIGNA_REY2CR(i, Reynolds(i, q / t.a));
            const bool fin = i == ultimo;
            const std::int32_t k = TRUNCA(G2::CR_E2(i, 2));
            if (!fin || flujoFinal) G2::ASIGNA_CAUDCR(k, static_cast<float>(q));
            if (!fin || presionFinal) G2::ASIGNA_PSUBN(k, static_cast<float>(p));
        }
    }
    if (escribe) G2::ASIGNA_CAUDCR(G2::PRIMER_SUBNCR(), static_cast<float>(q0));
    r.llega = true;
    r.p = p;
    r.q = q;
    return r;
}

bool EN_BANDA(float m1, float m2, std::int64_t r) {
    const float bajo = std::min(m1, m2), alto = std::max(m1, m2);
    double frontera = 0.0;
    if (bajo == 1.0f && alto == 1.75f)
        frontera = 2300.0;
    else if (bajo == 1.75f && alto == 1.828f)
        frontera = 100000.0;
    else
        return false;
    return std::fabs(static_cast<double>(r) - frontera) <= 0.1 * frontera;
}

bool LEY_VALIDA(std::int32_t I) {
    const double media = 0.5 * (std::fabs(static_cast<double>(G2::REY1CR(I))) + std::fabs(G2::REY2CR(I)));
    if (!std::isfinite(media)) return false;
    const auto r = static_cast<std::int64_t>(std::llround(media));
    float m = 0, fi0 = 0;
    CAUDRUTA::LEY_DE(r, G2::DIAMCR(I), m, fi0);
    return m == G2::M_CR(I) || EN_BANDA(m, G2::M_CR(I), r);
}

namespace {

// The far end's miss for inlet flow q: delivered flow minus the node's
// consumption (a dead end, rising with q), or end pressure minus the given
// one (two heads, falling with q); PERDIDA where the water loses its
// pressure on the way (too much flow taken in at the start).
double Falta(bool presionFinal, double q, double p0, double objetivo) {
    const Recorrido r = RECORRE(q, p0);
    if (!r.llega) return PERDIDA;
    return presionFinal ? r.p - objetivo : r.q - objetivo;
}

// Emission of the whole lateral at its inlet pressure (at least a metre): the
// scale of the flows it carries.
double Escala(double p0) {
    double s = 0.0;
    for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i) {
        const Datos t = DatosTramo(i);
        s += t.k * t.l * std::pow(std::max(p0, 1.0), t.y) + t.a * 0.01;
    }
    return s;
}

// Inlet flow meeting the end condition, by a safeguarded false position
// between a flow that falls short (miss < 0 for a dead end, > 0 for two
// heads) and one that overshoots or loses pressure. Without an answer q0 is
// the flow nearest one whose water keeps its pressure, or NaN when none does.
bool Raiz(bool presionFinal, double& q0) {
    q0 = std::numeric_limits<double>::quiet_NaN();
    const double p0 = G2::PNI();
    if (!(p0 > 0.0)) return false;
    // For a uniform treatment the miss is turned so that it rises with q.
    const double objetivo =
        presionFinal ? static_cast<double>(G2::PNF()) : G2::CAUDCR_NF(G2::ULTIMO_SUBECR());
    const auto g = [&](double q) {
        const double f = Falta(presionFinal, q, p0, objetivo);
        if (f == PERDIDA) return PERDIDA;
        return presionFinal ? -f : f;
    };
    const double escala = Escala(p0);
    double lo = 0, glo = 0, hi = 0, ghi = 0;
    // From lo, which falls short, up in growing steps to a flow that does
    // not; false when none does.
    const auto Sube = [&] {
        double paso = escala;
        hi = lo + paso;
        ghi = g(hi);
        for (int k = 0; k < 80 && ghi != PERDIDA && ghi < 0.0; ++k) {
            lo = hi;
            glo = ghi;
            paso *= 2.0;
            hi = lo + paso;
            ghi = g(hi);
        }
        return ghi == PERDIDA || ghi >= 0.0;
    };
    if (!presionFinal) {
        // No less than the consumption can enter a dead end.
        lo = objetivo;
        glo = g(lo);
        if (glo == PERDIDA) return false;
        if (glo >= 0.0) {
            q0 = lo;
            return true;
        }
        if (!Sube()) {
            q0 = lo;
            return false;
        }
    } else {
        // Water may enter at either end: the inlet flow may lie below 0.
        const double g0 = g(0.0);
        if (g0 != PERDIDA && g0 < 0.0) {
            lo = 0.0;
            glo = g0;
            if (!Sube()) {
                q0 = lo;
                return false;
            }
        } else {
            double paso = escala;
            hi = 0.0;
            ghi = g0;
            lo = -paso;
            glo = g(lo);
            for (int k = 0; k < 80 && (glo == PERDIDA || glo >= 0.0); ++k) {
                hi = lo;
                ghi = glo;
                paso *= 2.0;
                lo = hi - paso;
                glo = g(lo);
            }
            if (glo == PERDIDA || glo >= 0.0) {
                if (ghi != PERDIDA) q0 = hi;
                return false;
            }
        }
    }
    // glo < 0 at lo; at hi, ghi >= 0 or the pressure is lost.
    int lado = 0;
    for (int it = 0; it < 200; ++it) {
        if (ghi != PERDIDA && ghi == 0.0) {
            q0 = hi;
            return true;
        }
        const double ancho = hi - lo;
        if (ancho <= 1.0e-10 * (std::fabs(lo) + std::fabs(hi)) + 1.0e-14) break;
        double x = 0.5 * (lo + hi);
        if (ghi != PERDIDA) {
            const double s = lo - glo * ancho / (ghi - glo);
            if (s > lo + 1.0e-3 * ancho && s < hi - 1.0e-3 * ancho) x = s;
        }
        const double gx = g(x);
        if (gx != PERDIDA && gx < 0.0) {
            lo = x;
            glo = gx;
            if (lado == -1 && ghi != PERDIDA) ghi *= 0.5; // Illinois: the stale end counts less
            lado = -1;
        } else {
            hi = x;
            ghi = gx;
            if (lado == 1) glo *= 0.5;
            lado = 1;
        }
    }
    // Recompute the ends' true misses (the Illinois halving scales them).
    const double flo = g(lo);
    const double fhi = g(hi);
    if (fhi != PERDIDA) {
        q0 = std::fabs(flo) <= std::fabs(fhi) ? lo : hi;
        return true;
    }
    // The bracket closed on the flow at which the pressure just runs out, not
    // on an answer: unless the pressurised side meets the end condition, the
    // lateral has no pressurised answer.
    const double tol =
        presionFinal ? 1.0e-4 * (1.0 + std::fabs(objetivo)) : 1.0e-5 * std::max(std::fabs(lo), 1e-9);
    if (flo != PERDIDA) q0 = lo;
    if (flo == PERDIDA || std::fabs(flo) > tol) return false;
    return true;
}

double MediaReynolds(std::int32_t i) {
    return 0.5 * (std::fabs(static_cast<double>(G2::REY1CR(i))) + std::fabs(G2::REY2CR(i)));
}

// The law of a mean Reynolds number for stretch i; false for none.
bool LeyDeMedia(std::int32_t i, double media, float& m, float& fi0) {
    const auto r = static_cast<std::int64_t>(std::llround(std::min(media, 1.0e15)));
    return CAUDRUTA::LEY_DE(r, G2::DIAMCR(i), m, fi0);
}

void PonLey(std::int32_t i, float m, float fi0) {
    G2::ASIGNA_M_CR(i, m);
    G2::ASIGNA_FI0_CR(i, fi0);
}

// Friction law of stretch i from its stored mean Reynolds number; true when
// it changes. A law in the band around the boundary it would cross stands.
bool RevisaLey(std::int32_t i) {
    const double media = MediaReynolds(i);
    float m = 0, fi0 = 0;
    LeyDeMedia(i, media, m, fi0);
    if (m == G2::M_CR(i)) return false;
    const auto r = static_cast<std::int64_t>(std::llround(std::min(media, 1.0e15)));
    if (G2::M_CR(i) != 0.0f && EN_BANDA(m, G2::M_CR(i), r)) return false;
    PonLey(i, m, fi0);
    return true;
}

// What a failed solution leaves as it found: each stretch's law, velocities
// and Reynolds numbers, and each sub-node's pressure and flow.
struct Copia {
    std::vector<float> tramos, subnodos;
    void Guarda() {
        for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i)
            for (int k = 3; k <= 8; ++k)
                tramos.push_back(G2::CR_E2(i, k));
        for (std::int32_t k = G2::PRIMER_SUBNCR(); k <= G2::ULTIMO_SUBNCR(); ++k)
            for (int c = 1; c <= 2; ++c)
                subnodos.push_back(G2::CR_N1(k, c));
    }
    void Repone() const {
        std::size_t j = 0;
        for (std::int32_t i = G2::PRIMER_SUBECR(); i <= G2::ULTIMO_SUBECR(); ++i)
            for (int k = 3; k <= 8; ++k)
                G2::CR_E2(i, k) = tramos[j++];
        j = 0;
        for (std::int32_t k = G2::PRIMER_SUBNCR(); k <= G2::ULTIMO_SUBNCR(); ++k)
            for (int c = 1; c <= 2; ++c)
                G2::CR_N1(k, c) = subnodos[j++];
    }
};

// A stretch's laws across the rounds of one solution: the law the last
// answer was found under and that answer's mean Reynolds number (0 for a
// round without an answer), and whether the law is frozen.
struct Historia {
    float m = 0;
    double media = 0;
    bool congelada = false;
};

} // namespace

bool RESUELVE(bool presionFinal) {
    const std::int32_t primero = G2::PRIMER_SUBECR();
    const std::int32_t ultimo = G2::ULTIMO_SUBECR();
    Copia copia;
    copia.Guarda();
    const auto falla = [&] {
        copia.Repone();
        return false;
    };
    // A stretch never given a law starts from the law of its present mean
    // Reynolds number.
    for (std::int32_t i = primero; i <= ultimo; ++i)
        if (G2::M_CR(i) == 0.0f) RevisaLey(i);
    std::vector<Historia> h(static_cast<std::size_t>(ultimo - primero + 1));
    const auto H = [&](std::int32_t i) -> Historia& { return h[static_cast<std::size_t>(i - primero)]; };
    double q0 = 0.0;
    bool hayAnterior = false; // an answer in the round before
    for (int ronda = 0; ronda < MAX_RONDAS_LEY; ++ronda) {
        if (!Raiz(presionFinal, q0)) {
            // No answer under these laws, which came from another state of
            // the lateral (its first estimate, a Newton step, other heads):
            // the laws of the flows nearest an answer may have one.
            if (!std::isfinite(q0) || !RECORRE(q0, G2::PNI(), true, presionFinal, false).llega) return falla();
            hayAnterior = false;
            bool cambio = false;
            for (std::int32_t i = primero; i <= ultimo; ++i)
                if (!H(i).congelada) cambio = RevisaLey(i) || cambio;
            if (!cambio) return falla();
            continue;
        }
        RECORRE(q0, G2::PNI(), true, presionFinal, false);
        // The law each stretch's answer calls for (a law in the band round
        // the boundary it would cross stands, a frozen one stays).
        std::vector<float> m(h.size()), fi0(h.size());
        bool cambio = false, vuelve = hayAnterior;
        for (std::int32_t i = primero; i <= ultimo; ++i) {
            const auto j = static_cast<std::size_t>(i - primero);
            const double media = MediaReynolds(i);
            m[j] = G2::M_CR(i);
            fi0[j] = G2::FI0_CR(i);
            float mp = 0, fp = 0;
            const auto r = static_cast<std::int64_t>(std::llround(std::min(media, 1.0e15)));
            if (!h[j].congelada && LeyDeMedia(i, media, mp, fp) && mp != m[j] && !EN_BANDA(mp, m[j], r)) {
                m[j] = mp;
                fi0[j] = fp;
                cambio = true;
            }
            vuelve = vuelve && m[j] == h[j].m;
        }
        if (!cambio) return true;
        for (std::int32_t i = primero; i <= ultimo; ++i) {
            const auto j = static_cast<std::size_t>(i - primero);
            Historia& hi = h[j];
            const float actual = G2::M_CR(i);
            const double media = MediaReynolds(i);
            if (vuelve && m[j] != actual) {
                // The laws go back to those of the answer before, which
                // called for these: the answer under each law calls for the
                // other, and neither holds its own flow. The law stays that of
                // the mean of the two answers' mean Reynolds numbers.
                hi.congelada = true;
                float mm = 0, ff = 0;
                if (LeyDeMedia(i, 0.5 * (hi.media + media), mm, ff)) m[j] = mm, fi0[j] = ff;
            }
            hi.m = actual;
            hi.media = media;
            PonLey(i, m[j], fi0[j]);
        }
        hayAnterior = true;
    }
    // Laws still moving after every round: the last answer stands only when
    // every stretch holds a law its flow may have, or a frozen one.
    if (!Raiz(presionFinal, q0)) return falla();
    RECORRE(q0, G2::PNI(), true, presionFinal, false);
    for (std::int32_t i = primero; i <= ultimo; ++i)
        if (!H(i).congelada && !LEY_VALIDA(i)) return falla();
    return true;
}

double ENTRADA_FIN_ABIERTO(const Recorrido& r) {
    const double q0 = G2::CAUDCR_NI(G2::PRIMER_SUBECR());
    const double qFin = G2::CAUDCR_NF(G2::ULTIMO_SUBECR());
    const double p0 = G2::PNI();
    const double escala = std::max(std::fabs(q0), std::fabs(qFin));
    if (!(escala > 0.0) || (r.llega && std::fabs(r.q - qFin) <= TOLERANCIA_VERIFICA * escala)) return q0;
    // The delivered flow rises with the inlet flow: bisection between one
    // that falls short and one that delivers more or loses its pressure,
    // down to what a double tells apart.
    const auto corto = [&](double q) {
        const Recorrido m = RECORRE(q, p0);
        return m.llega && m.q < qFin;
    };
    double lo = q0 - TOLERANCIA_VERIFICA * escala, hi = q0 + TOLERANCIA_VERIFICA * escala;
    if (!corto(lo) || corto(hi)) return q0;
    for (int it = 0; it < 200; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (!(mid > lo && mid < hi)) break;
        (corto(mid) ? lo : hi) = mid;
    }
    // The side that keeps its pressure and misses the end's flow least.
    const Recorrido a = RECORRE(lo, p0), b = RECORRE(hi, p0);
    return b.llega && std::fabs(b.q - qFin) < std::fabs(a.q - qFin) ? hi : lo;
}

bool VERIFICA(bool presionFinal) {
    const std::int32_t primero = G2::PRIMER_SUBECR();
    const std::int32_t ultimo = G2::ULTIMO_SUBECR();
    const double q0 = G2::CAUDCR_NI(primero);
    const double qFin = G2::CAUDCR_NF(ultimo);
    const Recorrido r = RECORRE(q0, G2::PNI());
    if (!r.llega) return false;
    const double escala = std::max(std::fabs(q0), std::fabs(qFin));
    if (!(escala > 0.0)) return false;
    if (std::fabs(r.q - qFin) > TOLERANCIA_VERIFICA * escala) return false;
    if (!presionFinal) return true;
    // The end pressure to a share of the friction loss, which sets the
    // flows; no closer than the single-precision heads tell apart.
    const double pFin = G2::PNF();
    const double resolucion = 4.0 * std::numeric_limits<float>::epsilon() *
                              std::max({static_cast<double>(G2::PNI()), pFin, 1.0});
    return std::fabs(r.p - pFin) <= std::max(TOLERANCIA_VERIFICA_PERDIDA * r.friccion, resolucion);
}

} // namespace solver::DISPARO
