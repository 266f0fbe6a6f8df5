#pragma once
// The thin form over the merge wizard (Unirred.h): one page at a time, each
// with its folder list and its list of network files.
#include "Unirred.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace ombrex {

class UnirredForm : public QDialog {
  public:
    explicit UnirredForm(QWidget* padre);
    Unirred& Control() { return c_; }
    // Shows the wizard on the page and in the folders it was left.
    void Muestra();
    QListWidget* Carpetas() const { return carpetas_; }
    QListWidget* Ficheros() const { return ficheros_; }
    QPushButton* BotonSiguiente() const { return siguiente_; }
    QPushButton* BotonVolver() const { return volver_; }

  private:
    void Refresca();
    Unirred c_;
    QLabel *titulo_ = nullptr, *carpeta_ = nullptr;
    QListWidget *carpetas_ = nullptr, *ficheros_ = nullptr;
    QPushButton *volver_ = nullptr, *siguiente_ = nullptr;
};

} // namespace ombrex
