#pragma once
// Draw statistics: every valid pass of a chained series folds each node's and
// element's results into the maximum, sum and minimum its record carries; at
// the end the sums become means and the class bounds of the statistics view
// are built.
#include "EstadoLeyenda.h"
#include "Red.h"

#include <array>
#include <optional>

namespace ombrex::Estadistic {

// Statistic index: 0 maximum, 1 mean, 2 minimum.
enum Estadistica : int { Maximo = 0, Media = 1, Minimo = 2 };

// Folds the current results of r in; `validos` is the number of valid passes
// including this one (1 starts every figure afresh).
void AcumulaEstadisticas(Red& r, int validos);
// Turns the sums into means over `validos` passes (nothing below 2).
void CalculaMedias(Red& r, int validos);

// The six class builders for statistic s.
void CalculaClasesCaudal(const Red& r, leyenda::EstadoLeyenda& l, int s);
void CalculaClasesVelocidad(const Red& r, leyenda::EstadoLeyenda& l, int s);
void CalculaClasesPerdidaUnitaria(const Red& r, leyenda::EstadoLeyenda& l, int s);
void CalculaClasesConsumo(const Red& r, leyenda::EstadoLeyenda& l, int s);
void CalculaClasesPresion(const Red& r, leyenda::EstadoLeyenda& l, int s);
void CalculaClasesAlturaPiezometrica(const Red& r, leyenda::EstadoLeyenda& l, int s);
// Every table whose column s is automatic (row 6 = 1), s = 0, 1, 2.
void CalculaClasesEstadisticas(const Red& r, leyenda::EstadoLeyenda& l);
// Row 6 of every column of the six tables to 1.
void ClasesAutomaticas(leyenda::EstadoLeyenda& l);

// ---- The statistics view's colours --------------------------------------------
// The class table of a node variable (0 consumption, 1 head, 2 pressure) and
// of an element variable (0 flow, 1 velocity, 2 head loss per length); null
// for any other.
const leyenda::TablaClasesSorteo* ClasesNodos(const leyenda::EstadoLeyenda& l, int variable);
const leyenda::TablaClasesSorteo* ClasesElementos(const leyenda::EstadoLeyenda& l, int variable);
// Colour of a statistic value against six bounds: the outer ends widened by
// 1 % of their magnitude; the background outside; nothing when the bounds do
// not ascend and no class holds it.
std::optional<leyenda::ColorRGB> ColorSorteo(float v, const std::array<float, 6>& b,
                                             const std::array<leyenda::ColorRGB, 5>& colores,
                                             leyenda::ColorRGB fondo);
// The bounds of statistic s in a class table.
std::array<float, 6> Limites(const leyenda::TablaClasesSorteo& t, int s);

} // namespace ombrex::Estadistic
