#pragma once
// The steady-state run of the solver, reached from outside through the C
// entry `vorsol` of the library vorsol16 (exporta/vorsol16_export.cpp) and
// from within the extended-period step.
//
// Every argument is an address; matrices are 1-based and stored by columns,
// their row counts in PARAM_A (22 slots) and their column counts fixed:
// NODOS 3, HIDR_REG 7, LOS_TUBOS 12, LAS_BOMBAS 12, LAS_VALVULAS 12,
// LOS_ELESK 13, LOS_MELESD 12, LOS_MELESR 12, LOS_CRUTA 9, NODOS_CR 3,
// ELEM_CR 6, PSING 3; SGELESD and SGELESR are 32-bit integer vectors. Results
// are written into the same arrays; MS is 0 or a negative status code.
#include <cstdint>

namespace solver {

// Status codes of a run (MS).
namespace estado {
inline constexpr std::int32_t EXITO = 0;
inline constexpr std::int32_t FORMULACION = -15;        // PARAM_A(1) not 1..9
inline constexpr std::int32_t TIPO_ERROR = -16;         // PARAM_A(3) not 1 or 2
inline constexpr std::int32_t TIPO_INICIO = -17;        // PARAM_A(4) not 1..3
inline constexpr std::int32_t INCOGNITAS_EXTRA = -18;   // extra unknowns ≠ double-condition nodes
inline constexpr std::int32_t TIPO_NODO = -19;          // node type not 1..4 (INFMS: the row)
inline constexpr std::int32_t TIPO_PERDIDA = -21;       // singular-loss type not 2..5 (INFMS: element row)
inline constexpr std::int32_t NODO_SIN_ELEMENTOS = -22; // INFMS: the graph node
inline constexpr std::int32_t SIN_CONVERGENCIA = -23;
inline constexpr std::int32_t NODOS_AISLADOS = -24;
inline constexpr std::int32_t LATERAL_SOLUCION = -25;
inline constexpr std::int32_t LATERAL_INICIO = -26;
inline constexpr std::int32_t LATERAL_CLASE = -27;
inline constexpr std::int32_t NODO_SOLO_LATERALES = -28; // INFMS: the graph node
inline constexpr std::int32_t RUGOSIDAD_NO_FISICA = -34;
// Input the solver cannot take (bad index, count or kind, a NaN or an
// infinity), or an unknown that a solution left a NaN or an infinity (INFMS 1
// for the first solution, 2 inside the iterations).
inline constexpr std::int32_t ENTRADA_NO_VALIDA = -35;
} // namespace estado

// The longest stretch of a drip lateral the solver takes (m); a longer one is
// input it cannot take (estado::ENTRADA_NO_VALIDA). The stretch editor refuses
// such lengths; the march along a stretch takes one step per few metres.
inline constexpr float LONGITUD_MAX_TRAMO_CR = 10000.0f;
// The longest drip lateral the solver takes (m), all its stretches together;
// a longer one is input it cannot take as a longer stretch is. Its march
// takes a step per few metres, and a lateral of many long stretches would
// hold the calculation for minutes.
inline constexpr float LONGITUD_MAX_CR = 10000.0f;

// Puts every module value that outlives a run back as a freshly loaded
// library has it: the error measures (the relaxation reads the last residual
// in its first iteration), the valve and pump change flags and the patterns
// of the sparse kit. Each call from outside (`vorsol`, one `draliv` step)
// starts so: the same arguments give the same answer whatever ran before.
void OLVIDA_LLAMADAS_ANTERIORES();

void VORSOL(std::int32_t* PARAM_A, float* PARAM_B, float* NODOS, float* HIDR_REG, float* LOS_TUBOS,
            float* LAS_BOMBAS, float* LAS_VALVULAS, float* LOS_ELESK, float* LOS_MELESD, float* LOS_MELESR,
            float* LOS_CRUTA, float* NODOS_CR, float* ELEM_CR, std::int32_t* SGELESD, std::int32_t* SGELESR,
            float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACION, std::int32_t* MS,
            std::int32_t* INFMS);

} // namespace solver
