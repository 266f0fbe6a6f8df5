#pragma once
// Window routines every form of the program shares.
#include <QFileDialog>
#include <QString>

class QWidget;

namespace ombrex::VENTANA {

// Places a window before it is shown: centred across the screen and a little
// above its middle (at 0,85 of its height), then moved, and if need be made
// smaller, so that the whole frame lies in the screen's available area (task
// bars and panels left uncovered). A maximised window is left as it is.
void CentraVentana(QWidget* w);

// The save dialog of every command that writes a file: `filtros` in Qt's
// form ("Texto (*.txt);;Todos (*.*)"). A name typed without an extension
// takes the extension of the type chosen in the dialog. Cancelled: empty.
// The commands ask their own question before replacing a file.
QString NombreGuardar(QWidget* padre, const QString& titulo, const QString& inicio, const QString& filtros,
                      QString* tipoElegido = nullptr,
                      QFileDialog::Options opciones = QFileDialog::DontConfirmOverwrite);

} // namespace ombrex::VENTANA
