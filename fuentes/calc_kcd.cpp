#include "calc_kcd.h"

#include "calcfyp.h"
#include "fichiter.h"
#include "global2.h"
#include "reloj.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <string>

namespace solver::CALC_KCD {

using namespace GLOBAL2;

namespace {

constexpr float PI2 = PI * PI;
// m³/s: a pump flow within this of zero is no flow.
constexpr float kBombaEnReposo = 1e-12f;

float Pot4(float d) {
    const float d2 = d * d;
    return d2 * d2;
}
float Pot5(float d) {
    return Pot4(d) * d;
}

// Friction term of the pipe law: 8·f·L / (D⁵·G·π²).
float Friccion(float f) {
    return 8.0f * f * LONG() / (Pot5(DIAM()) * G * PI2);
}

// Hagen-Poiseuille conductance, with the sign of the element's previous KC.
float KcLaminar() {
    const float s = KC() >= 0.0f ? 1.0f : -1.0f;
    return s * PI * DEN * G * Pot4(DIAM()) / (128.0f * VIS * LONG());
}

float KcTurbulento(float F) {
    const float s = std::signbit(F) ? -1.0f : 1.0f;
    return s / std::sqrt(std::fabs(DH_ELEM() * F));
}

void LeyCalculada(float& F, float& P, float& f, float& p);

// F and P of the pipe law at the element's present Reynolds number; f and p
// are the friction factor and its exponent.
void Ley(float& F, float& P, float& f, float& p) {
    // The law depends on the element's kind, diameter, Reynolds number,
    // length (or valve coefficient), roughness, singular-loss rows and tee
    // loss, and on the run's constants: the same inputs, bit for bit, give
    // the values kept from the last evaluation.
    TP_ELEMT_GRAFO* el = PELEMT_ACTUAL;
    TP_CACHE_LEY& c = el->LEY;
    const float entradas[7] = {COL(3), COL(7), COL(9), COL(10), COL(11), COL(12), KS_TES()};
    if (c.GENERACION == GENERACION_LEY && c.TIPO == el->TIPO_ELEMT &&
        std::memcmp(c.ENTRADAS, entradas, sizeof entradas) == 0) {
        F = c.F;
        P = c.P;
        f = c.f;
        p = c.p;
        return;
    }
    LeyCalculada(F, P, f, p);
    c.GENERACION = GENERACION_LEY;
    c.TIPO = el->TIPO_ELEMT;
    std::memcpy(c.ENTRADAS, entradas, sizeof entradas);
    c.F = F;
    c.P = P;
    c.f = f;
    c.p = p;
}

void LeyCalculada(float& F, float& P, float& f, float& p) {
    CALCFYP::FORMU4(f, p);
    float kds = 0.0f, ps = 0.0f;
    CALCFYP::MENORES(kds, ps);
    const float t = Friccion(f);
    F = t + kds + KS_TES();
    // No resistance at all: no exponent to weigh.
    P = F != 0.0f ? (p * t + ps * kds) / F : 0.0f;
}

// The flow of the current element at the transition Reynolds number.
float CaudalTransicion() {
    return PI * DIAM() * CALCFYP::REYNOLDS_TRANSICION * VIS / (4.0f * DEN);
}

// Whether the head loss dh lies strictly between the losses of the current
// element's laminar law and of its turbulent one at the flow of the
// transition Reynolds number. The turbulent law (a Colebrook solution) is
// only worked out for a loss above the laminar one: a pipe of next to no
// flow, most of those whose passes cross the jump, stops at the first.
bool EntreLeyesEnSalto(float dh) {
    const float re = REY();
    ASIGNA_REY(CALCFYP::REYNOLDS_TRANSICION);
    float fl = 0.0f, p = 0.0f, kds = 0.0f, ps = 0.0f;
    CALCFYP::FORMU4(fl, p); // laminar at the jump
    CALCFYP::MENORES(kds, ps);
    const float q = CaudalTransicion();
    const float resto = kds + KS_TES();
    bool entre = (Friccion(fl) + resto) * q * q < dh;
    if (entre) {
        float ft = 0.0f;
        CALCFYP::FORMU4_TURBULENTA(ft, p);
        entre = dh < (Friccion(ft) + resto) * q * q;
    }
    ASIGNA_REY(re);
    return entre;
}

// Formulations 3 and 9 jump at the transition Reynolds number from the
// laminar loss up to a greater turbulent one. A head loss DH1 between the two
// has no Reynolds number whose law gives it: the fixed point of AREYCP swings
// across the jump, and the Newton passes with it, for good. Such a pipe stands
// at the jump itself, at the flow of the transition Reynolds number and any
// loss between its two laws' losses there, as the check of an answer takes
// it. Whether DH1 lies strictly between them; if so, F is the resistance that
// gives that flow under DH1.
bool EnSalto(float dh1, float& F) {
    if (!EntreLeyesEnSalto(dh1)) return false;
    const float q = CaudalTransicion();
    F = dh1 / (q * q);
    return true;
}

// A branch whose law jumps (formulation 3 or 9) and whose loss lies between
// its two laws' losses at the jump: the tangent of its law at its flow sends
// the flow across the jump, and the other side's tangent back, for good. Its
// Newton step takes instead the chord from its flow, at its law's loss, to
// the flow of the jump at the loss it has: under that loss its flow lands on
// the jump and stays there (where the chord stands upright), and with a flow
// the network fixes (in a tree) it still gives its law's loss at that flow.
// P becomes the exponent excess whose Newton conductance is that chord; the
// loss F·Q² at its flow is kept.
void CuerdaHaciaElSalto(float q, float F, float& P) {
    if (!CALCFYP::SALTA_EN_TRANSICION()) return;
    const float dh = std::fabs(DH_ELEM());
    if (!EntreLeyesEnSalto(dh)) return;
    const float aq = std::fabs(q), qs = CaudalTransicion(), h = F * aq * aq;
    // A chord steeper than this (at the jump itself) stands for an upright one.
    constexpr float kExcesoMaximo = 1e7f;
    const float pendiente = aq < qs ? (dh - h) / (qs - aq) : aq > qs ? (h - dh) / (aq - qs) : HUGE_VALF;
    if (!(pendiente > 0.0f) || !(h > 0.0f)) return;
    P = std::min(pendiente * aq / h - 2.0f, kExcesoMaximo);
}

// The fixed point of AREYCP. True on its two normal exits (converged, or the
// passes done, or at the jump of its law), false on the low-Reynolds exit.
bool Areycp(float& F, float& P, float& f, float& p) {
    const float dh1 = std::fabs(DH_ELEM());
    Ley(F, P, f, p);
    if (F == 0.0f) return false; // no law to invert: the caller falls back on the laminar one
    const float k = 4.0f * DEN / (PI * DIAM() * VIS);
    // The jump is looked for once the passes cross it, which a loss in it
    // always makes them do; a pipe that stays on one side is not touched.
    bool buscaSalto = CALCFYP::SALTA_EN_TRANSICION();
    for (int pase = 1;; ++pase) {
        const double base = std::pow(static_cast<double>(REY()), static_cast<double>(P)) *
                            static_cast<double>(k) * static_cast<double>(k) * static_cast<double>(dh1) /
                            static_cast<double>(std::fabs(F));
        const double reNuevo = std::pow(base, 1.0 / (static_cast<double>(P) + 2.0));
        const float re = std::isfinite(reNuevo) ? static_cast<float>(reNuevo) : 0.0f;
        if (buscaSalto && (re > CALCFYP::REYNOLDS_TRANSICION) != (REY() > CALCFYP::REYNOLDS_TRANSICION)) {
            buscaSalto = false;
            float fs = 0.0f;
            if (EnSalto(dh1, fs)) {
                // At the jump the flow does not follow the loss. The Newton
                // step takes the exponent the law has at the jump itself
                // (0), which keeps its conductance's derivative finite;
                // no roughness moves that flow.
                ASIGNA_REY(CALCFYP::REYNOLDS_TRANSICION);
                F = fs;
                P = 0.0f;
                f = 0.0f;
                p = 0.0f;
                return true;
            }
        }
        ASIGNA_REY(re);
        if (re < REYNOLDS_BAJO) return false;
        Ley(F, P, f, p);
        const float qc = PI * DIAM() * re * VIS / (4.0f * DEN);
        const float hc = qc * qc * F;
        if (std::fabs(hc - dh1) / dh1 < 0.001f) return true;
        if (pase + 1 > 10) return true;
    }
}

// The start flow of a pipe or passive valve for the kind of start value.
float CaudalInicial() {
    if (TIPOINICIO == 2) return PI * VALINICIO * DIAM() * DIAM() * 0.25f;
    return PI * VALINICIO * DIAM() * VIS / (4.0f * DEN);
}

// Pipe, group element or open check valve in a fresh start.
void InicialTubo(bool prueba_condicion) {
    float q;
    if (TIPOINICIO == 2) {
        ASIGNA_REY(DIAM() * DEN * VALINICIO / VIS);
    } else {
        ASIGNA_REY(VALINICIO);
    }
    q = CaudalInicial();
    ASIGNA_CAUDAL_ACTUAL(q);
    float kc;
    if (q == 0.0f) {
        kc = PI * DEN * G * Pot4(DIAM()) / (128.0f * VIS * LONG());
    } else {
        float f = 0.0f, p = 0.0f, kds = 0.0f, ps = 0.0f;
        CALCFYP::FORMU4(f, p);
        CALCFYP::MENORES(kds, ps);
        const float F = Friccion(f) + kds;
        const float den = std::fabs(q) * F;
        // Without resistance the pipe conducts as in laminar flow.
        kc = den != 0.0f ? 1.0f / den : PI * DEN * G * Pot4(DIAM()) / (128.0f * VIS * LONG());
    }
    ASIGNA_KC(kc);
    if (prueba_condicion && kc >= CONDICION) ASIGNA_BR2();
}

void Cerrado(bool con_p) {
    ASIGNA_REY(0.0f);
    ASIGNA_CAUDAL_ACTUAL(0.0f);
    ASIGNA_KC(0.0f);
    if (con_p) ASIGNA_P(0.0f);
}

struct ListaValvulas {
    void (*inicio)();
    bool (*hay)();
};
// Reducing, sustaining and flow-limiting valves, in that order.
const ListaValvulas LISTAS_VALVULAS[3] = {{INICIO_BUCLE_VAREP, HAY_ELEMT_VAREP},
                                          {INICIO_BUCLE_VASOP, HAY_ELEMT_VASOP},
                                          {INICIO_BUCLE_VALIQ, HAY_ELEMT_VALIQ}};

void Valvulas() {
    NVALVPAS = 0;
    for (const ListaValvulas& l : LISTAS_VALVULAS) {
        auto inicio = l.inicio;
        auto hay = l.hay;
        inicio();
        while (hay()) {
            ASIGNA_KC(0.0f);
            ASIGNA_P(0.0f);
            if (VR_PASIVA()) NVALVPAS += 1;
        }
    }
}

// One list-directed record of the log: text, integer, text, integer.
void Registro(const char* t1, int n1, const char* t2, int n2) {
    auto entero = [](int n) {
        char b[16];
        auto r = std::to_chars(b, b + sizeof b, n);
        std::string s(b, r.ptr);
        return std::string(s.size() < 12 ? 12 - s.size() : 0, ' ') + s;
    };
    fichiter::EscribeLog(std::string(" ") + t1 + entero(n1) + t2 + entero(n2) + "\n");
}

void LogRamasCaudalNulo() {
    if (!ITERDAT || NBR <= NBR0) return;
    RELOJ::PARAR_RELOJ(1);
    Registro("SE DESENSAMBLAN LAS ECUACIONES DE COMPORTAMIENTO DE LOS ELEMENTOS DE CAUDAL NULO DESDE BR=",
             NBR0 + 1, " HASTA BR=", NBR);
    RELOJ::REACTIVAR_RELOJ(1);
}

// A pipe-like element at its present state (CALC_KC). Returns whether the
// turbulent conductance was used.
bool ConductanciaKC() {
    if (REY() >= REYNOLDS_BAJO) {
        float F = 0.0f, P = 0.0f;
        AREYCP(F, P);
        if (DH_ELEM() * F == 0.0f) {
            ASIGNA_KC(KcLaminar());
            return false;
        }
        ASIGNA_KC(KcTurbulento(F));
        return true;
    }
    ASIGNA_KC(KcLaminar());
    return false;
}

// Marks the element under the cursor for a secant linearisation in this pass
// (see PASO_SECANTE) and keeps its head loss for the next.
void MarcaSecante(std::int32_t ITERACION) {
    TP_ELEMT_GRAFO* el = PELEMT_ACTUAL;
    const float dh = DH_ELEM(), ant = el->DH_PASO_ANT;
    el->SECANTE = ITERACION >= PASO_SECANTE && dh != 0.0f && ant != 0.0f &&
                  std::signbit(dh) != std::signbit(ant) && std::fabs(dh) >= FRACCION_SECANTE * std::fabs(ant);
    el->DH_PASO_ANT = dh;
}

// The flow derivative of the current element with respect to its roughness
// at its present head loss, from the resistance F and exponent P of its law
// and the friction factor f and its exponent p at its Reynolds number: under
// a fixed loss F·Q², with F growing as Q^P, the flow moves by
// −Q·(∂F/∂k)/(F·(P + 2)). Only the Colebrook friction depends on the
// roughness here; the other laws this solver offers for roughness groups
// either ignore it or measure it otherwise, and give none. The partial
// derivative of the Colebrook factor at a fixed Reynolds number, from
// 1/√f = −2·log10(k/(3,71·D) + 2,51/(Re·√f)), is
// f^1,5 / (3,71·D·(ln10/4·10^(−0,5/√f) + 1,255/Re)). A derivative that
// leaves out part of that (the way the flow shifts with the Reynolds
// number, or the log's base) makes the Newton step on the group's roughness
// too short or too long by a fixed share, and the group creeps to its value
// instead of reaching it in a few steps.
float DerivadaRugosidad(float q, float F, float P, float f, float p) {
    const bool colebrook = PA1 == 8 || (PA1 == 9 && REY() > CALCFYP::REYNOLDS_TRANSICION);
    if (!colebrook || p == 0.0f || !(f > 0.0f) || !(F > 0.0f)) return 0.0f;
    const float re = REY(), d = DIAM();
    constexpr float LN10_4 = 0.57564627f;
    const float dfdk =
        std::pow(f, 1.5f) / (3.71f * d * (LN10_4 * std::pow(10.0f, -0.5f / std::sqrt(f)) + 1.255f / re));
    const float k = -q * Friccion(dfdk) / (F * (P + 2.0f));
    return std::isfinite(k) ? k : 0.0f;
}

// A pass whose heads leave a pipe of a roughness group off its turbulent
// law (at the first heads, or past a step that overshot, a loss of next to
// nothing along a pipe the balances already send a node's demand through)
// gives the roughness no derivative along it. Where that pipe is the one
// that sets the roughness (the others feed nodes whose demand fixes their
// flow, and whose heads take up any roughness) the group's column of the
// Newton system is empty or a sum of head columns, and the sparse kit finds
// the system singular ("Error en la rutina de cálculo"). Such a pipe takes
// the derivative at the flow the balances give it, on the law that flow
// has; the step it allows the roughness is bounded where the unknowns are
// updated. A pipe without turbulent flow either way keeps none.
void DerivadasRugosidadSinLey() {
    if (NGELESR == 0) return;
    INICIO_BUCLE_MELESR();
    while (HAY_ELEMT_MELESR()) {
        const std::int32_t g = GRMELES();
        if (g < 1 || g > NGELESR || KRUG() != 0.0f) continue;
        const float q = CAUDAL_ACTUAL();
        const float re = 4.0f * DEN * std::fabs(q) / (PI * DIAM() * VIS);
        if (!std::isfinite(re) || !(re > CALCFYP::REYNOLDS_TRANSICION)) continue;
        const float reLey = REY();
        ASIGNA_REY(re);
        float F = 0.0f, P = 0.0f, f = 0.0f, p = 0.0f;
        Ley(F, P, f, p);
        const float k = F > 0.0f ? DerivadaRugosidad(q, F, P, f, p) : 0.0f;
        ASIGNA_REY(reLey);
        ASIGNA_KRUG(k);
    }
}

enum class Derivada { ninguna, diametro, rugosidad };

void ConductanciaKDCalculada(Derivada derivada);

// A pipe-like element in a Newton pass (CALC_KD): KC and P, and the group
// derivative when asked. Without a derivative, the values depend only on the
// element's state and data below, bit for bit: an element found as the last
// pass left it (in a converging run, most of them by the last passes) takes
// them back instead of evaluating its law again.
void ConductanciaKD(Derivada derivada) {
    if (derivada != Derivada::ninguna) {
        ConductanciaKDCalculada(derivada);
        return;
    }
    TP_ELEMT_GRAFO* el = PELEMT_ACTUAL;
    TP_CACHE_KD& c = el->KDC;
    const float entradas[10] = {DH_ELEM(), CAUDAL_ACTUAL(), REY(), KC(), COL(3), COL(9), COL(10), COL(11), COL(12),
                                KS_TES()};
    if (c.GENERACION == GENERACION_LEY && c.TIPO == el->TIPO_ELEMT &&
        std::memcmp(c.ENTRADAS, entradas, sizeof entradas) == 0) {
        ASIGNA_REY(c.REY);
        ASIGNA_KC(c.KC);
        ASIGNA_P(c.P);
        return;
    }
    ConductanciaKDCalculada(derivada);
    c.GENERACION = GENERACION_LEY;
    c.TIPO = el->TIPO_ELEMT;
    std::memcpy(c.ENTRADAS, entradas, sizeof entradas);
    c.REY = REY();
    c.KC = KC();
    c.P = P();
}

void ConductanciaKDCalculada(Derivada derivada) {
    // The diameter derivative is taken at the flow the element's law gives
    // at its present loss (KC·DH, the flow this pass linearises about), not
    // at the flow the last pass left it: a group's bore halves or doubles
    // from one pass to the next, its flow at a given loss changing by a
    // factor of up to 32, and a derivative built on the old flow tells the
    // Newton step that a small widening brings that flow back. The bore then
    // creeps by a fifth per step, past its answer and on until the system
    // breaks down. A roughness moves the flow by a few per cent at most: its
    // derivative keeps the flow the node balances gave, whose direction is
    // the one the network asks of the pipe while the heads are still far off.
    bool turbulento = false, normal = false;
    float F = 0.0f, P = 0.0f, f = 0.0f, p = 0.0f;
    if (REY() >= REYNOLDS_BAJO) {
        normal = Areycp(F, P, f, p);
        if (DH_ELEM() * F == 0.0f) {
            ASIGNA_KC(KcLaminar());
            ASIGNA_P(-1.0f);
        } else {
            ASIGNA_KC(KcTurbulento(F));
            ASIGNA_P(P);
            turbulento = true;
        }
    } else {
        // The Reynolds number is a size: from a reverse flow a signed one
        // would keep the element on the laminar law for good.
        ASIGNA_REY(4.0f * DEN * std::fabs(CAUDAL_ACTUAL()) / (PI * DIAM() * VIS));
        ASIGNA_KC(KcLaminar());
        ASIGNA_P(-1.0f);
    }
    if (derivada == Derivada::ninguna) return;
    const float q = KC() * DH_ELEM();
    // A law off its turbulent branch (the low-Reynolds exit or the laminar
    // conductance) varies as D⁴ and not with the roughness.
    const bool ley = turbulento && normal;
    if (derivada == Derivada::diametro)
        ASIGNA_KDIAM(ley ? 5.0f * q / (DIAM() * (P + 2.0f)) : 4.0f * q / DIAM());
    if (derivada == Derivada::rugosidad)
        ASIGNA_KRUG(ley ? DerivadaRugosidad(CAUDAL_ACTUAL(), F, P, f, p) : 0.0f);
}

float Bomba(float a, float q, bool derivada) {
    const float b = BOMB_B();
    return derivada ? b + 2.0f * a * q : b + a * q;
}

// Hydrants: closed → without regulation, then without regulation → closed
// or regulating, then regulating → without regulation. A closed hydrant has
// no outflow, so its head is that of the pipe it hangs from: it reopens
// only with a pressure above 0 there. Below its elevation its law delivers
// nothing, and reopening it would only close it again at the next pass.
//
// Each pass decides every hydrant on the heads and flows of a system that
// took the others' states as they were. Hydrants that share a pipe's head
// can answer each other's changes for good: one reopens and its neighbour
// closes, which reopens the first... A hydrant closed a third time in one
// calculation shows such a round; from then on each pass changes the
// state of one hydrant only (a reopening and the regulation it may reach
// at once count as one), so each change is solved before the next is
// decided. A calculation without such a round decides as before.
constexpr int kCierresSinVuelta = 2;
std::vector<std::uint8_t> CIERRES_HIDRANTE;
bool UNO_POR_PASE = false;

// Hydrants this pass's transitions put on their regulation.
int REGULADOS_EN_EL_PASE = 0;

int IndiceHidrante() {
    return PNODO_ACTUAL->IP1 - NUMNODOS;
}

// The regulated hydrant under the cursor stands below the head at which it
// leaves its regulation.
bool DejaSuRegulacion() {
    return QDEMHR() != 0.0f && ALTPIEZ_HR() < HHRCAMBIO();
}

// Whether a regulated hydrant is to leave its regulation. Where the hydrants change one per pass, such a
// hydrant asks its demand of a set that cannot give it: a hydrant on its law beside it, holding the set at
// its elevation, shows water running in through it and would close, leaving the set with no head of its own,
// its heads hundreds of metres off, the next regulated hydrant going on its law to close at the pass after,
// and so on for good. The regulated hydrant goes on its law first; the hydrant on its law closes at a later
// pass if it still takes water in.
bool ReguladoBajoSuCambio() {
    INICIO_BUCLE_HIDCREG();
    while (HAY_OTRO_HCREG())
        if (DejaSuRegulacion()) return true;
    return false;
}

// Closes the hydrant on its law under the cursor, counting its closings.
void CierraEnLey() {
    const std::size_t k = static_cast<std::size_t>(IndiceHidrante());
    if (k < CIERRES_HIDRANTE.size() && ++CIERRES_HIDRANTE[k] > kCierresSinVuelta) UNO_POR_PASE = true;
    CAMBIO_HSREG_A_HCERR();
}

// The head a node keeps whatever its neighbours draw: a known head's, or
// the set of a controlling reducing or sustaining valve that holds it.
// False when it keeps none.
bool AlturaFija(const TP_NODO_GRAFO* n, float& h) {
    if (n->TIPO_NODO == 1) {
        h = n->DATOS_ES(1);
        return true;
    }
    TP_ELEMT_GRAFO* const cursor = PELEMT_ACTUAL;
    bool fija = false;
    for (int lado = 0; lado < 2 && !fija; ++lado)
        for (TP_ELEMT_GRAFO* e = lado ? n->P1ER_ELEM_F : n->P1ER_ELEM_I; e && !fija;
             e = lado ? e->SIG_ELEM_F : e->SIG_ELEM_I) {
            PELEMT_ACTUAL = e;
            if (VR_NODO_SUJETO(e) == n && VR_CONTROLANDO()) {
                h = ALREG();
                fija = true;
            }
        }
    PELEMT_ACTUAL = cursor;
    return fija;
}

// Whether the hydrant without a law under the cursor hangs only by pipes
// from nodes that keep a head below its elevation. On its law it would hold
// its node at its elevation, with no slope to temper its flow, and every
// such pipe would run water back out of it into the node it hangs from.
bool SinLeyBajoNodosFijos() {
    const TP_NODO_GRAFO* hidrante = PNODO_ACTUAL;
    const float cota = COTA_HREG();
    bool alguno = false;
    for (int lado = 0; lado < 2; ++lado)
        for (const TP_ELEMT_GRAFO* e = lado ? hidrante->P1ER_ELEM_F : hidrante->P1ER_ELEM_I; e;
             e = lado ? e->SIG_ELEM_F : e->SIG_ELEM_I) {
            if (e->TIPO_ELEMT == 11) continue; // a closed valve brings nothing
            float h = 0.0f;
            if (e->TIPO_ELEMT != 1 || !AlturaFija(lado ? e->NODO_I : e->NODO_F, h) || !(h < cota))
                return false;
            alguno = true;
        }
    return alguno;
}

// A regulated hydrant without a law leaving its regulation, hung only from
// nodes held below its elevation (a reducing valve's outlet), would on its
// law drive water back out of itself, many times its demand, into the
// held node, and the heads around would swing for good. Its law gives
// nothing below its elevation: it closes instead, to reopen if a later
// pass brings its pipes above its elevation.
void CierraSinLey() {
    TP_NODO_GRAFO* hidrante = PNODO_ACTUAL;
    CAMBIO_HCREG_A_HSREG();
    TP_NODO_GRAFO* anterior = PNODO_ACTUAL;
    PNODO_ACTUAL = hidrante;
    CierraEnLey();
    PNODO_ACTUAL = anterior;
}

void TransicionesHidrantes(std::int32_t ITERACION) {
    if (ITERACION <= 1) {
        CIERRES_HIDRANTE.assign(static_cast<std::size_t>(std::max(0, NTHIDREG)) + 1, 0);
        UNO_POR_PASE = false;
    }
    REGULADOS_EN_EL_PASE = 0;
    int permitidos = UNO_POR_PASE ? 1 : std::numeric_limits<int>::max();
    int reabierto = 0; // the hydrant this pass reopened, whose regulation comes with it
    const bool cierreEspera = UNO_POR_PASE && ReguladoBajoSuCambio();
    INICIO_BUCLE_HIDCERR();
    while (HAY_OTRO_HIDCERR())
        if (ALTPIEZ_HR() > COTA_HREG() && permitidos > 0) {
            --permitidos;
            reabierto = IndiceHidrante();
            CAMBIO_HCERR_A_HSREG();
        }
    INICIO_BUCLE_HIDSREG();
    while (HAY_OTRO_HSREG()) {
        // Without a law the hydrant's row holds its head at its elevation,
        // to the rounding of the head: its flow says whether it has the
        // pressure to deliver its demand.
        const bool bajo = HIDRANTE_SIN_LEY() ? CAUDHR_ANT() < QDEMHR() : ALTPIEZ_HR() < HHRCAMBIO();
        const bool cierra = bajo && CAUDHR_ANT() < 0.0f && !cierreEspera;
        const bool cambia = !bajo || cierra;
        const bool puede = !cambia || IndiceHidrante() == reabierto || permitidos > 0;
        if (!cambia || !puede) {
            ASIGNA_INVKC_HREG();
            ASIGNA_INVKD_HREG();
            continue;
        }
        if (IndiceHidrante() != reabierto) --permitidos;
        if (cierra) {
            CierraEnLey();
        } else {
            ++REGULADOS_EN_EL_PASE;
            CAMBIO_HSREG_A_HCREG();
        }
    }
    INICIO_BUCLE_HIDCREG();
    while (HAY_OTRO_HCREG())
        if (DejaSuRegulacion() && permitidos > 0) {
            --permitidos;
            if (HIDRANTE_SIN_LEY() && SinLeyBajoNodosFijos())
                CierraSinLey();
            else
                CAMBIO_HCREG_A_HSREG();
        }
}

} // namespace

std::vector<TP_NODO_GRAFO*> HIDRANTES_REGULADOS() {
    std::vector<TP_NODO_GRAFO*> r;
    INICIO_BUCLE_HIDCREG();
    while (HAY_OTRO_HCREG())
        r.push_back(PNODO_ACTUAL);
    return r;
}

// A hydrant went on its regulation because, holding its node at its
// elevation, it took more than its demand: the set around it had water to
// spare at that head. When that left the set without a reference head (a
// flow-limiting valve fixing what comes in, every other hydrant regulated
// or closed), the spare water can only go to the set's closed hydrants,
// whose heads were judged on the set held at an elevation it is to rise
// from. Putting every regulated hydrant of the set back on its law instead
// starts the set again from the bottom, and the transitions climb back to
// the same state, pass after pass. So the set keeps its regulated hydrants
// and one closed hydrant reopens on its law, taking what is left or closing
// again: the one nearest to its elevation, whose pressure the rising heads
// reach first. Several reopened at once, each holding its node at its own
// elevation, pass the water from the higher one back to the lower through
// the pipes between them, and close and reopen each other for good. False
// when the set has no closed hydrant.
bool SOBRANTE_A_LOS_CERRADOS(const std::vector<TP_NODO_GRAFO*>& regulados) {
    if (REGULADOS_EN_EL_PASE == 0) return false;
    TP_NODO_GRAFO* cerrado = nullptr;
    float margen = 0.0f;
    INICIO_BUCLE_HIDCERR();
    while (HAY_OTRO_HIDCERR())
        if (PNODO_ACTUAL->AISLADO && (!cerrado || ALTPIEZ_HR() - COTA_HREG() > margen)) {
            cerrado = PNODO_ACTUAL;
            margen = ALTPIEZ_HR() - COTA_HREG();
        }
    if (!cerrado) return false;
    for (TP_NODO_GRAFO* n : regulados) {
        if (!n->AISLADO) continue;
        bool enLey = false;
        INICIO_BUCLE_HIDSREG();
        while (!enLey && HAY_OTRO_HSREG())
            enLey = PNODO_ACTUAL == n;
        if (!enLey) continue;
        PNODO_ACTUAL = n;
        CAMBIO_HSREG_A_HCREG();
    }
    PNODO_ACTUAL = cerrado;
    CAMBIO_HCERR_A_HSREG();
    return true;
}

bool LEY_RAMA(float& KC, float& P) {
    // Pipes, open check valves and roughness group elements, on the
    // conductance at their own flow. On the conductance at its loss (which
    // a diameter group element keeps) a branch row's residual moves with
    // the loss, the flow and the group's value only 1/(P + 2) as much as
    // the row's Newton entries say: a roughness group took each step about
    // half way to its value, pass after pass.
    const auto tipo = PELEMT_ACTUAL->TIPO_ELEMT;
    const float q = CAUDAL_ACTUAL();
    if ((tipo != 1 && tipo != 12 && tipo != 15) || q == 0.0f) return false;
    const float re = REY();
    ASIGNA_REY(4.0f * DEN * std::fabs(q) / (PI * DIAM() * VIS));
    float F = 0.0f, f = 0.0f, p = 0.0f;
    const bool hay = REY() >= REYNOLDS_BAJO;
    if (hay) Ley(F, P, f, p);
    ASIGNA_REY(re);
    if (!hay || !(F > 0.0f)) return false;
    // A roughness group element whose conductance at its own flow lies more
    // than a factor of 10 from the one at its loss (the early passes, its
    // flow still far from the one its end heads give) keeps the one at its
    // loss: at its own flow, a flow of a fraction of the law's took a step of
    // many times itself, and each next one overshot further, until the
    // system could not be solved.
    const float kc = 1.0f / (F * std::fabs(q));
    const float kcPerdida = std::fabs(GLOBAL2::KC());
    if (tipo == 15 && !(kc <= 10.0f * kcPerdida && 10.0f * kc >= kcPerdida)) return false;
    KC = kc;
    CuerdaHaciaElSalto(q, F, P);
    return true;
}

void AREYCP(float& F, float& P) {
    float f = 0.0f, p = 0.0f;
    Areycp(F, P, f, p);
}

void AREYCPDIAM(float& F, float& P, float& KDIAM0) {
    float f = 0.0f, p = 0.0f;
    if (Areycp(F, P, f, p))
        KDIAM0 = 5.0f * CAUDAL_ACTUAL() / (DIAM() * (P + 2.0f));
    else
        KDIAM0 = 4.0f * CAUDAL_ACTUAL() / DIAM();
}

void AREYCPRUG(float& F, float& P, float& KRUG0) {
    float f = 0.0f, p = 0.0f;
    KRUG0 = 0.0f;
    if (Areycp(F, P, f, p)) KRUG0 = DerivadaRugosidad(CAUDAL_ACTUAL(), F, P, f, p);
}

// A pipe at the jump carries the flow of the transition Reynolds number under
// any loss between its two laws' losses there: its flow does not follow its
// loss, yet its Newton row (exponent 0) lets it follow by half, so that the
// loss can move by up to the head tolerance in the last pass while the flow,
// taken from the conductance of the pass before, moves with it by the same
// share. A pipe of small loss then ends a few per cent off the jump, on no
// law, while its lawful state differs from the answer only in that flow,
// by less than the residual the balances are solved to. Its flow is put
// back on the jump; a pipe whose final loss left the band keeps the flow it
// has, and the check judges it.
void FLUJO_EN_EL_SALTO() {
    if (PA1 != 3 && PA1 != 9) return;
    auto alSalto = [] {
        if (ES_BR() || !CALCFYP::SALTA_EN_TRANSICION() || REY() != CALCFYP::REYNOLDS_TRANSICION) return;
        const float dh = DH_ELEM();
        if (dh == 0.0f || !EntreLeyesEnSalto(std::fabs(dh))) return;
        ASIGNA_CAUDAL_ACTUAL(std::copysign(CaudalTransicion(), dh));
    };
    INICIO_BUCLE_PASSP();
    while (HAY_ELEMT_PASSP())
        alSalto();
    INICIO_BUCLE_MELESD();
    while (HAY_ELEMT_MELESD())
        alSalto();
    INICIO_BUCLE_MELESR();
    while (HAY_ELEMT_MELESR())
        alSalto();
    INICIO_BUCLE_VANTIRR();
    while (HAY_VANTIRR())
        if (DH_ELEM() > 0.0f) alSalto();
}

void CALC_KC_INI() {
    NBR0 = NBR;
    INICIO_BUCLE_PASSP();
    while (HAY_ELEMT_PASSP())
        InicialTubo(true);
    INICIO_BUCLE_MELESD();
    while (HAY_ELEMT_MELESD())
        InicialTubo(false);
    INICIO_BUCLE_MELESR();
    while (HAY_ELEMT_MELESR())
        InicialTubo(false);
    INICIO_BUCLE_VANTIRR();
    while (HAY_VANTIRR()) {
        if (DH_ELEM() >= 0.0f)
            InicialTubo(false);
        else
            Cerrado(false);
    }
    INICIO_BUCLE_BOMBAS();
    while (HAY_BOMBAS()) {
        if (ES_BOMBA_CERRADA()) {
            Cerrado(false);
            continue;
        }
        const float a = BOMB_A(), b = BOMB_B(), c = BOMB_C();
        float q;
        if (TIPOINICIO == 1) {
            ASIGNA_REY(VALINICIO);
            q = PI * VALINICIO * DIAM() * VIS / (4.0f * DEN);
        } else {
            if (a != 0.0f) {
                q = (-b - std::sqrt(std::fabs(b * b - 4.0f * a * c))) / (4.0f * a);
            } else {
                // A straight curve: half the flow at which its head gain falls to zero.
                q = b < 0.0f ? -c / (2.0f * b) : 0.0f;
            }
            ASIGNA_REY(DIAM() > 0.0f ? 4.0f * DEN * q / (PI * DIAM() * VIS) : 0.0f);
        }
        ASIGNA_CAUDAL_ACTUAL(q);
        ASIGNA_KC(b + a * q);
    }
    NVALVPAS = 0;
    for (const ListaValvulas& l : LISTAS_VALVULAS) {
        auto inicio = l.inicio;
        auto hay = l.hay;
        inicio();
        while (hay()) {
            ASIGNA_KC(0.0f);
            if (VR_PASIVA()) {
                NVALVPAS += 1;
                ASIGNA_CAUDAL_ACTUAL(CaudalInicial());
            }
        }
    }
    INICIO_BUCLE_VCERR();
    while (HAY_ELEMT_VCERR())
        Cerrado(false);
    INICIO_BUCLE_HIDSREG();
    while (HAY_OTRO_HSREG())
        ASIGNA_INVKC_HREG();

    if (ITERDAT) {
        RELOJ::PARAR_RELOJ(1);
        if (NBR0 > 0)
            Registro("SE DESENSAMBLAN LAS ECUACIONES DE COMPORTAMIENTO DE LAS BOMBAS DESDE br=", 1,
                     " HASTA br=", NBR0);
        if (NBR > NBR0)
            Registro("SE DESENSAMBLAN LAS ECUACIONES DE COMPORTAMIENTO DE LOS ELEMENTOS DE BAJA RESISTENCIA "
                     "DESDE br=",
                     NBR0 + 1, " HASTA br=", NBR);
        RELOJ::REACTIVAR_RELOJ(1);
    }
}

void CALC_KC() {
    if (CALCULAR_TES) CALCFYP::CALCULO_KS_TES();
    NBR0 = NBR;
    INICIO_BUCLE_PASSP();
    while (HAY_ELEMT_PASSP()) {
        ConductanciaKC();
        if (std::fabs(DH_ELEM()) < ALTURA_BAJA && !ES_BR()) {
            ASIGNA_CAUDAL_ACTUAL(0.0f);
            ASIGNA_BR2();
        }
    }
    INICIO_BUCLE_MELESD();
    while (HAY_ELEMT_MELESD())
        ConductanciaKC();
    INICIO_BUCLE_MELESR();
    while (HAY_ELEMT_MELESR())
        ConductanciaKC();
    INICIO_BUCLE_VANTIRR();
    while (HAY_VANTIRR()) {
        if (DH_ELEM() < 0.0f)
            Cerrado(false);
        else
            ConductanciaKC();
    }
    INICIO_BUCLE_BOMBAS();
    while (HAY_BOMBAS()) {
        if (ES_BOMBA_CERRADA() || ES_BOMBA_QNEG()) {
            Cerrado(false);
            continue;
        }
        const float a = CALCULAR_TES ? BOMB_A() - KS_TES() : BOMB_A();
        ASIGNA_KC(Bomba(a, CAUDAL_ACTUAL(), false));
    }
    Valvulas();
    INICIO_BUCLE_VCERR();
    while (HAY_ELEMT_VCERR())
        Cerrado(false);
    INICIO_BUCLE_HIDSREG();
    while (HAY_OTRO_HSREG())
        ASIGNA_INVKC_HREG();
    LogRamasCaudalNulo();
}

void CALC_KD(std::int32_t ITERACION) {
    if (CALCULAR_TES) CALCFYP::CALCULO_KS_TES();
    NBR0 = NBR;
    INICIO_BUCLE_PASSP();
    while (HAY_ELEMT_PASSP()) {
        MarcaSecante(ITERACION);
        ConductanciaKD(Derivada::ninguna);
        if (std::fabs(DH_ELEM()) < ALTURA_BAJA && !ES_BR()) {
            ASIGNA_CAUDAL_ACTUAL(0.0f);
            ASIGNA_P(-1.0f);
            ASIGNA_BR2();
        }
    }
    INICIO_BUCLE_MELESD();
    while (HAY_ELEMT_MELESD())
        ConductanciaKD(Derivada::diametro);
    INICIO_BUCLE_MELESR();
    while (HAY_ELEMT_MELESR())
        ConductanciaKD(Derivada::rugosidad);
    DerivadasRugosidadSinLey();
    INICIO_BUCLE_VANTIRR();
    while (HAY_VANTIRR()) {
        MarcaSecante(ITERACION);
        if (DH_ELEM() < 0.0f) {
            Cerrado(false);
            ASIGNA_P(-1.0f);
        } else {
            ConductanciaKD(Derivada::ninguna);
        }
    }

    CAMBIO_BOMBA = false;
    INICIO_BUCLE_BOMBAS();
    while (HAY_BOMBAS()) {
        if (ES_BOMBA_CERRADA()) {
            ASIGNA_CAUDAL_ACTUAL(0.0f);
            ASIGNA_KC(0.0f);
            ASIGNA_KD(0.0f);
            continue;
        }
        const float a = BOMB_A() - KS_TES();
        const float b = BOMB_B();
        // A flow a rounding's size below zero is a pump at rest (against
        // its shut-off head, every outlet closed), not one driven backwards:
        // closing it would cut off everything it alone feeds.
        const float q = CAUDAL_ACTUAL() < 0.0f && CAUDAL_ACTUAL() >= -kBombaEnReposo ? 0.0f : CAUDAL_ACTUAL();
        if (q > 0.0f || (q < 0.0f && ITERACION <= 3)) {
            ASIGNA_KC(Bomba(a, q, false));
            ASIGNA_KD(Bomba(a, q, true));
        } else if (q < 0.0f) {
            CERRAR_BOMBA_QNEG();
            CAMBIO_BOMBA = true;
        } else if (q == 0.0f && ES_BOMBA_QNEG()) {
            // Reopening: the forward flow at which the curve's gain equals
            // the present head rise.
            const float c = BOMB_C();
            float qn = 0.0f;
            bool hay = false;
            if (a != 0.0f) {
                const float disc = b * b - 4.0f * a * (DH_ELEM() + c);
                if (disc >= 0.0f) {
                    qn = (-b - std::sqrt(disc)) / (2.0f * a);
                    hay = true;
                }
            } else if (b < 0.0f) {
                qn = -(DH_ELEM() + c) / b; // the straight curve's limit
                hay = true;
            }
            if (hay && qn > 0.0f) {
                ASIGNA_CAUDAL_ACTUAL(qn);
                ASIGNA_KC(Bomba(a, qn, false));
                ASIGNA_KD(Bomba(a, qn, true));
                ABRIR_BOMBA_QNEG();
                CAMBIO_BOMBA = true;
            }
        } else if (q == 0.0f) {
            ASIGNA_KC(b);
            ASIGNA_KD(b);
        }
    }

    Valvulas();
    INICIO_BUCLE_VCERR();
    while (HAY_ELEMT_VCERR())
        Cerrado(true);

    TransicionesHidrantes(ITERACION);

    LogRamasCaudalNulo();
}

} // namespace solver::CALC_KCD
