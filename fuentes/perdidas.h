#pragma once
// Head losses of all elements from the node heads, and the flows of the
// elements with a known law whose flow is not an unknown of its own.
namespace solver::PERDIDAS {
void CALCULO_PERDIDAS();
} // namespace solver::PERDIDAS

namespace solver::CAUDALES {
void CALCULO_CAUDALES();
} // namespace solver::CAUDALES
