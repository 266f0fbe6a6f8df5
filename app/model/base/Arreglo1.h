#pragma once
// A 1-based array: records, files and solver arrays store indices from 1, and
// converting at every access is where off-by-one faults hide.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrex {

template <class T> class Arreglo1 {
  public:
    Arreglo1() = default;
    explicit Arreglo1(int ultimo) { Redimensiona(ultimo); }

    // Slots 1 … ultimo, each a default value (what a fresh ReDim gives).
    void Redimensiona(int ultimo) { v_.assign(ultimo > 0 ? static_cast<std::size_t>(ultimo) : 0, T{}); }
    // Same, keeping the values that fit.
    void RedimensionaConservando(int ultimo) { v_.resize(ultimo > 0 ? static_cast<std::size_t>(ultimo) : 0); }

    int Ultimo() const { return static_cast<int>(v_.size()); }
    bool Valido(int i) const { return i >= 1 && i <= Ultimo(); }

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
    bool operator==(const Arreglo1&) const = default;

  private:
    void Comprueba(int i) const {
        if (!Valido(i))
            throw std::out_of_range("índice " + std::to_string(i) + " fuera de 1.." +
                                    std::to_string(Ultimo()));
    }
    std::vector<T> v_;
};

} // namespace ombrex
