#include "TecladoMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QWidget>

namespace ombrex {

namespace {

// The key of an item's underlined letter (Qt::Key_A for "&Archivo"), or 0.
int Letra(const QAction* a) {
    const QKeySequence s = QKeySequence::mnemonic(a->text());
    return s.isEmpty() ? 0 : s[0].key();
}

} // namespace

TecladoMenus::TecladoMenus(QMainWindow* principal) : QObject(principal), principal_(principal) {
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
    switch (e->type()) {
    case QEvent::Shortcut:
        if (LetraPrincipalFuera(o, static_cast<QShortcutEvent*>(e))) return true;
        break;
    case QEvent::WindowActivate:
        if (o == principal_) DevuelveLetras();
        break;
    case QEvent::KeyPress:
        if (LetraPrincipalSinDueno(o, static_cast<QKeyEvent*>(e))) return true;
        if (auto* m = qobject_cast<QMenu*>(o))
            if (LetraCompartida(m, static_cast<QKeyEvent*>(e))) return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

// Qt keeps a window's shortcuts working while a tool window of it is active,
// the menu bar's letters among them; where both windows use a letter, the
// two take turns at each press. A letter of the main bar that reaches it
// while another window is active is switched off until the main window is
// active again, and the key goes once more to the window the user is in, so
// that its own letter (if it has one) acts at this very press.
bool TecladoMenus::LetraPrincipalFuera(QObject* o, QShortcutEvent* e) {
    QMenuBar* barra = principal_->menuBar();
    if (o != barra) return false;
    QWidget* activa = QApplication::activeWindow();
    if (!activa || activa == principal_ || QApplication::activePopupWidget()) return false;
    if (barra_ != barra) DevuelveLetras();
    barra_ = barra;
    const int id = e->shortcutId();
    if (apagadas_.contains(id)) return true;
    barra->setShortcutEnabled(id, false);
    apagadas_.append(id);
    if (e->key().isEmpty()) return true;
    const QKeyCombination tecla = e->key()[0];
    QWidget* destino = QApplication::focusWidget();
    if (!destino || destino->window() != activa) destino = activa;
    // Sent, not posted: the letter acts before this press is over, as the
    // user's key would. Qt's shortcut map allows this re-entry. Only a
    // shortcut of that window (a menu or a button of its own) takes it; in a
    // window without the letter it is dropped (LetraPrincipalSinDueno).
    QKeyEvent otra(QEvent::KeyPress, tecla.key(), tecla.keyboardModifiers(),
                   QString(QChar(tecla.key())).toLower());
    QCoreApplication::sendEvent(destino, &otra);
    return true;
}

// Alt and a letter of the main bar that reaches a widget of another window
// of the program was taken by no shortcut of that window: the window does
// not own the letter. It is dropped there, not typed: a list or a box would
// take it for a letter typed into it.
bool TecladoMenus::LetraPrincipalSinDueno(QObject* o, QKeyEvent* e) const {
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || !o->isWidgetType()) return false;
    QWidget* activa = QApplication::activeWindow();
    if (!activa || activa == principal_ || QApplication::activePopupWidget()) return false;
    if (static_cast<QWidget*>(o)->window() == principal_) return false;
    for (const QAction* a : principal_->menuBar()->actions())
        if (a->isVisible() && Letra(a) == e->key()) return true;
    return false;
}

void TecladoMenus::DevuelveLetras() {
    if (barra_)
        for (int id : apagadas_)
            barra_->setShortcutEnabled(id, true);
    apagadas_.clear();
}

} // namespace ombrex
