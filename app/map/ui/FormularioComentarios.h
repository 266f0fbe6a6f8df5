#pragma once
// The form of the map comments window "Comentarios" over its controller.
#include "Comentarios.h"

#include <QDialog>

class QLineEdit;
class QCheckBox;
class QKeyEvent;
class QListWidget;
class QPushButton;

namespace ombrex::mapa {

class DialogoComentarios : public QDialog {
    Q_OBJECT
  public:
    DialogoComentarios(ControlComentarios& c, QWidget* padre = nullptr);
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QCheckBox* visi;
    QListWidget* lista;
    QPushButton* ok;
    QPushButton* elim;
    QPushButton* cancelar;
    QPushButton* fuentes;
    // The font and colour chosen with "&Fuentes...", kept for the comment stored.
    CamposComentario Campos() const;
    void Muestra(const CamposComentario& c);
    bool Aceptar(); // true when the window closes
    void Eliminar();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Rellena();
    ControlComentarios& c_;
    CamposComentario fuente_;
};

// The comment mode's click: a new comment at (x, y).
void ComentarioNuevo(float x, float y, float mapXMax, float mapYMax,
                     const std::function<void(const std::string&)>& guardaEstado, QWidget* padre = nullptr);
// "Editar comentarios...".
void EditaComentarios(float mapXMax, float mapYMax,
                      const std::function<void(const std::string&)>& guardaEstado, QWidget* padre = nullptr);

} // namespace ombrex::mapa
