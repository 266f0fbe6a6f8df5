#pragma once
// End of a solver run: releases what the run built, whatever the point where
// it ended, and closes the iteration log.
#include <cstdint>

namespace solver::TERMINAR {

// A routine that frees one module's storage of a run (and, for the log,
// closes it). It must be safe to call when its module built nothing.
using Liberador = void (*)();

// Registers a routine that SALIR calls, after the graph, in the order of
// registration; registering one twice keeps the first place. Modules register
// when they first build something.
void AL_SALIR(Liberador liberador);

// Frees the graph and every registered module's storage. Each owner starts
// empty and frees only what it holds, so the status of the run need not say
// how far it got: MS and INFMS are read only.
void SALIR(const std::int32_t& MS, const std::int32_t& INFMS);

} // namespace solver::TERMINAR
