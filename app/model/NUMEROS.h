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

} // namespace ombrex::NUMEROS
