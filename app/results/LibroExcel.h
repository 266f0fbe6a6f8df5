#pragma once
// Spreadsheet workbooks (.xlsx) written cell by cell: named worksheets in the
// order they are added, text and number cells with an optional fill colour, a
// chart sheet drawn from a worksheet's columns, and a save that replaces the
// target only when the whole workbook has been written.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::excel {

// The fill colours of the standard palette that the results use.
inline constexpr std::uint32_t Relleno36 = 0xFFFF99; // light yellow, RGB(255, 255, 153)
inline constexpr std::uint32_t Relleno33 = 0x00CCFF; // sky blue, RGB(0, 204, 255)

// The settings of one series of a chart sheet.
struct SerieGrafico {
    std::string Nombre;
    int Columna = 1;        // 0-based column of the data sheet holding the values
    int TamanoMarcador = 0; // 0: no markers
    float Grosor = 0;       // line weight in points; 0: the default
    bool Discontinua = false;
    bool Etiquetas = false; // data labels
    std::optional<std::uint32_t> Color; // RGB of the line and markers; else the workbook's own
};

// A font of the chart's texts.
struct FuenteGrafico {
    std::string Nombre;
    double Tamano = 0; // points
    bool Negrita = false;
    std::uint32_t Color = 0; // RGB
};

struct Grafico {
    std::string Hoja;      // name of the chart sheet
    std::string HojaDatos; // worksheet whose rows 1..Filas hold the data
    int FilaPrimera = 0, FilaUltima = 0;
    int ColumnaCategorias = 0;  // 0-based column of the category labels
    bool ConMarcadores = false; // line with markers (type 65) instead of a plain line (type 4)
    bool Logaritmico = false;   // logarithmic value axis
    std::string Titulo;
    bool Leyenda = true;
    bool LeyendaAbajo = false; // otherwise on the right
    std::string TituloCategorias;
    bool Rejilla = true;
    std::optional<std::uint32_t> FondoTrazado; // plot-area colour
    // Every text of the chart (axis numbers, legend, data labels), the title
    // and the category axis' title; none: the workbook's defaults.
    std::optional<FuenteGrafico> FuenteTextos, FuenteTitulo, FuenteTituloCategorias;
    std::vector<SerieGrafico> Series;
};

class Libro {
  public:
    Libro();
    ~Libro();
    Libro(const Libro&) = delete;
    Libro& operator=(const Libro&) = delete;

    // A worksheet after the ones already added; answers its index.
    int AnadeHoja(const std::string& nombre);
    void Texto(int hoja, int fila, int columna, const std::string& texto,
               std::optional<std::uint32_t> relleno = std::nullopt);
    // A value that is not finite leaves the cell empty.
    void Numero(int hoja, int fila, int columna, double valor,
                std::optional<std::uint32_t> relleno = std::nullopt);
    void AnadeGrafico(const Grafico& g);

    // Writes the workbook to `destino` (through a temporary file beside it);
    // false with the reason in `error` when any cell, sheet or chart could not
    // be written (a text over a cell's length, a cell past the last row or
    // column), the old file then untouched and no part-written file left.
    bool Guarda(const std::string& destino, std::string* error = nullptr) const;

    struct Datos;

  private:
    std::unique_ptr<Datos> d_;
};

// The value of a cell text that reads whole as a number in the regional form
// (an optional minus, digits, one decimal comma, an optional E exponent);
// nothing otherwise.
std::optional<double> NumeroRegional(const std::string& texto);

// A single as the grid and the graph show it (general form, at most seven
// significant digits), as a number.
double ComoSeMuestra(float v);

} // namespace ombrex::excel
