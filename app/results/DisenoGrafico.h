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
// rows. The entries beyond the last row are not shown; given `anchoCuenta`
// (the width of the closing entry that counts `k` entries not shown), that
// entry ends the last row, in place of as many shown entries as it needs.
struct FilasLeyenda {
    // The entries of each row, 0-based; `Cuenta` stands for the closing entry.
    std::vector<std::vector<int>> Filas;
    int Mostradas = 0;
    int SinMostrar = 0;
    static constexpr int Cuenta = -1;
};
FilasLeyenda ColocaLeyenda(const std::vector<double>& anchos, double anchoDisponible, double separacion,
                           int maxFilas, const std::function<double(int)>& anchoCuenta = {});
// The closing entry's text for `k` series drawn and not named.
std::string TextoSinNombrar(int k);

// The value axis: the range [`Desde`, `Hasta`] in `Marcas` evenly spaced
// gridlines, each number with `Decimales` decimals.
struct EscalaValores {
    double Desde = 0, Hasta = 1;
    int Marcas = 2;
    int Decimales = 0;
};
// The scale for values from `minimo` to `maximo` on a plot `alto` high whose
// gridlines' numbers each need `altoRotulo` between two gridlines: a step of
// 1, 2, 2.5 or 5 times a power of ten, as small as lets every number fit, no more than
// `maxMarcas` gridlines, the range from the step at or below the least value
// to the step at or above the greatest.
EscalaValores MarcasValores(double minimo, double maximo, double alto, double altoRotulo, int maxMarcas = 7);

// The logarithmic value axis: a gridline at every power of ten from
// 10^`Desde` to 10^`Hasta`; every `Paso`-th of them from the lowest carries
// its number.
struct EscalaLogaritmica {
    int Desde = 0, Hasta = 1;
    int Paso = 1;
};
// The scale for positive values from `minimo` to `maximo` on a plot `alto`
// high whose numbers each need `altoRotulo`: from the power of ten at or
// below the least value to the one at or above the greatest (a decade at
// least), every decade numbered where their numbers fit, else every other
// one, or every third, as the room allows.
EscalaLogaritmica MarcasLogaritmicas(double minimo, double maximo, double alto, double altoRotulo);
// The decades that carry a number, lowest first, as exponents of ten.
std::vector<int> DecadasNumeradas(const EscalaLogaritmica& e);
// The decimals that show 10^`exponente` whole: 0,001 three, 1000 none.
int DecimalesDecada(int exponente);

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The colour of every series from its title (series 2 onward, in order):
// each series a colour of its own, except the two limits of an alarm band,
// which share their title and one colour. The result numbers the colours
// from 0, in the order they are first used.
std::vector<int> ColoresSeries(const std::vector<std::string>& titulos);
// Colour `k` of the series' palette, told apart on a white page: at most one
// darker than L* 30, none lighter than L* 72, any two at least 20 apart in
// CIEDE2000; after the last the palette starts again.
Rgb ColorSerie(int k);
int ColoresDistintos();
// How far apart two colours look (CIE 1976 difference in L*a*b*).
double DiferenciaColor(const Rgb& a, const Rgb& b);
// A colour in CIE L*a*b* (D65 white).
struct Lab {
    double L = 0, a = 0, b = 0;
};
Lab ALab(const Rgb& c);
// How far apart two colours look to the eye (CIEDE2000).
double Diferencia2000(const Lab& p, const Lab& q);
double Diferencia2000(const Rgb& a, const Rgb& b);

// The marker of every series, by its place among the chart's series (0 the
// first), in the workbook chart's order; its size in points, across.
enum class FormaMarcador { Rombo, Cuadrado, Triangulo, Aspa, Estrella, Circulo, Mas };
FormaMarcador MarcadorSerie(int orden);
inline constexpr double PuntosMarcador = 10;

} // namespace ombrex::evolucion
