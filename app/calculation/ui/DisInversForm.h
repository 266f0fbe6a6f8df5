#pragma once
// The form of the dialog "Diseño inverso": widgets only; every decision is
// the controller's (DisInvers).
#include "DisInvers.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ombrex {

class DisInversForm : public QDialog {
    Q_OBJECT
  public:
    explicit DisInversForm(QWidget* padre = nullptr);

    // The command "Grupos diseño inverso...": refuses a network without
    // pipes, then shows the dialog modally.
    static void Abre(QWidget* padre);

    DisInvers& Controlador() { return c_; }

    QListWidget *Conduc = nullptr, *CalcDiam = nullptr, *CalcRugo = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *CDiam = nullptr, *Dev1 = nullptr, *CRug = nullptr, *Dev2 = nullptr;
    QPushButton *Fale = nullptr, *Canc = nullptr;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Controller state into the widgets.
    void Muestra();
    void MuestraBotones();
    static std::vector<int> Seleccion(const QListWidget* lista);
    DisInvers c_;
};

} // namespace ombrex
