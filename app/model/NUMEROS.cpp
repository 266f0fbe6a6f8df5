#include "NUMEROS.h"

#include "Texto.h"
#include "lista_libre.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace ombrex::NUMEROS {
namespace {

bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}
bool EsSigno(char c) {
    return c == '-' || c == '+';
}
bool EsSeparador(char c) {
    return c == '.' || c == ',';
}

// The largest exponent a 16-bit integer holds.
constexpr long kMaxExponente = 32767;

// The exponent's digits, saturated far beyond the 16-bit range so that an
// absurd exponent is recognised rather than wrapped.
long DigitosExponente(std::string_view t) {
    long v = 0;
    for (char c : t) {
        if (!EsDigito(c)) continue;
        v = v * 10 + (c - '0');
        if (v > 10 * kMaxExponente) v = 10 * kMaxExponente;
    }
    return v;
}

} // namespace

// A leading "+" is taken as the mantissa's sign, under the same rules as "-":
// first place only, one sign at most, and not with a separator alone ("+.").
int ValidaMantisa(std::string_view t) {
    if (t.size() == 1 && EsSeparador(t[0])) return 0;
    if (t.size() == 2 && EsSigno(t[0]) && EsSeparador(t[1])) return 0;
    int signos = 0, separadores = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (EsSigno(t[i])) {
            if (i != 0) return 0;
            ++signos;
        }
        if (EsSeparador(t[i])) ++separadores;
    }
    if (signos > 1 || separadores > 1) return 0;
    return 1;
}

int ValidaExponente(std::string_view t) {
    if (t.empty()) return 0;
    int menos = 0, mas = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (EsSeparador(c)) return 0;
        if (EsSigno(c)) {
            if (i != 0) return 0;
            (c == '-' ? menos : mas)++;
        }
    }
    if (menos > 1 || mas > 1) return 0;
    return 1;
}

float ValorMantisa(std::string_view t) {
    bool negativo = false;
    if (!t.empty() && EsSigno(t[0])) {
        negativo = t[0] == '-';
        t.remove_prefix(1);
    }
    std::size_t sep = t.find_first_of(".,");
    std::string_view entera = sep == std::string_view::npos ? t : t.substr(0, sep);
    std::string_view fraccion = sep == std::string_view::npos ? std::string_view() : t.substr(sep + 1);

    double ent = 0;
    int lugar = 0;
    for (std::size_t i = entera.size(); i-- > 0;) {
        if (!EsDigito(entera[i])) continue;
        ent += (entera[i] - '0') * std::pow(10.0, lugar);
        ++lugar;
    }
    float frac = 0;
    int k = 0;
    for (char c : fraccion) {
        if (!EsDigito(c)) continue;
        ++k;
        frac = static_cast<float>(static_cast<double>(frac) + (c - '0') / std::pow(10.0, k));
    }
    double suma = ent + static_cast<double>(frac);
    // Beyond single precision: infinity, which the parser then refuses.
    float v = suma > FLT_MAX ? HUGE_VALF : static_cast<float>(suma);
    return negativo ? -v : v;
}

float ValorExponente(std::string_view t) {
    bool negativo = !t.empty() && t[0] == '-';
    if (!t.empty() && EsSigno(t[0])) t.remove_prefix(1);
    long v = DigitosExponente(t);
    return static_cast<float>(negativo ? -v : v);
}

int LeeNumero(std::string_view texto, int& estado, float& valor) {
    // Only the blank is trimmed: a tab is as foreign as a letter.
    std::size_t a = texto.find_first_not_of(' ');
    std::string t;
    if (a != std::string_view::npos) {
        std::size_t b = texto.find_last_not_of(' ');
        t.assign(texto.substr(a, b - a + 1));
    }
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);

    estado = 0;
    if (t.empty()) return estado;

    int letrasE = 0;
    for (char c : t) {
        if (c == 'E') {
            ++letrasE;
        } else if (!EsDigito(c) && !EsSigno(c) && !EsSeparador(c)) {
            return estado;
        }
    }

    double v = 0;
    if (letrasE == 1 && t.size() >= 2) {
        std::size_t e = t.find('E');
        std::string_view mant = std::string_view(t).substr(0, e);
        std::string_view expo = std::string_view(t).substr(e + 1);
        if (!ValidaMantisa(mant) || !ValidaExponente(expo)) return estado;
        // An exponent beyond 16 bits is not a number the system can hold.
        bool expNegativo = expo[0] == '-';
        long digitos = DigitosExponente(expo);
        if (digitos > kMaxExponente + (expNegativo ? 1 : 0)) return estado;
        // "-E3" is -1000: a mantissa that is only a sign, or nothing, stands for 1.
        double m;
        if (mant.empty() || mant == "+")
            m = 1;
        else if (mant == "-")
            m = -1;
        else
            m = ValorMantisa(mant);
        v = std::pow(10.0, static_cast<double>(ValorExponente(expo))) * m;
    } else if (letrasE >= 1) {
        return estado;
    } else {
        if (t == "," || t == "." || t == "-" || t == "+") return estado;
        if (!ValidaMantisa(t)) return estado;
        v = ValorMantisa(t);
    }
    // A value beyond single precision is refused rather than turned into infinity.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return estado;
    estado = 1;
    valor = static_cast<float>(v);
    return estado;
}

std::optional<float> LeeNumero(std::string_view texto) {
    int estado = 0;
    float valor = 0;
    if (LeeNumero(texto, estado, valor) == 1) return valor;
    return std::nullopt;
}

double NumeroInicial(std::string_view texto) {
    std::string t;
    for (char c : texto)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    std::size_t i = 0;
    std::string n;
    if (i < t.size() && EsSigno(t[i])) n += t[i++];
    bool digitos = false;
    for (; i < t.size() && EsDigito(t[i]); ++i, digitos = true)
        n += t[i];
    if (i < t.size() && t[i] == '.') {
        n += t[i++];
        for (; i < t.size() && EsDigito(t[i]); ++i, digitos = true)
            n += t[i];
    }
    if (!digitos) return 0;
    // An exponent counts only with at least one digit behind its letter and sign.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        std::size_t j = i + 1;
        std::string e = "e";
        if (j < t.size() && EsSigno(t[j])) e += t[j++];
        const std::size_t inicio = j;
        for (; j < t.size() && EsDigito(t[j]); ++j)
            e += t[j];
        if (j > inicio) n += e;
    }
    double v = 0;
    if (!NumeroConPunto(n, v)) return 0;
    return v;
}

double CambiaSeparadores(std::string_view texto) {
    if (texto.empty()) return 0;
    std::string t(texto);
    for (char& c : t)
        if (c == ',')
            c = '.';
        else if (c == '.')
            c = ' ';
    return NumeroInicial(t);
}

} // namespace ombrex::NUMEROS

namespace ombrex::KORBA {

float LeeReal(std::string_view texto) {
    if (texto.find(',') == std::string_view::npos) return static_cast<float>(NUMEROS::NumeroInicial(texto));
    // The regional reading: "," before the decimals, "." between thousands.
    std::string t;
    for (char c : texto::Recorta(texto))
        if (c == ',')
            t += '.';
        else if (c != '.')
            t += c;
    double v = 0;
    if (!NumeroConPunto(t, v) || !(std::fabs(v) <= FLT_MAX)) return 0;
    return static_cast<float>(v);
}

float LeeEnteroInicial(std::string_view texto) {
    const std::string t = texto::Recorta(texto);
    double v = 0;
    std::size_t i = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        v = v * 10 + (t[i] - '0');
    if (i == 0) return -1;
    return static_cast<float>(v);
}

} // namespace ombrex::KORBA
