// Replays one extended-period step: reads "vepalla.txt", runs the step once
// with the solver built with index checks, and writes "venpaca.txt". Works in
// the current folder and takes no arguments.
#include "draliv.h"
#include "vepalla.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

namespace {

int Repite() {
    std::ifstream f("vepalla.txt", std::ios::binary);
    if (!f) {
        std::fputs("No se encuentra el fichero vepalla.txt en la carpeta actual.\n", stderr);
        return 1;
    }
    herramientas::PasoVepalla p;
    std::string error;
    if (!herramientas::LeeVepalla(f, p, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    f.close();

    // Every array argument is an address, even for a block without rows.
    for (auto* m : {&p.NODOS, &p.HIDR_REG, &p.LOS_TUBOS, &p.LAS_BOMBAS, &p.LAS_VALVULAS, &p.BALSAS, &p.PSING})
        if (m->empty()) m->push_back(0.0f);

    // The step has no drip laterals; its status is written, not judged.
    solver::DRALIV(&p.INCT, &p.NUMBALSAS, p.PARAM_A.data(), p.PARAM_B.data(), p.NODOS.data(),
                   p.HIDR_REG.data(), p.LOS_TUBOS.data(), p.LAS_BOMBAS.data(), p.LAS_VALVULAS.data(),
                   p.BALSAS.data(), p.PSING.data(), &p.TIEMPO, &p.ITERACIONES, &p.MS, &p.INFMS);

    std::ostringstream os;
    herramientas::EscribeVenpaca(os, p);
    if (!herramientas::EscribeFicheroSeguro("venpaca.txt", os.str())) {
        std::fputs("No se pudo escribir el fichero venpaca.txt.\n", stderr);
        return 1;
    }
    std::printf("Paso repetido: MS = %d, INFMS = %d. Resultados en venpaca.txt.\n", static_cast<int>(p.MS),
                static_cast<int>(p.INFMS));
    return 0;
}

} // namespace

int main() {
    try {
        return Repite();
    } catch (const std::bad_alloc&) {
        std::fputs("Memoria insuficiente para repetir el paso de vepalla.txt.\n", stderr);
    } catch (...) {
        std::fputs("Error inesperado al repetir el paso de vepalla.txt.\n", stderr);
    }
    return 1;
}
