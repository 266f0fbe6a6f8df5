#pragma once
// The solver writes its files ("aislados.txt", "iterac.dat") in the current
// folder, and the tests of one program run at the same time as separate
// processes: each test that reads those files works in a folder of its own.
#include <gtest/gtest.h>

#include <filesystem>

class CarpetaPropia {
  public:
    CarpetaPropia() : antes_(std::filesystem::current_path()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto dir = antes_ / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~CarpetaPropia() { std::filesystem::current_path(antes_); }
    CarpetaPropia(const CarpetaPropia&) = delete;
    CarpetaPropia& operator=(const CarpetaPropia&) = delete;

  private:
    std::filesystem::path antes_;
};
