#pragma once
// What the tools' tests share: the programs and libraries write their files in
// the current folder, so each test works in a fresh folder of its own and
// reads back what was written there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace prueba_herramientas {

inline std::string Lee(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream os;
    os << f.rdbuf();
    return os.str();
}

class CarpetaTemporal : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string(info->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previa_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(previa_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, previa_;
};

} // namespace prueba_herramientas
