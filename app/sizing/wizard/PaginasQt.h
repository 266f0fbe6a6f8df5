#pragma once
// The sizing wizard's windows: "&Predimensionado Kelvora..." shows the
// introduction page, not modally; from there the pages of the run follow one
// another, each modal (PaginasAsistente.h holds their behaviour).
#include <functional>

class QWidget;

namespace ombrex::asistente {

// The main window's "&Predimensionado Kelvora...": a run starts.
// `valoresEnElementos`: whether the tool-bar button "vve" is down (the map is
// redrawn at the end of a run when it is).
void Predimensionado(QWidget* padre, std::function<bool()> valoresEnElementos);

// Opens the selective supply guarantee dialog ("&Selectiva..."); does
// nothing until that dialog is installed.
extern std::function<void()> LlamaSelectiva;

} // namespace ombrex::asistente
