#pragma once
// A network in the solver's argument arrays, for tests: column-major matrices
// with 1-based cells, the counts of PARAM_A kept in step with the rows.
#include "BalanceNodos.h"
#include "global2.h"
#include "vorsol16.h"

#include <array>
#include <cstdint>
#include <vector>

namespace prueba {

struct Matriz {
    int columnas;
    int filas = 0;
    std::vector<float> v;
    explicit Matriz(int c) : columnas(c) {}
    // Adds a row (zeros beyond the values given) and returns its number.
    int Fila(std::initializer_list<float> valores) {
        std::vector<float> nueva(static_cast<std::size_t>((filas + 1) * columnas), 0.0f);
        for (int k = 1; k <= columnas; ++k)
            for (int i = 1; i <= filas; ++i)
                nueva[static_cast<std::size_t>((k - 1) * (filas + 1) + (i - 1))] =
                    v[static_cast<std::size_t>((k - 1) * filas + (i - 1))];
        ++filas;
        int k = 1;
        for (float x : valores)
            nueva[static_cast<std::size_t>((k++ - 1) * filas + (filas - 1))] = x;
        v = std::move(nueva);
        return filas;
    }
    float& operator()(int i, int k) { return v[static_cast<std::size_t>((k - 1) * filas + (i - 1))]; }
    float* data() { return filas > 0 ? v.data() : nullptr; }
};

struct Red {
    std::array<std::int32_t, 22> A{};
    std::array<float, 8> B{};
    Matriz NODOS{3}, HIDR_REG{7}, LOS_TUBOS{12}, LAS_BOMBAS{12}, LAS_VALVULAS{12}, LOS_ELESK{13},
        LOS_MELESD{12}, LOS_MELESR{12}, LOS_CRUTA{9}, NODOS_CR{3}, ELEM_CR{6}, PSING{3};
    std::vector<std::int32_t> SGELESD, SGELESR;
    std::int32_t MS = 99, INFMS = 99, TIEMPO = -1, ITERACION = -1;
    // Set to keep the counts in PARAM_A as the test wrote them.
    bool cuentas_fijas = false;

    Red() {
        A[0] = 1;  // laminar law
        A[1] = 50; // iteration limit
        A[2] = 1;  // heads
        A[3] = 1;  // start from a Reynolds number
        A[5] = 1;  // cold start
        B = {1e-3f, 1000.0f, 9.81f, 1e-6f, 1e-4f, 1000.0f, 1.0f, 1e6f};
    }

    // The factory settings of a new network: laminar + Colebrook, 50
    // passes, heads, tolerances 0.001, a start at 1 m/s, cold start.
    void DeFabrica() {
        A = {9, 50, 1, 2, 0, 1, 0};
        B = {1e-3f, 1000.0f, 9.81f, 1e-3f, 1e-3f, 1.0f, 1.0f, 1000.0f};
    }

    // Node: type, head, consumption.
    int Nodo(int tipo, float h = 0.0f, float q = 0.0f) { return NODOS.Fila({float(tipo), h, q}); }
    // Pipe from ni to nf.
    int Tubo(int ni, int nf, float d = 0.2f, float l = 1000.0f, float rug = 1e-4f, float psing1 = 0.0f,
             float psing2 = -1.0f) {
        return LOS_TUBOS.Fila({float(ni), float(nf), d, 0, 0, 0, 0, 0, l, rug, psing1, psing2});
    }

    void Cuentas() {
        if (cuentas_fijas) return;
        A[7] = NODOS.filas;
        A[8] = HIDR_REG.filas;
        A[10] = LOS_TUBOS.filas;
        A[11] = LAS_BOMBAS.filas;
        A[12] = LAS_VALVULAS.filas;
        A[13] = LOS_ELESK.filas;
        A[14] = LOS_MELESD.filas;
        A[15] = LOS_MELESR.filas;
        A[16] = PSING.filas;
        A[17] = static_cast<std::int32_t>(SGELESD.size());
        A[18] = static_cast<std::int32_t>(SGELESR.size());
        A[19] = LOS_CRUTA.filas;
        A[20] = NODOS_CR.filas;
        A[21] = ELEM_CR.filas;
        A[9] = A[10] + A[19] + A[11] + A[12] + A[13] + A[14] + A[15];
    }

    // A drip lateral from ni to nf of the stretches given (Kd, spacing, x,
    // inner diameter, length), its sub-nodes at the elevations given (one
    // more than the stretches).
    struct Tramo {
        float kd, espacio, x, d, l;
    };
    int Lateral(int ni, int nf, std::initializer_list<Tramo> tramos, std::initializer_list<float> cotas) {
        const int e1 = ELEM_CR.filas + 1, n1 = NODOS_CR.filas + 1;
        float total = 0.0f;
        for (const Tramo& t : tramos) {
            ELEM_CR.Fila({t.kd, t.espacio, t.x, t.d, 0.0f, t.l});
            total += t.l;
        }
        for (float z : cotas)
            NODOS_CR.Fila({0.0f, 0.0f, z});
        return LOS_CRUTA.Fila({float(ni), float(nf), float(e1), float(ELEM_CR.filas), float(n1), 0.0f,
                               float(NODOS_CR.filas), 0.0f, total});
    }

    // A whole steady-state run on the arrays; answers the status.
    std::int32_t Calcula() {
        Cuentas();
        solver::VORSOL(A.data(), B.data(), NODOS.data(), HIDR_REG.data(), LOS_TUBOS.data(), LAS_BOMBAS.data(),
                       LAS_VALVULAS.data(), LOS_ELESK.data(), LOS_MELESD.data(), LOS_MELESR.data(),
                       LOS_CRUTA.data(), NODOS_CR.data(), ELEM_CR.data(),
                       SGELESD.empty() ? nullptr : SGELESD.data(), SGELESR.empty() ? nullptr : SGELESR.data(),
                       PSING.data(), &TIEMPO, &ITERACION, &MS, &INFMS);
        return MS;
    }
    // The continuity of every node as the last run left the arrays.
    prueba_balance::Balance Balance() {
        return prueba_balance::BalanceNodos(A.data(), NODOS.data(), HIDR_REG.data(), LOS_TUBOS.data(),
                                            LAS_BOMBAS.data(), LAS_VALVULAS.data(), LOS_ELESK.data(),
                                            LOS_MELESD.data(), LOS_MELESR.data(), LOS_CRUTA.data(),
                                            NODOS_CR.data());
    }

    // Builds the graph (the graph stays until Libera or the next build).
    std::int32_t Crea() {
        Cuentas();
        solver::GLOBAL2::CREA_ESTRUCTURA_DATOS(
            SGELESD.empty() ? nullptr : SGELESD.data(), SGELESR.empty() ? nullptr : SGELESR.data(), A.data(),
            B.data(), NODOS.data(), HIDR_REG.data(), LOS_TUBOS.data(), LAS_BOMBAS.data(), LAS_VALVULAS.data(),
            LOS_ELESK.data(), LOS_MELESD.data(), LOS_MELESR.data(), LOS_CRUTA.data(), NODOS_CR.data(),
            ELEM_CR.data(), PSING.data(), MS, INFMS);
        return MS;
    }
};

} // namespace prueba
