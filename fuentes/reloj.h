#pragma once
// Calculation clocks: ten numbered clocks of the processor time the process
// has used, which can be stopped while the solver writes its text files so the
// time it returns is calculation time only. Clock 1 times a steady-state run,
// clock 3 an extended-period step.
#include <cstdint>

namespace solver::RELOJ {

inline constexpr int NUM_RELOJES = 10;

inline float TIEMPO_INICIO[NUM_RELOJES] = {};
inline float TIEMPO_FINAL[NUM_RELOJES] = {};
inline float TIEMPO_TOTAL[NUM_RELOJES] = {};
inline bool PARADO[NUM_RELOJES] = {};

// A clock number outside 1..10 is ignored (reads as 0).
void INICIALIZAR_RELOJ(std::int32_t I);
void PARAR_RELOJ(std::int32_t I);
void REACTIVAR_RELOJ(std::int32_t I);
float TIEMPO_RELOJ(std::int32_t I);

// Source of the readings (seconds): the process's processor time, or, where
// the system cannot give it, the time since the first reading. Tests put a
// fixed source in its place; null restores the system's.
using FuenteTiempo = double (*)();
void FIJAR_FUENTE(FuenteTiempo fuente);
float LECTURA();

} // namespace solver::RELOJ
