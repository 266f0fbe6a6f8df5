#pragma once
// Masks whose integer part is "#": no leading zero before the decimal comma
// ("#.00" writes 0,5 as ",50"), as the emitter dialogs show Ks and N.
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

} // namespace ombrex::mascara
