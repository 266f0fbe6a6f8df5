#include "TecladoMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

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
    case QEvent::ShortcutOverride:
        ApagaLetrasPrincipal(static_cast<QKeyEvent*>(e));
        break;
    case QEvent::Shortcut:
        EnciendeLetrasPrincipal();
        break;
    case QEvent::KeyPress:
        EnciendeLetrasPrincipal();
        if (auto* m = qobject_cast<QMenu*>(o))
            if (LetraCompartida(m, static_cast<QKeyEvent*>(e))) return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(o, e);
}

// Qt lets a tool window's parent keep its window shortcuts while the tool
// window is active, the menu bar's letters among them; where both windows
// use a letter, the two would take turns. The main window's bar is taken out
// of the match for this one key press only (its look is not touched), and
// put back as soon as the press has found its shortcut or its widget.
void TecladoMenus::ApagaLetrasPrincipal(QKeyEvent* e) {
    const Qt::KeyboardModifiers mod = e->modifiers();
    if (!(mod & Qt::AltModifier) || (mod & (Qt::ControlModifier | Qt::MetaModifier))) return;
    QWidget* activa = QApplication::activeWindow();
    if (!activa || activa == principal_ || QApplication::activePopupWidget()) return;
    QMenuBar* barra = principal_->menuBar();
    if (!barra || !barra->isEnabled()) return;
    bool suya = false;
    for (const QAction* a : barra->actions())
        suya = suya || (a->isVisible() && Letra(a) == e->key());
    if (!suya) return;
    EnciendeLetrasPrincipal();
    barra->setAttribute(Qt::WA_Disabled, true);
    apagada_ = barra;
    // Should neither a shortcut nor the key press follow, the bar comes back
    // with the next turn of the event loop.
    QMetaObject::invokeMethod(this, [this] { EnciendeLetrasPrincipal(); }, Qt::QueuedConnection);
}

void TecladoMenus::EnciendeLetrasPrincipal() {
    if (!apagada_) return;
    apagada_->setAttribute(Qt::WA_Disabled, false);
    apagada_ = nullptr;
}

} // namespace ombrex
