#pragma once
// One time-evolution graph on its way from the tables to the graph window:
// a table of values with one column per series and one row per interval
// (series 1 holds the interval labels), the series titles, the graph title
// and a footnote; the scale optimisation that divides each data series by a
// power of ten and notes the factor in its title; and its text file.
#include <string>
#include <variant>
#include <vector>

namespace ombrex::evolucion {

// The spreadsheet column letters of column n (1-based): A..Z, AA..ZZ, AAA..XFD
// (16,384, the widest sheet); empty outside 1..16,384.
std::string LetraColumna(int n);
inline constexpr int MaxColumnasHoja = 16384;

// A value of the graph: nothing (a gap), a single- or double-precision
// number, or a text.
using Dato = std::variant<std::monostate, float, double, std::string>;
// The number of a value, when it has one.
bool EsNumero(const Dato& d, double& v);
// The value as the default text conversion writes it: texts unchanged,
// numbers in the regional form (7 significant digits for a single, 15 for a
// double), nothing for a gap.
std::string TextoDato(const Dato& d);
// The default text of a double: up to 15 significant digits, decimal comma.
std::string GeneralDoble(double v);

// The power-of-ten factor of a column: from its largest value, gaps and
// texts passed over; 1 when it has no number.
double FactorPotencia(const std::vector<Dato>& columna);

class OmbrexGraph {
  public:
    std::string TituloGrafico;
    std::string NotaAlPie;
    int NumeroDeIntervalos = 0;
    int NumeroDeSeries = 0;
    bool Optimizado = false;

    // Tables for the current counts, all empty; earlier contents are lost.
    void Dimensiona();
    void AsignaDato(int intervalo, int serie, Dato valor);
    const Dato& ObtieneDato(int intervalo, int serie) const;
    void AsignaTitulo(int serie, std::string titulo);
    const std::string& ObtieneTitulo(int serie) const;
    // "a1:" + the letter of the last series + the number of intervals.
    std::string RangoExcel() const;
    // Scales series 2 onward, or puts them back when they are scaled.
    void Optimizacion();
    double Factor(int serie) const { return factores_.at(static_cast<std::size_t>(serie)); }

    // The table as text: one line per interval, values joined by tabs, CR LF.
    std::string TextoFichero() const;
    // Writes it (Windows-1252) through a temporary file; false with the
    // system's reason when it could not be written, the old file kept.
    bool GuardaFicheroTexto(const std::string& nombreFichero, std::string* error = nullptr) const;

  private:
    std::size_t Pos(int intervalo, int serie) const {
        return static_cast<std::size_t>(serie - 1) * static_cast<std::size_t>(NumeroDeIntervalos) +
               static_cast<std::size_t>(intervalo - 1);
    }
    std::vector<Dato> datos_;
    std::vector<std::string> titulos_, titulosSinFactor_; // 1-based
    std::vector<double> factores_;                        // 1-based
    int dimIntervalos_ = 0, dimSeries_ = 0;
};

} // namespace ombrex::evolucion
