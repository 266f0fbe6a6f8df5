#pragma once
// One running program per user: a lock file in the work folder, held (flock)
// for the life of the program. The lock goes with the process, so a crashed
// program never leaves a stale lock behind.
#include <filesystem>

namespace ombrex {

class BloqueoInstancia {
  public:
    BloqueoInstancia() = default;
    ~BloqueoInstancia();
    BloqueoInstancia(const BloqueoInstancia&) = delete;
    BloqueoInstancia& operator=(const BloqueoInstancia&) = delete;

    // True when this process now holds the lock; false when another holds it
    // (or the lock file cannot be made).
    bool Adquiere(const std::filesystem::path& fichero);
    void Libera();
    bool Tenido() const { return fd_ >= 0; }

    // The program's lock file in the work folder.
    static std::filesystem::path FicheroPrograma();

  private:
    int fd_ = -1;
};

extern const char* const MensajeOtraInstancia; // "Ombrex ya está abierto!"

} // namespace ombrex
