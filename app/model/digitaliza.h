#pragma once
// Import of digitised junction nodes from a text file of points.
#include "Red.h"

#include <filesystem>
#include <string>

namespace ombrex::NETS {

// The options of the import dialog.
struct OpcionesDigitalizacion {
    bool IdNodo = true;                    // each line starts with the node's label
    bool CotaZ = true;                     // each line ends with the elevation
    bool TraslacionAlOrigen = false;       // move the points towards the origin
    bool EsquinaSuperiorIzquierda = false; // origin at the upper-left corner (Y grows downwards)
};

struct ResultadoDigitalizacion {
    bool correcta = false;
    bool ErrorImportacionNodos = false;      // refused for repeated labels
    bool ErrorLecturaDigitalizacion = false; // any failure
};

// Empties `r` and makes one junction node per line of the file. On success the
// map extents and view of `r.Vista` are set; the caller shows the scale dialog.
// Failures are reported to the user and leave `r` empty.
ResultadoDigitalizacion ImportaNodosTexto(const std::filesystem::path& ruta, const OpcionesDigitalizacion& op,
                                          Red& r = red());
// The same from the file's text (the path only names the file in messages).
ResultadoDigitalizacion ImportaNodosDeTexto(const std::string& contenido, const std::filesystem::path& ruta,
                                            const OpcionesDigitalizacion& op, Red& r = red());

// Moves junctions 1 … n towards the origin with a margin.
void TrasladaAlOrigen(int n, Red& r = red());
// Turns the Y of junctions 1 … n upside down within the map.
void InvierteY(int n, Red& r = red());

} // namespace ombrex::NETS
