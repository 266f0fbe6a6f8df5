#pragma once
// Index checks of the solver's 1-based arrays and row views.
//
// The solver core is built twice: the ordinary build, where these checks cost
// nothing, and the build of the step replay program, compiled with
// SOLVER_COMPRUEBA_INDICES, where an index outside its array ends the program
// with the source file and line of the access that went wrong. Accessors take
// the location as a defaulted std::source_location argument, so the report
// names the caller's line, not the accessor's.
#include <source_location>

namespace solver {

// Reports the faulty access on the error output and ends the program.
[[noreturn]] void IndiceFueraDeRango(long long indice, long long primero, long long ultimo,
                                     const char* fichero, unsigned linea);

inline void
CompruebaIndice([[maybe_unused]] long long indice, [[maybe_unused]] long long primero,
                [[maybe_unused]] long long ultimo,
                [[maybe_unused]] const std::source_location& donde = std::source_location::current()) {
#ifdef SOLVER_COMPRUEBA_INDICES
    if (indice < primero || indice > ultimo)
        IndiceFueraDeRango(indice, primero, ultimo, donde.file_name(), donde.line());
#endif
}

// True in the build that checks every index.
constexpr bool CompruebaIndicesActiva() {
#ifdef SOLVER_COMPRUEBA_INDICES
    return true;
#else
    return false;
#endif
}

} // namespace solver
