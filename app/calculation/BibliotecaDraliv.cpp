#include "BibliotecaDraliv.h"

#include "CargaBiblioteca.h"
#include "Carpetas.h"

namespace ombrex::draliv {

namespace {

struct Biblioteca {
    const char* fichero; // in the library folder
    const char* simbolo;
    const char* nombre; // as the messages say it: "la biblioteca " + nombre
    void* manejador = nullptr;
    FuncionPaso entrada = nullptr;
    FuncionPaso sustituta = nullptr;

    FuncionPaso Entrada(std::string* error) {
        if (sustituta) return sustituta;
        // A failed load leaves this null, so the next call tries again.
        if (!entrada)
            entrada = reinterpret_cast<FuncionPaso>(
                CargaSimbolo(manejador, carpetas::Bibliotecas() / fichero, simbolo, nombre, error));
        return entrada;
    }
    void Descarga() {
        entrada = nullptr;
        DescargaBiblioteca(manejador);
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
