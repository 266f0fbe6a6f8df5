#pragma once
// Texts are UTF-8 in memory and Windows-1252 in fixed-width fields on disk.
#include <string>
#include <string_view>

namespace ombrex::texto {

// UTF-8 to Windows-1252; characters with no place there become '?'.
std::string AWin1252(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes map to U+FFFD.
std::string DesdeWin1252(std::string_view bytes);

// A fixed-width field: cut to `ancho` characters, padded with blanks, in Windows-1252.
std::string CampoFijo(std::string_view utf8, int ancho);
// Reads a fixed-width field back to UTF-8 (the padding is kept; callers trim).
inline std::string LeeCampoFijo(std::string_view bytes) {
    return DesdeWin1252(bytes);
}

// Number of characters (code points) of a UTF-8 text.
int Longitud(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string Izquierda(std::string_view utf8, int n);
// Blanks off both ends (only ' ', as fixed-width fields pad with it; also tabs and line ends).
std::string Recorta(std::string_view s);
// Upper case, accented Latin-1 letters included.
std::string Mayusculas(std::string_view utf8);
// Trimmed and upper-cased: how labels are compared.
inline std::string Clave(std::string_view utf8) {
    return Mayusculas(Recorta(utf8));
}
// Blank-padded on the right (or cut) to n characters.
std::string Rellena(std::string_view utf8, int n);

} // namespace ombrex::texto
