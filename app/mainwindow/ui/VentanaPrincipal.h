#pragma once
// The main window (MDIMain): menus, the two tool bars, the label value lists,
// the status strip and the map window. The commands themselves live in
// ComandosRed and the calculation driver; this class wires them to widgets.
#include "ComandosRed.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QPrinter;
class QProgressBar;
class QToolBar;
class QStackedWidget;

namespace ombrex {

namespace mapa {
class VentanaMapa;
class DialogoBusqueda;
} // namespace mapa

class VentanaPrincipal : public QMainWindow {
    Q_OBJECT
  public:
    explicit VentanaPrincipal(QWidget* parent = nullptr);
    ~VentanaPrincipal() override;

    ComandosRed comandos;
    // Run when the exit command ends the program (the catalogue backup).
    std::function<void()> AlSalir;

    mapa::VentanaMapa* Mapa() const { return mapa_; }
    // A menu item by its control name ("nuevared", "calcula", ...) or a
    // tool-bar button by "tb:" + its key ("tb:calcu"); nullptr when none.
    QAction* Accion(const QString& nombre) const;
    // Every name Accion answers: the menu items, the menus and the buttons.
    QStringList NombresAcciones() const { return acciones_.keys(); }
    // The one printer of the session: a page set-up holds for the next print.
    QPrinter& Impresora();
    QToolBar* BarraPrincipal() const { return barra1_; }
    QToolBar* BarraEdicion() const { return barra2_; }
    QLabel* Estado() const { return estado_; }
    QProgressBar* Progreso() const { return progreso_; }
    QComboBox* ListaNodos() const { return combo1_; }
    QComboBox* ListaElementos() const { return combo2_; }

    // The main window's load (after the initialisation file has been read).
    void Carga();
    // Copies the menu state onto the actions.
    void AplicaMenus();

    // The picture the status strip shows (FotoEstado), 0 before any.
    int FotoMostrada() const { return foto_; }

    // Commands that tests and the start-up call directly. The button
    // "calcu" words its refusals over two lines.
    void Calcular(bool desdeBarra = false);
    bool Salir();

  protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QAction* Item(QMenu* m, const QString& nombre, const QString& texto, const QKeySequence& atajo = {},
                  std::function<void()> accion = {});
    QAction* Boton(QToolBar* b, const QString& clave, const QString& ayuda,
                   std::function<void()> accion = {});
    void CreaMenus();
    void CreaBarras();
    // Ctrl+S on a network never saved.
    void AtajoGuardar();
    void Enlaza();
    void BotonPrincipal(const QString& clave);
    void BotonEdicion(const QString& clave, QAction* a);
    void SueltaBotones(bool principal, bool edicion);
    // A click on a bar outside its buttons: no map tool, every button
    // released but the value buttons, no half-drawn element.
    void ClicFueraDeBotones(bool barraEdicion);
    // Drops an element being drawn or an emitter waiting for its pipe.
    void CancelaCreacion();
    // The results window's place kept while it is shown.
    void GuardaPosicionResultados();
    // Zoom out ("Out", Shift+F2, "zoommenos").
    void Disminuye();
    void MuestraFoto(int numero);
    // "Im&primir...": the print picture while the command works.
    void Imprime();
    void Redibuja();
    void CambiaVista(const QString& item);
    void Ayuda();
    void Informacion();
    void AcercaDe();
    void Novedades();
    void Buscar();
    // "Grupos diseño inverso..." and the edit bar's "GrupDisInv".
    void GruposDisenoInverso();
    // No background picture: a new, opened or closed network starts without one.
    void SinFondo();
    // Editing: the undo point and the commands of "&Edición", the comments.
    void GuardaEstado(const std::string& accion);
    void Deshacer();
    void Rehacer();
    void Copiar();
    void Cortar();
    void Pegar();
    void EditaComentarios();
    void EnlazaEdicion();

    QMap<QString, QAction*> acciones_;
    QMap<QString, QMenu*> menusBarra_;
    QToolBar* barra1_ = nullptr;
    QToolBar* barra2_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QLabel* estado_ = nullptr;
    QLabel* icono_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QStackedWidget* centro_ = nullptr;
    mapa::VentanaMapa* mapa_ = nullptr;
    mapa::DialogoBusqueda* busqueda_ = nullptr;
    std::unique_ptr<QPrinter> impresora_;
    bool saliendo_ = false;
    int foto_ = 0;
};

} // namespace ombrex
