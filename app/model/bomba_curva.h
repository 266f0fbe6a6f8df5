#pragma once
// The pump's head curve A·Q² + B·Q + C and its largest flow.

namespace ombrex::bomba {

// Set to -1 by Solucion when the curve has no real root; callers clear it.
extern int CurvaSinSolucion;

// The positive root of A·x² + B·x + C (the flow at zero head), 0 when there is none.
float Solucion(float A, float B, float C);

} // namespace ombrex::bomba
