// The dump library: writes the arguments of one extended-period step to
// "vepalla.txt" in the current folder, for the replay program.
#include "vepalla.h"

#include <cstdint>
#include <sstream>

extern "C" __attribute__((visibility("default"))) void
mirvatel(const float* INCT, const std::int32_t* NUMBALSAS, const std::int32_t* PARAM_A, const float* PARAM_B,
         const float* NODOS, const float* HIDR_REG, const float* LOS_TUBOS, const float* LAS_BOMBAS,
         const float* LAS_VALVULAS, const float* BALSAS, const float* PSING, const std::int32_t* /*TIEMPO*/,
         const std::int32_t* /*ITERACIONES*/, const std::int32_t* /*MS*/, const std::int32_t* /*INFMS*/) {
    // The caller has no status to read and must go on with its run whatever
    // happens here: nothing escapes, and a failed write keeps the old file.
    if (INCT == nullptr || NUMBALSAS == nullptr || PARAM_A == nullptr || PARAM_B == nullptr) return;
    try {
        std::ostringstream os;
        if (herramientas::EscribeVepalla(os, INCT, NUMBALSAS, PARAM_A, PARAM_B, NODOS, HIDR_REG, LOS_TUBOS,
                                         LAS_BOMBAS, LAS_VALVULAS, BALSAS, PSING))
            herramientas::EscribeFicheroSeguro("vepalla.txt", os.str());
    } catch (...) {
    }
}
