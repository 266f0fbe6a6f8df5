#pragma once
// Element coefficients of the nodal system: the conductance KC (flow =
// KC · head loss), the exponent excess P, the Newton derivative KD of pumps
// and the flow derivatives of the inverse-analysis groups, for the first
// system of a fresh calculation, of a recalculation, and of every Newton
// iteration (with the pump and hydrant state changes).
#include <cstdint>
#include <vector>

namespace solver::GLOBAL2 {
struct TP_NODO_GRAFO;
}

namespace solver::CALC_KCD {

inline constexpr float REYNOLDS_BAJO = 1e-6f; // vanishing Reynolds number
inline constexpr float ALTURA_BAJA = 0.001f;  // negligible head loss (m)
// From this Newton pass on, a pipe whose head loss changed sign since the
// previous pass and kept at least this fraction of its size is linearised
// with its secant conductance: the tangent sends such a pipe (a dead end
// behind a valve that just turned passive) back and forth at nearly the same
// size, the secant halves the swing. Results hardly depend on either value.
inline constexpr std::int32_t PASO_SECANTE = 4;
inline constexpr float FRACCION_SECANTE = 0.5f;

// After convergence: every pipe, group element or open check valve the last
// pass stood at the jump of its law (formulations 3 and 9) whose final loss
// still lies between its two laws' losses there takes the jump's flow.
void FLUJO_EN_EL_SALTO();

// First system of a fresh calculation, from the start values.
void CALC_KC_INI();
// First system of a recalculation, from the state in the caller's arrays.
void CALC_KC();
// Newton iteration number ITERACION.
void CALC_KD(std::int32_t ITERACION);

// The regulated hydrants, taken before a set of nodes without reference
// head is mended (the mend puts every regulated hydrant of the set back on
// its law).
std::vector<GLOBAL2::TP_NODO_GRAFO*> HIDRANTES_REGULADOS();
// After that mend in a Newton iteration whose transitions put a hydrant on
// its regulation: the set's hydrants regulated before it are regulated
// again and its closed hydrant nearest to its elevation reopens on its
// law. False, changing nothing,
// when no hydrant went on its regulation in the pass or the set has no
// closed hydrant.
bool SOBRANTE_A_LOS_CERRADOS(const std::vector<GLOBAL2::TP_NODO_GRAFO*>& regulados);

// Conductance KC and exponent excess P of the pipe or open check valve under
// the cursor, a branch, at its own flow (the element's data are left as they
// were); false for other elements, without a flow or without a law to take.
//
// A branch carries its flow as an unknown. Linearised with the law at the
// head loss of the last heads, its equation would only move that loss to the
// square root of its ratio to the right one each pass (a tree would need a
// dozen passes for a millimetre); at its own flow it is a Newton step.
bool LEY_RAMA(float& KC, float& P);

// Resistance coefficient F and exponent excess P of the current element at the
// Reynolds number consistent with its head loss (column 7 is updated).
void AREYCP(float& F, float& P);
// The same, plus the flow derivative with respect to the diameter.
void AREYCPDIAM(float& F, float& P, float& KDIAM0);
// The same, plus the flow derivative with respect to the roughness.
void AREYCPRUG(float& F, float& P, float& KRUG0);

} // namespace solver::CALC_KCD
