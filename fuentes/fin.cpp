/*
 * Keeps a table of distinct release routines and, when a run ends, frees the graph before calling
 * them.
 */
#include "fin.h"

#include "global2.h"

namespace solver::TERMINAR {

namespace {
constexpr int MAX_LIBERADORES = 32;
Liberador liberadores[MAX_LIBERADORES] = {};
int num_liberadores = 0;
} // namespace

void AL_SALIR(Liberador liberador) {
    if (liberador == nullptr) return;
    for (int i = 0; i < num_liberadores; ++i)
        if (liberadores[i] == liberador) return;
    if (num_liberadores < MAX_LIBERADORES) liberadores[num_liberadores++] = liberador;
}

void SALIR(const std::int32_t& /*MS*/, const std::int32_t& /*INFMS*/) {
    GLOBAL2::LIBERAR_GRAFO();
    // Entries stay registered afterwards, so later runs call them again, even for modules that
    // built nothing.
    for (int i = 0; i < num_liberadores; ++i)
        liberadores[i]();
}

} // namespace solver::TERMINAR
