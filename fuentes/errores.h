#pragma once
// Error measures and the convergence test of the Newton iterations, with the
// values of the previous iterate they compare against.
#include <cstdint>
#include <vector>

namespace solver::ERRORES {

// Largest scaled residual of the last error evaluation. It is not reset at the
// start of a call: the first relaxation of a call sees the previous call's value.
inline float MAX_RES = 0.0f;
inline std::int32_t NODMAXRES = 1;
inline float MAX_RES_ANT = 1.0f;
inline float RES_ADIM = 0.0f;
inline bool NO_RES_ADIM = false;
inline float ERRH = 0.0f;
inline std::int32_t NODMAXH = 1;
inline float ERRCAUD = 0.0f;
inline std::int32_t ELMAXQ = 1;
inline float ERRCADIM = 0.0f;
inline bool NO_ERRCADIM = false;
// The same two measures over the pipe branches alone: their flows are
// unknowns of their own, which no head change measures.
inline float ERRCAUD_RAMAS = 0.0f;
inline float ERRCADIM_RAMAS = 0.0f;

// Set by the relaxation when its update changed no stored unknown (the flows
// of pipe branches and of known-head nodes that only flicker in their last
// bits aside, see RELAJACION_INCOGNITAS): the state is then the best the
// single-precision unknowns hold, and the residual test passes whatever the
// residual's rounding floor.
inline bool INCOGNITAS_SIN_CAMBIO = false;

// RES_ADIM and MAX_RES with each node balance that a flicker of the heads
// in their last bits reaches counted as none (see CALCULO_ERRORES); the
// other rows of MAX_RES as they are.
inline float RES_ADIM_FUERA_DE_BIT = 0.0f;
inline float MAX_RES_FUERA_DE_BIT = 0.0f;

// The last convergence test failed only because pipe branches' flows still
// moved (the error measured in heads).
inline bool SOLO_MUEVEN_RAMAS = false;

// Heads, flows and group values at the start of the iteration (1-based).
inline std::vector<float> ALT_PIEZ_ANTERIOR, CAUDAL_ANTERIOR, DGELESD_ANT, RGELESR_ANT;
// The last change of each roughness group, to tell a swing from a creep.
inline std::vector<float> PASO_RUGOSIDAD;
// The loss along and the flow through each pipe of the roughness groups at
// the start of the iteration, in the order of their loop.
inline std::vector<float> PERDIDA_GRUPO_ANT, CAUDAL_GRUPO_ANT;

// Start of a run: MAX_RES_ANT = 1 and room for the previous values.
void INICIALIZA_VARIABLES();
// Keeps the current heads, flows and group values.
void GUARDAR_PARA_COMPARAR();
// Residual, head change and flow change after the unknowns were corrected.
void CALCULO_ERRORES();
bool HA_CONVERGIDO(std::int32_t ITERACION);
// Releases the previous-value vectors.
void LIBERAR_ANTERIORES();

} // namespace solver::ERRORES
