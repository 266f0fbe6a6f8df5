#pragma once
// What the form tests share: the application object, a named child of a
// form, and typing and choosing in a form as the user does.
#include "AplicacionQt.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace ombrex::prueba {

inline QApplication& App() {
    return AplicacionQt();
}

template <class W> W* Hijo(QWidget* d, const char* nombre) {
    W* w = d->findChild<W*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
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

} // namespace ombrex::prueba
