#pragma once
// The masks of the emitter laws: "#.00" and "#.0000000" (no leading zero
// before the decimal comma: 0,5 is ",50") for Ks and N, and "0.##E-" (one
// integer digit, at most two decimals, an exponent signed only when negative)
// for the coefficient Kd of a drip lateral's emitters.
#include <string>

namespace ombrex::mascara {

// Exactly `decimales` decimals; an integer part of 0 is left out.
std::string Almohadilla(double v, int decimales);
inline std::string FA00(double v) {
    return Almohadilla(v, 2);
} // "#.00"
inline std::string FA0000000(double v) {
    return Almohadilla(v, 7);
} // "#.0000000"

// "0.##E-": 1234 → "1,23E3", 0,000125 → "1,25E-4"; 0 → "0E0".
std::string Cientifico(double v);

} // namespace ombrex::mascara
