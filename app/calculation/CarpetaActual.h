#pragma once
// Makes a folder the current folder for the solver's files (it writes them in
// the current folder), and gives the previous one back when it goes out of scope.
#include <filesystem>
#include <system_error>

namespace ombrex {

class CarpetaActual {
  public:
    explicit CarpetaActual(const std::filesystem::path& p) {
        std::error_code ec;
        previa_ = std::filesystem::current_path(ec);
        if (ec) previa_.clear();
        std::filesystem::current_path(p, ec);
    }
    ~CarpetaActual() {
        std::error_code ec;
        if (!previa_.empty()) std::filesystem::current_path(previa_, ec);
    }
    CarpetaActual(const CarpetaActual&) = delete;
    CarpetaActual& operator=(const CarpetaActual&) = delete;

  private:
    std::filesystem::path previa_;
};

} // namespace ombrex
