#pragma once
// The step file "vepalla.txt" (the arguments of one extended-period step) and
// the replay's results file "venpaca.txt".
//
// Both tools share this code: the dump library writes the step file from the
// caller's arrays, the replay program reads it back, runs the step and writes
// the results. Numbers always use "." whatever the locale.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace herramientas {

inline constexpr int kNumParamA = 22; // integer parameters written and read back
inline constexpr int kNumParamB = 8;

// Column counts of the step's matrices as the step keeps them in memory, and
// the columns the step file carries (HIDR_REG: 7 of its 8).
inline constexpr int kColsNodos = 4;
inline constexpr int kColsHidr = 8;
inline constexpr int kColsHidrFichero = 7;
inline constexpr int kColsTubos = 12;
inline constexpr int kColsBombas = 12;
inline constexpr int kColsValvulas = 12;
inline constexpr int kColsBalsas = 5;
inline constexpr int kColsPsing = 3;

// A larger count than this is a damaged file, not a network.
inline constexpr std::int32_t kMaxFilas = 5'000'000;

// The arguments of one step, arrays column by column (first index fastest),
// as the step routine takes them.
struct PasoVepalla {
    float INCT = 0.0f;
    std::int32_t NUMBALSAS = 0;
    std::array<std::int32_t, kNumParamA> PARAM_A{};
    std::array<float, kNumParamB> PARAM_B{};
    std::vector<float> NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, BALSAS, PSING;
    std::int32_t TIEMPO = 0, ITERACIONES = 0, MS = 0, INFMS = 0;
    // Row counts as read, kept apart from PARAM_A, which the step may change.
    std::int32_t NUMNODOS = 0, NUMHIDR_REG = 0, NUMTUB = 0, NUMBOMBAS = 0, NUMVALV = 0, DIMPSING = 0,
                 FilasBalsas = 0;
};

// A real in the step files' style: six significant digits, a decimal point,
// fixed notation for 0.1 <= |x| < 1e6 (and 0), otherwise "d.ddddE+xx".
std::string TextoReal(float x);

// Writes the step file from the caller's arrays (the dump's 15 arguments;
// the outputs are not read). A negative row count writes no rows. False, with
// nothing worth keeping in `os`, when a matrix that has rows has no address.
bool EscribeVepalla(std::ostream& os, const float* INCT, const std::int32_t* NUMBALSAS,
                    const std::int32_t* PARAM_A, const float* PARAM_B, const float* NODOS,
                    const float* HIDR_REG, const float* LOS_TUBOS, const float* LAS_BOMBAS,
                    const float* LAS_VALVULAS, const float* BALSAS, const float* PSING);

// Reads a step file. Every count is checked before it sizes anything and the
// reading never goes past the end of the text; on failure returns false with
// a message for the user in `error` and leaves `paso` half filled.
bool LeeVepalla(std::istream& is, PasoVepalla& paso, std::string& error);

// Writes the results file of a replayed step.
void EscribeVenpaca(std::ostream& os, const PasoVepalla& paso);

// Writes `contenido` to `ruta` through a temporary file in the same folder, so
// that a failed write leaves an older file whole. Returns false on failure.
bool EscribeFicheroSeguro(const std::string& ruta, const std::string& contenido);

} // namespace herramientas
