#pragma once
// Numbers to text without the C locale: the system shows and stores a decimal
// comma, while some file formats want a point. std::to_chars underneath.
#include <string>

namespace ombrex::formato {

// Fixed notation with `decimales` digits after the separator.
std::string Fijo(double v, int decimales, char separador = ',');
// The shortest text that reads back to the same float / double.
std::string Corto(float v, char separador = ',');
std::string Corto(double v, char separador = ',');
// Whole number.
std::string Entero(long long v);

} // namespace ombrex::formato
