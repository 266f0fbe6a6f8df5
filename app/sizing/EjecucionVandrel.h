#pragma once
// The built-in Vandrel sizing run: the entry from the main window, the stages
// (input file, reading, treatment, predimensioning, report and pipes into the
// network) stopped by ExportacionAbortada between them, and the end of a run.
namespace ombrex::Vandrel {

// "Di&mensionar Red" and the tool-bar button "dimensionar": loads the wizard
// and shows the target choice.
void AbreDimensionado();
// The run, from the accept of the wizard's materials page in Vandrel mode.
void EjecutaDimensionado();
// Clément mode: a known-consumption node or hydrant of opening probability 0
// stops the run with a message.
void CompruebaProbabilidades();
// Redraw when element values are shown, wizard reloaded, engine tables emptied.
void FinalizaDimensionado();

} // namespace ombrex::Vandrel
