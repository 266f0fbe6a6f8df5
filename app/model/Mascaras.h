#pragma once
// Number texts of the map labels: the masks "0.00", "0.0#", "0.0###" … written
// with the decimal comma, and the plain text of a single.
#include <string>

namespace ombrex::mascara {

// At least `minimos` and at most `maximos` decimals, the last one rounded.
std::string Decimales(double v, int minimos, int maximos);
inline std::string F00(double v) {
    return Decimales(v, 2, 2);
} // "0.00"
inline std::string F000(double v) {
    return Decimales(v, 3, 3);
} // "0.000"
inline std::string F0a2(double v) {
    return Decimales(v, 1, 2);
} // "0.0#"
inline std::string F2a3(double v) {
    return Decimales(v, 2, 3);
} // "0.00#"
inline std::string F0a3(double v) {
    return Decimales(v, 1, 3);
} // "0.0##"
inline std::string F0a4(double v) {
    return Decimales(v, 1, 4);
} // "0.0###"
inline std::string F0a5(double v) {
    return Decimales(v, 1, 5);
} // "0.0####"
inline std::string F0a7(double v) {
    return Decimales(v, 1, 7);
} // "0.0######"
inline std::string F0000(double v) {
    return Decimales(v, 4, 4);
} // "0.0000"
inline std::string Fa1(double v) {
    return Decimales(v, 0, 1);
} // "0.#"
// A whole number with the digits grouped by thousands ("." between groups, as
// the regional settings write them), at least `minimos` digits.
std::string Agrupado(double v, int minimos);
inline std::string FMiles(double v) {
    return Agrupado(v, 3);
} // "0,0#": three digit places from the first "0", grouped, no decimals


// The plain text of a single: up to seven significant digits, decimal comma.
std::string General(float v);
// A double the same way, with up to `cifras` significant digits.
std::string General(double v, int cifras);
// The same as the print statement writes it: a blank before a value that is
// not negative and one after.
std::string Impreso(float v);

} // namespace ombrex::mascara
