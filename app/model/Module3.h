#pragma once
// Emptying the network and counting its nodes.
#include "Red.h"

namespace ombrex::Module3 {

// Empties the network: inverse-design group counts to 1; the nine node arrays,
// the pipes and the drip laterals (and their clipboard twins) to count 0 with
// their slots blanked; the node annotations marked; the preferences reloaded;
// the coordinate shift to 0. Valves, pumps and elements without characteristic
// keep their counts: whoever closes or reads a network zeroes those.
void IniciaRed(Red& r = red());

// The sum of the nine node counts; 0 means an empty network.
int NumNodos(const Red& r = red());
// The count of one node kind (CodigoTipoNodo); 0 for any other value.
int NumNodosDeTipo(int tipo, const Red& r = red());
// The capacity of one node kind; 0 for any other value.
int MaxNodosDeTipo(int tipo, const Red& r = red());

// What the reset blanks in one slot of each kind.
void VaciaNodoUnion(RegNodoUnion& n);
void VaciaEmbalse(RegEmbalse& n);
void VaciaBalsa(RegBalsa& n);
void VaciaNodoPresionRegulada(RegNodoPresionRegulada& n);
void VaciaNodoConsumoConocido(RegNodoConsumoConocido& n);
void VaciaHidrante(RegHidrante& n);
void VaciaEmisor(RegEmisor& n);
void VaciaNodoSinCondicion(RegNodoSinCondicion& n);
void VaciaNodoDobleCondicion(RegNodoDobleCondicion& n);
void VaciaConduccion(RegConduccion& c);
void VaciaConsumoEnRuta(RegConsumoEnRuta& c);

// The nine node clipboard counts to 0.
void VaciaContadoresCopia(Red& r = red());

} // namespace ombrex::Module3
