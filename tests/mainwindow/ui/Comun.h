#pragma once
// What the main-window tests share: the application object, a private work
// folder per test, the example network, and typing and choosing in a form as
// the user does.
#include "AplicacionQt.h"
#include "Carpetas.h"
#include "ficheros.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ombrex::prueba {

inline QApplication& App() {
    if (!QApplication::instance()) {
        // The program insists on a decimal comma; Qt reads the locale when
        // the application starts.
        setenv("LC_NUMERIC", "es_ES.UTF-8", 1);
        unsetenv("LC_ALL");
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    return AplicacionQt();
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

// A fresh folder holding a copy of the example, the program's work and user
// data folders pointed into it: ctest runs the tests side by side.
inline std::filesystem::path CarpetaConEjemplo(const std::string& nombre) {
    const auto carpeta = CarpetaNueva(nombre);
    setenv("OMBREX_WORK_DIR", (carpeta / "trabajo").c_str(), 1);
    setenv("XDG_DATA_HOME", (carpeta / "datos").c_str(), 1);
    std::filesystem::copy_file(Ejemplo(), carpeta / "ejemplo.red");
    return carpeta;
}

// Text typed into a box, as the box tells its dialog.
inline void Escribe(QLineEdit* e, const QString& t) {
    e->setText(t);
    emit e->textEdited(t);
}

// An entry chosen from a list by its text.
inline void Elige(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// Runs `f` once the window named `nombre` (or of the class `nombre`, for
// Qt's own dialogs) is the modal window shown and `listo` agrees, polling
// the event loop.
inline void Cuando(
    const QString& nombre, std::function<void(QWidget*)> f,
    std::function<bool(QWidget*)> listo = [](QWidget*) { return true; }) {
    auto* t = new QTimer;
    t->setInterval(5);
    // The window comes when the program gets to it, which on a loaded
    // machine can take long: the limit only keeps a missing window from
    // hanging the suite.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    QObject::connect(t, &QTimer::timeout, [t, nombre, f, listo, limite] {
        QWidget* w = QApplication::activeModalWidget();
        if (std::chrono::steady_clock::now() > limite) {
            // Never hang the suite: close whatever is open.
            t->deleteLater();
            t->stop();
            ADD_FAILURE() << "no window " << nombre.toStdString();
            if (w) w->close();
            return;
        }
        if (!w || (w->objectName() != nombre && !w->inherits(nombre.toLatin1().constData())) ||
            !w->isVisible() || !listo(w))
            return;
        t->stop();
        t->deleteLater();
        f(w);
    });
    t->start();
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
