/*
 * Shows the calculation results as two grids, nodes and elements, and lets the user save, print,
 * filter and locate them on the map. The fill routines write the shared tables from Tablas(); the
 * grid models, the file writer and the printing code read those same tables, so a refill shows on
 * screen after Recarga. ConectaResultados hands over the main window and the map and installs the
 * hooks through which the rest of the program shows, refills or closes the window; it has to run
 * before the first use, because the windows take the main window as their parent when created.
 * Screen place and visible flag outlive each hiding.
 */
#include "VentanaResultados.h"

#include "Aislados.h"
#include "Calculo.h"
#include "Carpetas.h"
#include "Encima.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "FiltroFichero.h"
#include "GuardaResultados.h"
#include "InterfazUsuario.h"
#include "KORBA.h"
#include "MarcaNodo.h"
#include "Module3.h"
#include "Senalar.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "Ventanas.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ombrex::Resuls {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Set by ConectaResultados. A QPointer turns null when the window is destroyed, so callers test it
// before activating the main window during shut-down.
QPointer<QWidget>& Principal() {
    static QPointer<QWidget> p;
    return p;
}

QPointer<mapa::VentanaMapa>& Mapa() {
    static QPointer<mapa::VentanaMapa> m;
    return m;
}

// The dialogs' filter texts as the file dialog takes them.
QString FiltroQt(const std::string& vb) {
    // The text alternates description and pattern, and the file dialog wants the descriptions
    // alone: "Texto (*.txt)|*.txt|Excel (*.xls)|*.xls" gives "Texto (*.txt);;Excel (*.xls)". The
    // descriptions must therefore carry their pattern in brackets. The loop needs a full pair, so
    // a last piece without its partner is dropped.
    const QStringList p = Q(vb).split('|', Qt::SkipEmptyParts);
    QStringList r;
    for (int i = 0; i + 1 < p.size(); i += 2)
        r << p[i];
    return r.join(";;");
}

} // namespace

// Answers straight from the table behind g_, with no copy kept here. The bounds are checked
// against the table's present size, so an index left over from a longer table yields an empty
// value instead of reading past the end.
QVariant ModeloRejilla::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || i.row() >= g_->NumFilas() || i.column() >= g_->Columnas) return {};
    // The first two rows and the first column act as headings: grey and left-aligned, even where
    // their text is a number. Only the two rows are bold.
    const bool fija = i.row() < 2 || i.column() == 0;
    switch (rol) {
    case Qt::DisplayRole:
        return Q(g_->Celda(i.row(), i.column()));
    case Qt::BackgroundRole:
        return fija ? QVariant(QColor(224, 224, 224)) : QVariant();
    case Qt::FontRole:
        if (i.row() < 2) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: // numbers to the right, texts to the left
        return fija || !excel::NumeroRegional(g_->Celda(i.row(), i.column()))
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

VentanaResultados::VentanaResultados(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("resultados");
    setWindowTitle("Resultados");
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);

    auto* menu = new QMenuBar(this);
    QMenu* archivo = menu->addMenu("&Archivo");
    QAction* filtrar = archivo->addAction("&Personalizar Tabla...", this, &VentanaResultados::Filtrar);
    filtrar->setObjectName("mnuFiltrar");
    archivo->addSeparator();
    archivo->addAction("&Guardar...", this, &VentanaResultados::Guardar)->setObjectName("guardar");
    archivo->addSeparator();
    archivo->addAction("&Imprimir...", this, &VentanaResultados::Imprimir)->setObjectName("imprimir");
    archivo->addSeparator();
    archivo->addAction("&Salir", this, &VentanaResultados::Cerrar)->setObjectName("salir");
    // No slot is attached to this entry: Senala reads its checked state at each click on a grid.
    QMenu* m = menu->addMenu("&Mapa");
    senialar_ = m->addAction("&Señalar");
    senialar_->setObjectName("senialar");
    senialar_->setCheckable(true);
    l->setMenuBar(menu);

    auto* barra = new QToolBar(this);
    barra->setObjectName("Toolbar1");
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* g = barra->addAction("Guardar", this, &VentanaResultados::Guardar);
    g->setToolTip("Guardar Resultados");
    barra->addSeparator();
    QAction* p = barra->addAction("Imprimir", this, &VentanaResultados::Imprimir);
    p->setToolTip("Imprimir Resultados");
    barra->addSeparator();
    QAction* f = barra->addAction("Filtrar", this, &VentanaResultados::Filtrar);
    f->setToolTip("Personalizar Tabla");
    l->addWidget(barra);

    in_ = new QLabel(this);
    in_->setObjectName("in");
    it_ = new QLabel(this);
    it_->setObjectName("it");
    l->addWidget(in_);
    l->addWidget(it_);

    tab_ = new QTabWidget(this);
    tab_->setObjectName("SSTab1");
    // Both grids are set up alike. Qt's own headers are hidden because the table's first two rows
    // and first column serve as headings, and they scroll with the rest.
    auto rejilla = [this](const char* nombre, ModeloRejilla* modelo) {
        auto* v = new QTableView(this);
        v->setObjectName(nombre);
        v->setModel(modelo);
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 4);
        v->setSelectionBehavior(QAbstractItemView::SelectItems);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return v;
    };
    // The models hold the address of the shared tables, so refilling those needs no new model,
    // only a Recarga to make the views notice.
    mN_ = new ModeloRejilla(&Tablas().rN, this);
    mE_ = new ModeloRejilla(&Tablas().rE, this);
    rN_ = rejilla("rN", mN_);
    rE_ = rejilla("rE", mE_);
    tab_->addTab(rN_, "Nodos");
    tab_->addTab(rE_, "Elementos");
    l->addWidget(tab_, 1);
    connect(rN_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Senala(false, i.row(), i.column()); });
    connect(rE_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Senala(true, i.row(), i.column()); });
    // The design's place (8835, 5610 twips), wide enough for the nine element columns.
    setGeometry(589, 374, 760, 442);
}

// The call comes before the base class shows the window, and only on a change from hidden to
// shown; a show() on a window already up skips it.
void VentanaResultados::setVisible(bool visible) {
    if (visible && !isVisible()) EncimaEnPrimeraMuestra(this);
    QWidget::setVisible(visible);
}

// To be called after each refill of the shared tables: the models, the two heading labels and the
// column widths all follow from them.
void VentanaResultados::Recarga() {
    mN_->Recarga();
    mE_->Recarga();
    in_->setText(Q(Tablas().in));
    it_->setText(Q(Tablas().it));
    // Every column as wide as the design's 1000 twips, or its widest text.
    for (QTableView* v : {rN_, rE_}) {
        v->resizeColumnsToContents();
        // 67 pixels are the 1000 twips at 15 twips to the pixel (66.7 rounded up), the same scale
        // that turns 8835 and 5610 into the window's 589 and 374. A column whose text needs 90
        // keeps 90; one that needs 40 gets 67.
        for (int c = 0; c < v->model()->columnCount(); ++c)
            v->setColumnWidth(c, std::max(v->columnWidth(c), 67));
    }
}

void VentanaResultados::Guardar() {
    Ui().TextoEstado("Especificar un fichero de salida...");
    std::string elegido;
    // When set, this function answers in place of the file dialog. An empty answer means cancelled
    // on either path.
    if (PideFichero) {
        elegido = PideFichero();
    } else {
        // A bare name takes the chosen type's extension, which also chooses the format.
        elegido = VENTANA::NombreGuardar(this, "Guardar resultados", Q(estado().UltimoDirectorio),
                                         FiltroQt(FiltroGuardarResultados))
                      .toStdString();
    }
    if (elegido.empty()) return;
    // Remembered before the file is written, so the next dialog opens in this folder whatever
    // becomes of the writing.
    estado().UltimoDirectorio = QFileInfo(Q(elegido)).absolutePath().toStdString();
    GuardaResultados(Tablas(), elegido);
}

namespace {

void FalloImpresora() {
    MsgBox("Ocurrió un error durante la impresión.\n\rVerifique que la impresora está encendida y bien "
           "conectada "
           "al ordenador.\n\rNo se pudo escribir en la impresora.",
           Icono::Error);
}

} // namespace

// Prints both tables as text lines, the copies one after another within a single print job.
// Returns false, after telling the user, when the printer cannot be opened or the job cannot be
// finished.
bool ImprimeTablas(QPrinter& impresora, const TablasResultados& t, int copias) {
    QPainter p;
    if (!p.begin(&impresora)) {
        FalloImpresora();
        return false;
    }
    const std::vector<std::string> nodos = LineasImpresas(t.rN, 10);
    const std::vector<std::string> elementos = LineasImpresas(t.rE, 9);
    // The widest line, begun one 14-character zone in, fits the page width.
    int ancho = 0;
    for (const auto* ls : {&nodos, &elementos})
        for (const std::string& s : *ls)
            ancho = std::max(ancho, 14 + texto::Longitud(s));
    // The printable area in device pixels at the printer's own resolution, the unit the font
    // metrics below also use, so widths and heights can be compared directly.
    const QRectF pagina = impresora.pageLayout().paintRectPixels(impresora.resolution());
    QFont fuente("Courier New");
    fuente.setStyleHint(QFont::Monospace);
    fuente.setBold(true);
    fuente.setPointSizeF(10);
    {
        const QFontMetricsF fm(fuente, &impresora);
        const double porCaracter = fm.horizontalAdvance(QString(100, 'M')) / 100.0;
        if (porCaracter * ancho > pagina.width())
            fuente.setPointSizeF(std::max(4.0, 10.0 * pagina.width() / (porCaracter * ancho)));
    }
    // Copied after the shrinking, so normal and bold lines share one size and the columns stay
    // aligned.
    QFont normal = fuente;
    normal.setBold(false);
    // Measured afresh, since the size may have changed in the block above; line height and indent
    // must belong to the final font.
    const QFontMetricsF fm(fuente, &impresora);
    const double alto = fm.lineSpacing();
    const double margen = fm.horizontalAdvance(QString(14, ' '));
    double y = 0;
    bool primera = true;
    // Breaks the page before a line that would not fit whole. With lines of 300 on a page of 1000,
    // the third ends at 900 and the fourth, which would end at 1200, starts a new page at 0. The
    // blank lines between the tables pass through here too and count towards the page.
    auto linea = [&](const std::string& s, bool negrita) {
        if (y + alto > pagina.height()) {
            impresora.newPage();
            y = 0;
        }
        p.setFont(negrita ? fuente : normal);
        p.drawText(QPointF(margen, y + fm.ascent()), Q(s));
        y += alto;
    };
    for (int c = 0; c < copias; ++c) {
        // Each copy starts on its own page. The first is excepted because the painter has already
        // opened one, and a newPage there would leave a blank sheet in front.
        if (!primera) impresora.newPage();
        primera = false;
        y = 0;
        // The first two lines of each table are its headings, in bold as on screen.
        for (std::size_t i = 0; i < nodos.size(); ++i)
            linea(nodos[i], i < 2);
        for (int k = 0; k < 3; ++k)
            linea("", false);
        for (std::size_t i = 0; i < elementos.size(); ++i)
            linea(elementos[i], i < 2);
    }
    // Ended explicitly because end() reports whether the job could be closed; the painter's
    // destructor would drop that answer.
    if (!p.end()) {
        FalloImpresora();
        return false;
    }
    return true;
}

void VentanaResultados::Imprimir() {
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setCollateCopies(true);
    int copias = 1;
    // When set, this function replaces the print dialog: it may set up the printer and the number
    // of copies, and false cancels.
    if (PideImpresora) {
        if (!PideImpresora(impresora, copias)) return;
    } else {
        QPrintDialog dlg(&impresora, this);
        dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
        const bool aceptado = dlg.exec() == QDialog::Accepted;
        // A failure to print is this window's message.
        VENTANA::Devuelve(this);
        if (!aceptado) return;
        // Read before the printer's own count is put back to 1. Left at 3, the printer would
        // repeat a document that already holds 3 copies, making 9.
        copias = impresora.copyCount();
    }
    impresora.setCopyCount(1); // the copies are pages of one document
    Ui().Ocupado(true);
    ImprimeTablas(impresora, Tablas(), copias);
    Ui().Ocupado(false);
}

void VentanaResultados::Filtrar() {
    const auto& reproduce = EnlacesVentanaResultados().ReproduciendoEstados;
    // Refused with a beep while an extended run is under way and its states are being played. A
    // hook not installed counts as not playing.
    if (estado().EvolucionEnCurso && reproduce && reproduce()) {
        Ui().Pita();
        return;
    }
    // Shown again after the filter, it comes back where the user left it.
    PosicionResultados::GuardaPosicionResultados();
    hide();
    // The main window is the parent, since this one is hidden by now. The answer of exec() is not
    // looked at: after a cancel the results come back as well.
    DialogoFiltro d(Principal());
    d.exec();
    MuestraResultados();
}

// The user's way out, by the menu or by the close button. It clears the visible flag, which a
// closing by the program leaves standing.
void VentanaResultados::Cerrar() {
    hide();
    PosicionResultados::GuardaPosicionResultados();
    KORBA::VisibilidadVentanas().ResultadosVisible = false;
    if (Principal()) Principal()->activateWindow();
}

void VentanaResultados::closeEvent(QCloseEvent* e) {
    // Closing hides it; a refusal would hold up the program's own shut-down.
    Cerrar();
    e->accept();
}

// A click on a grid cell marks its node or element on the map, but only while "Señalar" is ticked.
// Cells for which no point is found are ignored.
void VentanaResultados::Senala(bool elementos, int fila, int columna) {
    if (!senialar_->isChecked()) return;
    const auto p = PuntoSenalado(elementos, elementos ? Tablas().rE : Tablas().rN, fila, columna);
    if (!p || !Mapa()) return;
    // The map is moved only if the point is out of view, and before the mark is drawn, so that the
    // mark lands on the view the user ends up with.
    if (!Mapa()->vista.puntoVisible(p->X, p->Y)) Mapa()->centrapunto(p->X, p->Y);
    Mapa()->circulin(p->X, p->Y);
}

// ---------------------------------------------------------------- filter

DialogoFiltro::DialogoFiltro(QWidget* parent) : QDialog(parent) {
    setObjectName("FiltroParaResultados");
    setWindowTitle("Filtro Para Tabla de Resultados");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* l = new QVBoxLayout(this);
    // A fixed border, at the size its contents need.
    l->setSizeConstraint(QLayout::SetFixedSize);
    auto* texto =
        new QLabel("Seleccione los tipos de Nodos y Elementos que desea que aparezcan en la Tabla de "
                   "Resultados:",
                   this);
    texto->setWordWrap(true);
    l->addWidget(texto);
    static const char* const nombres[14] = {"&Unión",
                                            "&Embalse",
                                            "Ba&lsa",
                                            "&Presión Regulada",
                                            "C&onsumo Conocido",
                                            "&Hidrantes Reguladores",
                                            "&Doble Condición",
                                            "&Sin Condición",
                                            "E&misores",
                                            "Co&nducción",
                                            "&Bomba",
                                            "&Válvula",
                                            "S&in Característica Pasiva",
                                            "Els. de Consumo en Ruta"};
    auto* marcos = new QHBoxLayout;
    auto* fn = new QGroupBox("&Nodos", this);
    auto* fe = new QGroupBox("&Elementos", this);
    auto* ln = new QVBoxLayout(fn);
    auto* le = new QVBoxLayout(fe);
    // Boxes 0 to 8 are node types and 9 to 13 element types. The index links each caption to its
    // entry in control.Casillas, so captions cannot be reordered here alone.
    for (int i = 0; i < 14; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(nombres[i]), i < 9 ? fn : fe);
        c->setObjectName(QString("Check1_%1").arg(i));
        (i < 9 ? ln : le)->addWidget(c);
        casillas_[static_cast<std::size_t>(i)] = c;
    }
    le->addStretch();
    marcos->addWidget(fn);
    marcos->addWidget(fe);
    l->addLayout(marcos);
    auto* botones = new QHBoxLayout;
    auto* todos = new QPushButton("A&ctivar todos", this);
    auto* ninguno = new QPushButton("&Desactivar todos", this);
    auto* acepta = new QPushButton("&Aceptar", this);
    auto* cancela = new QPushButton("&Cancelar", this);
    acepta->setObjectName("Aceptar");
    cancela->setObjectName("Cancelar");
    acepta->setDefault(true);
    for (QPushButton* b : {todos, ninguno, acepta, cancela})
        botones->addWidget(b);
    l->addLayout(botones);
    connect(todos, &QPushButton::clicked, this, [this] {
        control.ActivaTodos();
        Muestra();
    });
    connect(ninguno, &QPushButton::clicked, this, [this] {
        control.DesactivaTodos();
        Muestra();
    });
    // Lee must come first: ticks made by hand stay in the check boxes until then, and Acepta would
    // otherwise work on the old values.
    connect(acepta, &QPushButton::clicked, this, [this] {
        Lee();
        control.Acepta();
        accept();
    });
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    // Done last, because Muestra writes to the check boxes created above.
    control.Carga();
    Muestra();
}

void DialogoFiltro::Muestra() {
    for (std::size_t i = 0; i < casillas_.size(); ++i)
        casillas_[i]->setChecked(control.Casillas[i]);
}

void DialogoFiltro::Lee() {
    for (std::size_t i = 0; i < casillas_.size(); ++i)
        control.Casillas[i] = casillas_[i]->isChecked();
}

// ---------------------------------------------------------------- isolated nodes

VentanaAislados::VentanaAislados(QWidget* parent) : QDialog(parent) {
    setObjectName("Aislados");
    setWindowTitle("Nodos Aislados");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* l = new QVBoxLayout(this);
    // A fixed border, at the size its contents need.
    l->setSizeConstraint(QLayout::SetFixedSize);
    l->addWidget(new QLabel("Los siguientes nodos no tienen ", this));
    l->addWidget(new QLabel("altura piezométrica de referencia:", this));
    lista_ = new QListWidget(this);
    lista_->setObjectName("List1");
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    lista_->setFont(f);
    l->addWidget(lista_, 1);
    auto* b = new QHBoxLayout;
    auto* senala = new QPushButton("&Señalar", this);
    senala->setVisible(false);
    senala->setEnabled(false);
    auto* acepta = new QPushButton("Aceptar", this);
    acepta->setObjectName("Aceptar");
    acepta->setDefault(true);
    b->addStretch();
    b->addWidget(senala);
    b->addWidget(acepta);
    l->addLayout(b);
    // Hiding a dialog also ends its exec(), so the modal call returns while the window itself
    // lives on for the next use.
    connect(acepta, &QPushButton::clicked, this, &QDialog::hide);
}

// Fills the list from "aislados.txt" in the working folder. The hooks give the reader the
// program's node lookups and the marking on the map.
void VentanaAislados::LeeAislados() {
    Aislados::Enlaces e;
    e.TipoDeNodo = [](int n, int& t, int& i) { MDIMain::TipoDeNodo(n, t, i); };
    e.OrdenDeNodo = [](int n) { return MDIMain::OrdenDeNodo(n); };
    e.MarcaNodo = [](int t, int i) { noveda::MarcaNodoEnMapa(t, i); };
    const auto lista = Aislados::LeeAislados((carpetas::Trabajo() / "aislados.txt").string(), e);
    // The window is reused between calculations, so the earlier nodes go before the new ones are
    // added.
    lista_->clear();
    for (const std::string& s : lista)
        lista_->addItem(Q(s));
}

EnlacesResultados& EnlacesVentanaResultados() {
    static EnlacesResultados e;
    return e;
}

namespace {

// The window's unloading: its place is stored, and its flag cleared unless the
// program is the one closing it.
void DescargaResultados() {
    KORBA::Visibilidad& v = KORBA::VisibilidadVentanas();
    PosicionResultados::GuardaPosicionResultados();
    Resultados()->hide();
    // After a closing by the program the flag stays set, which records that the user still wants
    // the window.
    if (!v.CierreResultadosPorPrograma) v.ResultadosVisible = false;
    // The by-program mark holds for one closing only; left set, it would make the next unloading
    // pass for the program's too.
    v.CierreResultadosPorPrograma = false;
    if (Principal()) Principal()->activateWindow();
}

} // namespace

void CierraResultadosPorPrograma() {
    KORBA::VisibilidadVentanas().CierreResultadosPorPrograma = true;
    DescargaResultados();
}

// How a modal dialog is run: exec() by default, replaceable through the returned reference.
std::function<void(QDialog&)>& MostrarModal() {
    static std::function<void(QDialog&)> f = [](QDialog& d) { d.exec(); };
    return f;
}

// Created on first use, and again if the earlier window was destroyed along with its parent. Even
// a mere question about its visibility creates it, hidden.
VentanaResultados* Resultados() {
    static QPointer<VentanaResultados> v;
    if (!v) {
        // The pointer is set before the place is restored, because the restoring calls
        // Resultados() again and must find this window rather than make another.
        v = new VentanaResultados(Principal());
        PosicionResultados::RestauraPosicionResultados();
    }
    return v;
}

VentanaAislados* NodosAislados() {
    static QPointer<VentanaAislados> v;
    if (!v) v = new VentanaAislados(Principal());
    return v;
}

// ---------------------------------------------------------------- showing

namespace PosicionResultados {

QRect& Recordada() {
    static QRect r;
    return r;
}

// Works on a hidden window too, as hiding does not change its geometry; Cerrar relies on that.
void GuardaPosicionResultados() {
    VentanaResultados* v = Resultados();
    Recordada() = v->geometry();
}

void RestauraPosicionResultados() {
    // A window still on screen is where the user left it, which may be newer
    // than the place remembered when it last went: it stays, and that place
    // is remembered now.
    if (Resultados()->isVisible()) {
        GuardaPosicionResultados();
        return;
    }
    const QRect& r = Recordada();
    // A default QRect has width and height 0, so until a place has been stored the window keeps
    // the one its constructor gave it.
    if (r.width() == 0 || r.height() == 0) return;
    Resultados()->setGeometry(r);
}

} // namespace PosicionResultados

namespace {

// Expects the tables already filled. The place is restored before show(), so the window does not
// appear in one spot and jump to another. The focus is left to the caller.
void Ensena() {
    VentanaResultados* v = Resultados();
    v->Recarga();
    PosicionResultados::RestauraPosicionResultados();
    v->show();
    v->raise();
    KORBA::VisibilidadVentanas().ResultadosVisible = true;
}

} // namespace

void MuestraResultados() {
    const EstadoPrograma& e = estado();
    // Without nodes, or outside the results view, nothing is shown and the tables are left as they
    // are.
    if (Module3::NumNodos() == 0 || e.ModoResultados == 0) return;
    if (e.ModoCalculo == 1) {
        LlenaTablasSorteo();
    } else {
        if (e.TipoResultados != 1 && e.TipoResultados != 2) return;
        LlenaTablasResultados();
        // After an extended-period run the state browser puts the state it shows back.
        if (e.TipoResultados == 2 && EnlacesVentanaResultados().RecargaEstadoMostrado)
            EnlacesVentanaResultados().RecargaEstadoMostrado();
    }
    Ensena();
    // Asked for by the user: the window takes the keyboard. The program's
    // own showing (after a calculation) leaves the focus where it was.
    Resultados()->activateWindow();
}

void ConectaResultados(QWidget* principal, mapa::VentanaMapa* mapa) {
    Principal() = principal;
    Mapa() = mapa;
    Entorno& en = EntornoTablas();
    en.Tiempo = [] { return EstadoCalc().TIEMPO; };
    en.Iteraciones = [] { return EstadoCalc().ITERACION; };
    // The hook keeps its own guarded pointer: once the map is destroyed, marking a node does
    // nothing.
    QPointer<mapa::VentanaMapa> m(mapa);
    noveda::DibujaMarcaNodo() = [m](float x, float y) {
        if (m) m->MarcaNodo(x, y);
    };
    if (mapa) {
        // A redraw in result colours shows the results window again; one
        // that leaves the results view closes it.
        if (!mapa->enlaces.RestauraVisibilidadVentanas)
            mapa->enlaces.RestauraVisibilidadVentanas = [] { KORBA::RestauraVisibilidadVentanas(); };
        // The program closes it: the next redraw in result colours brings it back.
        auto fin = mapa->enlaces.FinDeResultados;
        // Added behind whatever was hooked here before, which still runs first. The window is
        // closed only if it is on screen, so one the user had closed keeps its cleared flag.
        mapa->enlaces.FinDeResultados = [fin] {
            if (fin) fin();
            if (Resultados()->isVisible()) CierraResultadosPorPrograma();
        };
    }
    Enganches& g = Ganchos();
    // The flag, not the screen: it stays true while the program has the window put away. The hook
    // on the next line tells whether it is really showing.
    g.ResultadosVisible = [] { return KORBA::VisibilidadVentanas().ResultadosVisible; };
    KORBA::VentanasKorba().ResultadosEnPantalla = [] { return Resultados()->isVisible(); };
    g.GuardaPosicionResultados = [] { PosicionResultados::GuardaPosicionResultados(); };
    // The state browser's "Resultados" and its refills: the state it loaded.
    g.MuestraResultados = [] { MuestraResultados(); };
    // Refills and refreshes without showing or raising the window; a hidden one stays hidden.
    g.LlenaTablasResultados = [] {
        if (estado().ModoCalculo == 1)
            LlenaTablasSorteo();
        else
            LlenaTablasResultados();
        Resultados()->Recarga();
    };
    g.MuestraNodosAislados = [] {
        VentanaAislados* a = NodosAislados();
        a->LeeAislados();
        // The busy state is lifted before the modal dialog, which would otherwise keep it on until
        // the user answers.
        Ui().Ocupado(false);
        VENTANA::CentraVentana(a);
        MostrarModal()(*a);
    };
    // Unlike the function of the same name, this neither checks for nodes or the results view nor
    // activates the window, so the keyboard focus is not asked for.
    KORBA::VentanasKorba().MuestraResultados = [] {
        if (estado().ModoCalculo == 1)
            LlenaTablasSorteo();
        else
            LlenaTablasResultados();
        Ensena();
        // Brought back by the program, not asked for: the colour-code dialog
        // the user works in stays in front of it.
        LeyendaAlFrente();
    };
    KORBA::VentanasMostradasKorba().Resultados = [] { return Resultados()->isVisible(); };
}

} // namespace ombrex::Resuls
