#pragma once
// The references a network's records make to one another: an element's two
// end nodes (kind and index), an emitter's own pipe and that pipe's end at
// the emitter, which no other element joins. A record whose references do
// not hold cannot be calculated nor written to a file that opens again.
#include "Red.h"

#include <string>
#include <vector>

namespace ombrex::ficheros {

// Every record whose references do not hold, each named with what fails
// ("Conducción TU1: su nodo inicial no existe"), in file order.
std::vector<std::string> ReferenciasRotas(const Red& r);

// Takes those records out of `r` (the indices of the records after them are
// lowered, as a deletion does) and answers them as ReferenciasRotas names
// them. What is left holds every reference. `emisoresQuitados` receives the
// places (1-based, in ascending order) the emitters taken out had in `r`.
std::vector<std::string> QuitaReferenciasRotas(Red& r, std::vector<int>* emisoresQuitados = nullptr);

// The list of named records as the messages show it: one a line, the first
// ones only when there are many.
std::string ListaNombrada(const std::vector<std::string>& nombres);

} // namespace ombrex::ficheros
