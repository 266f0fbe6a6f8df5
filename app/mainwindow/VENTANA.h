#pragma once
// Small routines of the start-up unit that every window uses.
#include <filesystem>
#include <string>

namespace ombrex::VENTANA {

// True when the last three characters of the name, then trimmed of blanks,
// are exactly "red" or exactly "RED".
bool EsFicheroRed(const std::string& nombre);
// True when the path names an existing file (a folder gives false).
bool ExisteFichero(const std::filesystem::path& ruta);
// The text after the last path separator, or the whole text when it has none.
std::string TituloDeRuta(const std::string& ruta);
// The folder of a path: the whole path without the file name and the separator before it.
std::string CarpetaDeRuta(const std::string& ruta);

// The three sentences shown when the regional settings do not use a decimal comma.
extern const char* const MensajeSeparadorDecimal;
// True when "1,2" read with the regional conversion gives 1.2; `convierte`
// is the platform's locale-aware conversion (false when it fails).
bool SeparadorDecimalEsComa(bool (*convierte)(const std::string&, double&));

} // namespace ombrex::VENTANA
