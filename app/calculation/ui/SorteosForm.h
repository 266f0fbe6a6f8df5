#pragma once
// The forms of the random-demand draws: "Sorteos aleatorios", "Sorteos
// encadenados" and the alarm window "Alarmas". Widgets only; the draws, the
// series, the bands and their files are the core's (sorteos, Alarmas).
#include "ConfiguracionAlarmas.h"
#include "Sorteos.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ombrex {

class AlarmasForm : public QDialog {
    Q_OBJECT
  public:
    explicit AlarmasForm(QWidget* padre = nullptr);

    // Centred; modal or not.
    void Muestra(bool modal);
    // Shows or hides the report part ("&Informe ---->").
    void MuestraInforme(bool si);
    // The controls from the core's form, and back.
    void Escribe();
    void Lee();
    // Appends a report line to the report box.
    void AnadeListado(const std::string& linea);
    void VaciaListado();

    // Asks for a file name (save or open, filter, title); "" when cancelled.
    std::function<std::string(bool, const std::string&, const std::string&)> PideFichero;
    // One of the four option checks changed: the main window's menu follows.
    std::function<void()> OpcionesCambiadas;

    std::array<QCheckBox*, 7> Al{};
    std::array<QLineEdit*, 7> Mini{}, Maxi{};
    QCheckBox *NivelesBalsas = nullptr, *Desbordados = nullptr, *Cavitacion = nullptr, *GuCaCri = nullptr;
    QPushButton *Aceptar = nullptr, *Cancelar = nullptr, *Informe = nullptr, *GuardarInforme = nullptr;
    QPlainTextEdit* Listado = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // The rows read and checked; a fault marked in its field.
    bool Comprueba();
    void Marca(int campo);
    bool escribiendo_ = false;
    Alarmas::FormularioAlarmas copia_;
    std::string informeCopia_;
    QWidget* informe_ = nullptr;
};

class SorencaForm : public QDialog {
    Q_OBJECT
  public:
    explicit SorencaForm(QWidget* padre = nullptr);
    void Rellena();

    std::function<std::string(bool, const std::string&, const std::string&)> PideFichero;
    std::function<void()> MuestraAlarmas;

    QComboBox* NumCau = nullptr;
    QRadioButton *ProHo = nullptr, *ProDi = nullptr;
    QLineEdit *t1 = nullptr, *t2 = nullptr;
    QPushButton *anade = nullptr, *Borra = nullptr, *Emp = nullptr, *Command1 = nullptr, *CasCrit = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* La = nullptr;

  private:
    void MirarSiAnado();
    void Ejecuta();
};

class SorteoForm : public QDialog {
    Q_OBJECT
  public:
    explicit SorteoForm(QWidget* padre = nullptr);
    // The opener: fills the counters and shows the window, modeless.
    void Abre();

    // "Encadenados": the chained-draw window.
    std::function<void()> AbreEncadenados;

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QScrollBar* cant = nullptr;
    QComboBox* NumCau = nullptr;
    QRadioButton *ProHo = nullptr, *ProDi = nullptr;
    QPushButton *encadena = nullptr, *Command2 = nullptr, *Command1 = nullptr, *Command3 = nullptr;

  private:
    void Escribe();
    sorteos::FormularioSorteo f_;
};

// "En caudal" is not offered: beep, say so and go back to "En número".
void NoEnCaudal(QComboBox* c, bool aviso);

} // namespace ombrex
