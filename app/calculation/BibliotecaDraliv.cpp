#include "BibliotecaDraliv.h"

#include "Carpetas.h"

#include <dlfcn.h>

namespace ombrex::draliv {

namespace {

struct Biblioteca {
    const char* fichero; // in the library folder
    const char* simbolo;
    const char* nombre; // as the messages say it
    void* manejador = nullptr;
    FuncionPaso entrada = nullptr;
    FuncionPaso sustituta = nullptr;

    FuncionPaso Entrada(std::string* error) {
        if (sustituta) return sustituta;
        if (entrada) return entrada;
        const auto ruta = carpetas::Bibliotecas() / fichero;
        if (!manejador) manejador = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!manejador) {
            if (error) {
                const char* e = dlerror();
                *error =
                    std::string("No se pudo cargar la biblioteca ") + nombre + " (" + ruta.string() + ")";
                if (e) *error += ":\n" + std::string(e);
            }
            return nullptr;
        }
        dlerror();
        void* s = dlsym(manejador, simbolo);
        if (!s) {
            if (error)
                *error = std::string("La biblioteca ") + nombre + " (" + ruta.string() +
                         ") no contiene la rutina " + simbolo;
            dlclose(manejador);
            manejador = nullptr;
            return nullptr;
        }
        entrada = reinterpret_cast<FuncionPaso>(s);
        return entrada;
    }
    void Descarga() {
        entrada = nullptr;
        if (manejador) dlclose(manejador);
        manejador = nullptr;
    }
};

Biblioteca& Paso() {
    static Biblioteca b{"libdraliv.so", "draliv", "de cálculo draliv"};
    return b;
}
Biblioteca& Volcado() {
    static Biblioteca b{"libmirvatel.so", "mirvatel", "mirvatel"};
    return b;
}

} // namespace

FuncionPaso Draliv(std::string* error) {
    return Paso().Entrada(error);
}
FuncionPaso Mirvatel(std::string* error) {
    return Volcado().Entrada(error);
}
void SustituyeDraliv(FuncionPaso f) {
    Paso().sustituta = f;
}
void SustituyeMirvatel(FuncionPaso f) {
    Volcado().sustituta = f;
}
void Descarga() {
    Paso().Descarga();
    Volcado().Descarga();
}

} // namespace ombrex::draliv
