#include "MascarasAlmohadilla.h"

#include "FormatoNumero.h"

namespace ombrex::mascara {

std::string Almohadilla(double v, int decimales) {
    std::string s = formato::Fijo(v, decimales, ',');
    const std::size_t i = s[0] == '-' ? 1 : 0;
    if (s.size() > i + 1 && s[i] == '0' && s[i + 1] == ',') s.erase(i, 1);
    return s;
}

} // namespace ombrex::mascara
