#include "vorsol16.h"

#include "aislados.h"
#include "calc_kcd.h"
#include "calc_kcd_cr.h"
#include "caudruta.h"
#include "compres.h"
#include "errores.h"
#include "fichiter.h"
#include "fin.h"
#include "funciones.h"
#include "global2.h"
#include "incog.h"
#include "matriz3.h"
#include "perdidas.h"
#include "reloj.h"
#include "vareg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace solver {

namespace {

namespace G = GLOBAL2;

// After a failed solution: looks for a set of nodes without reference head.
// (In a Newton iteration that put a hydrant on its regulation, a set with
// closed hydrants keeps its regulated ones and reopens those instead: see
// CALC_KCD::SOBRANTE_A_LOS_CERRADOS.)
// True when regulated hydrants in it were converted or a closed valve that
// feeds it was given back its head at rest, or when no such set
// exists but controlling valves left a head free and became passive, or, in
// a Newton iteration, hydrants without regulation whose law had no slope took
// the state their flow shows, and the system is to be solved again; false
// when the run ends, with the kit's flag standing, -24, or -28 naming a node
// that only laterals can feed at the current heads.
bool RepiteTrasFallo(std::int32_t& MS, std::int32_t& INFMS, bool primera) {
    const std::vector<G::TP_NODO_GRAFO*> regulados =
        primera ? std::vector<G::TP_NODO_GRAFO*>{} : CALC_KCD::HIDRANTES_REGULADOS();
    if (!NODOS_AISLADOS::HAY_NODOS_AISLADOS()) {
        if (!NODOS_AISLADOS::PASIVIZAR_VALVULAS_INDETERMINADAS()) {
            std::int32_t nodo = 0;
            if (NODOS_AISLADOS::NODO_SOLO_LATERALES(nodo)) {
                MS = estado::NODO_SOLO_LATERALES;
                INFMS = nodo;
                return false;
            }
            if (primera || !NODOS_AISLADOS::SUJETAR_HIDRANTES_SIN_PENDIENTE()) return false;
            MS = 0;
            MATRIZ3::LIBERAR_INCOG();
            return true;
        }
        // The valve's state changed: the first system holds its set head on
        // its right-hand side and is built again; an iteration relaxes as
        // after any valve change.
        VALVREG::CAMBIO_VALV = true;
        MS = 0;
        MATRIZ3::LIBERAR_INCOG();
        if (primera) MATRIZ3::CREAR_MATRICES_CON_DATOS_KC();
        return true;
    }
    if (!NODOS_AISLADOS::HAY_CONV_HIDREG) {
        MS = estado::NODOS_AISLADOS;
        return false;
    }
    if (!primera) CALC_KCD::SOBRANTE_A_LOS_CERRADOS(regulados);
    MS = 0;
    MATRIZ3::LIBERAR_INCOG();
    return true;
}

// Each conversion moves at least one hydrant for good, each repetition for
// the valves makes one passive and each one for hydrants without slope moves
// at least one of them, so the repetitions are about as many as the hydrants
// and valves; the cap is a guard against two mends undoing each other.
bool SinRepeticiones(std::int32_t vuelta, std::int32_t& MS) {
    if (vuelta <= G::NTHIDREG + G::NUMVALV + 1) return false;
    MS = estado::ENTRADA_NO_VALIDA;
    return true;
}

// After the unknowns took a solution: a NaN or an infinity among them ends
// the run as a failure of its own (the status of values the solver cannot
// take). Iterating on it would only reach the iteration limit, since no error
// measure passes a NaN, with advice that cannot help. INFMS: 1 for the first
// solution, 2 for a Newton iteration, as for the drip laterals.
bool IncognitaNoFinita(std::int32_t& MS, std::int32_t& INFMS, std::int32_t fase) {
    if (!ACTUALIZAR_INCOGNITAS::INCOGNITA_NO_FINITA) return false;
    MS = estado::ENTRADA_NO_VALIDA;
    INFMS = fase;
    return true;
}

// A flow that no head difference drives: a loop of pipe branches to a node
// that draws nothing, carrying what an early iteration left in it. Its
// pipes lose next to nothing and the heads have settled, while each Newton
// step only shrinks such a flow, by about half (the law's derivative
// vanishes at no flow): the heads and the node balances, which the
// convergence test weighs, let the call end with the water still going
// round. At an answer that has converged, a pipe branch of negligible loss
// whose flow its own law would have lose more, or a passive valve of
// negligible loss carrying more than its law gives it (a valve closing
// such a loop), beyond the tolerances an answer is judged to, means the
// answer is not one. The first time in a call every pipe branch of
// negligible loss restarts from no flow, as a pipe does when it becomes a
// branch, and so does every such valve; the next solution gives each the
// flow the node balances and the laws ask of it. True when the answer is
// not one. With `enMarcha` (a call where only pipe branches' flows still
// move) a valve passing water back is left to the valve state rules, which
// judge it once the call has converged.
bool CaudalesSinPerdidaFueraDeLey(bool& reiniciados, bool enMarcha) {
    // The flow tolerance: the mean flow's share the residual test allows,
    // and under "En caudales" the flows' own.
    float suma = 0.0f;
    std::int32_t cuenta = 0;
    G::INICIO_BUCLE_ELEMT();
    while (G::HAY_ELEMT()) {
        suma += std::fabs(G::CAUDAL_ACTUAL());
        ++cuenta;
    }
    const float tolQ = (cuenta > 0 ? G::TOL * suma / static_cast<float>(cuenta) : 0.0f) +
                       (G::TIPOERROR == 1 ? 0.0f : G::TOLCAUD * suma);
    const float tolH = G::TIPOERROR == 1 ? G::TOLH : 0.0f;
    auto holgura = [&](float h1, float h2) {
        return tolH + 4.0f * std::numeric_limits<float>::epsilon() * (std::fabs(h1) + std::fabs(h2)) + 1e-6f;
    };
    // The loss a law K·|Q|^n gives at the least flow within the tolerance,
    // from its loss at the flow itself.
    auto menor = [&](float perdida, float q, float n) {
        const float a = std::fabs(q), b = std::max(0.0f, a - tolQ);
        return a > 0.0f ? perdida * std::pow(b / a, n) : 0.0f;
    };
    auto sinPerdida = [] {
        const auto tipo = G::TIPO_ELEMT();
        return (tipo == 1 || tipo == 12) && std::fabs(G::DH_ELEM()) < CALC_KCD::ALTURA_BAJA;
    };
    bool fuera = false;
    G::INICIO_BUCLE_BR();
    while (!fuera && G::HAY_ELEMT_BR()) {
        const float q = G::CAUDAL_ACTUAL();
        float kc = 0.0f, p = 0.0f;
        if (!sinPerdida() || q == 0.0f || !CALC_KCD::LEY_RAMA(kc, p)) continue;
        const float dh = std::fabs(G::DH_ELEM());
        fuera = menor(std::fabs(q) / kc, q, 2.0f + p) >
                dh + CALC_KCD::ALTURA_BAJA + holgura(G::ALT_PIEZ_NI(), G::ALT_PIEZ_NF());
    }
    std::vector<G::TP_ELEMT_GRAFO*> valvulas;
    for (G::TP_ELEMT_GRAFO* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
        for (G::TP_ELEMT_GRAFO* e = cabeza->P3; e; e = e->P3) {
            G::PELEMT_ACTUAL = e;
            if (!G::VR_PASIVA()) continue;
            const float h1 = G::ALT_PIEZ_NI(), h2 = G::ALT_PIEZ_NF();
            const float dh = std::fabs(h1 - h2), q = G::CAUDAL_ACTUAL();
            if (!(dh < CALC_KCD::ALTURA_BAJA) || q == 0.0f || (enMarcha && q < 0.0f)) continue;
            // At no flow its row keeps only its end heads: between two
            // known heads it would hold no unknown at all.
            G::PNODO_ACTUAL = e->NODO_I;
            const bool libre = !G::ES_AC() && !G::ES_DC();
            G::PNODO_ACTUAL = e->NODO_F;
            if (!libre && (G::ES_AC() || G::ES_DC())) continue;
            const float K = G::CALCULAR_TES ? G::KDV() + G::KS_TES() : G::KDV();
            if (menor(K * q * q, q, 2.0f) > dh + holgura(h1, h2)) valvulas.push_back(e);
        }
    fuera = fuera || !valvulas.empty();
    if (!fuera || reiniciados) return fuera;
    reiniciados = true;
    G::INICIO_BUCLE_BR();
    while (G::HAY_ELEMT_BR())
        if (sinPerdida()) {
            G::ASIGNA_CAUDAL_ACTUAL(0.0f);
            G::ASIGNA_P(-1.0f);
        }
    for (G::TP_ELEMT_GRAFO* e : valvulas) {
        G::PELEMT_ACTUAL = e;
        G::ASIGNA_CAUDAL_ACTUAL(0.0f);
    }
    return true;
}

// The other first states of a cold start. Every sustaining valve starts
// passive, and the first system, whose conductances take every pipe at the
// start velocity, may send water back through one that stands between two
// sources or in a loop: in a network that draws little, that flow still
// runs back, halved at each step, when the valve rules first judge it, and
// closing the valve then, with a pump or a loop behind it, leaves a side
// without reference head or sets the valves cycling to the iteration limit.
// A cold start that ends so is made again, first with each such valve that
// may close starting closed (the first system solved with it closed; a
// valve whose water runs forward in the answer opens by its rules), then,
// where that finds no answer either, with each such valve held open for the
// call, passive, while the water the start left in it dies away. `Nota`:
// the start as it has always been, which only notes whether there is such
// a valve.
// A reducing valve controlling in the first system may pass water back the
// same way, where a loop through another valve and a pipe joins its outlet
// to its inlet: it holds its outlet at its set while the water goes round
// and back through it, and the iterations, the valves changing state one
// after another, swing the heads to kilometres and reach the limit. In a
// call that allows it (REDUCTORAS_AL_REVES: the caller has no other answer
// to fall back on), where neither start for the sustaining valves finds an
// answer (or there is no such sustaining valve), the start is made with
// each such reducing valve closed (`CierraReductoras`; its rules open it
// where its outlet falls below its set).
// A reducing valve controlling in the first system whose water runs back
// up to an inlet above every known head and set (see TechoDelArranque) is
// a pump of hundreds or thousands of metres: the passive valve beside the
// node it held, taken at its start flow, passed tens of times its law's
// flow into that node, and the controlling valve sent all of it back up
// its inlet side's pipes. From such heads the first examination of the
// valves threw them round their states until the system had no answer or
// the iteration limit came. A start that fails so is made again with each
// such valve closed (`CierraElevadas`): the first system then has no pump,
// and its heads stay among the sources'.
enum class AlReves { Nota, Cierra, Abierta, CierraReductoras, CierraElevadas };
// A flow a rounding's size either side of zero, which is no flow back.
constexpr float kCaudalNulo = 1e-12f; // m³/s
AlReves TratoAlReves = AlReves::Nota;
// Whether the first system of the call sent water back through a passive
// sustaining valve that may close, or through a controlling reducing valve
// that may close: only then are the other first states another start.
bool HabiaAlReves = false, HabiaReductoraAlReves = false;
// Whether it lifted water through a controlling reducing valve above every
// known head and set.
bool HabiaReductoraElevada = false;
// A cold start that reached the iteration limit is made again with the
// valves waiting for the hydrants: no valve is judged on the heads of an
// iteration in which a hydrant changed state. Behind a flow-limiting valve
// that takes less than its hydrants ask, those closing and reopening send
// the heads behind it far above its inlet for an iteration (its flow is
// fixed, and the water has nowhere else to go): judged there, the valve
// opens, its sector fills, the valve limits again, the hydrants close
// again, and the start goes round that for good. A warm start, whose first
// iterations judge no valve, lets the hydrants settle and finds the answer.
bool EsperanHidrantes = false;
// The valves the current start closed or holds open.
std::vector<G::TP_ELEMT_GRAFO*> TratadasAlReves;

// The highest head a node may take in the first system without a valve
// lifting it there: the highest known head or set held by a controlling
// valve. With pumps, none.
float TechoDelArranque() {
    if (G::NBOMBAS > 0) return std::numeric_limits<float>::infinity();
    float techo = -std::numeric_limits<float>::infinity();
    for (G::TP_NODO_GRAFO* cabeza : {G::PAC, G::PDC})
        for (G::TP_NODO_GRAFO* n = cabeza->P2; n; n = n->P2)
            techo = std::max(techo, n->DATOS_ES(1));
    for (G::TP_ELEMT_GRAFO* cabeza : {G::PVAREP, G::PVASOP})
        for (G::TP_ELEMT_GRAFO* v = cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            if (G::VR_CONTROLANDO()) techo = std::max(techo, G::ALREG());
        }
    return techo;
}

// Every passive sustaining valve that may close and whose flow in the first
// system runs back (a flow of -0 included: a valve at rest before closed
// outlets counts as well) is noted, and closed or held open as the start
// asks; so is every controlling reducing valve that may close and whose
// flow runs back (a true reverse flow), closed where the start asks, and
// where its inlet stands above every known head and set, closed where the
// start asks for those. True when one was closed: the first system is to be
// solved again.
bool SostenedorasAlReves() {
    bool hay = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVASOP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!G::VR_PASIVA() || !G::PUEDE_CERRAR() || !std::signbit(G::CAUDAL_ACTUAL())) continue;
        hay = true;
        if (TratoAlReves == AlReves::Cierra) G::CERRAR_VSP();
        if (TratoAlReves == AlReves::Abierta) G::PERMITIR_CERRAR(false);
        if (TratoAlReves != AlReves::Nota) TratadasAlReves.push_back(v);
    }
    bool reductora = false, elevada = false, cerrada = false;
    float techo = 0.0f;
    for (G::TP_ELEMT_GRAFO* v = G::PVAREP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!G::VR_CONTROLANDO() || !G::PUEDE_CERRAR() || !(G::CAUDAL_ACTUAL() < -kCaudalNulo)) continue;
        if (!reductora) techo = TechoDelArranque();
        reductora = true;
        G::PELEMT_ACTUAL = v;
        const bool eleva = G::ALT_PIEZ_NI() > techo;
        elevada = elevada || eleva;
        if (TratoAlReves == AlReves::CierraReductoras || (eleva && TratoAlReves == AlReves::CierraElevadas)) {
            G::CERRAR_VRP();
            cerrada = true;
        }
    }
    G::PELEMT_ACTUAL = nullptr;
    HabiaAlReves = HabiaAlReves || hay;
    HabiaReductoraAlReves = HabiaReductoraAlReves || reductora;
    HabiaReductoraElevada = HabiaReductoraElevada || elevada;
    return (hay && TratoAlReves == AlReves::Cierra) || cerrada;
}

// At a converged answer of the other first states. A valve that started
// closed and is still closed with nothing across it (its ends at one head
// within the head tolerance, its inlet above its set) is at rest, where a
// passive valve is on its law too: it is given back the state the cold
// start gives a valve at rest, passive, since it was closed only to keep
// the first system's backward water from it. A valve held open that ends
// passing water back, or with its inlet below its set, is not on its law:
// false, this start has no answer.
bool SostenedorasAlRevesEnSuLey() {
    bool bien = true;
    for (G::TP_ELEMT_GRAFO* v : TratadasAlReves) {
        G::PELEMT_ACTUAL = v;
        const float h1 = G::ALT_PIEZ_NI(), h2 = G::ALT_PIEZ_NF(), q = G::CAUDAL_ACTUAL();
        if (TratoAlReves == AlReves::Cierra && G::VR_CERRADA() && q == 0.0f &&
            std::fabs(h1 - h2) <= G::TOLH && h1 > G::ALREG())
            G::PASIVIZAR_VSP(h1);
        if (TratoAlReves == AlReves::Abierta && G::VR_PASIVA() &&
            (q < -kCaudalNulo || h1 < G::ALREG() - G::TOLH))
            bien = false;
    }
    G::PELEMT_ACTUAL = nullptr;
    return bien;
}

void RegistraLiberadores() {
    TERMINAR::AL_SALIR(&MATRIZ3::LIBERAR_MATRICES);
    TERMINAR::AL_SALIR(&ERRORES::LIBERAR_ANTERIORES);
    TERMINAR::AL_SALIR(&fichiter::CierraLog);
}

// Steps after the graph is built. True when the run reached its end (statuses
// 0, -23 and -34), false on an early exit.
bool Calcula(std::int32_t& ITERACION, std::int32_t& MS, std::int32_t& INFMS) {
    ERRORES::INICIALIZA_VARIABLES();
    if (G::ITERDAT) {
        RELOJ::PARAR_RELOJ(1);
        fichiter::AbreLog();
        RELOJ::REACTIVAR_RELOJ(1);
    }
    NODOS_AISLADOS::COMPROBAR_CIERRES_VAREG();
    ITERACION = 0;
    // An iteration limit below 1 computes nothing that could be judged.
    if (G::MNI < 1) {
        MS = estado::SIN_CONVERGENCIA;
        return true;
    }
    PERDIDAS::CALCULO_PERDIDAS();
    if (G::CALCULO_INICIAL)
        CALC_KCD::CALC_KC_INI();
    else
        CALC_KCD::CALC_KC();
    CALC_KCD::INICIALIZA_CONSUMO_EN_RUTA(MS);
    if (MS < 0) {
        INFMS = 1;
        return false;
    }
    CAUDRUTA::RESUELVE_ELEMCR1(MS);
    if (MS < 0) {
        MS = estado::LATERAL_SOLUCION;
        INFMS = 1;
        return false;
    }
    // A valve starting in control whose other side would keep no head of
    // its own starts passive: its first system is singular, and rounding
    // can hide that from the factorisation, which then gives heads and
    // flows of any size.
    NODOS_AISLADOS::PASIVIZAR_VALVULAS_INDETERMINADAS();
    // The first linear system, its heads and the losses and flows they give.
    auto primerSistema = [&] {
        MATRIZ3::CREAR_MATRICES_CON_DATOS_KC();
        for (std::int32_t vuelta = 0;; ++vuelta) {
            if (SinRepeticiones(vuelta, MS)) return false;
            MATRIZ3::RESUELVE_SISTEMA_KC(MS);
            if (MS >= 0) break;
            if (!RepiteTrasFallo(MS, INFMS, true)) return false;
        }
        ACTUALIZAR_INCOGNITAS::GUARDAR_INCOGNITAS();
        if (IncognitaNoFinita(MS, INFMS, 1)) return false;
        PERDIDAS::CALCULO_PERDIDAS();
        CAUDALES::CALCULO_CAUDALES();
        return true;
    };
    if (!primerSistema()) return false;
    if (G::CALCULO_INICIAL && SostenedorasAlReves() && !primerSistema()) return false;

    bool CALCULAR_ITERACION = ITERACION < G::MNI;
    bool reiniciados = false, reiniciadosTubos = false;
    bool hidrantesCambiaron = false;
    while (CALCULAR_ITERACION) {
        ERRORES::GUARDAR_PARA_COMPARAR();
        ++ITERACION;
        // Judged as in the first iterations (not at all) while the hydrants
        // still change state (see EsperanHidrantes).
        const std::int32_t iteracionValvulas =
            EsperanHidrantes && hidrantesCambiaron ? std::min<std::int32_t>(ITERACION, 3) : ITERACION;
        VALVREG::ACVALV(iteracionValvulas);
        const std::int64_t cambiosHidrantes = G::CAMBIOS_HIDRANTES;
        CALC_KCD::CALC_KD(ITERACION);
        for (std::int32_t vuelta = 0;; ++vuelta) {
            if (SinRepeticiones(vuelta, MS)) return false;
            CALC_KCD::REINICIALIZA_CONSUMO_EN_RUTA(MS);
            if (MS < 0) {
                INFMS = 2;
                return false;
            }
            CAUDRUTA::RESUELVE_ELEMCR2(MS);
            if (MS < 0) {
                MS = estado::LATERAL_SOLUCION;
                INFMS = 2;
                return false;
            }
            MATRIZ3::CALCULAR_MATRICES_KCD();
            MATRIZ3::HALLAR_TI_PRODUCTO();
            MATRIZ3::HALLAR_RESIDUO();
            MATRIZ3::RESUELVE_SISTEMA_KD(MS, ITERACION);
            if (MS >= 0) break;
            if (!RepiteTrasFallo(MS, INFMS, false)) return false;
        }
        hidrantesCambiaron = G::CAMBIOS_HIDRANTES != cambiosHidrantes;
        ACTUALIZAR_INCOGNITAS::RELAJACION_INCOGNITAS(ITERACION);
        if (IncognitaNoFinita(MS, INFMS, 2)) return false;
        PERDIDAS::CALCULO_PERDIDAS();
        CAUDALES::CALCULO_CAUDALES();
        ERRORES::CALCULO_ERRORES();
        if (G::ITERDAT) fichiter::GUARDAR_ITERACION(ITERACION);
        bool convergido = ERRORES::HA_CONVERGIDO(ITERACION);
        if (convergido && VALVREG::REVISA_AL_CONVERGER(iteracionValvulas)) convergido = false;
        if (convergido && VALVREG::CIERRA_PASIVAS_FUERA_DE_LEY()) convergido = false;
        if (convergido && CaudalesSinPerdidaFueraDeLey(reiniciados, false)) convergido = false;
        // Water going round a loop of pipe branches of negligible loss keeps
        // their flows moving (each step halves it) while everything else has
        // settled: they are judged then too, or the call would end once the
        // halving stalls, with the flow its rounding leaves still going round.
        if (ERRORES::SOLO_MUEVEN_RAMAS) CaudalesSinPerdidaFueraDeLey(reiniciadosTubos, true);
        CALCULAR_ITERACION = ITERACION < G::MNI && !convergido;
    }
    // A lateral fed from a junction that still has no pressurised answer at
    // the final heads has no result to give.
    if (CAUDRUTA::SIN_RESPUESTA > 0) {
        MS = estado::LATERAL_SOLUCION;
        INFMS = 2;
        return false;
    }
    if (!ERRORES::HA_CONVERGIDO(ITERACION)) {
        MS = estado::SIN_CONVERGENCIA;
    } else {
        CALC_KCD::FLUJO_EN_EL_SALTO();
        if (!SostenedorasAlRevesEnSuLey()) MS = estado::SIN_CONVERGENCIA;
    }
    FUNCIONES::HALLAR_P_CRUTA();
    RESULTADOS::COMPLETAR_RESULTADOS(MS);
    return true;
}

} // namespace

void OLVIDA_LLAMADAS_ANTERIORES() {
    ERRORES::MAX_RES = 0.0f;
    ERRORES::NODMAXRES = 1;
    ERRORES::MAX_RES_ANT = 1.0f;
    ERRORES::RES_ADIM = 0.0f;
    ERRORES::NO_RES_ADIM = false;
    ERRORES::ERRH = 0.0f;
    ERRORES::NODMAXH = 1;
    ERRORES::ERRCAUD = 0.0f;
    ERRORES::ELMAXQ = 1;
    ERRORES::ERRCADIM = 0.0f;
    ERRORES::NO_ERRCADIM = false;
    ERRORES::INCOGNITAS_SIN_CAMBIO = false;
    VALVREG::CAMBIO_VALV = false;
    G::CAMBIO_BOMBA = false;
    NODOS_AISLADOS::HAY_CONV_HIDREG = false;
    NODOS_AISLADOS::COMPROB_REALIZADA = false;
    MATRIZ3::OLVIDA_LLAMADAS_ANTERIORES();
}

void VORSOL(std::int32_t* PARAM_A, float* PARAM_B, float* NODOS, float* HIDR_REG, float* LOS_TUBOS,
            float* LAS_BOMBAS, float* LAS_VALVULAS, float* LOS_ELESK, float* LOS_MELESD, float* LOS_MELESR,
            float* LOS_CRUTA, float* NODOS_CR, float* ELEM_CR, std::int32_t* SGELESD, std::int32_t* SGELESR,
            float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACION, std::int32_t* MS,
            std::int32_t* INFMS) {
    if (MS == nullptr || INFMS == nullptr) return;
    *MS = 0;
    *INFMS = 0;
    RELOJ::INICIALIZAR_RELOJ(1);
    RegistraLiberadores();
    GLOBAL2::CREA_ESTRUCTURA_DATOS(SGELESD, SGELESR, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS,
                                   LAS_VALVULAS, LOS_ELESK, LOS_MELESD, LOS_MELESR, LOS_CRUTA, NODOS_CR,
                                   ELEM_CR, PSING, *MS, *INFMS);
    if (*MS != 0) {
        TERMINAR::SALIR(*MS, *INFMS);
        return;
    }
    std::int32_t iteracion = 0;
    // A cold start with a sustaining or a reducing valve, or with a
    // flow-limiting valve and hydrants, may be made again (below): the
    // arrays as they came are kept for it.
    const bool guardada =
        GLOBAL2::CALCULO_INICIAL && (GLOBAL2::PVASOP->P3 != nullptr || GLOBAL2::PVAREP->P3 != nullptr ||
                                     (GLOBAL2::PVALIQ->P3 != nullptr && GLOBAL2::NTHIDREG > 0));
    if (guardada) GLOBAL2::GUARDA_ENTRADA();
    TratoAlReves = AlReves::Nota;
    HabiaAlReves = false;
    HabiaReductoraAlReves = false;
    HabiaReductoraElevada = false;
    TratadasAlReves.clear();
    bool alFinal = Calcula(iteracion, *MS, *INFMS);
    // The call made again from its arrays as they came, with the module
    // memory as a library loaded afresh has it. False when the graph cannot
    // be built again.
    auto otraVez = [&](AlReves trato) {
        TERMINAR::SALIR(*MS, *INFMS);
        OLVIDA_LLAMADAS_ANTERIORES();
        *MS = 0;
        *INFMS = 0;
        if (guardada) GLOBAL2::RESTITUYE_ENTRADA();
        RegistraLiberadores();
        GLOBAL2::CREA_ESTRUCTURA_DATOS(SGELESD, SGELESR, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS,
                                       LAS_BOMBAS, LAS_VALVULAS, LOS_ELESK, LOS_MELESD, LOS_MELESR, LOS_CRUTA,
                                       NODOS_CR, ELEM_CR, PSING, *MS, *INFMS);
        if (*MS != 0) return false;
        TratoAlReves = trato;
        TratadasAlReves.clear();
        iteracion = 0;
        alFinal = Calcula(iteracion, *MS, *INFMS);
        TratoAlReves = AlReves::Nota;
        TratadasAlReves.clear();
        return true;
    };
    // A cold start that found no answer, where its first system ran water
    // back through a sustaining valve (or, where the call allows it, a
    // reducing valve), starts again with the other first states. Where none finds an answer, the first start is made once more,
    // so that the call fails as it did, with its status and values.
    if (GLOBAL2::CALCULO_INICIAL && (HabiaAlReves || (HabiaReductoraAlReves && GLOBAL2::REDUCTORAS_AL_REVES)) &&
        (*MS == estado::SIN_CONVERGENCIA || *MS == estado::NODOS_AISLADOS)) {
        const bool sostenedoras = HabiaAlReves,
                   reductoras = HabiaReductoraAlReves && GLOBAL2::REDUCTORAS_AL_REVES;
        bool bien = true;
        for (const AlReves trato : {AlReves::Cierra, AlReves::Abierta, AlReves::CierraReductoras}) {
            if (trato == AlReves::CierraReductoras ? !reductoras : !sostenedoras) continue;
            bien = otraVez(trato);
            if (!bien || *MS == 0) break;
        }
        if (!bien || (*MS != 0 && !otraVez(AlReves::Nota))) {
            TERMINAR::SALIR(*MS, *INFMS);
            return;
        }
    }
    // A cold start with hydrants and regulating valves that still reached
    // the iteration limit is made once more with the valves waiting for the
    // hydrants. Where that finds no answer either, the call fails as the
    // first start did, with its status and values: those were kept before
    // the second start wrote over them, and are given back rather than found
    // by making the first start a third time (a start from the same arrays
    // gives the same values). Only the iterations' file, written as the
    // start goes, asks for the first start to be made again.
    if (GLOBAL2::CALCULO_INICIAL && *MS == estado::SIN_CONVERGENCIA && GLOBAL2::NTHIDREG > 0 &&
        (GLOBAL2::PVASOP->P3 != nullptr || GLOBAL2::PVAREP->P3 != nullptr ||
         GLOBAL2::PVALIQ->P3 != nullptr)) {
        const bool conserva = !GLOBAL2::ITERDAT;
        std::vector<float> fallo;
        const std::int32_t msFallo = *MS, infmsFallo = *INFMS, iteracionFallo = iteracion;
        const bool alFinalFallo = alFinal;
        if (conserva) GLOBAL2::GUARDA_ENTRADA(fallo);
        EsperanHidrantes = true;
        bool bien = otraVez(AlReves::Nota);
        EsperanHidrantes = false;
        if (bien && *MS != 0 && conserva) {
            GLOBAL2::RESTITUYE_ENTRADA(fallo);
            *MS = msFallo;
            *INFMS = infmsFallo;
            iteracion = iteracionFallo;
            alFinal = alFinalFallo;
        } else if (!bien || (*MS != 0 && !otraVez(AlReves::Nota))) {
            TERMINAR::SALIR(*MS, *INFMS);
            return;
        }
    }
    // A cold start that still failed where a first system lifted water
    // through a controlling reducing valve above every known head and set
    // starts again with each such valve closed; where that finds no answer
    // either, the first start is made once more, so that the call fails as
    // it did.
    if (GLOBAL2::CALCULO_INICIAL && HabiaReductoraElevada && *MS < 0 &&
        (!otraVez(AlReves::CierraElevadas) || (*MS != 0 && !otraVez(AlReves::Nota)))) {
        TERMINAR::SALIR(*MS, *INFMS);
        return;
    }
    if (ITERACION != nullptr) *ITERACION = iteracion;
    TERMINAR::SALIR(*MS, *INFMS);
    if (!alFinal) return;
    RELOJ::PARAR_RELOJ(1);
    if (TIEMPO != nullptr) *TIEMPO = static_cast<std::int32_t>(RELOJ::TIEMPO_RELOJ(1) * 100.0f);
    fichiter::CierraLog();
}

} // namespace solver
