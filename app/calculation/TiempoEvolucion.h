#pragma once
// The time texts of an extended-period run: a clock time since the start
// day's midnight, and the caption of the state of one instant.
#include <string>

namespace ombrex::Alarmas {

// t seconds as "[d día,|d días,] HH:MM:SS"; without days the text starts
// with a blank.
std::string FormatoTiempo(double t);

// Caption of instant n of a run with a time step of delta seconds that
// started at hIni:mIni ("Estado de la red a las 09:30:00").
std::string AcumulaTiempoEjecucion(float delta, int n, int hIni, int mIni);

} // namespace ombrex::Alarmas
