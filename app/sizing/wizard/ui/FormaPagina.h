#pragma once
// A thin Qt window over one page struct of the sizing wizard: each control is
// bound to its field, every user event goes to the page's handler and the
// whole struct is copied back into the widgets afterwards (under signal
// blockers, so a copy raises no event). A handler's Paso ends a modal page.
#include "PaginasAsistente.h"

#include <QDialog>

#include <functional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ombrex::asistente {

class FormaPagina : public QDialog {
    Q_OBJECT
  public:
    FormaPagina(kit::Formulario& f, QWidget* padre);

    // Controls bound to the struct. A handler returning Paso ends the page
    // on Sigue, Corrige or Cancela.
    using Accion = std::function<Paso()>;
    QLabel* Texto(Etiqueta& e, bool ajusta = false);
    QLabel* Fijo(const char* texto);
    QLineEdit* Caja(kit::Caja& c, std::function<void(const std::string&)> cambia = {}, int ancho = 90);
    QPushButton* Pulsa(Boton& b, Accion a);
    QPushButton* Pulsa(const char* texto, Accion a);
    QRadioButton* Elige(Opcion& o, std::function<void()> a);
    QCheckBox* Marca(Opcion& o, std::function<void(bool)> a);
    QComboBox* Lista(const std::array<const char*, 5>& textos, int& elegido, std::function<void(int)> a);
    // A reaction to a click that puts the focus into `w`.
    void AlEnfocar(QWidget* w, std::function<void()> a);
    // Enter in the box runs `a` and goes no further: the page's default
    // button, which `a` may have just enabled, is not pressed by it.
    void AlIntro(QLineEdit* e, Accion a);
    // Runs an action and copies the struct back; ends the page when asked.
    void Haz(const Accion& a);
    void Refresca();
    // The close box acts as this (nothing: only hides).
    Accion alCerrar;
    // Set to a grey or enabled look of whole groups after each copy.
    std::vector<std::function<void()>> extras;
    Salida salida = Salida::Cancelar;

    // Wide enough for the caption to show whole in the title bar too.
    QSize sizeHint() const override;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Ensancha();
    kit::Formulario& f_;
    std::vector<std::function<void()>> copias_;
    std::vector<std::pair<QObject*, std::function<void()>>> enfoques_;
    std::vector<std::pair<QObject*, Accion>> intros_;
};

// A framed group with a grid inside.
QGridLayout* Grupo(QBoxLayout* donde, QGroupBox*& g, const QString& titulo);

} // namespace ombrex::asistente
