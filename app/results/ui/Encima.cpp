#include "Encima.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace ombrex {

void PonEncima(QWidget* w, bool si) {
    Qt::WindowFlags f = w->windowFlags();
    if (f.testFlag(Qt::WindowStaysOnTopHint) == si) return;
    f.setFlag(Qt::WindowStaysOnTopHint, si);
    w->overrideWindowFlags(f);
    if (QWindow* h = w->windowHandle()) h->setFlags(f);
}

CesionEncima::CesionEncima(QWidget* principal) : QObject(principal), principal_(principal) {}

bool CesionEncima::EsVentanaDelUsuario(const QWidget* w) const {
    const Qt::WindowType t = w->windowType();
    return (t == Qt::Window || t == Qt::Dialog) && !EstaEncima(w);
}

bool CesionEncima::EstaEncima(const QWidget* w) const {
    const Qt::WindowType t = w->windowType();
    return (t == Qt::Window || t == Qt::Dialog || t == Qt::Tool) &&
           w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void CesionEncima::Cede(QWidget* w) {
    PonEncima(w, false);
    if (!cedidas_.contains(w)) cedidas_.append(w);
}

bool CesionEncima::HayAbiertas() {
    abiertas_.removeIf([](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    return !abiertas_.isEmpty();
}

void CesionEncima::Restaura() {
    restauraPendiente_ = false;
    if (HayAbiertas()) return;
    for (const QPointer<QWidget>& w : cedidas_)
        if (w) PonEncima(w, true);
    cedidas_.clear();
}

void CesionEncima::RestauraLuego() {
    // Later, so that a window the closing one opens next (the viewer after
    // its file dialog) finds the others still below.
    if (restauraPendiente_) return;
    restauraPendiente_ = true;
    QTimer::singleShot(0, this, [this] { Restaura(); });
}

bool CesionEncima::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if ((t != QEvent::Show && t != QEvent::Hide) || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || w == principal_) return false;
    if (t == QEvent::Show) {
        if (EstaEncima(w)) {
            // Shown while the user's window is up: it waits below it.
            if (HayAbiertas()) Cede(w);
        } else if (EsVentanaDelUsuario(w)) {
            if (!abiertas_.contains(w)) {
                abiertas_.append(w);
                // Deleted without being hidden first, it goes all the same.
                connect(w, &QObject::destroyed, this, &CesionEncima::RestauraLuego, Qt::UniqueConnection);
            }
            for (QWidget* otra : QApplication::topLevelWidgets())
                if (otra != w && otra != principal_ && otra->isVisible() && EstaEncima(otra)) Cede(otra);
        }
    } else if (abiertas_.contains(w)) {
        RestauraLuego();
    }
    return false;
}

} // namespace ombrex
