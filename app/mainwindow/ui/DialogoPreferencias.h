#pragma once
// The thin Qt form of the preferences dialog: copies the controller's struct
// into the widgets (signals blocked) and hands every user event to it.
#include "Preferencias.h"

#include <QDialog>
#include <QMap>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ombrex::dialogos {

// The colour preview of the tab "Visualización".
class MuestraColores;

class DialogoPreferencias : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoPreferencias(preferencias::ControlPreferencias& c, QWidget* padre = nullptr);

    // The controller's struct into the widgets.
    void Carga();

    QTabWidget* tbsOptions;
    QMap<QLineEdit*, kit::Caja*> cajas;
    QComboBox *ed, *tin;
    QCheckBox *aperauto, *fichite, *perbifu, *FleSen;
    std::array<QRadioButton*, 7> perdidas{};
    std::array<QRadioButton*, 3> grosor{}, tamano{};
    std::array<QPushButton*, 6> colores{};
    QPushButton *fuenteNodos, *fuenteElementos, *ajustar, *fluidos;
    QPushButton *cmdOK, *cmdCancel, *cmdApply, *Command4, *Command5;
    MuestraColores* pifo;
    QLabel* muestraGoteros;

  protected:
    void reject() override;

  private:
    QLineEdit* Caja(kit::Caja& caja);
    void EligeFuente(bool nodos);
    void Tras();
    preferencias::ControlPreferencias& c_;
};

// The openers: the window on tab `pestana`, modal.
void AbrePreferencias(QWidget* padre, int pestana);
// The window once created (tests).
DialogoPreferencias* FormPreferencias();

} // namespace ombrex::dialogos
