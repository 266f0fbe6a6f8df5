/*
 * Lets one process at a time hold an exclusive flock on a file, keeping the descriptor open as the
 * sign of ownership until Libera or the destructor closes it.
 */
#include "Instancia.h"

#include "Carpetas.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ombrex {

const char* const MensajeOtraInstancia = "Ombrex ya está abierto!";

std::string MensajeCarpetaTrabajo(const std::filesystem::path& carpeta, int error) {
    return "No se puede escribir en la carpeta de trabajo " + carpeta.string() + "\n" + std::strerror(error);
}

BloqueoInstancia::~BloqueoInstancia() {
    Libera();
}

// Repeating the call while the lock is held succeeds without reopening the file. LOCK_NB makes a
// busy lock fail at once instead of waiting, and error_ then stays 0.
bool BloqueoInstancia::Adquiere(const std::filesystem::path& fichero) {
    if (fd_ >= 0) return true;
    error_ = 0;
    const int fd = ::open(fichero.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void BloqueoInstancia::Libera() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

std::filesystem::path BloqueoInstancia::FicheroPrograma() {
    return carpetas::Trabajo() / "ombrex.lock";
}

} // namespace ombrex
