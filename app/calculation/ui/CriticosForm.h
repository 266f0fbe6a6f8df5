#pragma once
// The saved-state browser window: caption "Evolución temporal" or "Casos
// críticos". Widgets only; every decision is the controller's
// (NavegadorEstados); its play timer is a QTimer of the controller's interval.
#include "NavegadorEstados.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QToolButton;

namespace ombrex {

class CriticosForm : public QWidget {
    Q_OBJECT
  public:
    explicit CriticosForm(QWidget* padre = nullptr);
    ~CriticosForm() override;

    // The openers: after a run, and for the critical cases.
    void AbreEvolucion(int estados);
    void AbreCasosCriticos(int casos);

    NavegadorEstados& Controlador() { return c_; }
    // Closes without the map redraw (the map is closing).
    void CierraConMapa();
    // Hidden, not closed: the results it shows stay; its play stops.
    void Oculta();
    // The state shown loaded again, as when its number is typed again.
    void RecargaEstado();
    // What happens after the window closed.
    std::function<void()> AlCerrar;

    QLineEdit* Text1 = nullptr;
    QSlider* Slider1 = nullptr;
    QLabel *Mens = nullptr, *Label1 = nullptr;
    QToolButton *Command1 = nullptr, *Menos = nullptr, *Mas = nullptr, *Command2 = nullptr;
    QAction *exportar = nullptr, *tabla = nullptr, *evolucion = nullptr, *play = nullptr, *pausa = nullptr,
            *stop = nullptr, *alarmas = nullptr;
    QTimer* Rel = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void Muestra();
    template <class F> void Haz(F&& f) {
        f();
        Muestra();
    }
    NavegadorEstados c_;
    bool escribiendo_ = false, cerrado_ = false, cerrandoMapa_ = false;
};

} // namespace ombrex
