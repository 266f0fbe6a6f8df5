#pragma once
// The Vandrel input reader: the input file's lines, its sections and their
// values into the engine's tables (vandrel()). Structural problems are shown
// at once, line problems collected as codes for the reading-errors file.
#include <string>

namespace ombrex::Ent_Datos {

// Reads the file at `ruta` (Windows-1252) into memory as UTF-8. False (message shown, run cancelled)
// when it cannot be read.
bool AbreFicheroDatos(const std::string& ruta);
// The whole reading of the text taken by AbreFicheroDatos (or given here):
// defaults, lines, sections, section checks, the reading-errors report; then,
// without codes, the default material and its price law.
void LeeFicheroDatos();
void LeeFicheroDatos(const std::string& contenido);

void ValoresPorDefecto();

// Field k (from 1) of a text split by blanks; a field that begins with a
// double quote runs to the next one and is taken without them; "" when missing.
std::string Campo(const std::string& texto, int k);
// The text after the first ":", trimmed.
std::string ValorClave(const std::string& linea);

void BuscaMaterialPorDefecto();
// The price law of every class of the default material. A class with fewer
// than two distinct diameters, or a price or diameter not above 0, gets 0 for
// both coefficients (no law).
void AjustaLeyPrecios();

} // namespace ombrex::Ent_Datos
