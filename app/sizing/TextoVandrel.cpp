/*
 * Turns numbers into the texts of the Vandrel files and messages, and lays texts out in columns.
 * Each number starts with a blank or a minus, so mixed signs line up. Lineas collects pieces in
 * linea_ and moves them to texto_ only at Fin, so a last line left open is missing from Texto.
 */
#include "TextoVandrel.h"

#include <array>
#include <charconv>
#include <cmath>

namespace ombrex::Vandrel {

std::string ItemEntero(long long v) {
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}

// The general form drops trailing zeros and takes an exponent when the whole part has more than
// digitos digits: with 7, 0.05 gives " ,05 " and 12345678 gives " 1,234568E+07 ".
std::string ItemReal(double v, int digitos) {
    if (!std::isfinite(v)) v = 0;
    if (v == 0) return " 0 ";
    const double a = std::fabs(v);
    std::array<char, 64> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::general, digitos);
    std::string s(buf.data(), r.ptr);
    // Exponent as E±NN.
    if (const auto e = s.find('e'); e != std::string::npos) {
        std::string exp = s.substr(e + 1);
        const char signo = exp[0] == '-' ? '-' : '+';
        if (exp[0] == '-' || exp[0] == '+') exp.erase(0, 1);
        while (exp.size() > 2 && exp[0] == '0')
            exp.erase(0, 1);
        if (exp.size() < 2) exp.insert(0, 2 - exp.size(), '0');
        s = s.substr(0, e) + "E" + signo + exp;
    }
    for (char& c : s)
        if (c == '.') c = ',';
    if (s.size() > 1 && s[0] == '0' && s[1] == ',') s.erase(0, 1);
    return (v < 0 ? "-" : " ") + s + " ";
}

std::string Llano(double v) {
    if (!std::isfinite(v)) v = 0;
    std::array<char, 64> buf{};
    const double a = std::fabs(v);
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<float>(a));
    std::string s(buf.data(), r.ptr);
    // The shortest form may carry an exponent, as 100000 does with 1e+05; it is then rewritten
    // with six decimals and stripped back to 100000.
    if (s.find('e') != std::string::npos) {
        const auto f = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, 6);
        s.assign(buf.data(), f.ptr);
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return (v < 0 ? "-" : " ") + s;
}

int Ancho(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so ó counts once.
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string Derecha(const std::string& s, int w) {
    const int a = Ancho(s);
    return a >= w ? s : std::string(static_cast<std::size_t>(w - a), ' ') + s;
}

std::string Izquierda(const std::string& s, int w) {
    const int a = Ancho(s);
    return a >= w ? s : s + std::string(static_cast<std::size_t>(w - a), ' ');
}

Lineas& Lineas::Col(int n) {
    const int ocupadas = n > 1 ? n - 1 : 0;
    // With 12 characters written, Col(10) either adds one blank or closes the line and pads the
    // next one to 9.
    if (Ancho(linea_) > ocupadas) {
        if (!salto_) {
            linea_ += ' ';
            return *this;
        }
        Fin();
    }
    linea_.append(static_cast<std::size_t>(ocupadas - Ancho(linea_)), ' ');
    return *this;
}

Lineas& Lineas::Fin() {
    texto_ += linea_;
    texto_ += "\r\n";
    linea_.clear();
    return *this;
}

} // namespace ombrex::Vandrel
