#pragma once
// The calculation options that are not settings: the menu check marks
// "Recalcular" and "Automático" and the preferences check box "Crear fichero
// de iteraciones", which is never stored. The calculation parameters proper
// (maxiter, tipoperdidas, presiondevapor, ...) are settings: ajustes().
#include "Ajustes.h"

namespace ombrex {

struct OpcionesCalculo {
    bool CrearFicheroIteraciones = false;
    bool Recalcular = false;
    bool Automatico = false;
};

// The program-wide options.
OpcionesCalculo& Opciones();

} // namespace ombrex
