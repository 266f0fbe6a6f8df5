#include "TecladoMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>

namespace ombrex {

namespace {

// The key of an item's underlined letter (Qt::Key_A for "&Archivo"), or 0.
int Letra(const QAction* a) {
    const QKeySequence s = QKeySequence::mnemonic(a->text());
    return s.isEmpty() ? 0 : s[0].key();
}

} // namespace

TecladoMenus::TecladoMenus(QMainWindow* principal) : QObject(principal) {
    qApp->installEventFilter(this);
}

bool TecladoMenus::LetraCompartida(QMenu* m, QKeyEvent* e) {
    // The letters a menu answers to: typed alone, with Alt or with Shift.
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;
    if (mod != Qt::NoModifier && mod != Qt::AltModifier && mod != Qt::ShiftModifier) return false;
    if (e->text().size() != 1) return false;
    const int tecla = e->text().at(0).toUpper().unicode();
    QList<QAction*> suyas;
    for (QAction* a : m->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() && Letra(a) == tecla) suyas.append(a);
    if (suyas.size() < 2) return false;
    // The next of them after the highlighted one, round to the first.
    QAction* destino = suyas.at((suyas.indexOf(m->activeAction()) + 1) % suyas.size());
    // Moved as the arrow keys move it, which opens no submenu and closes the
    // one left open.
    const int pasos = static_cast<int>(m->actions().size());
    for (int n = 0; n < pasos && m->activeAction() != destino; ++n) {
        QKeyEvent abajo(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(m, &abajo);
    }
    return true;
}

bool TecladoMenus::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress)
        if (auto* m = qobject_cast<QMenu*>(o))
            if (LetraCompartida(m, static_cast<QKeyEvent*>(e))) return true;
    return QObject::eventFilter(o, e);
}

} // namespace ombrex
