#pragma once
// Registration of the network file type ".red" with the desktop: a desktop
// entry for the program and a MIME type for the files, written in the user's
// data folder ($XDG_DATA_HOME, else ~/.local/share) on the first run.
#include <filesystem>
#include <string>

namespace ombrex::RegistraFichero {

inline constexpr const char* TipoMime = "application/x-ombrex-red";
inline constexpr const char* Descripcion = "Fichero red de Ombrex";
extern const char* const MensajeFallo; // "Es posible que no se hayan podido registrar ..."

// The user's data folder for desktop files.
std::filesystem::path CarpetaDatosUsuario();

// The two texts, for a program path.
std::string EntradaEscritorio(const std::filesystem::path& programa);
std::string TipoMimeXml();

// Writes both files below `datos` (applications/ombrex.desktop and
// mime/packages/ombrex-red.xml). False when either cannot be written.
bool RegistraFicherosRed(const std::filesystem::path& datos, const std::filesystem::path& programa);

// "PrimeraVez" of the settings database: answers whether it was "si" and writes "no".
bool EsPrimeraVez();

// Start-up step: on the first run registers the type, telling the user when
// that failed.
void RegistraSiPrimeraVez(const std::filesystem::path& programa);

} // namespace ombrex::RegistraFichero
