/*
 * Builds the dialogs of the network elements over their controllers, together with the pieces
 * those dialogs share. A user's action goes to the controller, which changes the fields of its
 * form; Tras then copies the fields back into the widgets and closes the dialog once the
 * controller has cleared Visible. ConectaDialogosElementos has to run before anything is shown,
 * since it creates the forms and hands the controllers their Muestra hooks. After that,
 * AbreElemento and CreaElemento route an element by its kind to the module that fills and opens
 * its dialog.
 */
#include "DialogosElementos.h"

#include "PiezasFormas.h"

#include "Carpetas.h"
#include "Curvas.h"
#include "DialogoEmisor.h"
#include "Red.h"
#include "Registros.h"
#include "VentanaAjuste.h"
#include "VentanaBomba.h"
#include "VentanaConduccion.h"
#include "VentanaElesk.h"
#include "VentanaEmisor.h"
#include "VentanaGoteo.h"
#include "VentanaSingulares.h"
#include "VentanaValvulas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <tuple>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

namespace ombrex::dialogos {

namespace piezas {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The buddy is what turns the "&" of a caption into an Alt shortcut that moves the focus to that
// widget. Without one, QLabel draws the "&" as an ordinary character, so captions with a mnemonic
// need `compa` or a later setBuddy.
QLabel* Etiqueta(const QString& t, QWidget* padre, QWidget* compa) {
    auto* l = new QLabel(t, padre);
    // "<Ninguno>" and the like must show as written.
    l->setTextFormat(Qt::PlainText);
    if (compa) l->setBuddy(compa);
    return l;
}

void PonTexto(QLabel* l, const std::string& t) {
    l->setText(Q(t));
}

// Writes the box when its text really differs, because setText moves the cursor to the end. The
// trimmed comparison keeps a blank just typed: with "ab " in the box and "ab" in the field nothing
// is written, and the user can go on to "ab c".
void PonTextoCaja(QLineEdit* e, const std::string& t) {
    const QString q = Q(t);
    if (e->text() != q && e->text().trimmed() != q) e->setText(q);
}

// Centres a window on the one that holds its parent; without a parent it stays where it is. It
// uses the current size, so adjustSize must come first. For a parent window at (100, 100) of
// 800×600, a 400×300 dialog goes to (299, 249), as QRect's centre is (499, 399).
void Centra(QWidget* w) {
    if (const QWidget* p = w->parentWidget()) {
        const QRect g = p->window()->geometry();
        w->move(g.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

// Opens the help page at a topic: topic 12 becomes the fragment "#tema12" of the local file. The
// existence test works on the plain path, as the fragment is no part of the file name, and a
// missing file gives the warning without trying to open it.
void AbreAyuda(int tema) {
    const QString f = Q((carpetas::Programa() / "ayuda" / "ombrex.html").string());
    QUrl url = QUrl::fromLocalFile(f);
    url.setFragment(QString("tema%1").arg(tema));
    if (!QFile::exists(f) || !QDesktopServices::openUrl(url))
        MsgBox("No se pudo abrir la ayuda " + f.toStdString(), Icono::Aviso);
}

// Push buttons inside a QDialog are auto-default, so Enter would press whichever has the focus.
// That is turned off here, and Enter goes to the button a form marks with setDefault.
QPushButton* Boton(const QString& t, QWidget* padre, const char* nombre) {
    auto* b = new QPushButton(t, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

// Points as red markers, the curve's samples as a line of its colour.
QChartView* NuevoGrafico(QWidget* padre) {
    // The view takes ownership of the chart, so the chart needs no deletion of its own.
    auto* v = new QChartView(new QChart(), padre);
    v->setMinimumSize(360, 240);
    v->setRenderHint(QPainter::Antialiasing);
    v->chart()->legend()->hide();
    return v;
}

// Draws the chart again from nothing at each call. The axes are taken off apart from the series,
// because removing the series leaves them in the chart and two new ones are added below. An empty
// graph stops after the clearing and leaves a blank chart.
void PintaGrafico(QChartView* v, const Grafico& g) {
    QChart* c = v->chart();
    c->removeAllSeries();
    for (QAbstractAxis* a : c->axes())
        c->removeAxis(a);
    if (g.Vacio()) return;
    auto* puntos = new QScatterSeries();
    puntos->setColor(QColor(255, 0, 0));
    puntos->setMarkerSize(8);
    for (const auto& p : g.puntos)
        puntos->append(p.Q, p.Y);
    auto* curva = new QLineSeries();
    curva->setPen(QPen(QColor(g.rojo, g.verde, g.azul), 2));
    for (const auto& p : g.curva)
        curva->append(p.Q, p.Y);
    c->addSeries(curva);
    c->addSeries(puntos);
    auto* x = new QValueAxis();
    auto* y = new QValueAxis();
    // Both ranges take in zero, as the extremes start from it, and the Q axis reaches at least
    // finEje. With finEje 0.02, a point at Q 0.03 and heights up to 40, the axes run from 0 to
    // 0.03 and from 0 to 42.
    float xmax = g.finEje, ymin = 0, ymax = 0;
    for (const auto* s : {&g.puntos, &g.curva})
        for (const auto& p : *s) {
            xmax = std::max(xmax, p.Q);
            ymin = std::min(ymin, p.Y);
            ymax = std::max(ymax, p.Y);
        }
    // An axis needs some length: without a positive Q it runs from 0 to 1, and when the heights
    // are all zero the other one does the same.
    x->setRange(0, xmax > 0 ? xmax : 1);
    y->setRange(ymin, ymax > ymin ? ymax * 1.05 : ymin + 1);
    x->setTitleText("Q (m3/s)");
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to axes already in its chart, so this comes after both
    // addSeries and addAxis calls. Without it the curve and the points would not follow the ranges
    // set above.
    for (QAbstractSeries* s : c->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

QTableWidget* Rejilla(QWidget* padre, const QStringList& columnas) {
    auto* t = new QTableWidget(0, static_cast<int>(columnas.size()), padre);
    t->setHorizontalHeaderLabels(columnas);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->setMinimumHeight(110);
    // Five columns, as in the accessories grid, get 420 pixels; three, as in the losses grid, get
    // 240.
    t->setMinimumWidth(columnas.size() > 3 ? 420 : 240);
    return t;
}

// Fills a grid from celda(row, column), which returns the text of one cell. Signals stay blocked
// meanwhile: resizing the grid or selecting a row would emit currentCellChanged, and the
// singular-element editor stores that row in its form. A row outside the grid, such as -1, selects
// nothing.
template <class F> void LlenaRejilla(QTableWidget* t, int filas, int actual, F&& celda) {
    const QSignalBlocker b(t);
    t->setRowCount(filas);
    for (int i = 0; i < filas; ++i)
        for (int j = 0; j < t->columnCount(); ++j)
            t->setItem(i, j, new QTableWidgetItem(Q(celda(i, j))));
    if (actual >= 0 && actual < filas) t->selectRow(actual);
}

// The two grids of the singular elements (accessories, losses) side by side
// in rows 0 and 1 of `g`.
struct Rejillas {
    QTableWidget *acc, *per;
};
// Takes rows 0 and 1 of the layout, captions above grids, and leaves row 2 free for the caller's
// buttons.
Rejillas CreaRejillas(QWidget* padre, QGridLayout* g) {
    Rejillas r{};
    r.acc = Rejilla(padre,
                    {"Accesorio", QString::fromUtf8("Parámetro"), "Valor", QString::fromUtf8("Número"), "k"});
    r.acc->setObjectName("ListaAccesorios");
    r.per = Rejilla(padre, {QString::fromUtf8("Número"), "Ks", "N"});
    r.per->setObjectName("ListaPerdidasSingulares");
    g->addWidget(Etiqueta("Accesorios", padre), 0, 0);
    g->addWidget(Etiqueta(QString::fromUtf8("Pérdidas Singulares"), padre), 0, 1);
    g->addWidget(r.acc, 1, 0);
    g->addWidget(r.per, 1, 1);
    return r;
}
void CargaRejillas(const Rejillas& r, const ListasSingulares& l, int filaAcc, int filaPer) {
    LlenaRejilla(r.acc, static_cast<int>(l.Accesorios.size()), filaAcc, [&](int i, int j) {
        const auto& x = l.Accesorios[static_cast<std::size_t>(i)];
        // The order of these pointers is that of the headings given in CreaRejillas; a column
        // added or moved there has to be changed here too, and likewise for the losses below.
        const std::string* c[5] = {&x.Accesorio, &x.Parametro, &x.Valor, &x.Numero, &x.k};
        return *c[j];
    });
    LlenaRejilla(r.per, static_cast<int>(l.Perdidas.size()), filaPer, [&](int i, int j) {
        const auto& x = l.Perdidas[static_cast<std::size_t>(i)];
        const std::string* c[3] = {&x.Numero, &x.Ks, &x.N};
        return *c[j];
    });
}

// Shows a form and returns when it is closed. The order matters: Carga shows and hides widgets,
// adjustSize then measures what is left, and `coloca` places the form by that size. A null form,
// one not created yet or already destroyed, is ignored.
void MuestraModal(FormaElemento* d, void (*coloca)(QWidget*)) {
    if (!d) return;
    d->Carga();
    d->adjustSize();
    coloca(d);
    // Above the dialog that opened it, whichever was shown first.
    d->show();
    d->raise();
    d->activateWindow();
    d->exec();
}

} // namespace piezas

using namespace piezas;

// ------------------------------------------------------------------ base

FormaElemento::FormaElemento(kit::Formulario& f, std::function<void()> cancela, QWidget* padre)
    : QDialog(padre), f_(f), cancela_(std::move(cancela)) {}

// Escape, the window's close button and "Cancelar" all arrive here, so the controller always hears
// of a cancel. If it clears Visible, Tras has already hidden the form and the last line does
// nothing; if not, that line closes the form.
void FormaElemento::reject() {
    if (cancela_) cancela_();
    Tras();
    if (isVisible()) QDialog::reject();
}

// Makes a line edit tied to one field of the form. The map keeps the field's address, so the field
// must live as long as the form, and the widget takes the field's name, by which Carga finds it
// when the controller asks for the focus. A width of zero or less leaves the size to the layout.
QLineEdit* FormaElemento::Caja(QWidget* padre, kit::Caja& c,
                               const std::function<void(kit::Caja&, std::string)>& cambia, int ancho) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(Q(c.nombre));
    if (ancho > 0) e->setFixedWidth(ancho);
    cajas_[e] = &c;
    // textEdited reports the user's typing and not setText, so the reload done by Tras does not
    // call the controller again.
    connect(e, &QLineEdit::textEdited, this, [this, e, cambia](const QString& t) {
        cambia(*cajas_[e], t.toStdString());
        Tras();
    });
    return e;
}

// Makes a combo box that mirrors a controller list; its entries arrive with the next Carga. The
// object name is left to the caller, unlike in Caja, because the list is not asked for one.
QComboBox* FormaElemento::Combo(QWidget* padre, ZZtRAVEN::Lista& l, const std::function<void(int)>& elige) {
    auto* c = new QComboBox(padre);
    listas_[c] = &l;
    // activated fires on a user's choice, also when the same entry is picked again, and not on
    // setCurrentIndex. The wait cursor covers the controller's work and is taken off before the
    // reload.
    connect(c, QOverload<int>::of(&QComboBox::activated), this, [this, elige](int i) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        elige(i);
        QApplication::restoreOverrideCursor();
        Tras();
    });
    return c;
}

// Lays out the Id and comment boxes in rows fila and fila + 1, so a caller that passes 0 goes on
// at row 2. Both lengths are limited while typing.
void FormaElemento::IdYComentario(QWidget* padre, QGridLayout* g, int fila, kit::Caja& id, kit::Caja& com,
                                  const std::function<void(kit::Caja&, std::string)>& cambia,
                                  const QString& etiqueta) {
    auto* i = Caja(padre, id, cambia, 120);
    i->setMaxLength(AnchoId);
    auto* c = Caja(padre, com, cambia, 200);
    c->setMaxLength(AnchoComentario);
    g->addWidget(Etiqueta("&Id.", padre, i), fila, 0);
    g->addWidget(i, fila, 1);
    g->addWidget(Etiqueta(etiqueta, padre, c), fila + 1, 0);
    g->addWidget(c, fila + 1, 1);
}

// Copies the controller's state into the widgets: title, boxes, lists, then the form's own loaders
// and at last the focus. The loaders run after the general passes so that they can override them,
// and the focus waits until the widgets have their final visibility and enabling.
void FormaElemento::Carga() {
    setWindowTitle(Q(f_.Titulo));
    for (auto it = cajas_.begin(); it != cajas_.end(); ++it) {
        QLineEdit* e = it.key();
        const kit::Caja& c = *it.value();
        const QSignalBlocker b(e);
        PonTextoCaja(e, c.texto);
        e->setEnabled(c.habilitada);
        e->setVisible(c.visible);
        // The style is built from an empty string each time, so a box that is no longer red or
        // grey loses its colour. Both marks can apply together.
        QString estilo;
        if (c.roja) estilo += "color: red;";
        if (c.gris) estilo += "background: palette(button);";
        e->setStyleSheet(estilo);
    }
    for (auto it = listas_.begin(); it != listas_.end(); ++it) {
        QComboBox* c = it.key();
        const ZZtRAVEN::Lista& l = *it.value();
        const QSignalBlocker b(c);
        QStringList ahora;
        for (int i = 0; i < c->count(); ++i)
            ahora << c->itemText(i);
        QStringList nuevas;
        for (const auto& s : l.entradas)
            nuevas << Q(s);
        // The entries are replaced only when they differ, as clearing a combo box also drops its
        // selection. The index is set in either case; -1 leaves the combo with no entry chosen.
        if (ahora != nuevas) {
            c->clear();
            c->addItems(nuevas);
        }
        c->setCurrentIndex(l.seleccion);
        c->setVisible(l.visible);
        c->setEnabled(l.habilitada);
    }
    for (const auto& carga : cargas_)
        carga();
    if (!f_.foco.empty()) {
        // The lookup goes by object name, so a widget must be named as the controller names its
        // field. A name that is not found is dropped without notice.
        if (auto* w = findChild<QWidget*>(Q(f_.foco))) w->setFocus();
        // A focus request is used once. Left in place, it would pull the cursor back to that box
        // at every later reload.
        f_.foco.clear();
    }
}

// To be called after every controller action that can change fields. It is also how a form closes:
// the controller clears Visible when it is done, and a refused "Aceptar" that leaves Visible set
// keeps the dialog open.
void FormaElemento::Tras() {
    Carga();
    if (!f_.Visible && isVisible()) QDialog::accept();
}

// Builds the pipe frame shared by the pipe and emitter dialogs and returns the widgets
// CargaTuberia needs later. The captions come from the caller, since each dialog spreads its Alt
// letters differently. The handlers keep a reference to the controller, which must outlive the
// form.
MarcoTuberiaForma FormaElemento::Tuberia(ControlConduccion& c, const EtiquetasTuberia& e) {
    MarcoTuberiaForma t;
    auto& f = c.f;
    auto cambia = [&c](kit::Caja& k, std::string x) { c.CambiaTexto(k, std::move(x)); };
    auto* tub = t.marco = new QGroupBox(QString::fromUtf8("Tubería"), this);
    auto* gt = new QGridLayout(tub);
    auto* fab = Combo(tub, f.m.Fabri, [&c](int i) { c.EligeFabricante(i); });
    fab->setObjectName("Fabri");
    gt->addWidget(Etiqueta(QString::fromUtf8(e.fabricante), tub, fab), 0, 0);
    gt->addWidget(fab, 0, 1);
    auto* mat = Combo(tub, f.m.Material, [&c](int i) { c.EligeMaterial(i); });
    mat->setObjectName("Material");
    t.material2 = Caja(tub, f.Material2, cambia, 150);
    t.material2->setMaxLength(15);
    gt->addWidget(Etiqueta(QString::fromUtf8(e.material), tub, mat), 1, 0);
    gt->addWidget(mat, 1, 1);
    // The text box lies in the same grid cell as the material combo box. CargaTuberia shows it
    // when the list is hidden, so one of the two is on view. The pressure class below works the
    // same way in row 2.
    gt->addWidget(t.material2, 1, 1);
    auto* tim = Combo(tub, f.m.Timbrado, [&c](int i) { c.EligeTimbraje(i); });
    tim->setObjectName("Timbrado");
    t.timbrado2 = Caja(tub, f.Timbrado2, cambia, 100);
    t.timbrado2->setMaxLength(8);
    gt->addWidget(Etiqueta(QString::fromUtf8(e.timbraje), tub, tim), 2, 0);
    gt->addWidget(tim, 2, 1);
    gt->addWidget(t.timbrado2, 2, 1);
    auto* dm = new QGroupBox(QString::fromUtf8(e.diametro), tub);
    auto* gd = new QGridLayout(dm);
    t.propio = new QRadioButton(QString::fromUtf8(e.propio), dm);
    t.propio->setObjectName("propio");
    t.datab = new QRadioButton("Ba&se Datos", dm);
    t.datab->setObjectName("datab");
    connect(t.propio, &QRadioButton::clicked, this, [this, &c] { c.ClickPropio(), Tras(); });
    // Going over to the catalogue diameters gets the wait cursor, which ClickPropio does without.
    connect(t.datab, &QRadioButton::clicked, this, [this, &c] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        c.ClickDatab();
        QApplication::restoreOverrideCursor();
        Tras();
    });
    t.text4 = Caja(dm, f.Text4, cambia, 100);
    t.diam = Combo(dm, f.m.diam, [&c](int i) { c.EligeDiametro(i); });
    t.diam->setObjectName("diam");
    t.label7 = Etiqueta("Nominal", dm, t.diam);
    t.label3 = Etiqueta("", dm);
    t.label4 = Etiqueta("", dm);
    gd->addWidget(t.propio, 0, 0);
    gd->addWidget(t.text4, 0, 1);
    gd->addWidget(t.datab, 1, 0);
    gd->addWidget(t.label7, 1, 1);
    gd->addWidget(t.diam, 1, 2);
    gd->addWidget(t.label3, 2, 0, 1, 2);
    gd->addWidget(t.label4, 2, 2);
    gt->addWidget(dm, 3, 0, 1, 2);
    auto* rugo = t.rugo = Caja(tub, f.rugo, cambia, 100);
    rugo->setAlignment(Qt::AlignRight);
    t.tperd = Etiqueta("", tub);
    t.tperd->setObjectName("tperd");
    gt->addWidget(Etiqueta("&Rugosidad", tub, rugo), 4, 0);
    gt->addWidget(rugo, 4, 1);
    gt->addWidget(t.tperd, 4, 2);
    return t;
}

// Called from a form's loader, after the general pass over boxes and lists. It handles what the
// maps do not cover: labels, radio buttons, and the widgets whose state depends on another field.
void FormaElemento::CargaTuberia(const MarcoTuberiaForma& t, ControlConduccion& c) {
    auto& f = c.f;
    PonTexto(t.tperd, f.tperd);
    PonTexto(t.label3, f.m.Label3);
    PonTexto(t.label4, f.m.Label4);
    // Visibility is the opposite of the list's, which keeps the two widgets of a shared cell from
    // lying on top of each other.
    t.material2->setVisible(!f.m.Material.visible);
    t.timbrado2->setVisible(!f.m.Timbrado.visible);
    // The box pass has already run, so the widget is enabled directly; the field is written too,
    // so that the next pass does not undo it.
    f.Text4.habilitada = f.Text4Habilitada;
    t.text4->setEnabled(f.Text4Habilitada);
    for (QWidget* w : {static_cast<QWidget*>(t.diam), static_cast<QWidget*>(t.label7),
                       static_cast<QWidget*>(t.label3), static_cast<QWidget*>(t.label4)})
        w->setEnabled(f.diamHabilitada);
    t.datab->setEnabled(f.databHabilitada);
    // Read-only and not disabled: a locked roughness can still be selected and copied.
    t.rugo->setReadOnly(c.RugoBloqueada());
    for (auto [b, si] : {std::pair{t.propio, f.m.propio}, {t.datab, f.m.datab}}) {
        const QSignalBlocker bl(b);
        // Qt refuses to uncheck the marked button of an exclusive group. With the exclusivity
        // lifted, each button takes exactly its field's value, and both end up unmarked when both
        // fields are false. It is put back at once so that the user's clicks exclude each other
        // again.
        b->setAutoExclusive(false);
        b->setChecked(si);
        b->setAutoExclusive(true);
    }
}

// ------------------------------------------------------------------ element without characteristic

namespace {

// The row "Aceptar" (default), "Cancelar" and, when named, "Ay&uda" of a form,
// wired to its controller's reactions.
QHBoxLayout* FilaBotones(FormaElemento* d, const char* ok, const char* cancel, const char* ayuda,
                         const std::function<void()>& acepta, const std::function<void()>& pideAyuda) {
    // Both functions are copied into the connections, so the caller may pass temporaries. With a
    // null `ayuda` there is no help button and pideAyuda is not connected, so an empty function
    // will do.
    auto* fila = new QHBoxLayout();
    auto* a = Boton("Aceptar", d, ok);
    a->setDefault(true);
    auto* c = Boton("Cancelar", d, cancel);
    fila->addWidget(a);
    fila->addWidget(c);
    // The form closes through Tras if the controller accepted the data. Cancelling goes through
    // reject() below, so the button and the Escape key take the same path.
    QObject::connect(a, &QPushButton::clicked, d, [d, acepta] {
        acepta();
        d->Tras();
    });
    QObject::connect(c, &QPushButton::clicked, d, [d] { d->reject(); });
    if (ayuda) {
        auto* h = Boton("Ay&uda", d, ayuda);
        fila->addWidget(h);
        QObject::connect(h, &QPushButton::clicked, d, pideAyuda);
    }
    return fila;
}

// The loss element without a characteristic: four options choose what is to be calculated, and six
// boxes hold the data. The form shows whichever boxes the controller has made visible.
class DialogoElesk : public FormaElemento {
  public:
    explicit DialogoElesk(ControlElesk& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("elesk");
        setModal(true);
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);
        IdYComentario(this, g, 0, f.Text4, f.Text3, cambia, "Co&ment.");
        auto* marco = new QGroupBox(QString::fromUtf8("Calcular (si es pasivo)"), this);
        auto* gm = new QGridLayout(marco);
        const char* opciones[4] = {"&Ks", "&Diámetro (m)", "&Longitud (m)", "&Rugosidad (m)"};
        for (int i = 0; i < 4; ++i) {
            op_[i] = new QRadioButton(QString::fromUtf8(opciones[i]), marco);
            op_[i]->setObjectName(QString("Option%1").arg(i + 1));
            gm->addWidget(op_[i], i, 0);
            // The controller counts the options from 1 and the array from 0: the third button,
            // "&Longitud (m)", has i = 2 and sends option 3, the same number its object name
            // carries.
            connect(op_[i], &QRadioButton::clicked, this, [this, i] {
                c_.EligeOpcion(i + 1);
                Tras();
            });
        }
        // Captions and fields are parallel arrays, so Etiquetas[i] belongs to T[i]. The rows start
        // at 4, below the four options.
        for (int i = 0; i < 6; ++i) {
            auto* t = Caja(marco, f.T[static_cast<std::size_t>(i)], cambia, 100);
            auto* l = Etiqueta(QString::fromUtf8(FormularioElesk::Etiquetas[i]), marco, t);
            l_[i] = l;
            t_[i] = t;
            gm->addWidget(l, 4 + i, 0);
            gm->addWidget(t, 4 + i, 1);
        }
        g->addWidget(marco, 2, 0, 1, 2);
        g->addLayout(FilaBotones(
                         this, "Command1", "Command2", "Command3", [this] { c_.Aceptar(); },
                         [this] { c_.Ayuda_Click(); }),
                     3, 0, 1, 2);
        AlCargar([this] {
            for (int i = 0; i < 4; ++i) {
                const QSignalBlocker b(op_[i]);
                // Exclusivity is lifted as in CargaTuberia, so an Opcion outside 1 to 4 can leave
                // the four buttons unmarked.
                op_[i]->setAutoExclusive(false);
                op_[i]->setChecked(c_.f.Opcion == i + 1);
                op_[i]->setAutoExclusive(true);
            }
            // Carga hides the boxes by their own flag, but the captions are in no map; without
            // this loop the caption of a hidden box would stay on view.
            for (int i = 0; i < 6; ++i)
                l_[i]->setVisible(c_.f.T[static_cast<std::size_t>(i)].visible);
            c_.f.Text4.gris = c_.f.Text4Gris;
        });
    }

  private:
    ControlElesk& c_;
    QRadioButton* op_[4]{};
    QLabel* l_[6]{};
    QLineEdit* t_[6]{};
};

// ------------------------------------------------------------------ regulating valve

class DialogoValvulas : public FormaElemento {
  public:
    // Unlike its neighbours, this form is not made modal here. Whether it blocks the rest of the
    // program is decided at each showing by the argument of Muestra.
    explicit DialogoValvulas(ControlValvulas& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("valvus");
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);
        IdYComentario(this, g, 0, f.Text4, f.Text3, cambia, "Co&ment.");
        g->addWidget(Etiqueta("Nodo inicial: ", this), 2, 0);
        ini_ = Etiqueta("", this);
        g->addWidget(ini_, 2, 1);
        g->addWidget(Etiqueta("Nodo final: ", this), 3, 0);
        fin_ = Etiqueta("", this);
        g->addWidget(fin_, 3, 1);
        auto* swap = Boton(QString::fromUtf8("⇅"), this, "SSCommand1");
        swap->setToolTip("Intercambiar nodos");
        g->addWidget(swap, 2, 2, 2, 1);
        connect(swap, &QPushButton::clicked, this, [this] {
            c_.Invierte();
            Tras();
        });
        // A plain QComboBox and not one from Combo: the form keeps an index and a fixed set of
        // names, with no list for Carga to compare. The entries are added once, in the order of
        // the kinds 0, 1 and 2, so the position is the value passed to EligeTipo.
        tipos_ = new QComboBox(this);
        tipos_->setObjectName("tipos");
        for (const char* t : FormularioValvulas::Tipos)
            tipos_->addItem(QString::fromUtf8(t));
        g->addWidget(tipos_, 4, 0, 1, 2);
        connect(tipos_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
            c_.EligeTipo(i);
            Tras();
        });
        auto* d = Caja(this, f.Text5, cambia, 100);
        g->addWidget(Etiqueta(QString::fromUtf8("Diámetro"), this, d), 5, 0);
        g->addWidget(d, 5, 1);
        g->addWidget(Etiqueta("m", this), 5, 2);
        auto* ks = Caja(this, f.Text2, cambia, 100);
        g->addWidget(Etiqueta(QString::fromUtf8("&Ks  Válvula abierta"), this, ks), 6, 0);
        g->addWidget(ks, 6, 1);
        auto* con = Caja(this, f.Text1, cambia, 100);
        // The set point's caption and unit are left empty here and come from the form's fields at
        // each load, so they follow whatever the controller has put there.
        l3_ = Etiqueta("", this, con);
        l4_ = Etiqueta("", this);
        g->addWidget(l3_, 7, 0);
        g->addWidget(con, 7, 1);
        g->addWidget(l4_, 7, 2);
        g->addLayout(FilaBotones(
                         this, "b1", "b2", "b3", [this] { c_.Aceptar(); }, [this] { c_.Ayuda_Click(); }),
                     8, 0, 1, 3);
        AlCargar([this] {
            PonTexto(ini_, c_.f.Label9);
            PonTexto(fin_, c_.f.Label10);
            PonTexto(l3_, c_.f.Label3);
            PonTexto(l4_, c_.f.Label4);
            // The combo is not in the list map, so it is set here. An index of -1, no choice,
            // shows it blank.
            const QSignalBlocker b(tipos_);
            tipos_->setCurrentIndex(c_.f.tipos);
            c_.f.Text4.gris = c_.f.Text4Gris;
        });
    }

  private:
    ControlValvulas& c_;
    QLabel *ini_, *fin_, *l3_, *l4_;
    QComboBox* tipos_;
};

// ------------------------------------------------------------------ curve tab (pump) and curve fit

// A list of points with its two boxes, four buttons and chart.
struct PanelCurva {
    QListWidget* lista;
    QPushButton *anade, *ajusta, *elimina, *todo;
    QChartView* grafico;
};

// The two boxes come ready made, because they are tied to the caller's fields; the caller also
// connects the buttons. The panel fills rows fila to fila + 3 in columns 0 to 2, and the chart
// stands in column 3 from row 0 down: with fila 0 it spans four rows.
PanelCurva CreaPanel(QWidget* w, QGridLayout* g, int fila, QLineEdit* q, QLineEdit* v, const QString& unidadQ,
                     const QString& etiquetaV, const QString& unidadV) {
    PanelCurva p{};
    g->addWidget(Etiqueta("&Q =", w, q), fila, 0);
    g->addWidget(q, fila, 1);
    g->addWidget(Etiqueta(unidadQ, w), fila, 2);
    g->addWidget(Etiqueta(etiquetaV, w, v), fila + 1, 0);
    g->addWidget(v, fila + 1, 1);
    g->addWidget(Etiqueta(unidadV, w), fila + 1, 2);
    p.lista = new QListWidget(w);
    p.lista->setMinimumHeight(120);
    g->addWidget(p.lista, fila + 2, 0, 1, 3);
    auto* b = new QHBoxLayout();
    p.anade = Boton("Aña&dir", w, "anade");
    p.ajusta = Boton("&Ajustar", w, "ajusta");
    p.elimina = Boton("&Eliminar", w, "elimina");
    p.todo = Boton("Eliminar &todo", w, "todo");
    for (auto* x : {p.anade, p.ajusta, p.elimina, p.todo})
        b->addWidget(x);
    g->addLayout(b, fila + 3, 0, 1, 3);
    p.grafico = NuevoGrafico(w);
    g->addWidget(p.grafico, 0, 3, fila + 4, 1);
    return p;
}

// Loads the list, its buttons and the chart. Signals are blocked because clear() and addItems()
// can change the current row, and currentRowChanged leads to Selecciona and from there to another
// load. The lines are replaced only when they differ, which keeps the user's row selected through
// the other reloads.
void CargaPanel(PanelCurva& p, const ListaPuntos& l, const Grafico& g) {
    const QSignalBlocker b(p.lista);
    QStringList ahora;
    for (int i = 0; i < p.lista->count(); ++i)
        ahora << p.lista->item(i)->text();
    QStringList nuevas;
    for (const auto& s : l.lineas)
        nuevas << Q(s);
    if (ahora != nuevas) {
        p.lista->clear();
        p.lista->addItems(nuevas);
    }
    p.elimina->setEnabled(l.eliminar);
    p.todo->setEnabled(l.eliminar);
    PintaGrafico(p.grafico, g);
}

// The curve-fit dialog, used for two laws: the loader shows the parabola or the power law
// according to FormulaParabola. The points live in the controller; the list and the chart are
// redrawn from it after each action.
class DialogoAjuste : public FormaElemento {
  public:
    explicit DialogoAjuste(ControlAjuste& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("ajuste");
        setWindowTitle("Ajuste");
        setModal(true);
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);
        titulo_ = Etiqueta("", this);
        g->addWidget(titulo_, 0, 0, 1, 3);
        auto* marco = new QWidget(this);
        auto* gm = new QGridLayout(marco);
        auto* q = Caja(marco, f.q, cambia, 100);
        auto* h = Caja(marco, f.h, cambia, 100);
        p_ = CreaPanel(marco, gm, 0, q, h, "m3/s", QString::fromUtf8("Δ&H ="), "m");
        g->addWidget(marco, 1, 0, 1, 3);
        cuenta_ = Etiqueta("", this);
        formula_ = Etiqueta("", this);
        g->addWidget(cuenta_, 2, 0);
        g->addWidget(formula_, 2, 1);
        for (int i = 0; i < 3; ++i) {
            res_[i] = Etiqueta("", this);
            g->addWidget(res_[i], 3 + i, 0, 1, 2);
        }
        // No help button here: the null name leaves it out and the empty function stands for its
        // reaction.
        g->addLayout(FilaBotones(this, "Command4", "Command5", nullptr, [this] { c_.Aceptar(); }, {}), 6, 0,
                     1, 3);
        connect(p_.anade, &QPushButton::clicked, this, [this] { c_.Anade(), Tras(); });
        connect(p_.ajusta, &QPushButton::clicked, this, [this] { c_.Ajusta(), Tras(); });
        connect(p_.elimina, &QPushButton::clicked, this, [this] { c_.Elimina(), Tras(); });
        connect(p_.todo, &QPushButton::clicked, this, [this] { c_.EliminaTodo(), Tras(); });
        // This signal also fires when code changes the list, hence the blocker in CargaPanel. The
        // row is -1 when there is no current one.
        connect(p_.lista, &QListWidget::currentRowChanged, this, [this](int i) { c_.Selecciona(i), Tras(); });
        AlCargar([this] {
            const auto& f = c_.f;
            // Carga has just put the controller's Titulo on the window, so the fixed title has to
            // be set again at each load.
            setWindowTitle("Ajuste");
            PonTexto(titulo_, f.Label1);
            PonTexto(cuenta_, f.Label4);
            formula_->setText(f.FormulaParabola ? QString::fromUtf8("H = A Q² + B Q + C")
                                                : QString::fromUtf8("ΔH = Ks Qⁿ"));
            // The captions and their flags are parallel arrays: res_[0] shows Label9 while
            // Label9Visible holds, and so on. Hidden results still receive their text.
            const std::string* t[3] = {&f.Label9, &f.Label10, &f.Label11};
            const bool v[3] = {f.Label9Visible, f.Label10Visible, f.Label11Visible};
            for (int i = 0; i < 3; ++i) {
                PonTexto(res_[i], *t[i]);
                res_[i]->setVisible(v[i]);
            }
            CargaPanel(p_, f.lista, f.grafico);
        });
    }

  private:
    ControlAjuste& c_;
    PanelCurva p_;
    QLabel *titulo_, *cuenta_, *formula_, *res_[3];
};

// The pump dialog: tab 0 has the characteristics and the H-Q coefficients, tabs 1 to 3 a curve
// each. The same number k serves as tab index, as index into f.t and p_, and as the argument the
// controller gets, so the tabs must be added in this order.
class DialogoBomba : public FormaElemento {
  public:
    explicit DialogoBomba(ControlBomba& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("bomba");
        setModal(true);
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* v = new QVBoxLayout(this);
        tabs_ = new QTabWidget(this);
        v->addWidget(tabs_);
        auto* car = new QWidget(tabs_);
        auto* g = new QGridLayout(car);
        IdYComentario(car, g, 0, f.Text1, f.Text2, cambia, "Co&ment.");
        g->addWidget(Etiqueta(QString::fromUtf8("Nodo aspiración:"), car), 2, 0);
        asp_ = Etiqueta("", car);
        g->addWidget(asp_, 2, 1);
        g->addWidget(Etiqueta(QString::fromUtf8("Nodo impulsión:"), car), 3, 0);
        imp_ = Etiqueta("", car);
        g->addWidget(imp_, 3, 1);
        auto* inv = Boton(QString::fromUtf8("⇅"), car, "invierte");
        inv->setToolTip("Intercambiar nodos");
        g->addWidget(inv, 2, 2, 2, 1);
        connect(inv, &QPushButton::clicked, this, [this] { c_.Invierte(), Tras(); });
        auto* d = Caja(car, f.dasp, cambia, 100);
        g->addWidget(Etiqueta(QString::fromUtf8("&Diámetro de aspiración:"), car, d), 4, 0);
        g->addWidget(d, 4, 1);
        g->addWidget(Etiqueta("m", car), 4, 2);
        auto* hq = new QGroupBox("Curva H-Q", car);
        auto* gh = new QGridLayout(hq);
        gh->addWidget(Etiqueta(QString::fromUtf8("H(Q) = A·Q² + B·Q + C"), hq), 0, 0, 1, 2);
        gh->addWidget(Etiqueta("( A, B < 0;  C > 0 )", hq), 1, 0, 1, 2);
        int fila = 2;
        for (auto [caja, texto] : {std::pair{&f.a, "&A ="}, {&f.b, "&B ="}, {&f.c, "&C ="}}) {
            auto* e = Caja(hq, *caja, cambia, 100);
            gh->addWidget(Etiqueta(texto, hq, e), fila, 0);
            gh->addWidget(e, fila++, 1);
        }
        gh->addWidget(Etiqueta(QString::fromUtf8("Q: m³/s   H: m"), hq), fila, 0, 1, 2);
        auto* ajusta = Boton("Ajustar cur&va", hq, "Command1");
        gh->addWidget(ajusta, fila + 1, 0, 1, 2);
        connect(ajusta, &QPushButton::clicked, this, [this] { c_.AjustarCurva(), Tras(); });
        g->addWidget(hq, 5, 0, 1, 3);
        tabs_->addTab(car, QString::fromUtf8("Características"));
        // Entry 0 is left blank because the curves are numbered from 1, to agree with their tabs.
        const char* nombres[4] = {"", "NPSHR", "Rendimiento", "Potencia"};
        const char* valores[4] = {"", "&H =", "&% =", "&P ="};
        const char* unidades[4] = {"", "m", "%", "Kw"};
        for (int k = 1; k <= 3; ++k) {
            auto* w = new QWidget(tabs_);
            auto* gk = new QGridLayout(w);
            auto& t = f.t[static_cast<std::size_t>(k)];
            auto* q = Caja(w, t.q, cambia, 100);
            auto* val = Caja(w, t.v, cambia, 100);
            // The reference saves indexing within the loop. The handlers capture k by value, as
            // the loop variable is gone by the time they run.
            auto& p = p_[k] = CreaPanel(w, gk, 0, q, val, "m3/sg", valores[k], unidades[k]);
            connect(p.anade, &QPushButton::clicked, this, [this, k] { c_.Anade(k), Tras(); });
            connect(p.ajusta, &QPushButton::clicked, this, [this, k] { c_.Ajusta(k), Tras(); });
            connect(p.elimina, &QPushButton::clicked, this, [this, k] { c_.Elimina(k), Tras(); });
            connect(p.todo, &QPushButton::clicked, this, [this, k] { c_.EliminaTodo(k), Tras(); });
            connect(p.lista, &QListWidget::currentRowChanged, this,
                    [this, k](int i) { c_.Selecciona(k, i), Tras(); });
            tabs_->addTab(w, nombres[k]);
        }
        // Connected after the tabs are added, since adding the first one also changes the current
        // tab. The controller is told of the change and no reload follows.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { c_.EligePestana(i); });
        v->addLayout(FilaBotones(
            this, "bombaok", "bombacancel", "bombaayuda", [this] { c_.Aceptar(); },
            [this] { c_.Ayuda_Click(); }));
        AlCargar([this] {
            PonTexto(asp_, c_.f.Label1);
            PonTexto(imp_, c_.f.Label2);
            c_.f.Text1.gris = c_.f.Text1Gris;
            {
                // Setting the tab from the field would otherwise report back through EligePestana.
                // A negative pestana leaves the present tab in place.
                const QSignalBlocker b(tabs_);
                if (c_.f.pestana >= 0) tabs_->setCurrentIndex(c_.f.pestana);
            }
            for (int k = 1; k <= 3; ++k)
                CargaPanel(p_[k], c_.f.t[static_cast<std::size_t>(k)].lista,
                           c_.f.t[static_cast<std::size_t>(k)].grafico);
        });
    }

  private:
    ControlBomba& c_;
    QTabWidget* tabs_;
    QLabel *asp_, *imp_;
    // Entry 0 stays null; the loops start at 1.
    PanelCurva p_[4]{};
};

// ------------------------------------------------------------------ singular-element editors

class DialogoSingulares : public FormaElemento {
  public:
    // The class serves two controllers, the pipe's editor and the emitter pipe's, and each gets a
    // form of its own. Both are born with this object name; the second is renamed when the forms
    // are created.
    explicit DialogoSingulares(ControlSingulares& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("ModifElementos");
        setModal(true);
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);
        auto* acc = new QGroupBox("Accesorios", this);
        auto* ga = new QGridLayout(acc);
        auto* tipo = Combo(acc, f.TipoAccesorio, [this](int i) { c_.EligeTipo(i); });
        tipo->setObjectName("TipoAccesorio");
        ga->addWidget(Etiqueta("&Tipo", acc, tipo), 0, 0);
        ga->addWidget(tipo, 0, 1);
        param_ = Etiqueta("", acc);
        auto* valor = Combo(acc, f.ParametroAccesorio, [this](int i) { c_.EligeValor(i); });
        valor->setObjectName("ParametroAccesorio");
        // The label is made before the combo box and without a buddy, so the tie is added once the
        // combo exists.
        param_->setBuddy(valor);
        ga->addWidget(param_, 1, 0);
        ga->addWidget(valor, 1, 1);
        valor_ = valor;
        auto* num = Caja(acc, f.NumeroAccesorios, cambia, 80);
        ga->addWidget(Etiqueta(QString::fromUtf8("Núm&ero"), acc, num), 2, 0);
        ga->addWidget(num, 2, 1);
        auto* anade = Boton(QString::fromUtf8("&Añadir"), acc, "AñadirAccesorio");
        ga->addWidget(anade, 3, 1);
        connect(anade, &QPushButton::clicked, this, [this] { c_.AnadirAccesorio(), Tras(); });
        ga->addWidget(Etiqueta(QString::fromUtf8("ΔH = k (V² / 2g)"), acc), 4, 0, 1, 2);
        g->addWidget(acc, 0, 0);
        auto* per = new QGroupBox(QString::fromUtf8("Pérdidas Singulares"), this);
        auto* gp = new QGridLayout(per);
        int fila = 0;
        // The structured loop leaves `fila` at 3, which puts the add button, the fit button and
        // the formula in rows 3, 4 and 5.
        for (auto [caja, texto] : {std::pair{&f.NumeroPerdidas, "Nú&mero"}, {&f.Ks, "&Ks"}, {&f.N, "&N"}}) {
            auto* e = Caja(per, *caja, cambia, 80);
            gp->addWidget(Etiqueta(QString::fromUtf8(texto), per, e), fila, 0);
            gp->addWidget(e, fila++, 1);
        }
        auto* anadeP = Boton(QString::fromUtf8("Aña&dir"), per, "AñadirPerdida");
        auto* ajusta = Boton("Aju&star Ks y N", per, "SSCommand1");
        ajusta->setToolTip(QString::fromUtf8("Ajuste polinomial de la ecuación de pérdidas"));
        gp->addWidget(anadeP, fila, 1);
        gp->addWidget(ajusta, fila + 1, 0, 1, 2);
        gp->addWidget(Etiqueta(QString::fromUtf8("ΔH = Ks Qᴺ"), per), fila + 2, 0, 1, 2);
        connect(anadeP, &QPushButton::clicked, this, [this] { c_.AnadirPerdida(), Tras(); });
        connect(ajusta, &QPushButton::clicked, this, [this] { c_.AjustarKsN(), Tras(); });
        g->addWidget(per, 0, 1);
        auto* sing = new QGroupBox("Elementos Singulares", this);
        auto* gs = new QGridLayout(sing);
        rej_ = CreaRejillas(sing, gs);
        auto* elA = Boton("E&liminar", sing, "EliminarAccesorio");
        auto* elP = Boton("Elim&inar", sing, "EliminarPerdidaSingular");
        gs->addWidget(elA, 2, 0);
        gs->addWidget(elP, 2, 1);
        connect(elA, &QPushButton::clicked, this, [this] { c_.EliminarAccesorio(), Tras(); });
        connect(elP, &QPushButton::clicked, this, [this] { c_.EliminarPerdidaSingular(), Tras(); });
        // The row goes straight to the field, where the delete actions can find it, and no reload
        // is needed. It is -1 when the grid has no current cell.
        connect(rej_.acc, &QTableWidget::currentCellChanged, this, [this](int r) { c_.f.filaAccesorio = r; });
        connect(rej_.per, &QTableWidget::currentCellChanged, this, [this](int r) { c_.f.filaPerdida = r; });
        g->addWidget(sing, 1, 0, 1, 2);
        g->addLayout(FilaBotones(
                         this, "ModifElemPropeleOk", "CancelModifElem", "ModifElemPropeleAyuda",
                         [this] { c_.Aceptar(); }, [this] { c_.Ayuda_Click(); }),
                     2, 0, 1, 2);
        // FilaBotones returns only the layout, so the buttons are looked up by the names just
        // passed to it. Renaming one there means renaming it here, as the result is used without a
        // null check.
        findChild<QPushButton*>("ModifElemPropeleOk")->setToolTip("Coger estos datos");
        findChild<QPushButton*>("CancelModifElem")->setToolTip("Descartar los cambios");
        findChild<QPushButton*>("ModifElemPropeleAyuda")->setToolTip("Coger estos datos");
        AlCargar([this] {
            const auto& f = c_.f;
            // The parameter's caption and its list appear and disappear together. The loader runs
            // after the list pass, so ParametroVisible decides over the list's own flag.
            PonTexto(param_, f.EtiquetaParametro);
            param_->setVisible(f.ParametroVisible);
            valor_->setVisible(f.ParametroVisible);
            CargaRejillas(rej_, f.listas, f.filaAccesorio, f.filaPerdida);
        });
    }

  private:
    ControlSingulares& c_;
    QLabel* param_;
    QComboBox* valor_;
    Rejillas rej_{};
};

// ------------------------------------------------------------------ pipe

class DialogoConduccion : public FormaElemento {
  public:
    explicit DialogoConduccion(ControlConduccion& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("propele");
        setModal(true);
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);
        IdYComentario(this, g, 0, f.Text1, f.Text2, cambia, "Co&mentario");
        // IdYComentario returns no widgets, so the two boxes are found by the names their fields
        // carry. The fields Text1 and Text2 must keep those names, since a null result would be
        // dereferenced.
        findChild<QLineEdit*>("Text1")->setToolTip(QString::fromUtf8("Identificador de la conducción"));
        findChild<QLineEdit*>("Text2")->setToolTip("Comentario");
        g->addWidget(Etiqueta("Nodo inicial:", this), 2, 0);
        empieza_ = Etiqueta("", this);
        g->addWidget(empieza_, 2, 1);
        g->addWidget(Etiqueta("Nodo final:", this), 2, 2);
        acaba_ = Etiqueta("", this);
        g->addWidget(acaba_, 2, 3);
        auto* inver = Boton(QString::fromUtf8("⇄"), this, "inver");
        inver->setToolTip("Intercambiar nodos");
        g->addWidget(inver, 2, 4);
        connect(inver, &QPushButton::clicked, this, [this] { c_.Inver(), Tras(); });
        auto* lon = Caja(this, f.longitud, cambia, 100);
        lon->setAlignment(Qt::AlignRight);
        g->addWidget(Etiqueta("&Longitud", this, lon), 3, 0);
        g->addWidget(lon, 3, 1);
        g->addWidget(Etiqueta("m", this), 3, 2);

        tub_ = Tuberia(c_, {"&Fabricante / Refs", "Ma&terial", "Tim&braje", "Diámetro(mm)", "&Interior (propio)"});
        g->addWidget(tub_.marco, 4, 0, 1, 5);

        auto* val = new QGroupBox(QString::fromUtf8("Válvulas"), this);
        auto* gv = new QGridLayout(val);
        cerrada_ = new QCheckBox(QString::fromUtf8("Válvula &Cerrada"), val);
        cerrada_->setObjectName("check3d1");
        anti_ = new QCheckBox(QString::fromUtf8("Válvula &Antirretorno"), val);
        anti_->setObjectName("Check3d3");
        // Both valve boxes write straight to the form. As toggled also answers to setChecked, the
        // loader blocks their signals.
        connect(cerrada_, &QCheckBox::toggled, this, [this](bool si) { c_.f.check3d1 = si; });
        connect(anti_, &QCheckBox::toggled, this, [this](bool si) { c_.f.Check3d3 = si; });
        auto* tipo = Combo(val, f.TipoValvula, [this](int i) { c_.EligeTipoValvula(i); });
        tipo->setObjectName("TipoValvula");
        cierre_ = Caja(val, f.Cierre, cambia, 60);
        label6_ = Etiqueta("% Ci&erre", val, cierre_);
        gv->addWidget(cerrada_, 0, 0);
        gv->addWidget(anti_, 0, 1);
        gv->addWidget(Etiqueta("Ti&po", val, tipo), 1, 0);
        gv->addWidget(tipo, 1, 1);
        gv->addWidget(label6_, 2, 0);
        gv->addWidget(cierre_, 2, 1);
        g->addWidget(val, 5, 0, 1, 5);

        auto* sing = new QGroupBox("Elementos Singulares", this);
        auto* gs = new QGridLayout(sing);
        rej_ = CreaRejillas(sing, gs);
        auto* mod =
            Boton(QString::fromUtf8("Aña&dir/Modificar Elementos Singulares"), sing, "Añadir_Modificar");
        gs->addWidget(mod, 2, 0, 1, 2);
        // The editor opens from here and is modal, so the grids are reloaded by Tras after it has
        // closed.
        connect(mod, &QPushButton::clicked, this, [this] { c_.Anadir_Modificar(), Tras(); });
        g->addWidget(sing, 6, 0, 1, 5);

        g->addLayout(FilaBotones(
                         this, "propeleok", "propelecancel", "propeleayuda", [this] { c_.Aceptar(); },
                         [this] { c_.Ayuda_Click(); }),
                     7, 0, 1, 5);
        AlCargar([this] {
            auto& f = c_.f;
            PonTexto(empieza_, f.empieza);
            PonTexto(acaba_, f.acaba);
            CargaTuberia(tub_, c_);
            f.Text1.gris = f.Text1Gris;
            f.Cierre.habilitada = f.CierreHabilitado;
            // The closing box and its caption follow the same flag. The box is set directly
            // because the general pass has finished, and its field is updated for the next one.
            cierre_->setEnabled(f.CierreHabilitado);
            label6_->setEnabled(f.CierreHabilitado);
            for (auto [b, si] : {std::pair{cerrada_, f.check3d1}, {anti_, f.Check3d3}}) {
                const QSignalBlocker bl(b);
                b->setChecked(si);
            }
            // These grids only display the lists; -1 asks for no selected row, since changes are
            // made in the separate editor.
            CargaRejillas(rej_, f.listas, -1, -1);
        });
    }

  private:
    ControlConduccion& c_;
    QLabel *empieza_, *acaba_, *label6_;
    QLineEdit* cierre_;
    MarcoTuberiaForma tub_;
    QCheckBox *cerrada_, *anti_;
    Rejillas rej_{};
};

// One form of each kind for the whole run. The parent owns them, and a QPointer turns null when
// its form is destroyed, which the showing hooks test for.
QPointer<DialogoConduccion> formConduccion;
QPointer<DialogoSingulares> formSingulares;
QPointer<DialogoSingulares> formSingEmi; // the emitter pipe's editor
QPointer<DialogoValvulas> formValvulas;
QPointer<DialogoBomba> formBomba;
QPointer<DialogoAjuste> formAjuste;
QPointer<DialogoElesk> formElesk;

} // namespace

// Creates the forms that do not exist yet, then ties the controllers to them, and fills the lists
// last. A second call creates nothing twice; it assigns the hooks again and refills the lists.
void ConectaDialogosElementos(QWidget* padre) {
    if (!formConduccion) formConduccion = new DialogoConduccion(VentanaConduccion(), padre);
    if (!formSingulares) formSingulares = new DialogoSingulares(ModifElementos(), padre);
    if (!formValvulas) formValvulas = new DialogoValvulas(VentanaValvulas(), padre);
    if (!formBomba) formBomba = new DialogoBomba(VentanaBomba(), padre);
    if (!formAjuste) formAjuste = new DialogoAjuste(VentanaAjuste(), padre);
    if (!formElesk) formElesk = new DialogoElesk(VentanaElesk(), padre);
    if (!formSingEmi) {
        formSingEmi = new DialogoSingulares(ModifElEmi(), padre);
        // The constructor gave it the name of the pipe's editor; its own name lets a search by
        // name tell the two forms apart.
        formSingEmi->setObjectName("ModifElEmi");
    }
    VentanaConduccion().Muestra = [] { MuestraModal(formConduccion.data()); };
    VentanaConduccion().AbreEditor = [] { ModifElementos().Abre(VentanaConduccion().f.listas); };
    // The pipe's editor opens a little below the centre, clear of the pipe
    // dialog's grids; the emitter pipe's editor at the centre.
    for (auto [c, d, abajo] : {std::tuple{&ModifElementos(), &formSingulares, 50}, {&ModifElEmi(), &formSingEmi, 0}})
        c->Muestra = [d, abajo] {
            // The hook holds the address of the global pointer and not the form, so it sees the
            // form as it is at the time of showing, null included.
            DialogoSingulares* x = *d;
            if (!x) return;
            x->Carga();
            x->adjustSize();
            Centra(x);
            // The shift is in pixels and comes after Centra, which would otherwise undo it: 50 for
            // the pipe's editor and 0 for the emitter pipe's.
            x->move(x->pos() + QPoint(0, abajo));
            x->exec();
        };
    // With `modal` the call returns when the dialog is closed; without it, at once, and the main
    // window stays usable. As the form may already be open, the second branch also raises it, now
    // loaded with the fields of the valve just asked for.
    VentanaValvulas().Muestra = [](bool modal) {
        DialogoValvulas* d = formValvulas;
        if (!d) return;
        d->Carga();
        d->adjustSize();
        Centra(d);
        if (modal) {
            d->exec();
        } else {
            d->show();
            d->raise();
            d->activateWindow();
        }
    };
    VentanaBomba().Muestra = [] { MuestraModal(formBomba.data()); };
    VentanaAjuste().Muestra = [] {
        MuestraModal(formAjuste.data());
        // Back in the pump dialog: its activation keeps the tabs after a fit.
        if (formBomba && formBomba->isVisible()) {
            VentanaBomba().Activa();
            // The controller's fields may have changed while the pump form waited, and no handler
            // of that form reloads it at this point.
            formBomba->Carga();
        }
    };
    VentanaElesk().Muestra = [] { MuestraModal(formElesk.data()); };
    // The fit controller is left out, as its form has no help button.
    for (auto* a : {&VentanaConduccion().Ayuda, &ModifElementos().Ayuda, &ModifElEmi().Ayuda,
                    &VentanaValvulas().Ayuda, &VentanaBomba().Ayuda, &VentanaElesk().Ayuda})
        *a = AbreAyuda;
    ConectaDialogoEmisor(padre);
    // Comes after the forms and hooks, but the order is free: the lists go into the controllers,
    // and each form copies them when it is next loaded.
    RellenaListasElementos();
}

QDialog* FormConduccion() {
    return formConduccion;
}

// Refills the catalogue lists of the pipe dialog and both singular-element editors, then the
// emitter dialog's. A form that is open shows the new entries at its next Carga.
void RellenaListasElementos() {
    VentanaConduccion().LlenaListas();
    ModifElementos().LlenaTipos();
    ModifElEmi().LlenaTipos();
    RellenaListasEmisor();
}

// Opens the dialog for an existing element by its kind. The two functions let a caller put its own
// opener in place of the emitter or drip-lateral dialog; when empty, the usual one is used. Kinds
// without a case are ignored.
void AbreElemento(int donde, int tipo, int indice, const std::function<void(int, int)>& emisor,
                  const std::function<void(int, int)>& ramal) {
    const Red& r = red();
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        // The index is tested before the pipe is read. A pipe that ends in an emitter belongs to
        // the emitter dialog, where both are edited together; one outside the range goes on to the
        // pipe module unchanged.
        if (indice >= 1 && indice <= r.NumConducciones &&
            r.Conducciones[indice].TipoNodoFinal == CodigoTipoNodo::Emisor) {
            if (emisor)
                emisor(donde, indice);
            else
                emisor::Rellena_y_Saca_Ventana_Emisor(donde, indice);
            return;
        }
        Conducciones::SacaVentanaConduccion(donde, indice);
        break;
    case CodigoTipoElemento::ValvulaRegulacion:
        Valvus::sacaventanavalvula(donde, indice);
        break;
    case CodigoTipoElemento::Bomba:
        Bomba::sacaventanabomba(donde, indice);
        break;
    case CodigoTipoElemento::Elesk:
        Elesk::sacaventanaelesk(donde, indice);
        break;
    case CodigoTipoElemento::ConsumoEnRuta:
        if (ramal)
            ramal(donde, indice);
        else
            Goteo::AbreDesdeMapa(donde, indice);
        break;
    default:
        break;
    }
}

// Short form for an element alone: `donde` is 1 and both openers stay at their defaults.
void MuestraDatosElemento(int tipo, int indice) {
    AbreElemento(1, tipo, indice);
}

// Hands a newly drawn element to the module that creates its kind. Drip laterals have no case
// here, unlike in AbreElemento, so they fall to the default and nothing happens.
void CreaElemento(const NuevoElementoMapa& nuevo) {
    switch (nuevo.Tipo) {
    case CodigoTipoElemento::Conduccion:
        Conducciones::creatubo(nuevo);
        break;
    case CodigoTipoElemento::ValvulaRegulacion:
        Valvus::creavalvula(nuevo);
        break;
    case CodigoTipoElemento::Bomba:
        Bomba::creabomba(nuevo);
        break;
    case CodigoTipoElemento::Elesk:
        Elesk::creaelesk(nuevo);
        break;
    default:
        break;
    }
}

} // namespace ombrex::dialogos
