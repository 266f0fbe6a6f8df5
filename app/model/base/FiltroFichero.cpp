/*
 * Takes a file extension out of the last parenthesis of a dialog filter and appends it to names
 * that have none. An empty extension means nothing is appended.
 */
#include "FiltroFichero.h"

#include <filesystem>

namespace ombrex {

std::string ExtensionFiltro(const std::string& filtro) {
    const std::size_t abre = filtro.rfind('(');
    if (abre == std::string::npos) return {};
    const std::size_t desde = abre + 1;
    const std::size_t hasta = filtro.find_first_of(" ;)", desde);
    const std::string patron =
        filtro.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde);
    // "*.red" passes and gives ".red"; a bare "*." is too short.
    if (patron.size() < 3 || patron.compare(0, 2, "*.") != 0) return {};
    const std::string ext = patron.substr(1);
    // "*.*" reaches here as ".*", a wildcard rather than an extension.
    if (ext.find_first_of("*?[") != std::string::npos) return {};
    return ext;
}

std::string ConExtensionFiltro(const std::string& ruta, const std::string& filtro) {
    if (ruta.empty() || std::filesystem::path(ruta).filename().has_extension()) return ruta;
    return ruta + ExtensionFiltro(filtro);
}

} // namespace ombrex
