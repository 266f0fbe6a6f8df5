#include "FicheroSeguro.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ombrex {

bool EsSoloLectura(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return false;
    return ::access(p.c_str(), W_OK) != 0;
}

bool LeeFicheroEntero(const fs::path& origen, std::string& contenido, std::string* error) {
    errno = 0;
    std::ifstream f(origen, std::ios::binary);
    if (!f) {
        if (errno == 0) errno = ENOENT;
        if (error) *error = std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    if (f.bad()) {
        if (error) *error = "error de lectura";
        return false;
    }
    contenido = std::move(s).str();
    return true;
}

bool EscribeFicheroSeguro(const fs::path& destino, const std::string& contenido, std::string* error) {
    auto falla = [&](const std::string& que) {
        if (error) *error = que + ": " + std::strerror(errno);
        return false;
    };
    fs::path dir = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on a chain of operator+ here.
    std::string oculto(".");
    oculto.append(destino.filename().string()).append(".XXXXXX");
    std::string plantilla = (dir / oculto).string();
    int fd = ::mkstemp(plantilla.data());
    if (fd < 0) return falla("no se pudo crear el fichero temporal");
    const char* p = contenido.data();
    std::size_t resta = contenido.size();
    while (resta > 0) {
        ssize_t n = ::write(fd, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(plantilla.c_str());
            errno = e;
            return falla("error de escritura");
        }
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
    struct stat st {};
    mode_t modo = 0644;
    if (::stat(destino.c_str(), &st) == 0)
        modo = st.st_mode & 07777;
    else {
        mode_t m = ::umask(0);
        ::umask(m);
        modo = 0666 & ~m;
    }
    ::fchmod(fd, modo);
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int e = errno;
        ::unlink(plantilla.c_str());
        errno = e;
        return falla("error de escritura");
    }
    if (::rename(plantilla.c_str(), destino.c_str()) != 0) {
        int e = errno;
        ::unlink(plantilla.c_str());
        errno = e;
        return falla("no se pudo sustituir el fichero");
    }
    return true;
}

} // namespace ombrex
