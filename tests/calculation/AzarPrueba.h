#pragma once
// A small deterministic generator for the seeded random tables: the same
// draws on every library and platform.
#include <cstdint>

namespace ombrex::prueba {

class Azar {
  public:
    explicit Azar(std::uint64_t s) : s_(s * 0x9E3779B97F4A7C15ull + 1) {}
    double U(double a, double b) { return a + (b - a) * static_cast<double>(Sig() >> 11) * 0x1.0p-53; }
    int E(int a, int b) { return a + static_cast<int>(Sig() % static_cast<std::uint64_t>(b - a + 1)); }
    bool P(double p) { return U(0, 1) < p; }

  private:
    std::uint64_t Sig() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    std::uint64_t s_;
};

} // namespace ombrex::prueba
