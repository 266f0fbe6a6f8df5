#pragma once
// Saving the results tables: the results text file (".sal", ".txt") with its
// fields in print zones, or the results workbook (".xlsx"), chosen by the
// extension of the name the user gave.
#include "LibroExcel.h"
#include "TablasResultados.h"

#include <string>

namespace ombrex::Resuls {

// The save dialog's filter; the workbook entry always, as it needs no other program.
inline constexpr const char* FiltroGuardarResultados =
    "Ficheros de resultados (*.sal)|*.sal|Ficheros de texto (*.txt)|*.txt|Ficheros de Excel (*.xlsx)|*.xlsx|";

// The results text file: lines ended by CR LF, in Windows-1252; each field
// starts at the first 14-character zone after the end of the previous one.
std::string TextoFicheroResultados(const TablasResultados& t);
// One line of fields in print zones (UTF-8).
std::string LineaZonas(const std::vector<std::string>& campos);

// The results workbook: "Elementos" then "Nodos", every grid cell in its
// place, titles, units and labels as text, the other cells as numbers when
// they read as one; header cells light yellow, the two corner cells sky blue.
void LibroResultados(const TablasResultados& t, excel::Libro& libro);

// The printed listing of one grid: one line per grid row, each cell padded
// to its column's width (`ancho` characters, or the column's longest cell + 1
// when that is more, so no cell is cut and a blank always follows one).
std::vector<std::string> LineasImpresas(const Rejilla& g, int ancho);

// The file a chosen name writes: a name ending in ".xls" (any case) becomes ".xlsx".
std::string RutaDestino(const std::string& elegido);
// Whether that file is a workbook (".xlsx", any case); anything else is text.
bool EsLibro(const std::string& ruta);

// Before a save after a file dialog: a file that cannot be replaced is
// refused with the write failure's message; an existing one is replaced
// only on Yes to the replace question. Answers whether to write.
bool ReemplazaSiSeDesea(const std::string& ruta);

// The save after the dialog: the replace question (No leaves the file), then
// the text file or the workbook written whole beside the target and renamed
// over it; a failure says so and keeps the old file. Answers whether it wrote.
bool GuardaResultados(const TablasResultados& t, const std::string& elegido);

} // namespace ombrex::Resuls
