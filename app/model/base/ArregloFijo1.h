#pragma once
// A fixed-size 1-based array: slots 1 … N, for record fields that are numbered
// from 1 (a pump's curve data 1–10) and stored as exactly N values.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace ombrex {

template <class T, int N> class ArregloFijo1 {
  public:
    static constexpr int Ultimo() { return N; }
    static constexpr bool Valido(int i) { return i >= 1 && i <= N; }

    T& operator[](int i) {
        Comprueba(i);
        return v_[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        Comprueba(i);
        return v_[static_cast<std::size_t>(i - 1)];
    }

    T* data() { return v_.data(); }
    const T* data() const { return v_.data(); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    bool operator==(const ArregloFijo1&) const = default;

  private:
    static void Comprueba(int i) {
        if (!Valido(i))
            throw std::out_of_range("índice " + std::to_string(i) + " fuera de 1.." + std::to_string(N));
    }
    std::array<T, static_cast<std::size_t>(N)> v_{};
};

} // namespace ombrex
