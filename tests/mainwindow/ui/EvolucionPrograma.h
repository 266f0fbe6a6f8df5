#pragma once
// An extended-period run started from the shown run dialog as the user starts
// it: every item open over 5 intervals, each step through the stand-in solver.
#include "EvolucionForm.h"
#include "EvolucionPrueba.h"
#include "PatronApertura.h"

#include <QPushButton>

namespace ombrex::prueba {

inline void CincoIntervalos(EvoluForm* f) {
    DialogoEvolucion& ev = evolu();
    ev.Op1 = false;
    ev.Op2 = true;
    ev.CambiaDeslizador(5, false);
    patrones().PatronApertura.Dimensiona(Patron::NumItems(), 5);
    for (int i = 1; i <= Patron::NumItems(); ++i)
        for (int j = 1; j <= 5; ++j)
            patrones().PatronApertura(i, j) = 1;
    patrones().PatronAperturaAnterior = patrones().PatronApertura;
    patrones().Existe = true;
    f->Muestra();
    Falso() = PasoFalso{};
    draliv::SustituyeDraliv(&DralivFalso);
    f->Star->click();
    draliv::SustituyeDraliv(nullptr);
}

} // namespace ombrex::prueba
