#pragma once
// The Vandrel windows: the target choice and presentation, the options page
// and its dialogs, the selective guarantee and the Clément flows review.
// Each is a thin form over its struct (DialogosVandrel.h).
class QWidget;

namespace ombrex::vandrel {

// Sets the hooks that open these windows: the target choice, the options
// page, "&Selectiva..." of ConfiKel, the Clément review, the presentation and
// the first wizard page. Once, when the main window is built.
void InstalaVentanas(QWidget* padre);

// Vandrel10Selecciona, modal (after the wizard was loaded).
void MuestraSeleccion(QWidget* padre);
// Vandrel60Opciones, modal: returns when "&Siguiente >" or "&Cancelar" closed it.
void MuestraOpciones(QWidget* padre);

} // namespace ombrex::vandrel
