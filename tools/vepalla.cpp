/*
 * Turns the arguments of one step into text and back, and lays out the results of the replay.
 * Writer and reader are tied only by order: EscribeVepalla puts out INCT, the NUMBALSAS count, the
 * two parameter lists and then seven matrices, and LeeVepalla takes them in the same sequence, so
 * a change to one needs the same change in the other. Matrices lie column by column in memory but
 * row by row in the text, and the helpers convert between the two. Reading stops at the first bad
 * or missing value, with its message in `error`. Writing goes to a stream, whose text
 * EscribeFicheroSeguro can then put on disk.
 */
#include "vepalla.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>
#include <utility>

namespace herramientas {

namespace {

// Written out in full because the file is opened in binary mode, where no line end is translated.
constexpr const char* kFinLinea = "\r\n";

// Rows of a column-major matrix of `filas` rows, columns 1..`cols` of `total`.
void EscribeFilas(std::ostream& os, const float* m, std::int32_t filas, int total, int cols) {
    // A negative count must stop here: cast to size_t it would become a huge row number.
    if (filas <= 0) return;
    const auto r = static_cast<std::size_t>(filas);
    for (std::size_t i = 0; i < r; ++i) {
        // The stride is the row count, so with 3 rows the value of row 1, column 2 (both from 0)
        // is m[2 * 3 + 1] = m[7].
        for (int k = 0; k < cols && k < total; ++k)
            os << ' ' << TextoReal(m[static_cast<std::size_t>(k) * r + i]);
        os << kFinLinea;
    }
}

// Pads on the left to align to the right; a text already wider than `ancho` is kept whole, not
// cut.
std::string Rellena(const std::string& s, std::size_t ancho) {
    return s.size() >= ancho ? s : std::string(ancho - s.size(), ' ') + s;
}

void EscribeFilasVenpaca(std::ostream& os, const std::vector<float>& m, std::int32_t filas, int cols) {
    if (filas <= 0) return;
    const auto r = static_cast<std::size_t>(filas);
    for (std::size_t i = 0; i < r; ++i) {
        for (int k = 0; k < cols; ++k) {
            const std::size_t p = static_cast<std::size_t>(k) * r + i;
            // The longest real, such as "-1.23456E-05", has 12 characters, so a width of 15 leaves
            // at least three blanks between values. A position past the end of the vector prints
            // as 0 instead of being read.
            os << Rellena(TextoReal(p < m.size() ? m[p] : 0.0f), 15);
        }
        os << kFinLinea;
    }
}

// Reads the step file record by record. A record takes the values it needs
// from as many lines as hold them; what else stands on its last line is
// ignored. Values are separated by blanks, tabs or commas.
class Lector {
  public:
    explicit Lector(std::istream& is) : is_(is) {}

    // Gathers pieces from whole lines until there are `n`. With n = 4 and two lines of 3 values,
    // it takes 3 + 1 and drops the last two, and the next record starts on a fresh line. Blank
    // lines add nothing and are passed over.
    bool Registro(std::size_t n, const std::string& que, std::vector<std::string>& valores,
                  std::string& error) {
        valores.clear();
        while (valores.size() < n) {
            std::string linea;
            if (!std::getline(is_, linea)) {
                error = "El fichero vepalla.txt está incompleto: termina tras la línea " +
                        std::to_string(linea_) + " y faltan " + que + ".";
                return false;
            }
            // Counts each line read, blank ones too, so that messages give the position in the
            // file.
            ++linea_;
            Trocea(linea, valores);
        }
        valores.resize(n);
        return true;
    }

    int Linea() const { return linea_; }

  private:
    static void Trocea(const std::string& linea, std::vector<std::string>& valores) {
        std::size_t i = 0;
        const auto separador = [](char c) {
            // The carriage return counts as a separator because getline removes only the "\n" of a
            // "\r\n" line end. A run of separators acts as one, so "1,,2" gives two values, not an
            // empty one between them.
            return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\f';
        };
        while (i < linea.size()) {
            while (i < linea.size() && separador(linea[i]))
                ++i;
            const std::size_t ini = i;
            while (i < linea.size() && !separador(linea[i]))
                ++i;
            // Separators at the end of a line leave an empty last piece, which must not count as a
            // value.
            if (i > ini) valores.emplace_back(linea.substr(ini, i - ini));
        }
    }

    std::istream& is_;
    int linea_ = 0;
};

// Accepts the text only if the whole of it is used: "12.5" stops at the point and is refused, and
// so is a number too large for 32 bits. The leading "+" is skipped by hand because from_chars does
// not take one.
bool AEntero(const std::string& t, std::int32_t& v) {
    const char* p = t.data();
    const char* fin = t.data() + t.size();
    if (p != fin && *p == '+') ++p;
    if (p == fin) return false;
    const auto r = std::from_chars(p, fin, v);
    return r.ec == std::errc() && r.ptr == fin;
}

// Takes the text by value because the exponent letters are rewritten in place. The words for
// non-numbers are compared first on a lower-case copy, so the "NaN" and "-Infinity" that TextoReal
// writes can be read back.
bool AReal(std::string t, float& v) {
    std::string minus = t;
    std::transform(minus.begin(), minus.end(), minus.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    bool negativo = false;
    std::string_view s = minus;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negativo = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s == "nan") {
        v = std::nanf("");
        return true;
    }
    if (s == "inf" || s == "infinity") {
        v = negativo ? -INFINITY : INFINITY;
        return true;
    }
    // Fortran-style exponents ("1.0D+02") read as ordinary ones.
    std::replace(t.begin(), t.end(), 'D', 'E');
    std::replace(t.begin(), t.end(), 'd', 'e');
    const char* p = t.data();
    const char* fin = t.data() + t.size();
    if (p != fin && *p == '+') ++p;
    // After one "+" has been skipped, a second one or an empty rest is not a number.
    if (p == fin || *p == '+') return false;
    double d = 0.0;
    const auto r = std::from_chars(p, fin, d);
    if (r.ec == std::errc::result_out_of_range) return false;
    if (r.ec != std::errc() || r.ptr != fin) return false;
    // The text is parsed as a double, so 1E39 gets this far; it is refused here because it would
    // not fit in a float.
    if (std::isfinite(d) && std::fabs(d) > 3.4028235e38) return false;
    v = static_cast<float>(d);
    return true;
}

std::string MalValor(int linea, const std::string& t, const char* clase, const std::string& que) {
    // The offending text is shown as far as it can be: control bytes of a
    // damaged file would cut or garble the message.
    std::string visible = t.substr(0, 40);
    for (char& c : visible)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    // `linea` is the last line the record reached, since Lector keeps no position for the separate
    // values.
    return "Valor no válido en la línea " + std::to_string(linea) + " del fichero vepalla.txt: \"" + visible +
           "\" no es un número " + clase + " (" + que + ").";
}

bool LeeEnteros(Lector& l, std::size_t n, const std::string& que, std::int32_t* destino, std::string& error) {
    std::vector<std::string> v;
    if (!l.Registro(n, que, v, error)) return false;
    // Values go straight into `destino`, so those before a bad one have already been stored when
    // this returns false.
    for (std::size_t k = 0; k < n; ++k)
        if (!AEntero(v[k], destino[k])) {
            error = MalValor(l.Linea(), v[k], "entero", que);
            return false;
        }
    return true;
}

bool LeeReales(Lector& l, std::size_t n, const std::string& que, float* destino, std::string& error) {
    std::vector<std::string> v;
    if (!l.Registro(n, que, v, error)) return false;
    for (std::size_t k = 0; k < n; ++k)
        if (!AReal(v[k], destino[k])) {
            error = MalValor(l.Linea(), v[k], "real", que);
            return false;
        }
    return true;
}

// Reads `filas` rows of `cols` values into a column-major matrix of `total`
// columns (the columns not in the file stay 0). Storage grows with what is
// actually read, so a count larger than the file ends at its end.
bool LeeMatriz(Lector& l, std::int32_t filas, int cols, int total, const char* nombre, std::vector<float>& m,
               std::string& error) {
    std::vector<float> porFilas;
    // The first reservation is held to 4096 rows because `filas` comes from the file and may
    // promise far more rows than follow.
    porFilas.reserve(static_cast<std::size_t>(std::min<std::int32_t>(filas, 4096)) *
                     static_cast<std::size_t>(cols));
    std::vector<float> fila(static_cast<std::size_t>(cols));
    for (std::int32_t i = 1; i <= filas; ++i) {
        const std::string que = std::string("la fila ") + std::to_string(i) + " de " + nombre;
        if (!LeeReales(l, fila.size(), que, fila.data(), error)) return false;
        porFilas.insert(porFilas.end(), fila.begin(), fila.end());
    }
    const auto r = static_cast<std::size_t>(filas);
    // The full matrix is sized only once all its rows have been read.
    m.assign(r * static_cast<std::size_t>(total), 0.0f);
    // Turns rows into columns. For HIDR_REG with 2 rows, 7 columns read and 8 in memory, the third
    // value of the second row moves from porFilas[1 * 7 + 2] = 9 to m[2 * 2 + 1] = 5, and m[14]
    // and m[15], the eighth column, stay 0.
    for (std::size_t i = 0; i < r; ++i)
        for (std::size_t k = 0; k < static_cast<std::size_t>(cols); ++k)
            m[k * r + i] = porFilas[i * static_cast<std::size_t>(cols) + k];
    return true;
}

// LeeMatriz casts its row count to size_t without a test of its own, so each count must pass here
// first.
bool CuentaValida(std::int32_t n, const char* nombre, std::string& error) {
    if (n >= 0 && n <= kMaxFilas) return true;
    error = std::string("Número de filas no válido en el fichero vepalla.txt: ") + nombre + " = " +
            std::to_string(n) + " (debe estar entre 0 y " + std::to_string(kMaxFilas) + ").";
    return false;
}

} // namespace

std::string TextoReal(float x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    if (x == 0.0f) return std::signbit(x) ? "-0.00000" : "0.00000";
    const double d = x;
    char buf[64];
    // The exponent is taken from the text already rounded to six digits, not from the value. Thus
    // 999999.5 becomes "1.00000e+06" and leaves through the exponent branch; in fixed notation it
    // would need seven digits.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 5);
    std::string s(buf, r.ptr);
    const auto pe = s.find('e');
    const int e = std::stoi(s.substr(pe + 1));
    if (e >= -1 && e < 6) {
        // 5 - e decimals keep six significant digits: 123.456 has e = 2 and gets 3 decimals, 0.1
        // has e = -1 and gives "0.100000".
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 5 - e);
        std::string f(buf, r.ptr);
        // With e = 5 there are no decimals and to_chars writes no point, so 123456 is completed to
        // "123456.".
        if (f.find('.') == std::string::npos) f += '.';
        return f;
    }
    const int ae = e < 0 ? -e : e;
    std::string exp = std::to_string(ae);
    if (exp.size() < 2) exp = "0" + exp;
    return s.substr(0, pe) + "E" + (e < 0 ? "-" : "+") + exp;
}

bool EscribeVepalla(std::ostream& os, const float* INCT, const std::int32_t* NUMBALSAS,
                    const std::int32_t* PARAM_A, const float* PARAM_B, const float* NODOS,
                    const float* HIDR_REG, const float* LOS_TUBOS, const float* LAS_BOMBAS,
                    const float* LAS_VALVULAS, const float* BALSAS, const float* PSING) {
    // Indexes into PARAM_A start at 0 here, so PARAM_A[7] is the slot that LeeVepalla lists as 8.
    // INCT, NUMBALSAS, PARAM_A and PARAM_B are used without a test and must not be null; PARAM_A
    // must hold kNumParamA values and PARAM_B kNumParamB.
    const std::pair<const float*, std::int32_t> matrices[] = {
        {NODOS, PARAM_A[7]},       {HIDR_REG, PARAM_A[8]},      {LOS_TUBOS, PARAM_A[10]},
        {LAS_BOMBAS, PARAM_A[11]}, {LAS_VALVULAS, PARAM_A[12]}, {BALSAS, *NUMBALSAS},
        {PSING, PARAM_A[16]}};
    // Checked for all the matrices before the first output, so a refusal leaves `os` untouched. A
    // null address is accepted when its matrix has no rows.
    for (const auto& [m, filas] : matrices)
        if (filas > 0 && m == nullptr) return false;
    os << ' ' << TextoReal(*INCT) << kFinLinea;
    os << ' ' << *NUMBALSAS << kFinLinea;
    for (int k = 0; k < kNumParamA; ++k)
        os << ' ' << PARAM_A[k] << kFinLinea;
    for (int k = 0; k < kNumParamB; ++k)
        os << ' ' << TextoReal(PARAM_B[k]) << kFinLinea;
    EscribeFilas(os, NODOS, PARAM_A[7], kColsNodos, kColsNodos);
    EscribeFilas(os, HIDR_REG, PARAM_A[8], kColsHidr, kColsHidrFichero);
    EscribeFilas(os, LOS_TUBOS, PARAM_A[10], kColsTubos, kColsTubos);
    EscribeFilas(os, LAS_BOMBAS, PARAM_A[11], kColsBombas, kColsBombas);
    EscribeFilas(os, LAS_VALVULAS, PARAM_A[12], kColsValvulas, kColsValvulas);
    EscribeFilas(os, BALSAS, *NUMBALSAS, kColsBalsas, kColsBalsas);
    EscribeFilas(os, PSING, PARAM_A[16], kColsPsing, kColsPsing);
    return true;
}

bool LeeVepalla(std::istream& is, PasoVepalla& paso, std::string& error) {
    Lector l(is);
    // Clears whatever an earlier use left, including the status values that the step file does not
    // carry.
    paso = PasoVepalla{};
    if (!LeeReales(l, 1, "el paso de tiempo INCT", &paso.INCT, error)) return false;
    if (!LeeEnteros(l, 1, "el número de balsas", &paso.NUMBALSAS, error)) return false;
    if (!CuentaValida(paso.NUMBALSAS, "NUMBALSAS", error)) return false;
    for (int k = 0; k < kNumParamA; ++k)
        if (!LeeEnteros(l, 1, "el parámetro entero " + std::to_string(k + 1), &paso.PARAM_A[k], error))
            return false;
    for (int k = 0; k < kNumParamB; ++k)
        if (!LeeReales(l, 1, "el parámetro real " + std::to_string(k + 1), &paso.PARAM_B[k], error))
            return false;
    struct Cuenta {
        int slot;
        const char* nombre;
    };
    // `slot` counts from 1, like the parameter numbers in the messages, hence the - 1 on access.
    for (const Cuenta c : {Cuenta{8, "NUMNODOS"}, Cuenta{9, "NUMHIDR_REG"}, Cuenta{11, "NUMTUB"},
                           Cuenta{12, "NUMBOMBAS"}, Cuenta{13, "NUMVALV"}, Cuenta{17, "DIMPSING"}})
        if (!CuentaValida(paso.PARAM_A[static_cast<std::size_t>(c.slot - 1)], c.nombre, error)) return false;
    paso.NUMNODOS = paso.PARAM_A[7];
    paso.NUMHIDR_REG = paso.PARAM_A[8];
    paso.NUMTUB = paso.PARAM_A[10];
    paso.NUMBOMBAS = paso.PARAM_A[11];
    paso.NUMVALV = paso.PARAM_A[12];
    paso.DIMPSING = paso.PARAM_A[16];
    paso.FilasBalsas = paso.NUMBALSAS;
    // Each call reads on from where the last one stopped, so this must be the order of the file;
    // && ends the reading at the first failure and keeps its message.
    return LeeMatriz(l, paso.NUMNODOS, kColsNodos, kColsNodos, "NODOS", paso.NODOS, error) &&
           LeeMatriz(l, paso.NUMHIDR_REG, kColsHidrFichero, kColsHidr, "HIDR_REG", paso.HIDR_REG, error) &&
           LeeMatriz(l, paso.NUMTUB, kColsTubos, kColsTubos, "LOS_TUBOS", paso.LOS_TUBOS, error) &&
           LeeMatriz(l, paso.NUMBOMBAS, kColsBombas, kColsBombas, "LAS_BOMBAS", paso.LAS_BOMBAS, error) &&
           LeeMatriz(l, paso.NUMVALV, kColsValvulas, kColsValvulas, "LAS_VALVULAS", paso.LAS_VALVULAS,
                     error) &&
           LeeMatriz(l, paso.FilasBalsas, kColsBalsas, kColsBalsas, "BALSAS", paso.BALSAS, error) &&
           LeeMatriz(l, paso.DIMPSING, kColsPsing, kColsPsing, "PSING", paso.PSING, error);
}

void EscribeVenpaca(std::ostream& os, const PasoVepalla& p) {
    // The longest 32-bit integer, -2147483648, has 11 characters, so a width of 12 still leaves a
    // blank before it.
    for (const std::int32_t v : {p.TIEMPO, p.ITERACIONES, p.MS, p.INFMS})
        os << Rellena(std::to_string(v), 12);
    os << kFinLinea;
    // The rows are those read from the step file, whatever the step did to
    // its parameters; the hydrants show columns 1 to 7, as the step file does.
    EscribeFilasVenpaca(os, p.NODOS, p.NUMNODOS, kColsNodos);
    EscribeFilasVenpaca(os, p.HIDR_REG, p.NUMHIDR_REG, kColsHidrFichero);
    EscribeFilasVenpaca(os, p.LOS_TUBOS, p.NUMTUB, kColsTubos);
    EscribeFilasVenpaca(os, p.LAS_BOMBAS, p.NUMBOMBAS, kColsBombas);
    EscribeFilasVenpaca(os, p.LAS_VALVULAS, p.NUMVALV, kColsValvulas);
    EscribeFilasVenpaca(os, p.BALSAS, p.FilasBalsas, kColsBalsas);
    EscribeFilasVenpaca(os, p.PSING, p.DIMPSING, kColsPsing);
}

bool EscribeFicheroSeguro(const std::string& ruta, const std::string& contenido) {
    namespace fs = std::filesystem;
    // Placed beside the target so that the rename stays within one file system and can replace the
    // old file in a single step.
    const std::string temporal = ruta + ".tmp";
    {
        std::ofstream f(temporal, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
        // Closed before the test because buffered data may reach the disk only now, and a full
        // disk would show up here; the destructor would hide that failure.
        f.close();
        if (!f) {
            std::error_code ec;
            fs::remove(temporal, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporal, ruta, ec);
    if (ec) {
        // `ec` has already been tested, so it can be reused here; whether the removal works does
        // not change the result.
        fs::remove(temporal, ec);
        return false;
    }
    return true;
}

} // namespace herramientas
