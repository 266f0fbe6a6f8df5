#pragma once
// Small pieces the element forms share: plain-text labels, buttons, the
// help page, and showing a form modally at the centre of its parent.
#include "DialogosElementos.h"

#include <QString>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ombrex::dialogos::piezas {

QString Q(const std::string& s);
// A label shown as written (no rich text), with the control it names.
QLabel* Etiqueta(const QString& t, QWidget* padre, QWidget* compa = nullptr);
void PonTexto(QLabel* l, const std::string& t);
// A box's text into its line edit. The box holds what was typed trimmed; an
// edit whose text differs from it only by blanks at the ends is left as it
// is, so a space typed at the end stays and the next word can follow it.
void PonTextoCaja(QLineEdit* e, const std::string& t);
void Centra(QWidget* w);
// The help page at a topic number; a missing page is told.
void AbreAyuda(int tema);
// A push button that is not the default on Enter unless made so.
QPushButton* Boton(const QString& t, QWidget* padre, const char* nombre);
// The form loaded, sized, placed (by default centred on its owner) and shown modally.
void MuestraModal(FormaElemento* d, void (*coloca)(QWidget*) = Centra);

} // namespace ombrex::dialogos::piezas
