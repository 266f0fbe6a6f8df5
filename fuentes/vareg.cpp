#include "vareg.h"

#include "aislados.h"
#include "global2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace solver::VALVREG {

namespace G = GLOBAL2;

namespace {

// A flow the solution leaves at a rounding's size either side of zero (a
// valve at rest solves to ±1E-16 l/s as often as to 0): no flow, not a
// reverse flow.
constexpr float kCaudalNulo = 1e-12f; // m³/s

// A head loss below a few roundings of the heads it separates: the heads
// cannot tell it from none.
constexpr float kPerdidaRedondeada = 4 * std::numeric_limits<float>::epsilon();

// Whether a valve changed state in the iteration before the one examined.
bool CambioAnterior = false;

// The iteration the valves are being examined in.
std::int32_t IteracionExaminada = 0;

// The flow each sustaining valve had, and the iteration it was examined in.
struct CaudalExaminado {
    const G::TP_ELEMT_GRAFO* valvula;
    std::int32_t iteracion;
    float caudal;
};
std::vector<CaudalExaminado> CaudalesSostenedoras;

// How far the flow of the sustaining valve under the cursor moved since the
// iteration before, where it was examined then; `Q` is kept for the next.
float PasoCaudalSostenedora(float Q) {
    for (CaudalExaminado& c : CaudalesSostenedoras)
        if (c.valvula == G::PELEMT_ACTUAL) {
            const float paso = c.iteracion == IteracionExaminada - 1 ? std::fabs(Q - c.caudal) : 0.0f;
            c = {G::PELEMT_ACTUAL, IteracionExaminada, Q};
            return paso;
        }
    CaudalesSostenedoras.push_back({G::PELEMT_ACTUAL, IteracionExaminada, Q});
    return 0.0f;
}

// The other controlling reducing valve that holds the outlet of the valve
// under the cursor, if any. One node holds one head: a second valve holding
// it would take its slot from the first, whose flow no equation would then
// solve.
G::TP_ELEMT_GRAFO* OtraQueSujetaLaSalida() {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    G::TP_ELEMT_GRAFO* otra = nullptr;
    for (G::TP_ELEMT_GRAFO* v = G::PVAREP->P3; v && !otra; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (v != esta && v->NODO_F == esta->NODO_F && G::VR_CONTROLANDO()) otra = v;
    }
    G::PELEMT_ACTUAL = esta;
    return otra;
}

// Whether a controlling sustaining valve other than the one under the cursor
// holds the node (its inlet).
bool SostenedoraSujeta(G::TP_NODO_GRAFO* nodo) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    bool sujeta = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVASOP->P3; v && !sujeta; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        sujeta = v != esta && v->NODO_I == nodo && G::VR_CONTROLANDO();
    }
    G::PELEMT_ACTUAL = esta;
    return sujeta;
}

// Whether a controlling reducing valve other than the one under the cursor
// holds the node (its outlet).
bool ReductoraSujeta(G::TP_NODO_GRAFO* nodo) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    bool sujeta = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVAREP->P3; v && !sujeta; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        sujeta = v != esta && v->NODO_F == nodo && G::VR_CONTROLANDO();
    }
    G::PELEMT_ACTUAL = esta;
    return sujeta;
}

// The next controlling flow-limiting valve after `desde` (from the list's
// head where there is none), other than the valve under the cursor, whose
// outlet is the node: a limit that feeds it. The cursor stays where it was.
G::TP_ELEMT_GRAFO* LimitadoraQueAlimenta(const G::TP_NODO_GRAFO* nodo, G::TP_ELEMT_GRAFO* desde = nullptr) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    G::TP_ELEMT_GRAFO* v = desde ? desde->P3 : G::PVALIQ->P3;
    for (; v; v = v->P3) {
        if (v == esta || v->NODO_F != nodo) continue;
        G::PELEMT_ACTUAL = v;
        const bool controla = G::VR_CONTROLANDO();
        G::PELEMT_ACTUAL = esta;
        if (controla) break;
    }
    return v;
}

// Whether the inlet of the flow-limiting valve `v` stands above the head `A`
// by more than its loss at the limit: the node it feeds can be held at `A`
// with the limit running through it, and its inlet side already stands where
// drawing the limit leaves it.
bool LimiteSobre(G::TP_ELEMT_GRAFO* v, float A) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    G::PELEMT_ACTUAL = v;
    const float L = G::QLIM();
    const bool sobre = G::ALT_PIEZ_NI() - A > G::KDV() * L * L;
    G::PELEMT_ACTUAL = esta;
    return sobre;
}

// Whether a controlling flow-limiting valve feeds the node from above the
// head `A` by more than its loss at the limit (see LimiteSobre).
bool LimitadoraAlimentaSobre(G::TP_NODO_GRAFO* nodo, float A) {
    for (G::TP_ELEMT_GRAFO* v = LimitadoraQueAlimenta(nodo); v; v = LimitadoraQueAlimenta(nodo, v))
        if (LimiteSobre(v, A)) return true;
    return false;
}

// Whether a controlling flow-limiting valve feeds the node from above the
// head `A` by more than its loss at the limit (see LimiteSobre) and, with the
// valve under the cursor shut, its limit would have no way out: what lies on
// that side takes less than the limit.
bool LimiteSinSalidaSiCierra(G::TP_NODO_GRAFO* nodo, float A) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    const float estado = G::COL(11);
    bool sinSalida = false;
    for (G::TP_ELEMT_GRAFO* v = LimitadoraQueAlimenta(nodo); v && !sinSalida;
         v = LimitadoraQueAlimenta(nodo, v)) {
        if (!LimiteSobre(v, A)) continue;
        G::COL(11) = 3.0f;
        sinSalida = NODOS_AISLADOS::LIMITADORA_SIN_SALIDA(v);
        G::PELEMT_ACTUAL = esta;
        G::COL(11) = estado;
    }
    return sinSalida;
}

// The controlling flow-limiting valve that is the node's only way on from
// the valve under the cursor, which ends there, if any: the limit is then
// all the water that valve passes.
G::TP_ELEMT_GRAFO* LimitadoraUnicaSalida(G::TP_NODO_GRAFO* nodo) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    if (nodo->TIPO_NODO == 1 || nodo->TIPO_NODO == 3 || nodo->P1ER_ELEM_F != esta || esta->SIG_ELEM_F)
        return nullptr;
    G::TP_ELEMT_GRAFO* const v = nodo->P1ER_ELEM_I;
    if (!v || v->SIG_ELEM_I) return nullptr;
    G::PELEMT_ACTUAL = v;
    const bool limita = G::ES_VALIQ() && G::VR_CONTROLANDO();
    G::PELEMT_ACTUAL = esta;
    return limita ? v : nullptr;
}

// Whether the water the valve under the cursor shows running back is an
// iterate's on its way: a controlling flow-limiting valve feeds its inlet,
// and its outlet side, with the valves as they stand, reaches no reference
// head but through it, so nothing there sends water back. Behind the limit
// the heads fall step by step to where the hydrants take it, and the
// outlet's lags the inlet's by millimetres; closed on that, the valve left
// the node between the two without head, and the set was refused.
bool VueltaTrasLimitadora() {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    return LimitadoraQueAlimenta(esta->NODO_I) && NODOS_AISLADOS::SALIDA_SIN_REFERENCIA(esta);
}

// Whether the water the controlling reducing valve under the cursor shows
// running back, -Q, is no more than what a passive flow-limiting valve about
// to take control passes above its limit into a node the valve's outlet
// reaches by pipes alone: the excess of an iterate, which the limit cuts.
// So too right after a valve changed state where a controlling one feeds
// such a node: the relaxed step after the limit took control still runs
// part of that excess back. A reducing valve beside a flow-limiting one, a pipe joining their
// outlets, the hydrants behind them asking a little more than the limit:
// closed on that water in the examination that put the limit in control,
// the valve left the nodes behind the two with the limit alone, below what
// the hydrants asked; the set was found without head, its hydrants turned,
// the valves went round their states, and the first calculation reached
// the iteration limit.
bool VueltaDeUnExceso(float Q) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    std::vector<G::TP_NODO_GRAFO*> lado{esta->NODO_F};
    auto en = [&](G::TP_NODO_GRAFO* n) { return std::find(lado.begin(), lado.end(), n) != lado.end(); };
    auto sigue = [&](G::TP_ELEMT_GRAFO* e, G::TP_NODO_GRAFO* otro) {
        G::PELEMT_ACTUAL = e;
        if (!G::ES_VAREG() && !G::ES_BOMBA() && !G::ES_VALCERR() && !G::ES_VALANTIRR() && !en(otro))
            lado.push_back(otro);
    };
    for (std::size_t k = 0; k < lado.size(); ++k) {
        for (G::TP_ELEMT_GRAFO* e = lado[k]->P1ER_ELEM_I; e; e = e->SIG_ELEM_I)
            sigue(e, e->NODO_F);
        for (G::TP_ELEMT_GRAFO* e = lado[k]->P1ER_ELEM_F; e; e = e->SIG_ELEM_F)
            sigue(e, e->NODO_I);
    }
    bool exceso = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVALIQ->P3; v && !exceso; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        exceso = en(v->NODO_F) && ((G::VR_PASIVA() && G::ALT_PIEZ_NI() > G::ALT_PIEZ_NF() &&
                                    G::CAUDAL_ACTUAL() - G::QLIM() >= -Q) ||
                                   (CambioAnterior && G::VR_CONTROLANDO()));
    }
    G::PELEMT_ACTUAL = esta;
    return exceso;
}

// Whether a controlling reducing valve holds the inlet of the valve under
// the cursor below the head `A`: no iteration raises that inlet to `A`.
bool ReductoraSujetaDebajo(float A) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    bool debajo = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVAREP->P3; v && !debajo; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        debajo = v->NODO_F == esta->NODO_I && G::VR_CONTROLANDO() && G::ALREG() < A;
    }
    G::PELEMT_ACTUAL = esta;
    return debajo;
}

// A valve whose held node keeps a head of its own opens instead of
// controlling: its loss is what the two heads leave, and the node's head
// stays the node's.
void AbreSinSujetar() {
    G::COL(11) = 2.0f;
    G::COL(6) = G::ALT_PIEZ_NI() - G::ALT_PIEZ_NF();
    CAMBIO_VALV = true;
}

// Whether a controlling sustaining valve holds the node (its inlet) at its
// set with its outlet below that set: it passes on whatever reaches the node.
bool SostenedoraPasaDesde(G::TP_NODO_GRAFO* nodo) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    bool pasa = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVASOP->P3; v && !pasa; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        pasa = v->NODO_I == nodo && G::VR_CONTROLANDO() && G::ALT_PIEZ_NF() < G::ALREG();
    }
    G::PELEMT_ACTUAL = esta;
    return pasa;
}

// The reducing valve under the cursor takes control of its outlet. Where
// another holds it, the higher set holds: a valve whose outlet stands above
// its set closes, it does not control at no flow.
void ControlaReductora(bool cerrarSiNoPuede) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    // Its inlet side reaches a head only through its outlet (a pipe beside
    // it): in control, the flow would split between it and that pipe at any
    // head, the system has no answer, the valve is made passive and takes
    // control again at the next iteration, round to the iteration limit.
    // Its outlet held by a controlling sustaining valve (its inlet) that
    // passes water on keeps that valve's head the same way. Shut there with
    // its outlet below its set, the valve stayed shut: the sustaining valve,
    // left with no water, closed as well, the node between the two went
    // without head, the reducing valve took control and the sustaining
    // valve opened with the start flow, which drew the heads thousands of
    // metres down, and the two went round that to the iteration limit.
    // Open, it feeds the held node what the sustaining valve passes on.
    if (G::VR_SUJETA_ALTURA_CONOCIDA(esta) || NODOS_AISLADOS::CONTROL_INDETERMINADO(esta) ||
        SostenedoraPasaDesde(esta->NODO_F)) {
        // Its outlet below its set opens it wide; above it, it shuts.
        if (G::ALREG() > G::ALT_PIEZ_NF() && G::ALT_PIEZ_NI() > G::ALT_PIEZ_NF()) {
            if (!G::VR_PASIVA()) AbreSinSujetar();
        } else if (cerrarSiNoPuede) {
            G::CERRAR_VRP();
            CAMBIO_VALV = true;
        }
        return;
    }
    if (SostenedoraSujeta(esta->NODO_F)) {
        if (cerrarSiNoPuede) {
            G::CERRAR_VRP();
            CAMBIO_VALV = true;
        }
        return;
    }
    if (G::TP_ELEMT_GRAFO* otra = OtraQueSujetaLaSalida()) {
        const float mia = G::ALREG();
        G::PELEMT_ACTUAL = otra;
        const bool cede = G::ALREG() < mia;
        if (cede) G::CERRAR_VRP();
        G::PELEMT_ACTUAL = esta;
        if (!cede) {
            if (cerrarSiNoPuede) {
                G::CERRAR_VRP();
                CAMBIO_VALV = true;
            }
            return;
        }
    }
    G::CONTROLAR_VRP();
    CAMBIO_VALV = true;
}

// Whether the outlet side of the valve under the cursor, walked by pipes from
// its outlet, takes no water and leads nowhere but back to the valve's
// inlet, which it reaches: a pipe beside the valve returning to its inlet,
// nodes that draw nothing. Whatever the valve passes forward runs back to
// its inlet, and the pipes bring in what its inlet's head above its set
// drives, so in control the valve could only pass water back; closed, its
// outlet side stands at its inlet's head with no flow. The cursor stays
// where it was.
bool SalidaSoloVuelveALaEntrada() {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    std::vector<G::TP_NODO_GRAFO*> lado{esta->NODO_F};
    bool vuelve = true, llega = false;
    auto sigue = [&](G::TP_ELEMT_GRAFO* e, G::TP_NODO_GRAFO* otro) {
        if (e == esta || !vuelve) return;
        vuelve = e->TIPO_ELEMT == 1;
        if (otro == esta->NODO_I)
            llega = true;
        else if (vuelve && std::find(lado.begin(), lado.end(), otro) == lado.end())
            lado.push_back(otro);
    };
    for (std::size_t k = 0; k < lado.size() && vuelve; ++k) {
        G::TP_NODO_GRAFO* const n = lado[k];
        vuelve = n->TIPO_NODO == 2 && n->DATOS_ES(2) == 0.0f;
        for (G::TP_ELEMT_GRAFO* e = n->P1ER_ELEM_I; e; e = e->SIG_ELEM_I)
            sigue(e, e->NODO_F);
        for (G::TP_ELEMT_GRAFO* e = n->P1ER_ELEM_F; e; e = e->SIG_ELEM_F)
            sigue(e, e->NODO_I);
    }
    return vuelve && llega;
}

void Reductora() {
    const float H1 = G::ALT_PIEZ_NI(), H2 = G::ALT_PIEZ_NF(), Q = G::CAUDAL_ACTUAL();
    const float K = G::KDV(), A = G::ALREG();
    if (G::VR_PASIVA()) {
        // A passive valve closes on a flow of -0 as well. Closing cuts
        // nothing off where another valve holds its outlet.
        G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
        G::TP_ELEMT_GRAFO* const otra = OtraQueSujetaLaSalida();
        const bool otraFuente = G::PUEDE_CERRAR() || otra;
        // Water running back through it into an outlet side that, with the
        // valves as they now stand, reaches a reference head without it
        // (another valve opened since the run's check out of a known head,
        // say): closing it cuts nothing off. That check, made with the
        // other valve shut, kept it open; passive with the water running
        // back, it fed the network from that head against its law.
        const bool atrasConReferencia =
            !otraFuente && Q < -kCaudalNulo && !NODOS_AISLADOS::SALIDA_SIN_REFERENCIA(esta);
        // Into a known head above the one another reducing valve holds its
        // inlet at, or from a known head below the one another holds its
        // outlet at, the water can only run back: the flow an iterate still
        // shows forward dies away by halves and never turns, and the
        // iterates swing between the two valves' states.
        bool atras = H1 < H2 && G::VR_SUJETA_ALTURA_CONOCIDA(esta) && ReductoraSujetaDebajo(H2);
        if (otra && esta->NODO_I->TIPO_NODO == 1) {
            G::PELEMT_ACTUAL = otra;
            atras = atras || G::ALREG() > H1;
            G::PELEMT_ACTUAL = esta;
        }
        // Not at rest where it holds a set that has no other head but its
        // outlet's head (see NODOS_AISLADOS::SOSTIENE_EN_REPOSO): no flow is
        // its answer there, and closed it cut the set off again. Nor on
        // water running back behind a flow-limiting valve's limit into a side
        // that sends none (see VueltaTrasLimitadora).
        if ((otraFuente || atrasConReferencia) && (std::signbit(Q) || atras) &&
            !(!atras && ((std::fabs(Q) <= kCaudalNulo && NODOS_AISLADOS::SOSTIENE_EN_REPOSO(esta)) ||
                         (Q < -kCaudalNulo && VueltaTrasLimitadora())))) {
            G::CERRAR_VRP();
            CAMBIO_VALV = true;
        } else if (A < H2 && H2 < H1) {
            // Its outlet above its set while water runs forward: the valve
            // must throttle.
            ControlaReductora(true);
        } else if (A < H2 && otraFuente && K * Q * Q <= kPerdidaRedondeada * std::max(std::fabs(H1), std::fabs(H2))) {
            // Its outlet above its set with no drop to throttle: the water
            // rests or dwindles to a trickle whose loss K·Q² the heads
            // cannot show (each Newton step halves such a flow and never
            // reaches 0). Another source holds the outlet above the set, so
            // the valve closes.
            G::CERRAR_VRP();
            CAMBIO_VALV = true;
        } else if (A < H2 && std::fabs(Q) <= kCaudalNulo) {
            // At rest before a dead end: it must still hold its set head, or
            // the dead end shows the upstream pressure.
            ControlaReductora(true);
        }
    } else if (G::VR_CERRADA()) {
        const int entrada = G::PELEMT_ACTUAL->NODO_I->TIPO_NODO;
        if (H2 < H1 && A > H1 &&
            (entrada == 1 || entrada == 3 || LimitadoraQueAlimenta(G::PELEMT_ACTUAL->NODO_I))) {
            // Out of a known head below its set, it can never throttle: it
            // reopens wide. Taking control, it put its outlet at its set,
            // above the known head it draws from; the valve before that
            // node closed on the water that head sent back, this one let go
            // of its control, and the two went round that to the iteration
            // limit. Behind a controlling flow-limiting valve the same: its
            // inlet stands where the hydrants take the limit, below the
            // set; in control it put its outlet above its inlet, passed
            // many times the limit, went passive, closed on the reverse flow
            // a later iterate showed, and went round that to the iteration
            // limit.
            G::PASIVIZAR_VRP(H2);
            CAMBIO_VALV = true;
        } else if (H2 < H1 && A > H2 && !SalidaSoloVuelveALaEntrada()) {
            ControlaReductora(false);
        }
    } else if (G::VR_CONTROLANDO()) {
        if (H1 - H2 < K * Q * Q) {
            G::PASIVIZAR_VRP(H1 - K * Q * Q);
            CAMBIO_VALV = true;
        } else if (G::PUEDE_CERRAR() && Q < -kCaudalNulo && !VueltaDeUnExceso(Q)) {
            // Only a true reverse flow: a valve that holds a sector whose
            // outlets are all closed controls at rest, and its flow solves
            // to a rounding either side of 0 (-0, or -7E-19 m³/s from one
            // start where another gives +6E-31). Closing it would cut the
            // sector off from its reference head.
            G::CERRAR_VRP();
            CAMBIO_VALV = true;
        }
    }
}

// Whether the water the sustaining valve under the cursor, in control at the
// set `A`, shows running back is an iterate's on its way: a controlling
// flow-limiting valve feeds its inlet from above the set, shut it would leave
// that limit no way out (see LimiteSinSalidaSiCierra), and its outlet side
// reaches no reference head but through it, so nothing there sends water
// back. Right after a hydrant between the two reopened, one step ran the
// water back through the valve at over a hundred times the limit; closed on
// it, the valve left the limit no way out, the flow-limiting valve let go
// of it, and the two went round that to the iteration limit.
bool VueltaConLimiteSinSalida(float A) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    return LimiteSinSalidaSiCierra(esta->NODO_I, A) && NODOS_AISLADOS::SALIDA_SIN_REFERENCIA(esta);
}

// Whether a passive reducing valve feeds the node (its outlet) from above
// it: the water it lets through is on its way. A controlling sustaining
// valve holding that node shows no flow after a step that had the reducing
// valve shut, and the reducing valve is reopened in the same examination,
// just before, to feed it (see ControlaReductora); closed on that no flow,
// the sustaining valve left the node a dead end, the reducing valve took
// control of it, the sustaining valve stayed shut until the answer, was
// opened with the flow its law gives there, many times what the reducing
// valve brings, and the two went round that to the iteration limit.
bool ReductoraAbiertaAlimenta(G::TP_NODO_GRAFO* nodo) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    bool alimenta = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVAREP->P3; v && !alimenta; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        alimenta = v->NODO_F == nodo && G::VR_PASIVA() && G::ALT_PIEZ_NI() > G::ALT_PIEZ_NF();
    }
    G::PELEMT_ACTUAL = esta;
    return alimenta;
}

void Sostenedora() {
    const float H1 = G::ALT_PIEZ_NI(), H2 = G::ALT_PIEZ_NF(), Q = G::CAUDAL_ACTUAL();
    const float K = G::KDV(), A = G::ALREG();
    const float paso = PasoCaudalSostenedora(Q);
    if (G::VR_PASIVA()) {
        // Its inlet held below its set by a controlling reducing valve
        // cannot rise to it: the valve closes whatever the flow an iterate
        // still shows.
        // A reverse flow, not a reverse head: within the iterations the
        // outlet can stand a little above the inlet while the water still
        // runs forward, and closing then sets the valve cycling through
        // closed and controlling. Once solved, the loss K·Q·|Q| makes the
        // two the same. A flow within rounding of zero is no reverse flow:
        // before closed hydrants the valve is at rest, and closing it would
        // cut the sector behind it off from its only reference head.
        // Into a known head above the one a controlling reducing valve
        // holds its inlet at, the water can only run back, which the
        // reducing valve does not pass: the forward flow an early iterate
        // shows drags its inlet side down by it, and no iterate recovers.
        const bool atras = H2 > H1 && G::PELEMT_ACTUAL->NODO_F->TIPO_NODO == 1 && ReductoraSujetaDebajo(H2);
        // Its inlet below its set where a controlling flow-limiting valve
        // feeds it from above the set, into a known head: the limit is the
        // water the inlet gets, and the valve holds its set passing it on.
        // Closed, the limiting valve had no way out and let go of its
        // limit, the inlet rose, the valve took control with the other
        // passive, whose law then passed hundreds of times the limit, and
        // the two went round that to the iteration limit. Before hydrants
        // the water it would pass is theirs to take, and closing stays the
        // answer where the inlet side takes the limit. The valve holds its
        // set as well, whatever its outlet leads to, where, shut, it would
        // leave the limit no way out (what lies on the inlet side asks less
        // than the limit): closed, the flow-limiting valve let go of its
        // limit, the valve took control with the other passive, the heads
        // went to hundreds of metres, and the two went round that to the
        // iteration limit. Before hydrants alone the same: the limit the
        // hydrants between the two do not take is what it passes on to
        // those behind it.
        if (Q >= -kCaudalNulo && !atras && A > H1 && H2 < H1 &&
            !SostenedoraSujeta(G::PELEMT_ACTUAL->NODO_I) && !ReductoraSujeta(G::PELEMT_ACTUAL->NODO_I)) {
            G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
            const G::TP_NODO_GRAFO* salida = esta->NODO_F;
            if (((salida->TIPO_NODO == 1 || salida->TIPO_NODO == 3) &&
                 LimitadoraAlimentaSobre(esta->NODO_I, A)) ||
                LimiteSinSalidaSiCierra(esta->NODO_I, A)) {
                G::CONTROLAR_VSP();
                CAMBIO_VALV = true;
                return;
            }
            // Its inlet below its set where its outlet's only way on is a
            // controlling flow-limiting valve: the limit draws the inlet below
            // the set, so held at its set the valve passes less than the limit,
            // and the flow-limiting valve, below its limit, is passive. Closed,
            // it left the node between the two without head; it opened again,
            // closed on an inlet still rising to its set, and went round that
            // until the set was refused. Where the answer has the inlet above
            // the set, the valve lets go of its control from there.
            if (G::TP_ELEMT_GRAFO* limitadora = LimitadoraUnicaSalida(esta->NODO_F)) {
                G::CONTROLAR_VSP();
                G::PELEMT_ACTUAL = limitadora;
                G::PASIVIZAR_VLQ();
                G::PELEMT_ACTUAL = esta;
                CAMBIO_VALV = true;
                return;
            }
        }
        if (G::PUEDE_CERRAR() &&
            (Q < -kCaudalNulo || atras || (A > H1 && (H2 < H1 || ReductoraSujetaDebajo(A))))) {
            G::CERRAR_VSP();
            CAMBIO_VALV = true;
        }
    } else if (G::VR_CERRADA()) {
        // Not where another valve already holds its inlet's head.
        if (H2 < H1 && A < H1 && G::VR_SUJETA_ALTURA_CONOCIDA(G::PELEMT_ACTUAL)) {
            // Its inlet keeps its own head above the set: it opens.
            AbreSinSujetar();
        } else if (H2 < H1 && A < H1 && !SostenedoraSujeta(G::PELEMT_ACTUAL->NODO_I) &&
                   !ReductoraSujeta(G::PELEMT_ACTUAL->NODO_I)) {
            // Its outlet side reaching a head only through its inlet (a pipe
            // beside it), it opens: in control the flow would split between
            // it and that pipe at any head.
            if (NODOS_AISLADOS::CONTROL_INDETERMINADO(G::PELEMT_ACTUAL)) {
                AbreSinSujetar();
            } else {
                G::CONTROLAR_VSP();
                CAMBIO_VALV = true;
            }
        }
    } else if (G::VR_CONTROLANDO()) {
        // Its flow past what the valve wide open passes at these heads, by
        // less than the last step moved it, is no flow the valve has to
        // pass: the iterates are still on their way. Right after taking
        // control at its set the valve's flow rises from what it had closed
        // and the next iterate overshoots the answer by a fraction of that
        // rise; let go of its control on it, the valve opened with its
        // inlet below its set, closed, took control again, and went round
        // that to the iteration limit. A flow that stays past it has a step
        // that dies away, and the valve opens then. Nor does it close on
        // water running back behind a limit it would leave no way out into
        // a side that sends none (see VueltaConLimiteSinSalida), nor let go
        // of its control on it: that water's loss is no forward loss the
        // open valve would pass. Let go of its control on an iterate that
        // ran the water back at over a hundred times the limit, the valve
        // closed on that flow at the next examination, and the two went
        // round that to the iteration limit.
        const bool enCamino = Q > 0.0f && H1 > H2 && K > 0.0f && Q - std::sqrt((H1 - H2) / K) < paso;
        const bool vuelta = Q <= 0.0f && G::PUEDE_CERRAR() && VueltaConLimiteSinSalida(A);
        if (H1 - H2 < K * Q * Q && !enCamino && !vuelta) {
            G::PASIVIZAR_VSP(H2 + K * Q * Q);
            CAMBIO_VALV = true;
        } else if (G::PUEDE_CERRAR() && Q <= 0.0f &&
                   !(Q >= -kCaudalNulo && (NODOS_AISLADOS::SOSTIENE_EN_REPOSO(G::PELEMT_ACTUAL) ||
                                           ReductoraAbiertaAlimenta(G::PELEMT_ACTUAL->NODO_I))) &&
                   !vuelta) {
            G::CERRAR_VSP();
            CAMBIO_VALV = true;
        }
    }
}

// A controlling flow-limiting valve that feeds the inlet of the one under
// the cursor, which has just taken control, lets go of its limit where that
// leaves its outlet side no way to take it (see
// NODOS_AISLADOS::LIMITADORA_SIN_SALIDA): with the second valve at its own
// limit, the hydrants between the two take less than the first limit, and
// the first is passive below it. Both took control in one examination, the
// first before the second did; the hydrants between them changed state at
// every iteration after, which holds the valves' judgement back, and the
// first valve was never let go of until the iteration limit. Not where the
// first limit is below the second: the second can never pass its own limit
// behind the first, and it is the one an iterate took into control wrongly.
void SueltaLimitadoraQueAlimenta() {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    const float limite = G::QLIM();
    for (G::TP_ELEMT_GRAFO* v = LimitadoraQueAlimenta(esta->NODO_I); v;
         v = LimitadoraQueAlimenta(esta->NODO_I, v)) {
        G::PELEMT_ACTUAL = v;
        if (G::QLIM() >= limite && NODOS_AISLADOS::LIMITADORA_SIN_SALIDA(v)) G::PASIVIZAR_VLQ();
        G::PELEMT_ACTUAL = esta;
    }
}

// Whether a controlling flow-limiting valve feeds the inlet of the one under
// the cursor at a limit below `limite`, the inlet side reaching no reference
// head but through it: the valve under the cursor can never pass `limite`
// behind it. Taken into control on an iterate's flow (both took control in
// one examination), the set between the two had its limits taking out more
// than they brought in, no head answered that, and the first calculation was
// refused for a set without reference head. Not with a pipe around the two
// (see NODOS_AISLADOS::RODEA_LAS_DOS): the start that has the valves wait
// for the hydrants answered there, and the valve held passive led a cold
// start to another answer instead, one with a hydrant's pipe at the turn
// from laminar flow off its law. Leaves the cursor on the valve.
bool LimiteAntesMenor(float limite) {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    G::TP_ELEMT_GRAFO* antes = LimitadoraQueAlimenta(esta->NODO_I);
    for (; antes; antes = LimitadoraQueAlimenta(esta->NODO_I, antes)) {
        G::PELEMT_ACTUAL = antes;
        const bool menor = G::QLIM() < limite;
        G::PELEMT_ACTUAL = esta;
        if (menor) break;
    }
    return antes && NODOS_AISLADOS::ENTRADA_SIN_REFERENCIA(esta) &&
           !NODOS_AISLADOS::RODEA_LAS_DOS(antes, esta);
}

// The same seen from the first valve, where it takes control after the
// second did: each controlling flow-limiting valve fed from its outlet at a
// higher limit, whose inlet side reaches no reference head but through it,
// without a pipe around the two, lets go of that limit.
void SueltaLimitadoraQueSigue() {
    G::TP_ELEMT_GRAFO* const esta = G::PELEMT_ACTUAL;
    const float limite = G::QLIM();
    for (G::TP_ELEMT_GRAFO* v = G::PVALIQ->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (v != esta && v->NODO_I == esta->NODO_F && G::VR_CONTROLANDO() && G::QLIM() > limite &&
            NODOS_AISLADOS::ENTRADA_SIN_REFERENCIA(v) && !NODOS_AISLADOS::RODEA_LAS_DOS(esta, v))
            G::PASIVIZAR_VLQ();
    }
    G::PELEMT_ACTUAL = esta;
}

void Limitadora() {
    const float H1 = G::ALT_PIEZ_NI(), H2 = G::ALT_PIEZ_NF(), Q = G::CAUDAL_ACTUAL();
    const float K = G::KDV(), L = G::QLIM();
    if (G::VR_PASIVA()) {
        if (L < Q && H1 > H2 && !NODOS_AISLADOS::LIMITADORA_SIN_SALIDA(G::PELEMT_ACTUAL) &&
            !LimiteAntesMenor(L)) {
            // An iterate's flow above the limit into a side that keeps no
            // head of its own is no flow the valve could hold: the demands
            // there take less, and the valve stays passive.
            G::CONTROLAR_VLQ();
            SueltaLimitadoraQueAlimenta();
            SueltaLimitadoraQueSigue();
            CAMBIO_VALV = true;
        } else if (H1 < H2 &&
                   !(std::fabs(Q) <= kCaudalNulo && NODOS_AISLADOS::SALIDA_SIN_REFERENCIA(G::PELEMT_ACTUAL)) &&
                   !(Q < -kCaudalNulo && VueltaTrasLimitadora()) &&
                   !(Q > kCaudalNulo && (CambioAnterior || ReductoraSujeta(G::PELEMT_ACTUAL->NODO_I) ||
                                         NODOS_AISLADOS::ENTRADA_SIN_REFERENCIA(G::PELEMT_ACTUAL)))) {
            // An iterate's heads may stand reversed while the water still
            // runs forward, where its flow fell well below the one the step
            // took the valve's loss from: right after a valve changed state,
            // or where its inlet side has no head of its own and all it
            // passes (into a pond, say) is what a controlling flow-limiting
            // valve before it lets through. Closing then sets the valve
            // cycling, or cuts its inlet side off. Elsewhere a reverse head
            // that stays is the valve's own.
            // Nor where a controlling reducing valve holds its inlet: that
            // head is the set, not the iterate's, and it is set anew the
            // moment the reducing valve takes control, while the outlet
            // still stands where the open valve left it; the flow the step
            // gave is what tells which way the water runs. Closed on such a
            // head, the valve leaves what lies behind it only its other
            // ways in, which may not bring its hydrants their water: the
            // heads there fall far below, it opens again, the hydrants
            // close and reopen, and the start goes round that for good. A
            // reverse head that stays turns the flow back within a step or
            // two, and the valve closes then.
            // Nor at rest where its outlet side, with the valves as they now
            // stand, reaches no reference head but through it (a node
            // between it and a closed valve, say): nothing there can stand
            // above its inlet but an iterate still catching up with the
            // heads before it, and the answer is the valve at rest with its
            // outlet at its inlet's head. Closed, it left that side without
            // head; the valve beyond opened to give it one, closed again on
            // the water running back, and the two went round that until the
            // set was refused. Nor on water running back behind another
            // flow-limiting valve's limit into a side that sends none (see
            // VueltaTrasLimitadora).
            G::CERRAR_VLQ();
            CAMBIO_VALV = true;
        }
    } else if (G::VR_CERRADA()) {
        if (H2 < H1) {
            G::PASIVIZAR_VLQ();
            CAMBIO_VALV = true;
        }
    } else if (G::VR_CONTROLANDO()) {
        if (H2 >= H1 || L > std::sqrt(std::fabs((H1 - H2) / K)) ||
            NODOS_AISLADOS::LIMITADORA_SIN_SALIDA(G::PELEMT_ACTUAL)) {
            G::PASIVIZAR_VLQ();
            CAMBIO_VALV = true;
        }
    }
}

// Every valve of each list, in list order, by its state at that moment.
// Each list is walked with its own pointer, so a state routine that moves
// the cursor cannot skip or repeat a valve. The list pointers are taken
// from the graph, not from the cursor, so a valve closed while another is
// examined is met again in its own turn by its new state.
void ExaminaValvulas() {
    const struct {
        G::TP_ELEMT_GRAFO* cabeza;
        void (*examina)();
    } listas[] = {{G::PVAREP, Reductora}, {G::PVASOP, Sostenedora}, {G::PVALIQ, Limitadora}};
    for (const auto& l : listas)
        for (G::TP_ELEMT_GRAFO* v = l.cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            l.examina();
        }
}

} // namespace

bool CIERRA_PASIVAS_FUERA_DE_LEY() {
    bool cierra = false;
    for (G::TP_ELEMT_GRAFO* v = G::PVASOP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!G::VR_PASIVA()) continue;
        const float H1 = G::ALT_PIEZ_NI(), A = G::ALREG();
        if (A - H1 > 1e-3f + 5e-7f * (std::fabs(A) + std::fabs(H1))) {
            G::CERRAR_VSP();
            cierra = true;
        }
    }
    // A closed sustaining valve whose inlet a controlling reducing valve
    // holds above its set, with water to pass, opens: it does not take that
    // node from the other valve. It starts from the flow its law gives at
    // these heads; from none, the first step overshoots, and the reducing
    // valve is handed a flow many times the real one.
    for (G::TP_ELEMT_GRAFO* v = G::PVASOP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!G::VR_CERRADA() || !ReductoraSujeta(v->NODO_I)) continue;
        const float H1 = G::ALT_PIEZ_NI(), H2 = G::ALT_PIEZ_NF(), A = G::ALREG();
        const float margen = 1e-3f + 5e-7f * (std::fabs(A) + std::fabs(H1));
        if (H1 - A > margen && H1 - H2 > margen) {
            AbreSinSujetar();
            if (G::KDV() > 0.0f) G::ASIGNA_CAUDAL_ACTUAL(std::sqrt((H1 - H2) / G::KDV()));
            cierra = true;
        }
    }
    // A controlling sustaining valve whose converged flow takes more loss
    // through it wide open than its heads leave passes more than it can:
    // it opens. The examination before kept it in control as a flow on its
    // way back below what the open valve passes (see Sostenedora), by the
    // size of the step that had just brought it down; that step was Newton's
    // last, the answer came at the next iteration, and the valve was left in
    // control off its law, the calculation refused.
    for (G::TP_ELEMT_GRAFO* v = G::PVASOP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!G::VR_CONTROLANDO()) continue;
        const float H1 = G::ALT_PIEZ_NI(), H2 = G::ALT_PIEZ_NF(), Q = G::CAUDAL_ACTUAL(), K = G::KDV();
        const float margen = 1e-3f + 5e-7f * (std::fabs(H1) + std::fabs(H2));
        if (Q > 0.0f && H1 > H2 && K * Q * Q - (H1 - H2) > margen) {
            G::PASIVIZAR_VSP(H2 + K * Q * Q);
            cierra = true;
        }
    }
    for (G::TP_ELEMT_GRAFO* v = G::PVALIQ->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (G::VR_PASIVA() && G::PUEDE_CERRAR() && G::CAUDAL_ACTUAL() < -kCaudalNulo) {
            G::CERRAR_VLQ();
            cierra = true;
        }
    }
    if (cierra) CAMBIO_VALV = true;
    return cierra;
}

void ACVALV(std::int32_t ITERACION) {
    CambioAnterior = ITERACION > 4 && CAMBIO_VALV;
    CAMBIO_VALV = false;
    IteracionExaminada = ITERACION;
    // A call starts in these, and no flow from an earlier one is a step.
    if (ITERACION <= 3) CaudalesSostenedoras.clear();
    if (ITERACION <= 3) return;
    ExaminaValvulas();
}

bool REVISA_AL_CONVERGER(std::int32_t ITERACION) {
    CambioAnterior = false;
    IteracionExaminada = ITERACION;
    // From the fourth iteration on the valve update has judged the answer
    // before this one, which a converged answer is within the tolerance of.
    if (ITERACION > 3) return false;
    ExaminaValvulas();
    return CAMBIO_VALV;
}

std::int32_t ITERACION_EXAMINADA() {
    return IteracionExaminada;
}

} // namespace solver::VALVREG
