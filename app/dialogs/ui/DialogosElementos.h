#pragma once
// Thin Qt forms of the element dialogs (pipe, singular-element editors,
// regulating valve, pump, curve fit, element without characteristic). Each
// copies its controller's struct into the widgets (signals blocked, so a copy
// raises no event) and hands every user event to the controller. Created
// once, then only hidden; the close box is "Cancelar".
#include "Kit.h"
#include "ListasCatalogo.h"
#include "NuevoElemento.h"

#include <QDialog>
#include <QMap>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ombrex::dialogos {

struct Grafico;
class ControlConduccion;

// The pipe frame ("Tubería") of the pipe and emitter forms: its widgets that
// the load step sets beyond the boxes and lists.
struct MarcoTuberiaForma {
    QGroupBox* marco = nullptr;
    QLineEdit *material2 = nullptr, *timbrado2 = nullptr, *text4 = nullptr, *rugo = nullptr;
    QComboBox* diam = nullptr;
    QLabel *label3 = nullptr, *label4 = nullptr, *label7 = nullptr, *tperd = nullptr;
    QRadioButton *propio = nullptr, *datab = nullptr;
};
// Its captions, which differ between the two dialogs.
struct EtiquetasTuberia {
    const char *fabricante, *material, *timbraje, *diametro, *propio;
};

// What every element form shares: the bindings of its boxes and lists.
class FormaElemento : public QDialog {
    Q_OBJECT
  public:
    FormaElemento(kit::Formulario& f, std::function<void()> cancela, QWidget* padre);
    // The controller's struct into the widgets.
    void Carga();
    // After an event: back into the widgets, and close when the controller hid.
    void Tras();
    // The close box and "Cancelar".
    void reject() override;

  protected:
    QLineEdit* Caja(QWidget* padre, kit::Caja& c, const std::function<void(kit::Caja&, std::string)>& cambia,
                    int ancho = 0);
    QComboBox* Combo(QWidget* padre, ZZtRAVEN::Lista& l, const std::function<void(int)>& elige);
    // The Id ("&Id.") and comment boxes in rows `fila` and `fila + 1` of `g`.
    void IdYComentario(QWidget* padre, QGridLayout* g, int fila, kit::Caja& id, kit::Caja& com,
                       const std::function<void(kit::Caja&, std::string)>& cambia, const QString& etiqueta);
    // The pipe frame over `c`'s pipe fields, and its load step.
    MarcoTuberiaForma Tuberia(ControlConduccion& c, const EtiquetasTuberia& e);
    static void CargaTuberia(const MarcoTuberiaForma& t, ControlConduccion& c);
    // Extra copies of the struct into widgets (labels, check boxes, grids, charts).
    void AlCargar(std::function<void()> carga) { cargas_.push_back(std::move(carga)); }

  private:
    kit::Formulario& f_;
    std::function<void()> cancela_;
    QMap<QLineEdit*, kit::Caja*> cajas_;
    QMap<QComboBox*, ZZtRAVEN::Lista*> listas_;
    std::vector<std::function<void()>> cargas_;
};

// The pipe dialog's form (null before ConectaDialogosElementos).
QDialog* FormConduccion();

// Creates the forms (once) under `padre` and hands the controllers their
// showing hooks; also fills the catalogue lists.
void ConectaDialogosElementos(QWidget* padre);
// The catalogue lists of the pipe dialog and the singular-element editors,
// refilled when a network is created, opened or imported.
void RellenaListasElementos();
// The element dialog of an element in use `donde` (1 one element, 2 or 4 the
// selection); a pipe that feeds an emitter goes to `emisor` when given (the
// emitter dialog), a drip lateral to `ramal`.
void AbreElemento(int donde, int tipo, int indice,
                  const std::function<void(int donde, int indice)>& emisor = {},
                  const std::function<void(int donde, int indice)>& ramal = {});
// The search's "&Mostrar datos": the element's dialog for it alone.
void MuestraDatosElemento(int tipo, int indice);
// A pipe, valve, pump or element without characteristic drawn on the map,
// completed in its dialog.
void CreaElemento(const NuevoElementoMapa& nuevo);

} // namespace ombrex::dialogos
