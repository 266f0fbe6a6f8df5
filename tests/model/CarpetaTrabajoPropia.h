#pragma once
// A private work folder for one test: OMBREX_WORK_DIR points at a fresh
// folder named after the test (and the process, so parallel runs never
// meet) until the object goes, when the folder goes too.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace ombrex::prueba {

class CarpetaTrabajoPropia {
  public:
    explicit CarpetaTrabajoPropia(const std::string& prefijo) {
        if (const char* e = std::getenv("OMBREX_WORK_DIR")) previo_ = e;
        std::string nombre = prefijo + std::to_string(::getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name ends in "/<n>": a folder below one
        // that removing the folder would leave behind.
        for (char& c : nombre)
            if (c == '/') c = '_';
        ruta = std::filesystem::temp_directory_path() / nombre;
        std::filesystem::remove_all(ruta);
        ::setenv("OMBREX_WORK_DIR", ruta.c_str(), 1);
    }
    ~CarpetaTrabajoPropia() {
        if (previo_.empty())
            ::unsetenv("OMBREX_WORK_DIR");
        else
            ::setenv("OMBREX_WORK_DIR", previo_.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(ruta, ec);
    }
    CarpetaTrabajoPropia(const CarpetaTrabajoPropia&) = delete;
    CarpetaTrabajoPropia& operator=(const CarpetaTrabajoPropia&) = delete;

    std::filesystem::path ruta;

  private:
    std::string previo_;
};

} // namespace ombrex::prueba
