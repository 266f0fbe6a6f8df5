#pragma once
// The program's menu letters, as a user of the keyboard expects them: in any
// menu, a letter that two or more of its items share only moves the
// highlight from one to the next (a submenu among them opens on Return or
// the right arrow, not at once); Return then runs the highlighted item.
#include <QObject>

class QKeyEvent;
class QMainWindow;
class QMenu;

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
};

} // namespace ombrex
