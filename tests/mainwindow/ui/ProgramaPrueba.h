#pragma once
// The program started as a user starts it, on a copy of the example network
// in a fresh folder with its own work and data folders.
#include "Arranque.h"
#include "Comun.h"
#include "UiGuion.h"
#include "VentanaPrincipal.h"

#include <gtest/gtest.h>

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

    // Closes the network in the window (not saving it) and opens `ruta` with
    // the open command, as the user does; what was said so far is forgotten.
    void AbreConElMenu(const std::filesystem::path& ruta) {
        VentanaPrincipal& v = Ventana();
        ui.respuestas = {Respuesta::No};
        ASSERT_TRUE(v.comandos.CierraRed());
        v.comandos.enlaces.DialogoAbrir = [ruta](const DialogoFichero&) { return ruta.string(); };
        ASSERT_TRUE(v.comandos.AbreRed()) << ui.Ultimo();
        ui.dichos.clear();
        ui.respuestas.clear();
    }

    std::filesystem::path carpeta;
    UiGuion ui;
    arranque::Programa p;
    bool iniciado = false;
};

} // namespace ombrex::prueba
