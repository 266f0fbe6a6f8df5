/*
 * Turns the state of one solver iteration into fixed-width text and appends it to the log.
 * GUARDAR_ITERACION copies the error measures and sizes out of the solver's globals into a
 * DatosBloque, Bloque lays that out line by line with the Campo functions, and EscribeLog sends
 * the result to the handle kept by Unidad53. While no log is open the block is still built, then
 * dropped. Numbers share one overflow rule, applied in Ajusta.
 */
#include "fichiter.h"

#include "errores.h"
#include "global2.h"
#include "reloj.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace solver::fichiter {

namespace {

// Pads on the left up to w characters; a longer text is replaced whole, never cut, so "12345" in
// width 4 gives "****". A negative width counts as 0.
std::string Ajusta(int w, std::string s) {
    if (w < 0) w = 0;
    if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// The literal texts of the log are written in Windows-1252.
std::string A1252(std::string_view utf8) {
    std::string r;
    r.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Lead byte C3 covers U+00C0 to U+00FF, whose Windows-1252 code equals the code point: "ó"
        // is C3 B3, and B3 + 40 = F3. Other bytes pass unchanged, so literals should keep to ASCII
        // and this range.
        if (c == 0xC3 && i + 1 < utf8.size()) {
            r.push_back(static_cast<char>(static_cast<unsigned char>(utf8[i + 1]) + 0x40));
            ++i;
        } else {
            r.push_back(static_cast<char>(c));
        }
    }
    return r;
}

} // namespace

std::string CampoI(int w, long long v) {
    return Ajusta(w, std::to_string(v));
}

std::string CampoF(int w, int d, double v) {
    if (!std::isfinite(v)) return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*');
    // The largest double has 309 digits before the point, which leaves room for some 89 decimals
    // and a sign; beyond that to_chars reports an error and the field is starred.
    char buf[400];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    if (ec != std::errc()) return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*');
    std::string s(buf, p);
    // Rounded to zero: no negative sign.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    // Drop the optional leading zero when it is all that keeps the value out of its field.
    if (static_cast<int>(s.size()) > w) {
        // With w = 4 and d = 3, 0.25 becomes "0.250" and is shortened to ".250", which fits.
        if (s.rfind("0.", 0) == 0)
            s.erase(0, 1);
        else if (s.rfind("-0.", 0) == 0)
            s.erase(1, 1);
    }
    return Ajusta(w, s);
}

std::string CampoE(int w, int d, double v) {
    if (!std::isfinite(v) || d < 1) return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*');
    std::string mant(static_cast<std::size_t>(d), '0');
    int exp10 = 0;
    const bool neg = std::signbit(v) && v != 0.0;
    if (v != 0.0) {
        // d significant digits: x.xxxxe±n becomes 0.xxxxxE±(n+1).
        char buf[64];
        // Rounding happens here, so a carry is already in the exponent. For 123.456 and d = 5 the
        // text is "1.2346e+02": digits 12346, exponent 2 + 1, result "0.12346E+03".
        auto [p, ec] =
            std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, d - 1);
        std::string s(buf, p);
        const auto e = s.find('e');
        std::string dig;
        for (std::size_t i = 0; i < e; ++i)
            if (s[i] != '.') dig.push_back(s[i]);
        mant = dig;
        exp10 = std::atoi(s.c_str() + e + 1) + 1;
    }
    std::string s = neg ? "-0." : "0.";
    s += mant;
    const int a = std::abs(exp10);
    if (a <= 99) {
        s += 'E';
        s += exp10 < 0 ? '-' : '+';
        s += static_cast<char>('0' + a / 10);
        s += static_cast<char>('0' + a % 10);
    } else {
        // Three-digit exponents take the place of the letter.
        s += exp10 < 0 ? '-' : '+';
        // Dropping the letter keeps the exponent part at four characters, "+120" beside "E+20", so
        // the width needed stays the same.
        s += std::to_string(a);
    }
    return Ajusta(w, s);
}

std::string Bloque(const DatosBloque& d) {
    std::string t;
    auto linea = [&t](std::string_view texto, const std::string& campo) {
        t += A1252(texto);
        t += campo;
        t += '\n';
    };
    linea("Iteración =", CampoI(2, d.iteracion));
    linea("Máximo residuo en ecuaciones (m3/s) =", CampoE(12, 5, d.maxRes));
    // One position covers three consecutive ranges: nodes, nbr low-resistance equations, then
    // hydrants. With nn = 10 and nbr = 4, position 12 is low-resistance equation 2 and position 15
    // is hydrant equation 1.
    if (d.nodMaxRes <= d.nn) {
        linea("Orden nodo máximo residuo =", CampoI(4, d.nodMaxRes));
    } else if (d.nodMaxRes <= d.nn + d.nbr) {
        linea("El máximo residuo se produce en ecs. de baja resistencia", "");
        linea("Orden desensamblado elemento máximo residuo =", CampoI(4, d.nodMaxRes - d.nn));
    } else {
        linea("El máximo residuo se produce en ecs. de hid. reguladores", "");
        linea("Orden de ecuación de elemento máximo residuo =", CampoI(4, d.nodMaxRes - d.nn - d.nbr));
    }
    if (d.nodMaxH <= d.nn) {
        linea("Máximo error en alturas (m) =", CampoF(9, 6, d.errh));
        linea("Orden nodo máximo error en alturas =", CampoI(4, d.nodMaxH));
    } else if (d.nodMaxH <= d.nn + d.ngelesd) {
        linea("Máximo error en diámetros (m) =", CampoF(9, 6, 0.1f * d.errh));
        linea("Orden grupo de diámetros =", CampoI(4, d.nodMaxH - d.nn));
    } else {
        linea("Máximo error en rugosidades (m) =", CampoF(9, 6, 0.0001f * d.errh));
        linea("Orden grupo de rugosidades =", CampoI(4, d.nodMaxH - d.nn - d.ngelesd));
    }
    linea("Máximo error en caudales (litros) =", CampoF(9, 5, d.errCaud));
    linea("Orden elemento máximo error en caudales =", CampoI(4, d.ordenElemMaxQ));
    linea("Tiempo acumulado (seg.)=", CampoF(6, 2, d.tiempo));
    t += '\n';
    return t;
}

std::FILE*& Unidad53() {
    static std::FILE* f = nullptr;
    return f;
}

bool AbreLog() {
    // Closing first keeps a second call from losing a handle that is still open.
    CierraLog();
    Unidad53() = std::fopen("iterac.dat", "wb");
    return Unidad53() != nullptr;
}

void CierraLog() {
    if (Unidad53()) std::fclose(Unidad53());
    Unidad53() = nullptr;
}

void EscribeLog(const std::string& texto) {
    if (Unidad53()) std::fwrite(texto.data(), 1, texto.size(), Unidad53());
}

void GUARDAR_ITERACION(int iteracion) {
    namespace G = GLOBAL2;
    RELOJ::PARAR_RELOJ(1);
    DatosBloque d;
    d.iteracion = iteracion;
    d.maxRes = ERRORES::MAX_RES;
    d.nodMaxRes = ERRORES::NODMAXRES;
    d.nn = G::NN;
    d.nbr = G::NBR;
    d.ngelesd = G::NGELESD;
    d.errh = ERRORES::ERRH;
    d.nodMaxH = ERRORES::NODMAXH;
    d.errCaud = ERRORES::ERRCAUD;
    // The element's running number; a hydrant without regulation shows its
    // place among those hydrants, an element without one its own number.
    const int e = ERRORES::ELMAXQ;
    if (e > G::NET) {
        d.ordenElemMaxQ = e - G::NET;
    } else if (e >= 1 && e <= G::ELEMENTOS_GRAFO.Tamano()) {
        // The bounds test protects this index; a number outside both ranges leaves the field at
        // its default 0.
        const int orden = G::ELEMENTOS_GRAFO[e].I_KBR;
        d.ordenElemMaxQ = orden > 0 ? orden : e;
    }
    d.tiempo = RELOJ::TIEMPO_RELOJ(1);
    EscribeLog(Bloque(d));
    RELOJ::REACTIVAR_RELOJ(1);
}

} // namespace solver::fichiter
