// The sparse LU kit: solutions, failure flags and the kept-pattern refactor.
#include "ma28.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace solver;

namespace {

struct Coord {
    std::vector<int> irn, icn;
    std::vector<double> a;
    void Pon(int i, int j, double v) {
        irn.push_back(i);
        icn.push_back(j);
        a.push_back(v);
    }
    int nz() const { return static_cast<int>(a.size()); }
};

int Factoriza(ma28::Factorizacion& f, int n, const Coord& c) {
    return ma28::MA28AD(f, n, c.nz(), c.a.data(), c.irn.data(), c.icn.data(), ma28::UMA28);
}

// A x for the coordinate matrix.
std::vector<double> Producto(int n, const Coord& c, const std::vector<double>& x) {
    std::vector<double> y(static_cast<std::size_t>(n), 0.0);
    for (int k = 0; k < c.nz(); ++k)
        y[static_cast<std::size_t>(c.irn[k] - 1)] += c.a[k] * x[static_cast<std::size_t>(c.icn[k] - 1)];
    return y;
}

// A chain of n nodes with node 1 tied to a reference: a nodal (Laplacian-like) matrix.
Coord Cadena(int n, double k) {
    Coord c;
    c.Pon(1, 1, 1.0 + k);
    for (int i = 1; i < n; ++i) {
        c.Pon(i, i + 1, -k);
        c.Pon(i + 1, i, -k);
        c.Pon(i + 1, i + 1, i + 1 == n ? k : 2.0 * k);
    }
    return c;
}

} // namespace

TEST(Ma28, ThresholdIsTheWidenedSingle) {
    EXPECT_EQ(ma28::UMA28, 0.10000000149011612);
}

TEST(Ma28, SolvesUnsymmetricSystemsAndTranspose) {
    // A 4×4 unsymmetric matrix with a zero diagonal, so pivoting is needed.
    Coord c;
    c.Pon(1, 2, 2.0);
    c.Pon(1, 4, 1.0);
    c.Pon(2, 1, 3.0);
    c.Pon(2, 3, -1.0);
    c.Pon(3, 3, 4.0);
    c.Pon(3, 1, 1.0);
    c.Pon(4, 4, -2.0);
    c.Pon(4, 2, 0.5);
    const std::vector<double> x{1.0, -2.0, 3.0, 0.25};
    ma28::Factorizacion f;
    ASSERT_EQ(Factoriza(f, 4, c), 0);
    auto b = Producto(4, c, x);
    ma28::MA28CD(f, b.data(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(b[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-13);
    // Transpose: Aᵀ y = Aᵀ x
    Coord t;
    for (int k = 0; k < c.nz(); ++k)
        t.Pon(c.icn[k], c.irn[k], c.a[k]);
    auto bt = Producto(4, t, x);
    ma28::MA28CD(f, bt.data(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(bt[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-13);
}

TEST(Ma28, FailureFlags) {
    struct Caso {
        const char* nombre;
        int n;
        Coord c;
        int flag;
    };
    Coord vacia;
    Coord fuera;
    fuera.Pon(1, 1, 1.0);
    fuera.Pon(3, 1, 1.0);
    Coord fueraCero;
    fueraCero.Pon(0, 1, 1.0);
    Coord duplicada;
    duplicada.Pon(1, 1, 1.0);
    duplicada.Pon(2, 2, 1.0);
    duplicada.Pon(1, 1, 2.0);
    Coord estructural; // column 2 empty
    estructural.Pon(1, 1, 1.0);
    estructural.Pon(2, 1, 1.0);
    Coord numerica; // two equal rows
    numerica.Pon(1, 1, 1.0);
    numerica.Pon(1, 2, 2.0);
    numerica.Pon(2, 1, 1.0);
    numerica.Pon(2, 2, 2.0);
    Coord flotante; // an isolated pair of nodes joined by one conductance: rows sum to 0
    flotante.Pon(1, 1, 1.0);
    flotante.Pon(2, 2, 0.37);
    flotante.Pon(2, 3, -0.37);
    flotante.Pon(3, 2, -0.37);
    flotante.Pon(3, 3, 0.37);
    const Caso casos[] = {
        {"orden 0", 0, vacia, -8},
        {"orden negativo", -3, fuera, -8},
        {"sin entradas", 2, vacia, -9},
        {"fila fuera", 2, fuera, -12},
        {"índice 0", 2, fueraCero, -12},
        {"duplicada", 2, duplicada, -14},
        {"estructuralmente singular", 2, estructural, -1},
        {"numéricamente singular", 2, numerica, -2},
        {"conjunto aislado", 3, flotante, -2},
    };
    for (const auto& caso : casos) {
        ma28::Factorizacion f;
        EXPECT_EQ(Factoriza(f, caso.n, caso.c), caso.flag) << caso.nombre;
    }
}

TEST(Ma28, KeptPatternRefactorsAndMatchesFreshFactorisation) {
    const int n = 200;
    Coord c = Cadena(n, 3.0);
    ma28::Factorizacion f;
    ASSERT_EQ(Factoriza(f, n, c), 0);
    EXPECT_EQ(f.Analisis(), 1);
    EXPECT_EQ(f.Frescas(), 1);
    // New values on the same pattern: refactor, no new analysis.
    for (int k = 0; k < c.nz(); ++k)
        c.a[k] *= 1.0 + 0.01 * (k % 7);
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = std::sin(i * 0.1);
    ASSERT_EQ(Factoriza(f, n, c), 0);
    EXPECT_EQ(f.Analisis(), 1);
    EXPECT_EQ(f.Refactorizaciones(), 1);
    auto b = Producto(n, c, x);
    auto b2 = b;
    ma28::MA28CD(f, b.data());
    ma28::Factorizacion fresca;
    ASSERT_EQ(Factoriza(fresca, n, c), 0);
    ma28::MA28CD(fresca, b2.data());
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(b[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-9);
        EXPECT_NEAR(b[static_cast<std::size_t>(i)], b2[static_cast<std::size_t>(i)], 1e-9);
    }
    // A changed pattern is analysed afresh.
    c.Pon(1, n, 0.5);
    ASSERT_EQ(Factoriza(f, n, c), 0);
    EXPECT_EQ(f.Analisis(), 2);
}

TEST(Ma28, RefactorThatMeetsAZeroPivotIsRedoneFresh) {
    // [[a, 1], [1, 1]] factorised with a = 2 (pivot order keeps a first), then
    // a = 0: the kept order would pivot on 0, a fresh factorisation swaps rows.
    Coord c;
    c.Pon(1, 1, 2.0);
    c.Pon(1, 2, 1.0);
    c.Pon(2, 1, 1.0);
    c.Pon(2, 2, 1.0);
    ma28::Factorizacion f;
    ASSERT_EQ(Factoriza(f, 2, c), 0);
    c.a[0] = 0.0;
    ASSERT_EQ(Factoriza(f, 2, c), 0);
    EXPECT_EQ(f.Frescas(), 2);
    std::vector<double> b{1.0, 3.0}; // x = (2, 1)
    ma28::MA28CD(f, b.data());
    EXPECT_NEAR(b[0], 2.0, 1e-14);
    EXPECT_NEAR(b[1], 1.0, 1e-14);
    // And a refactor that turns singular reports the fresh factorisation's flag.
    c.a = {1.0, 1.0, 1.0, 1.0};
    EXPECT_EQ(Factoriza(f, 2, c), -2);
    // The context recovers with a good matrix afterwards.
    c.a = {2.0, 1.0, 1.0, 1.0};
    EXPECT_EQ(Factoriza(f, 2, c), 0);
}

TEST(Ma28, EntriesThatDropOutAndComeBackKeepTheOrder) {
    const int n = 50;
    Coord c = Cadena(n, 2.0);
    ma28::Factorizacion f;
    ASSERT_EQ(Factoriza(f, n, c), 0);
    // The entries of one link fall to zero and are not passed: a subset of the kept pattern.
    Coord sub;
    for (int k = 0; k < c.nz(); ++k)
        if (!((c.irn[k] == 10 && c.icn[k] == 11) || (c.irn[k] == 11 && c.icn[k] == 10)))
            sub.Pon(c.irn[k], c.icn[k], c.a[k]);
    ASSERT_EQ(Factoriza(f, n, sub), 0);
    EXPECT_EQ(f.Analisis(), 1);
    std::vector<double> x(static_cast<std::size_t>(n), 1.0);
    auto b = Producto(n, sub, x);
    ma28::MA28CD(f, b.data());
    for (double v : b)
        EXPECT_NEAR(v, 1.0, 1e-10);
    // A new entry makes a new analysis, of both patterns together: the old one then refactors.
    Coord mas = c;
    mas.Pon(1, n, 0.25);
    ASSERT_EQ(Factoriza(f, n, mas), 0);
    EXPECT_EQ(f.Analisis(), 2);
    ASSERT_EQ(Factoriza(f, n, sub), 0);
    EXPECT_EQ(f.Analisis(), 2);
    // A subset that is singular gets the flag of a fresh factorisation on its own entries.
    Coord singular;
    for (int k = 0; k < c.nz(); ++k)
        if (c.icn[k] != 7) singular.Pon(c.irn[k], c.icn[k], c.a[k]);
    EXPECT_EQ(Factoriza(f, n, singular), -1);
}

TEST(Ma28, PatternsMetBeforeComeBackWithoutANewAnalysis) {
    // Two orders in turn, as when valve rows come and go in every call.
    const int n = 40;
    const Coord a = Cadena(n, 2.0), b = Cadena(n + 1, 3.0);
    ma28::Factorizacion f;
    ASSERT_EQ(Factoriza(f, n, a), 0);
    ASSERT_EQ(Factoriza(f, n + 1, b), 0);
    EXPECT_EQ(f.Analisis(), 2);
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (const auto& [orden, c] : {std::pair{n, &a}, std::pair{n + 1, &b}}) {
            ASSERT_EQ(Factoriza(f, orden, *c), 0);
            std::vector<double> x(static_cast<std::size_t>(orden), 1.0);
            auto r = Producto(orden, *c, x);
            ma28::MA28CD(f, r.data());
            for (double v : r)
                EXPECT_NEAR(v, 1.0, 1e-10);
        }
    }
    EXPECT_EQ(f.Analisis(), 2);
    EXPECT_EQ(f.Refactorizaciones(), 6);
    // Entries that fall to zero in the pattern in use, set aside, then back
    // with all its entries and again without them: the same order throughout.
    Coord sub;
    for (int k = 0; k < a.nz(); ++k)
        if (!((a.irn[k] == 5 && a.icn[k] == 6) || (a.irn[k] == 6 && a.icn[k] == 5)))
            sub.Pon(a.irn[k], a.icn[k], a.a[k]);
    for (const Coord* c : std::initializer_list<const Coord*>{&a, &sub, &b, &a, &sub})
        ASSERT_EQ(Factoriza(f, c == &b ? n + 1 : n, *c), 0);
    EXPECT_EQ(f.Analisis(), 2);
}

TEST(Ma28, ASingularSubsetOfAnotherPatternMetBeforeGetsItsFlag) {
    // A full 2×2 block, then another order, then a singular matrix on part of
    // the first pattern: its own analysis finds it singular.
    Coord lleno;
    lleno.Pon(1, 1, 2.0);
    lleno.Pon(1, 2, -1.0);
    lleno.Pon(2, 1, -1.0);
    lleno.Pon(2, 2, 2.0);
    Coord otro = Cadena(3, 1.0);
    Coord singular;
    singular.Pon(1, 1, 1.0);
    singular.Pon(2, 1, 1.0);
    ma28::Factorizacion f;
    ASSERT_EQ(Factoriza(f, 2, lleno), 0);
    ASSERT_EQ(Factoriza(f, 3, otro), 0);
    EXPECT_EQ(Factoriza(f, 2, singular), -1);
    // And the first pattern still comes back.
    EXPECT_EQ(Factoriza(f, 2, lleno), 0);
}
