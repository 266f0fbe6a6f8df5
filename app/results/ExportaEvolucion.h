#pragma once
// All the time-evolution tables at once: every "Variable fija" table of the
// tables window, as one text file or as one workbook with a sheet per table.
// Nothing is written unless every table could be built.
#include "GraficoEvolucion.h"
#include "TablasEvolucion.h"

#include <string>
#include <vector>

namespace ombrex::evolucion {

// A snapshot of the grid with its title.
struct HojaActual {
    std::string titulo;
    Rejilla celdas;
};

// Walks the variables of "Variable fija" and snapshots each table; false
// (after the reader's message) when a table could not be built.
bool TomaTablas(TablasParaGraficos& t, std::vector<HojaActual>& hojas);

// The text file's contents (UTF-8; written in Windows-1252).
std::string TextoTablas(const std::vector<HojaActual>& hojas);

// The export of the state browser's "Exportar...": a name ending in ".xlsx"
// or ".xls" (any case; ".xls" is written as ".xlsx") gives a workbook, any
// other a text file. False when nothing was written (after the message).
bool ExportaEvolucion(TablasParaGraficos& t, const std::string& elegido);
bool ExportaEvolucionTexto(TablasParaGraficos& t, const std::string& ruta);
bool ExportaEvolucionExcel(TablasParaGraficos& t, const std::string& ruta);

// The graph window's "Fichero de Excel": "Datos" with the graph's values and
// the chart sheet "Gráfico" drawn as the window shows it.
struct AspectoGrafico {
    bool Leyenda = true, VerDatos = false, Logaritmica = false, Marcadores = false;
};
bool GuardaLibroGrafico(const OmbrexGraph& g, const AspectoGrafico& a, const std::string& ruta);

} // namespace ombrex::evolucion
