#pragma once
// The pipe that reaches a numbered node: the sizing packages name their lines
// by the number of the node each pipe ends in.
#include "Red.h"

#include <string>

namespace ombrex::KORBA {

// The trimmed Id of the first pipe whose end node is a junction, a
// known-consumption node or a hydrant whose trimmed Id reads as `numero`; "" when none.
std::string IdConduccionQueLlegaANodo(int numero, const Red& r = red());

} // namespace ombrex::KORBA
