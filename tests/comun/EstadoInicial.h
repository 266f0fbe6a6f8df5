#pragma once
// The program-wide state put back as a new process has it. A test program
// runs many tests in one process; without this a test would find the network,
// the flags and the hooks the one before left, and pass or fail by the order
// the tests run in.
#include "Ajustes.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "EstadosGuardados.h"
#include "Evolu.h"
#include "Instantanea.h"
#include "KORBA.h"
#include "ParametrosCalculo.h"
#include "Red.h"
#include "Sorteos.h"
#include "Temporal.h"

namespace ombrex::prueba {

inline void ReiniciaEstadoNucleo() {
    red() = Red{};
    estado() = EstadoPrograma{};
    ajustes() = Ajustes{};
    leyenda::Leyenda() = leyenda::EstadoLeyenda{};
    Deshacer_Rehacer::BufferDeshacer() = Deshacer_Rehacer::InstantaneaRed{};
    Deshacer_Rehacer::BufferRehacer() = Deshacer_Rehacer::InstantaneaRed{};

    EstadoCalc() = EstadoCalculo{};
    Opciones() = OpcionesCalculo{};
    Ganchos() = Enganches{};
    Temporal::Evolucion() = Temporal::EstadoTemporal{};
    Temporal::Ventanas() = Temporal::VentanasEvolucion{};
    evolu() = DialogoEvolucion{};
    Alarmas::EstadoAlarm() = Alarmas::EstadoAlarmas{};
    BandasAlarma() = RegBandasAlarma{};
    Alarmas::EstadosRed() = Alarmas::Estados{};
    sorteos::Enlaces() = sorteos::EnlacesSorteo{};
    sorteos::EnlacesEncadenados() = sorteos::EnlacesSerie{};
    sorteos::Series().clear();

    KORBA::VentanasKorba() = KORBA::Ventanas{};
    KORBA::VisibilidadVentanas() = KORBA::Visibilidad{};
}

} // namespace ombrex::prueba
