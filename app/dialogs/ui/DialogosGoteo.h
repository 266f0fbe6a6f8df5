#pragma once
// Thin Qt forms of the drip-lateral dialog ("Consumo en Ruta") and of its
// stretch editor, over their controllers (VentanaGoteo.h). Created once under
// the main window, then only hidden.
class QWidget;

namespace ombrex::dialogos {

// Creates both forms (once) and hands the controllers their showing hooks.
void ConectaDialogosGoteo(QWidget* padre);
// The stretch editor's pipe and emitter makers, refilled when a network is
// created, opened or imported.
void RellenaListasGoteo();

} // namespace ombrex::dialogos
