/*
 * Turns the bytes of a text file into a run of numbers and texts, read in the order the file holds
 * them. The constructor settles the encoding once; after that every read works on the UTF-8 copy
 * through one shared position and line count. A successful read also takes the separator after its
 * value, so the next read starts at the next value. The caller must know which kind of value to
 * ask for.
 */
#include "lista_libre.h"

#include "Texto.h"

#include <charconv>
#include <cmath>

namespace ombrex {

bool EsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = b < 0x80             ? 0
                            : (b & 0xE0) == 0xC0 ? 1
                            : (b & 0xF0) == 0xE0 ? 2
                            : (b & 0xF8) == 0xF0 ? 3
                                                 : 9;
        // Here 9 marks a byte that cannot lead, such as a stray 0x80, and leads 0xC0 and 0xC1
        // could only be overlong forms of ASCII. With 2 bytes left, a lead that needs 2 more
        // fails, so the loop below stays inside the text.
        if (extra == 9 || (extra == 1 && b < 0xC2) || extra >= s.size() - i) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool NumeroConPunto(std::string_view t, double& v) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    // from_chars takes no leading plus, so one is removed; "++5" still fails on the next line.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty() || t.front() == '+') return false;
    // from_chars would take "inf" and "nan"; a number file holds neither.
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
            return false;
    // Parsed into a local, so v keeps its old value on failure, as with "1.5-", where characters
    // are left over.
    double r = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), r, std::chars_format::general);
    if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(r)) return false;
    v = r;
    return true;
}

ListaLibre::ListaLibre(std::string contenido)
    : s_(EsUtf8(contenido) ? std::move(contenido) : texto::DesdeWin1252(contenido)) {}

void ListaLibre::SaltaBlancos() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) {
        if (s_[i_] == '\n') ++linea_;
        ++i_;
    }
}

bool ListaLibre::Fin() const {
    for (std::size_t k = i_; k < s_.size(); ++k)
        if (s_[k] != ' ' && s_[k] != '\t' && s_[k] != '\r' && s_[k] != '\n' && s_[k] != '\x1a') return false;
    return true;
}

// After a value: blanks, then at most one comma or one line end.
void ListaLibre::TerminaValor() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t'))
        ++i_;
    // One separator goes at most: "5,,7" leaves the second comma in place, where Numero fails and
    // Texto gives an empty text.
    if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
    } else if (i_ < s_.size() && (s_[i_] == '\r' || s_[i_] == '\n')) {
        if (s_[i_] == '\r') ++i_;
        if (i_ < s_.size() && s_[i_] == '\n') {
            ++i_;
            ++linea_;
        }
    }
}

bool ListaLibre::Numero(double& v) {
    SaltaBlancos();
    std::size_t a = i_;
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != ' ' && s_[i_] != '\t' && s_[i_] != '\r' &&
           s_[i_] != '\n')
        ++i_;
    if (i_ == a) return false;
    if (!NumeroConPunto(std::string_view(s_).substr(a, i_ - a), v)) return false;
    TerminaValor();
    return true;
}

bool ListaLibre::Texto(std::string& t) {
    // Line ends are not skipped here, unlike in Numero, so a blank line reads as an empty text.
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t'))
        ++i_;
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '"') {
        std::size_t a = ++i_;
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n')
            ++i_;
        t = s_.substr(a, i_ - a);
        if (i_ < s_.size() && s_[i_] == '"') ++i_;
        TerminaValor();
        return true;
    }
    std::size_t a = i_;
    while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '\r' && s_[i_] != '\n')
        ++i_;
    t = texto::Recorta(std::string_view(s_).substr(a, i_ - a));
    TerminaValor();
    return true;
}

} // namespace ombrex
