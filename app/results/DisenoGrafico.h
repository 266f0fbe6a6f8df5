#pragma once
// The layout of a time-evolution chart that needs no widgets: which instants
// of the time axis carry a label and how each is set, the rows of the legend,
// the colour and the marker of every series.
#include <functional>
#include <string>
#include <vector>

namespace ombrex::evolucion {

// The lines a label is drawn on: an instant past the first day,
// "N día, hh:mm:ss" or "N días, hh:mm:ss", breaks after its comma; any other
// label is one line.
std::vector<std::string> LineasEtiqueta(const std::string& texto);

// The labels of the time axis.
struct RotulosTiempo {
    bool Verticales = false;    // upright, read from below; else lying across
    int Paso = 0;               // every `Paso`-th instant from the first
    std::vector<int> Instantes; // the labelled instants, 1-based
    double Alto = 0;            // how deep the labels reach below the axis
};

// The labels of `etiquetas` (one per instant, spread evenly over `anchoEje`)
// at the smallest step at which none overlaps the next: lying across when
// every instant's label fits so, else upright. `ancho` measures one line,
// `linea` is a line's height.
RotulosTiempo ColocaRotulos(const std::vector<std::string>& etiquetas, double anchoEje,
                            const std::function<double(const std::string&)>& ancho, double linea);

// The legend's rows: the entries of widths `anchos`, in order, `separacion`
// apart, as many to a row as fit in `anchoDisponible`, in at most `maxFilas`
// rows. The entries beyond the last row are not shown.
struct FilasLeyenda {
    std::vector<std::vector<int>> Filas; // the entries of each row, 0-based
    int Mostradas = 0;
};
FilasLeyenda ColocaLeyenda(const std::vector<double>& anchos, double anchoDisponible, double separacion,
                           int maxFilas);

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colour of every series from its title (series 2 onward, in order):
// each series a colour of its own, except the two limits of an alarm band,
// which share their title and one colour. The result numbers the colours
// from 0, in the order they are first used.
std::vector<int> ColoresSeries(const std::vector<std::string>& titulos);
// Colour `k` of the series' palette: dark or strong enough on white, every
// one told apart from the others; after the last the palette starts again.
Rgb ColorSerie(int k);
int ColoresDistintos();
// How far apart two colours look (CIE 1976 difference in L*a*b*).
double DiferenciaColor(const Rgb& a, const Rgb& b);

// The marker of every series, by its place among the chart's series (0 the
// first), in the workbook chart's order; its size in points, across.
enum class FormaMarcador { Rombo, Cuadrado, Triangulo, Aspa, Estrella, Circulo, Mas };
FormaMarcador MarcadorSerie(int orden);
inline constexpr double PuntosMarcador = 10;

} // namespace ombrex::evolucion
