#include "VentanaEvolucion.h"

#include "DisenoGrafico.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "GuardaResultados.h"
#include "InterfazUsuario.h"
#include "MenusInformacion.h"
#include "Module3.h"
#include "Red.h"
#include "Temporal.h"
#include "Texto.h"
#include "Ventanas.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMenuBar>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextDocument>
#include <QTextOption>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace ombrex::evolucion {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

const QColor Navy(0, 0, 128);
// The margins a chart sheet is printed with, in millimetres: the chart is
// laid out on the page less them.
const QMarginsF MargenesHoja(18, 19, 18, 19);
const QColor Azul(0, 0, 255);
// The chart's margins on its page, before the title and the rows below the plot.
const QMargins MargenesGrafico(20, 8, 20, 4);

// The screen's pixels per inch, in which the chart is laid out and its
// point sizes are measured.
double PorPulgada() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

// A length given in points, in the layout's pixels.
double Puntos(double p) {
    return p * PorPulgada() / 72.0;
}

QColor Color(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// A marker `lado` across, its outline included, centred on `c`: the filled
// shapes in the series' colour, the crosses and the star drawn in strokes.
void PintaMarcador(QPainter& p, FormaMarcador forma, const QPointF& c, double lado, const QColor& color) {
    const double trazo = std::max(1.0, Puntos(0.75));
    const double m = lado / 2, d = m - trazo / 2;
    p.save();
    QPen pluma(color, trazo);
    pluma.setJoinStyle(Qt::MiterJoin);
    pluma.setCapStyle(Qt::FlatCap);
    p.setPen(pluma);
    p.setBrush(color);
    const double x = c.x(), y = c.y();
    switch (forma) {
    case FormaMarcador::Rombo:
        p.drawPolygon(QPolygonF{{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}});
        break;
    case FormaMarcador::Cuadrado:
        p.drawRect(QRectF(x - d, y - d, 2 * d, 2 * d));
        break;
    case FormaMarcador::Triangulo:
        p.drawPolygon(QPolygonF{{x, y - d}, {x + d, y + d}, {x - d, y + d}});
        break;
    case FormaMarcador::Circulo:
        p.drawEllipse(c, d, d);
        break;
    case FormaMarcador::Aspa:
        p.drawLine(QPointF(x - m, y - m), QPointF(x + m, y + m));
        p.drawLine(QPointF(x - m, y + m), QPointF(x + m, y - m));
        break;
    case FormaMarcador::Mas:
        p.drawLine(QPointF(x - m, y), QPointF(x + m, y));
        p.drawLine(QPointF(x, y - m), QPointF(x, y + m));
        break;
    case FormaMarcador::Estrella:
        p.drawLine(QPointF(x - m, y - m), QPointF(x + m, y + m));
        p.drawLine(QPointF(x - m, y + m), QPointF(x + m, y - m));
        p.drawLine(QPointF(x, y - m), QPointF(x, y + m));
        break;
    }
    p.restore();
}

// The markers of every series at its points, above the lines.
class CapaMarcadores : public QGraphicsItem {
  public:
    struct Serie {
        FormaMarcador forma;
        QColor color;
        QList<QPointF> puntos;
    };
    CapaMarcadores(std::vector<Serie> series, double lado, QGraphicsItem* padre)
        : QGraphicsItem(padre), series_(std::move(series)), lado_(lado) {
        for (const Serie& s : series_)
            for (const QPointF& q : s.puntos)
                limites_ |= QRectF(q.x() - lado_, q.y() - lado_, 2 * lado_, 2 * lado_);
    }
    QRectF boundingRect() const override { return limites_; }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing);
        for (const Serie& s : series_)
            for (const QPointF& q : s.puntos)
                PintaMarcador(*p, s.forma, q, lado_, s.color);
    }

  private:
    std::vector<Serie> series_;
    double lado_;
    QRectF limites_;
};

// The key of a legend entry: a stretch of the series' line, with its marker
// in the middle when the series show them.
class ClaveLeyenda : public QGraphicsItem {
  public:
    ClaveLeyenda(const QPen& pluma, std::optional<FormaMarcador> forma, double largo, double alto,
                 QGraphicsItem* padre)
        : QGraphicsItem(padre), pluma_(pluma), forma_(forma), largo_(largo), alto_(alto) {}
    QRectF boundingRect() const override { return QRectF(0, 0, largo_, alto_); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(pluma_);
        p->drawLine(QPointF(0, alto_ / 2), QPointF(largo_, alto_ / 2));
        if (forma_) PintaMarcador(*p, *forma_, QPointF(largo_ / 2, alto_ / 2), Puntos(PuntosMarcador), pluma_.color());
    }

  private:
    QPen pluma_;
    std::optional<FormaMarcador> forma_;
    double largo_, alto_;
};

// The number of the decade 10^`k` as the value axis writes its numbers.
QString TextoDecada(int k) {
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(std::pow(10.0, k), 'f', DecimalesDecada(k));
}

// A text of the chart's own drawing: blue, no margin around it, its lines
// centred on each other (or ended on the same side when `alineacion` says).
QGraphicsTextItem* Texto(const QString& texto, const QFont& fuente, QGraphicsItem* padre,
                         Qt::Alignment alineacion = Qt::AlignHCenter) {
    auto* t = new QGraphicsTextItem(padre);
    t->setFont(fuente);
    t->setDefaultTextColor(QColor(0, 0, 255));
    t->document()->setDocumentMargin(0);
    t->setPlainText(texto);
    QTextOption o = t->document()->defaultTextOption();
    o.setAlignment(alineacion);
    t->document()->setDefaultTextOption(o);
    t->setTextWidth(t->document()->idealWidth());
    return t;
}

// The picture box that shows the chart: white, the picture drawn at its
// top-left corner at a fixed size, whatever the size of the window.
class CajaImagen : public QWidget {
  public:
    explicit CajaImagen(std::function<void(QPainter&, const QRectF&)> pinta) : pinta_(std::move(pinta)) {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override { return VentanaGrafico::TamanoLamina(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        pinta_(p, QRectF(QPointF(0, 0), QSizeF(VentanaGrafico::TamanoLamina())));
    }

  private:
    std::function<void(QPainter&, const QRectF&)> pinta_;
};

// The tables and the graph belong to the main window: a dialog's kind of
// window, the one whose owner the X11 window system is told, so that it keeps
// them above the main window, also once the main window takes the focus
// back. They can be maximised and resized, not minimised on their own.
constexpr Qt::WindowFlags DelPrincipal =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
    Qt::WindowCloseButtonHint;

// A length of the forms' design, in twips, in pixels of the screen.
int DeTwips(int t) {
    return static_cast<int>(std::lround(t * PorPulgada() / 1440.0));
}

} // namespace

// ---------------------------------------------------------------- the grid

QVariant ModeloEvolucion::data(const QModelIndex& i, int rol) const {
    const int r = i.row(), c = i.column();
    if (r < 0 || r >= g_->Rows || c < 0 || c >= g_->Cols) return {};
    const bool fija = r == 0 || c == 0;
    const bool marcada = !fija && g_->Marcada[static_cast<std::size_t>(c)];
    switch (rol) {
    case Qt::DisplayRole:
        return Q((*g_)(r, c));
    case Qt::TextAlignmentRole:
        return g_->AlineadaAbajo ? int(Qt::AlignHCenter | Qt::AlignBottom) : int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        if (fija) return QApplication::palette().color(QPalette::Button);
        return marcada ? Navy : QColor(Qt::white);
    case Qt::ForegroundRole:
        return marcada ? QColor(Qt::white) : QColor(Qt::black);
    default:
        return {};
    }
}

void ModeloEvolucion::Recarga() {
    if (filas_ == g_->Rows && columnas_ == g_->Cols) {
        if (filas_ > 0 && columnas_ > 0) emit dataChanged(index(0, 0), index(filas_ - 1, columnas_ - 1));
        return;
    }
    beginResetModel();
    filas_ = g_->Rows;
    columnas_ = g_->Cols;
    endResetModel();
}

VentanaTablas::VentanaTablas(QWidget* parent)
    : QWidget(parent, DelPrincipal), c_(std::make_unique<TablasParaGraficos>()) {
    setObjectName("TablasParaGraficos");
    setWindowTitle(QString::fromUtf8("Tablas para gráficos"));
    auto* datos = new QGroupBox("Datos");
    Option4 = new QRadioButton("De &toda la red");
    Option5 = new QRadioButton(QString::fromUtf8("&Selección gráfica"));
    auto* ld = new QVBoxLayout(datos);
    ld->addWidget(Option4);
    ld->addWidget(Option5);
    auto* tipo = new QGroupBox("Tipo de Tabla");
    Option1 = new QRadioButton("&Nodo Fijo");
    Option2 = new QRadioButton("Variable &fija");
    Option3 = new QRadioButton("&Elemento Fijo");
    auto* lt = new QVBoxLayout(tipo);
    lt->addWidget(Option1);
    lt->addWidget(Option2);
    lt->addWidget(Option3);
    Label1 = new QLabel;
    Combo1 = new QComboBox;
    Label3 = new QLabel;
    Combo3 = new QComboBox;
    auto* listas = new QVBoxLayout;
    listas->addWidget(Label1);
    listas->addWidget(Combo1);
    listas->addWidget(Label3);
    listas->addWidget(Combo3);
    listas->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(datos);
    arriba->addWidget(tipo);
    arriba->addLayout(listas, 1);
    Rejilla = new QTableView;
    Rejilla->setObjectName("Rejilla");
    modelo_ = new ModeloEvolucion(&c_->Tabla, this);
    Rejilla->setModel(modelo_);
    Rejilla->horizontalHeader()->hide();
    Rejilla->verticalHeader()->hide();
    Rejilla->horizontalHeader()->setDefaultSectionSize(96);
    Rejilla->setSelectionMode(QAbstractItemView::NoSelection);
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Command1 = new QPushButton(QString::fromUtf8("&Ver Gráfico"));
    Command2 = new QPushButton("Cancelar");
    Command2->setShortcut(Qt::Key_Escape);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command1);
    botones->addWidget(Command2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(arriba);
    l->addWidget(Rejilla, 1);
    l->addLayout(botones);
    PonMinimo();
    resize(sizeHint());

    connect(Option4, &QRadioButton::clicked, this, [this] {
        if (c_->AlcanceSeleccion) Haz([this] { c_->EligeAlcance(false); });
    });
    connect(Option5, &QRadioButton::clicked, this, [this] {
        if (!c_->AlcanceSeleccion) Haz([this] { c_->EligeAlcance(true); });
    });
    connect(Option1, &QRadioButton::clicked, this,
            [this] { Haz([this] { c_->EligeTipo(TipoTabla::NodoFijo); }); });
    connect(Option2, &QRadioButton::clicked, this,
            [this] { Haz([this] { c_->EligeTipo(TipoTabla::VariableFija); }); });
    connect(Option3, &QRadioButton::clicked, this,
            [this] { Haz([this] { c_->EligeTipo(TipoTabla::ElementoFijo); }); });
    connect(Combo1, &QComboBox::activated, this, [this](int i) { Haz([&] { c_->EligeCombo1(i); }); });
    connect(Combo3, &QComboBox::activated, this, [this](int i) { Haz([&] { c_->EligeCombo3(i); }); });
    connect(Rejilla, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Haz([&] { c_->Click(i.row(), i.column()); }); });
    connect(Rejilla, &QTableView::doubleClicked, this,
            [this](const QModelIndex&) { Haz([&] { c_->DobleClick(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { VerGrafico(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        hide();
        Haz([this] { c_->Cancelar(); });
    });
}

void VentanaTablas::PonMinimo() {
    // The design's floor, or what the controls need to show their texts
    // whole; the grid takes what the window gives beyond it.
    setMinimumSize(QSize(DeTwips(5775), DeTwips(3500)).expandedTo(layout()->totalMinimumSize()));
}

QSize VentanaTablas::sizeHint() const {
    // The design's size: a wide table shows several columns at once.
    return QSize(DeTwips(8355), DeTwips(6090)).expandedTo(minimumSize());
}

VentanaTablas::~VentanaTablas() {
    if (grafico_) grafico_->close();
}

void VentanaTablas::Muestra() {
    const TablasParaGraficos& c = *c_;
    const QSignalBlocker b1(Combo1), b3(Combo3);
    Option1->setEnabled(c.Option1Activo);
    Option3->setEnabled(c.Option3Activo);
    Option5->setEnabled(c.Option5Activo);
    Option4->setChecked(!c.AlcanceSeleccion);
    Option5->setChecked(c.AlcanceSeleccion);
    Option1->setChecked(c.Tipo == TipoTabla::NodoFijo);
    Option2->setChecked(c.Tipo == TipoTabla::VariableFija);
    Option3->setChecked(c.Tipo == TipoTabla::ElementoFijo);
    Label1->setText(Q(c.Label1));
    Label3->setText(Q(c.Label3));
    Label3->setVisible(c.Combo3Visible);
    Combo3->setVisible(c.Combo3Visible);
    Combo1->clear();
    for (const std::string& s : c.Combo1)
        Combo1->addItem(Q(s));
    Combo1->setCurrentIndex(c.Combo1Indice);
    Combo3->clear();
    for (const std::string& s : c.Combo3)
        Combo3->addItem(Q(s));
    Combo3->setCurrentIndex(c.Combo3Indice);
    modelo_->Recarga();
    PonMinimo();
}

void VentanaTablas::AbreGrafico(std::unique_ptr<OmbrexGraph> g) {
    if (grafico_) grafico_->close();
    if (!g) return;
    auto* v = new VentanaGrafico(std::move(g), parentWidget());
    grafico_ = v;
    QPointer<VentanaTablas> yo(this);
    v->AlCerrar = [yo, v] {
        if (!yo) return;
        if (yo->grafico_ == v) yo->grafico_ = nullptr;
        TablasParaGraficos& c = yo->Control();
        if (c.Peticion.PideGrafico) {
            c.Peticion = {};
        } else if (yo->isVisible()) {
            yo->activateWindow();
        }
    };
    VENTANA::CentraVentana(v);
    // The user goes on with the main window: it takes the focus, the graph,
    // being its window, staying in front of it. Shown without taking the
    // focus, or the window manager would hand it to the graph once mapped,
    // after the main window had it.
    v->setAttribute(Qt::WA_ShowWithoutActivating);
    v->show();
    if (QWidget* principal = v->parentWidget()) principal->activateWindow();
}

void VentanaTablas::VerGrafico() {
    if (grafico_) grafico_->close();
    std::unique_ptr<OmbrexGraph> g;
    Haz([&] { g = c_->PreparaElGrafico(); });
    if (!g && isVisible()) {
        // After the message the user is back on this window, in front.
        raise();
        activateWindow();
    }
    AbreGrafico(std::move(g));
}

void VentanaTablas::GraficoRapido(const PeticionGrafico& p) {
    if (grafico_) grafico_->close();
    std::unique_ptr<OmbrexGraph> g;
    Haz([&] { g = c_->GraficoRapido(p); });
    if (!g) c_->Peticion = {};
    AbreGrafico(std::move(g));
}

// ---------------------------------------------------------------- the graph

bool ValoresPositivos(const OmbrexGraph& g) {
    for (int s = 2; s <= g.NumeroDeSeries; ++s)
        for (int i = 1; i <= g.NumeroDeIntervalos; ++i) {
            double v;
            if (EsNumero(g.ObtieneDato(i, s), v) && !(v > 0)) return false;
        }
    return true;
}

VentanaGrafico::VentanaGrafico(std::unique_ptr<OmbrexGraph> g, QWidget* parent)
    : QMainWindow(parent, DelPrincipal), g_(std::move(g)), escena_(new QGraphicsScene(this)),
      chart_(new QChart), lamina_(new CajaImagen([this](QPainter& p, const QRectF& r) { Pinta(p, r); })) {
    setObjectName("GraficoEvolucion");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Gráfico de Evolución Temporal."));
    escena_->addItem(chart_);
    // The window opens showing the whole picture, however small the screen
    // makes its first size.
    lamina_->setMinimumSize(TamanoLamina());
    setCentralWidget(lamina_);
    auto item = [this](QMenu* m, const char* texto, auto f, const QKeySequence& atajo = {}) {
        QAction* a = m->addAction(QString::fromUtf8(texto));
        if (!atajo.isEmpty()) a->setShortcut(atajo);
        connect(a, &QAction::triggered, this, [this, f] {
            Ui().Ocupado(true);
            f();
            Ui().Ocupado(false);
        });
        return a;
    };
    QMenu* archivo = menuBar()->addMenu("&Archivo");
    QMenu* exportar = archivo->addMenu("&Exportar");
    // The file dialog leaves the question before replacing a file to the command.
    fichExc = item(exportar, "Fichero de Excel", [this] {
        const std::string f = PideFichero("(*.xlsx)");
        if (!f.empty() && Resuls::ReemplazaSiSeDesea(Resuls::RutaDestino(f))) ExportaExcel(f);
    });
    fichTex = item(exportar, "Fichero de texto (datos)", [this] {
        const std::string f = PideFichero("(*.txt)");
        if (!f.empty() && Resuls::ReemplazaSiSeDesea(f)) ExportaTexto(f);
    });
    imprimir = item(
        archivo, "&Imprimir", [this] { Imprimir(); }, QKeySequence("Ctrl+P"));
    salir = item(archivo, "&Salir", [this] { close(); });
    QMenu* edicion = menuBar()->addMenu(QString::fromUtf8("&Edición"));
    copiar = item(
        edicion, "&Copiar", [this] { Copiar(); }, QKeySequence("Ctrl+C"));
    QMenu* grafico = menuBar()->addMenu(QString::fromUtf8("&Gráfico"));
    leyenda = item(grafico, "&Leyenda", [this] { Leyenda(); });
    titulo = item(grafico, "&Título...", [this] {
        if (auto t = PideTitulo()) Titulo(*t);
    });
    verDatos = item(grafico, "&Ver datos", [this] { VerDatos(); });
    QMenu* escala = grafico->addMenu("&Escala");
    normal = item(escala, "Normal", [this] { Normal(); });
    logaritmica = item(escala, "Logarítmica", [this] { Logaritmica(); });
    optimizar = item(grafico, "&Optimizar", [this] { Optimizar(); });
    QMenu* tipo = grafico->addMenu(QString::fromUtf8("Tipo de &gráfico"));
    sinMarcadores = item(tipo, "Líneas sin marcadores", [this] { Marcadores(false); });
    conMarcadores = item(tipo, "Líneas con marcadores", [this] { Marcadores(true); });
    for (QAction* a : {leyenda, verDatos, normal, logaritmica, optimizar, sinMarcadores, conMarcadores})
        a->setCheckable(true);
    lamina_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lamina_, &QWidget::customContextMenuRequested, this,
            [this, grafico](const QPoint& p) { grafico->exec(lamina_->mapToGlobal(p)); });

    PideFichero = [this](const QString& filtro) {
        const std::string f =
            VENTANA::NombreGuardar(this, "Guardar como", Q(estado().UltimoDirectorio), filtro).toStdString();
        if (f.empty()) return std::string();
        estado().UltimoDirectorio = std::filesystem::path(f).parent_path().string();
        return f;
    };
    PideTitulo = [this]() -> std::optional<std::string> {
        QDialog d(this);
        d.setWindowTitle(QString::fromUtf8("Nombre del Gráfico"));
        auto* l = new QVBoxLayout(&d);
        l->setSizeConstraint(QLayout::SetFixedSize); // a fixed border
        l->addWidget(new QLabel(QString::fromUtf8("Escriba el nombre del gráfico...")));
        auto* t = new QLineEdit;
        l->addWidget(t);
        auto* b = new QDialogButtonBox;
        b->addButton("Aceptar", QDialogButtonBox::AcceptRole)->setDefault(true);
        b->addButton("Cancelar", QDialogButtonBox::RejectRole);
        l->addWidget(b);
        connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        VENTANA::CentraVentana(&d);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return t->text().toStdString();
    };

    a_ = {};
    Dibuja();
    adjustSize();
}

VentanaGrafico::~VentanaGrafico() = default;

void VentanaGrafico::closeEvent(QCloseEvent* e) {
    if (AlCerrar) AlCerrar();
    AlCerrar = nullptr;
    e->accept();
}

void VentanaGrafico::Dibuja() {
    leyenda->setChecked(a_.Leyenda);
    verDatos->setChecked(a_.VerDatos);
    normal->setChecked(!a_.Logaritmica);
    logaritmica->setChecked(a_.Logaritmica);
    optimizar->setChecked(g_->Optimizado);
    sinMarcadores->setChecked(!a_.Marcadores);
    conMarcadores->setChecked(a_.Marcadores);

    // A chart of its own for every drawing: no axis or series of the last one stays.
    pie_.clear();
    delete chart_;
    chart_ = new QChart;
    escena_->addItem(chart_);
    // The regional number form: decimal comma.
    chart_->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    chart_->setLocalizeNumbers(true);
    // The fixed format, in the sizes of the printed page the chart is laid
    // out on: every text 24 points, the title 34, the axis' title 20.
    const QFont fuente("Times New Roman", 24);
    chart_->setBackgroundBrush(Qt::white);
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setPlotAreaBackgroundBrush(Qt::white);
    // Narrow margins above and below: the page's height goes to the plot,
    // the labels and the legend.
    const QMargins margenes = MargenesGrafico;
    // The title, drawn by the window so that a long one goes on as many
    // lines as it needs, whole, centred above the plot.
    int altoTitulo = 0;
    if (!g_->TituloGrafico.empty()) {
        const QSizeF pagina = TamanoPagina();
        QGraphicsTextItem* t = Texto(Q(g_->TituloGrafico), QFont("Times New Roman", 34), chart_);
        QTextOption o = t->document()->defaultTextOption();
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        t->document()->setDefaultTextOption(o);
        t->setTextWidth(std::min(t->document()->idealWidth(), pagina.width() - margenes.left() - margenes.right()));
        t->setPos((pagina.width() - t->boundingRect().width()) / 2, margenes.top());
        // The value axis' top number keeps the plot clear of it.
        altoTitulo = static_cast<int>(std::ceil(t->boundingRect().height()));
    }
    chart_->setMargins(margenes + QMargins(0, altoTitulo, 0, 0));
    // The page's height to the plot, the labels and the legend: nothing
    // more above or below than the chart's own margins.
    if (QGraphicsLayout* l = chart_->layout()) {
        qreal izquierda, arriba, derecha, abajo;
        l->getContentsMargins(&izquierda, &arriba, &derecha, &abajo);
        l->setContentsMargins(izquierda, 0, derecha, 0);
    }

    // The instants' labels go on once the page is laid out (EtiquetaInstantes).
    const int n = g_->NumeroDeIntervalos;
    auto* categorias = new QCategoryAxis;
    categorias->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    categorias->setRange(-0.5, n - 0.5);
    // Its labels and title are drawn by the window below the plot (ColocaPie).
    categorias->setLabelsVisible(false);
    categorias->setTitleVisible(false);
    categorias->setGridLineVisible(false);
    QAbstractAxis* valores;
    if (a_.Logaritmica) {
        auto* l = new QLogValueAxis;
        l->setBase(10);
        l->setMinorTickCount(-1);
        // Qt Charts gives all its numbers one format and shortens or hides
        // those that do not fit: the window writes the decades' numbers
        // itself (RotulaDecadas).
        l->setLabelsVisible(false);
        valores = l;
    } else {
        valores = new QValueAxis;
    }
    valores->setLabelsBrush(Azul);
    valores->setLabelsFont(fuente);
    valores->setGridLineVisible(true);
    chart_->addAxis(categorias, Qt::AlignBottom);
    chart_->addAxis(valores, Qt::AlignLeft);

    std::vector<std::string> titulos;
    for (int s = 2; s <= g_->NumeroDeSeries; ++s)
        titulos.push_back(g_->ObtieneTitulo(s));
    const std::vector<int> colores = ColoresSeries(titulos);
    double minimo = HUGE_VAL, maximo = -HUGE_VAL;
    for (int s = 2; s <= g_->NumeroDeSeries; ++s) {
        const QString nombre = Q(g_->ObtieneTitulo(s));
        QPen pluma(Color(ColorSerie(colores[static_cast<std::size_t>(s - 2)])));
        pluma.setWidthF(Puntos(2.25));
        if (nombre.contains("Alarma")) pluma.setStyle(Qt::DashLine);
        // A gap splits the line: each stretch is a series of its own, one legend entry.
        // The stretches first, each series filled at once before it joins
        // the chart (a point added to a shown series redraws the chart).
        std::vector<QList<QPointF>> tramos(1);
        for (int i = 1; i <= g_->NumeroDeIntervalos; ++i) {
            double v;
            if (!EsNumero(g_->ObtieneDato(i, s), v) || !std::isfinite(v)) {
                if (!tramos.back().isEmpty()) tramos.emplace_back();
                continue;
            }
            tramos.back().append(QPointF(i - 1, v));
            minimo = std::min(minimo, v);
            maximo = std::max(maximo, v);
        }
        const bool banda = nombre.contains("Alarma");
        bool primero = true;
        for (QList<QPointF>& puntos : tramos) {
            if (puntos.isEmpty()) continue;
            // A band is a limit, drawn dashed as its legend shows it: a value
            // of it alone (a graph of one state) is that limit across its
            // instant, not a marker.
            if (banda && puntos.size() == 1) {
                const QPointF q = puntos.front();
                puntos = {QPointF(q.x() - 0.5, q.y()), QPointF(q.x() + 0.5, q.y())};
            }
            auto* tramo = new QLineSeries;
            tramo->setName(nombre);
            tramo->setPen(pluma);
            // The markers are drawn by the window (PonMarcadores), in the workbook's shapes and size.
            tramo->setPointsVisible(false);
            tramo->setPointLabelsVisible(a_.VerDatos);
            tramo->setPointLabelsColor(Azul);
            tramo->setPointLabelsFont(fuente);
            tramo->setPointLabelsFormat("@yPoint");
            tramo->append(puntos);
            chart_->addSeries(tramo);
            tramo->attachAxis(categorias);
            tramo->attachAxis(valores);
            tramo->setProperty("continuacion", !primero);
            tramo->setProperty("indiceColor", colores[static_cast<std::size_t>(s - 2)]);
            if (!primero)
                for (QLegendMarker* m : chart_->legend()->markers(tramo))
                    m->setVisible(false);
            primero = false;
        }
    }
    if (minimo <= maximo) {
        if (auto* l = qobject_cast<QLogValueAxis*>(valores)) {
            const EscalaLogaritmica e = MarcasLogaritmicas(minimo, maximo, 0, 0);
            // A hair wider than the decades: Qt Charts keeps the gridline of
            // an end that rounding puts just outside the range.
            l->setRange(std::pow(10.0, e.Desde) * (1 - 1e-9), std::pow(10.0, e.Hasta) * (1 + 1e-9));
            // Room on the left for the widest number.
            const QFontMetricsF m(fuente);
            double ancho = 0;
            for (int k = e.Desde; k <= e.Hasta; ++k)
                ancho = std::max(ancho, m.horizontalAdvance(TextoDecada(k)));
            chart_->setMargins(chart_->margins() + QMargins(static_cast<int>(std::ceil(ancho + Puntos(4))), 0, 0, 0));
        }
    }
    // The legend, in as many rows as it needs, is drawn by the window (ColocaPie).
    chart_->legend()->setVisible(false);
    // Laid out now at the page's size: the picture box shows it as it stands.
    chart_->setGeometry(QRectF(QPointF(0, 0), TamanoPagina()));
    Recoloca();
    // The value axis: as many gridlines as the plot's height gives each
    // number room for (Qt Charts hides one that would touch the next). The
    // numbers' width moves the plot's left edge, and so the time labels and
    // the rows below: the gridlines are counted again until they stand,
    // never more than before.
    auto* lineal = qobject_cast<QValueAxis*>(valores);
    // Between two gridlines a number needs its text's height, as Qt Charts
    // measures it (a half-pixel margin around the text), and a small gap.
    QGraphicsTextItem muestra;
    muestra.document()->setDocumentMargin(0.5);
    muestra.setFont(fuente);
    muestra.setPlainText("-0123456789,");
    const double altoRotulo = muestra.boundingRect().height() + Puntos(2);
    int maxMarcas = 7;
    const auto ajustaValores = [&] {
        if (!lineal || !(minimo <= maximo)) return false;
        const EscalaValores e = MarcasValores(minimo, maximo, chart_->plotArea().height(), altoRotulo, maxMarcas);
        maxMarcas = e.Marcas;
        if (lineal->tickCount() == e.Marcas && lineal->min() == e.Desde && lineal->max() == e.Hasta) return false;
        lineal->setTickType(QValueAxis::TicksFixed);
        // The numbers have their room: Qt Charts would otherwise shorten a
        // number that fills its gridline's share of the plot (a share that
        // counts the half-shares beyond both ends as well).
        lineal->setTruncateLabels(false);
        lineal->setRange(e.Desde, e.Hasta);
        lineal->setTickCount(e.Marcas);
        lineal->setLabelFormat(QString("%.%1f").arg(e.Decimales));
        return true;
    };
    if (ajustaValores()) Recoloca();
    ColocaPie(categorias);
    for (int vuelta = 0; vuelta < 8 && ajustaValores(); ++vuelta) {
        Recoloca();
        ColocaPie(categorias);
    }
    if (qobject_cast<QLogValueAxis*>(valores) && minimo <= maximo) RotulaDecadas(minimo, maximo);
    PonMarcadores();
    escena_->setSceneRect(chart_->geometry());
    lamina_->update();
}

void VentanaGrafico::Recoloca() {
    if (QGraphicsLayout* l = chart_->layout()) l->activate();
}

RotulosTiempo VentanaGrafico::EtiquetaInstantes(QCategoryAxis* c) {
    const int n = g_->NumeroDeIntervalos;
    std::vector<std::string> textos;
    for (int i = 1; i <= n; ++i)
        textos.push_back(TextoDato(g_->ObtieneDato(i, 1)));
    const QFontMetricsF medida(FuenteTextos());
    const RotulosTiempo r = ColocaRotulos(
        textos, std::max(1.0, chart_->plotArea().width()),
        [&](const std::string& t) { return medida.horizontalAdvance(Q(t)); }, medida.height());
    // A mark on the axis at every labelled instant. The labels of an axis
    // must differ, so a repeated one (the same hour of another day) gets
    // zero-width spaces after it.
    for (const QString& l : c->categoriesLabels())
        c->remove(l);
    int j = 0;
    for (int i : r.Instantes)
        c->append(Q(textos[static_cast<std::size_t>(i - 1)]) + QString(j++, QChar(0x200B)), i - 1);
    c->setStartValue(-0.5);
    c->setRange(-0.5, n - 0.5);
    return r;
}

QFont VentanaGrafico::FuenteTextos() {
    return QFont("Times New Roman", 24);
}

void VentanaGrafico::ColocaPie(QCategoryAxis* c) {
    for (QGraphicsItem* i : pie_)
        delete i;
    pie_.clear();
    leyendaMostrada_.clear();
    const QSizeF pagina = TamanoPagina();
    const QFont fuente = FuenteTextos(), fuenteEje("Times New Roman", 20);
    const QFontMetricsF medidaEje(fuenteEje);
    const double hueco = Puntos(5);
    QMargins margenes = chart_->margins();
    // Laid out again from the chart's own margin below.
    const int base = MargenesGrafico.bottom();
    Recoloca();
    // What the axis itself takes below the plot: its line and marks.
    const double eje = pagina.height() - margenes.bottom() - chart_->plotArea().bottom();
    const double arriba = chart_->plotArea().top();
    const RotulosTiempo rotulos = EtiquetaInstantes(c);
    // The footnote, one line or two (a last instant that came sooner).
    const double altoNota = g_->NotaAlPie.empty()
                                ? 0
                                : medidaEje.height() *
                                      static_cast<double>(1 + std::count(g_->NotaAlPie.begin(), g_->NotaAlPie.end(), '\n'));
    const double sinLeyenda = hueco + rotulos.Alto + hueco + altoNota;

    // The legend's entries: one per colour, a band's two limits sharing theirs.
    struct Entrada {
        QString texto;
        QPen pluma;
        int orden;
    };
    std::vector<Entrada> entradas;
    if (a_.Leyenda) {
        std::vector<int> vistos;
        int orden = 0;
        for (QAbstractSeries* s : chart_->series()) {
            if (s->property("continuacion").toBool()) continue;
            const auto* l = static_cast<QLineSeries*>(s);
            const int color = l->property("indiceColor").toInt();
            if (std::find(vistos.begin(), vistos.end(), color) == vistos.end()) {
                vistos.push_back(color);
                entradas.push_back({s->name(), l->pen(), orden});
            }
            ++orden;
        }
    }
    // The plot keeps a third of the page; the legend takes the rows that
    // leave it that. Where its 24 points cannot name every series there, its
    // text alone is set a point smaller at a time, down to 12; past that the
    // last entry counts the series it leaves unnamed.
    const double libre = pagina.height() - arriba - pagina.height() / 3 - eje - base - sinLeyenda - hueco;
    const double anchoLeyenda = pagina.width() - margenes.left() - margenes.right();
    QFont fuenteLeyenda = fuente;
    std::vector<double> anchos;
    FilasLeyenda filas;
    double clave = 0, junto = 0, entre = 0, linea = 0, fila = 0;
    for (int puntos = 24; puntos >= 12; --puntos) {
        fuenteLeyenda.setPointSize(puntos);
        const QFontMetricsF m(fuenteLeyenda);
        // The key and the gaps shrink with the text.
        clave = Puntos(27) * puntos / 24;
        junto = Puntos(4) * puntos / 24;
        entre = 2 * junto + m.horizontalAdvance("  ");
        // The rows as close as the font's own lines (the text boxes hold
        // more than the letters).
        linea = m.height();
        fila = Puntos(puntos) * 1.15;
        anchos.clear();
        for (const Entrada& e : entradas)
            anchos.push_back(clave + junto + m.horizontalAdvance(e.texto));
        const int maxFilas = std::max(0, static_cast<int>(std::floor((libre - (linea - fila)) / fila)));
        filas = ColocaLeyenda(anchos, anchoLeyenda, entre, maxFilas,
                              puntos > 12 ? std::function<double(int)>()
                                          : [&](int k) { return m.horizontalAdvance(Q(TextoSinNombrar(k))); });
        if (filas.SinMostrar == 0) break;
    }
    // The last row's text box reaches a little below its row.
    const double alturaLeyenda = filas.Filas.empty() ? 0 : hueco + filas.Filas.size() * fila + (linea - fila);
    const QFontMetricsF medidaLeyenda(fuenteLeyenda);
    const auto anchoEntrada = [&](int k) {
        return k == FilasLeyenda::Cuenta ? medidaLeyenda.horizontalAdvance(Q(TextoSinNombrar(filas.SinMostrar)))
                                         : anchos[static_cast<std::size_t>(k)];
    };

    margenes.setBottom(base + static_cast<int>(std::ceil(sinLeyenda + alturaLeyenda)));
    chart_->setMargins(margenes);
    Recoloca();
    const QRectF trazado = chart_->plotArea();
    double y = trazado.bottom() + eje + hueco;

    // The instants' labels, each whole, centred on its mark; upright ones
    // read from below and end at the axis.
    for (int i : rotulos.Instantes) {
        const std::vector<std::string> lineas = LineasEtiqueta(TextoDato(g_->ObtieneDato(i, 1)));
        QStringList partes;
        for (const std::string& l : lineas)
            partes << Q(l);
        QGraphicsTextItem* t = Texto(partes.join('\n'), fuente, chart_,
                                     rotulos.Verticales ? Qt::AlignRight : Qt::AlignHCenter);
        const QPointF marca = chart_->mapToPosition(QPointF(i - 1, 0), chart_->series().value(0));
        const QSizeF tam = t->boundingRect().size();
        const double x = chart_->series().isEmpty()
                             ? trazado.left() + (i - 0.5) * trazado.width() / g_->NumeroDeIntervalos
                             : marca.x();
        if (rotulos.Verticales) {
            t->setRotation(-90);
            t->setPos(x - tam.height() / 2, y + tam.width());
        } else {
            t->setPos(x - tam.width() / 2, y);
        }
        pie_.push_back(t);
    }
    y += rotulos.Alto + hueco;
    if (!g_->NotaAlPie.empty()) {
        QGraphicsTextItem* t = Texto(Q(g_->NotaAlPie), fuenteEje, chart_);
        t->setPos(trazado.center().x() - t->boundingRect().width() / 2, y);
        pie_.push_back(t);
        y += altoNota;
    }
    // The legend's rows, each centred across the page.
    y += hueco;
    for (const std::vector<int>& enFila : filas.Filas) {
        double ancho = 0;
        for (int k : enFila)
            ancho += anchoEntrada(k);
        ancho += (enFila.size() - 1) * entre;
        double x = margenes.left() + (anchoLeyenda - ancho) / 2;
        for (int k : enFila) {
            if (k == FilasLeyenda::Cuenta) {
                const QString cuenta = Q(TextoSinNombrar(filas.SinMostrar));
                QGraphicsTextItem* t = Texto(cuenta, fuenteLeyenda, chart_);
                t->setPos(x, y);
                pie_.push_back(t);
                leyendaMostrada_ << cuenta;
                continue;
            }
            const Entrada& e = entradas[static_cast<std::size_t>(k)];
            std::optional<FormaMarcador> forma;
            if (a_.Marcadores) forma = MarcadorSerie(e.orden);
            auto* cl = new ClaveLeyenda(e.pluma, forma, clave, linea, chart_);
            cl->setPos(x, y);
            pie_.push_back(cl);
            QGraphicsTextItem* t = Texto(e.texto, fuenteLeyenda, chart_);
            t->setPos(x + clave + junto, y);
            pie_.push_back(t);
            leyendaMostrada_ << e.texto;
            x += anchoEntrada(k) + entre;
        }
        y += fila;
    }
}

void VentanaGrafico::RotulaDecadas(double minimo, double maximo) {
    if (chart_->series().isEmpty()) return;
    const QFont fuente = FuenteTextos();
    // Two numbers apart by their height and a little more.
    const double alto = QFontMetricsF(fuente).height() + Puntos(2);
    const QRectF trazado = chart_->plotArea();
    const EscalaLogaritmica e = MarcasLogaritmicas(minimo, maximo, trazado.height(), alto);
    for (int k : DecadasNumeradas(e)) {
        QGraphicsTextItem* t = Texto(TextoDecada(k), fuente, chart_, Qt::AlignRight);
        const double y = chart_->mapToPosition(QPointF(0, std::pow(10.0, k)), chart_->series().front()).y();
        const QSizeF tam = t->boundingRect().size();
        t->setPos(trazado.left() - Puntos(4) - tam.width(), y - tam.height() / 2);
        pie_.push_back(t);
    }
}

void VentanaGrafico::PonMarcadores() {
    formas_.clear();
    std::vector<CapaMarcadores::Serie> series;
    int orden = -1;
    for (QAbstractSeries* s : chart_->series()) {
        auto* l = static_cast<QLineSeries*>(s);
        // A stretch after a gap is still its series: same marker.
        if (!s->property("continuacion").toBool()) {
            ++orden;
            if (a_.Marcadores) formas_.push_back(MarcadorSerie(orden));
        }
        // A value alone (the one instant of a run, or one between two gaps)
        // has no line to show it: its marker does, markers chosen or not.
        if (!a_.Marcadores && l->count() != 1) continue;
        CapaMarcadores::Serie m{MarcadorSerie(orden), l->pen().color(), {}};
        for (const QPointF& q : l->points())
            m.puntos << chart_->mapToPosition(q, s);
        series.push_back(std::move(m));
    }
    if (series.empty()) return;
    auto* capa = new CapaMarcadores(std::move(series), Puntos(PuntosMarcador), chart_);
    // Above the lines and their data labels.
    capa->setZValue(1000);
    pie_.push_back(capa);
}

QSizeF VentanaGrafico::TamanoPagina() {
    // A4 across, less the margins a chart sheet is printed with.
    const QPageLayout hoja(QPageSize(QPageSize::A4), QPageLayout::Landscape, MargenesHoja,
                           QPageLayout::Millimeter);
    return hoja.paintRect(QPageLayout::Millimeter).size() * (PorPulgada() / 25.4);
}

QSize VentanaGrafico::TamanoLamina() {
    // 165 mm wide on the screen, the page's ratio kept.
    const QSizeF p = TamanoPagina();
    const double ancho = 165.0 * PorPulgada() / 25.4;
    return QSizeF(ancho, ancho * p.height() / p.width()).toSize();
}

void VentanaGrafico::Pinta(QPainter& p, const QRectF& destino) {
    QSizeF t = TamanoPagina();
    t.scale(destino.size(), Qt::KeepAspectRatio);
    escena_->render(&p, QRectF(destino.topLeft(), t), QRectF(QPointF(0, 0), TamanoPagina()),
                    Qt::IgnoreAspectRatio);
}

void VentanaGrafico::Leyenda() {
    a_.Leyenda = !a_.Leyenda;
    Dibuja();
}

void VentanaGrafico::Titulo(const std::string& t) {
    g_->TituloGrafico = t;
    Dibuja();
}

void VentanaGrafico::VerDatos() {
    a_.VerDatos = !a_.VerDatos;
    Dibuja();
}

void VentanaGrafico::Normal() {
    a_.Logaritmica = false;
    Dibuja();
}

bool VentanaGrafico::Logaritmica() {
    if (!ValoresPositivos(*g_)) {
        MsgBox("No es posible representar en escala logarítmica valores nulos o negativos.", Icono::Aviso);
        Dibuja();
        return false;
    }
    a_.Logaritmica = true;
    Dibuja();
    return true;
}

void VentanaGrafico::Optimizar() {
    g_->Optimizacion();
    Dibuja();
}

void VentanaGrafico::Marcadores(bool si) {
    a_.Marcadores = si;
    Dibuja();
}

QImage VentanaGrafico::Imagen(const QSize& tamano) {
    const QSize t = tamano.isValid() ? tamano : TamanoPagina().toSize();
    QImage im(t, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::white);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Pinta(p, QRectF(QPointF(0, 0), QSizeF(t)));
    return im;
}

void VentanaGrafico::Copiar() {
    QApplication::clipboard()->setImage(Imagen());
}

bool VentanaGrafico::ImprimeEn(QPrinter& impresora) {
    QPainter p;
    if (!p.begin(&impresora)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At the size the chart is laid out for, centred on the sheet as its
    // margins put it; only a sheet too small for it (Letter) shrinks it.
    const int ppp = impresora.resolution();
    const QPageLayout hoja = impresora.pageLayout();
    const QRectF imprimible = hoja.paintRectPixels(ppp), entera = hoja.fullRectPixels(ppp);
    const double mm = ppp / 25.4;
    const QRectF util = entera.marginsRemoved(MargenesHoja * mm) & imprimible;
    QSizeF t = TamanoPagina() * (ppp / PorPulgada());
    if (t.width() > util.width() || t.height() > util.height()) t.scale(util.size(), Qt::KeepAspectRatio);
    QRectF destino(QPointF(0, 0), t);
    destino.moveCenter(entera.center());
    destino.moveLeft(std::clamp(destino.left(), util.left(), util.right() - t.width()));
    destino.moveTop(std::clamp(destino.top(), util.top(), util.bottom() - t.height()));
    Pinta(p, destino.translated(-imprimible.topLeft()));
    return p.end();
}

void VentanaGrafico::Imprimir() {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageOrientation(QPageLayout::Landscape);
    if (!ImprimeEn(impresora))
        Ui().Mensaje(
            "Ocurrió un error durante la impresión.\n\rVerifique que la impresora está encendida y bien "
            "conectada al ordenador.\n\rNo se pudo escribir en la impresora.",
            "Ombrex", Icono::Ninguno);
}

bool VentanaGrafico::ExportaTexto(const std::string& ruta) {
    std::string error;
    if (g_->GuardaFicheroTexto(ruta, &error)) return true;
    MsgBox("No se pudo escribir el fichero " + ruta + "\n" + error, Icono::Error);
    return false;
}

bool VentanaGrafico::ExportaExcel(const std::string& ruta) {
    return GuardaLibroGrafico(*g_, a_, Resuls::RutaDestino(ruta));
}

// ---------------------------------------------------------------- the program's windows

namespace {

QPointer<QWidget>& Principal() {
    static QPointer<QWidget> p;
    return p;
}
QPointer<VentanaTablas>& Unica() {
    static QPointer<VentanaTablas> v;
    return v;
}

bool HayEstados() {
    return Temporal::Evolucion().PasesReales > 0;
}

} // namespace

VentanaTablas* Tablas(bool crea) {
    if (!Unica() && crea) {
        auto* v = new VentanaTablas(Principal());
        v->setAttribute(Qt::WA_DeleteOnClose);
        Unica() = v;
        v->Control().Carga();
        v->Muestra();
    }
    return Unica();
}

void CierraTablas() {
    if (VentanaTablas* v = Unica()) {
        v->close();
        delete v;
    }
}

void MuestraTablasEvolucion() {
    // Without saved instants there is nothing to tabulate, and the command
    // says nothing; nor while other results are shown (a steady calculation's,
    // a draw's), whatever run was saved before them.
    const EstadoPrograma& e = estado();
    if (!HayEstados() || Module3::NumNodos() == 0 || e.ModoResultados == 0 || e.TipoResultados != 2) return;
    const bool nueva = !Unica();
    VentanaTablas* v = Tablas();
    TablasParaGraficos& c = v->Control();
    // Tables limited to items no longer flagged are filled again for the
    // whole network, as the scope the window then shows says.
    const bool deLaSeleccion = c.AlcanceSeleccion;
    c.MiraSiExisteSeleccion();
    if ((c.AlcanceSeleccion || deLaSeleccion) && !nueva) {
        c.Inicializacion_formulario();
        v->Muestra();
    }
    VENTANA::CentraVentana(v);
    v->show();
    v->raise();
    v->activateWindow();
}

void ExportaDesdeNavegador(const std::string& elegido) {
    if (elegido.empty() || !HayEstados()) return;
    VentanaTablas* v = Tablas();
    ExportaEvolucion(v->Control(), elegido);
    v->Muestra();
}

void PideGraficoRapido(bool nodo, int tipo, int indice, const std::string& variable) {
    if (!HayEstados()) return;
    PeticionGrafico p;
    p.PideGrafico = true;
    p.Variable = variable;
    if (nodo) {
        p.TipoNodo = tipo;
        p.IndNodo = indice;
    } else {
        p.TipoElemento = tipo;
        p.IndElemento = indice;
    }
    Ui().ProcesaEventos();
    Ui().Ocupado(true);
    // The tables cover the whole network: the map's selection goes first.
    TablasParaGraficos mira;
    mira.MiraSiExisteSeleccion();
    if (mira.AlcanceSeleccion) {
        DeseleccionaTodo(red());
        LlamaGancho(Ganchos().DibujaMapa);
    }
    Tablas()->GraficoRapido(p);
    Ui().Ocupado(false);
}

void ConectaTablasEvolucion(QWidget* principal) {
    Principal() = principal;
    Enganches& g = Ganchos();
    g.MuestraTablasEvolucion = [] { MuestraTablasEvolucion(); };
    g.ExportaEvolucion = [](bool, const std::string& ruta) { ExportaDesdeNavegador(ruta); };
    g.MuestraGraficosEvolucion = [](bool si) {
        mapa::EnlacesMenusInformacion().GraficosEvolucion = si;
        EstadoCalc().TablaEvolucionDisponible = si;
        // The tables live with the state browser.
        if (!si) CierraTablas();
    };
    mapa::EnlacesMenusInformacion().GraficoEvolucion = [](bool nodo, int tipo, int indice,
                                                          const std::string& variable) {
        PideGraficoRapido(nodo, tipo, indice, variable);
    };
}

} // namespace ombrex::evolucion
