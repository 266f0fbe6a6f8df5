/*
 * Collects a small network as rows, one list per kind of element, and turns them into the
 * column-major float arrays that the solver takes. Rows are added first; Calcula then flattens
 * them, fills in the counts in A and runs the solver, which works directly on those arrays. The
 * accessors read cells back from the same arrays, and Entrada lends them to the reference solution
 * for comparison. Recalcula solves again without rebuilding anything, so it needs an earlier
 * Calcula.
 */
#pragma once
// The argument arrays of one whole steady-state run, filled row by row, and
// the view of them the double-precision reference reads.
#include "referencia_newton.h"
#include "vorsol16.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace prueba_vorsol {

// The argument arrays of one run, filled row by row.
struct Red {
    std::array<std::int32_t, 22> A{};
    std::array<float, 8> B{};
    struct Fila {
        std::vector<float> v;
    };
    // Input rows only: results are never copied back here, so a new Calcula starts from these
    // values and discards what the arrays held.
    std::vector<std::vector<float>> nodos, hidrantes, tubos, bombas, valvulas, elesk, psing;
    std::vector<float> NODOS, HIDR_REG, LOS_TUBOS, LAS_BOMBAS, LAS_VALVULAS, LOS_ELESK, PSING;
    // Stand in for the element kinds that have no rows here; their counts in A stay 0.
    std::vector<float> vacio = std::vector<float>(16, 0.0f);
    std::vector<std::int32_t> vacioEntero = std::vector<std::int32_t>(4, 0);
    std::int32_t TIEMPO = -1, ITERACION = -1, MS = 99, INFMS = 99;

    Red(int pa1 = 1) {
        A = {pa1, 50, 1, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        B = {1.0e-3f, 1000.0f, 9.81f, 1.0e-3f, 1.0e-4f, 1.0f, 1.0f, 1.0e6f};
    }
    int Nodo(int tipo, float h, float q) {
        nodos.push_back({static_cast<float>(tipo), h, q});
        return static_cast<int>(nodos.size());
    }
    // A regulated hydrant; returns its index h (graph node NUMNODOS + h).
    int Hidrante(float h, float qdem, float a, float z) {
        // The demand goes into columns 2 and 3; the reference reads it from column 3, a from
        // column 4 and z from column 7.
        hidrantes.push_back({h, qdem, qdem, a, 0.0f, 2.0f, z});
        return static_cast<int>(hidrantes.size());
    }
    // Hydrants are numbered after the nodes, so add every node before using this: with 3 nodes
    // hydrant 2 is graph node 5, but a fourth node would make it 6.
    int NodoHidrante(int h) const { return static_cast<int>(nodos.size()) + h; }
    // perd1 and perd2 are the first and last PSING rows of this pipe, 1-based and inclusive; the
    // default 1 to 0 is an empty range, so no singular losses.
    int Tubo(int ni, int nf, float d, float l, float k = 1e-4f, int perd1 = 1, int perd2 = 0) {
        tubos.push_back({static_cast<float>(ni), static_cast<float>(nf), d, 0, 0, 0, 0, 0, l, k,
                         static_cast<float>(perd1), static_cast<float>(perd2)});
        return static_cast<int>(tubos.size());
    }
    int Perdida(int tipo, float k, float n) {
        psing.push_back({static_cast<float>(tipo), k, n});
        return static_cast<int>(psing.size());
    }
    int Bomba(int ni, int nf, float d, float a, float b, float c) {
        bombas.push_back({static_cast<float>(ni), static_cast<float>(nf), d, 0, 0, 0, 0, 0, a, b, c, 1.0f});
        return static_cast<int>(bombas.size());
    }
    int Valvula(int ni, int nf, float d, float kdv, float consigna, int clase) {
        // Column 11 is the valve's state, starting at 2 (passive); the reference reads it from the
        // array after the run.
        valvulas.push_back({static_cast<float>(ni), static_cast<float>(nf), d, 0, 0, 0, 0, 0, kdv, consigna,
                            2.0f, static_cast<float>(clase)});
        return static_cast<int>(valvulas.size());
    }
    int Elesk(int ni, int nf, float d, float l, float k, int clase) {
        elesk.push_back({static_cast<float>(ni), static_cast<float>(nf), d, 0, 0, 0, 0, 0, l, k, 0, 0,
                         static_cast<float>(clase)});
        return static_cast<int>(elesk.size());
    }

    static std::vector<float> PorColumnas(const std::vector<std::vector<float>>& filas, std::size_t cols) {
        // At least one row is allocated, so an empty kind still yields a valid pointer.
        std::vector<float> m(std::max<std::size_t>(1, filas.size()) * cols, 0.0f);
        for (std::size_t i = 0; i < filas.size(); ++i)
            for (std::size_t k = 0; k < cols; ++k)
                m[k * filas.size() + i] = filas[i][k];
        return m;
    }
    void Calcula() {
        NODOS = PorColumnas(nodos, 3);
        HIDR_REG = PorColumnas(hidrantes, 7);
        LOS_TUBOS = PorColumnas(tubos, 12);
        LAS_BOMBAS = PorColumnas(bombas, 12);
        LAS_VALVULAS = PorColumnas(valvulas, 12);
        LOS_ELESK = PorColumnas(elesk, 13);
        PSING = PorColumnas(psing, 3);
        A[7] = static_cast<int>(nodos.size());
        A[8] = static_cast<int>(hidrantes.size());
        A[10] = static_cast<int>(tubos.size());
        A[11] = static_cast<int>(bombas.size());
        A[12] = static_cast<int>(valvulas.size());
        A[13] = static_cast<int>(elesk.size());
        A[16] = static_cast<int>(psing.size());
        // Total of the element counts; hydrants count as nodes and are left out.
        A[9] = A[10] + A[11] + A[12] + A[13];
        Llama();
    }
    // Solves again from the results the last run left in the arrays (the
    // program's "Recalcular"), after the test changed what it wanted there.
    void Recalcula() {
        // Turns the cold start off, and it stays off: set A[5] back to 1 before a later Calcula
        // that should start cold.
        A[5] = 0;
        Llama();
    }
    void Llama() {
        solver::VORSOL(A.data(), B.data(), NODOS.data(), HIDR_REG.data(), LOS_TUBOS.data(), LAS_BOMBAS.data(),
                       LAS_VALVULAS.data(), LOS_ELESK.data(), vacio.data(), vacio.data(), vacio.data(),
                       vacio.data(), vacio.data(), vacioEntero.data(), vacioEntero.data(), PSING.data(),
                       &TIEMPO, &ITERACION, &MS, &INFMS);
    }
    // Results: cell (i, k) of a matrix, 1-based.
    static float Celda(const std::vector<float>& m, std::size_t filas, int i, int k) {
        // The stride is the current length of the row list, so a row added after the run misplaces
        // every read until the next Calcula. With 4 rows, cell (3, 2) is at 1 * 4 + 2 = 6.
        return m[static_cast<std::size_t>(k - 1) * filas + static_cast<std::size_t>(i - 1)];
    }
    float H(int i) const { return Celda(NODOS, nodos.size(), i, 2); }
    float Q(int i) const { return Celda(NODOS, nodos.size(), i, 3); }
    float Tub(int e, int k) const { return Celda(LOS_TUBOS, tubos.size(), e, k); }
    float Bom(int e, int k) const { return Celda(LAS_BOMBAS, bombas.size(), e, k); }
    float Val(int e, int k) const { return Celda(LAS_VALVULAS, valvulas.size(), e, k); }
    float Sk(int e, int k) const { return Celda(LOS_ELESK, elesk.size(), e, k); }
    float Hid(int h, int k) const { return Celda(HIDR_REG, hidrantes.size(), h, k); }
};

// The factory settings of a new network: laminar + Colebrook, 50 passes,
// heads, tolerances 0.001, a start at 1 m/s, cold start, no relaxation.
inline Red RedDeFabrica() {
    Red r(9);
    r.A[1] = 50;
    r.A[2] = 1;
    r.A[3] = 2;
    r.A[5] = 1;
    // Differs from the constructor's values in the fifth entry (1e-3, not 1e-4) and the last
    // (1000, not 1e6).
    r.B = {1.0e-3f, 1000.0f, 9.81f, 1.0e-3f, 1.0e-3f, 1.0f, 1.0f, 1000.0f};
    return r;
}

// Holds bare pointers into r: call it after Calcula, keep r alive, and take a new one after
// another Calcula, which replaces the arrays.
inline referencia::Entrada Entrada(const Red& r) {
    return {r.A.data(),         r.B.data(),          r.NODOS.data(),       r.HIDR_REG.data(),
            r.LOS_TUBOS.data(), r.LAS_BOMBAS.data(), r.LAS_VALVULAS.data(), r.PSING.data()};
}

} // namespace prueba_vorsol
