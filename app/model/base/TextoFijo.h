#pragma once
// A fixed-length text field of N characters. It always holds exactly N
// characters (UTF-8 in memory): a longer value is cut on assignment, a shorter
// one blank-padded on the right, as labels and comments behave on screen and on
// disk. Compare labels through texto::Recorta / texto::Clave, never padded.
#include "Texto.h"

#include <string>
#include <string_view>

namespace ombrex {

template <int N> class TextoFijo {
  public:
    static constexpr int Ancho = N;

    TextoFijo() : v_(static_cast<std::size_t>(N), ' ') {}
    TextoFijo(std::string_view s) : v_(texto::Rellena(s, N)) {}
    TextoFijo(const char* s) : v_(texto::Rellena(s ? std::string_view(s) : std::string_view(), N)) {}
    TextoFijo(const std::string& s) : v_(texto::Rellena(s, N)) {}
    // From a field of another width: cut or padded like any text.
    template <int M>
    requires(M != N) TextoFijo(const TextoFijo<M>& o) : v_(texto::Rellena(o.str(), N)) {}

    TextoFijo& operator=(std::string_view s) {
        v_ = texto::Rellena(s, N);
        return *this;
    }
    TextoFijo& operator=(const char* s) { return *this = std::string_view(s ? s : ""); }
    TextoFijo& operator=(const std::string& s) { return *this = std::string_view(s); }
    template <int M>
    requires(M != N) TextoFijo& operator=(const TextoFijo<M>& o) { return *this = std::string_view(o.str()); }

    // The padded value.
    const std::string& str() const { return v_; }
    operator const std::string&() const { return v_; }
    operator std::string_view() const { return v_; }
    // Without the padding.
    std::string Recortado() const { return texto::Recorta(v_); }
    // Blanks every character (what a reset does to a fixed text).
    void Blanquea() { v_.assign(static_cast<std::size_t>(N), ' '); }

    bool operator==(const TextoFijo&) const = default;

  private:
    std::string v_;
};

} // namespace ombrex
