#pragma once
// The numeric results listing: the node grid rN and the element grid rE of the
// results window, filled from the result fields of the network model (or from
// the draw statistics in the chained-draw view), filtered by kind and sorted
// by label. The window only shows, saves and prints what stands here.
#include "Red.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::Resuls {

// A grid of texts: row 0 the titles, row 1 the units, data rows from row 2.
struct Rejilla {
    int Columnas = 0;
    std::vector<std::vector<std::string>> Filas;
    int NumFilas() const { return static_cast<int>(Filas.size()); }
    const std::string& Celda(int fila, int columna) const {
        return Filas[static_cast<std::size_t>(fila)][static_cast<std::size_t>(columna)];
    }
};

// Both grids and the two labels above them ("in": calculation time, "it":
// iterations or the statistic shown).
struct TablasResultados {
    Rejilla rN, rE;
    std::string in, it;
};
TablasResultados& Tablas();

inline constexpr int ColumnasNodos = 5;
inline constexpr int ColumnasElementos = 9;

// One flag per kind in the filter's own order: 0 junction, 1 reservoir,
// 2 pond, 3 regulated pressure, 4 known consumption, 5 hydrant, 6 double
// condition, 7 no condition, 8 emitter; 9 pipe, 10 pump, 11 valve,
// 12 element without characteristic, 13 drip lateral. 1 listed, 0 left out.
using Filtro = std::array<std::uint8_t, 14>;
Filtro& FiltroResultados(); // all 1 at start-up
bool& FiltroResultadosIniciado();

// What the fill reads besides the model; each does something sensible
// until its owner sets it.
struct Entorno {
    std::function<std::int32_t()> Tiempo;      // solver time of the last calculation (1/100 s); 0
    std::function<std::int32_t()> Iteraciones; // its iteration count; 0
    // Whether the calculation choice "&Ks" of the dialog "Elemento
    // indeterminado" is selected (its default): then a passive element without
    // characteristic lists no length, diameter or roughness.
    std::function<bool()> OpcionKsElesk; // true
    // The statistic picked in the colour-code dialog while it is loaded
    // (0 max, 1 mean, 2 min); -1 or unset: the mean.
    std::function<int()> EstadisticaElegida;
};
Entorno& EntornoTablas();

// Data rows of each grid for the current filter. Drip laterals count one row
// each, plus one per stretch outside the chained-draw view (ModoCalculo 1).
int CuentaNodosFiltrados(const Red& r = red(), const Filtro& f = FiltroResultados());
int CuentaElementosFiltrados(const Red& r = red(), const Filtro& f = FiltroResultados(),
                             int modoCalculo = estado().ModoCalculo);

// The result listing of a steady calculation, an instant or a critical case.
void LlenaTablasResultados(TablasResultados& t = Tablas(), const Red& r = red(),
                           const EstadoPrograma& e = estado(), const Filtro& f = FiltroResultados());
// The chained-draw statistics listing; `s` 0 max, 1 mean, 2 min (-1: from the entorno).
void LlenaTablasSorteo(TablasResultados& t = Tablas(), int s = -1, const Red& r = red(),
                       const Filtro& f = FiltroResultados());
// Sorts the data rows of both grids by label: case-blind, blanks before
// digits before letters, trailing blanks counted. Equal labels keep no
// particular order.
void OrdenaTablasResultados(TablasResultados& t = Tablas());
void OrdenaRejilla(Rejilla& g);

// The statistic the draw listing shows: the entorno's choice, else the mean.
int EstadisticaMostradaTablas();

} // namespace ombrex::Resuls

namespace ombrex::Resuls {

// The filter dialog "Filtro Para Tabla de Resultados" without its widgets:
// one box per flag of FiltroResultados.
struct ControladorFiltro {
    std::array<bool, 14> Casillas{};
    // The first loading of the run ticks every box and sets every flag; later
    // loadings show the flags.
    void Carga(Filtro& f = FiltroResultados(), bool& iniciado = FiltroResultadosIniciado());
    void ActivaTodos() { Casillas.fill(true); }
    void DesactivaTodos() { Casillas.fill(false); }
    // "&Aceptar": the boxes into the flags.
    void Acepta(Filtro& f = FiltroResultados()) const;
};

} // namespace ombrex::Resuls
