#pragma once
// The review of the Clément line flows that the sizing offers once it has
// computed them: a question, then the dialog that edits
// dimensionado().LineasClement. The dialog is a window: the window code sets
// the hook; unset, a Yes changes nothing.
#include <functional>

namespace ombrex {

struct EnganchesClement {
    std::function<void()> MuestraCaudalesClement; // Vandrel120QClement, modal
};
EnganchesClement& GanchosClement();

namespace KORBA {
// "¿Desea revisar los caudales de línea asignados mediante Clèment?" (Yes/No):
// on Yes the normal pointer while the dialog is open, the busy one after.
void PreguntaRevisarCaudalesClement();
} // namespace KORBA

} // namespace ombrex
