/*
 * Puts the run dialog and its progress window on screen and carries values between the widgets and
 * the shared controller evolu(). Lee copies the widgets into the controller, the controller works
 * on them, and Escribe copies the result back; escribiendo_ is up during that writing, so that
 * handlers set off by it do not read half-written widgets. During a run the controller calls
 * Ejecutando, which swaps the dialog for the progress window, while the hook Progreso of Temporal
 * brings each instant to Avanza. The constructor installs both callbacks and the destructor
 * removes them.
 */
#include "EvolucionForm.h"

#include "Calculo.h"
#include "Enganches.h"
#include "FormatoNumero.h"
#include "ParametrosCalculo.h"
#include "Temporal.h"
#include "Ventanas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

namespace ombrex {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Offers the first n unit names, so n may not exceed the length of NombresUnidad and must be at
// least 4 for index 3 to exist. That choice is provisional: the constructor's Escribe replaces it
// with the controller's.
QComboBox* Unidades(QWidget* padre, int n) {
    auto* c = new QComboBox(padre);
    for (int i = 0; i < n; ++i)
        c->addItem(QString::fromUtf8(DialogoEvolucion::NombresUnidad[static_cast<std::size_t>(i)]));
    c->setCurrentIndex(3);
    return c;
}

// Lines up the two centres inside the area free of task bars. On an area of 1920 x 1040 at the
// origin, a 320 x 100 window goes to (959 - 159, 519 - 49) = (800, 470).
void Centra(QWidget* w) {
    if (const QScreen* s = w->screen()) w->move(s->availableGeometry().center() - w->rect().center());
}

} // namespace

EvoluCancelarForm::EvoluCancelarForm(QWidget* padre) : QDialog(padre, Qt::Tool) {
    setObjectName("evoluCancelar");
    setWindowTitle(QString::fromUtf8("Evolución Temporal"));
    auto* v = new QVBoxLayout(this);
    Label2 = new QLabel("Calculando escenarios...", this);
    v->addWidget(Label2);
    auto* h = new QHBoxLayout;
    Label3 = new QLabel("Instante", this);
    Label4 = new QLabel("0", this);
    Label5 = new QLabel("de", this);
    Label6 = new QLabel(this);
    Label4->setObjectName("Label4");
    Label6->setObjectName("Label6");
    for (QLabel* l : {Label3, Label4, Label5, Label6})
        h->addWidget(l);
    h->addStretch();
    v->addLayout(h);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    v->addWidget(ProgressBar1);
    Command1 = new QPushButton("Cancelar", this);
    Command1->setObjectName("evoluCancelar.Command1");
    Command1->setDefault(true);
    Command1->setCursor(Qt::ArrowCursor);
    v->addWidget(Command1, 0, Qt::AlignHCenter);
    // The stop acts on the button's press, between two instants.
    connect(Command1, &QPushButton::pressed, this, [] { Temporal::PulsaCancelar(); });
    setMinimumWidth(320);
}

void EvoluCancelarForm::keyPressEvent(QKeyEvent* e) {
    // Escape is the key of "Cancelar", and so is Return, the button being the
    // default one: each stops the run as the button does, and the window,
    // with the button, stays until the run ends.
    if (e->matches(QKeySequence::Cancel) || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Temporal::PulsaCancelar();
        // The key must not reach QDialog, which answers Escape by rejecting and so hiding the
        // window.
        return;
    }
    QDialog::keyPressEvent(e);
}

void EvoluCancelarForm::closeEvent(QCloseEvent* e) {
    // The close box is a way out of the run too: it stops it as "Cancelar"
    // does, and the window stays until the run has ended.
    Temporal::PulsaCancelar();
    // The event is refused and not handed to QDialog, so hiding the window is left to
    // Ejecutando(false).
    e->ignore();
}

// Avanza(3, 24) reads "Instante 3 de 24" with the bar at one eighth. The range goes first because
// QProgressBar ignores a value outside its current range; with n = 0 Qt shows a busy bar instead
// of a proportion.
void EvoluCancelarForm::Avanza(int k, int n) {
    Label4->setText(QString::number(k));
    Label6->setText(QString::number(n));
    ProgressBar1->setRange(0, n);
    ProgressBar1->setValue(k);
}

EvoluForm::EvoluForm(QWidget* padre) : QDialog(padre) {
    setObjectName("evolu");
    setWindowTitle("Evolucion Temporal");
    setModal(false);
    auto* g = new QGridLayout(this);

    Op1 = new QRadioButton(QString::fromUtf8("&Tiempo total de la simulación:"), this);
    Text1_0 = new QLineEdit(this);
    Unids_0 = Unidades(this, 6);
    g->addWidget(Op1, 0, 0);
    g->addWidget(Text1_0, 0, 1);
    g->addWidget(Unids_0, 0, 2);

    Op2 = new QRadioButton(QString::fromUtf8("&Número de intervalos"), this);
    NumInt = new QSlider(Qt::Horizontal, this);
    // The slider cannot give fewer than one interval; its maximum comes from the controller in
    // Escribe.
    NumInt->setMinimum(1);
    Label1 = new QLabel("1", this);
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    Label1->setFont(f);
    g->addWidget(Op2, 1, 0);
    // One of the two is always chosen: a click or the letter of the chosen
    // one keeps it. Left to themselves the two options would count the
    // alarm options below among theirs, and could both be cleared.
    auto* opciones = new QButtonGroup(this);
    opciones->addButton(Op1);
    opciones->addButton(Op2);
    g->addWidget(NumInt, 1, 1);
    g->addWidget(Label1, 1, 2);

    auto* hora = new QHBoxLayout;
    auto* lh = new QLabel("&Hora inicial:", this);
    HI_0 = new QLineEdit("0", this);
    HI_1 = new QLineEdit("0", this);
    for (QLineEdit* e : {HI_0, HI_1}) {
        // Only the length is limited here. No signal is connected to the two hour fields, so their
        // text reaches the controller, as typed, with the next Lee.
        e->setMaxLength(2);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(40);
    }
    lh->setBuddy(HI_0);
    hora->addWidget(lh);
    hora->addWidget(HI_0);
    hora->addWidget(new QLabel("H", this));
    hora->addWidget(HI_1);
    hora->addWidget(new QLabel("M.", this));
    hora->addStretch();
    g->addLayout(hora, 2, 0, 1, 3);

    auto* la = new QLabel("&Amplitud de cada intervalo", this);
    Text1_1 = new QLineEdit(this);
    // The same list as above without its sixth unit, so an index means the same unit in both
    // boxes.
    Unids_1 = Unidades(this, 5);
    la->setBuddy(Text1_1);
    g->addWidget(la, 3, 0);
    g->addWidget(Text1_1, 3, 1);
    g->addWidget(Unids_1, 3, 2);

    Check1 = new QCheckBox("&Recalcular", this);
    // AaA stands beside the frame and not in it: it switches FrAl on and off, and as a child it
    // would be disabled with the frame and could not be ticked again.
    AaA = new QCheckBox(this);
    AaA->setChecked(true);
    FrAl = new QGroupBox("      &Alarmas", this);
    auto* va = new QHBoxLayout(FrAl);
    Avis = new QRadioButton("A&visar", FrAl);
    Igno = new QRadioButton("&Ignorar", FrAl);
    Avis->setChecked(true);
    Command2 = new QPushButton("&Configurar", FrAl);
    // The alarm window, where its owner has set it up.
    Command2->setEnabled(static_cast<bool>(Ganchos().MuestraAlarmas));
    connect(Command2, &QPushButton::clicked, this, [] { LlamaGancho(Ganchos().MuestraAlarmas, true); });
    va->addWidget(Avis);
    va->addWidget(Igno);
    va->addWidget(Command2);
    auto* fila = new QHBoxLayout;
    fila->addWidget(AaA);
    fila->addWidget(FrAl, 1);
    g->addWidget(Check1, 4, 0);
    g->addLayout(fila, 5, 0, 1, 3);

    Command1 = new QPushButton("&Patrones", this);
    Star = new QPushButton("Ejecutar", this);
    Command3 = new QPushButton("Cancelar", this);
    Star->setDefault(true);
    Star->setObjectName("Star");
    auto* botones = new QHBoxLayout;
    botones->addWidget(Command1);
    botones->addStretch();
    botones->addWidget(Star);
    botones->addWidget(Command3);
    g->addLayout(botones, 6, 0, 1, 3);

    // Belongs to padre when there is one, so it is then no child of the dialog that Ejecutando
    // hides; without padre it is owned, and destroyed, by this form.
    Progreso = new EvoluCancelarForm(padre ? padre : this);
    Temporal::Ventanas().Progreso = [this](int k, int n) {
        if (Progreso) Progreso->Avanza(k, n);
    };

    // The first fill comes before the connections below, so none of their handlers runs on it.
    evolu().Carga();
    Escribe();

    // Shared by the two times and their units: the controller works out the intervals again from
    // what was typed. The signals activated and textEdited come from the user alone, so the
    // writing in Escribe does not start this again.
    auto inter = [this] {
        if (escribiendo_) return;
        Lee();
        evolu().PonInterEvo();
        Escribe();
    };
    connect(Unids_0, &QComboBox::activated, this, inter);
    connect(Unids_1, &QComboBox::activated, this, inter);
    connect(Text1_0, &QLineEdit::textEdited, this, inter);
    connect(Text1_1, &QLineEdit::textEdited, this, inter);
    // Op1 changes whichever of the two options is chosen, so its signal serves for both.
    connect(Op1, &QRadioButton::toggled, this, [this] {
        if (!escribiendo_) Lee();
    });
    // A drag is handled here, with true as the second argument. The slider's position reaches the
    // controller only as v, since Lee does not copy it.
    connect(NumInt, &QSlider::sliderMoved, this, [this](int v) {
        if (escribiendo_) return;
        Lee();
        evolu().CambiaDeslizador(v, true);
        Escribe();
    });
    connect(NumInt, &QSlider::valueChanged, this, [this](int v) {
        // During a drag the slider emits valueChanged as well as sliderMoved; dropping it here
        // keeps each step from being handled twice. Keys and the wheel pass.
        if (escribiendo_ || NumInt->isSliderDown()) return;
        Lee();
        evolu().CambiaDeslizador(v, false);
        Escribe();
    });
    // The main menu's "Recalcular" follows the box.
    connect(Check1, &QCheckBox::clicked, this, [] { MDIMain::recalcula_Click(); });
    connect(AaA, &QCheckBox::toggled, this, [this](bool si) {
        FrAl->setEnabled(si);
        // Enabling the frame alone would enable this button too, even with no alarm window to
        // open. This runs during Escribe as well; only the reading back is skipped.
        Command2->setEnabled(si && static_cast<bool>(Ganchos().MuestraAlarmas));
        if (!escribiendo_) Lee();
    });
    connect(Command3, &QPushButton::clicked, this, &QDialog::hide);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // What was typed goes to the controller before the patterns open, and Escribe then shows
        // whatever they changed in it.
        Lee();
        if (AbrePatrones) AbrePatrones();
        Escribe();
    });
    connect(Star, &QPushButton::clicked, this, [this] { Ejecuta(); });
    Star->installEventFilter(this);
    evolu().Ejecutando = [this](bool si) { Ejecutando(si); };
}

// Both callbacks hold this form's address in objects that outlive it; left in place, the next run
// would call into a destroyed form. Each has room for one form only, so the last one built is the
// one served.
EvoluForm::~EvoluForm() {
    evolu().Ejecutando = nullptr;
    Temporal::Ventanas().Progreso = nullptr;
}

void EvoluForm::Muestra() {
    Escribe();
    // setChecked does not emit clicked, so matching the box to the option does not run
    // recalcula_Click.
    Check1->setChecked(Opciones().Recalcular);
    VENTANA::CentraVentana(this);
    show();
    raise();
    activateWindow();
}

// Sees the mouse press on Star before the button does. Exactly Shift+Ctrl asks for an interval;
// with Alt added the press counts as an ordinary one. A run started with the keyboard does not
// pass through here.
bool EvoluForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Star && evento->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const Qt::KeyboardModifiers mod =
            m->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        Lee();
        if (mod == (Qt::ShiftModifier | Qt::ControlModifier)) {
            bool ok = false;
            const QString t = QInputDialog::getText(this, "Ombrex", "Intervalo", QLineEdit::Normal, {}, &ok);
            // A cancelled prompt is passed as nullopt, which keeps it apart from an accepted empty
            // text.
            evolu().PulsaEjecutar(true, ok ? std::optional<std::string>(t.toStdString()) : std::nullopt);
            Escribe();
            // The press is swallowed, so Star emits no clicked and Ejecuta does not follow.
            return true;
        }
        evolu().PulsaEjecutar(false);
    }
    return QDialog::eventFilter(objeto, evento);
}

// Copies the fields as they stand, without checking them. The slider and Check1 are left out: each
// has its own handler.
void EvoluForm::Lee() {
    DialogoEvolucion& ev = evolu();
    ev.Op1 = Op1->isChecked();
    ev.Op2 = Op2->isChecked();
    ev.Text1 = {Text1_0->text().toStdString(), Text1_1->text().toStdString()};
    ev.Unids = {Unids_0->currentIndex(), Unids_1->currentIndex()};
    ev.HI = {HI_0->text().toStdString(), HI_1->text().toStdString()};
    ev.AaA = AaA->isChecked();
    ev.Avis = Avis->isChecked();
    ev.Igno = Igno->isChecked();
}

// In an exclusive group setChecked(false) on the chosen button does nothing; the call with true
// moves the choice.
void EvoluForm::Escribe() {
    const DialogoEvolucion& ev = evolu();
    escribiendo_ = true;
    Op1->setChecked(ev.Op1);
    Op2->setChecked(ev.Op2);
    Text1_0->setText(Q(ev.Text1[0]));
    Text1_1->setText(Q(ev.Text1[1]));
    Unids_0->setCurrentIndex(ev.Unids[0]);
    Unids_1->setCurrentIndex(ev.Unids[1]);
    // The maximum goes before the value: with an old maximum of 24, a value of 48 would be cut to
    // 24. It is held at 1 or more to stay at or above the minimum.
    NumInt->setMaximum(std::max(ev.NumIntMax, 1));
    NumInt->setValue(ev.NumInt);
    Label1->setText(Q(ev.Label1));
    HI_0->setText(Q(ev.HI[0]));
    HI_1->setText(Q(ev.HI[1]));
    AaA->setChecked(ev.AaA);
    FrAl->setEnabled(ev.AaA);
    Avis->setChecked(ev.Avis);
    Igno->setChecked(ev.Igno);
    escribiendo_ = false;
}

void EvoluForm::Ejecuta() {
    // Takes in the last edits, the initial hour among them, before the run starts.
    Lee();
    evolu().Ejecutar();
    Escribe();
}

// With false it brings back the main window but not this dialog, which stays hidden until the next
// Muestra.
void EvoluForm::Ejecutando(bool si) {
    if (si) {
        hide();
        // Lets the hiding take effect on screen before the calculation occupies the thread.
        QApplication::processEvents();
        // The window is reused from run to run, so the count and the bar go back to zero before it
        // shows.
        Progreso->Avanza(0, evolu().NumInt);
        Progreso->show();
        Centra(Progreso);
        if (BloqueaPrincipal) BloqueaPrincipal(true);
        // The one window the user can act on during the run: it takes the
        // keyboard, which a window manager does not give a tool window on
        // its own, so that Escape and Return stop the run with no click.
        Progreso->Command1->setFocus();
        Progreso->raise();
        Progreso->activateWindow();
    } else {
        // Enabled before the progress window goes, so that an enabled window is there to take the
        // keyboard.
        if (BloqueaPrincipal) BloqueaPrincipal(false);
        Progreso->hide();
    }
}

} // namespace ombrex
