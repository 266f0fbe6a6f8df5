#include "Encima.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>

namespace ombrex {

namespace {
// When a window was last shown or raised, as a count of such events.
constexpr const char* VezApilada = "vezApilada";
} // namespace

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
    // A window that takes its hint back is stacked anew by the window
    // manager, above the others: they are raised once more in the order
    // the program last stacked them, so that the one it put in front last
    // (the colour-code dialog over the results) stays there.
    QList<QPointer<QWidget>> orden = cedidas_;
    std::stable_sort(orden.begin(), orden.end(), [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
        return (a ? a->property(VezApilada).toULongLong() : 0) <
               (b ? b->property(VezApilada).toULongLong() : 0);
    });
    for (const QPointer<QWidget>& w : orden)
        if (w) PonEncima(w, true);
    for (const QPointer<QWidget>& w : orden)
        if (w && w->isVisible()) w->raise();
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
    if ((t != QEvent::Show && t != QEvent::Hide && t != QEvent::ZOrderChange) || !o->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow() || w == principal_) return false;
    // Shown or raised, a window is in front of those stacked before it.
    if (t != QEvent::Hide) w->setProperty(VezApilada, ++apiladas_);
    if (t == QEvent::ZOrderChange) return false;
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
