#pragma once
// An extended-period run started from the shown run dialog as the user starts
// it: every item open over `n` intervals (5 unless said), each step through
// the stand-in solver (`paso` says how it moves the ponds).
#include "EvolucionForm.h"
#include "EvolucionPrueba.h"
#include "PatronApertura.h"

#include <QPushButton>

namespace ombrex::prueba {

inline void Intervalos(EvoluForm* f, int n, const PasoFalso& paso = {}) {
    DialogoEvolucion& ev = evolu();
    ev.Op1 = false;
    ev.Op2 = true;
    ev.CambiaDeslizador(n, false);
    patrones().PatronApertura.Dimensiona(Patron::NumItems(), n);
    for (int i = 1; i <= Patron::NumItems(); ++i)
        for (int j = 1; j <= n; ++j)
            patrones().PatronApertura(i, j) = 1;
    patrones().PatronAperturaAnterior = patrones().PatronApertura;
    patrones().Existe = true;
    f->Muestra();
    Falso() = paso;
    draliv::SustituyeDraliv(&DralivFalso);
    f->Star->click();
    draliv::SustituyeDraliv(nullptr);
}

inline void CincoIntervalos(EvoluForm* f) {
    Intervalos(f, 5);
}

} // namespace ombrex::prueba
