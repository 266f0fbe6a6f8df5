#pragma once
// The forms of an extended-period run: the run dialog "Evolucion Temporal"
// and its progress window. Widgets only; every decision is the controller's
// (DialogoEvolucion, Temporal).
#include "Evolu.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;

namespace ombrex {

class EvoluCancelarForm : public QDialog {
    Q_OBJECT
  public:
    explicit EvoluCancelarForm(QWidget* padre = nullptr);
    // Instant k of n.
    void Avanza(int k, int n);

    QLabel *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

class EvoluForm : public QDialog {
    Q_OBJECT
  public:
    explicit EvoluForm(QWidget* padre = nullptr);
    ~EvoluForm() override;

    // Shows the window modeless and centred (the controller's fields as they
    // were when it was hidden).
    void Muestra();

    // Disables (true) or enables the main window and the map around a run.
    std::function<void(bool)> BloqueaPrincipal;
    // "&Patrones".
    std::function<void()> AbrePatrones;

    QRadioButton *Op1 = nullptr, *Op2 = nullptr;
    QLineEdit *Text1_0 = nullptr, *Text1_1 = nullptr, *HI_0 = nullptr, *HI_1 = nullptr;
    QComboBox *Unids_0 = nullptr, *Unids_1 = nullptr;
    QSlider* NumInt = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox *Check1 = nullptr, *AaA = nullptr;
    QGroupBox* FrAl = nullptr;
    QRadioButton *Avis = nullptr, *Igno = nullptr;
    QPushButton *Command2 = nullptr, *Command1 = nullptr, *Star = nullptr, *Command3 = nullptr;
    EvoluCancelarForm* Progreso = nullptr;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Widgets into the controller, and back.
    void Lee();
    void Escribe();
    void Ejecuta();
    void Ejecutando(bool si);
    bool escribiendo_ = false;
};

} // namespace ombrex
