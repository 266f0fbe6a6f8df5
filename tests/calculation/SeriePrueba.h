#pragma once
// A chained draw series made ready as the window starts one: the
// calculation's hooks, the generator at its seed, no pause between passes,
// and the legend, the alarms and the saved cases empty.
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "Sorteos.h"

namespace ombrex::prueba {

inline void PreparaSerie() {
    sorteos::InstalaGanchos();
    sorteos::ReiniciaAleatorio();
    sorteos::EnlacesEncadenados() = {};
    sorteos::EnlacesEncadenados().Espera = [](double) {};
    leyenda::Leyenda() = leyenda::EstadoLeyenda{};
    Alarmas::EstadoAlarm() = {};
    Alarmas::EstadosRed() = {};
}

} // namespace ombrex::prueba
