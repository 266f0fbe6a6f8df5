#pragma once
// One time step of an extended-period run with ponds: the network is solved
// with every pond as a known head at its level, the pond volumes are balanced
// over the step (trapezoidal rule on the flows at its start and end), the
// levels follow from each pond's conical shape, and the network is solved
// again until no level moves by more than 1 mm; the step ends with the heads
// and flows of the network solved at the levels it gives. When a pond would
// reach the level at which its flow stops and turns back (its flow at the
// step's end runs against its flow at the start), the step is cut to that
// moment (never lengthened). A pond that would be drawn below the apex of
// its cone ends the step with BALSA_AGOTADA. Reached from outside through
// the C entry `draliv` of the library draliv (exporta/draliv_export.cpp).
#include "vorsol16.h"

#include <cstdint>

namespace solver::DRALIVMOD {

// π as the pond geometry takes it.
inline constexpr float PI_BALSA = 3.1416f;
// Most passes of the level iteration before the step is given up (-35).
inline constexpr std::int32_t MAX_PASADAS = 200;
// Level tolerance between two passes (m).
inline constexpr float TOL_NIVEL = 0.001f;
// A settled level this far from the one its last solution used is solved
// once more, so that the step ends with the heads and flows of its levels (m).
inline constexpr float TOL_CIERRE = 0.05f * TOL_NIVEL;
// Change of a cut step's length that asks for one more pass (s).
inline constexpr float TOL_TIEMPO = 0.5f;
// A pond's level and its balance over a step agree within this part of the
// water moved, or the volume of TOL_NIVEL over its water surface.
inline constexpr double TOL_BALANCE_RELATIVA = 0.005;
// A step whose single trapezoid leaves them apart is cut in halves, at most
// this many times over, and into at most MAX_TROZOS tries in all (a small
// pond that answers within minutes takes several hundred over a day).
inline constexpr int MAX_TROCEOS = 14;
inline constexpr int MAX_TROZOS = 1000;
// Levels that never settle over a step are tried over its halves this many
// times over at most (each try may take MAX_PASADAS passes).
inline constexpr int MAX_TROCEOS_SIN_ASENTAR = 8;
// Status of a step in which a pond would give more water than its cone holds
// above its apex (INFMS = the pond): it runs dry before the step ends, and
// the caller, which knows the pond's bottom, finds that moment with shorter
// steps.
inline constexpr std::int32_t BALSA_AGOTADA = -36;

// The steady-state routine the step calls; tests put a stand-in in its place
// (null restores VORSOL).
using FnVorsol = decltype(&VORSOL);
void FIJAR_VORSOL(FnVorsol f);

// Iteration count of the last steady-state run of the step (not returned).
inline std::int32_t ITERACION = 0;

// The new level of a pond whose water stands z above its apex after a volume
// change dv: the real cube root of z³ + 3·dv/(π'·t²), above the apex.
float ALTURA_TRAS_VOLUMEN(float z, float dv, float t);

// The time in which a pond of wall tangent t goes from z to y above its apex
// while its flow falls evenly from qo to zero; 0 when there is no such time
// (no start flow, or not a finite one). Negative when the levels and the flow
// disagree in direction.
float TiempoHastaCaudalNulo(float y, float z, float t, float qo);

// How far a pond's level `despues`, after a step from `antes`, is from the
// step's own volume for it (`volumen`, m³), for a cone of wall tangent t and
// apex z0: the difference over what TOL_BALANCE_RELATIVA and TOL_NIVEL allow
// (at most 1 when they agree).
double DESCUADRE_BALSA(float antes, float despues, float volumen, float t, float z0);

} // namespace solver::DRALIVMOD

namespace solver {

// Arguments of the extended-period step, all by address: INCT (time step, s,
// in/out), NUMBALSAS, PARAM_A (22), PARAM_B (8), NODOS (×4), HIDR_REG (×8),
// LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS (×12), BALSAS (×5), PSING (×3), and the
// outputs TIEMPO (whole seconds), ITERACIONES, MS, INFMS. The step takes no
// elements without characteristic, groups or drip laterals: PARAM_A slots 14
// to 16 and 18 to 22 must be 0 (else MS = -35, INFMS = the slot).
void DRALIV(float* INCT, std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float* PARAM_B, float* NODOS,
            float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS, float* LAS_VALVULAS, float* BALSAS,
            float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACIONES, std::int32_t* MS,
            std::int32_t* INFMS);

} // namespace solver
