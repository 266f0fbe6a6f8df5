// The only symbol of the extended-period library.
#include "draliv.h"
#include "fin.h"
#include "vorsol16.h"

#include <cstdint>

extern "C" __attribute__((visibility("default"))) void
draliv(float* INCT, std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float* PARAM_B, float* NODOS,
       float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS, float* LAS_VALVULAS, float* BALSAS, float* PSING,
       std::int32_t* TIEMPO, std::int32_t* ITERACIONES, std::int32_t* MS, std::int32_t* INFMS) {
    // Nothing may unwind into the caller: a failure inside (no memory) ends the
    // step with everything released and the caller's node count given back.
    const std::int32_t numNodos = PARAM_A != nullptr ? PARAM_A[7] : 0;
    try {
        // One step is one call: its passes share what they keep, and nothing
        // comes from the steps before.
        solver::OLVIDA_LLAMADAS_ANTERIORES();
        solver::DRALIV(INCT, NUMBALSAS, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS,
                       LAS_VALVULAS, BALSAS, PSING, TIEMPO, ITERACIONES, MS, INFMS);
    } catch (...) {
        std::int32_t ms = solver::estado::ENTRADA_NO_VALIDA, inf = 0;
        try {
            solver::TERMINAR::SALIR(ms, inf);
        } catch (...) {
        }
        if (PARAM_A != nullptr) PARAM_A[7] = numNodos;
        if (MS != nullptr) *MS = ms;
        if (INFMS != nullptr) *INFMS = 0;
    }
}
