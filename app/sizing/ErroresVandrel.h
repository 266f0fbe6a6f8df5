#pragma once
// The problems the Vandrel sizing finds in its input: structural codes shown
// at once, line codes of the reading and codes of the data treatment, each
// collected once and written to an error file in the work folder (the folder
// of the Vandrel input file), after which the run is cancelled.
#include <string>

namespace ombrex::Errores {

// A structural code shows its message at once; any other code is collected
// (once) for the reading-errors file.
void MuestraErrorDatos(int codigo);
void AnotaErrorTratamiento(int codigo);

// The message of a structural or line code ("" for none).
std::string MensajeCodigo(int codigo);

// The two files: "Errores.txt" and "ErrTrat.txt" in the work folder.
std::string RutaErroresLectura();
std::string RutaErroresTratamiento();

// The texts of the two files.
std::string TextoErroresLectura();
std::string TextoErroresTratamiento();

// With codes collected: writes the file, tells the user and cancels the run.
// Nothing without codes.
void EscribeErroresLectura();
void EscribeErroresTratamiento();

// Writes a text file of the run whole (temporary file and rename), the UTF-8
// text turned into Windows-1252 on disk; a failure says "No se pudo escribir el fichero " with the path and
// the reason.
bool EscribeFichero(const std::string& ruta, const std::string& texto);

} // namespace ombrex::Errores
