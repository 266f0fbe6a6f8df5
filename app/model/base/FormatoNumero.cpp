/*
 * Turns numbers into text through std::to_chars, which always writes a point whatever the locale,
 * and then swaps that point for the requested separator. Infinities and NaN are handled only in
 * the fixed notation.
 */
#include "FormatoNumero.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ombrex::formato {
namespace {

std::string ConSeparador(const char* a, const char* b, char sep) {
    std::string s(a, b);
    for (char& c : s)
        if (c == '.') c = sep;
    return s;
}

} // namespace

std::string Fijo(double v, int decimales, char separador) {
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Inf" : "-Inf");
    std::array<char, 512> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed,
                           decimales < 0 ? 0 : decimales);
    // A small negative can round to zero: -0.001 with two decimals arrives as "-0,00" and leaves
    // as "0,00".
    std::string s = ConSeparador(buf.data(), r.ptr, separador);
    // "-0,00" reads oddly in a table.
    if (s[0] == '-' && s.find_first_not_of("-0,.") == std::string::npos) s.erase(0, 1);
    return s;
}

// Kept apart from the double overload because widening would lengthen the text: 0.1f gives "0,1",
// but as a double "0,10000000149011612".
std::string Corto(float v, char separador) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ConSeparador(buf.data(), r.ptr, separador);
}

std::string Corto(double v, char separador) {
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ConSeparador(buf.data(), r.ptr, separador);
}

std::string Entero(long long v) {
    return std::to_string(v);
}

} // namespace ombrex::formato
