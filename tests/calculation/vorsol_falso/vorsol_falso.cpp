// A stand-in for the steady-state solver library, for the driver's tests:
// it answers the status named by OMBREX_PRUEBA_MS (0 when unset) and writes
// recognisable values into the result columns, so that the tests can see
// where every value lands.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Escribe(float* m, int filas, int fila, int col, float v) {
    m[(col - 1) * filas + (fila - 1)] = v;
}

int Entero(const char* nombre, int porDefecto) {
    const char* e = std::getenv(nombre);
    return e && *e ? std::atoi(e) : porDefecto;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
vorsol(std::int32_t* PARAM_A, float* /*PARAM_B*/, float* NODOS, float* HIDR_REG, float* LOS_TUBOS,
       float* LAS_BOMBAS, float* LAS_VALVULAS, float* /*LOS_ELESK*/, float* LOS_MELESD, float* LOS_MELESR,
       float* /*LOS_CRUTA*/, float* NODOS_CR, float* /*ELEM_CR*/, std::int32_t* /*SGELESD*/,
       std::int32_t* /*SGELESR*/, float* PSING, std::int32_t* TIEMPO, std::int32_t* ITERACION,
       std::int32_t* MS, std::int32_t* INFMS) {
    *MS = Entero("OMBREX_PRUEBA_MS", 0);
    *INFMS = Entero("OMBREX_PRUEBA_INFMS", 0);
    *TIEMPO = 7;
    *ITERACION = 3;

    // The singular-loss table as received, for the tests to read back; one file
    // per test process, since the tests of a program share their work folder.
    {
        std::ofstream f("psing_recibido_" + std::to_string(::getpid()) + ".txt");
        for (int i = 0; i < PARAM_A[16]; ++i)
            f << PSING[i] << ' ' << PSING[PARAM_A[16] + i] << ' ' << PSING[2 * PARAM_A[16] + i] << '\n';
    }

    const int nn = PARAM_A[7], nh = PARAM_A[8], nt = PARAM_A[10], nb = PARAM_A[11], nv = PARAM_A[12];
    const int nd = PARAM_A[14], nr = PARAM_A[15], ncr = PARAM_A[19];
    // Node k: head 100 + k, consumption k / 1000.
    for (int k = 1; k <= nn; ++k) {
        Escribe(NODOS, nn, k, 2, 100.0f + k);
        Escribe(NODOS, nn, k, 3, k / 1000.0f);
    }
    for (int h = 1; h <= nh; ++h) {
        Escribe(HIDR_REG, nh, h, 1, 200.0f + h);
        Escribe(HIDR_REG, nh, h, 2, h / 100.0f);
    }
    // Element row i: flow i/10, velocity i, loss 10 i, Reynolds 1000 i, branch i.
    auto elementos = [](float* m, int filas) {
        for (int i = 1; i <= filas; ++i) {
            Escribe(m, filas, i, 4, i / 10.0f);
            Escribe(m, filas, i, 5, static_cast<float>(i));
            Escribe(m, filas, i, 6, 10.0f * i);
            Escribe(m, filas, i, 7, 1000.0f * i);
            Escribe(m, filas, i, 8, static_cast<float>(i));
        }
    };
    elementos(LOS_TUBOS, nt);
    elementos(LAS_BOMBAS, nb);
    elementos(LAS_VALVULAS, nv);
    elementos(LOS_MELESD, nd);
    elementos(LOS_MELESR, nr);
    // Group matrices: the solved value is the row's position, so the tests
    // see which rows came back where.
    for (int i = 1; i <= nd; ++i)
        Escribe(LOS_MELESD, nd, i, 3, 0.1f * i);
    for (int i = 1; i <= nr; ++i)
        Escribe(LOS_MELESR, nr, i, 10, 0.001f * i);
    for (int i = 1; i <= nv; ++i)
        Escribe(LAS_VALVULAS, nv, i, 11, 1.0f);
    const int ncrn = PARAM_A[20];
    for (int j = 1; j <= ncrn && ncr > 0; ++j) {
        Escribe(NODOS_CR, ncrn, j, 1, 5.0f);
        Escribe(NODOS_CR, ncrn, j, 2, 0.01f / j);
    }
}
