#pragma once
// A small deterministic generator for the seeded random tables: the same
// draws on every standard library (the library's distributions are not).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace ombrex::prueba {

class Azar {
  public:
    explicit Azar(std::uint64_t s) : s_(s * 0x9E3779B97F4A7C15ull + 1) {}
    double U(double a, double b) { return a + (b - a) * static_cast<double>(Sig() >> 11) * 0x1.0p-53; }
    int E(int a, int b) { return a + static_cast<int>(Sig() % static_cast<std::uint64_t>(b - a + 1)); }
    bool P(double p) { return U(0, 1) < p; }
    float F(double a, double b) { return static_cast<float>(U(a, b)); }

  private:
    std::uint64_t Sig() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    std::uint64_t s_;
};

// The seeds of a seeded table: `porDefecto` from 1 on every run, or what
// OMBREX_REDES_AZAR asks for ("n", or "first:n") to run many.
inline std::pair<std::uint64_t, int> SemillasAzar(int porDefecto) {
    std::uint64_t primera = 1;
    int n = porDefecto;
    if (const char* v = std::getenv("OMBREX_REDES_AZAR")) {
        const std::string s = v;
        const auto dos = s.find(':');
        if (dos == std::string::npos) {
            n = std::atoi(s.c_str());
        } else {
            primera = std::strtoull(s.c_str(), nullptr, 10);
            n = std::atoi(s.c_str() + dos + 1);
        }
    }
    return {primera, n};
}

} // namespace ombrex::prueba
