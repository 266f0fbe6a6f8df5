#pragma once
// A digitisation file brought in as the user brings it: "Abrir
// &Digitalización...", the file chosen in the open dialog, the options
// dialog and the scale dialog accepted as they come.
#include "EligeEnDialogo.h"
#include "Comun.h"
#include "VentanaPrincipal.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <filesystem>

namespace ombrex::prueba {

inline void AceptaConBoton(QWidget* w) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == "Aceptar") return b->click();
    ADD_FAILURE() << "no Aceptar in " << w->windowTitle().toStdString();
    w->close();
}

inline void Digitaliza(VentanaPrincipal& v, const std::filesystem::path& fichero) {
    Cuando("QFileDialog", [fichero](QWidget* w) {
        auto* d = static_cast<QFileDialog*>(w);
        EligeEnDialogo(d, QString::fromStdString(fichero.string()));
        static_cast<QDialog*>(d)->accept();
    });
    Cuando("digita", AceptaConBoton);
    Cuando("escala", AceptaConBoton);
    v.Accion("M1OpenInput")->trigger();
}

} // namespace ombrex::prueba
