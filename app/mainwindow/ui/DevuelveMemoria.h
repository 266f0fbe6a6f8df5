#pragma once
// Hands the memory the program no longer uses back to the system when a
// window closes. The allocator keeps what a large piece of work freed (an
// extended-period run and its windows free tens of megabytes) for later use,
// and pieces still in use on either side keep it from ever shrinking on its
// own, so without this a session stays at its largest size.
#include <QObject>
#include <QTimer>
#include <functional>

namespace ombrex {

class DevuelveMemoria : public QObject {
    Q_OBJECT
  public:
    explicit DevuelveMemoria(QObject* padre);
    // What gives the memory back; the program's gives the allocator's free
    // pages back, tests count the calls.
    std::function<void()> Devuelve;
    // The wait after the last window closed: a window's parts go a moment
    // after it, and several closed together are one return.
    static constexpr int Espera = 500;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    QTimer espera_;
};

// Watches the application's windows from now on (once; later calls give the same one).
DevuelveMemoria& InstalaDevuelveMemoria();

} // namespace ombrex
