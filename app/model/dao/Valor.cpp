/*
 * Turns a stored field value into text, a double or a whole number, and reads numbers out of text.
 * Entero goes through Numero unless the value already is a whole number, and Numero hands texts to
 * LeeNumeroTexto. Null raises ErrorBd in all three conversions.
 */
#include "Valor.h"

#include "BaseDatos.h"
#include "FormatoNumero.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ombrex::dao {

// Rebuilds the text in the form std::from_chars takes, with no leading plus and a point as
// separator: " +1,5E3 " becomes "1.5e3" and gives 1500.
std::optional<double> LeeNumeroTexto(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    if (t.empty()) return std::nullopt;
    std::string s;
    s.reserve(t.size());
    std::size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        if (t[0] == '-') s += '-';
        i = 1;
    }
    bool digito = false, separador = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            digito = true;
            s += c;
        } else if ((c == ',' || c == '.') && !separador) {
            // Just one separator is accepted, so "1.234,5" stops at the comma and is refused
            // below.
            separador = true;
            s += '.';
        } else {
            break;
        }
    }
    if (!digito) return std::nullopt;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E') return std::nullopt;
        s += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) s += t[i++];
        bool exp = false;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            s += t[i];
            exp = true;
        }
        if (!exp || i != t.size()) return std::nullopt;
    }
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Valor::Texto() const {
    // The case numbers are the positions of the alternatives in Dato; reordering that variant
    // means renumbering them here, in Numero and in the Es... tests.
    switch (v_.index()) {
    case 1:
        return formato::Entero(std::get<long long>(v_));
    case 2:
        return formato::Corto(std::get<float>(v_));
    case 3:
        return formato::Corto(std::get<double>(v_));
    case 4:
        return std::get<std::string>(v_);
    default:
        throw ErrorBd(ErrorBd::Codigo::UsoNulo, "Uso no válido de Null");
    }
}

double Valor::Numero() const {
    switch (v_.index()) {
    case 1:
        return static_cast<double>(std::get<long long>(v_));
    case 2:
        return std::get<float>(v_);
    case 3:
        return std::get<double>(v_);
    case 4:
        if (auto n = LeeNumeroTexto(std::get<std::string>(v_))) return *n;
        throw ErrorBd(ErrorBd::Codigo::ValorNoValido, "No coinciden los tipos de datos");
    default:
        throw ErrorBd(ErrorBd::Codigo::UsoNulo, "Uso no válido de Null");
    }
}

long long Valor::Entero() const {
    // Returned directly because a double cannot hold every long long above 2^53 exactly.
    if (v_.index() == 1) return std::get<long long>(v_);
    double d = std::nearbyint(Numero());
    // The negated test also catches NaN, and the limits keep the cast below within the range of
    // long long.
    if (!(d >= -9.2e18 && d <= 9.2e18)) throw ErrorBd(ErrorBd::Codigo::ValorNoValido, "Desbordamiento");
    return static_cast<long long>(d);
}

} // namespace ombrex::dao
