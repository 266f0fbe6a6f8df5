#pragma once
// The automatic class bounds and legend tables over the network model.
#include "EstadoLeyenda.h"
#include "RangosAutomaticos.h"
#include "Red.h"

namespace ombrex::leyenda {

// The values of every legend variable, read from the records.
EntradaRangos EntradaDesdeRed(const Red& r);

// The range tables and class colours live in the network model (the network
// file carries them); the legend state works on copies taken and given back.
void TomaTablas(EstadoLeyenda& e, const Red& r);
void DevuelveTablas(const EstadoLeyenda& e, Red& r);

// Before drawing: the tables of the model, or, while the model holds no class
// colours yet (no network opened or created), the legend's own written into it.
void SincronizaConRed(EstadoLeyenda& e, Red& r);
// A network was opened or created: automatic bounds, pressure and velocity
// shown, default colours, in the legend and in the model.
void ActivaLeyendaRedNueva(Red& r = red(), EstadoLeyenda& e = Leyenda());

// What follows a single steady calculation: the automatic bounds of every
// variable in automatic mode (all of them while an extended-period run is
// browsed), written back into the model.
void CalculaRangosAutomaticos(Red& r = red(), EstadoLeyenda& e = Leyenda(),
                              const EstadoPrograma& p = estado());

// The same per side, as the calculation's hooks call them.
void CalculaRangosNodosRed();
void CalculaRangosElementosRed();

} // namespace ombrex::leyenda
