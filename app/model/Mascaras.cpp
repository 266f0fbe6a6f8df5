/*
 * Writes numbers as text with a decimal comma, either to a fixed mask or to a number of
 * significant digits. Each function formats first and then edits the string, so rounding is
 * settled before zeros, group points or signs are handled.
 */
#include "Mascaras.h"

#include "FormatoNumero.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ombrex::mascara {

std::string Decimales(double v, int minimos, int maximos) {
    std::string s = formato::Fijo(v, maximos, ',');
    auto coma = s.find(',');
    if (coma == std::string::npos) return s;
    std::size_t fin = s.size();
    // Decimales(2.5, 1, 3) starts as "2,500" and stops at "2,5", since one decimal has to stay.
    while (fin > coma + 1 + static_cast<std::size_t>(minimos) && s[fin - 1] == '0')
        --fin;
    if (fin == coma + 1) --fin; // no decimals left: no comma either
    s.resize(fin);
    return s;
}

std::string Agrupado(double v, int minimos) {
    std::string s = formato::Fijo(std::round(std::fabs(v)), 0, ','); // halves away from zero
    if (s.size() < static_cast<std::size_t>(minimos))
        s.insert(0, static_cast<std::size_t>(minimos) - s.size(), '0');
    std::string r;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A point goes in wherever a multiple of three digits remains: 1234567 gives "1.234.567".
        // Padding zeros are grouped too.
        if (i > 0 && (n - i) % 3 == 0) r.push_back('.');
        r.push_back(s[i]);
    }
    // A value that rounds to nothing carries no sign.
    if (v < 0 && s.find_first_not_of('0') != std::string::npos) r.insert(r.begin(), '-');
    return r;
}

std::string General(float v) {
    if (!std::isfinite(v)) return formato::Corto(v);
    return General(static_cast<double>(v), 7);
}

std::string General(double v, int cifras) {
    if (!std::isfinite(v)) return formato::Corto(v);
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, cifras);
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
    // Written as a negation so that a NaN also gets the leading blank.
    if (!(v < 0)) g.insert(g.begin(), ' ');
    return g;
}

} // namespace ombrex::mascara
