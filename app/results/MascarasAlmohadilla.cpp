/*
 * Writes numbers in two masks, one without the zero before the comma and one in scientific form,
 * on top of the fixed and trimmed formats.
 */
#include "MascarasAlmohadilla.h"

#include "FormatoNumero.h"
#include "Mascaras.h"

#include <cmath>
#include <string>

namespace ombrex::mascara {

std::string Almohadilla(double v, int decimales) {
    std::string s = formato::Fijo(v, decimales, ',');
    // Skips the minus, so -0.5 becomes "-,50"; 10.5 keeps its zero because just the first digit is
    // looked at.
    const std::size_t i = s[0] == '-' ? 1 : 0;
    if (s.size() > i + 1 && s[i] == '0' && s[i + 1] == ',') s.erase(i, 1);
    return s;
}

std::string Cientifico(double v) {
    if (!std::isfinite(v)) return formato::Corto(v);
    // Zero has no logarithm, so it is answered before log10.
    if (v == 0) return "0E0";
    const bool negativo = v < 0;
    double a = std::fabs(v);
    int exponente = static_cast<int>(std::floor(std::log10(a)));
    double mantisa = a / std::pow(10.0, exponente);
    // The mantissa rounded to two decimals may reach 10: one more power.
    if (std::round(mantisa * 100.0) >= 1000.0) {
        // For 9996 the mantissa 9.996 would print as 10; it becomes 0.9996 with exponent 4, and
        // the result is "1E4".
        ++exponente;
        mantisa /= 10.0;
    } else if (std::round(mantisa * 100.0) < 100.0) {
        --exponente;
        mantisa *= 10.0;
    }
    std::string s = (negativo ? "-" : "") + Decimales(mantisa, 0, 2) + "E";
    if (exponente < 0) s += "-";
    s += std::to_string(exponente < 0 ? -exponente : exponente);
    return s;
}

} // namespace ombrex::mascara
