#include "vorsol16.h"

#include "fin.h"
#include "global2.h"
#include "reloj.h"

namespace solver {

void VORSOL(std::int32_t* PARAM_A, float* PARAM_B, float* NODOS, float* HIDR_REG, float* LOS_TUBOS,
            float* LAS_BOMBAS, float* LAS_VALVULAS, float* LOS_ELESK, float* LOS_MELESD, float* LOS_MELESR,
            float* LOS_CRUTA, float* NODOS_CR, float* ELEM_CR, std::int32_t* SGELESD, std::int32_t* SGELESR,
            float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACION, std::int32_t* MS,
            std::int32_t* INFMS) {
    if (MS == nullptr || INFMS == nullptr) return;
    *MS = 0;
    *INFMS = 0;
    if (ITERACION != nullptr) *ITERACION = 0;
    RELOJ::INICIALIZAR_RELOJ(1);
    GLOBAL2::CREA_ESTRUCTURA_DATOS(SGELESD, SGELESR, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS,
                                   LAS_VALVULAS, LOS_ELESK, LOS_MELESD, LOS_MELESR, LOS_CRUTA, NODOS_CR,
                                   ELEM_CR, PSING, *MS, *INFMS);
    if (*MS != 0) {
        TERMINAR::SALIR(*MS, *INFMS);
        return;
    }
    // The Newton iteration is wired here by the steady-state driver.
    TERMINAR::SALIR(*MS, *INFMS);
    if (TIEMPO != nullptr) *TIEMPO = static_cast<std::int32_t>(RELOJ::TIEMPO_RELOJ(1) * 100.0f);
}

} // namespace solver
