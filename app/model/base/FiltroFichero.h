#pragma once
// The file type a save dialog's chosen filter stands for.
#include <string>

namespace ombrex {

// The first extension of a filter as the file dialog shows it: ".red" for
// "Ficheros de red (*.red)"; nothing for "(*.*)" or a filter without one.
std::string ExtensionFiltro(const std::string& filtro);

// `ruta` with the chosen filter's extension added when its name has none, as
// a save dialog does: "editada" saved as a network is "editada.red".
std::string ConExtensionFiltro(const std::string& ruta, const std::string& filtro);

} // namespace ombrex
