#pragma once
// One field value of a database row: Null, a whole number, a single, a double
// or a text. Numbers turn into text with the decimal comma the system stores,
// and texts into numbers accepting either separator.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ombrex::dao {

class Valor {
  public:
    Valor() = default; // Null
    Valor(std::nullptr_t) {}
    Valor(int v) : v_(static_cast<long long>(v)) {}
    Valor(long v) : v_(static_cast<long long>(v)) {}
    Valor(long long v) : v_(v) {}
    Valor(float v) : v_(v) {}
    Valor(double v) : v_(v) {}
    Valor(std::string v) : v_(std::move(v)) {}
    Valor(std::string_view v) : v_(std::string(v)) {}
    Valor(const char* v) : v_(std::string(v)) {}

    bool EsNulo() const { return v_.index() == 0; }
    bool EsTexto() const { return v_.index() == 4; }
    bool EsNumero() const { return v_.index() >= 1 && v_.index() <= 3; }

    // The value as text: numbers in their shortest form with a decimal comma.
    // Null has no text (ErrorBd "Uso no válido de Null").
    std::string Texto() const;
    // The text, or `siNulo` for Null.
    std::string TextoO(std::string_view siNulo) const { return EsNulo() ? std::string(siNulo) : Texto(); }
    // The value as a number; a text must read as one. Null or a bad text raise ErrorBd.
    double Numero() const;
    float Single() const { return static_cast<float>(Numero()); }
    // Rounded to the nearest whole number, halves to even.
    long long Entero() const;

    // Same kind and same value (Null equals Null).
    bool operator==(const Valor& o) const { return v_ == o.v_; }

    using Dato = std::variant<std::monostate, long long, float, double, std::string>;
    const Dato& Crudo() const { return v_; }

  private:
    Dato v_;
};

// Reads a number written with "," or "." as the decimal separator, an optional
// sign and an optional exponent, blanks around it allowed. nullopt when the
// text is not wholly a number.
std::optional<double> LeeNumeroTexto(std::string_view texto);

} // namespace ombrex::dao
