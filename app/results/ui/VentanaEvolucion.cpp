#include "VentanaEvolucion.h"

#include "Enganches.h"
#include "EstadoCalculo.h"
#include "GuardaResultados.h"
#include "InterfazUsuario.h"
#include "MenusInformacion.h"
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
#include <QValueAxis>

#include <cmath>
#include <filesystem>

namespace ombrex::evolucion {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

const QColor Navy(0, 0, 128);
const QColor Azul(0, 0, 255);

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
    fichExc = item(exportar, "Fichero de Excel", [this] {
        const std::string f = PideFichero("(*.xlsx)");
        if (!f.empty()) ExportaExcel(f);
    });
    fichTex = item(exportar, "Fichero de texto (datos)", [this] {
        const std::string f = PideFichero("(*.txt)");
        if (!f.empty()) ExportaTexto(f);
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
        l->addWidget(new QLabel(QString::fromUtf8("Escriba el nombre del gráfico...")));
        auto* t = new QLineEdit;
        l->addWidget(t);
        auto* b = new QDialogButtonBox;
        b->addButton("Aceptar", QDialogButtonBox::AcceptRole)->setDefault(true);
        b->addButton("Cancelar", QDialogButtonBox::RejectRole);
        l->addWidget(b);
        connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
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
    delete chart_;
    chart_ = new QChart;
    escena_->addItem(chart_);
    // The regional number form: decimal comma.
    chart_->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    chart_->setLocalizeNumbers(true);
    // The fixed format, in the sizes of the printed page the chart is laid
    // out on: every text 24 points, the title 34, the axis' title 20.
    const QFont fuente("Times New Roman", 24);
    chart_->setTitle(Q(g_->TituloGrafico));
    chart_->setTitleFont(QFont("Times New Roman", 34));
    chart_->setTitleBrush(Azul);
    chart_->setBackgroundBrush(Qt::white);
    chart_->setBackgroundRoundness(0);
    chart_->setDropShadowEnabled(false);
    chart_->setPlotAreaBackgroundVisible(true);
    chart_->setPlotAreaBackgroundBrush(Qt::white);

    // The instants' labels go on once the page is laid out (EtiquetaInstantes).
    const int n = g_->NumeroDeIntervalos;
    auto* categorias = new QCategoryAxis;
    categorias->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    categorias->setRange(-0.5, n - 0.5);
    categorias->setTitleText(Q(g_->NotaAlPie));
    categorias->setTitleFont(QFont("Times New Roman", 20));
    categorias->setTitleBrush(Azul);
    categorias->setLabelsBrush(Azul);
    categorias->setLabelsFont(fuente);
    categorias->setGridLineVisible(false);
    QAbstractAxis* valores;
    if (a_.Logaritmica) {
        auto* l = new QLogValueAxis;
        l->setBase(10);
        l->setMinorTickCount(-1);
        valores = l;
    } else {
        valores = new QValueAxis;
    }
    valores->setLabelsBrush(Azul);
    valores->setLabelsFont(fuente);
    valores->setGridLineVisible(true);
    chart_->addAxis(categorias, Qt::AlignBottom);
    chart_->addAxis(valores, Qt::AlignLeft);

    static const QColor colores[] = {QColor(0, 0, 128),   QColor(255, 0, 255), QColor(200, 160, 0),
                                     QColor(0, 160, 160), QColor(128, 0, 128), QColor(128, 0, 0),
                                     QColor(0, 128, 128), QColor(0, 0, 255),   QColor(0, 160, 0)};
    double minimo = HUGE_VAL, maximo = -HUGE_VAL;
    for (int s = 2; s <= g_->NumeroDeSeries; ++s) {
        const QString nombre = Q(g_->ObtieneTitulo(s));
        QPen pluma(colores[(s - 2) % 9]);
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
        bool primero = true;
        for (const QList<QPointF>& puntos : tramos) {
            if (puntos.isEmpty()) continue;
            auto* tramo = new QLineSeries;
            tramo->setName(nombre);
            tramo->setPen(pluma);
            tramo->setPointsVisible(a_.Marcadores);
            tramo->setMarkerSize(Puntos(10));
            tramo->setPointLabelsVisible(a_.VerDatos);
            tramo->setPointLabelsColor(Azul);
            tramo->setPointLabelsFont(fuente);
            tramo->setPointLabelsFormat("@yPoint");
            tramo->append(puntos);
            chart_->addSeries(tramo);
            tramo->attachAxis(categorias);
            tramo->attachAxis(valores);
            tramo->setProperty("continuacion", !primero);
            if (!primero)
                for (QLegendMarker* m : chart_->legend()->markers(tramo))
                    m->setVisible(false);
            primero = false;
        }
    }
    if (minimo <= maximo) {
        if (auto* v = qobject_cast<QValueAxis*>(valores)) {
            const double margen =
                maximo > minimo ? (maximo - minimo) * 0.05 : std::max(1.0, std::fabs(maximo) * 0.1);
            v->setRange(minimo - margen, maximo + margen);
            v->applyNiceNumbers();
        } else if (auto* l = qobject_cast<QLogValueAxis*>(valores)) {
            l->setRange(std::pow(10, std::floor(std::log10(minimo))),
                        std::pow(10, std::ceil(std::log10(maximo))));
        }
    }
    chart_->legend()->setVisible(a_.Leyenda);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->legend()->setLabelColor(Azul);
    chart_->legend()->setFont(fuente);
    // Laid out now at the page's size: the picture box shows it as it stands.
    chart_->setGeometry(QRectF(QPointF(0, 0), TamanoPagina()));
    Recoloca();
    EtiquetaInstantes(categorias);
    escena_->setSceneRect(chart_->geometry());
    lamina_->update();
}

void VentanaGrafico::Recoloca() {
    if (QGraphicsLayout* l = chart_->layout()) l->activate();
}

void VentanaGrafico::EtiquetaInstantes(QCategoryAxis* c) {
    const int n = g_->NumeroDeIntervalos;
    if (n <= 0) return;
    // Every `paso`-th instant from the first; the labels of an axis must
    // differ, so a repeated one (the same hour of another day) gets
    // zero-width spaces after it.
    const auto pon = [&](int paso, int angulo) {
        for (const QString& l : c->categoriesLabels())
            c->remove(l);
        QStringList puestas;
        for (int i = 1, j = 0; i <= n; i += paso, ++j) {
            const QString l = Q(TextoDato(g_->ObtieneDato(i, 1))) + QString(j, QChar(0x200B));
            c->append(l, i - 1);
            puestas << l;
        }
        c->setStartValue(-0.5);
        c->setRange(-0.5, n - 0.5);
        c->setLabelsAngle(angulo);
        Recoloca();
        // Whole: every label drawn as it is, none shortened or left out.
        int enteras = 0;
        for (const QGraphicsItem* i : escena_->items())
            if (const auto* t = dynamic_cast<const QGraphicsTextItem*>(i))
                if (t->isVisible() && puestas.contains(t->toPlainText())) ++enteras;
        return enteras == puestas.size();
    };
    // Across when every instant's label fits so; else upright, every
    // instant's or every second's, third's… as the page's width allows,
    // starting from a step that leaves each label at least its line's height.
    const QFontMetricsF medida(c->labelsFont());
    const double ancho = std::max(1.0, chart_->plotArea().width());
    double mayor = 0;
    for (int i = 1; i <= n; ++i)
        mayor = std::max(mayor, medida.horizontalAdvance(Q(TextoDato(g_->ObtieneDato(i, 1)))));
    if (n * mayor <= ancho && pon(1, 0)) return;
    int paso = std::max(1, static_cast<int>(std::ceil(n * medida.height() / ancho)));
    while (paso < n && !pon(paso, -90))
        paso = std::max(paso + 1, paso * 11 / 10);
    if (paso >= n) pon(n, -90);
}

QSizeF VentanaGrafico::TamanoPagina() {
    // A4 across, less the margins a chart sheet is printed with.
    const QPageLayout hoja(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(18, 19, 18, 19),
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
    Pinta(p, QRectF(p.viewport()));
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
    // Without saved instants there is nothing to tabulate, and the command says nothing.
    if (!HayEstados()) return;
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
