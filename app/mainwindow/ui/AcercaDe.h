#pragma once
// The Help menu's windows beside the information window: "Acerca de
// OMBREX..." (also the splash of start-up) and the credits. From the menu the
// chain is about -> information -> credits; at start-up it stops after the
// information window.
#include "Ventanas.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ombrex::dialogos {

class AcercaForm : public QDialog {
  public:
    explicit AcercaForm(QWidget* padre);
    // The splash: "Continuar" hidden, the status label showing `estado`,
    // shown modeless and painted at once.
    void Presentacion(const QString& estado);
    QLabel* Estado = nullptr;
    QPushButton* seguir = nullptr;
};

// "Acerca de OMBREX...": the about window of the main window `principal`,
// made once and only hidden after; its "Continuar" goes on to the
// information window and from there to the credits.
void AcercaDesdeMenu(QWidget* principal);
// "Creditos", modeless; "Aceptar" hides it.
void Creditos(QWidget* padre);
// A read-only text window of the Help menu ("infor", "notas"): modeless, made
// once (by its object name `nombre`) and only hidden by its one button after.
// Shown again, it takes the new text and comes forward as the window the
// user works in; a hidden one is centred first.
QDialog* VentanaTexto(QWidget* padre, const char* nombre, const QString& titulo, const QString& texto,
                      const char* boton = "Aceptar");

// Places a window a little above the centre of its screen.
using VENTANA::CentraVentana;

} // namespace ombrex::dialogos
