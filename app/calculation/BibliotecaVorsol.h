#pragma once
// The steady-state solver library, loaded from the program's library folder
// by absolute path at the first call and kept loaded.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ombrex::vorsol16 {

// The entry point: every argument by address, arrays column after column.
using FuncionVorsol = void (*)(std::int32_t* PARAM_A, float* PARAM_B, float* NODOS, float* HIDR_REG,
                               float* LOS_TUBOS, float* LAS_BOMBAS, float* LAS_VALVULAS, float* LOS_ELESK,
                               float* LOS_MELESD, float* LOS_MELESR, float* LOS_CRUTA, float* NODOS_CR,
                               float* ELEM_CR, std::int32_t* SGELESD, std::int32_t* SGELESR, float* PSING,
                               std::int32_t* TIEMPO, std::int32_t* ITERACION, std::int32_t* MS,
                               std::int32_t* INFMS);

// Where the library is looked for.
std::filesystem::path Ruta();

// The entry point, loading the library on first use; nullptr when it cannot
// be loaded, with the reason in Spanish (naming the library) in `error`.
FuncionVorsol Vorsol(std::string* error = nullptr);

// Forgets the loaded library, so that the next call looks for it again.
void Descarga();

} // namespace ombrex::vorsol16
