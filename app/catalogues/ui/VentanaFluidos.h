#pragma once
// The fluids window ("Base de Datos de Fluidos."), a thin form over
// fluidos::ControlFluidos.
#include "Fluidos.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ombrex::dialogos {

class DialogoFluidos : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoFluidos(fluidos::ControlFluidos& c, QWidget* padre = nullptr);
    void Carga();

    QListWidget* DBList1;
    QLineEdit *Text1, *Text2, *Text6, *Text3, *Text4, *Text5, *Text7;
    QPushButton *Eliminar, *Agregar, *Aceptar, *Cancelar;
    QGroupBox* Frame1;

  private:
    fluidos::ControlFluidos& c_;
};

// Shows the window centred and modal over `padre`; true with the chosen
// fluid's texts when the user accepted.
bool AbreFluidos(QWidget* padre, fluidos::ValoresFluido& v);

} // namespace ombrex::dialogos
