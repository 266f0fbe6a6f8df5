#pragma once
// Free-format text input: values separated by commas, blanks or line ends,
// numbers with "." as the decimal point whatever the regional settings, and a
// text value that runs to the next comma or the end of its line unless quoted.
#include <string>
#include <string_view>

namespace ombrex {

class ListaLibre {
  public:
    // `contenido` is the whole file; Windows-1252 bytes are taken as such
    // unless the file is valid UTF-8.
    explicit ListaLibre(std::string contenido);

    // The next value as a number; false (nothing consumed past the value) when
    // the value is missing or is not a number.
    bool Numero(double& v);
    // The next value as a text (UTF-8).
    bool Texto(std::string& t);
    // Only blanks and line ends are left.
    bool Fin() const;
    // The current line, counted from 1.
    int Linea() const { return linea_; }
    // Whole lines, for readers that work line by line.
    std::string_view Contenido() const { return s_; }

  private:
    void SaltaBlancos();
    void TerminaValor();
    std::string s_;
    std::size_t i_ = 0;
    int linea_ = 1;
};

// A number written with "." as the decimal point (an optional sign and exponent); false otherwise.
bool NumeroConPunto(std::string_view t, double& v);
// Valid UTF-8 (plain ASCII included).
bool EsUtf8(std::string_view s);

} // namespace ombrex
