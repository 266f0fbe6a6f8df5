#pragma once
// Fields of the comma-separated files shared with Kelvora (the exchange file
// and the Porlen materials files): fields separated by commas or line ends,
// texts between double quotes, numbers with "." whatever the locale. The
// files are untrusted: every read is checked, and the number of fields left
// bounds any count before a table is sized from it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::kelvora {

struct Campo {
    std::string texto; // without the quotes; UTF-8
    bool entrecomillado = false;
    bool valido = true; // false for a quote never closed
};

// Splits a whole file (Windows-1252) into its fields.
std::vector<Campo> Campos(std::string_view bytes);

// Reads fields one after another. A read past the end sets `fin`; a field that
// is not of the type asked sets `error` and leaves the variable alone.
class Lector {
  public:
    explicit Lector(std::string_view bytes) : campos_(Campos(bytes)) {}

    std::size_t Restantes() const { return campos_.size() - pos_; }
    bool fin = false;
    bool error = false;

    // A number rounded to a whole number, within int16 (or int32).
    bool Entero(std::int16_t& v);
    bool Entero(std::int32_t& v);
    bool Single(float& v);
    bool Doble(double& v);
    // A text: quoted or not; an unquoted number reads as its text.
    bool Texto(std::string& v);
    // A count for a table of `porFila` fields per row (rows 0 … n, plus `extra`
    // rows): whole, 0 … 32767, and no more rows than the fields left allow.
    bool Cuenta(std::int16_t& n, std::size_t porFila, int extra = 1);
    // Any field, kept as its text.
    bool Cualquiera(std::string& v);

  private:
    const Campo* Siguiente();
    std::vector<Campo> campos_;
    std::size_t pos_ = 0;
};

// A number of the files: "." decimal separator, optional sign and exponent,
// blanks around allowed; an empty field is 0. False when not wholly a number.
bool LeeNumeroPunto(std::string_view s, double& v);

} // namespace ombrex::kelvora
