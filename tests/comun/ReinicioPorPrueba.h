#pragma once
// Runs a reset before every test of the program, whatever its fixture, so
// that each test starts from the state a new process has and the program
// passes run whole, in any order, as well as one test per process.
#include <gtest/gtest.h>

namespace ombrex::prueba {

class ReinicioPorPrueba : public ::testing::EmptyTestEventListener {
  public:
    explicit ReinicioPorPrueba(void (*reinicia)()) : reinicia_(reinicia) {}
    void OnTestStart(const ::testing::TestInfo&) override { reinicia_(); }

  private:
    void (*reinicia_)();
};

// Installs `reinicia` for every test of the program; call it from a
// namespace-scope initialiser of one file of the program.
inline bool InstalaReinicio(void (*reinicia)()) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReinicioPorPrueba(reinicia));
    return true;
}

} // namespace ombrex::prueba
