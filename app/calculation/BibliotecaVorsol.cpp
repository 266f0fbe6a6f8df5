/*
 * Caches the solver's entry point beside the library handle; a failed load leaves the entry null,
 * so the next call tries again.
 */
#include "BibliotecaVorsol.h"

#include "CargaBiblioteca.h"
#include "Carpetas.h"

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
    entrada = reinterpret_cast<FuncionVorsol>(
        CargaSimbolo(manejador, Ruta(), "vorsol", "de cálculo vorsol16", error));
    return entrada;
}

void Descarga() {
    // Otherwise Vorsol would go on returning the old address.
    entrada = nullptr;
    DescargaBiblioteca(manejador);
}

} // namespace ombrex::vorsol16
