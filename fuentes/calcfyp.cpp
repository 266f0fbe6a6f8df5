#include "calcfyp.h"

#include "global2.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace solver::CALCFYP {

using namespace GLOBAL2;

namespace {

constexpr float DOS_SOBRE_LN10 = 0.8685890f;
// The laminar law at a vanishing Reynolds number: the law's value where the
// element leaves the laminar fallback, so that no division by zero is made.
constexpr float REYNOLDS_MINIMO = 1e-6f;
// Branch flows of a tee below this count as no flow (m³/s).
constexpr float CAUDAL_TE_MINIMO = 1e-9f;

// Colebrook solutions already worked out, by their inputs (Reynolds number,
// roughness, bore) bit for bit. A solution is a function of those alone, so
// one taken from here is the one the iteration would give again: what ran
// before changes how long an answer takes, never the answer. Newton passes,
// the calls of a draw series and the cold starts of each come back to the
// same Reynolds numbers of the same pipes over and over (a pipe's flow in a
// branched network is fixed by the hydrants open below it): in a series of
// draws nineteen solutions in twenty are found here. One place per hash, the
// newest staying; 768 kB in all.
class SolucionesMoody {
  public:
    using Entradas = std::array<std::uint32_t, 3>;
    struct Plaza {
        Entradas entradas{};
        bool llena = false;
        float friccion = 0.0f, lamin = 0.0f;
    };

    // The place of these inputs: `hallada` when their solution is kept
    // there; otherwise the one to keep it in.
    Plaza& Busca(const Entradas& e, bool& hallada) {
        if (plazas_.empty()) plazas_.resize(PLAZAS);
        // Each input weighed apart, so that the products need not wait on
        // each other, then mixed once.
        std::uint64_t h = (e[0] + std::uint64_t{1}) * 0xC2B2AE3D27D4EB4F ^
                          ((e[1] + std::uint64_t{1}) * 0x165667B19E3779F9 >> 7) ^
                          ((e[2] + std::uint64_t{1}) * 0x27D4EB2F165667C5 >> 14);
        h *= 0x9E3779B97F4A7C15;
        Plaza& p = plazas_[static_cast<std::size_t>(h >> (64 - BITS))];
        hallada = p.llena && p.entradas[0] == e[0] && p.entradas[1] == e[1] && p.entradas[2] == e[2];
        return p;
    }

  private:
    static constexpr int BITS = 15;
    static constexpr std::size_t PLAZAS = std::size_t{1} << BITS;
    std::vector<Plaza> plazas_;
};

float Laminar(float re) {
    return 64.0f / (re != 0.0f ? re : REYNOLDS_MINIMO);
}

float Pot5(float d) {
    const float d2 = d * d;
    return d2 * d2 * d;
}

// Hazen-Williams written as a friction factor (C = column 10).
float HazenWilliams(float re) {
    const float c = RUG();
    const float co1 = 2.0f * G * std::pow(DIAM(), -1.0f / 54.0f) * std::pow(DEN, 4.0f / 27.0f) /
                      (std::pow(0.3545f * c, 50.0f / 27.0f) * std::pow(VIS, 4.0f / 27.0f));
    return co1 / std::pow(re, 4.0f / 27.0f);
}

} // namespace

void FORMU4(float& F1, float& P1) {
    if (ES_VAREG()) {
        // Column 9 is both the loss coefficient and the "length" of a valve,
        // so the pipe law gives h = KDV·Q²; a zero coefficient gives h = 0.
        P1 = 0.0f;
        const float kdv = KDV();
        const float l = LONG();
        const float pi2 = PI * PI;
        F1 = kdv == 0.0f ? G * pi2 * Pot5(DIAM()) / 8.0f : kdv * G * pi2 * Pot5(DIAM()) / (8.0f * l);
        return;
    }
    const float re = REY();
    switch (PA1) {
    case 1:
        F1 = Laminar(re);
        P1 = -1.0f;
        break;
    case 2:
        F1 = HazenWilliams(re);
        P1 = -4.0f / 27.0f;
        break;
    case 3:
        if (re < REYNOLDS_TRANSICION) {
            F1 = Laminar(re);
            P1 = -1.0f;
        } else if (re > REYNOLDS_TRANSICION) {
            F1 = HazenWilliams(re);
            P1 = -4.0f / 27.0f;
        } else {
            F1 = Laminar(re);
            P1 = 0.0f;
        }
        break;
    case 4:
        F1 = 0.3164f * std::pow(re, -0.25f);
        P1 = -0.25f;
        break;
    case 5: {
        // A roughness of 0 or below: the law's limit at zero roughness.
        const float e = RUG();
        F1 = e > 0.0f ? 0.18f * std::pow(e, 1.0f / 3.0f) : 0.0f;
        P1 = 0.0f;
        break;
    }
    case 6: {
        const float e = RUG();
        if (e > 0.0f) {
            const float ln = std::log(e * 0.27027026f);
            const float co1 = 0.25f * DEN * DIAM() / (VIS * (ln * ln));
            F1 = co1 / re;
        } else {
            F1 = 0.0f; // the limit at zero roughness
        }
        P1 = -1.0f;
        break;
    }
    case 7:
        F1 = 0.917f * std::pow(re, -0.41f) + 0.01113f;
        P1 = -0.1784627f;
        break;
    case 8:
        MOODY(F1, P1);
        break;
    case 9:
        if (re < REYNOLDS_TRANSICION) {
            F1 = Laminar(re);
            P1 = -1.0f;
        } else if (re > REYNOLDS_TRANSICION) {
            MOODY(F1, P1);
        } else {
            F1 = Laminar(re);
            P1 = 0.0f;
        }
        break;
    default:
        break;
    }
}

void FORMU4_TURBULENTA(float& F1, float& P1) {
    if (PA1 == 3) {
        F1 = HazenWilliams(REY());
        P1 = -4.0f / 27.0f;
    } else {
        MOODY(F1, P1);
    }
}

namespace {

// The Colebrook-White solution at Reynolds number re of a pipe of roughness
// rug and diameter diam.
void MoodyCalculado(float re, float rug, float diam, float& FRICCION, float& LAMIN) {
    const float A = 2.51f / re;
    const float B = rug / (3.71f * diam);
    float x = std::fabs(DOS_SOBRE_LN10 * std::log(B + 5.74f * std::pow(re, -0.9f)));
    // In single precision the step seldom falls to 1e-7: the iterate ends up
    // swinging between two neighbouring values. Once it is back where it was
    // two steps before, the remaining steps only repeat the swing, so the
    // tenth iterate is known without taking them.
    float hace2 = std::numeric_limits<float>::quiet_NaN(), hace1 = x;
    for (int i = 0; i < 10; ++i) {
        const float t = A * x + B;
        const float phi = x + DOS_SOBRE_LN10 * std::log(std::fabs(t));
        const float dphi = 1.0f + DOS_SOBRE_LN10 * A / t;
        const float paso = phi / dphi;
        x = x - paso;
        if (std::fabs(paso) <= 1e-7f) break;
        if (x == hace2) {
            if ((9 - i) % 2 == 1) x = hace1;
            break;
        }
        hace2 = hace1;
        hace1 = x;
    }
    FRICCION = 1.0f / (std::fabs(x) * std::fabs(x));
    const float d = -2.1801584f / (A * x + B);
    LAMIN = 2.0f * d / (re - d);
}

SolucionesMoody solucionesMoody;

} // namespace

void MOODY(float& FRICCION, float& LAMIN) {
    const float re = REY(), rug = RUG(), diam = DIAM();
    const SolucionesMoody::Entradas entradas{std::bit_cast<std::uint32_t>(re),
                                             std::bit_cast<std::uint32_t>(rug),
                                             std::bit_cast<std::uint32_t>(diam)};
    bool hallada = false;
    auto& p = solucionesMoody.Busca(entradas, hallada);
    if (!hallada) {
        MoodyCalculado(re, rug, diam, p.friccion, p.lamin);
        p.entradas = entradas;
        p.llena = true;
    }
    FRICCION = p.friccion;
    LAMIN = p.lamin;
}

void PEXPN(std::int32_t J, float& KDI) {
    const float k = KDP(J);
    const float n = EXP_N(J);
    float q = std::fabs(PI * DIAM() * REY() * VIS / (4.0f * DEN));
    // At zero flow a loss with exponent below 2 has no finite quadratic
    // equivalent: take the flow of the smallest Reynolds number the laws use.
    if (q == 0.0f && n < 2.0f) q = std::fabs(PI * DIAM() * REYNOLDS_MINIMO * VIS / (4.0f * DEN));
    KDI = n == 2.0f ? k : k * std::pow(q, n - 2.0f);
    if (!std::isfinite(KDI)) KDI = 0.0f;
}

void MENORES(float& KD, float& PD) {
    KD = 0.0f;
    PD = 0.0f;
    const std::int32_t j1 = INICIO_PERD(), j2 = FIN_PERD();
    for (std::int32_t j = j1; j <= j2; ++j) {
        float kdi = 0.0f, pdi = 0.0f;
        switch (TIPO_PERD(j)) {
        case 4:
            kdi = KDP(j);
            break;
        case 5:
            PEXPN(j, kdi);
            pdi = EXP_N(j) - 2.0f;
            break;
        default:
            break;
        }
        KD = KD + kdi;
        PD = PD + pdi * kdi;
    }
    if (KD != 0.0f) PD = PD / KD;
}

float Ka(float x) {
    return 0.9f * x + 0.045f - 0.723f * x * x;
}
float Kb(float x) {
    return 0.837f - 0.746f * x - 0.939f * x * x;
}
float Kc(float x) {
    if (x <= 0.22f) return 1.55f * (0.22f - x) * (0.22f - x) - 0.03f;
    return 0.65f * (x - 0.22f) * (x - 0.22f) - 0.03f;
}
float Kd(float x) {
    return 0.917f - 0.942f * x + 0.894f * x * x;
}
float Ke(float x) {
    return 0.714f * x + 0.59f - 0.467f * x * x;
}
float Kf(float x) {
    return 0.869f - 1.557f * x + 1.171f * x * x;
}

void CALCULO_KS_TES() {
    INICIO_BUCLE_TES();
    while (HAY_OTRA_TE())
        for (TP_EL_TES& b : PTE_ACTUAL->ELEM)
            *b.KS = 0.0f;

    const float H = 16.0f / (2.0f * G * PI * PI);
    INICIO_BUCLE_TES();
    while (HAY_OTRA_TE()) {
        float Q[3], D[3], V[3], D4[3];
        bool positivo[3];
        bool valida = true;
        for (int j = 0; j < 3; ++j) {
            const TP_EL_TES& b = PTE_ACTUAL->ELEM[j];
            Q[j] = b.Q_SALE ? *b.Q : -*b.Q;
            D[j] = *b.D;
            // A zero flow adds nothing, and neither does a flow so small that
            // its square leaves single precision (the coefficient would be
            // infinite); a branch without a diameter has no velocity.
            if (std::fabs(Q[j]) < CAUDAL_TE_MINIMO || !(D[j] > 0.0f)) valida = false;
            V[j] = Q[j] / (D[j] * D[j]);
            D4[j] = (D[j] * D[j]) * (D[j] * D[j]);
            positivo[j] = !std::signbit(Q[j]);
        }
        if (!valida) continue;
        float* KS[3] = {PTE_ACTUAL->ELEM[0].KS, PTE_ACTUAL->ELEM[1].KS, PTE_ACTUAL->ELEM[2].KS};
        auto q2 = [&](int j) { return Q[j] * Q[j]; };
        auto r = [&](int a, int b) { return std::fabs(V[a] / V[b]); };
        // Combining flow into branch c (the common branch) from branch j.
        auto une = [&](int j, int c, float k) {
            *KS[j] += H * ((1.0f + k) * q2(c) / (q2(j) * D4[c]) - 1.0f / D4[j]);
        };
        // Dividing flow from the common branch c into branch j.
        auto divide = [&](int j, int c, float k) {
            *KS[j] += H * ((k - 1.0f) * q2(c) / (q2(j) * D4[c]) + 1.0f / D4[j]);
        };
        const bool p1 = positivo[0], p2 = positivo[1], p3 = positivo[2];
        if (!p1 && p2 && !p3) { // 1 and 3 combine into 2
            une(0, 1, Ka(r(2, 1)));
            une(2, 1, Kb(r(0, 1)));
        } else if (p1 && !p2 && !p3) { // 2 and 3 combine into 1
            une(1, 0, Ka(r(2, 0)));
            une(2, 0, Kb(r(1, 0)));
        } else if (!p1 && p2 && p3) { // 1 divides into 2 and 3
            const float c = r(2, 0);
            if (c > 0.0f && c <= 1.0f) divide(1, 0, Kc(c));
            divide(2, 0, Kd(c));
        } else if (p1 && !p2 && p3) { // 2 divides into 1 and 3
            const float c = r(2, 1);
            if (c > 0.0f && c <= 1.0f) divide(0, 1, Kc(c));
            divide(2, 1, Kd(c));
        } else if (p1 && p2 && !p3) { // 3 divides into 1 and 2
            divide(0, 2, Ke(r(0, 2)));
            divide(1, 2, Ke(r(1, 2)));
        } else if (!p1 && !p2 && p3) { // 1 and 2 combine into 3
            une(0, 2, Kf(r(1, 2)));
            une(1, 2, Kf(r(0, 2)));
        }
    }
}

} // namespace solver::CALCFYP
