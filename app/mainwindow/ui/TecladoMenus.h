#pragma once
// The program's menu letters, as a user of the keyboard expects them:
// - in any menu, a letter that two or more of its items share only moves the
//   highlight from one to the next (a submenu among them opens on Return or
//   the right arrow, not at once); Return then runs the highlighted item;
// - while another window of the program is active (the results, the colour
//   code, the legends, the state browser...), the main window's menu-bar
//   letters (Alt+letter) do not act there: only that window's own letters
//   do, and a letter it does not own is dropped, not typed. The main
//   window's function-key and Ctrl shortcuts keep working.
#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QMainWindow;
class QMenu;
class QMenuBar;
class QShortcutEvent;

namespace ombrex {

class TecladoMenus : public QObject {
  public:
    // Watches every menu of the application for the life of `principal`.
    explicit TecladoMenus(QMainWindow* principal);

    // A letter typed in `m` that two or more of its items share: moves the
    // highlight to the next of them and answers true; otherwise false.
    static bool LetraCompartida(QMenu* m, QKeyEvent* e);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool LetraPrincipalFuera(QObject* o, QShortcutEvent* e);
    bool LetraPrincipalSinDueno(QObject* o, QKeyEvent* e) const;
    void DevuelveLetras();

    QMainWindow* principal_;
    // The main bar and the letters taken from it while another window is active.
    QPointer<QMenuBar> barra_;
    QList<int> apagadas_;
};

} // namespace ombrex
