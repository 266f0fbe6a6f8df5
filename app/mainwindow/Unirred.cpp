/*
 * Holds the state of the two-page merge wizard and lists the folders and network files it offers.
 * Choices go into the current page, and Siguiente either moves on to page 2 or hands both paths to
 * the Une callback. The folder last confirmed is kept in the program state, where the first
 * Muestra picks it up.
 */
#include "Unirred.h"

#include "Red.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace ombrex {

namespace {

bool EsRed(const fs::path& p) {
    std::string ext = p.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of accented letters can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".red";
}

// Entries of a folder that pass `elige`, by name; an unreadable folder lists nothing.
template <class F> std::vector<std::string> Lista(const std::string& carpeta, F elige) {
    std::vector<std::string> v;
    std::error_code ec;
    // The error-code forms keep the loop from throwing on a folder error; if reading breaks off
    // midway, the entries found so far are still returned.
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec))
        if (elige(*it)) v.push_back(it->path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

void Unirred::Muestra() {
    if (!cargado_) {
        cargado_ = true;
        pagina = 1;
        paginas[0].carpeta = estado().UltimoDirectorio;
    }
    visible = true;
}

void Unirred::EligeCarpeta(const std::string& carpeta) {
    Actual().carpeta = carpeta;
    // The old name belonged to the previous folder; clearing it also blocks Siguiente until a new
    // file is chosen.
    Actual().fichero.clear();
}

void Unirred::EligeFichero(const std::string& nombre) {
    Actual().fichero = nombre;
}

void Unirred::Siguiente() {
    if (Actual().fichero.empty()) return;
    estado().UltimoDirectorio = Actual().carpeta;
    if (pagina == 1) {
        // The second network is looked for where the first was found.
        if (paginas[1].carpeta != paginas[0].carpeta) paginas[1] = {paginas[0].carpeta, ""};
        pagina = 2;
        return;
    }
    visible = false;
    // Both paths are copied before the callbacks run, so changes to the pages made in them cannot
    // alter what is joined.
    const std::string primera = Ruta(paginas[0]), segunda = Ruta(paginas[1]);
    // Whatever the join ends in, the next use starts on page 1.
    pagina = 1;
    if (Oculta) Oculta();
    if (Une) Une(primera, segunda);
}

void Unirred::Volver() {
    if (pagina == 2) pagina = 1;
}

std::vector<std::string> Unirred::SubCarpetas(const std::string& carpeta) {
    return Lista(carpeta, [](const fs::directory_entry& e) {
        std::error_code ec;
        return e.is_directory(ec);
    });
}

std::vector<std::string> Unirred::FicherosRed(const std::string& carpeta) {
    return Lista(carpeta, [](const fs::directory_entry& e) {
        std::error_code ec;
        return e.is_regular_file(ec) && EsRed(e.path());
    });
}

std::string Unirred::Ruta(const Pagina& p) {
    return (fs::path(p.carpeta) / p.fichero).string();
}

} // namespace ombrex
