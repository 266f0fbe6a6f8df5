#pragma once
// Sparse unsymmetric LU for the solver's linear systems: analyse and factorise
// a matrix given as coordinate entries, then solve with the factors.
//
// The solver repeats the same matrix pattern in every Newton iteration, so the
// kit keeps the ordering of the last pattern and refactors with the same pivot
// order while the pattern holds; the patterns left before it are kept too, and
// one that comes back with the same entries is refactored in its own order. A refactor whose pivots grow
// poor, or that fails in any way, is thrown away for a fresh factorisation: only a fresh factorisation
// decides a failure flag, so a refactor never reports a singular matrix that a fresh factorisation would have
// solved.
//
// Apart from the factors, the kit keeps the symbolic analysis (block
// triangular form and fill-reducing ordering) of every pattern it analysed,
// by that pattern: it depends on nothing else, so the pattern met again takes
// it up, whatever ran in between, and gives what a fresh analysis would.
// With it stay the last factors of that pattern whose pivots all lay on the
// diagonal. Where a fresh factorisation is due, such an order is refactorised
// first and taken only when the new values show that a fresh factorisation
// would choose the same order (every pivot the diagonal, at least the
// threshold times every other candidate of its column): the factors are then
// those of the fresh factorisation, bit for bit, at the cost of a refactor.
//
// Failure flags (negative, from -1 to -14):
//   -1  structurally singular      -2  numerically singular
//   -4  no room for the factors    -8  order below 1
//   -9  no entries                 -12 a row or column index out of range
//   -14 duplicate entries
#include <cstdint>
#include <memory>
#include <vector>

namespace solver::ma28 {

// Pivot threshold of the partial pivoting: the single-precision 0.1 widened.
inline constexpr double UMA28 = static_cast<double>(0.1f);

// Flags of a failed factorisation.
inline constexpr int ESTRUCTURAL_SINGULAR = -1;
inline constexpr int NUMERICA_SINGULAR = -2;
inline constexpr int SIN_MEMORIA = -4;
inline constexpr int ORDEN_NO_VALIDO = -8;
inline constexpr int SIN_ENTRADAS = -9;
inline constexpr int INDICE_FUERA = -12;
inline constexpr int DUPLICADOS = -14;

struct Datos; // the factors and the kept pattern

// One factorisation context. A caller that solves repeatedly (the nodal system
// in every Newton iteration) keeps one alive; a one-off solution uses a local.
class Factorizacion {
  public:
    Factorizacion();
    ~Factorizacion();
    Factorizacion(const Factorizacion&) = delete;
    Factorizacion& operator=(const Factorizacion&) = delete;

    // Counters for tests and benchmarks.
    int Analisis() const;         // symbolic analyses done
    int AnalisisReusados() const; // analyses taken up again for their pattern
    int Frescas() const;          // fresh numeric factorisations
    // Of them, those made by refactorising a kept order that a fresh
    // factorisation would choose (the same factors, bit for bit).
    int FrescasPorRefactorizacion() const;
    int Refactorizaciones() const;

    Datos* d() { return d_.get(); }

  private:
    std::unique_ptr<Datos> d_;
};

// Analyses and factorises the n×n matrix whose nz entries are (irn[k], icn[k], a[k]),
// k = 0 … nz-1, rows and columns 1-based. u is the pivot threshold (UMA28). Returns
// the flag: 0 on success, negative on failure (then nothing is factorised and
// MA28CD must not be called). The arrays are not changed.
int MA28AD(Factorizacion& f, int n, int nz, const double* a, const int* irn, const int* icn, double u);

// Solves A x = rhs with the factors of the last successful MA28AD; rhs (n values)
// holds the right-hand side on entry and the solution on return. mtype 1: the
// system itself; any other value: its transpose.
void MA28CD(Factorizacion& f, double* rhs, int mtype = 1);

// Releases the factors and every pattern kept with them, as a fresh context
// has none: the next MA28AD analyses and factorises as in a fresh context, and
// gives its answer bit for bit. Only the analyses kept by pattern stay.
void Libera(Factorizacion& f);
// Releases the patterns left before the one in use.
void LiberaGuardados(Factorizacion& f);

} // namespace solver::ma28
