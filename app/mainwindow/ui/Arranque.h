#pragma once
// Start-up of the program (VENTANA.Main and the main window's load) and its
// shut-down, apart from main() so that tests can start the program in-process.
#include "Instancia.h"
#include "VentanaPrincipal.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace ombrex::arranque {

struct Programa {
    BloqueoInstancia bloqueo;
    std::unique_ptr<VentanaPrincipal> ventana;
    // Start-up steps that touch the user's system (file-type registration);
    // tests turn them off.
    bool registrarTipo = true;
    bool mostrar = true;
    // Each step of the splash, once it is painted (tests look at it here).
    std::function<void(QWidget& presentacion)> AlPresentar;
};

// Runs the start-up. Answers -1 when the program goes on to its event loop
// (p.ventana shown, the network of the command line open), or the exit code
// when it must end now (decimal separator, second instance, initialisation file).
int Inicia(Programa& p, const QStringList& argumentos);

// Loads Qt's Spanish translations (qtbase_es) for Qt's own dialogs and
// buttons; false when they are not installed (Qt then speaks English).
bool InstalaTraduccionQt();

// The regional-settings test as Qt reports the process's numeric locale.
bool SeparadorDecimalEsComa();

} // namespace ombrex::arranque
