/*
 * Works out the folders anew at each call: a non-empty environment variable wins, otherwise they
 * follow from the executable's place or the user's data folder.
 */
#include "Carpetas.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace ombrex::carpetas {

fs::path Ejecutable() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    // When empty, the folders derived from it become relative paths such as share/ombrex.
    return ec ? fs::path() : p;
}

fs::path Programa() {
    if (const char* e = std::getenv("OMBREX_PROGRAM_DIR"); e && *e) return fs::path(e);
    // Drops file name and folder: /opt/x/bin/ombrex gives /opt/x/share/ombrex.
    return Ejecutable().parent_path().parent_path() / "share" / "ombrex";
}

fs::path Bibliotecas() {
    if (const char* e = std::getenv("OMBREX_LIB_DIR"); e && *e) return fs::path(e);
    return Ejecutable().parent_path().parent_path() / "lib";
}

fs::path Trabajo() {
    fs::path p;
    if (const char* e = std::getenv("OMBREX_WORK_DIR"); e && *e) {
        p = e;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
        p = fs::path(x) / "ombrex";
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        p = fs::path(h) / ".local" / "share" / "ombrex";
    } else {
        p = fs::temp_directory_path() / "ombrex";
    }
    std::error_code ec;
    // An existing folder is no error; after a failed creation the path is still returned.
    fs::create_directories(p, ec);
    return p;
}

} // namespace ombrex::carpetas
