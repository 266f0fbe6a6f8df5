#pragma once
// A scratch folder for one test in the system temporary folder: made fresh,
// and gone with everything in it when the object goes, whether the test
// passed or failed. Its name carries the process and the running test, so
// test programs run side by side never meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace ombrex::prueba {

class CarpetaEfimera {
  public:
    explicit CarpetaEfimera(const std::string& prefijo) {
        std::string nombre = prefijo + std::to_string(::getpid());
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            nombre += std::string("_") + info->test_suite_name() + "_" + info->name();
        // A parameterised test's name holds a slash.
        for (char& c : nombre)
            if (c == '/') c = '_';
        ruta = std::filesystem::temp_directory_path() / nombre;
        Borra(ruta);
        std::filesystem::create_directories(ruta);
    }
    ~CarpetaEfimera() { Borra(ruta); }
    CarpetaEfimera(CarpetaEfimera&& o) noexcept : ruta(std::exchange(o.ruta, {})) {}
    CarpetaEfimera& operator=(CarpetaEfimera&&) = delete;
    CarpetaEfimera(const CarpetaEfimera&) = delete;
    CarpetaEfimera& operator=(const CarpetaEfimera&) = delete;

    std::filesystem::path ruta;

    // Removes `p` and all below it; folders a test left without write or
    // search permission are opened up first, or what is in them would stay.
    static void Borra(const std::filesystem::path& p) {
        namespace fs = std::filesystem;
        if (p.empty()) return;
        std::error_code ec;
        fs::remove_all(p, ec);
        if (!ec) return;
        if (fs::is_directory(fs::symlink_status(p, ec)))
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto i = fs::recursive_directory_iterator(p, fs::directory_options::skip_permission_denied, ec);
             !ec && i != fs::recursive_directory_iterator(); i.increment(ec))
            if (i->is_directory(ec) && !i->is_symlink(ec))
                fs::permissions(i->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(p, ec);
    }
};

} // namespace ombrex::prueba
