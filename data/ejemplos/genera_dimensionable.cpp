// Writes the sizable example network with the program's own network writer.
//   genera_dimensionable <ombrex.ini> <salida.red>
#include "RedDimensionable.h"
#include "ficheros.h"
#include "ficheros_red.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: genera_dimensionable ombrex.ini salida.red\n");
        return 2;
    }
    using namespace ombrex;
    if (!ficheros::LeeFicheroInicializacion(argv[1])) return 1;
    Red& r = red();
    ficheros::VaciaParaLectura(r);
    ejemplo::ConstruyeRedDimensionable(r);
    return ficheros::GuardaRed(argv[2], r) ? 0 : 1;
}
