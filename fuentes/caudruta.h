#pragma once
// Drip laterals: the friction law of a stretch and the inner Newton solution of
// each lateral on its own equations (FUNCIONES), one sparse system per step.
#include <cstdint>

namespace solver::CAUDRUTA {

// Kinematic viscosity of the stretches' friction laws (m²/s).
inline constexpr float NU_CR = 1.01e-6f;

// Most Newton steps of one lateral before it is given up with -25.
inline constexpr std::int32_t MAX_ITER_CR = 100;
// Newton solutions of one lateral (each going on from where the last
// stopped) before it is left to the march.
inline constexpr int INTENTOS_NEWTON_CR = 2;
// The shortest fraction of a Newton correction the inner solution takes.
inline constexpr double FRACCION_MIN_CR = 1.0 / 64.0;

// M and FI0 of the regime of a whole mean Reynolds number on diameter d;
// false (and nothing set) for a negative one.
bool LEY_DE(std::int64_t r, float d, float& m, float& fi0);

// FI0 and M of stretch I from its mean Reynolds number; CAMBIO says whether
// the law changed. A law seen to alternate is frozen at the regime of the mean
// of the two alternating numbers.
void CALC_F0_M(std::int32_t I, bool& CAMBIO);

// Laterals fed from a junction that found no pressurised answer at the last
// pass of RESUELVE_ELEMCR1 or RESUELVE_ELEMCR2 (they carried nothing).
inline std::int32_t SIN_RESPUESTA = 0;

// Inner solution of every lateral (all four classes), once before the global
// iterations. MS < 0 on the first failure (the driver reports it as -25).
void RESUELVE_ELEMCR1(std::int32_t& MS);

// Inner solution of the laterals whose boundary pressures follow the global
// heads (classes 3 and 4), in every global iteration.
void RESUELVE_ELEMCR2(std::int32_t& MS);

// The two system shapes of a lateral of n stretches: given outlet flow
// (classes 2, 3) and given outlet pressure (classes 1, 4).
inline constexpr std::int32_t N_INCOGNITAS(std::int32_t n, bool presionFinal) {
    return presionFinal ? 2 * n + 1 : 2 * n;
}
inline constexpr std::int32_t N_ENTRADAS(std::int32_t n, bool presionFinal) {
    return presionFinal ? 7 * n + 1 : 7 * n - 3;
}

// What a Newton step of a lateral decides from its largest correction ERR,
// the previous one ERRANT and the friction-law change of its last stretch. A
// converged lateral is done even when its last two corrections were close.
enum RESULTADO_PASO { PASO_SIGUE, PASO_CONVERGIDO, PASO_ESTANCADO };
RESULTADO_PASO DECIDE_PASO(float ERR, float ERRANT, bool CAMBIO);

// Builds the Newton system of the current lateral (PELEMT_ACTUAL) at its
// present state: 1-based coordinates and values of the entries in assembly
// order, and the right-hand side (minus the residuals). False when a value is
// not finite (a state the lateral's laws do not hold for).
bool ENSAMBLA_SISTEMA_CR(bool presionFinal, std::int32_t* irn, std::int32_t* icn, double* a, double* rhs);

// Solves the current lateral. MS: 0, a negative factorisation flag, -25
// (stagnation, step limit or a state without meaning) or -26 (a constant).
void RESUELVE_UN_ELEMCR(bool presionFinal, std::int32_t& MS);

} // namespace solver::CAUDRUTA
