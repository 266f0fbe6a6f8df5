/*
 * Builds the node dialog and two small tool windows, one that takes a factor for the consumption
 * and one that opens or closes a hydrant by its Id. User input goes to a controller, which updates
 * its form record, and Carga then copies that record into the widgets. Signals that such copying
 * would send back to the controller are blocked. The node dialog runs modally and closes when its
 * controller clears Visible, while the tools are shown without blocking the program.
 * ConectaDialogosNodos creates the three forms once and installs the hooks through which the
 * controllers show them.
 */
#include "DialogosNodos.h"

#include "Carpetas.h"
#include "PiezasFormas.h"
#include "Registros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace ombrex::dialogos {

namespace {

// Reads the bytes as UTF-8, the encoding toStdString() writes, so accented text survives the trip
// to the controller and back.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Twips of the dialog's design into pixels, a little larger than the
// design's 15 twips a pixel so today's fonts fit the labels.
int P(int twips) {
    // Whole division drops the remainder: 2100 twips give 190 pixels and 120 give 10.
    return twips / 11;
}

// Brings one box in line with its field. The forms listen to textEdited, which setting text from
// code does not emit, and the blocker holds back textChanged as well.
void PonCaja(QLineEdit* e, const kit::Caja& c) {
    const QSignalBlocker b(e);
    piezas::PonTextoCaja(e, c.texto);
    e->setEnabled(c.habilitada);
    e->setVisible(c.visible);
    // Built anew at each call, so a flag that was cleared loses its colour. Red wins over the Id
    // box's blue: a grey Id box that is not red gets both the button background and the blue text.
    QString estilo;
    if (c.roja) estilo += "color: red;";
    if (c.gris) estilo += "background: palette(button);";
    if (e->objectName() == "id" && !c.roja) estilo += "color: #000080;";
    e->setStyleSheet(estilo);
}

// A frame at its design place, at least as wide as its rows ask at today's
// font, so no label is cut.
void PonMarco(QGroupBox* g, const Marco& m) {
    // A hidden frame keeps its old geometry, so callers must test visible before using it. A width
    // of 2640 twips gives 240 pixels, but a frame whose rows ask for 260 gets 260.
    g->setVisible(m.visible);
    if (m.visible)
        g->setGeometry(P(m.left), P(m.top), std::max(P(m.ancho), g->sizeHint().width()), P(m.alto));
}

// Plain text keeps a "<" in a caption from being read as markup. With compa given, the letter
// after "&" becomes a shortcut that moves the focus to it.
QLabel* Etiqueta(const QString& t, QWidget* padre, QWidget* compa = nullptr) {
    auto* l = new QLabel(t, padre);
    l->setTextFormat(Qt::PlainText);
    if (compa) l->setBuddy(compa);
    return l;
}

// Centres over the whole window that holds the parent, and leaves a widget without a parent where
// it is. It uses the current size, so a form that sizes itself in Carga() must be loaded first.
void Centra(QWidget* w) {
    if (const QWidget* p = w->parentWidget()) {
        const QRect g = p->window()->geometry();
        w->move(g.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

// The tool windows are shown without the modal flag; one already shown only comes forward.
template <class D> bool MuestraNoModal(D* d) {
    // False tells the caller that the form does not exist and must not be used.
    if (!d) return false;
    d->Carga();
    // A window already on screen stays where the user has put it.
    if (!d->isVisible()) Centra(d);
    d->show();
    d->raise();
    d->activateWindow();
    return true;
}

// These become null when the parent window deletes the forms, which is why they are tested before
// use.
QPointer<DialogoNodos> formNodos;
// May be empty, in which case Carga leaves the window icon alone.
std::function<QIcon(int)> iconosNodos;
QPointer<DialogoModular> formModular;
QPointer<DialogoAbrirCerrar> formAbrirCerrar;

} // namespace

// ------------------------------------------------------------------ node dialog

QLineEdit* DialogoNodos::Caja(QWidget* padre, kit::Caja& caja, int ancho) {
    // Makes a box and ties it to its field through cajas_, which both the edit handler and Carga
    // use. The map holds a pointer into the controller's form record, so the record must outlive
    // the dialog.
    auto* e = new QLineEdit(padre);
    e->setObjectName(Q(caja.nombre));
    e->setFixedWidth(ancho);
    cajas_[e] = &caja;
    // textEdited reports the user's typing and not text set from code, so the reload in Tras()
    // does not call this again.
    connect(e, &QLineEdit::textEdited, this, [this, e](const QString& t) {
        c_.CambiaTexto(*cajas_[e], t.toStdString());
        // These are the "Ks Parcela" and "N Parcela" boxes. The call follows CambiaTexto, so the
        // new text has already been handed over.
        if (e == reg[2] || e == reg[3]) c_.TeclaKsParcela();
        Tras();
    });
    return e;
}

// The top row and the insides of the frames are laid out here, while the places of the frames and
// lower buttons come from Carga, called at the end. Carga touches nearly all the widgets, so it
// cannot run any earlier.
DialogoNodos::DialogoNodos(ControlNodos& c, QWidget* padre) : QDialog(padre), c_(c) {
    setObjectName("Nodos");
    setWindowTitle("Nodo");
    setModal(true);
    auto& f = c_.f;

    // The position in this list is the number given to EligeTipo and read back from f.tn, so the
    // order of the names must match the controller's numbering.
    tn = new QComboBox(this);
    tn->setObjectName("tn");
    for (const char* k :
         {"Nodo de unión", "Embalse", "Balsa", "Presión regulada", "Consumo conocido", "Hidrante regulador",
          "Altura y consumo desconocidos", "Altura y consumo conocidos"})
        tn->addItem(QString::fromUtf8(k));
    // Wide enough for the longest kind name at the font in use; the Id box
    // and its label make room for it.
    const int anchoTipo = std::max(P(2100), tn->sizeHint().width());
    // How far the Id label and box move right. If the list needs 230 pixels, they move 230 - 190 =
    // 40, and if it needs 190 or less, they stay at their design place.
    const int corrido = anchoTipo - P(2100);
    tn->setGeometry(P(600), P(120), anchoTipo, 22);
    Etiqueta("Tipo:", this, tn)->setGeometry(P(120), P(150), P(480), 18);
    id = Caja(this, f.id, P(1500));
    id->setMaxLength(AnchoId);
    id->move(P(3400) + corrido, P(120));
    Etiqueta("&Id.", this, id)->setGeometry(P(2865) + corrido, P(150), P(500), 18);
    etiq = Caja(this, f.etiq, P(2400));
    etiq->setMaxLength(AnchoComentario);
    etiq->move(P(3400), P(420));
    Etiqueta("Co&mentario", this, etiq)->setGeometry(P(2000), P(450), P(1350), 18);
    // activated comes from the user's choice alone, so setting the index in Carga does not reach
    // the controller.
    connect(tn, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        c_.EligeTipo(i);
        Tras();
    });

    // The layout also gives the frame its size hint, from which PonMarco widens it.
    auto grid = [](QGroupBox* g) {
        auto* l = new QGridLayout(g);
        l->setContentsMargins(6, 4, 6, 4);
        l->setVerticalSpacing(2);
        return l;
    };
    Frame1 = new QGroupBox(QString::fromUtf8("Posición (m)"), this);
    Frame1->setObjectName("Frame1");
    auto* l1 = grid(Frame1);
    const char* nombres[3] = {"&X (m) =", "&Y (m) =", "Cota (m)="};
    for (int i = 0; i < 3; ++i) {
        Text3[static_cast<std::size_t>(i)] = Caja(Frame1, f.Text3[static_cast<std::size_t>(i)], 90);
        QLabel* l = Etiqueta(QString::fromUtf8(nombres[i]), Frame1, Text3[static_cast<std::size_t>(i)]);
        // Kept because Carga changes this label's text.
        if (i == 2) etiquetaCota = l;
        l1->addWidget(l, i, 0);
        l1->addWidget(Text3[static_cast<std::size_t>(i)], i, 1);
    }

    Frame2 = new QGroupBox("Datos de la balsa", this);
    Frame2->setObjectName("Frame2");
    auto* l2 = grid(Frame2);
    const char* balsa[5] = {"P&endiente", "Sección (m&2)", "Ni&v.Máx", "Niv.Mi&n", "Niv.Ini&c"};
    for (int i = 0; i < 5; ++i) {
        auto k = static_cast<std::size_t>(i);
        ba[k] = Caja(Frame2, f.ba[k], 80);
        l2->addWidget(Etiqueta(QString::fromUtf8(balsa[i]), Frame2, ba[k]), i, 0);
        l2->addWidget(ba[k], i, 1);
    }

    Frame6 = new QGroupBox(this);
    Frame6->setObjectName("Frame6");
    auto* l6 = grid(Frame6);
    Text4 = Caja(Frame6, f.Text4, 80);
    l6->addWidget(Etiqueta(QString::fromUtf8("&Altura de presión (mca)"), Frame6, Text4), 0, 0);
    l6->addWidget(Text4, 0, 1);

    Frame3 = new QGroupBox("Consumo", this);
    Frame3->setObjectName("Frame3");
    auto* l3 = grid(Frame3);
    DotaDato = new QRadioButton("&Dotación (m3/s)", Frame3);
    // Both buttons sit in Frame3, so Qt would otherwise pair them and refuse to turn off the last
    // one checked. The controller decides both states, and the reload after a click puts them on
    // the buttons.
    DotaDato->setAutoExclusive(false);
    cons[0] = Caja(Frame3, f.cons[0], 70);
    cons[1] = Caja(Frame3, f.cons[1], 70);
    ci = new QScrollBar(Qt::Horizontal, Frame3);
    ci->setObjectName("ci");
    ci->setRange(0, 100);
    ci->setPageStep(10);
    GLDato = new QRadioButton("&Grado Libertad", Frame3);
    GLDato->setAutoExclusive(false);
    gLi = Caja(Frame3, f.gLi, 70);
    calc = new QPushButton("Ca&lcular", Frame3);
    calc->setObjectName("calc");
    l3->addWidget(DotaDato, 0, 0);
    l3->addWidget(cons[0], 0, 1);
    l3->addWidget(Etiqueta("Demanda (m3/s)", Frame3, cons[1]), 1, 0);
    l3->addWidget(cons[1], 1, 1);
    l3->addWidget(ci, 2, 0, 1, 2);
    l3->addWidget(GLDato, 3, 0);
    l3->addWidget(gLi, 3, 1);
    l3->addWidget(calc, 4, 1);
    connect(DotaDato, &QRadioButton::clicked, this, [this] {
        c_.ClickDotaDato();
        Tras();
    });
    connect(GLDato, &QRadioButton::clicked, this, [this] {
        c_.ClickGLDato();
        Tras();
    });
    // Unlike clicked, valueChanged also fires when code sets the value, so Carga has to block this
    // scroll bar.
    connect(ci, &QScrollBar::valueChanged, this, [this](int v) {
        c_.CambiaCi(v);
        Tras();
    });
    connect(calc, &QPushButton::clicked, this, [this] {
        c_.calc_Click();
        Tras();
    });

    Frame5 = new QGroupBox("Apertura", this);
    Frame5->setObjectName("Frame5");
    auto* l5 = grid(Frame5);
    const char* apertura[3] = {"&Superficie. regada (ha)", "Caudal &ficticio continuo (l / s ha)",
                               "Rendimien&to"};
    for (int i = 0; i < 3; ++i) {
        auto k = static_cast<std::size_t>(i);
        pr[k] = Caja(Frame5, f.pr[k], 70);
        l5->addWidget(Etiqueta(QString::fromUtf8(apertura[i]), Frame5, pr[k]), i, 0);
        l5->addWidget(pr[k], i, 1);
    }
    Proba = Etiqueta("Probabilidad", Frame5);
    Proba->setObjectName("Proba");
    l5->addWidget(Proba, 3, 0, 1, 2);

    // The check box is the frame's caption, laid on its top edge: a title of
    // its own would be drawn under it. It belongs to the dialog, so it stays
    // enabled while the frame is not.
    Frame4 = new QGroupBox(this);
    Frame4->setObjectName("Frame4");
    auto* l4 = grid(Frame4);
    Regula = new QCheckBox(QString::fromUtf8("Regulació&n"), this);
    Regula->setObjectName("Regula");
    // Paints over the frame's edge line, which would otherwise run through the caption.
    Regula->setAutoFillBackground(true);
    const char* regulacion[4] = {"&Presión de consigna", "Ks &Hidrante (s2/m5)", "&Ks Parcela (s2/m5)",
                                 "N Pa&rcela"};
    // Keeps the first line of the grid clear of the check box on the frame's edge. The four rows
    // therefore start at grid row 1.
    l4->addItem(new QSpacerItem(1, 10), 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto k = static_cast<std::size_t>(i);
        reg[k] = Caja(Frame4, f.reg[k], 80);
        // Kept so that Carga can hide and disable each label together with its box.
        etiquetasReg[k] = Etiqueta(QString::fromUtf8(regulacion[i]), Frame4, reg[k]);
        l4->addWidget(etiquetasReg[k], i + 1, 0);
        l4->addWidget(reg[k], i + 1, 1);
    }
    connect(Regula, &QCheckBox::clicked, this, [this](bool si) {
        c_.ClickRegula(si);
        Tras();
    });

    Command1 = new QPushButton("Aceptar", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("Cancelar", this);
    Command2->setObjectName("Command2");
    Command3 = new QPushButton("Ay&uda", this);
    Command3->setObjectName("Command3");
    // Pressing it does not close the dialog by itself: Tras() closes it if the controller has
    // cleared Visible, so it stays open otherwise.
    connect(Command1, &QPushButton::clicked, this, [this] {
        c_.Aceptar();
        Tras();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Command3, &QPushButton::clicked, this, [this] { c_.Ayuda_Click(); });
    Carga();
}

// The common way out for the "Cancelar" button, the Escape key and the title bar. The controller
// is told first, and then QDialog::reject() hides the dialog and ends exec().
void DialogoNodos::reject() {
    c_.Cancelar();
    QDialog::reject();
}

// Runs after the controller has handled an event. The isVisible() test keeps accept() from being
// called on a dialog that is not on screen.
void DialogoNodos::Tras() {
    Carga();
    if (!c_.f.Visible && isVisible()) accept();
}

// Copies the whole form record into the widgets, whichever part changed, so handlers need not know
// what the controller touched. The order matters: boxes and frames first, then what overrides or
// measures them.
void DialogoNodos::Carga() {
    const auto& f = c_.f;
    setWindowTitle(Q(f.Titulo));
    // Icono counts from 1 and the icon function from 0: an Icono of 3 asks for icon 2.
    if (iconosNodos) setWindowIcon(iconosNodos(f.Icono - 1));
    {
        const QSignalBlocker b(tn);
        tn->setCurrentIndex(f.tn);
        tn->setEnabled(f.tnHabilitada);
    }
    for (auto it = cajas_.begin(); it != cajas_.end(); ++it)
        PonCaja(it.key(), *it.value());
    etiquetaCota->setText(QString::fromUtf8(f.EtiquetaCota.c_str()));
    // Pairs each frame with its record for the loops below. The pointers lead into the
    // controller's record and are used within this call only.
    const std::pair<QGroupBox*, const Marco*> marcos[] = {{Frame1, &f.Frame1}, {Frame2, &f.Frame2},
                                                          {Frame3, &f.Frame3}, {Frame4, &f.Frame4},
                                                          {Frame5, &f.Frame5}, {Frame6, &f.Frame6}};
    for (const auto& [g, m] : marcos)
        PonMarco(g, *m);
    // Frames of the right-hand column keep clear of a widened left-hand one.
    int izquierda = 0;
    for (const auto& [g, m] : marcos)
        if (m->visible && m->left < 2800) izquierda = std::max(izquierda, g->geometry().right());
    // PonMarco has just put the frames back at their design places, so shifts do not add up from
    // one load to the next. A left frame at x 10 and 270 wide ends at 279. A right frame designed
    // at 3000 twips starts at 272, which is not beyond 287, so it moves to 291.
    for (const auto& [g, m] : marcos)
        if (m->visible && m->left >= 2800 && g->x() <= izquierda + 8) g->move(izquierda + 12, g->y());
    {
        // Without the blocker on ci, setValue would call CambiaCi and Tras() and so enter Carga
        // again from within.
        const QSignalBlocker b1(DotaDato), b2(GLDato), b3(ci), b4(Regula);
        DotaDato->setChecked(f.DotaDato);
        GLDato->setChecked(f.GLDato);
        ci->setValue(f.ci);
        Regula->setChecked(f.Regula);
    }
    calc->setEnabled(f.calcHabilitado);
    calc->setVisible(f.calcVisible);
    GLDato->setVisible(f.GLDatoVisible);
    // Comes after the loop over cajas_, which has already set this box from its own field: the
    // flag used here has the last word.
    gLi->setVisible(f.gLiVisible);
    Proba->setText(Q(f.Proba));
    Regula->setVisible(f.RegulaVisible);
    if (f.Frame4.visible) {
        // Sized first, because its height places it: a box 20 high over a frame at y 100 goes to y
        // 90, half above the edge. The frame must already have made its shift to the right.
        Regula->adjustSize();
        Regula->move(Frame4->x() + 8, Frame4->y() - Regula->height() / 2);
    }
    // The check box and the frame are siblings, so it has to be brought to the front to be drawn
    // over the frame.
    Regula->raise();
    for (std::size_t i = 0; i < 4; ++i) {
        // The first row shows whenever its frame does, and the other three depend on
        // FilasKsVisibles. As with gLi, this overrides what PonCaja set.
        const bool fila = i == 0 || f.FilasKsVisibles;
        etiquetasReg[i]->setVisible(fila);
        reg[i]->setVisible(fila);
        etiquetasReg[i]->setEnabled(f.RegulacionHabilitada);
    }
    Frame4->setEnabled(f.RegulacionHabilitada);
    // The window's width follows the frames shown.
    int derecha = P(5985 - 120);
    for (const auto& [g, m] : marcos)
        if (m->visible) derecha = std::max(derecha, g->geometry().right() + 1);
    const int ancho = derecha + P(120);
    const int alto = P(f.Alto) - 28;
    const int topBotones = P(f.TopBotones);
    // The buttons are placed from the right edge, 80 wide in steps of 90. In a window 543 wide
    // they start at 273, 363 and 453, which leaves 10 pixels at the right.
    Command1->setGeometry(ancho - 3 * 90, topBotones, 80, 26);
    Command2->setGeometry(ancho - 2 * 90, topBotones, 80, 26);
    Command3->setGeometry(ancho - 90, topBotones, 80, 26);
    // The height leaves at least 8 pixels under the buttons, which are 26 high, even when Alto
    // asks for less.
    setFixedSize(ancho, std::max(alto, topBotones + 34));
    // A focus request is taken once: the next copy must not pull the focus
    // out of the box the user is typing in.
    if (!f.foco.empty())
        if (QWidget* w = findChild<QWidget*>(Q(f.foco))) w->setFocus();
    // Cleared through c_, since f is a const view of the same record. A name that matches no
    // widget is dropped too.
    c_.f.foco.clear();
}

// ------------------------------------------------------------------ outlet tools

namespace {

// The small tools' contents are narrower than their captions: the window is
// made wide enough for the title bar to show the caption (bold) beside its
// icon and buttons.
void AnchoParaTitulo(QDialog* d) {
    // Measures the title the window has now, so it must be called after setWindowTitle.
    QFont negrita = d->font();
    negrita.setBold(true);
    constexpr int RecuadroTitulo = 110;
    d->setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(d->windowTitle()) + RecuadroTitulo);
}

} // namespace

DialogoModular::DialogoModular(ControlModular& c, QWidget* padre) : QDialog(padre), c_(c) {
    setObjectName("modul");
    setWindowTitle("Modular consumo");
    auto* l = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    fa = new QLineEdit(this);
    fa->setObjectName("fa");
    fa->setAlignment(Qt::AlignRight);
    QLabel* factor = Etiqueta("Factor", this, fa);
    // Room past the text's advances: the final "r" is drawn beyond them.
    factor->setContentsMargins(0, 0, 3, 0);
    fila->addWidget(factor);
    fila->addWidget(fa);
    l->addLayout(fila);
    auto* botones = new QHBoxLayout;
    auto* vale = new QPushButton("Aceptar", this);
    vale->setObjectName("vale");
    vale->setDefault(true);
    auto* cancelar = new QPushButton("Cancelar", this);
    botones->addWidget(vale);
    botones->addWidget(cancelar);
    l->addLayout(botones);
    // The box is reloaded after each edit, so the colours follow what the controller makes of the
    // new text.
    connect(fa, &QLineEdit::textEdited, this, [this](const QString& t) {
        c_.CambiaFactor(t.toStdString());
        Carga();
    });
    // Hidden rather than accepted, since the window is opened with show() and no exec() waits for
    // a result. It stays open while the controller leaves Visible set.
    connect(vale, &QPushButton::clicked, this, [this] {
        c_.vale_Click();
        Carga();
        if (!c_.f.Visible) hide();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        c_.Cancelar();
        hide();
    });
    AnchoParaTitulo(this);
    Carga();
}

// Obeys a focus request for the factor box and drops one for another name. Clearing it keeps a
// later reload from taking the focus again.
void DialogoModular::Carga() {
    PonCaja(fa, c_.f.fa);
    if (c_.f.foco == "fa") fa->setFocus();
    c_.f.foco.clear();
}

DialogoAbrirCerrar::DialogoAbrirCerrar(ControlAbrirCerrar& c, QWidget* padre) : QDialog(padre), c_(c) {
    setObjectName("openclose");
    setWindowTitle("Abrir/Cerrar hidrantes");
    auto* l = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    nuh = new QLineEdit(this);
    nuh->setObjectName("nuh");
    nuh->setMaxLength(AnchoId);
    fila->addWidget(Etiqueta(" Hidrante &ID.", this, nuh));
    fila->addWidget(nuh);
    l->addLayout(fila);
    a = new QRadioButton("&Abrir", this);
    B = new QRadioButton("&Cerrar", this);
    aviso = new QCheckBox("A&visar si no existe", this);
    l->addWidget(a);
    l->addWidget(B);
    l->addWidget(aviso);
    auto* botones = new QHBoxLayout;
    // Gets its caption from the form record in Carga, so the controller can change it.
    Actua = new QPushButton(this);
    Actua->setObjectName("Actua");
    Actua->setDefault(true);
    auto* sal = new QPushButton("Cancelar", this);
    botones->addWidget(Actua);
    botones->addWidget(sal);
    l->addLayout(botones);
    AnchoParaTitulo(this);
    connect(nuh, &QLineEdit::textEdited, this, [this](const QString& t) { c_.CambiaId(t.toStdString()); });
    connect(a, &QRadioButton::clicked, this, [this] {
        c_.ClickA(true);
        Carga();
    });
    connect(B, &QRadioButton::clicked, this, [this] {
        c_.ClickB();
        Carga();
    });
    // Written straight into the form record, with no controller call and no reload.
    connect(aviso, &QCheckBox::clicked, this, [this](bool si) { c_.f.aviso = si; });
    // Nothing in this handler hides the window, so several hydrants can be handled one after
    // another.
    connect(Actua, &QPushButton::clicked, this, [this] {
        c_.Actua_Click();
        Carga();
    });
    connect(sal, &QPushButton::clicked, this, [this] {
        c_.Cancelar();
        hide();
    });
    Carga();
}

// The tool is not modal, so the user may work in another window and come back. On return the
// controller is told through Activa(), and the button's caption is read again. The event still
// goes on to QDialog, which needs it for its own work.
bool DialogoAbrirCerrar::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        c_.Activa();
        Actua->setText(Q(c_.f.Actua));
    }
    return QDialog::event(e);
}

void DialogoAbrirCerrar::Carga() {
    const auto& f = c_.f;
    PonCaja(nuh, f.nuh);
    // Holds back the toggled signals while the three buttons are set.
    const QSignalBlocker b1(a), b2(B), b3(aviso);
    // Qt ignores turning off the checked button of an exclusive pair, so the next line completes
    // the change. When f.a goes from true to false, this line has no effect, and checking B then
    // turns a off.
    a->setChecked(f.a);
    B->setChecked(!f.a);
    aviso->setChecked(f.aviso);
    Actua->setText(Q(f.Actua));
}

// ------------------------------------------------------------------ wiring

void ConectaDialogosNodos(QWidget* padre, std::function<QIcon(int tipo)> iconos) {
    // Must come before the forms are made: the constructor of DialogoNodos calls Carga, which
    // already asks for an icon.
    iconosNodos = std::move(iconos);
    if (!formNodos) formNodos = new DialogoNodos(VentanaNodos(), padre);
    if (!formModular) formModular = new DialogoModular(VentanaModular(), padre);
    if (!formAbrirCerrar) formAbrirCerrar = new DialogoAbrirCerrar(VentanaAbrirCerrar(), padre);
    // Loads before centring, because Carga fixes the size that Centra uses. exec() returns once
    // the dialog is accepted or rejected, so the controller's call to Muestra waits until then.
    VentanaNodos().Muestra = [] {
        DialogoNodos* d = formNodos;
        if (!d) return;
        d->Carga();
        Centra(d);
        d->exec();
    };
    // Opens the local help page at a topic: tema 5 leads to the fragment "tema5". The fragment is
    // set on the URL, because a "#" joined to the path would count as part of the file name. A
    // missing file and a failed opening give the same message.
    VentanaNodos().Ayuda = [](int tema) {
        const QString f = Q((carpetas::Programa() / "ayuda" / "ombrex.html").string());
        QUrl url = QUrl::fromLocalFile(f);
        url.setFragment(QString("tema%1").arg(tema));
        if (!QFile::exists(f) || !QDesktopServices::openUrl(url))
            MsgBox("No se pudo abrir la ayuda " + f.toStdString(), Icono::Aviso);
    };
    VentanaModular().Muestra = [] { MuestraNoModal(formModular.data()); };
    // The Id box gets the focus at every call, even when the window was already open and only
    // comes forward.
    VentanaAbrirCerrar().Muestra = [] {
        if (MuestraNoModal(formAbrirCerrar.data())) formAbrirCerrar->nuh->setFocus();
    };
}

// Null before ConectaDialogosNodos has run and after the parent window has deleted the form, so
// callers must test it. The same holds for the two functions below.
DialogoNodos* FormNodos() {
    return formNodos;
}
DialogoModular* FormModular() {
    return formModular;
}
DialogoAbrirCerrar* FormAbrirCerrar() {
    return formAbrirCerrar;
}

} // namespace ombrex::dialogos
