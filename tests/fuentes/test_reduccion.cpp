// The nodal system with its branch unknowns eliminated first: the same
// solution as the whole system, the unknowns that cannot be eliminated kept,
// and the kit only refactoring while the pattern holds.
#include "reduccion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using solver::REDUCCION::Reductor;

namespace {

struct Sistema {
    int n = 0;
    std::vector<int> ifil, icol;
    std::vector<double> v;
    void Pon(int i, int j, double x) {
        ifil.push_back(i);
        icol.push_back(j);
        v.push_back(x);
    }
    // A·x, and beside it the sum of the terms' sizes: the rounding a row may carry.
    std::pair<std::vector<double>, std::vector<double>> Producto(const std::vector<double>& x) const {
        std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0), escala = y;
        for (std::size_t t = 0; t < v.size(); ++t) {
            const double termino = v[t] * x[static_cast<std::size_t>(icol[t])];
            y[static_cast<std::size_t>(ifil[t])] += termino;
            escala[static_cast<std::size_t>(ifil[t])] += std::abs(termino);
        }
        return {y, escala};
    }
};

// Three nodes in a row (1 a known head as a unit row), a pipe 1-2 in the node
// block and a branch 2-3 as unknown 4 with its row and column; a pump as
// unknown 5 between 3 and 2 with a zero diagonal.
Sistema Red(double diagonalRama, double diagonalBomba) {
    Sistema s;
    s.n = 5;
    s.Pon(1, 1, 1.0);
    s.Pon(2, 2, 0.5);
    s.Pon(2, 1, -0.5);
    s.Pon(2, 4, 1.0);
    s.Pon(3, 4, -1.0);
    s.Pon(4, 2, 1.0);
    s.Pon(4, 3, -1.0);
    s.Pon(4, 4, diagonalRama);
    s.Pon(3, 5, 1.0);
    s.Pon(2, 5, -1.0);
    s.Pon(5, 3, 1.0);
    s.Pon(5, 2, -1.0);
    if (diagonalBomba != 0.0) s.Pon(5, 5, diagonalBomba);
    return s;
}

} // namespace

TEST(Reduccion, EliminatedSolutionSolvesTheWholeSystem) {
    struct Caso {
        double rama, bomba;
        std::vector<char> eliminable;
    };
    const std::vector<Caso> casos = {
        {-2.0, 0.0, {0, 0, 0, 0, 1, 0}},  // the branch eliminated, the pump kept
        {-2.0, 0.0, {0, 0, 0, 0, 1, 1}},  // the pump's zero pivot: kept all the same
        {-2.0, -3.0, {0, 0, 0, 0, 1, 1}}, // a pump with a pivot: both eliminated
        {-1e-9, 0.0, {0, 0, 0, 0, 1, 0}}, // a branch that conducts very well
    };
    for (std::size_t c = 0; c < casos.size(); ++c) {
        const Sistema s = Red(casos[c].rama, casos[c].bomba);
        const std::vector<double> b = {0.0, 100.0, -0.01, -0.02, 0.3, 5.0};
        std::vector<double> x = b;
        Reductor r;
        ASSERT_EQ(r.Resuelve(s.n, s.ifil, s.icol, s.v, casos[c].eliminable, x), 0) << c;
        const auto [y, escala] = s.Producto(x);
        for (int i = 1; i <= s.n; ++i)
            EXPECT_NEAR(y[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)],
                        1e-13 * escala[static_cast<std::size_t>(i)] + 1e-12)
                << "caso " << c << " fila " << i;
    }
}

TEST(Reduccion, PatternThatHoldsIsOnlyRefactored) {
    Reductor r;
    const std::vector<char> eliminable = {0, 0, 0, 0, 1, 0};
    for (int pase = 0; pase < 4; ++pase) {
        const Sistema s = Red(-2.0 - pase, 0.0);
        std::vector<double> x = {0.0, 100.0, -0.01, -0.02, 0.3, 5.0};
        ASSERT_EQ(r.Resuelve(s.n, s.ifil, s.icol, s.v, eliminable, x), 0);
    }
    EXPECT_EQ(r.kit.Analisis(), 1);
    EXPECT_EQ(r.kit.Refactorizaciones(), 3);
}

TEST(Reduccion, SingularSystemKeepsTheRightHandSide) {
    // Nodes 2 and 3 hang on each other through the branch alone: no reference head.
    Sistema s;
    s.n = 4;
    s.Pon(1, 1, 1.0);
    s.Pon(2, 4, 1.0);
    s.Pon(3, 4, -1.0);
    s.Pon(4, 2, 1.0);
    s.Pon(4, 3, -1.0);
    s.Pon(4, 4, -2.0);
    std::vector<double> x = {0.0, 100.0, -0.01, -0.02, 0.3};
    const auto antes = x;
    Reductor r;
    EXPECT_LT(r.Resuelve(s.n, s.ifil, s.icol, s.v, {0, 0, 0, 0, 1}, x), 0);
    EXPECT_EQ(x, antes);
}

TEST(Reduccion, PatternsInTurnEachKeepTheirStructureAndOrder) {
    // The pump with and without its diagonal, in turn (a pump closing and
    // reopening): two structures and two orders, each taken up again.
    Reductor r;
    const std::vector<char> eliminable = {0, 0, 0, 0, 1, 1};
    const std::vector<double> b = {0.0, 100.0, -0.01, -0.02, 0.3, 5.0};
    for (int pase = 0; pase < 6; ++pase) {
        const Sistema s = Red(-2.0 - pase, pase % 2 == 0 ? 0.0 : -3.0 - pase);
        std::vector<double> x = b;
        ASSERT_EQ(r.Resuelve(s.n, s.ifil, s.icol, s.v, eliminable, x), 0) << pase;
        const auto [y, escala] = s.Producto(x);
        for (int i = 1; i <= s.n; ++i)
            EXPECT_NEAR(y[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)],
                        1e-13 * escala[static_cast<std::size_t>(i)] + 1e-12)
                << "pase " << pase << " fila " << i;
    }
    EXPECT_EQ(r.kit.Analisis(), 2);
    EXPECT_EQ(r.kit.Refactorizaciones(), 4);
}
