#pragma once
// A colour kept as a number (red + 256 green + 65536 blue), as files store it.
// A file may hold anything there: NaN, a negative or a huge value must become
// a colour without an undefined conversion to an integer.
#include <cstdint>

namespace ombrex {

inline std::uint32_t ColorDeNumero(double v) {
    if (!(v > 0)) return 0; // NaN and negatives
    if (v >= 16777215.0) return 0xFFFFFF;
    return static_cast<std::uint32_t>(v);
}

} // namespace ombrex
