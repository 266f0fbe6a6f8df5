#include "comprueba_indices.h"

#include <cstdio>
#include <cstdlib>

namespace solver {

void IndiceFueraDeRango(long long indice, long long primero, long long ultimo, const char* fichero,
                        unsigned linea) {
    std::fprintf(stderr, "Índice fuera de límites: %lld no está en %lld..%lld (%s, línea %u)\n", indice,
                 primero, ultimo, fichero, linea);
    std::fflush(stderr);
    // The state of the run is not trustworthy any more: end without unwinding
    // through the solver.
    std::_Exit(3);
}

} // namespace solver
