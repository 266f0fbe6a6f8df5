#pragma once
// Sets of nodes without a reference head: the search after a failed solution
// (which either mends the set, by turning its regulated hydrants into
// hydrants without regulation or by letting a regulating valve that feeds it,
// or a sustaining valve it drains through, give it its head, or lists it in
// "aislados.txt"), and the check, made once per run, of which regulating
// valves may close.
#include <cstdint>

namespace solver::GLOBAL2 {
struct TP_ELEMT_GRAFO;
}

namespace solver::NODOS_AISLADOS {

// Set by every search that finds a set: it converted regulated hydrants, or
// a regulating valve now gives the set its head.
inline bool HAY_CONV_HIDREG = false;
// False from the start of the valve-closure check to its end.
inline bool COMPROB_REALIZADA = false;

// True when a set without reference head was found (see HAY_CONV_HIDREG).
bool HAY_NODOS_AISLADOS();
// After a failed solution with no such set: a controlling reducing or
// sustaining valve whose other side reaches a reference head only through
// nodes that controlling valves hold, each valve feeding that same side, leaves
// that side's head free (the flow splits between the valve and the pipes
// beside it at any head). Each such valve becomes passive; true when one did.
bool PASIVIZAR_VALVULAS_INDETERMINADAS();
// Whether the reducing or sustaining valve `v`, were it to take control,
// would hold a node its other side reaches a reference head only through
// (a pipe beside it back to that node): the flow would split between the
// valve and those pipes at any head. Leaves the cursor on `v`.
bool CONTROL_INDETERMINADO(GLOBAL2::TP_ELEMT_GRAFO* v);
// Whether the outlet side of the flow-limiting valve `v`, walked without it
// and without any controlling flow-limiting valve, keeps no head of its own
// (see PASIVIZAR_VALVULAS_INDETERMINADAS): its fixed flow would then have
// nowhere to go but demands that do not follow the head, and the valve
// cannot control. Leaves the cursor on `v`.
bool LIMITADORA_SIN_SALIDA(GLOBAL2::TP_ELEMT_GRAFO* v);
// Whether the inlet side of the valve `v`, walked without it, keeps no
// reference head: what comes into that side has no way out but through the
// valve. Leaves the cursor on `v`.
bool ENTRADA_SIN_REFERENCIA(GLOBAL2::TP_ELEMT_GRAFO* v);
// The same for the outlet side of `v`, with the valves as they stand now
// (unlike the check made once per run, which finds whether `v` may close).
bool SALIDA_SIN_REFERENCIA(GLOBAL2::TP_ELEMT_GRAFO* v);
// Whether the outlet of `despues`, fed through `antes`, reaches the inlet of
// `antes` by elements as they stand now other than the two: a pipe around
// both valves. Leaves the cursor on `despues`.
bool RODEA_LAS_DOS(GLOBAL2::TP_ELEMT_GRAFO* antes, GLOBAL2::TP_ELEMT_GRAFO* despues);
// Whether the sustaining valve `v` holds, in this run, a set of nodes that
// had no reference head at its set head at rest, or the reducing valve `v`
// at its outlet's head (see HAY_NODOS_AISLADOS): no flow through it is what
// it holds the set at, not a reason to close.
bool SOSTIENE_EN_REPOSO(GLOBAL2::TP_ELEMT_GRAFO* v);
// After a failed solution with no such set and no such valve: the first node
// of unknown head that drip laterals reach and from which no element open at
// the current heads leads to a known head (its other ways closed pipes, check
// valves that let water only leave it, stopped pumps, closed valves, or pipes
// to nodes no better off). A lateral is a known flow in the nodal system, so
// nothing sets that node's head. True, with its number in `nodo`, when one is found.
bool NODO_SOLO_LATERALES(std::int32_t& nodo);
// After a failed Newton solution with none of the above: a hydrant without
// regulation whose law has no slope where it stands (at rest, or without a
// loss coefficient) holds its node at its own elevation and leaves its flow
// free, so a no-condition node or a group behind it no longer reaches the
// double-condition node that asks for it. For the repeated solution each such
// hydrant takes the state its flow shows: closed at rest or giving back,
// regulating otherwise; the next iteration judges it by its head again. True
// when one moved.
bool SUJETAR_HIDRANTES_SIN_PENDIENTE();
// Records for every regulating valve whether closing it leaves nodes without reference head.
void COMPROBAR_CIERRES_VAREG();

} // namespace solver::NODOS_AISLADOS
