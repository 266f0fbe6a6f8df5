#pragma once
// The extended-period step library `draliv` and the argument dump library
// `mirvatel`, loaded from the program's library folder by absolute path at
// their first use and kept loaded. Tests may put stand-ins in their place.
#include <cstdint>
#include <string>

namespace ombrex::draliv {

// Both entries take the same fifteen arguments, each by address.
using FuncionPaso = void (*)(float* INCT, std::int32_t* NUMBALSAS, std::int32_t* PARAM_A, float* PARAM_B,
                             float* NODOS, float* HIDR_REG, float* LOS_TUBOS, float* LAS_BOMBAS,
                             float* LAS_VALVULAS, float* BALSAS, float* PSING, std::int32_t* TIEMPO,
                             std::int32_t* ITERACIONES, std::int32_t* MS, std::int32_t* INFMS);

// The step's status when a pond would give more water than its cone holds
// above its apex (INFMS: the pond): it runs dry before the step ends.
inline constexpr std::int32_t BalsaAgotada = -36;

// The entry points; nullptr when the library cannot be loaded, with the
// reason in Spanish (naming the library) in `error`.
FuncionPaso Draliv(std::string* error = nullptr);
FuncionPaso Mirvatel(std::string* error = nullptr);

// Stand-ins for tests (nullptr goes back to the libraries).
void SustituyeDraliv(FuncionPaso f);
void SustituyeMirvatel(FuncionPaso f);
// Forgets both loaded libraries, so that the next call looks for them again.
void Descarga();

} // namespace ombrex::draliv
