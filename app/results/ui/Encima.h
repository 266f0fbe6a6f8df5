#pragma once
// The result and legend windows stay above the others, but only when they
// are first shown while no editing window is open: a dialog the user is
// typing in is never covered. The choice is made before the window is shown.
//
// And a window the user opens while they are up (a file dialog, a viewer, a
// message, any dialog) comes up above them: while such a window is shown the
// windows that stay on top give up that hint, and take it back when the last
// one has gone.
#include "KORBA.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace ombrex {

inline void EncimaEnPrimeraMuestra(QWidget* w) {
    if (w->property("primeraMuestra").toBool()) return;
    w->setProperty("primeraMuestra", true);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, KORBA::NingunaVentanaEdicionAbierta());
}

// Sets or clears a shown window's stay-on-top hint in place: the widget's own
// flag change would hide the window and show it again.
void PonEncima(QWidget* w, bool si);

// Watches every window the application shows (install it on the
// application); `principal`, the main window, is never one that gives way
// nor one that makes the others give way.
class CesionEncima : public QObject {
  public:
    explicit CesionEncima(QWidget* principal);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // A dialog or plain window of the user's (not a tool window, a menu or a tip).
    bool EsVentanaDelUsuario(const QWidget* w) const;
    bool EstaEncima(const QWidget* w) const;
    void Cede(QWidget* w);
    // Whether one of the user's windows is still shown.
    bool HayAbiertas();
    void Restaura();
    void RestauraLuego();

    QWidget* principal_;
    QList<QPointer<QWidget>> abiertas_; // the user's windows shown now
    QList<QPointer<QWidget>> cedidas_;  // the windows that gave their hint
    bool restauraPendiente_ = false;
    quint64 apiladas_ = 0; // windows shown or raised so far
};

} // namespace ombrex
