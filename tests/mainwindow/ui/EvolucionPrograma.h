#pragma once
// An extended-period run started from the shown run dialog as the user starts
// it: every item open over `n` intervals (5 unless said), each step through
// the stand-in solver (`paso` says how it moves the ponds).
#include "CriticosForm.h"
#include "EvolucionForm.h"
#include "EvolucionPrueba.h"
#include "PatronApertura.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ombrex::prueba {

// Every item open over `n` intervals, the run dialog shown for it.
inline void PreparaIntervalos(EvoluForm* f, int n) {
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
}

inline void Intervalos(EvoluForm* f, int n, const PasoFalso& paso = {}) {
    PreparaIntervalos(f, n);
    Falso() = paso;
    draliv::SustituyeDraliv(&DralivFalso);
    // The stand-in's values keep no law: its instants are not judged.
    Autocomprobacion::Activa() = false;
    f->Star->click();
    Autocomprobacion::Activa() = true;
    draliv::SustituyeDraliv(nullptr);
}

// The same run through the program's own solver.
inline void IntervalosReales(EvoluForm* f, int n) {
    PreparaIntervalos(f, n);
    f->Star->click();
}

inline void CincoIntervalos(EvoluForm* f) {
    Intervalos(f, 5);
}

// The run dialog from the clock button and five intervals run: the state
// browser the run leaves shown, or null (said) when either is missing.
inline CriticosForm* NavegadorTrasCincoIntervalos(VentanaPrincipal& v) {
    v.Accion("tb:reloj")->trigger();
    auto* f = v.findChild<EvoluForm*>();
    EXPECT_TRUE(f && f->isVisible()) << "sin diálogo de evolución";
    if (!f || !f->isVisible()) return nullptr;
    CincoIntervalos(f);
    auto* c = v.findChild<CriticosForm*>();
    EXPECT_TRUE(c && c->isVisible()) << "sin navegador de estados";
    return c && c->isVisible() ? c : nullptr;
}

} // namespace ombrex::prueba
