/*
 * Turns the bytes of a comma-separated file into checked values. Campos splits the whole text at
 * once, and Lector then hands the fields out in order, each typed read going through Siguiente
 * and, for numbers, LeeNumeroPunto. Line ends separate fields just as commas do, so rows are not
 * kept and the caller must know how many fields to read. The flags fin and error are never cleared
 * here, so a caller may test them after a series of reads.
 */
#include "CamposKelvora.h"

#include "Texto.h"

#include <charconv>
#include <cmath>

namespace ombrex::kelvora {
namespace {

bool EsFinLinea(char c) {
    return c == '\n' || c == '\r';
}

bool EsBlanco(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// For example, 1,"a,b" then a line end and 2, gives four fields: 1, then a,b as one quoted text,
// then 2 and an empty one.
std::vector<Campo> Campos(std::string_view s) {
    std::vector<Campo> r;
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto saltaLineas = [&] {
        while (i < n && (EsFinLinea(s[i]) || EsBlanco(s[i]))) {
            // Blanks before a line end belong to nothing; blank lines hold no field.
            std::size_t j = i;
            while (j < n && EsBlanco(s[j]))
                ++j;
            if (j < n && !EsFinLinea(s[j])) break;
            i = j < n ? j + 1 : j;
        }
    };
    saltaLineas();
    while (i < n) {
        Campo c;
        while (i < n && EsBlanco(s[i]))
            ++i;
        // A quote counts only as the first non-blank character of a field. A doubled quote is no
        // escape: "a""b" reads as a.
        if (i < n && s[i] == '"') {
            const std::size_t cierre = s.find('"', i + 1);
            c.entrecomillado = true;
            if (cierre == std::string_view::npos) {
                // With no closing quote the rest of the file becomes this one invalid field, which
                // the typed reads refuse.
                c.valido = false;
                c.texto = texto::DesdeWin1252(s.substr(i + 1));
                i = n;
            } else {
                c.texto = texto::DesdeWin1252(s.substr(i + 1, cierre - i - 1));
                i = cierre + 1;
                // Whatever stands between the closing quote and the separator is dropped.
                while (i < n && s[i] != ',' && !EsFinLinea(s[i]))
                    ++i;
            }
        } else {
            const std::size_t inicio = i;
            while (i < n && s[i] != ',' && !EsFinLinea(s[i]))
                ++i;
            c.texto = texto::Recorta(texto::DesdeWin1252(s.substr(inicio, i - inicio)));
        }
        r.push_back(std::move(c));
        if (i >= n) break;
        if (s[i] == ',') {
            ++i;
            // A comma at the end of the file or of a line leaves an empty field.
            std::size_t j = i;
            while (j < n && EsBlanco(s[j]))
                ++j;
            // Needed above all at the end of the file, where the outer loop would stop without
            // adding the field after the last comma.
            if (j >= n || EsFinLinea(s[j])) {
                r.push_back(Campo{});
                i = j;
                saltaLineas();
            }
        } else {
            saltaLineas();
        }
    }
    return r;
}

bool LeeNumeroPunto(std::string_view s, double& v) {
    const std::string t = texto::Recorta(s);
    if (t.empty()) {
        v = 0;
        return true;
    }
    std::size_t i = 0;
    bool negativo = false;
    // The sign is taken off by hand because from_chars accepts no "+"; a second sign is refused
    // below, or "--5" would read as 5.
    if (t[0] == '+' || t[0] == '-') {
        negativo = t[0] == '-';
        i = 1;
    }
    if (i >= t.size() || t[i] == '+' || t[i] == '-') return false;
    double x = 0;
    const char* ini = t.data() + i;
    const char* fin = t.data() + t.size();
    auto res = std::from_chars(ini, fin, x, std::chars_format::general);
    // The whole text must be used, so "12,5" and "3 m" fail; isfinite turns away "inf" and "nan",
    // which from_chars accepts.
    if (res.ec != std::errc() || res.ptr != fin || !std::isfinite(x)) return false;
    v = negativo ? -x : x;
    return true;
}

// The position advances whatever the field holds, so a read that fails on the type still uses its
// field up.
const Campo* Lector::Siguiente() {
    if (pos_ >= campos_.size()) {
        fin = true;
        error = true;
        return nullptr;
    }
    return &campos_[pos_++];
}

namespace {

// A quoted number is refused: "12" in quotes can be read only as text.
bool Numero(const Campo* c, double& v) {
    return c && c->valido && !c->entrecomillado && LeeNumeroPunto(c->texto, v);
}

} // namespace

bool Lector::Entero(std::int16_t& v) {
    std::int32_t x = 0;
    if (!Entero(x)) return false;
    // Tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and fails.
    if (x < -32768 || x > 32767) {
        error = true;
        return false;
    }
    v = static_cast<std::int16_t>(x);
    return true;
}

bool Lector::Entero(std::int32_t& v) {
    double x = 0;
    // The range is checked before lround and the cast, so neither can overflow. Halves round away
    // from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!Numero(Siguiente(), x) || std::abs(x) > 2147483647.0) {
        error = true;
        return false;
    }
    v = static_cast<std::int32_t>(std::lround(x));
    return true;
}

bool Lector::Single(float& v) {
    double x = 0;
    // The limit is the largest finite float; a bigger double has no defined conversion.
    if (!Numero(Siguiente(), x) || std::abs(x) > 3.4028234663852886e38) {
        error = true;
        return false;
    }
    v = static_cast<float>(x);
    return true;
}

bool Lector::Doble(double& v) {
    double x = 0;
    if (!Numero(Siguiente(), x)) {
        error = true;
        return false;
    }
    v = x;
    return true;
}

bool Lector::Texto(std::string& v) {
    const Campo* c = Siguiente();
    if (!c || !c->valido) {
        error = true;
        return false;
    }
    v = c->texto;
    return true;
}

bool Lector::Cualquiera(std::string& v) {
    return Texto(v);
}

bool Lector::Cuenta(std::int16_t& n, std::size_t porFila, int extra) {
    std::int16_t x = 0;
    if (!Entero(x)) return false;
    // With x = 3, extra = 1 and porFila = 4, four rows need 16 fields after the count itself. A
    // negative x wraps to a huge value here, but the x < 0 test below rejects it first.
    const std::size_t filas = static_cast<std::size_t>(x) + static_cast<std::size_t>(extra < 0 ? 0 : extra);
    if (x < 0 || filas * porFila > Restantes()) {
        error = true;
        return false;
    }
    n = x;
    return true;
}

} // namespace ombrex::kelvora
