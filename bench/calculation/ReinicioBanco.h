// Every measurement starts from the program as it starts: its own work
// folder under the temporary folder, the solver library unloaded so that the
// next call loads the build's (or the one OMBREX_LIB_DIR names), and the
// program-wide state at its defaults with the draws' hooks installed.
#pragma once

#include "BibliotecaVorsol.h"
#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "ParametrosCalculo.h"
#include "Sorteos.h"

#include <cstdlib>
#include <filesystem>

namespace ombrex::banco {

inline void Reinicia(const char* carpeta) {
    const auto trabajo = std::filesystem::temp_directory_path() / carpeta;
    std::filesystem::create_directories(trabajo);
    ::setenv("OMBREX_WORK_DIR", trabajo.c_str(), 1);
    ::setenv("OMBREX_LIB_DIR", OMBREX_VORSOL_DIR, 0);
    vorsol16::Descarga();
    Ganchos() = Enganches{};
    EstadoCalc() = EstadoCalculo{};
    estado() = EstadoPrograma{};
    Opciones() = OpcionesCalculo{};
    ajustes() = Ajustes{};
    Alarmas::EstadoAlarm() = {};
    sorteos::InstalaGanchos();
}

} // namespace ombrex::banco
