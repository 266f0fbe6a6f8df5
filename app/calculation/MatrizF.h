#pragma once
// A single-precision matrix as the solver reads it: rows and columns from 1,
// stored column after column, so that data() is cell (1, 1) and cell (i, k)
// lies (k - 1) * rows + (i - 1) values after it.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrex {

class MatrizF {
  public:
    MatrizF() = default;
    MatrizF(int filas, int columnas) { Redimensiona(filas, columnas); }

    // Every cell 0, as a fresh allocation gives.
    void Redimensiona(int filas, int columnas) {
        filas_ = filas > 0 ? filas : 0;
        columnas_ = columnas > 0 ? columnas : 0;
        v_.assign(static_cast<std::size_t>(filas_) * static_cast<std::size_t>(columnas_), 0.0f);
    }

    int Filas() const { return filas_; }
    int Columnas() const { return columnas_; }

    float& operator()(int i, int k) { return v_[Posicion(i, k)]; }
    const float& operator()(int i, int k) const { return v_[Posicion(i, k)]; }

    float* data() { return v_.data(); }
    const float* data() const { return v_.data(); }
    bool operator==(const MatrizF&) const = default;

  private:
    // The message is built out of line, so that the check itself stays small
    // enough to be inlined in the packing loops.
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] void FueraDeRango(int i, int k) const {
        throw std::out_of_range("celda (" + std::to_string(i) + ", " + std::to_string(k) + ") fuera de " +
                                std::to_string(filas_) + " x " + std::to_string(columnas_));
    }
    std::size_t Posicion(int i, int k) const {
        if (i < 1 || i > filas_ || k < 1 || k > columnas_) [[unlikely]]
            FueraDeRango(i, k);
        return static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas_) +
               static_cast<std::size_t>(i - 1);
    }
    int filas_ = 0, columnas_ = 0;
    std::vector<float> v_;
};

} // namespace ombrex
