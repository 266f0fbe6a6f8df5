#pragma once
// The one parser of numbers typed by the user. "." and "," both serve as the
// decimal separator and an "E" exponent is accepted, whatever the locale.
#include <optional>
#include <string_view>

namespace ombrex::NUMEROS {

// estado becomes 1 for a valid number (valor then takes it) and 0 otherwise
// (valor is left alone). Answers estado.
int LeeNumero(std::string_view texto, int& estado, float& valor);
// The same, as an optional.
std::optional<float> LeeNumero(std::string_view texto);

int ValidaMantisa(std::string_view texto);
int ValidaExponente(std::string_view texto);
float ValorMantisa(std::string_view texto);
float ValorExponente(std::string_view texto);

// A number written with "." between thousands and "," before the decimals
// ("1.234,5" gives 1234.5): every "," becomes "." and every "." a blank, then
// the leading number is read. An empty text gives 0.
double CambiaSeparadores(std::string_view texto);

// The leading number of a text, "." as the decimal point: blanks anywhere are
// skipped, an exponent is taken, reading stops at the first character that
// cannot go on; 0 when there is none.
double NumeroInicial(std::string_view texto);

} // namespace ombrex::NUMEROS

namespace ombrex::KORBA {

// A text with a "," is read the regional way (decimal ",", "." between
// thousands; 0 when it is no number); any other by NUMEROS::NumeroInicial.
float LeeReal(std::string_view texto);
// The run of digits that begins the trimmed text, as a number; -1 when the
// text does not begin with a digit.
float LeeEnteroInicial(std::string_view texto);

} // namespace ombrex::KORBA
