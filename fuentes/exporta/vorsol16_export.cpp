// The only symbol of the steady-state library.
#include "fin.h"
#include "global2.h"
#include "vorsol16.h"

#include <cstdint>
#include <exception>

extern "C" __attribute__((visibility("default"))) void
vorsol(std::int32_t* PARAM_A, float* PARAM_B, float* NODOS, float* HIDR_REG, float* LOS_TUBOS,
       float* LAS_BOMBAS, float* LAS_VALVULAS, float* LOS_ELESK, float* LOS_MELESD, float* LOS_MELESR,
       float* LOS_CRUTA, float* NODOS_CR, float* ELEM_CR, std::int32_t* SGELESD, std::int32_t* SGELESR,
       float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACION, std::int32_t* MS, std::int32_t* INFMS) {
    // Nothing may unwind into the caller: a failure inside (no memory) ends the
    // run with everything released.
    try {
        solver::OLVIDA_LLAMADAS_ANTERIORES();
        solver::VORSOL(PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, LOS_ELESK,
                       LOS_MELESD, LOS_MELESR, LOS_CRUTA, NODOS_CR, ELEM_CR, SGELESD, SGELESR, PSING, TIEMPO,
                       ITERACION, MS, INFMS);
    } catch (...) {
        std::int32_t ms = solver::estado::ENTRADA_NO_VALIDA, inf = 0;
        try {
            solver::TERMINAR::SALIR(ms, inf);
        } catch (...) {
        }
        if (MS != nullptr) *MS = ms;
        if (INFMS != nullptr) *INFMS = 0;
    }
}
