/*
 * An application-wide event filter starts one single-shot timer whenever a window is hidden, and
 * its timeout calls Devuelve. A further hide during the wait restarts it, so a burst of closings
 * ends in one call.
 */
#include "DevuelveMemoria.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ombrex {

DevuelveMemoria::DevuelveMemoria(QObject* padre) : QObject(padre) {
    Devuelve = [] {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    };
    espera_.setSingleShot(true);
    espera_.setInterval(Espera);
    connect(&espera_, &QTimer::timeout, this, [this] {
        if (Devuelve) Devuelve();
    });
}

bool DevuelveMemoria::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Hide && objeto->isWidgetType()) {
        // Windows, tool windows and dialogs only: menus, lists and tips come
        // and go all the time.
        const auto* w = static_cast<QWidget*>(objeto);
        const Qt::WindowType tipo = w->windowType();
        if (w->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip) espera_.start();
    }
    // False lets the event go on to its receiver.
    return false;
}

DevuelveMemoria& InstalaDevuelveMemoria() {
    // Goes null if qApp deletes the object, so no dangling reference is returned.
    static QPointer<DevuelveMemoria> d;
    if (!d) {
        d = new DevuelveMemoria(qApp);
        qApp->installEventFilter(d);
    }
    return *d;
}

} // namespace ombrex
