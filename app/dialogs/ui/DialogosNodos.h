#pragma once
// Thin Qt forms of the node dialog and the two outlet tools. Each copies its
// controller's struct into the widgets (signals blocked, so a copy raises no
// event) and hands every user event to the controller. Created once, then
// only hidden.
#include "ModulaConsumos.h"
#include "VentanaNodos.h"

#include <QDialog>
#include <QIcon>
#include <QMap>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace ombrex::dialogos {

class DialogoNodos : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoNodos(ControlNodos& c, QWidget* padre = nullptr);

    // The controller's struct into the widgets.
    void Carga();

    QComboBox* tn;
    QLineEdit *id, *etiq, *Text4, *gLi;
    std::array<QLineEdit*, 3> Text3{}, pr{};
    std::array<QLineEdit*, 5> ba{};
    std::array<QLineEdit*, 2> cons{};
    std::array<QLineEdit*, 4> reg{};
    std::array<QLabel*, 4> etiquetasReg{};
    QLabel *etiquetaCota, *Proba;
    QRadioButton *DotaDato, *GLDato;
    QScrollBar* ci;
    QPushButton *calc, *Command1, *Command2, *Command3;
    QCheckBox* Regula;
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6;

  protected:
    void reject() override;

  private:
    QLineEdit* Caja(QWidget* padre, kit::Caja& caja, int ancho);
    void Tras(); // after an event: back into the widgets, and close when the controller hid
    ControlNodos& c_;
    QMap<QLineEdit*, kit::Caja*> cajas_;
};

class DialogoModular : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoModular(ControlModular& c, QWidget* padre = nullptr);
    void Carga();
    QLineEdit* fa;

  private:
    ControlModular& c_;
};

class DialogoAbrirCerrar : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoAbrirCerrar(ControlAbrirCerrar& c, QWidget* padre = nullptr);
    void Carga();
    QLineEdit* nuh;
    QRadioButton *a, *B;
    QCheckBox* aviso;
    QPushButton* Actua;

  protected:
    bool event(QEvent* e) override;

  private:
    ControlAbrirCerrar& c_;
};

// Creates the three forms (once) under `padre` and hands the controllers
// their showing hooks; the node dialog's help opens the help page.
// `iconos` gives the window icon of each node kind (the edit bar's pictures).
void ConectaDialogosNodos(QWidget* padre, std::function<QIcon(int tipo)> iconos = {});
DialogoNodos* FormNodos();
DialogoModular* FormModular();
DialogoAbrirCerrar* FormAbrirCerrar();

} // namespace ombrex::dialogos
