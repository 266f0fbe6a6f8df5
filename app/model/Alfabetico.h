#pragma once
// Sorting the lines of a table of cells (texts or numbers) by one key line,
// and the look-ups it uses. Texts compare alphabetically without regard to
// case; numbers compare by value and come before every text.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ombrex::Alfabetico {

using Celda = std::variant<double, std::string>;

// A table indexed (1..m, 1..n).
class Tabla {
  public:
    Tabla(int m = 0, int n = 0) : m_(m), n_(n), c_(static_cast<std::size_t>(m * n)) {}
    int Filas() const { return m_; }
    int Columnas() const { return n_; }
    Celda& operator()(int i, int j) { return c_[Pos(i, j)]; }
    const Celda& operator()(int i, int j) const { return c_[Pos(i, j)]; }

  private:
    std::size_t Pos(int i, int j) const { return static_cast<std::size_t>((i - 1) * n_ + (j - 1)); }
    int m_, n_;
    std::vector<Celda> c_;
};

// -1, 0 or 1.
int Compara(const Celda& a, const Celda& b);
// What two texts are compared by: Compara orders texts as their keys order
// byte by byte (blanks before digits, digits before letters, case ignored).
// Sorting many rows computes each key once.
std::string ClaveTexto(std::string_view t);

// Sorts in place: with `porSegundoIndice` the n lines of the second index by
// their cell at first index 1; otherwise the m lines of the first index by
// their cell at second index 1. Equal keys do not keep their order.
void OrdenaTabla(Tabla& t, int n, int m, bool porSegundoIndice);
// Entries 1..n of `v` (index 0 unused), ascending.
void OrdenaVector(std::vector<Celda>& v, int n);
void OrdenaVectorSeleccion(std::vector<Celda>& v, int n);
void IntercambiaElementos(std::vector<Celda>& v, int a, int b);
// Last j in 1..n with cell (1, j) equal to the value; 0 when none.
int BuscaEnFila(const Tabla& t, int n, const Celda& valor);
// Last i in 1..m with cell (i, 1) equal to the value; 0 when none.
int BuscaEnColumna(const Tabla& t, int m, const Celda& valor);
void IntercambiaColumnas(Tabla& t, int m, int j1, int j2);
void IntercambiaFilas(Tabla& t, int n, int i1, int i2);

} // namespace ombrex::Alfabetico

namespace ombrex::NETS {
// index(1..n) := the positions of keys(1..n) in ascending order (keys rounded
// to whole numbers); keys unchanged. Index 0 of both vectors unused.
void OrdenaIndice(std::vector<int>& indice, const std::vector<float>& claves, int n);
// values(1..n) ascending, in place.
void OrdenaSeleccion(std::vector<float>& valores, int n);
} // namespace ombrex::NETS
