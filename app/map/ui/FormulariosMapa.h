#pragma once
// The thin forms of the scale ("Escala"), origin-shift ("  Desplazamiento")
// and search ("Búsqueda") dialogs over their controllers.
#include "DialogosMapa.h"

#include <QDialog>

class QLineEdit;
class QSlider;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ombrex::mapa {

class VentanaMapa;

// The hooks of the view dialogs over the network model: the origin shift moves
// the model's nodes, vertices and sub-nodes, an accepted extent marks the
// network modified; the undo point and the data windows stay for the caller.
EnlacesDialogos EnlacesDelModelo();

class DialogoEscala : public QDialog {
    Q_OBJECT
  public:
    // The dialog works on the network as it is when opened. The file commands
    // (`desdeMenu` false) set its buttons themselves: no beep for a network
    // of fewer than two nodes.
    DialogoEscala(VentanaMapa& mapa, EnlacesDialogos enlaces = EnlacesDelModelo(), QWidget* padre = nullptr,
                  bool desdeMenu = true);
    ControlEscala& Control() { return c_; }
    QLineEdit* Text1;
    QLineEdit* Text2;
    QSlider* sca;
    QPushButton* despla;
    QPushButton* can;
    void Previa();
    bool Aceptar(); // true when the dialog closes
    // Escape and the close box: what "Cancelar" does, while it is enabled.
    void reject() override;
    // Centred on the screen by the program's routine, then shown modal.
    int exec() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    VentanaMapa& mapa_;
    EnlacesDialogos enlaces_;
    RedMapa red_;
    ControlEscala c_;
    QLabel* porcentaje_;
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
    // Modeless: every search looks at the network as it is then.
    DialogoBusqueda(VentanaMapa& mapa, EnlacesDialogos enlaces = {}, QWidget* padre = nullptr);
    QLineEdit* cualo;
    QRadioButton* nodo;
    QRadioButton* elemento;
    QRadioButton* senalar;
    QRadioButton* mostrar;
    QPushButton* cmdBuscar; // "&Buscar"
    void Buscar();
    // Every command that shows it: the Id box emptied, the dialog in front
    // as the window the user works in, the focus on "&Buscar".
    void Abre();

  private:
    VentanaMapa& mapa_;
    EnlacesDialogos enlaces_;
};

// "Escala...": nothing while nodes are selected; otherwise the results are
// dropped, the map redrawn and the dialog shown modal. `nodosSeleccionados`
// is the selection count; the model's state is used for the rest.
void MenuEscala(VentanaMapa& mapa, int nodosSeleccionados, EnlacesDialogos enlaces = EnlacesDelModelo(),
                QWidget* padre = nullptr);

} // namespace ombrex::mapa
