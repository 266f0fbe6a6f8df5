#include "FormularioLeyenda.h"

#include "Mascaras.h"

#include <charconv>

namespace ombrex::leyenda {

std::string TextoLimite(float v) {
    std::string t = mascara::F0a4(v);
    if (t.size() < 9) return t;
    // "0,00E+00": two decimals and a signed exponent of at least two digits.
    char buf[40];
    const auto fin =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 2);
    std::string s(buf, fin.ptr);
    for (char& c : s) {
        if (c == '.') c = ',';
        if (c == 'e') c = 'E';
    }
    return s;
}

} // namespace ombrex::leyenda
