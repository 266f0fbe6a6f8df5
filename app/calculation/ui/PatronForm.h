#pragma once
// The pattern window "Patrones de apertura" with its row picker, and the
// set-point rules dialog "Consignas". Widgets only; every decision is the
// controllers' (ControladorPatron, DialogoConsignas).
#include "Consignas.h"
#include "PatronApertura.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ombrex {

// The row picker: every item's entry; a click copies that item's row.
class SlcForm : public QDialog {
    Q_OBJECT
  public:
    explicit SlcForm(QWidget* padre = nullptr);
    QListWidget* lista = nullptr;
    int Elegida = -1; // entry chosen (from 0), -1 when closed otherwise
};

class ConsignasForm : public QDialog {
    Q_OBJECT
  public:
    explicit ConsignasForm(QWidget* padre = nullptr);
    DialogoConsignas& Controlador() { return c_; }

    std::array<QComboBox*, 7> Combo{};
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QLabel* Label9 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr;

  private:
    void Muestra();
    DialogoConsignas c_;
    bool escribiendo_ = false;
};

class PatronForm : public QDialog {
    Q_OBJECT
  public:
    explicit PatronForm(QWidget* padre = nullptr);
    // "&Patrones" of the run dialog: shows the window modally when it can open.
    static void Abre(QWidget* padre);

    ControladorPatron& Controlador() { return c_; }
    // Repaints every cell (PintaPatron).
    void PintaPatron();
    void PintaFila(int fila);

    QRadioButton *Oo1 = nullptr, *Oo2 = nullptr;
    QPushButton *Command4 = nullptr, *Command1 = nullptr, *Command2 = nullptr;
    QLabel *HoraIni = nullptr, *HoraActu = nullptr;
    QTableWidget* Pa = nullptr;

    // Rows and columns of the grid from the pattern's shape.
    void Forma();
    // The opening size: room for a day's intervals across the grid.
    QSize sizeHint() const override;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    ControladorPatron c_;
    int filaPulsada_ = 0, columnaPulsada_ = 0;
};

} // namespace ombrex
