#pragma once
// The results window "Resultados": the node and element grids over the
// results tables, with saving, printing, the kind filter and the pointing out
// of a row on the map; and the isolated-nodes window "Nodos Aislados".
#include "TablasResultados.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QRect>
#include <QWidget>
#include <functional>

class QLabel;
class QTableView;
class QTabWidget;
class QAction;
class QPrinter;
class QListWidget;
class QCheckBox;

namespace ombrex::mapa {
class VentanaMapa;
}

namespace ombrex::Resuls {

// A grid's texts as a table model: one row per grid row, titles and units included.
class ModeloRejilla : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModeloRejilla(const Rejilla* g, QObject* parent = nullptr)
        : QAbstractTableModel(parent), g_(g) {}
    int rowCount(const QModelIndex& = {}) const override { return g_->NumFilas(); }
    int columnCount(const QModelIndex& = {}) const override { return g_->Columnas; }
    QVariant data(const QModelIndex& i, int rol) const override;
    // The grid's rows changed.
    void Recarga() {
        beginResetModel();
        endResetModel();
    }

  private:
    const Rejilla* g_;
};

class VentanaResultados : public QWidget {
    Q_OBJECT
  public:
    explicit VentanaResultados(QWidget* parent = nullptr);

    // The grids and labels again from Tablas().
    void Recarga();
    QTableView* RejillaNodos() const { return rN_; }
    QTableView* RejillaElementos() const { return rE_; }
    QTabWidget* Pestanas() const { return tab_; }
    QLabel* EtiquetaTiempo() const { return in_; }
    QLabel* EtiquetaIteraciones() const { return it_; }
    QAction* AccionSenalar() const { return senialar_; }

    // The commands of the tool bar and the menu "&Archivo".
    void Guardar();
    void Imprimir();
    void Filtrar();
    void Cerrar();
    // A click on a grid cell: points the row out while "&Señalar" is on.
    void Senala(bool elementos, int fila, int columna);

    // What the save and print dialogs answer; tests replace them.
    std::function<std::string()> PideFichero;
    std::function<bool(QPrinter&, int& copias)> PideImpresora;

    // Kept above the others from its first showing when no editing window is open.
    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    QTableView* rN_;
    QTableView* rE_;
    ModeloRejilla* mN_;
    ModeloRejilla* mE_;
    QTabWidget* tab_;
    QLabel* in_;
    QLabel* it_;
    QAction* senialar_;
};

// Prints both grids `copias` times as one document (a copy a new page); no
// cell is cut. False when the printer failed (the message has been shown).
bool ImprimeTablas(QPrinter& impresora, const TablasResultados& t, int copias);

// The filter dialog "Filtro Para Tabla de Resultados".
class DialogoFiltro : public QDialog {
    Q_OBJECT
  public:
    explicit DialogoFiltro(QWidget* parent = nullptr);
    ControladorFiltro control;
    QCheckBox* Casilla(int i) const { return casillas_[static_cast<std::size_t>(i)]; }

  private:
    void Muestra();
    void Lee();
    std::array<QCheckBox*, 14> casillas_{};
};

// The isolated-nodes window "Nodos Aislados".
class VentanaAislados : public QDialog {
    Q_OBJECT
  public:
    explicit VentanaAislados(QWidget* parent = nullptr);
    QListWidget* Lista() const { return lista_; }
    // Reads the solver's "aislados.txt" of the work folder, marks the nodes and fills the list.
    void LeeAislados();

  private:
    QListWidget* lista_;
};

// The one results window and the one isolated-nodes window of the program.
VentanaResultados* Resultados();
VentanaAislados* NodosAislados();

// What the saved-states browser of extended-period runs adds to the window.
struct EnlacesResultados {
    // Reloads the instant or critical case it shows (refilling the grids).
    std::function<void()> RecargaEstadoMostrado;
    // Its continuous play is on: the filter then only beeps.
    std::function<bool()> ReproduciendoEstados;
};
EnlacesResultados& EnlacesVentanaResultados();

// The program, not the user, closes the window (the draw windows, the state
// browser): its place is kept and so is ResultadosVisible, so the next
// redraw in result colours shows it again.
void CierraResultadosPorPrograma();

// How a modal window is shown (tests show it without waiting).
std::function<void(QDialog&)>& MostrarModal();

// Fills and shows the results window as the current results require, on the
// user's command: the window is active.
void MuestraResultados();
// The window's place, remembered while the program runs (pixels).
namespace PosicionResultados {
void GuardaPosicionResultados();
void RestauraPosicionResultados();
QRect& Recordada();
} // namespace PosicionResultados

// Wires the windows to the calculation, the map and the main window:
// `principal` parents them, `mapa` draws the node marks and the pointing
// circles.
void ConectaResultados(QWidget* principal, mapa::VentanaMapa* mapa);

} // namespace ombrex::Resuls
