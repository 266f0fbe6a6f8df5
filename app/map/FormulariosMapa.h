/*
 * Declares three Qt dialogs that hand their work to controllers owned elsewhere. Each keeps only a
 * reference to its controller, and the scale and search dialogs also refer to the map window, so
 * these objects must outlive the dialog.
 */
#pragma once
// The thin forms of the scale ("Escala"), origin-shift ("  Desplazamiento")
// and search ("Búsqueda") dialogs over their controllers.
#include "DialogosMapa.h"

#include <QDialog>

// Forward declarations are enough because only pointers are held; code that uses the widgets must
// include their Qt headers.
class QLineEdit;
class QSlider;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ombrex::mapa {

class VentanaMapa;

class DialogoEscala : public QDialog {
    Q_OBJECT
  public:
    DialogoEscala(VentanaMapa& mapa, ControlEscala& control, QWidget* padre = nullptr);
    QLineEdit* Text1;
    QLineEdit* Text2;
    QSlider* sca;
    QPushButton* despla;
    QPushButton* can;
    void Previa();
    bool Aceptar(); // true when the dialog closes

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    VentanaMapa& mapa_;
    ControlEscala& c_;
    QLabel* porcentaje_;
    // Starts out empty, so code that reads it must first check that it holds a preview.
    std::optional<ControlEscala::Previa> previa_;
};

class DialogoDesplaza : public QDialog {
    Q_OBJECT
  public:
    DialogoDesplaza(ControlDesplaza& control, QWidget* padre = nullptr);
    QLineEdit* delx;
    QLineEdit* dely;
    bool Aceptar();

  private:
    ControlDesplaza& c_;
};

class DialogoBusqueda : public QDialog {
    Q_OBJECT
  public:
    DialogoBusqueda(VentanaMapa& mapa, ControlBusqueda& control, QWidget* padre = nullptr);
    QLineEdit* cualo;
    QRadioButton* nodo;
    QRadioButton* elemento;
    QRadioButton* senalar;
    QRadioButton* mostrar;
    void Buscar();

  private:
    VentanaMapa& mapa_;
    ControlBusqueda& c_;
};

} // namespace ombrex::mapa
