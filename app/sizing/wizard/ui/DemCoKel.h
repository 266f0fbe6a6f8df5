#pragma once
// The small form " KELVORA" of the import of optimal diameters: which version
// of Kelvora wrote the file (complete or demonstration).
#include <QDialog>

class QRadioButton;
class QPushButton;

namespace ombrex {

class DemCoKel : public QDialog {
    Q_OBJECT
  public:
    explicit DemCoKel(QWidget* padre = nullptr);

    // Shows the form modally: 1 complete version, 2 demonstration, 0 when the
    // user cancelled or closed it.
    static int Elige(QWidget* padre);

    // 1 or 2 by the option selected.
    int Variante() const;

    QRadioButton *Completa = nullptr, *Demostracion = nullptr;
    QPushButton *Siguiente = nullptr, *Cancelar = nullptr;
};

} // namespace ombrex
