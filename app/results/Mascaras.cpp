/*
 * Formats numbers as text with a decimal comma, either with fixed decimals that are then trimmed
 * or grouped, or with seven significant digits.
 */
#include "Mascaras.h"

#include "FormatoNumero.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ombrex::mascara {

// Rounds to maximos decimals, then drops trailing zeros but keeps at least minimos: with 0 and 2,
// 2.5 gives "2,5" and 3 gives "3"; with 2 and 2, 3 stays "3,00".
std::string Decimales(double v, int minimos, int maximos) {
    std::string s = formato::Fijo(v, maximos, ',');
    auto coma = s.find(',');
    if (coma == std::string::npos) return s;
    std::size_t fin = s.size();
    while (fin > coma + 1 + static_cast<std::size_t>(minimos) && s[fin - 1] == '0')
        --fin;
    if (fin == coma + 1) --fin; // no decimals left: no comma either
    s.resize(fin);
    return s;
}

std::string Agrupado(double v, int decimales) {
    std::string s = formato::Fijo(v, decimales, ',');
    // The sign is set aside so it does not count as a digit; otherwise -123 would become "-.123".
    const bool negativo = !s.empty() && s[0] == '-';
    if (negativo) s.erase(0, 1);
    const std::size_t coma = s.find(',');
    std::string entera = s.substr(0, coma), resto = coma == std::string::npos ? "" : s.substr(coma);
    // Points go in from right to left, so an insertion does not shift the places still to come:
    // 1234567 becomes "1234.567", then "1.234.567".
    for (int i = static_cast<int>(entera.size()) - 3; i > 0; i -= 3)
        entera.insert(static_cast<std::size_t>(i), ".");
    return (negativo ? "-" : "") + entera + resto;
}

// From 1E7 on the exponent form takes over: 12345678 gives "1,234568E+07".
std::string General(float v) {
    if (!std::isfinite(v)) return formato::Corto(v);
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 7);
    std::string s(buf.data(), r.ptr);
    for (char& c : s) {
        if (c == '.') c = ',';
        if (c == 'e') c = 'E';
    }
    return s;
}

std::string Impreso(float v) {
    std::string g = General(v);
    g.push_back(' ');
    // A space stands where the minus would go: 2.5 gives " 2,5 " and -2.5 gives "-2,5 ".
    if (!(v < 0)) g.insert(g.begin(), ' ');
    return g;
}

} // namespace ombrex::mascara
