/*
 * Numbered stopwatches in seconds, fed by process CPU time unless another source is set. Starting
 * zeroes the total, stopping adds the stretch since the last start, and resuming moves the start
 * but keeps the total.
 */
#include "reloj.h"

#include <ctime>

namespace solver::RELOJ {

namespace {

double LecturaSistema() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    static timespec origen{};
    static bool hay_origen = false;
    if (clock_gettime(CLOCK_MONOTONIC, &t) != 0) return 0.0;
    // The first fallback reading becomes the origin and returns 0, which keeps later ones small
    // for LECTURA's float.
    if (!hay_origen) {
        origen = t;
        hay_origen = true;
    }
    return static_cast<double>(t.tv_sec - origen.tv_sec) +
           static_cast<double>(t.tv_nsec - origen.tv_nsec) * 1e-9;
}

FuenteTiempo fuente_actual = nullptr;

bool Valido(std::int32_t I) {
    return I >= 1 && I <= NUM_RELOJES;
}

} // namespace

void FIJAR_FUENTE(FuenteTiempo fuente) {
    fuente_actual = fuente;
}

float LECTURA() {
    return static_cast<float>(fuente_actual != nullptr ? fuente_actual() : LecturaSistema());
}

void INICIALIZAR_RELOJ(std::int32_t I) {
    if (!Valido(I)) return;
    TIEMPO_TOTAL[I - 1] = 0.0f;
    TIEMPO_INICIO[I - 1] = LECTURA();
    PARADO[I - 1] = false;
}

void PARAR_RELOJ(std::int32_t I) {
    if (!Valido(I)) return;
    const int k = I - 1;
    TIEMPO_FINAL[k] = LECTURA();
    // With 2 s accumulated, start 10 and stop 13 give 13 + 2 - 10 = 5; REACTIVAR_RELOJ must
    // precede another stop.
    TIEMPO_TOTAL[k] = TIEMPO_FINAL[k] + TIEMPO_TOTAL[k] - TIEMPO_INICIO[k];
    PARADO[k] = true;
}

void REACTIVAR_RELOJ(std::int32_t I) {
    if (!Valido(I)) return;
    TIEMPO_INICIO[I - 1] = LECTURA();
    PARADO[I - 1] = false;
}

float TIEMPO_RELOJ(std::int32_t I) {
    if (!Valido(I)) return 0.0f;
    const int k = I - 1;
    if (PARADO[k]) return TIEMPO_TOTAL[k];
    // The total and start stay untouched, so reading a running clock does not disturb it.
    TIEMPO_FINAL[k] = LECTURA();
    return TIEMPO_FINAL[k] + TIEMPO_TOTAL[k] - TIEMPO_INICIO[k];
}

} // namespace solver::RELOJ
