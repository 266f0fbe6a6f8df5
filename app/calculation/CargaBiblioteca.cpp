/*
 * Loads a shared library on first use and keeps it in the caller's handle, so later calls go
 * straight to the symbol lookup.
 */
#include "CargaBiblioteca.h"

#include <dlfcn.h>

namespace ombrex {

void* CargaSimbolo(void*& manejador, const std::filesystem::path& ruta, const char* simbolo,
                   const std::string& nombre, std::string* error) {
    // RTLD_NOW resolves undefined functions here, so a missing one fails the load, not a later
    // call.
    if (!manejador) manejador = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!manejador) {
        if (error) {
            const char* e = dlerror();
            *error = "No se pudo cargar la biblioteca " + nombre + " (" + ruta.string() + ")";
            if (e) *error += ":\n" + std::string(e);
        }
        return nullptr;
    }
    dlerror();
    void* s = dlsym(manejador, simbolo);
    if (!s) {
        if (error)
            *error = "La biblioteca " + nombre + " (" + ruta.string() + ") no contiene la rutina " + simbolo;
        // Also closes a handle from an earlier call, so symbols already taken from it may dangle.
        DescargaBiblioteca(manejador);
    }
    return s;
}

void DescargaBiblioteca(void*& manejador) {
    if (manejador) dlclose(manejador);
    // Null makes a repeated call harmless and the next CargaSimbolo load again.
    manejador = nullptr;
}

} // namespace ombrex
