// The sparse LU kit: solutions, failure flags and the kept-pattern refactor.
#include "ma28.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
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

namespace {

// A nodal system as the solver assembles it: a grid of `lado` × `lado` nodes
// whose pipes have random conductances (node 1 tied to a reference), and
// `ramas` branches, each a flow unknown between two nodes with a law row of
// ±1 and a diagonal that may be tiny or large (so that pivots leave the
// diagonal in some matrices and not in others). The pattern depends on the
// sizes alone; without `todas`, the last branch's entries are left out (a
// pattern of its own).
Coord Nodal(std::mt19937& g, int lado, int ramas, bool todas) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int nodos = lado * lado;
    std::vector<double> diag(static_cast<std::size_t>(nodos) + 1, 0.0);
    Coord c;
    auto tubo = [&](int a, int b) {
        const double k = 0.1 + u(g), asim = 1.0 + 0.2 * (u(g) - 0.5);
        c.Pon(a, b, -k * asim);
        c.Pon(b, a, -k);
        diag[static_cast<std::size_t>(a)] += k;
        diag[static_cast<std::size_t>(b)] += k;
    };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            const int n = i * lado + j + 1;
            if (j + 1 < lado) tubo(n, n + 1);
            if (i + 1 < lado) tubo(n, n + lado);
        }
    diag[1] += 1.0;
    for (int n = 1; n <= nodos; ++n)
        c.Pon(n, n, diag[static_cast<std::size_t>(n)] * (0.3 + 1.4 * u(g)));
    for (int b = 1; b <= ramas; ++b) {
        if (!todas && b == ramas) break;
        const int fila = nodos + b;
        const int ni = 1 + (7 * b) % nodos, nf = 1 + (ni + lado - 1) % nodos;
        c.Pon(ni, fila, 1.0);
        c.Pon(nf, fila, -1.0);
        c.Pon(fila, ni, 1.0);
        c.Pon(fila, nf, -1.0);
        c.Pon(fila, fila, -std::pow(10.0, -4.0 + 5.0 * u(g)));
    }
    return c;
}

std::vector<double> Resuelve(ma28::Factorizacion& f, int n, const Coord& c, int& flag) {
    flag = Factoriza(f, n, c);
    std::vector<double> b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<std::size_t>(i)] = std::sin(0.7 * i) + 0.1;
    if (flag >= 0) ma28::MA28CD(f, b.data());
    return b;
}

} // namespace

// What a context keeps once its factors are released (Libera, as at every
// call from outside): the analyses of the patterns it met and the last
// factors of each, refactorised where a fresh factorisation is due only when
// the new values show that the fresh factorisation would choose the same
// pivots. Call after call, with patterns and values that move the pivots off
// the diagonal and back, every solution is that of a context made afresh for
// the call, bit for bit; and the kept orders do serve.
TEST(Ma28, ReleasedContextFactorisesAsAFreshOneBitForBit) {
    // OMBREX_SEMILLA_MA28: another seed, for runs on fresh ones.
    const char* semilla = std::getenv("OMBREX_SEMILLA_MA28");
    std::mt19937 g(semilla ? static_cast<unsigned>(std::strtoul(semilla, nullptr, 10)) : 20260317u);
    ma28::Factorizacion conHistoria;
    int llamadas = 0, distintas = 0;
    for (const int lado : {2, 3, 6})
        for (int llamada = 0; llamada < 300; ++llamada) {
            ma28::Libera(conHistoria);
            ma28::Factorizacion fresca;
            const int ramas = 3, n = lado * lado + ramas;
            // A call solves two or three systems: the pattern of the call,
            // new values on it, and sometimes a branch less.
            std::uniform_int_distribution<int> tres(0, 2);
            const bool todas = tres(g) != 0;
            std::vector<std::pair<int, Coord>> sistemas;
            sistemas.emplace_back(todas ? n : n - 1, Nodal(g, lado, ramas, todas));
            sistemas.emplace_back(todas ? n : n - 1, Nodal(g, lado, ramas, todas));
            if (tres(g) == 0) sistemas.emplace_back(n - 1, Nodal(g, lado, ramas, false));
            ++llamadas;
            for (const auto& [orden, c] : sistemas) {
                int f1 = 0, f2 = 0;
                const auto x1 = Resuelve(conHistoria, orden, c, f1);
                const auto x2 = Resuelve(fresca, orden, c, f2);
                EXPECT_EQ(f1, f2);
                if (std::memcmp(x1.data(), x2.data(), x1.size() * sizeof(double)) != 0) ++distintas;
            }
        }
    EXPECT_EQ(distintas, 0) << "of " << llamadas << " calls";
    std::printf(
        "[ ma28 ] %d calls, %d analyses taken up again, %d of %d fresh factorisations made as a checked "
        "refactor\n",
        llamadas, conHistoria.AnalisisReusados(), conHistoria.FrescasPorRefactorizacion(),
        conHistoria.Frescas());
    EXPECT_GT(conHistoria.AnalisisReusados(), 0);
    EXPECT_GT(conHistoria.FrescasPorRefactorizacion(), 0);
    EXPECT_LT(conHistoria.FrescasPorRefactorizacion(), conHistoria.Frescas());
}
