#pragma once
// A folder another user can reach, for a test that acts as that user (see
// OtroUsuario.h) while the program runs: the test's own folder lies inside
// the checkout, which may sit in a folder nobody else can enter (a home
// folder, a mktemp -d folder). This one is made in the run's temporary
// folder, open to search and read; the program's files and its work folder
// are copied into it and the program is pointed at the copies for the
// object's life, so the other user reaches everything the program reads.
// Everything goes again when the object goes, and the program is pointed
// back at its own folders.
#include "Carpetas.h"
#include "CarpetaEfimera.h"
#include "OtroUsuario.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrex::prueba {

class CarpetaOtroUsuario {
  public:
    CarpetaOtroUsuario() : carpeta_("ombrex_otro_") {
        namespace fs = std::filesystem;
        ::chmod(carpeta_.ruta.c_str(), 0755);
        const fs::path programa = ruta() / "programa", trabajo = ruta() / "trabajo";
        fs::copy(carpetas::Programa(), programa, fs::copy_options::recursive);
        fs::copy(carpetas::Trabajo(), trabajo, fs::copy_options::recursive);
        for (const fs::path& p : {programa, trabajo}) {
            ::chmod(p.c_str(), 0755);
            for (const auto& e : fs::recursive_directory_iterator(p))
                ::chmod(e.path().c_str(), e.is_directory() ? 0755 : 0644);
        }
        Apunta("OMBREX_PROGRAM_DIR", programa, programaAntes_);
        Apunta("OMBREX_WORK_DIR", trabajo, trabajoAntes_);
    }
    ~CarpetaOtroUsuario() {
        Repone("OMBREX_PROGRAM_DIR", programaAntes_);
        Repone("OMBREX_WORK_DIR", trabajoAntes_);
    }
    CarpetaOtroUsuario(const CarpetaOtroUsuario&) = delete;
    CarpetaOtroUsuario& operator=(const CarpetaOtroUsuario&) = delete;

    const std::filesystem::path& ruta() const { return carpeta_.ruta; }

    // True when the other user can walk down to the folder and read the
    // program's copies: false where the temporary folder itself lies in a
    // closed folder, which the test must report rather than pass over.
    bool Alcanzable() const {
        const std::string programa = (ruta() / "programa").string();
        ComoOtroUsuario otro;
        return otro.Listo() && ::access(programa.c_str(), R_OK | X_OK) == 0;
    }

  private:
    static void Apunta(const char* variable, const std::filesystem::path& p,
                       std::optional<std::string>& antes) {
        if (const char* v = std::getenv(variable)) antes = v;
        ::setenv(variable, p.c_str(), 1);
    }
    static void Repone(const char* variable, const std::optional<std::string>& antes) {
        if (antes)
            ::setenv(variable, antes->c_str(), 1);
        else
            ::unsetenv(variable);
    }

    CarpetaEfimera carpeta_;
    std::optional<std::string> programaAntes_, trabajoAntes_;
};

} // namespace ombrex::prueba
