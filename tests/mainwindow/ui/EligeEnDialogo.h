#pragma once
// A file chosen in Qt's own file dialog as a user typing its name would.
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace ombrex::prueba {

// selectFile leaves the name box alone while it has the keyboard, and
// whether it has it yet when a test gets to the dialog depends on how soon
// the window came up: on a loaded machine the box kept its old name, the
// dialog stayed open on "Aceptar" and the test waited for ever. So the name
// is also put in the box, where the dialog reads it.
inline void EligeEnDialogo(QFileDialog* d, const QString& ruta) {
    d->selectFile(ruta);
    if (auto* nombre = d->findChild<QLineEdit*>("fileNameEdit")) nombre->setText(ruta);
}

} // namespace ombrex::prueba
