#pragma once
// The program started as a user starts it, on a copy of the example network
// in a fresh folder with its own work and data folders.
#include "Arranque.h"
#include "Comun.h"
#include "UiGuion.h"

namespace ombrex::prueba {

struct ProgramaPrueba {
    explicit ProgramaPrueba(const std::string& nombre) {
        App();
        carpeta = CarpetaConEjemplo(nombre);
        const auto fichero = carpeta / "ejemplo.red";
        p.mostrar = true;
        iniciado = arranque::Inicia(p, {"ombrex", QString::fromStdString(fichero.string())}) == -1;
    }
    VentanaPrincipal& Ventana() { return *p.ventana; }

    std::filesystem::path carpeta;
    UiGuion ui;
    arranque::Programa p;
    bool iniciado = false;
};

} // namespace ombrex::prueba
