/*
 * Converts text between UTF-8 and Windows-1252, and cuts, pads, trims and upper-cases it. The
 * UTF-8 loops step through Siguiente, which consumes at least one byte per call and so guarantees
 * that they end. Widths count code points in UTF-8 text, and bytes once it is Windows-1252, where
 * each character takes one.
 */
#include "Texto.h"

#include <array>
#include <cstdint>

namespace ombrex::texto {
namespace {

// Code points of bytes 0x80..0x9F in Windows-1252. The five bytes it leaves
// unassigned stand for the control characters of their own value, so that
// every byte of a fixed-width field reads back as it was written.
constexpr std::array<char32_t, 32> kAlto = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AnadeUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at s[i], advancing i; malformed bytes give U+FFFD.
char32_t Siguiente(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // The lead byte tells how many continuation bytes follow; a stray continuation byte (0x80 to
    // 0xBF) gives -1.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For "é" (C3 A9), 0xC3 & 0x1F is 3, and the loop
    // makes 3 << 6 | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it: E2 followed by "A"
        // gives U+FFFD and then "A".
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

} // namespace

std::string AWin1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = Siguiente(utf8, i);
        // ASCII and 0xA0 to 0xFF have the same value in both sets; only 0x80 to 0x9F needs the
        // table.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        // Stays '?' when the table has no match, which includes the U+FFFD of malformed input. The
        // euro sign, at index 0, becomes byte 0x80.
        char r = '?';
        for (std::size_t k = 0; k < kAlto.size(); ++k)
            if (kAlto[k] == c) r = static_cast<char>(0x80 + k);
        out += r;
    }
    return out;
}

std::string DesdeWin1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) {
            AnadeUtf8(out, kAlto[b - 0x80]);
        } else {
            AnadeUtf8(out, b);
        }
    }
    return out;
}

std::string CampoFijo(std::string_view utf8, int ancho) {
    std::string b = AWin1252(utf8);
    if (ancho < 0) ancho = 0;
    // Safe to cut by bytes only because the text is already converted; in UTF-8 this could split a
    // character.
    b.resize(static_cast<std::size_t>(ancho), ' ');
    return b;
}

int Longitud(std::string_view utf8) {
    int n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        Siguiente(utf8, i);
        ++n;
    }
    return n;
}

std::string Izquierda(std::string_view utf8, int n) {
    std::size_t i = 0;
    // Stops at a character boundary, so no sequence is split; zero or negative n gives an empty
    // text.
    for (int k = 0; k < n && i < utf8.size(); ++k)
        Siguiente(utf8, i);
    return std::string(utf8.substr(0, i));
}

std::string Recorta(std::string_view s) {
    // A NUL counts as blank too, so a zero-filled field trims to nothing.
    auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    std::size_t a = 0, b = s.size();
    while (a < b && blanco(s[a]))
        ++a;
    while (b > a && blanco(s[b - 1]))
        --b;
    return std::string(s.substr(a, b - a));
}

// Latin-1 small letters lie 32 above their capitals, except 0xF7, the division sign, which stays
// as it is. "ÿ" has its capital outside Latin-1, and "š", "œ" and "ž" lie one above theirs.
// Anything else, "ß" included, passes unchanged.
std::string Mayusculas(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = Siguiente(utf8, i);
        if (c >= 'a' && c <= 'z')
            c -= 32;
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            c -= 32;
        else if (c == 0xFF)
            c = 0x178;
        else if (c == 0x161 || c == 0x153 || c == 0x17E)
            c -= 1;
        AnadeUtf8(out, c);
    }
    return out;
}

std::string Rellena(std::string_view utf8, int n) {
    std::string s = Izquierda(utf8, n);
    // Counts characters rather than using s.size(): "año" is four bytes but three characters, so
    // width 5 needs two blanks.
    for (int k = Longitud(s); k < n; ++k)
        s += ' ';
    return s;
}

} // namespace ombrex::texto
