#pragma once
// Drip laterals: the inner solution by marching each stretch's flow and
// pressure along its length (the emitters smeared into an outflow K·p^Y per
// metre, friction by the stretch's law) and finding the inlet flow that meets
// the far end's condition inside a bracket. It solves the laterals the Newton
// solution of the closed-form equations cannot (short or slow stretches,
// water entering at the end or at both ends, stretches without emitters or
// with a constant emission), and checks the answers that Newton solution
// gives. All of it works on the current lateral (PELEMT_ACTUAL).
#include <cstdint>

namespace solver::DISPARO {

// Longest step of the march (m) and fewest steps per stretch.
inline constexpr double PASO_MAX = 5.0;
inline constexpr std::int32_t PASOS_MIN = 8;
// Most steps per stretch (the longest stretch the solver takes needs 2 000).
inline constexpr std::int32_t PASOS_MAX = 1 << 20;
// Most rounds of friction-law choice after an answer.
inline constexpr int MAX_RONDAS_LEY = 8;
// Share of the lateral's flow by which a Newton answer may miss its end
// condition when marched.
inline constexpr double TOLERANCIA_VERIFICA = 5.0e-4;
// Share of the lateral's friction loss by which a Newton answer between two
// heads may miss the end pressure when marched. The flows follow the
// friction, not the pressure: where friction costs a few decimetres (a
// climbing, a short and wide, or a lateral between near-equal heads) a
// miss of a share of the pressure is a few hundredths of its flow, while
// one of this share of the loss keeps the flows within a few thousandths.
inline constexpr double TOLERANCIA_VERIFICA_PERDIDA = 2.0e-3;

// Where the march of the current lateral ended: `llega` when the pressure
// stayed above 0 all along, with the pressure and the flow at the far end.
// `friccion` is the friction loss along the way, each metre counted by its
// size whichever way the water runs.
struct Recorrido {
    bool llega = false;
    double p = 0, q = 0;
    double friccion = 0;
};

// Marches the current lateral from its inlet at pressure p0 with inlet flow
// q0 under every stretch's present friction law. With `escribe`, the flows
// and pressures at the sub-nodes are stored (the last sub-node's flow only
// when `flujoFinal`, its pressure only when `presionFinal`).
Recorrido RECORRE(double q0, double p0, bool escribe = false, bool flujoFinal = true,
                  bool presionFinal = true);

// The bands around the friction laws' boundaries (2300 and 100000) inside
// which a law that no longer matches its stretch's mean Reynolds number may
// stand: there the two laws differ and a stretch may have none of its own.
bool EN_BANDA(float m1, float m2, std::int64_t r);

// Whether the present law of stretch I may stand for its present mean
// Reynolds number (the mean of the sizes of the numbers at its ends).
bool LEY_VALIDA(std::int32_t I);

// Solves the current lateral by marching: the inlet flow for which the end
// delivers its node's consumption (presionFinal false) or reaches its given
// pressure (true), then the friction laws of the answer, again until every
// stretch holds a law its flow has. Stores flows, velocities and Reynolds
// numbers of every stretch. False when no inlet flow keeps the lateral
// pressurised all along (the lateral's state is then left as it was).
bool RESUELVE(bool presionFinal);

// The inlet flow, in double precision, whose march delivers the flow stored
// at the current lateral's dead end, given the march from the stored inlet
// flow: that flow where its march does so (to TOLERANCIA_VERIFICA of the
// lateral's flow), else the one that does within that share of it. Where
// friction takes nearly all the pressure on the way and a fall gives it
// back, the inlet flows that meet the end lie within a few parts in ten
// million of those whose water loses its pressure: a march from the
// single-precision inlet flow ends metres off the answer's end pressure, or
// loses its pressure.
double ENTRADA_FIN_ABIERTO(const Recorrido& desdeLaGuardada);

// Checks an answer of the Newton solution: marched from its inlet flow, the
// lateral keeps its pressure and meets its end condition (between two heads,
// the end pressure to a share of the lateral's friction loss).
bool VERIFICA(bool presionFinal);

} // namespace solver::DISPARO
