#pragma once
// The time-evolution windows: the tables window "Tablas para gráficos" over
// its controller, and the graph window "Gráfico de Evolución Temporal." that
// lays a graph out with Qt Charts on the printed page, shows it as a picture
// and offers its legend, title, data labels, scale, optimisation, markers,
// copy, print and exports.
#include "DisenoGrafico.h"
#include "ExportaEvolucion.h"
#include "GraficoEvolucion.h"
#include "TablasEvolucion.h"

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QCategoryAxis;
class QChart;
class QGraphicsScene;
class QComboBox;
class QFont;
class QGraphicsItem;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ombrex::evolucion {

// The grid as a table model: every cell, headers and labels included.
class ModeloEvolucion : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModeloEvolucion(const Rejilla* g, QObject* parent = nullptr)
        : QAbstractTableModel(parent), g_(g) {}
    int rowCount(const QModelIndex& = {}) const override { return g_->Rows; }
    int columnCount(const QModelIndex& = {}) const override { return g_->Cols; }
    QVariant data(const QModelIndex& i, int rol) const override;
    // The grid changed: a table of the same size only repaints, so that a
    // click's index survives for the double click that may follow it.
    void Recarga();

  private:
    const Rejilla* g_;
    int filas_ = -1, columnas_ = -1;
};

class VentanaGrafico;

class VentanaTablas : public QWidget {
    Q_OBJECT
  public:
    explicit VentanaTablas(QWidget* parent = nullptr);
    ~VentanaTablas() override;
    // Opened at the size of its design.
    QSize sizeHint() const override;

    TablasParaGraficos& Control() { return *c_; }
    // The controller's fields into the widgets.
    void Muestra();
    // "&Ver Gráfico": the graph of the selected columns in the graph window.
    void VerGrafico();
    // The graph window of the last graph (null when none is open).
    VentanaGrafico* Grafico() const { return grafico_; }
    // A quick graph of one item's variable, the window staying hidden.
    void GraficoRapido(const PeticionGrafico& p);

    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5;
    QComboBox *Combo1, *Combo3;
    QLabel *Label1, *Label3;
    QTableView* Rejilla;
    QPushButton *Command1, *Command2;

  private:
    void AbreGrafico(std::unique_ptr<OmbrexGraph> g);
    // The window's floor, after its lists changed.
    void PonMinimo();
    template <class F> void Haz(F&& f) {
        f();
        Muestra();
    }
    std::unique_ptr<TablasParaGraficos> c_;
    ModeloEvolucion* modelo_;
    VentanaGrafico* grafico_ = nullptr;
};

class VentanaGrafico : public QMainWindow {
    Q_OBJECT
  public:
    VentanaGrafico(std::unique_ptr<OmbrexGraph> g, QWidget* parent = nullptr);
    ~VentanaGrafico() override;

    OmbrexGraph& Grafico() { return *g_; }
    QChart* Chart() const { return chart_; }
    // The picture box the chart is shown in.
    QWidget* Lamina() const { return lamina_; }
    const AspectoGrafico& Aspecto() const { return a_; }
    // The legend's entries as drawn, in order (a band's two limits are one).
    const QStringList& EntradasLeyenda() const { return leyendaMostrada_; }
    // The marker of every series, in order; none while lines go without them.
    const std::vector<FormaMarcador>& FormasMarcadores() const { return formas_; }

    // The commands of the menus.
    void Leyenda();
    void Titulo(const std::string& titulo);
    void VerDatos();
    void Normal();
    bool Logaritmica();
    void Optimizar();
    void Marcadores(bool si);
    void Copiar();
    bool ImprimeEn(QPrinter& impresora);
    void Imprimir();
    bool ExportaTexto(const std::string& ruta);
    bool ExportaExcel(const std::string& ruta);
    // The chart drawn into an image: of the printed page's size, or of
    // `tamano` with the page's ratio kept, from its top-left corner.
    QImage Imagen(const QSize& tamano = {});
    // The size the chart is laid out at: the printed page's, in pixels of the screen.
    static QSizeF TamanoPagina();
    // The size of the picture in the window: a fixed width, the page's ratio.
    static QSize TamanoLamina();

    // What happens when the window closes.
    std::function<void()> AlCerrar;
    // What the save dialogs and the title dialog answer; tests replace them.
    std::function<std::string(const QString& filtro)> PideFichero;
    std::function<std::optional<std::string>()> PideTitulo;

    QAction *leyenda, *titulo, *verDatos, *normal, *logaritmica, *optimizar, *sinMarcadores, *conMarcadores,
        *copiar, *imprimir, *fichExc, *fichTex, *salir;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void Dibuja();
    std::unique_ptr<OmbrexGraph> g_;
    AspectoGrafico a_;
    // The chart's layout brought up to date.
    void Recoloca();
    // The instants labelled on the category axis, a mark at each.
    RotulosTiempo EtiquetaInstantes(QCategoryAxis* c);
    // Below the plot: the instants' labels, the axis' title and the legend's
    // rows, the plot keeping a third of the page.
    void ColocaPie(QCategoryAxis* c);
    // The series' markers at their points.
    void PonMarcadores();
    // The numbers of the logarithmic axis' decades, left of the plot.
    void RotulaDecadas(double minimo, double maximo);
    static QFont FuenteTextos();
    std::vector<QGraphicsItem*> pie_;
    QStringList leyendaMostrada_;
    std::vector<FormaMarcador> formas_;
    // Draws the chart into `destino`, the page's ratio kept, from its top-left corner.
    void Pinta(QPainter& p, const QRectF& destino);
    QGraphicsScene* escena_;
    QChart* chart_;
    QWidget* lamina_;
};

// Whether every value of series 2 onward is above 0 (gaps passed over).
bool ValoresPositivos(const OmbrexGraph& g);

// The program's tables window (created hidden on first use) and its end.
VentanaTablas* Tablas(bool crea = true);
void CierraTablas();
// "Resultados en evolución...": re-initialised when the map has a selection, shown.
void MuestraTablasEvolucion();
// The state browser's "Exportar..." with the name chosen.
void ExportaDesdeNavegador(const std::string& elegido);
// A quick-graph item of the map's menus: node (tipo, indice) or element.
void PideGraficoRapido(bool nodo, int tipo, int indice, const std::string& variable);

// Sets the hooks of the state browser and the map's menus; `principal` the parent.
void ConectaTablasEvolucion(QWidget* principal);

} // namespace ombrex::evolucion
