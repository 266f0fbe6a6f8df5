#pragma once
// The sizing wizard's windows: "&Predimensionado Kelvora..." shows the
// introduction page, not modally; from there the pages of the run follow one
// another, each modal (PaginasAsistente.h holds their behaviour).
#include "PaginasAsistente.h"

#include <functional>

class QWidget;

namespace ombrex::asistente {

class FormaPagina;

// The forms over paginas(), built and filled but not shown (the run shows
// them; tests look at them).
FormaPagina* CreaPagina(Pagina p, QWidget* padre);
FormaPagina* Expor(QWidget* padre);
FormaPagina* Notas(FormNotas& f, QWidget* padre);

// The main window's "&Predimensionado Kelvora...": a run starts.
// `valoresEnElementos`: whether the tool-bar button "vve" is down (the map is
// redrawn at the end of a run when it is).
void Predimensionado(QWidget* padre, std::function<bool()> valoresEnElementos);

// Sets the wizard's hooks to these windows (pages, file dialogs), with
// `padre` as their parent; Predimensionado does it too.
void InstalaVentanasAsistente(QWidget* padre);

// Opens the selective supply guarantee dialog ("&Selectiva..."); does
// nothing until that dialog is installed.
extern std::function<void()> LlamaSelectiva;

} // namespace ombrex::asistente
