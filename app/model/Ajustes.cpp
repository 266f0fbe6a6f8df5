/*
 * Holds the one program-wide settings object and passes reloads to the installed source.
 */
#include "Ajustes.h"

namespace ombrex {
namespace {
FuenteAjustes* fuente = nullptr;
}

Ajustes& ajustes() {
    static Ajustes a;
    return a;
}

FuenteAjustes* EstableceFuenteAjustes(FuenteAjustes* f) {
    FuenteAjustes* previa = fuente;
    fuente = f;
    return previa;
}

bool CargaPreferencias() {
    // Having no source counts as success, so callers see no failure.
    return fuente ? fuente->CargaPreferencias(ajustes()) : true;
}

bool CargaParametrosCalculo() {
    return fuente ? fuente->CargaParametrosCalculo(ajustes()) : true;
}

} // namespace ombrex
