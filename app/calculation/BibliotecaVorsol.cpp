#include "BibliotecaVorsol.h"

#include "Carpetas.h"

#include <dlfcn.h>

namespace ombrex::vorsol16 {

namespace {
void* manejador = nullptr;
FuncionVorsol entrada = nullptr;
} // namespace

std::filesystem::path Ruta() {
    return carpetas::Bibliotecas() / "libvorsol16.so";
}

FuncionVorsol Vorsol(std::string* error) {
    if (entrada) return entrada;
    const std::filesystem::path ruta = Ruta();
    if (!manejador) {
        manejador = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!manejador) {
            if (error) {
                const char* e = dlerror();
                *error = "No se pudo cargar la biblioteca de cálculo vorsol16 (" + ruta.string() + ")";
                if (e) *error += ":\n" + std::string(e);
            }
            return nullptr;
        }
    }
    dlerror();
    void* simbolo = dlsym(manejador, "vorsol");
    if (!simbolo) {
        if (error)
            *error = "La biblioteca de cálculo vorsol16 (" + ruta.string() + ") no contiene la rutina vorsol";
        dlclose(manejador);
        manejador = nullptr;
        return nullptr;
    }
    entrada = reinterpret_cast<FuncionVorsol>(simbolo);
    return entrada;
}

void Descarga() {
    entrada = nullptr;
    if (manejador) dlclose(manejador);
    manejador = nullptr;
}

} // namespace ombrex::vorsol16
