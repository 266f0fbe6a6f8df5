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

// The window the user works in: the program's modal window, else the one a
// file dialog, a print dialog or a message has just been given back to (until
// the user's next key or click, or another window the program brings up),
// else the program's active window; null when there is none. Right after such a
// dialog closes no window is active yet, or the window manager has handed
// the focus to the main window: the window that opened it is still the
// user's.
QWidget* VentanaDelUsuario();

// `w` opened a file dialog, a print dialog or a message that has just
// closed: it is active again, and the next message is its own.
void Devuelve(QWidget* w);

// The open dialog of every command that reads a file: `filtros` in Qt's form.
// Cancelled: empty. The window that opened it has the keyboard back after it.
QString NombreAbrir(QWidget* padre, const QString& titulo, const QString& inicio, const QString& filtros);

// The save dialog of every command that writes a file: `filtros` in Qt's
// form ("Texto (*.txt);;Todos (*.*)"). A name typed without an extension
// takes the extension of the type chosen in the dialog. Cancelled: empty.
// The commands ask their own question before replacing a file. The window
// that opened it has the keyboard back after it.
QString NombreGuardar(QWidget* padre, const QString& titulo, const QString& inicio, const QString& filtros,
                      QString* tipoElegido = nullptr,
                      QFileDialog::Options opciones = QFileDialog::DontConfirmOverwrite);

} // namespace ombrex::VENTANA
