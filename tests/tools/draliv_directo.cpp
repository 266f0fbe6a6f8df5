// Test helper: runs the step of "vepalla.txt" through the shared library
// draliv (its path is the only argument), in a process of its own, and writes
// "venpaca_directo.txt" in the format of the replay's results.
#include "vepalla.h"

#include <cstdio>
#include <dlfcn.h>
#include <fstream>
#include <sstream>

using FnDraliv = void (*)(float*, std::int32_t*, std::int32_t*, float*, float*, float*, float*, float*,
                          float*, float*, float*, std::int32_t*, std::int32_t*, std::int32_t*, std::int32_t*);

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    void* h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const auto draliv = reinterpret_cast<FnDraliv>(dlsym(h, "draliv"));
    if (draliv == nullptr) return 2;
    std::ifstream f("vepalla.txt", std::ios::binary);
    herramientas::PasoVepalla p;
    std::string error;
    if (!herramientas::LeeVepalla(f, p, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (auto* m : {&p.NODOS, &p.HIDR_REG, &p.LOS_TUBOS, &p.LAS_BOMBAS, &p.LAS_VALVULAS, &p.BALSAS, &p.PSING})
        if (m->empty()) m->push_back(0.0f);
    draliv(&p.INCT, &p.NUMBALSAS, p.PARAM_A.data(), p.PARAM_B.data(), p.NODOS.data(), p.HIDR_REG.data(),
           p.LOS_TUBOS.data(), p.LAS_BOMBAS.data(), p.LAS_VALVULAS.data(), p.BALSAS.data(), p.PSING.data(),
           &p.TIEMPO, &p.ITERACIONES, &p.MS, &p.INFMS);
    std::ostringstream os;
    herramientas::EscribeVenpaca(os, p);
    return herramientas::EscribeFicheroSeguro("venpaca_directo.txt", os.str()) ? 0 : 1;
}
