#include "draliv.h"

#include "global2.h"
#include "reloj.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace solver {

namespace DRALIVMOD {

namespace {

FnVorsol vorsol_actual = nullptr;

void Resuelve(std::int32_t* PARAM_A, float* PARAM_B, float* N_NODOS, float* HIDR_REG, float* LOS_TUBOS,
              float* LAS_BOMBAS, float* LAS_VALVULAS, float* PSING, std::int32_t* TIEMPO, std::int32_t* MS,
              std::int32_t* INFMS) {
    // The step has no elements without characteristic, groups or drip
    // laterals: their arrays have no rows, but every argument is an address.
    float vacio[16] = {};
    std::int32_t vacioEntero[2] = {};
    const FnVorsol f = vorsol_actual != nullptr ? vorsol_actual : &VORSOL;
    f(PARAM_A, PARAM_B, N_NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, vacio, vacio, vacio, vacio,
      vacio, vacio, vacioEntero, vacioEntero, PSING, TIEMPO, &ITERACION, MS, INFMS);
}

} // namespace

void FIJAR_VORSOL(FnVorsol f) {
    vorsol_actual = f;
}

float ALTURA_TRAS_VOLUMEN(float z, float dv, float t) {
    const float w = z * z * z + 3.0f * dv / (PI_BALSA * t * t);
    const float r = std::pow(std::fabs(w), 1.0f / 3.0f);
    return w < 0.0f ? -r : r;
}

float TiempoHastaCaudalNulo(float y, float z, float t, float qo) {
    if (qo == 0.0f) return 0.0f;
    const float tc = 2.0f * PI_BALSA * t * t * (y * y * y - z * z * z) / (3.0f * qo);
    return std::isfinite(tc) ? tc : 0.0f;
}

} // namespace DRALIVMOD

namespace {

// One trapezoid over the whole of *INCT (the step as it always was).
void PasoEntero(float* INCT, std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float* PARAM_B, float* NODOS,
                float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS, float* LAS_VALVULAS, float* BALSAS,
                float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACIONES, std::int32_t* MS,
                std::int32_t* INFMS, std::vector<float>* caudalInicial = nullptr) {
    using namespace DRALIVMOD;
    if (MS == nullptr || INFMS == nullptr) return;
    *MS = 0;
    *INFMS = 0;
    if (INCT == nullptr || NUMBALSAS == nullptr || PARAM_A == nullptr || PARAM_B == nullptr ||
        NODOS == nullptr || HIDR_REG == nullptr || LOS_TUBOS == nullptr || LAS_BOMBAS == nullptr ||
        LAS_VALVULAS == nullptr || BALSAS == nullptr || PSING == nullptr || TIEMPO == nullptr ||
        ITERACIONES == nullptr) {
        *MS = estado::ENTRADA_NO_VALIDA;
        return;
    }
    // The step has no arrays of its own for these kinds: a caller that counts
    // any is refused rather than read past what it passed.
    for (const int slot : {14, 15, 16, 18, 19, 20, 21, 22})
        if (PARAM_A[slot - 1] != 0) {
            *MS = estado::ENTRADA_NO_VALIDA;
            *INFMS = slot;
            return;
        }
    const std::int32_t numBalsas = *NUMBALSAS;
    const std::int32_t NUMNODOS = PARAM_A[7];
    const std::int32_t numHidr = PARAM_A[8];
    if (numBalsas < 0 || NUMNODOS < 0 || numHidr < 0 ||
        static_cast<std::int64_t>(NUMNODOS) + numBalsas > 100'000'000 || !std::isfinite(*INCT)) {
        *MS = estado::ENTRADA_NO_VALIDA;
        return;
    }
    // A pond without a wall slope has no volume to balance.
    for (std::int32_t k = 1; k <= numBalsas; ++k) {
        const float t = BALSAS[3 * static_cast<std::size_t>(numBalsas) + static_cast<std::size_t>(k - 1)];
        if (!(t != 0.0f && std::isfinite(t))) {
            *MS = estado::ENTRADA_NO_VALIDA;
            *INFMS = k;
            return;
        }
    }

    RELOJ::INICIALIZAR_RELOJ(3);
    const std::int32_t nb = numBalsas;
    const std::int32_t R = NUMNODOS + nb; // rows of the working node copy
    const std::int32_t IBAL = NUMNODOS + 1;
    PARAM_A[7] = R;
    *ITERACIONES = 0;

    const auto rn = static_cast<std::size_t>(NUMNODOS);
    const auto rr = static_cast<std::size_t>(R);
    const auto rh = static_cast<std::size_t>(numHidr);
    const auto rb = static_cast<std::size_t>(nb);
    // Cells (i, k) of the caller's matrices and of the working copy, 1-based.
    const auto nodo = [&](std::int32_t i, int k) -> float& {
        return NODOS[static_cast<std::size_t>(k - 1) * rn + static_cast<std::size_t>(i - 1)];
    };
    const auto hid = [&](std::int32_t h, int k) -> float& {
        return HIDR_REG[static_cast<std::size_t>(k - 1) * rh + static_cast<std::size_t>(h - 1)];
    };
    const auto bal = [&](std::int32_t b, int k) -> float& {
        return BALSAS[static_cast<std::size_t>(k - 1) * rb + static_cast<std::size_t>(b - 1)];
    };
    std::vector<float> nNodos(rr * 3 + 1, 0.0f);
    const auto nn = [&](std::int32_t i, int k) -> float& {
        return nNodos[static_cast<std::size_t>(k - 1) * rr + static_cast<std::size_t>(i - 1)];
    };
    std::vector<float> zinib(rb + 1), hcbalsas(rb + 1), h2ant(rb + 1), qo(rb + 1);

    // Every path out gives the caller back its node count.
    const auto fallo = [&]() { PARAM_A[7] = NUMNODOS; };
    const auto agotada = [&](std::int32_t b) {
        *MS = BALSA_AGOTADA;
        *INFMS = b;
        fallo();
    };

    for (std::int32_t i = 1; i <= NUMNODOS; ++i)
        for (int k = 1; k <= 3; ++k)
            nn(i, k) = nodo(i, k);
    for (std::int32_t b = 1; b <= nb; ++b) {
        nn(IBAL + b - 1, 1) = 1.0f;
        nn(IBAL + b - 1, 2) = bal(b, 1);
        nn(IBAL + b - 1, 3) = bal(b, 2);
    }

    Resuelve(PARAM_A, PARAM_B, nNodos.data(), HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, PSING, TIEMPO,
             MS, INFMS);
    if (*MS != 0) return fallo();

    // First balance over the step, with the flows of the first solution.
    const float inct0 = *INCT;
    float volNodos = 0, volHidr = 0, volBalsas = 0, sumAbs = 0;
    for (std::int32_t i = 1; i <= NUMNODOS; ++i) {
        nodo(i, 4) = nn(i, 3);
        volNodos += inct0 * nn(i, 3);
    }
    for (std::int32_t h = 1; h <= numHidr; ++h) {
        hid(h, 8) = hid(h, 2);
        volHidr += inct0 * hid(h, 2);
    }
    for (std::int32_t b = 1; b <= nb; ++b) {
        const float q = nn(IBAL + b - 1, 3);
        qo[static_cast<std::size_t>(b)] = q;
        bal(b, 2) = q;
        zinib[static_cast<std::size_t>(b)] = bal(b, 1) - bal(b, 5);
        volBalsas += inct0 * q;
        sumAbs += std::fabs(q);
    }
    float error = volHidr + volNodos + volBalsas;
    if (caudalInicial != nullptr) caudalInicial->assign(qo.begin() + 1, qo.end());

    // Ponds whose level the next pass takes at their apex: drawn past it by
    // a balance whose flows the lower level has not yet lessened.
    std::vector<char> enVertice(rb + 1, 0);

    // First levels.
    for (std::int32_t b = 1; b <= nb; ++b) {
        const auto ub = static_cast<std::size_t>(b);
        const float z0 = bal(b, 5);
        float h;
        if (std::fabs(sumAbs) < 1e-8f) {
            h = z0 + zinib[ub];
        } else {
            const float q = qo[ub];
            const float dv = q * inct0 - std::fabs(q) * error / sumAbs;
            const float z = ALTURA_TRAS_VOLUMEN(zinib[ub], dv, bal(b, 4));
            // At its start flow the pond would give more than it holds. Its
            // flow falls with its level (another pond may take over): the
            // passes find whether it runs dry, from its apex, the least level
            // it can have.
            if (z < 0.0f && q < 0.0f) {
                h = z0;
                enVertice[ub] = 1;
            } else {
                h = z0 + z;
            }
        }
        h2ant[ub] = h;
        nn(IBAL + b - 1, 2) = h;
    }

    // Passes until no level moves by more than the tolerance.
    std::vector<float> s(rb + 1, 0.0f);
    // Ponds whose flow stops within the step (known-consumption rows from
    // then on), and ponds whose level swung without a stop within the step.
    std::vector<char> sinCaudal(rb + 1, 0), amortiguada(rb + 1, 0);
    // Levels of each pond whose balance gave a higher (abajo) or a lower
    // (arriba) level: its level lies between them.
    std::vector<float> abajo(rb + 1, -HUGE_VALF), arriba(rb + 1, HUGE_VALF);
    const float incInicial = *INCT;
    // The levels each pond had in the last solution and in the one before
    // (the first: its level at the start of the step).
    std::vector<float> usado(rb + 1), usadoAntes(rb + 1);
    for (std::int32_t b = 1; b <= nb; ++b)
        usadoAntes[static_cast<std::size_t>(b)] = bal(b, 1);
    // Settled levels are solved once more (the closing pass): the step ends
    // with the heads and flows of the levels it gives, not those of the level
    // a millimetre off that the last solution used. A pond whose flow in that
    // pass runs against its start flow has stopped and turned within the
    // step: its swing decides (once: sinVuelta).
    bool cierre = false;
    std::vector<char> sinVuelta(rb + 1, 0);
    bool hNoConv = true;
    while (hNoConv) {
        if (*ITERACIONES >= MAX_PASADAS) {
            // The levels neither settle nor repeat: the step has no answer.
            *MS = estado::ENTRADA_NO_VALIDA;
            *INFMS = 0;
            return fallo();
        }
        *ITERACIONES += 1;
        Resuelve(PARAM_A, PARAM_B, nNodos.data(), HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, PSING,
                 TIEMPO, MS, INFMS);
        if (*MS != 0) return fallo();

        const float inct = *INCT;
        volNodos = 0;
        for (std::int32_t i = 1; i <= NUMNODOS; ++i) {
            const std::int32_t tipo = TRUNCA(nodo(i, 1));
            if (tipo == 1)
                volNodos += 0.5f * inct * (nn(i, 3) + nodo(i, 4));
            else if (tipo == 2)
                volNodos += inct * nodo(i, 4);
        }
        volHidr = 0;
        for (std::int32_t h = 1; h <= numHidr; ++h)
            volHidr += 0.5f * inct * (hid(h, 8) + hid(h, 2));
        volBalsas = 0;
        sumAbs = 0;
        for (std::int32_t b = 1; b <= nb; ++b) {
            const auto ub = static_cast<std::size_t>(b);
            s[ub] = qo[ub] + nn(IBAL + b - 1, 3);
            volBalsas += 0.5f * s[ub] * inct;
            sumAbs += std::fabs(s[ub]);
        }
        error = volHidr + volNodos + volBalsas;
        hNoConv = false;
        // Whether a level moves from the one solved, or a flow turns, so
        // that settled levels want the closing pass.
        bool cerrar = false;
        for (std::int32_t b = 1; b <= nb; ++b)
            usado[static_cast<std::size_t>(b)] = nn(IBAL + b - 1, 2);
        // Pond b's balance is judged against the others' levels: it runs dry
        // only once none of them moved by more than the tolerance since the
        // solution before. A first guess that draws two ponds far past their
        // meeting drains a third, through their junction, far faster than
        // their true levels do.
        const auto otrasAsentadas = [&](std::int32_t b) {
            for (std::int32_t c = 1; c <= nb; ++c) {
                const auto uc = static_cast<std::size_t>(c);
                if (c != b && std::fabs(usado[uc] - usadoAntes[uc]) > TOL_NIVEL) return false;
            }
            return true;
        };

        for (std::int32_t b = 1; b <= nb; ++b) {
            const auto ub = static_cast<std::size_t>(b);
            const std::int32_t fila = IBAL + b - 1;
            const float z0 = bal(b, 5);
            const float t = bal(b, 4);
            const float zi = zinib[ub];
            if (sinCaudal[ub]) {
                // Its level is the head its row now shows; the step ends when
                // the flow, falling evenly from its start value, reaches zero
                // there. The head moves with the other ponds, so the moment
                // follows it pass by pass (and the balance stays exact).
                const float tc = TiempoHastaCaudalNulo(nn(fila, 2) - z0, zi, t, qo[ub]);
                if (tc > 0.0f && tc < incInicial && tc != *INCT) {
                    // The other ponds balance over the new length once more.
                    if (std::fabs(tc - *INCT) > TOL_TIEMPO) hNoConv = true;
                    *INCT = tc;
                }
                continue;
            }
            const float incB = *INCT; // a swing of an earlier pond may have cut it
            bool alVertice = false;
            if (std::fabs(sumAbs) < 1e-8f) {
                hcbalsas[ub] = z0 + zi;
            } else {
                const float dv = 0.5f * s[ub] * incB - std::fabs(s[ub]) * error / sumAbs;
                const float w = zi * zi * zi + 3.0f * dv / (PI_BALSA * t * t);
                // Drawn past its apex, a pond that gave water from the start
                // runs dry within the step when it does so even solved at its
                // apex, where it gives the least; solved higher, its flow was
                // too large, and the next pass takes it at its apex. One that
                // took water at first is only overshooting between passes: it
                // goes below its apex, and its swing, if any, decides.
                if (w < 0.0f && qo[ub] < 0.0f) {
                    if (enVertice[ub] && otrasAsentadas(b)) return agotada(b);
                    hcbalsas[ub] = z0;
                    alVertice = true;
                } else {
                    hcbalsas[ub] = w >= 0.0f ? z0 + std::pow(w, 1.0f / 3.0f) : z0 - 1.0f;
                }
            }
            const float d = nn(fila, 2) - hcbalsas[ub];
            // In the closing pass the level the step ends with is the one
            // just solved: it must lie within half the tolerance of its water.
            const bool lejos = std::fabs(d) > (cierre ? 0.5f * TOL_NIVEL : TOL_NIVEL);
            const bool gira = !sinVuelta[ub] && nn(fila, 3) * qo[ub] < 0.0f;
            const bool vuelta = cierre && gira;
            if (gira || std::fabs(d) > TOL_CIERRE) cerrar = true;
            if (d < 0.0f) abajo[ub] = std::max(abajo[ub], nn(fila, 2));
            if (d > 0.0f) arriba[ub] = std::min(arriba[ub], nn(fila, 2));
            // Damped between two levels within the tolerance of each other,
            // its level is known: the balance at the apex of a cone moves
            // faster than single precision follows.
            const bool acotada = amortiguada[ub] && arriba[ub] - abajo[ub] <= TOL_NIVEL;
            if (acotada) {
                hcbalsas[ub] = 0.5f * (abajo[ub] + arriba[ub]);
            } else if (alVertice) {
                // Its apex bounds the level, not a stop of its flow: the next
                // pass decides. Back at the apex one pass after leaving it,
                // the level jumps from side to side of its balance: damped.
                hNoConv = true;
                if (h2ant[ub] == z0) amortiguada[ub] = 1;
            } else if (lejos || vuelta) {
                hNoConv = true;
                if (vuelta || h2ant[ub] == hcbalsas[ub] || (amortiguada[ub] && nn(fila, 3) * qo[ub] < 0.0f)) {
                    // The level swings between two values, or, damped, still
                    // jumps while its flow turns against its start flow: the
                    // pond's flow may stop and turn back within the step.
                    // Solved without flow, the pond shows the level of that
                    // stop.
                    const float usada = nn(fila, 2);
                    nn(fila, 1) = 2.0f;
                    nn(fila, 3) = 0.0f;
                    std::int32_t msSwing = 0, infSwing = 0;
                    Resuelve(PARAM_A, PARAM_B, nNodos.data(), HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS,
                             PSING, TIEMPO, &msSwing, &infSwing);
                    const float tc = TiempoHastaCaudalNulo(nn(fila, 2) - z0, zi, t, qo[ub]);
                    if (tc > 0.0f && tc < *INCT) {
                        // The stop comes within the step: the step ends there.
                        h2ant[ub] = usada;
                        sinCaudal[ub] = 1;
                        *INCT = tc;
                        continue;
                    }
                    // The stop would come at or after the step's end (or
                    // never): the step keeps its length, the pond stays a
                    // known level, and from now on each pass takes it half
                    // way between the level it used and its balance, which
                    // settles a level that jumps from side to side. A
                    // turn seen only in the closing pass is looked at once;
                    // the network is solved again at the levels either way.
                    nn(fila, 1) = 1.0f;
                    nn(fila, 2) = usada;
                    if (vuelta && !lejos)
                        sinVuelta[ub] = 1;
                    else
                        amortiguada[ub] = 1;
                }
            }
            h2ant[ub] = nn(fila, 2);
            if (acotada)
                nn(fila, 2) = hcbalsas[ub];
            else if (amortiguada[ub] && abajo[ub] > -HUGE_VALF && arriba[ub] < HUGE_VALF)
                nn(fila, 2) = 0.5f * (abajo[ub] + arriba[ub]); // halves what is left between them
            else
                nn(fila, 2) = amortiguada[ub] ? 0.5f * (nn(fila, 2) + hcbalsas[ub]) : hcbalsas[ub];
            enVertice[ub] = nn(fila, 2) == z0 ? 1 : 0;
        }
        usadoAntes = usado;
        if (!hNoConv && !cierre && cerrar) {
            cierre = true;
            hNoConv = true;
        } else if (hNoConv) {
            cierre = false;
        }
    }

    // Results of the step.
    const float inct = *INCT;
    for (std::int32_t i = 1; i <= NUMNODOS; ++i) {
        const std::int32_t tipo = TRUNCA(nodo(i, 1));
        if (tipo == 1)
            nodo(i, 4) = 0.5f * inct * (nn(i, 3) + nodo(i, 4));
        else if (tipo == 2)
            nodo(i, 4) = inct * nodo(i, 4);
    }
    for (std::int32_t h = 1; h <= numHidr; ++h)
        hid(h, 8) = 0.5f * inct * (hid(h, 8) + hid(h, 2));
    for (std::int32_t b = 1; b <= nb; ++b) {
        const auto ub = static_cast<std::size_t>(b);
        bal(b, 3) =
            std::fabs(sumAbs) < 1e-8f ? 0.0f : 0.5f * s[ub] * inct - std::fabs(s[ub]) * error / sumAbs;
    }
    for (std::int32_t i = 1; i <= NUMNODOS; ++i) {
        nodo(i, 2) = nn(i, 2);
        nodo(i, 3) = nn(i, 3);
    }
    // Each pond ends at the level its last solution used (a pond without
    // flow: the head it showed), with that solution's flow.
    for (std::int32_t b = 1; b <= nb; ++b) {
        bal(b, 1) = usado[static_cast<std::size_t>(b)];
        bal(b, 2) = nn(IBAL + b - 1, 3);
    }
    PARAM_A[7] = NUMNODOS;
    RELOJ::PARAR_RELOJ(3);
    *TIEMPO = static_cast<std::int32_t>(RELOJ::TIEMPO_RELOJ(3));
}

// A step cut into shorter pieces where one trapezoid over the whole of it
// leaves a pond's level apart from the water its balance gave it (ponds
// that meet, a flow that stops or turns within the step). The arrays carry
// the state from piece to piece as from pass to pass.
class Troceado {
  public:
    Troceado(std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float* PARAM_B, float* NODOS, float* HIDR_REG,
             float* LOS_TUBOS, float* LAS_BOMBAS, float* LAS_VALVULAS, float* BALSAS, float* PSING,
             std::int32_t* MS, std::int32_t* INFMS)
        : NUMBALSAS_(NUMBALSAS), PARAM_A_(PARAM_A), PARAM_B_(PARAM_B), NODOS_(NODOS), HIDR_REG_(HIDR_REG),
          LOS_TUBOS_(LOS_TUBOS), LAS_BOMBAS_(LAS_BOMBAS), LAS_VALVULAS_(LAS_VALVULAS), BALSAS_(BALSAS),
          PSING_(PSING), MS_(MS), INFMS_(INFMS), nb_(static_cast<std::size_t>(*NUMBALSAS)),
          nn_(static_cast<std::size_t>(PARAM_A[7])), nh_(static_cast<std::size_t>(PARAM_A[8])) {}

    // Every pond's level against its own balance over the step just taken,
    // from the levels `antes` at its start.
    bool Cuadra(const std::vector<float>& antes) const {
        for (std::size_t b = 0; b < nb_; ++b)
            if (DRALIVMOD::DESCUADRE_BALSA(antes[b], BALSAS_[b], BALSAS_[2 * nb_ + b], BALSAS_[3 * nb_ + b],
                                           BALSAS_[4 * nb_ + b]) > 0.5)
                return false;
        return true;
    }

    // Whether a pond's flow at the end of a step of `largo` runs against its
    // flow at the start, by more water than its level's tolerance holds: its
    // flow stopped within the step and turned. Ponds that meet within it
    // otherwise cross, each piece throwing their levels past each other by
    // what the trapezoid overshoots, and the pieces never find their meeting.
    bool Gira(const std::vector<float>& inicial, float largo) const {
        for (std::size_t b = 0; b < nb_ && b < inicial.size(); ++b) {
            const float q = BALSAS_[nb_ + b];
            if (!(q * inicial[b] < 0.0f)) continue;
            const double z = static_cast<double>(BALSAS_[b]) - BALSAS_[4 * nb_ + b], t = BALSAS_[3 * nb_ + b];
            const double capa = static_cast<double>(DRALIVMOD::PI_BALSA) * t * t * z * z * DRALIVMOD::TOL_NIVEL;
            if (0.5 * std::fabs(static_cast<double>(q)) * largo > capa) return true;
        }
        return false;
    }

    // Each pond of a piece of the step, whose level agrees with the piece's
    // volume for it within the tolerance, takes the level that volume gives
    // from `antes`: the next piece starts from the water the pond holds, so
    // that the pieces' departures, each within the tolerance, do not add up
    // over the step. A level that disagrees is left for the caller to judge.
    void Asienta(const std::vector<float>& antes) {
        for (std::size_t b = 0; b < nb_; ++b) {
            const float t = BALSAS_[3 * nb_ + b], z0 = BALSAS_[4 * nb_ + b], v = BALSAS_[2 * nb_ + b];
            if (DRALIVMOD::DESCUADRE_BALSA(antes[b], BALSAS_[b], v, t, z0) > 1.0) continue;
            const double za = static_cast<double>(antes[b]) - z0;
            const double w = za * za * za + 3.0 * v / (static_cast<double>(DRALIVMOD::PI_BALSA) * t * t);
            if (w >= 0.0) BALSAS_[b] = static_cast<float>(z0 + std::cbrt(w));
        }
    }

    // One step of `largo` from the state the arrays hold: the time taken (less
    // than `largo` when a pond's flow stops within it; *MS != 0 on failure).
    float Paso(float largo, int profundidad) {
        std::vector<float> nodos(NODOS_, NODOS_ + 4 * nn_), hidr(HIDR_REG_, HIDR_REG_ + 8 * nh_),
            balsas(BALSAS_, BALSAS_ + 5 * nb_);
        float inc = largo;
        std::int32_t tiempo = 0, iter = 0;
        std::vector<float> caudalInicial;
        PasoEntero(&inc, NUMBALSAS_, PARAM_A_, PARAM_B_, NODOS_, HIDR_REG_, LOS_TUBOS_, LAS_BOMBAS_,
                   LAS_VALVULAS_, BALSAS_, PSING_, &tiempo, &iter, MS_, INFMS_, &caudalInicial);
        ++llamadas;
        iteraciones += iter;
        this->tiempo += tiempo;
        const bool cabe = profundidad < DRALIVMOD::MAX_TROCEOS && llamadas < DRALIVMOD::MAX_TROZOS;
        // Levels that never settle over the whole length may over a shorter
        // one; so may a piece whose steady calculation does not converge
        // (two ponds a few mm apart as they meet, a pipe's flow nearly none).
        const bool sinAsentar = (*MS_ == estado::ENTRADA_NO_VALIDA && *INFMS_ == 0) ||
                                (profundidad > 0 && *MS_ == estado::SIN_CONVERGENCIA);
        if (*MS_ != 0 && !(sinAsentar && cabe && profundidad < DRALIVMOD::MAX_TROCEOS_SIN_ASENTAR)) return 0.0f;
        // A piece cut short ended where a pond's flow stopped: the flows it
        // ends with are those after the stop, and one of them running against
        // its start flow is that stop, not a turn within the piece (halving
        // it finds the same stop again and again, and spends the pieces).
        const bool acortado = inc < largo;
        if (*MS_ == 0 && (!cabe || (Cuadra(balsas) && (acortado || !Gira(caudalInicial, inc))))) {
            if (profundidad > 0) Asienta(balsas);
            Acumula();
            return inc;
        }
        *MS_ = *INFMS_ = 0;
        std::copy(nodos.begin(), nodos.end(), NODOS_);
        std::copy(hidr.begin(), hidr.end(), HIDR_REG_);
        std::copy(balsas.begin(), balsas.end(), BALSAS_);
        const float mitad = 0.5f * largo;
        const float a = Paso(mitad, profundidad + 1);
        if (*MS_ != 0 || a < mitad) return a;
        return a + Paso(largo - mitad, profundidad + 1);
    }

    // A step of pieces ends at levels each piece's water settled after its
    // last solution: the network is solved once more at those levels (a step
    // of no length), so that its heads and flows are those of the levels
    // shown. Should that fail, the pieces' own answer stands.
    void Cierra() {
        const auto filas = [&](int slot) { return static_cast<std::size_t>(std::max(PARAM_A_[slot - 1], 0)); };
        const std::size_t nt = 12 * filas(11), nbo = 12 * filas(12), nv = 12 * filas(13);
        std::vector<float> nodos(NODOS_, NODOS_ + 4 * nn_), hidr(HIDR_REG_, HIDR_REG_ + 8 * nh_),
            balsas(BALSAS_, BALSAS_ + 5 * nb_), tubos(LOS_TUBOS_, LOS_TUBOS_ + nt),
            bombas(LAS_BOMBAS_, LAS_BOMBAS_ + nbo), valvulas(LAS_VALVULAS_, LAS_VALVULAS_ + nv);
        float nada = 0.0f;
        std::int32_t tiempo = 0, iter = 0, ms = 0, infms = 0;
        PasoEntero(&nada, NUMBALSAS_, PARAM_A_, PARAM_B_, NODOS_, HIDR_REG_, LOS_TUBOS_, LAS_BOMBAS_,
                   LAS_VALVULAS_, BALSAS_, PSING_, &tiempo, &iter, &ms, &infms);
        iteraciones += iter;
        this->tiempo += tiempo;
        if (ms == 0) {
            // The levels and the volumes stay the pieces' own.
            for (std::size_t b = 0; b < nb_; ++b)
                BALSAS_[b] = balsas[b];
            return;
        }
        std::copy(nodos.begin(), nodos.end(), NODOS_);
        std::copy(hidr.begin(), hidr.end(), HIDR_REG_);
        std::copy(balsas.begin(), balsas.end(), BALSAS_);
        std::copy(tubos.begin(), tubos.end(), LOS_TUBOS_);
        std::copy(bombas.begin(), bombas.end(), LAS_BOMBAS_);
        std::copy(valvulas.begin(), valvulas.end(), LAS_VALVULAS_);
    }

    // The step's volumes over all its pieces into the caller's columns.
    void Entrega() const {
        std::copy(nodos4_.begin(), nodos4_.end(), NODOS_ + 3 * nn_);
        std::copy(hidr8_.begin(), hidr8_.end(), HIDR_REG_ + 7 * nh_);
        std::copy(balsas3_.begin(), balsas3_.end(), BALSAS_ + 2 * nb_);
    }

    int llamadas = 0;
    std::int32_t iteraciones = 0, tiempo = 0;

  private:
    void Acumula() {
        const bool primero = trozos_++ == 0;
        if (primero) {
            nodos4_.assign(NODOS_ + 3 * nn_, NODOS_ + 4 * nn_);
            hidr8_.assign(HIDR_REG_ + 7 * nh_, HIDR_REG_ + 8 * nh_);
            balsas3_.assign(BALSAS_ + 2 * nb_, BALSAS_ + 3 * nb_);
            return;
        }
        // Volumes add up; a node without a condition keeps the flow of the
        // step's first solution.
        for (std::size_t i = 0; i < nn_; ++i) {
            const std::int32_t tipo = TRUNCA(NODOS_[i]);
            if (tipo == 1 || tipo == 2) nodos4_[i] += NODOS_[3 * nn_ + i];
        }
        for (std::size_t h = 0; h < nh_; ++h)
            hidr8_[h] += HIDR_REG_[7 * nh_ + h];
        for (std::size_t b = 0; b < nb_; ++b)
            balsas3_[b] += BALSAS_[2 * nb_ + b];
    }

    std::int32_t* NUMBALSAS_;
    std::int32_t* PARAM_A_;
    float* PARAM_B_;
    float* NODOS_;
    float* HIDR_REG_;
    float* LOS_TUBOS_;
    float* LAS_BOMBAS_;
    float* LAS_VALVULAS_;
    float* BALSAS_;
    float* PSING_;
    std::int32_t* MS_;
    std::int32_t* INFMS_;
    std::size_t nb_, nn_, nh_;
    int trozos_ = 0;
    std::vector<float> nodos4_, hidr8_, balsas3_;
};

} // namespace

double DRALIVMOD::DESCUADRE_BALSA(float antes, float despues, float volumen, float t, float z0) {
    const double tt = static_cast<double>(t) * t;
    const double za = static_cast<double>(antes) - z0, zb = static_cast<double>(despues) - z0;
    const double k = static_cast<double>(PI_BALSA) * tt;
    const double cambio = k / 3.0 * (zb * zb * zb - za * za * za);
    const double holgura = std::max(TOL_BALANCE_RELATIVA * std::max(std::fabs(cambio), std::fabs(static_cast<double>(volumen))),
                                    TOL_NIVEL * k * std::max(za * za, zb * zb));
    // A cone at its apex holds next to nothing: a tenth of a litre is none.
    return std::fabs(cambio - volumen) / std::max(holgura, 1e-4);
}

void DRALIV(float* INCT, std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float* PARAM_B, float* NODOS,
            float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS, float* LAS_VALVULAS, float* BALSAS,
            float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACIONES, std::int32_t* MS,
            std::int32_t* INFMS) {
    const bool valido = INCT != nullptr && NUMBALSAS != nullptr && PARAM_A != nullptr && PARAM_B != nullptr &&
                        NODOS != nullptr && HIDR_REG != nullptr && LOS_TUBOS != nullptr && LAS_BOMBAS != nullptr &&
                        LAS_VALVULAS != nullptr && BALSAS != nullptr && PSING != nullptr && TIEMPO != nullptr &&
                        ITERACIONES != nullptr && MS != nullptr && INFMS != nullptr && *NUMBALSAS > 0 &&
                        PARAM_A[7] >= 0 && PARAM_A[8] >= 0 &&
                        static_cast<std::int64_t>(PARAM_A[7]) + *NUMBALSAS <= 100'000'000 && std::isfinite(*INCT);
    if (!valido) {
        // Nothing to cut: no ponds, or arguments the step refuses.
        PasoEntero(INCT, NUMBALSAS, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS,
                   BALSAS, PSING, TIEMPO, ITERACIONES, MS, INFMS);
        return;
    }
    const auto nn = static_cast<std::size_t>(PARAM_A[7]), nb = static_cast<std::size_t>(*NUMBALSAS);
    const std::vector<float> nodos(NODOS, NODOS + 3 * nn), niveles(BALSAS, BALSAS + nb);
    Troceado paso(NUMBALSAS, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, BALSAS,
                  PSING, MS, INFMS);
    const float hecho = paso.Paso(*INCT, 0);
    *ITERACIONES = paso.iteraciones;
    *TIEMPO = paso.tiempo;
    if (*MS != 0) {
        // As a failed single step: the caller's heads and levels untouched.
        std::copy(nodos.begin(), nodos.end(), NODOS);
        std::copy(niveles.begin(), niveles.end(), BALSAS);
        return;
    }
    if (paso.llamadas > 1) {
        paso.Cierra();
        paso.Entrega();
    }
    *INCT = hecho;
}

} // namespace solver
