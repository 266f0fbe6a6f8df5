#pragma once
// Automatic class bounds: five equal classes between the smallest and the
// largest value of a legend variable over the kinds that carry it.
#include "CodigosTipo.h"
#include "EstadoLeyenda.h"

#include <array>
#include <vector>

namespace ombrex::leyenda {

// Node kinds: the model's own codes.
using TipoNodo = CodigoTipoNodo::TipoNodo;
using enum CodigoTipoNodo::TipoNodo;

// The values the bounds are taken from, per node kind in record order (a kind
// that takes no part in a variable leaves its list empty; `NumNodos` still
// counts its records), and over all elements.
struct EntradaRangos {
    std::array<int, 9> NumNodos{};
    std::array<std::vector<float>, 9> Consumo, AlturaPiezometrica, Presion, Cota;
    std::vector<float> Caudal, Velocidad, PerdidaCarga, Diametro; // absolute values, diameter as stored
};

// Six bounds from the smallest m and the largest M.
std::array<float, 6> LimitesClases(float m, float M);

void CalculaRangoConsumo(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoAlturaPiezometrica(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoPresion(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoCota(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoCaudal(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoVelocidad(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoPerdidaCarga(EstadoLeyenda& e, const EntradaRangos& d);
void CalculaRangoDiametro(EstadoLeyenda& e, const EntradaRangos& d);

// Every variable in automatic mode, or every one while an extended-period run
// or its browser is active.
void CalculaRangosNodos(EstadoLeyenda& e, const EntradaRangos& d, bool evolucionEnCurso);
void CalculaRangosElementos(EstadoLeyenda& e, const EntradaRangos& d, bool evolucionEnCurso);

// One variable alone (the legend's "Auto" choice).
void CalculaRangoNodo(EstadoLeyenda& e, int variable, const EntradaRangos& d);
void CalculaRangoElemento(EstadoLeyenda& e, int variable, const EntradaRangos& d);

} // namespace ombrex::leyenda
