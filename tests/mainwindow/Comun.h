#pragma once
// What the main-window tests share: the application object, a private work
// folder per test, and the model read from the example network.
#include "Carpetas.h"
#include "ficheros.h"

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace ombrex::prueba {

inline QApplication& App() {
    static int argc = 1;
    static char nombre[] = "test_mainwindow";
    static char* argv[] = {nombre, nullptr};
    if (!QApplication::instance()) {
        // The program insists on a decimal comma; Qt reads the locale when
        // the application starts.
        setenv("LC_NUMERIC", "es_ES.UTF-8", 1);
        unsetenv("LC_ALL");
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

// A fresh folder below the test's working folder.
inline std::filesystem::path CarpetaNueva(const std::string& nombre) {
    const auto p = std::filesystem::current_path() / nombre;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

inline std::string Ejemplo() {
    return OMBREX_EJEMPLO_RED;
}

// Pixels of a picture in exactly one colour.
inline int PixelesDeColor(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) | 0xFF000000u) == c) ++n;
    return n;
}

} // namespace ombrex::prueba
