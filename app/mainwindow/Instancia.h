#pragma once
// One running program per user: a lock file in the work folder, held (flock)
// for the life of the program. The lock goes with the process, so a crashed
// program never leaves a stale lock behind.
#include <filesystem>
#include <string>

namespace ombrex {

class BloqueoInstancia {
  public:
    BloqueoInstancia() = default;
    ~BloqueoInstancia();
    BloqueoInstancia(const BloqueoInstancia&) = delete;
    BloqueoInstancia& operator=(const BloqueoInstancia&) = delete;

    // True when this process now holds the lock; false when another holds it
    // or the lock file cannot be made (then ErrorFichero() says why).
    bool Adquiere(const std::filesystem::path& fichero);
    void Libera();
    bool Tenido() const { return fd_ >= 0; }
    // The system's error number when the lock file could not be made; 0 when
    // the last refusal was another instance holding the lock.
    int ErrorFichero() const { return error_; }

    // The program's lock file in the work folder.
    static std::filesystem::path FicheroPrograma();

  private:
    int fd_ = -1;
    int error_ = 0;
};

extern const char* const MensajeOtraInstancia; // "Ombrex ya está abierto!"
// "No se puede escribir en la carpeta de trabajo" + the folder and the reason.
std::string MensajeCarpetaTrabajo(const std::filesystem::path& carpeta, int error);

} // namespace ombrex
