#pragma once
// Water going round a loop of the answer. Along the flow the head falls
// through every pipe and every valve that is not regulating, so no lawful
// answer carries water round a closed path of them: where the solver's
// answer does, the flow went round a loop whose elements lose next to
// nothing at that flow, where the heads cannot tell one flow from another.
// The lawful answer is the one without it.
#include "ArgumentosSolver.h"

namespace ombrex {

// Takes out of the answer in `a` every flow that goes round a closed path
// of plain pipes and passive valves, leaving the heads and every node's
// balance as they are; a pipe's or valve's velocity and Reynolds number
// follow its flow. Returns how many closed paths it emptied.
int QuitaCirculacion(ArgumentosSolver& a);

} // namespace ombrex
