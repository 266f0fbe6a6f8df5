#pragma once
// The colour-code dialog "Código de colores" and the two floating legends,
// thin forms over the legend controller.
#include "ControladorLeyenda.h"

#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QRadioButton;
class QLineEdit;
class QPushButton;

namespace ombrex::mapa {
class VentanaMapa;
}

namespace ombrex::Resuls {

// A class colour box: double-click opens the colour dialog while enabled.
class CajaColor : public QLabel {
    Q_OBJECT
  public:
    explicit CajaColor(QWidget* parent = nullptr);
    void PonColor(leyenda::ColorRGB c);
    leyenda::ColorRGB Color() const { return color_; }
    // What the colour dialog answers; tests replace it. Empty on cancel.
    static std::function<std::optional<leyenda::ColorRGB>(leyenda::ColorRGB, QWidget*)>& PideColor();
  signals:
    void Cambiado();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    leyenda::ColorRGB color_ = 0;
};

class DialogoLeyenda : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoLeyenda(QWidget* parent = nullptr);
    leyenda::ControladorLeyenda& Control() { return control_; }

    // Loaded (the controller's loading ran) and the controls follow the form.
    void Carga();
    // The controls again from the form.
    void Muestra();
    // Unloaded by the program or the user: places kept, flags cleared.
    void Descarga();
    // Kept above the others from its first showing when no editing window is
    // open; put away while it has the keyboard, it gives the keyboard back to
    // the window the user's command came from.
    void setVisible(bool visible) override;
    // The window the user's command came from, given the keyboard back.
    void VuelveA(QWidget* w) { vuelta_ = w; }

    QComboBox* ListaNodos() const { return lista_[0]; }
    QComboBox* ListaElementos() const { return lista_[1]; }
    QLineEdit* Limite(bool elementos, int i) const { return cajas_[elementos][static_cast<std::size_t>(i)]; }
    CajaColor* Color(bool elementos, int k) const { return colores_[elementos][static_cast<std::size_t>(k)]; }
    QRadioButton* Auto(bool elementos) const { return auto_[elementos]; }
    QRadioButton* Manual(bool elementos) const { return manual_[elementos]; }
    QRadioButton* Estadistica(int i) const { return estad_[static_cast<std::size_t>(i)]; }
    QPushButton* BotonAceptar() const { return aceptar_; }
    QPushButton* BotonMostrar(bool elementos) const { return mostrar_[elementos]; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Lee();
    void MarcaErronea();
    // "Cancelar", by its button or by Escape.
    void Cancela();
    leyenda::ControladorLeyenda control_;
    std::array<QComboBox*, 2> lista_{};
    std::array<std::array<QLineEdit*, 6>, 2> cajas_{};
    std::array<std::array<CajaColor*, 5>, 2> colores_{};
    std::array<QRadioButton*, 2> auto_{}, manual_{};
    std::array<QRadioButton*, 3> estad_{};
    std::array<QPushButton*, 2> mostrar_{};
    QPushButton* aceptar_ = nullptr;
    bool mostrando_ = false;
    QPointer<QWidget> vuelta_;
};

// A floating legend of the nodes (round swatches) or of the elements.
class LeyendaFlotante : public QWidget {
    Q_OBJECT
  public:
    LeyendaFlotante(bool elementos, QWidget* parent = nullptr);
    // Refreshed from the dialog's form and the variable shown.
    void Actualiza();
    const leyenda::ContenidoFlotante& Contenido() const { return c_; }
    QLabel* Titulo() const { return titulo_; }
    QLabel* Texto(int i) const { return textos_[static_cast<std::size_t>(i)]; }
    // Closed by the program, shown or hidden: its visible flag is cleared all the same.
    void CierraPorPrograma();
    // Hidden by the program (a redraw without results): its visible flag stays.
    void OcultaPorPrograma();
    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // Over the node legend: where it sits on the map, in the status bar.
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    // The unloading's flags, whoever unloads it.
    void Descarga();
    bool elementos_;
    leyenda::ContenidoFlotante c_;
    QLabel* titulo_;
    std::array<QLabel*, 6> textos_{};
};

// The program's one dialog and legends (created on first use).
DialogoLeyenda* Leyenda();
LeyendaFlotante* LeyendaNodos();
LeyendaFlotante* LeyendaElementos();
// The program closes the colour-code dialog and both legends, each with its
// by-program flag; a window never made or already gone is passed over.
void CierraLeyendasPorPrograma();
// The colour-code dialog, when shown, raised above the result windows.
void LeyendaAlFrente();
// The user's own command ("Código de colores", Ctrl+L, the legend button):
// the dialog, when it is up, is brought forward as the window the user works
// in. The program's own showings leave the focus where it is.
void ActivaLeyenda();
// A window the floating legends and the colour-code dialog never cover while
// it is shown (the state browser, whose buttons the user steps with, and the
// draw tool window): one already shown is not raised again, and one shown
// anew is put below them.
void PonVentanaSobreLeyendas(QWidget* w);
// A window not shown yet, moved to where it would go, goes clear of the
// floating legends instead, where they stand or would first come: to their
// left, or below them where the screen ends first.
void ApartaDeLeyendas(QWidget* w);

// Wires them: the window routines of the legend, the map's links and the
// result windows the program closes. `menuLeyenda` enables the main window's
// "Leyenda" entry.
void ConectaLeyenda(QWidget* principal, mapa::VentanaMapa* mapa, std::function<void(bool)> menuLeyenda);

} // namespace ombrex::Resuls
