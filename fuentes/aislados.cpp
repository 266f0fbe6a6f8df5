#include "aislados.h"

#include "global2.h"
#include "reloj.h"
#include "vareg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace solver::NODOS_AISLADOS {

namespace G = GLOBAL2;

namespace {

using Nodo = G::TP_NODO_GRAFO;
using Elemento = G::TP_ELEMT_GRAFO;

struct Estado {
    std::vector<Nodo*> aislados; // LISTA_NODOS_AISLADOS
    std::vector<Nodo*> limite;   // LISTA_NODOS_LIMITE
    std::size_t primeroLimite = 0;
    bool CONJUNTO_AISLADO = false;
    // The valve whose closing the check weighs: its search walks the network
    // as if the valve were shut, and nothing else.
    Elemento* excluido = nullptr;
    // The explicit stack of the depth-first walk: one frame per node on the
    // current path, with the next element to look at in its two chains.
    struct Marco {
        Nodo* x;
        Elemento* e;
        bool entrando;
    };
    std::vector<Marco> pila;
    // The valves that gave a set a head in this run, once for each time
    // (see AbreValvulaCerrada).
    std::vector<Elemento*> abiertas;
    // The sustaining valves that hold a set at their set head at rest (see
    // AbreValvulaCerrada).
    std::vector<Elemento*> enReposo;
    // The flow each controlling sustaining valve leading into a set without
    // a head passed when the set was last found in this run (see
    // SostenedoraAsentada).
    struct Asiento {
        Elemento* valvula;
        float caudal;
        std::int32_t iteracion;
    };
    std::vector<Asiento> asientos;
};

Estado& E() {
    static Estado e;
    return e;
}

// Whether the valve may give a set a head once more in this run: past three
// times, its state and the set's go round together, and the iterations are
// left to settle it.
bool OtraVez(Elemento* v) {
    return std::count(E().abiertas.begin(), E().abiertas.end(), v) < 3;
}

// Notes that the valve changed state to give a set a head.
void Abre(Elemento* v) {
    E().abiertas.push_back(v);
    VALVREG::CAMBIO_VALV = true;
}

bool Referencia(const Nodo* n) {
    return n->TIPO_NODO == 1 || n->TIPO_NODO == 3;
}

// One element met from the node on top of the stack; `y` is the node at its
// other end, `valvulaQueFija` whether the element is the valve kind that fixes
// the head where the walk stands (sustaining when leaving, reducing when entering).
// Returns the node to descend into, or null.
Nodo* Visita(Elemento* e, Nodo* y, bool entrando) {
    Estado& s = E();
    if (e == s.excluido) return nullptr;
    G::PELEMT_ACTUAL = e;
    const bool cerrado = G::ELEMENTO_CERRADO();
    auto fija = [&] { return (entrando ? G::ES_VAREP() : G::ES_VASOP()) && G::VR_CONTROLANDO(); };
    if (!y->MARCADO) {
        if (!cerrado) {
            if (s.CONJUNTO_AISLADO) {
                if (!Referencia(y))
                    s.aislados.push_back(y);
                else
                    s.CONJUNTO_AISLADO = false;
            }
            y->MARCADO = true;
            return y;
        }
        if (fija()) s.CONJUNTO_AISLADO = false;
        s.limite.push_back(y);
    } else if (cerrado && (!entrando || COMPROB_REALIZADA) && fija()) {
        s.CONJUNTO_AISLADO = false;
    }
    return nullptr;
}

// BUSCAR_LIMITES from a node already marked, depth first, in the order of the
// recursive walk: the elements leaving each node, then those entering it.
void BUSCAR_LIMITES(Nodo* NODO_LOCAL) {
    Estado& s = E();
    s.pila.clear();
    s.pila.push_back({NODO_LOCAL, NODO_LOCAL->P1ER_ELEM_I, false});
    while (!s.pila.empty()) {
        // The closure check only asks whether the valve's outlet side keeps
        // a reference head: the first one met answers it.
        if (s.excluido && !s.CONJUNTO_AISLADO) break;
        Estado::Marco& f = s.pila.back();
        if (!f.entrando) {
            if (!f.e) {
                f.entrando = true;
                f.e = f.x->P1ER_ELEM_F;
                continue;
            }
            Elemento* e = f.e;
            f.e = e->SIG_ELEM_I;
            if (Nodo* y = Visita(e, e->NODO_F, false)) s.pila.push_back({y, y->P1ER_ELEM_I, false});
        } else {
            if (!f.e) {
                s.pila.pop_back();
                continue;
            }
            Elemento* e = f.e;
            f.e = e->SIG_ELEM_F;
            if (Nodo* y = Visita(e, e->NODO_I, true)) s.pila.push_back({y, y->P1ER_ELEM_I, false});
        }
    }
}

void Desmarca() {
    for (Nodo& n : G::NODOS_GRAFO) {
        n.MARCADO = false;
        n.AISLADO = false;
    }
}

// A new set from `inicio`, which gets marked.
void Conjunto(Nodo* inicio) {
    Estado& s = E();
    s.aislados.clear();
    inicio->MARCADO = true;
    s.CONJUNTO_AISLADO = !Referencia(inicio);
    if (s.CONJUNTO_AISLADO) s.aislados.push_back(inicio);
    BUSCAR_LIMITES(inicio);
}

void EscribeAislados() {
    RELOJ::PARAR_RELOJ(1);
    if (std::FILE* f = std::fopen("aislados.txt", "wb")) {
        for (const Nodo* n : E().aislados)
            std::fprintf(f, "%12d\n", n->IP1);
        std::fclose(f);
    }
    RELOJ::REACTIVAR_RELOJ(1);
}

// Whether every valve that feeds the set stays shut on its law with the set
// at the head `H`: a closed sustaining valve whose inlet stands below its
// set, a closed reducing valve whose set `H` reaches, a closed valve whose
// inlet stands no higher than `H`, or a sustaining valve that holds its
// inlet at its set at rest (it closes at rest, and stays shut with its
// inlet no higher).
bool CerradasA(float H) {
    constexpr float kEnReposo = 1e-12f; // m³/s: a flow the solution leaves at a rounding's size
    for (Elemento* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
        for (Elemento* v = cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            if (!v->NODO_F->AISLADO || v->NODO_I->AISLADO) continue;
            const float H1 = G::ALT_PIEZ_NI();
            if (cabeza == G::PVASOP && G::VR_CONTROLANDO() && std::fabs(G::CAUDAL_ACTUAL()) <= kEnReposo) continue;
            if (!G::VR_CERRADA()) return false;
            if (H1 <= H) continue;
            if (cabeza == G::PVASOP && H1 < G::ALREG()) continue;
            if (cabeza == G::PVAREP && G::ALREG() <= H) continue;
            return false;
        }
    return true;
}

// Without a hydrant either, a regulating valve whose outlet is in the set
// and whose inlet is not gives the set a head on the valve's law at rest,
// since no water reaches the set but through it. Two valves in a row, the
// second at a pond or a reservoir, both close on the water the fixed head
// sends back, or on an iterate's flows far from the answer, and the node
// between them is left without head; one of them gives it its head. First
// a sustaining valve that holds its inlet and leaves its outlet's head free
// opens: water reaches the set through it already. (Holding the set at its
// inlet at rest, a sustaining valve would close again: at rest it closes.)
// Then a closed valve whose inlet is a known head, then any other closed
// one, since an iterate that has not converged may leave the head of any
// other inlet anywhere: a reducing valve holds the set at its set head
// where its inlet stands above it and opens with the set at its inlet's
// head where not; a sustaining valve opens where its inlet stands above its
// set or is not a known head (an iterate's head below the set may be far
// from the answer's); a flow-limiting valve opens. A valve gives a set its head no more than
// three times in a run: where the iterates close it again each time, the
// set is refused naming the valves, rather than at the iteration limit.
// Last, where no valve that feeds the set may still give it a head (one
// before it closed each time on its inlet below its set, say), a closed
// sustaining valve whose inlet is in the set and whose outlet stands below
// its set holds the set at its set head, at rest, where every valve that
// feeds the set stays shut on its law at that head: no water comes in to
// run through it, and on its law it holds its inlet there with no flow (it
// is kept from closing at rest for the rest of the run). One whose outlet
// stands at or above its set opens at rest instead, with the set at its
// outlet's head. So does, on the same terms, a closed reducing valve whose
// inlet is in the set and whose outlet stands below its set (into a pond
// above the head the valve before the set can give, say): passive at rest,
// its law holds with the set at its outlet's head, and it is kept from
// closing at rest for the rest of the run as well.
// True when one changed state.
bool AbreValvulaCerrada() {
    Estado& s = E();
    for (int paso = 0; paso < 3; ++paso)
        for (Elemento* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
            for (Elemento* v = cabeza->P3; v; v = v->P3) {
                G::PELEMT_ACTUAL = v;
                if (!v->NODO_F->AISLADO || v->NODO_I->AISLADO) continue;
                if (!OtraVez(v)) continue;
                const bool conocida = Referencia(v->NODO_I);
                const float A = G::ALREG(), H1 = G::ALT_PIEZ_NI();
                if (paso == 0) {
                    if (cabeza != G::PVASOP || !G::VR_CONTROLANDO()) continue;
                    G::PASIVIZAR_VSP(H1);
                } else if (!G::VR_CERRADA() || conocida != (paso == 1)) {
                    continue;
                } else if (cabeza == G::PVAREP) {
                    if (A <= H1)
                        G::CONTROLAR_VRP();
                    else
                        G::PASIVIZAR_VRP(H1);
                } else if (cabeza == G::PVASOP) {
                    if (H1 < A && conocida) continue;
                    G::PASIVIZAR_VSP(H1);
                } else {
                    G::PASIVIZAR_VLQ();
                }
                Abre(v);
                return true;
            }
    for (Elemento* v = G::PVASOP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!v->NODO_I->AISLADO || v->NODO_F->AISLADO || !G::VR_CERRADA()) continue;
        if (!OtraVez(v)) continue;
        const float A = G::ALREG(), H2 = G::ALT_PIEZ_NF();
        const bool sostiene = H2 < A;
        if (!CerradasA(sostiene ? A : H2)) continue;
        G::PELEMT_ACTUAL = v;
        if (sostiene) {
            G::CONTROLAR_VSP();
            if (std::find(s.enReposo.begin(), s.enReposo.end(), v) == s.enReposo.end()) s.enReposo.push_back(v);
        } else {
            G::PASIVIZAR_VSP(H2);
        }
        Abre(v);
        return true;
    }
    for (Elemento* v = G::PVAREP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!v->NODO_I->AISLADO || v->NODO_F->AISLADO || !G::VR_CERRADA()) continue;
        if (!OtraVez(v)) continue;
        const float A = G::ALREG(), H2 = G::ALT_PIEZ_NF();
        if (!(H2 < A) || !CerradasA(H2)) continue;
        G::PELEMT_ACTUAL = v;
        G::PASIVIZAR_VRP(H2);
        if (std::find(s.enReposo.begin(), s.enReposo.end(), v) == s.enReposo.end()) s.enReposo.push_back(v);
        Abre(v);
        return true;
    }
    return false;
}

// What the nodes take: their known consumptions, and no more than their
// hydrants' demands (a hydrant regulates at its demand, and one closed now
// may open again). False where a node's outflow is bounded by neither.
bool LoQueToman(const std::vector<Nodo*>& nodos, double& consumos, double& demandas) {
    for (Nodo* n : nodos)
        if (n->TIPO_NODO == 2)
            consumos += n->DATOS_ES(2);
        else if (n->TIPO_NODO == 5)
            demandas += n->DATOS_ES(3);
        else
            return false;
    return true;
}

// Whether the set just walked holds a hydrant without regulation and is fed
// through controlling flow-limiting valves whose limits bring in, less those
// of the ones leading out, no less than its known consumptions and no more
// than those and its hydrants' demands: the rest has no way out but its
// hydrants, and that one's law sets the set's head from its flow, so the set
// has a head of its own. Such a set, between two flow-limiting valves in a
// row, whose regulated hydrants the search before had turned so, was found
// again on the retry ahead of the set still without a head (behind the
// second valve, its hydrants asking more than that valve's limit), and
// refused for want of a head it no longer lacked. Where the limits bring in
// less than the consumptions, or more than the hydrants can take on top, the
// set has no answer with those valves in control, and is still refused.
bool HidranteTomaLosLimites() {
    Estado& s = E();
    for (Nodo* n : s.aislados)
        n->AISLADO = true;
    bool hidrante = false;
    for (Nodo* h = G::PHSREG->P2; h && !hidrante; h = h->P2)
        hidrante = h->AISLADO;
    double entra = 0;
    for (Elemento* v = G::PVALIQ->P3; v && hidrante; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (G::VR_CONTROLANDO() && v->NODO_I->AISLADO != v->NODO_F->AISLADO)
            entra += v->NODO_F->AISLADO ? G::QLIM() : -G::QLIM();
    }
    for (Nodo* n : s.aislados)
        n->AISLADO = false;
    double consumos = 0, demandas = 0;
    const bool acotado = hidrante && LoQueToman(s.aislados, consumos, demandas);
    return acotado && entra > 0 && consumos <= entra && entra <= consumos + demandas;
}

// Whether the valve `e` (the cursor on it), leading into a set found
// without a head, is a controlling sustaining valve whose flow, given in
// `Q`, is the one it passed when a set was last found behind it, in the
// iteration before, in control then too. In control it holds its inlet at
// its set, so what it passes is what its inlet side sends at that head,
// whatever lies behind it: no more than that, since passive its inlet
// stands higher and takes less in, and closed it passes nothing. The flow
// of the iteration it took control in is the state's before (none, where it
// was closed), and a failed solution retried within an iteration leaves the
// flows as they were; once an iteration solved in control leaves its flow
// where the one before left it, that is the flow. Water running back
// through it is an iterate's off its law, no flow it brings in.
bool SostenedoraAsentada(Elemento* e, float& Q) {
    if (!G::ES_VASOP() || !G::VR_CONTROLANDO()) return false;
    Q = G::CAUDAL_ACTUAL();
    const std::int32_t iteracion = VALVREG::ITERACION_EXAMINADA();
    std::vector<Estado::Asiento>& vistos = E().asientos;
    auto v =
        std::find_if(vistos.begin(), vistos.end(), [&](const Estado::Asiento& x) { return x.valvula == e; });
    if (v == vistos.end()) {
        vistos.push_back({e, Q, iteracion});
        return false;
    }
    const bool asentado = Q > 0.0f && v->iteracion == iteracion - 1 && std::fabs(Q - v->caudal) <= 1e-4f * Q;
    *v = {e, Q, iteracion};
    return asentado;
}

// Whether the set just walked is reached only through controlling
// flow-limiting valves whose limits bring in, less those of the ones leading
// out, less than its known consumptions: with those valves in control it has
// no answer, whatever its hydrants do. Asked only of a set found after one
// HidranteTomaLosLimites passed over: behind a second flow-limiting valve in
// a row whose limit is below the consumptions after it, the set was found
// again on every retry, its regulated hydrants turned to their law and back
// to their regulation by the iterations, and the first calculation reached
// the iteration limit rather than naming the valve. Asked too of a set
// found at once, counting only valves that lead into it (`conSalientes`
// false): one leading out may still let go of its limit, but no state of
// the valves brings in more than the limits of those leading in. Behind a
// controlling flow-limiting valve whose limit is below the consumptions
// after it, with a second one in a row held passive behind the first, the
// set's regulated hydrant was turned to its law, the iteration turned it
// back, and the first calculation reached the iteration limit. A
// controlling sustaining valve leading in brings in the flow it settled at
// (see SostenedoraAsentada): behind one whose inlet side, held at its set,
// sent less than the consumptions after it, the set's closed hydrant was
// turned to its law to give it a head, the iteration turned it back, and
// the same went on to the iteration limit.
bool LimitesNoBastan(bool conSalientes) {
    Estado& s = E();
    for (Nodo* n : s.aislados)
        n->AISLADO = true;
    bool soloLimitadoras = true;
    double entra = 0;
    auto borde = [&](Elemento* e, Nodo* otro, bool entrante) {
        if (otro->AISLADO) return;
        G::PELEMT_ACTUAL = e;
        float asentado = 0;
        if (G::ES_VALIQ() && G::VR_CONTROLANDO() && (entrante || conSalientes))
            entra += entrante ? G::QLIM() : -G::QLIM();
        else if (entrante && SostenedoraAsentada(e, asentado))
            entra += asentado;
        else
            soloLimitadoras = false;
    };
    for (Nodo* n : s.aislados) {
        for (Elemento* e = n->P1ER_ELEM_I; e; e = e->SIG_ELEM_I)
            borde(e, e->NODO_F, false);
        for (Elemento* e = n->P1ER_ELEM_F; e; e = e->SIG_ELEM_F)
            borde(e, e->NODO_I, true);
    }
    for (Nodo* n : s.aislados)
        n->AISLADO = false;
    double consumos = 0, demandas = 0;
    return soloLimitadoras && LoQueToman(s.aislados, consumos, demandas) && entra < consumos;
}

bool LadoSinReferencia(Elemento* valvula, Nodo* nodo);

// Whether the side of the valve `v` beyond its outlet, walked without
// crossing the valve, keeps a head of its own once water runs into it: a
// known head, a node a controlling valve holds, or a hydrant on its law,
// whose flow follows its head. Leaves every node unmarked.
bool SalidaConAltura(Elemento* v) {
    Estado& s = E();
    bool altura = !LadoSinReferencia(v, v->NODO_F);
    for (Nodo* n : s.aislados)
        n->AISLADO = true;
    for (Nodo* h = G::PHSREG->P2; h && !altura; h = h->P2)
        altura = h->AISLADO;
    s.aislados.clear();
    Desmarca();
    return altura;
}

// Whether a controlling valve of the lists `cabezas` leads into the set
// just found (its outlet in it, its inlet not). Where a reducing or
// sustaining one does, the water the set's hydrants take comes through it,
// at the flow its other side sends. A flow-limiting one brings in its limit
// alone, which may be below what the hydrants ask (the search for the set's
// head then turns them to their law, as before).
bool ControladaQueEntra(std::initializer_list<Elemento*> cabezas) {
    for (Elemento* cabeza : cabezas)
        for (Elemento* v = cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            if (v->NODO_F->AISLADO && !v->NODO_I->AISLADO && G::VR_CONTROLANDO()) return true;
        }
    return false;
}

// The set just found holds hydrants all on their regulation, none on its
// law and none closed: on their law at the iterate's heads they took more
// than their demand, so the set has water to spare. Put back on their law,
// they go on their regulation again at the next pass, and so on for good:
// two sustaining valves in a row, the first in control, the second shut
// with its inlet below its set, the hydrants between the two went round
// that until the first calculation reached the iteration limit. Where a
// controlling reducing or sustaining valve brings that water in (not a
// flow limit: see ControladaQueEntra), it is for a shut sustaining valve
// leading out of the set (its inlet in it, its outlet not): it takes
// control and holds the set at its set head. Not
// where every valve leading in is shut: the hydrants went on their
// regulation on an iterate's heads far from any answer, no water comes in,
// and in control the valve ran it back out of the set. Nor where the
// valve's outlet side has no head of its own (see SalidaConAltura): with a
// hydrant closed and one regulated behind it, say, the system in control
// has no answer and the heads run off to millions of metres. True when one
// took control; the set's marks are kept otherwise.
bool SostenedoraDesaguaElConjunto() {
    Estado& s = E();
    for (Nodo* c : {G::PHSREG, G::PHCERR})
        for (Nodo* h = c->P2; h; h = h->P2)
            if (h->AISLADO) return false;
    bool regulado = false;
    for (Nodo* h = G::PHCREG->P2; h && !regulado; h = h->P2)
        regulado = h->AISLADO;
    if (!regulado || !ControladaQueEntra({G::PVAREP, G::PVASOP})) return false;
    std::vector<Elemento*> salientes;
    for (Elemento* v = G::PVASOP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (v->NODO_I->AISLADO && !v->NODO_F->AISLADO && G::VR_CERRADA() && OtraVez(v))
            salientes.push_back(v);
    }
    if (salientes.empty()) return false;
    const std::vector<Nodo*> conjunto = s.aislados;
    for (Elemento* v : salientes) {
        if (!SalidaConAltura(v)) continue;
        G::PELEMT_ACTUAL = v;
        G::CONTROLAR_VSP();
        Abre(v);
        return true;
    }
    s.aislados = conjunto;
    for (Nodo* n : conjunto)
        n->AISLADO = true;
    return false;
}

// A controlling reducing valve leading out of the set just found (its
// inlet in it, its outlet not) whose inlet stands below its set cannot hold
// its outlet there: it lets go of its control, and open it gives the set
// its outlet's head. Held in control, it left the set between a
// flow-limiting valve and itself to its hydrants alone, the limit below
// what the hydrants behind the reducing valve ask: the set fell below its
// hydrants' elevations, they closed, the search turned one back to its law,
// the iteration closed it again, and the valves, not judged while hydrants
// change, stayed so until the first calculation reached the iteration
// limit. Only behind a controlling flow-limiting valve leading into the
// set: elsewhere, with nothing holding what comes in, the set opened onto
// the outlet side left the system singular, and refusals that named the
// valve cutting a set off, or the iteration limit, turned into a
// calculation error. True when one let go of its control.
bool ReductoraSueltaElConjunto() {
    if (!ControladaQueEntra({G::PVALIQ})) return false;
    for (Elemento* v = G::PVAREP->P3; v; v = v->P3) {
        G::PELEMT_ACTUAL = v;
        if (!v->NODO_I->AISLADO || v->NODO_F->AISLADO || !G::VR_CONTROLANDO()) continue;
        if (!(G::ALT_PIEZ_NI() < G::ALREG()) || !OtraVez(v)) continue;
        G::PASIVIZAR_VRP(G::ALT_PIEZ_NI());
        Abre(v);
        return true;
    }
    return false;
}

} // namespace

bool HAY_NODOS_AISLADOS() {
    Estado& s = E();
    s.limite.clear();
    s.primeroLimite = 0;
    Desmarca();
    const int nn = G::NODOS_GRAFO.Tamano();
    bool hallado = false, pasado = false;
    if (nn > 0) {
        Nodo* todos = G::NODOS_GRAFO.data();
        int barrido = 0; // nodes before it are all marked
        Nodo* inicio = G::PNODOS_GRAFO->P1;
        // The boundary list's first cell is at first its empty head, so the
        // first choice drops nothing real; later ones drop the cell of the
        // start just used.
        bool cabeza = true;
        while (inicio) {
            Conjunto(inicio);
            if (s.CONJUNTO_AISLADO && !HidranteTomaLosLimites()) {
                hallado = true;
                break;
            }
            pasado = pasado || s.CONJUNTO_AISLADO;
            // The next start: the boundary first, then the first unmarked node.
            inicio = nullptr;
            if (cabeza)
                cabeza = false;
            else if (s.primeroLimite < s.limite.size())
                ++s.primeroLimite;
            while (s.primeroLimite < s.limite.size() && s.limite[s.primeroLimite]->MARCADO &&
                   s.primeroLimite + 1 < s.limite.size())
                ++s.primeroLimite;
            if (s.primeroLimite < s.limite.size() && !s.limite[s.primeroLimite]->MARCADO) {
                inicio = s.limite[s.primeroLimite];
            } else {
                // The list of all nodes runs in number order, so a forward sweep finds the first unmarked
                // one.
                while (barrido < nn && todos[barrido].MARCADO)
                    ++barrido;
                if (barrido < nn) inicio = &todos[barrido];
            }
        }
    }
    s.limite.clear();
    if (!hallado) {
        s.aislados.clear();
        return false;
    }
    const bool sinRespuesta = LimitesNoBastan(pasado);
    for (Nodo* n : s.aislados)
        n->AISLADO = true;
    HAY_CONV_HIDREG = false;
    if (sinRespuesta) {
        EscribeAislados();
        s.aislados.clear();
        return true;
    }
    if (SostenedoraDesaguaElConjunto() || ReductoraSueltaElConjunto()) {
        HAY_CONV_HIDREG = true;
        s.aislados.clear();
        return true;
    }
    G::INICIO_BUCLE_HIDCREG();
    while (G::HAY_OTRO_HCREG())
        if (G::PNODO_ACTUAL->AISLADO) {
            G::CAMBIO_HCREG_A_HSREG();
            HAY_CONV_HIDREG = true;
        }
    // Without one, a closed hydrant in the set gives it a head: on its law,
    // with no water coming in, it holds the set at its elevation, dry.
    G::INICIO_BUCLE_HIDCERR();
    while (!HAY_CONV_HIDREG && G::HAY_OTRO_HIDCERR())
        if (G::PNODO_ACTUAL->AISLADO) {
            G::CAMBIO_HCERR_A_HSREG();
            HAY_CONV_HIDREG = true;
        }
    if (!HAY_CONV_HIDREG) HAY_CONV_HIDREG = AbreValvulaCerrada();
    if (!HAY_CONV_HIDREG) EscribeAislados();
    s.aislados.clear();
    return true;
}

namespace {

// The node a controlling reducing (its outlet) or sustaining (its inlet)
// valve holds at its set head; null for any other element.
Nodo* Sostenido(Elemento* v) {
    G::PELEMT_ACTUAL = v;
    if (!G::VR_CONTROLANDO()) return nullptr;
    return G::ES_VAREP() ? v->NODO_F : v->NODO_I;
}

// The reducing or sustaining valve `v`, asked about before it takes
// control, holds `sostenido` in the walk. A reducing valve takes that node
// from another that holds it at a lower set, which closes, and leaves it to
// one at a higher set: either way the other holds it no longer with `v` in
// control, and its other end gives the node's balance no flow of its own.
// Counted, it left the side determined where `v` alone would hold it: the
// valve took control with a pipe beside it back to that node, the other
// closed, the system had no answer, and the two went round that until the
// set was refused.
void TomaElSostenido(Elemento* v, Nodo* sostenido, std::vector<std::pair<Nodo*, Elemento*>>& sostenidos) {
    G::PELEMT_ACTUAL = v;
    if (G::ES_VAREP())
        std::erase_if(sostenidos, [&](const std::pair<Nodo*, Elemento*>& p) {
            G::PELEMT_ACTUAL = p.second;
            return p.first == sostenido && p.second != v && G::ES_VAREP();
        });
    G::PELEMT_ACTUAL = v;
    if (!sostenido->AISLADO) {
        sostenido->AISLADO = true;
        sostenidos.emplace_back(sostenido, v);
    } else if (std::none_of(sostenidos.begin(), sostenidos.end(),
                            [&](const std::pair<Nodo*, Elemento*>& p) { return p.first == sostenido; })) {
        sostenidos.emplace_back(sostenido, v);
    }
}

// The limits of the controlling flow-limiting valves other than `v` that
// lead out of the side just walked (their inlet marked in it, their outlet
// not): the walk does not cross them, and their limit leaves the side as its
// hydrants' demands do. Left out, a side whose hydrants take less than the
// first valve's limit, but pass the rest on through a second one at its own,
// looked too small for the limit: the first valve stayed open above it, and
// the answer was refused.
double LimitesQueSalen(Elemento* v) {
    double limites = 0;
    for (Elemento* w = G::PVALIQ->P3; w; w = w->P3) {
        G::PELEMT_ACTUAL = w;
        if (w != v && G::VR_CONTROLANDO() && w->NODO_I->MARCADO && !w->NODO_I->AISLADO && !w->NODO_F->MARCADO)
            limites += G::QLIM();
    }
    return limites;
}

// Whether the side of the controlling valve `v` away from the node it holds
// keeps its head determined: walking from that end over open elements, a
// known head, a hydrant whose outflow follows its head, or a node held by a
// valve whose other end lies outside the side walked. With `sinLimitadoras`
// the walk does not cross a controlling flow-limiting valve: its flow is
// fixed, and no head passes through it.
bool LadoDeterminado(Elemento* v, Nodo* sostenido, bool sinLimitadoras = false, bool tomaria = false) {
    Nodo* y = v->NODO_I == sostenido ? v->NODO_F : v->NODO_I;
    if (Referencia(y)) return true;
    Desmarca();
    // Held nodes carry AISLADO during the walk: it stops there.
    std::vector<std::pair<Nodo*, Elemento*>> sostenidos;
    for (Elemento* cabeza : {G::PVAREP, G::PVASOP})
        for (Elemento* w = cabeza->P3; w; w = w->P3)
            if (Nodo* n = Sostenido(w)) {
                n->AISLADO = true;
                sostenidos.emplace_back(n, w);
            }
    // A valve asked about before it takes control: the node it would hold
    // is held as well.
    if (tomaria) TomaElSostenido(v, sostenido, sostenidos);
    // An end that another valve holds has its head: only the one side is asked about.
    if (y->AISLADO) {
        Desmarca();
        return true;
    }
    std::vector<Nodo*> lado{y}, frontera;
    y->MARCADO = true;
    auto visita = [&](Elemento* e, Nodo* otro) {
        if (otro->MARCADO) return;
        G::PELEMT_ACTUAL = e;
        if (G::ELEMENTO_CERRADO()) return;
        if (sinLimitadoras && (e == v || (G::ES_VALIQ() && G::VR_CONTROLANDO()))) return;
        otro->MARCADO = true;
        if (Referencia(otro) || otro->AISLADO)
            frontera.push_back(otro);
        else
            lado.push_back(otro);
    };
    for (std::size_t i = 0; i < lado.size(); ++i) {
        for (Elemento* e = lado[i]->P1ER_ELEM_I; e; e = e->SIG_ELEM_I)
            visita(e, e->NODO_F);
        for (Elemento* e = lado[i]->P1ER_ELEM_F; e; e = e->SIG_ELEM_F)
            visita(e, e->NODO_I);
    }
    bool determinado = false;
    for (Nodo* n : frontera) {
        if (Referencia(n)) determinado = true;
        for (const auto& [s, w] : sostenidos) {
            if (s != n) continue;
            // The held node's own balance gives its valve's flow; when that
            // flow enters the side walked, the pair leaves the side's head
            // free. So too when it comes from the node `v` holds: that node's
            // balance gives `v` its flow, which enters the side (two reducing
            // valves, the second drawing from the first's outlet into a node
            // the first's inlet side reaches by a pipe: the first system was
            // singular).
            Nodo* otroExtremo = w->NODO_I == s ? w->NODO_F : w->NODO_I;
            if (!otroExtremo->MARCADO || (otroExtremo->AISLADO && otroExtremo != sostenido))
                determinado = true;
        }
    }
    if (sinLimitadoras && !determinado) {
        // A side without a head of its own takes no more than its known
        // consumptions and its hydrants' demands (a hydrant regulates at its
        // demand, and one closed now may open again): a fixed flow above
        // them has nowhere to go. A node whose outflow is not bounded so
        // leaves the side as determined as before.
        double capacidad = 0, demandas = 0;
        const bool libre = !LoQueToman(lado, capacidad, demandas);
        capacidad += demandas;
        // A controlling reducing valve out of the side (the walk does not
        // cross it) passes on what the node it holds asks, its consumptions
        // less what other ways bring there: that water leaves the side as
        // its own demands do. Left out, a side whose valve passes most of
        // the water on looked too small for the limit, and the
        // flow-limiting valve stayed open above it.
        for (const auto& [s, w] : sostenidos) {
            if (w->NODO_F != s || s->MARCADO || !w->NODO_I->MARCADO || w->NODO_I->AISLADO) continue;
            G::PELEMT_ACTUAL = w;
            capacidad += std::max(0.0f, G::CAUDAL_ACTUAL());
        }
        // Limits leaving the side by more than `v` lets in would take water
        // the side's hydrants cannot give back: no head answers that either.
        const double limites = LimitesQueSalen(v);
        capacidad += limites;
        G::PELEMT_ACTUAL = v;
        determinado = libre || (capacidad >= G::QLIM() && limites <= G::QLIM());
    } else {
        for (Nodo* h = G::PHSREG->P2; h && !determinado; h = h->P2)
            determinado = h->MARCADO && !h->AISLADO;
    }
    Desmarca();
    return determinado;
}

} // namespace

bool PASIVIZAR_VALVULAS_INDETERMINADAS() {
    bool cambio = false;
    for (Elemento* cabeza : {G::PVAREP, G::PVASOP})
        for (Elemento* v = cabeza->P3; v; v = v->P3) {
            Nodo* sostenido = Sostenido(v);
            if (!sostenido || LadoDeterminado(v, sostenido)) continue;
            G::PELEMT_ACTUAL = v;
            const float Q = G::CAUDAL_ACTUAL(), kq = G::KDV() * Q * Q;
            if (G::ES_VAREP())
                G::PASIVIZAR_VRP(G::ALT_PIEZ_NI() - kq);
            else
                G::PASIVIZAR_VSP(G::ALT_PIEZ_NF() + kq);
            cambio = true;
        }
    return cambio;
}

bool CONTROL_INDETERMINADO(G::TP_ELEMT_GRAFO* v) {
    G::PELEMT_ACTUAL = v;
    Nodo* sostenido = G::ES_VAREP() ? v->NODO_F : v->NODO_I;
    const bool libre = !LadoDeterminado(v, sostenido, false, true);
    G::PELEMT_ACTUAL = v;
    return libre;
}

bool LIMITADORA_SIN_SALIDA(G::TP_ELEMT_GRAFO* v) {
    G::PELEMT_ACTUAL = v;
    const bool sinSalida = !LadoDeterminado(v, v->NODO_I, true);
    G::PELEMT_ACTUAL = v;
    return sinSalida;
}

bool SUJETAR_HIDRANTES_SIN_PENDIENTE() {
    bool cambio = false;
    G::INICIO_BUCLE_HIDSREG();
    while (G::HAY_OTRO_HSREG()) {
        if (G::INVKD_HREG() != 0.0f) continue;
        // The move leaves the cursor on the hydrant before, so the loop goes on.
        if (G::CONSUMO_ACTUAL() > 0.0f && G::QDEMHR() > 0.0f)
            G::CAMBIO_HSREG_A_HCREG();
        else
            G::CAMBIO_HSREG_A_HCERR();
        cambio = true;
    }
    return cambio;
}

namespace {

// Whether an element other than a lateral carries no water between its ends
// at the current heads: the conductance the failed system gave it was 0.
bool SinPasoAhora(Elemento* e) {
    G::PELEMT_ACTUAL = e;
    if (G::ES_VALCERR() || G::ES_BOMBA_CERRADA() || G::ES_BOMBA_QNEG()) return true;
    if (G::ES_VALANTIRR()) return G::DH_ELEM() < 0.0f;
    if (G::ES_VAREG()) return G::VR_CERRADA();
    return false;
}

// A known head, or a hydrant (whose law may set its head).
bool ConAltura(const Nodo* n) {
    return Referencia(n) || n->IP1 > G::NUMNODOS;
}

} // namespace

bool NODO_SOLO_LATERALES(std::int32_t& nodo) {
    const int nn = G::NODOS_GRAFO.Tamano();
    if (nn == 0) return false;
    Nodo* todos = G::NODOS_GRAFO.data();
    // The sets of nodes that elements open now, other than laterals, join;
    // each set is walked once.
    std::vector<int> conjunto(static_cast<std::size_t>(nn), -1);
    std::vector<char> conAltura;
    std::vector<Nodo*> pila;
    const auto conLateral = [](Nodo* n) {
        for (Elemento* e = n->P1ER_ELEM_I; e; e = e->SIG_ELEM_I) {
            G::PELEMT_ACTUAL = e;
            if (G::ES_CAUDCR()) return true;
        }
        for (Elemento* e = n->P1ER_ELEM_F; e; e = e->SIG_ELEM_F) {
            G::PELEMT_ACTUAL = e;
            if (G::ES_CAUDCR()) return true;
        }
        return false;
    };
    for (int i = 0; i < nn; ++i) {
        Nodo* n = &todos[i];
        if (ConAltura(n) || n->NUM_ELEM < 2 || !conLateral(n)) continue;
        if (conjunto[static_cast<std::size_t>(i)] < 0) {
            const int c = static_cast<int>(conAltura.size());
            conAltura.push_back(0);
            conjunto[static_cast<std::size_t>(i)] = c;
            pila.assign(1, n);
            while (!pila.empty()) {
                Nodo* x = pila.back();
                pila.pop_back();
                if (ConAltura(x)) conAltura[static_cast<std::size_t>(c)] = 1;
                const auto visita = [&](Elemento* e, Nodo* y) {
                    G::PELEMT_ACTUAL = e;
                    if (G::ES_CAUDCR() || SinPasoAhora(e)) return;
                    int& cy = conjunto[static_cast<std::size_t>(y - todos)];
                    if (cy >= 0) return;
                    cy = c;
                    pila.push_back(y);
                };
                for (Elemento* e = x->P1ER_ELEM_I; e; e = e->SIG_ELEM_I)
                    visita(e, e->NODO_F);
                for (Elemento* e = x->P1ER_ELEM_F; e; e = e->SIG_ELEM_F)
                    visita(e, e->NODO_I);
            }
        }
        if (!conAltura[static_cast<std::size_t>(conjunto[static_cast<std::size_t>(i)])]) {
            nodo = n->IP1;
            return true;
        }
    }
    return false;
}

namespace {

// Searches the side of `valvula` that holds `nodo` with the valve left out,
// not the node: a bypass, or a loop back to the valve's other end, keeps that
// side on its reference head when the valve closes. Leaves the set found in
// the state and the cursor on the valve; true when the side has no
// reference head.
bool LadoSinReferencia(Elemento* valvula, Nodo* nodo) {
    Estado& s = E();
    s.limite.clear();
    s.aislados.clear();
    Desmarca();
    nodo->MARCADO = true;
    s.CONJUNTO_AISLADO = !Referencia(nodo);
    if (s.CONJUNTO_AISLADO) s.aislados.push_back(nodo);
    s.excluido = valvula;
    BUSCAR_LIMITES(nodo);
    s.excluido = nullptr;
    s.limite.clear();
    G::PELEMT_ACTUAL = valvula;
    return s.CONJUNTO_AISLADO;
}

} // namespace

bool SOSTIENE_EN_REPOSO(G::TP_ELEMT_GRAFO* v) {
    const std::vector<Elemento*>& r = E().enReposo;
    return std::find(r.begin(), r.end(), v) != r.end();
}

bool ENTRADA_SIN_REFERENCIA(G::TP_ELEMT_GRAFO* v) {
    const bool sin = LadoSinReferencia(v, v->NODO_I);
    E().aislados.clear();
    Desmarca();
    G::PELEMT_ACTUAL = v;
    return sin;
}

bool SALIDA_SIN_REFERENCIA(G::TP_ELEMT_GRAFO* v) {
    const bool sin = LadoSinReferencia(v, v->NODO_F);
    E().aislados.clear();
    Desmarca();
    G::PELEMT_ACTUAL = v;
    return sin;
}

bool RODEA_LAS_DOS(G::TP_ELEMT_GRAFO* antes, G::TP_ELEMT_GRAFO* despues) {
    Estado& s = E();
    s.limite.clear();
    Desmarca();
    // A whole walk (no element excluded, so no stop at the first reference
    // head): neither valve is crossed where it stands in control, and the
    // second, passive, only leads back to the first's outlet.
    G::PELEMT_ACTUAL = antes;
    const bool abierta = G::VR_PASIVA();
    Conjunto(despues->NODO_F);
    const bool rodea = !abierta && antes->NODO_I->MARCADO;
    s.limite.clear();
    s.aislados.clear();
    Desmarca();
    G::PELEMT_ACTUAL = despues;
    return rodea;
}

void COMPROBAR_CIERRES_VAREG() {
    Estado& s = E();
    s.abiertas.clear();
    s.enReposo.clear();
    s.asientos.clear();
    COMPROB_REALIZADA = false;
    auto comprueba = [&] {
        Elemento* valvula = G::PELEMT_ACTUAL;
        LadoSinReferencia(valvula, valvula->NODO_F);
        if (!s.CONJUNTO_AISLADO) {
            G::PERMITIR_CERRAR(true);
        } else {
            for (Nodo* n : s.aislados)
                n->AISLADO = true;
            bool hidrante = false;
            for (Nodo* h = G::PHCREG->P2; h && !hidrante; h = h->P2)
                hidrante = h->AISLADO;
            G::PELEMT_ACTUAL = valvula;
            G::PERMITIR_CERRAR(hidrante);
        }
        s.aislados.clear();
    };
    // Each list is walked with its own pointer: the check moves the element cursor.
    for (Elemento* cabeza : {G::PVAREP, G::PVASOP, G::PVALIQ})
        for (Elemento* v = cabeza->P3; v; v = v->P3) {
            G::PELEMT_ACTUAL = v;
            comprueba();
        }
    COMPROB_REALIZADA = true;
}

} // namespace solver::NODOS_AISLADOS
