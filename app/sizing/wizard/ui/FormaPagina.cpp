/*
 * Builds the wizard's windows over plain form structs, so that page logic works on data and the
 * widgets mirror it. For a bound control, the builder method connects the user's signal and adds
 * to copias_ a function that copies the struct into the widget. After an action, Refresca runs
 * those copies, then extras, then sets the focus. Haz turns the action's Paso into the window's
 * Salida and closes or hides it. The structs are held by reference and must outlive the window.
 */
#include "FormaPagina.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

namespace ombrex::asistente {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Red (192, 0, 0) for the field being asked or refused.
const char* kRojo = "color: rgb(192, 0, 0);";

} // namespace

FormaPagina::FormaPagina(kit::Formulario& f, QWidget* padre) : QDialog(padre), f_(f) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QLabel* FormaPagina::Texto(Etiqueta& e, bool ajusta) {
    auto* l = new QLabel(this);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(ajusta);
    copias_.push_back([l, &e] {
        l->setText(Q(e.texto));
        l->setVisible(e.visible);
        l->setEnabled(e.habilitada);
        l->setStyleSheet(e.roja ? kRojo : "");
    });
    return l;
}

QLabel* FormaPagina::Fijo(const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit* FormaPagina::Caja(kit::Caja& c, std::function<void(const std::string&)> cambia, int ancho) {
    auto* e = new QLineEdit(this);
    e->setObjectName(Q(c.nombre));
    if (ancho > 0) e->setMinimumWidth(ancho);
    // textEdited comes only from the user's editing, so the setText in the copy below does not
    // call back here. If cambia stores a different text, for example a shortened one, Refresca
    // puts that in the box.
    connect(e, &QLineEdit::textEdited, this, [this, &c, cambia](const QString& t) {
        if (cambia)
            cambia(t.toStdString());
        else
            kit::Cambia(c, t.toStdString());
        Refresca();
    });
    copias_.push_back([e, &c] {
        const QSignalBlocker b(e);
        // Setting an equal text would still move the cursor to the end, disturbing someone who
        // types in the middle.
        if (e->text() != Q(c.texto)) e->setText(Q(c.texto));
        e->setVisible(c.visible);
        e->setEnabled(c.habilitada);
        e->setStyleSheet(c.roja ? kRojo : "");
    });
    return e;
}

QPushButton* FormaPagina::Pulsa(Boton& b, Accion a) {
    auto* p = new QPushButton(this);
    // Otherwise Enter in a text box could press this button; AlIntro gives Enter its own action.
    p->setAutoDefault(false);
    connect(p, &QPushButton::clicked, this, [this, a] { Haz(a); });
    copias_.push_back([p, &b] {
        p->setText(Q(b.texto));
        p->setVisible(b.visible);
        p->setEnabled(b.habilitado);
    });
    return p;
}

QPushButton* FormaPagina::Pulsa(const char* texto, Accion a) {
    auto* p = new QPushButton(QString::fromUtf8(texto), this);
    p->setAutoDefault(false);
    connect(p, &QPushButton::clicked, this, [this, a] { Haz(a); });
    return p;
}

QRadioButton* FormaPagina::Elige(Opcion& o, std::function<void()> a) {
    auto* r = new QRadioButton(this);
    // Each option button is its own group: the struct says which are chosen.
    r->setAutoExclusive(false);
    connect(r, &QRadioButton::clicked, this, [this, a] {
        a();
        // The click has already changed the mark; this sets it back to what the struct says, for
        // instance when EligeDatos refuses to leave an invalid title.
        Refresca();
    });
    copias_.push_back([r, &o] {
        const QSignalBlocker b(r);
        r->setText(Q(o.texto));
        r->setVisible(o.visible);
        r->setEnabled(o.habilitada);
        r->setChecked(o.elegida);
    });
    return r;
}

QCheckBox* FormaPagina::Marca(Opcion& o, std::function<void(bool)> a) {
    auto* c = new QCheckBox(this);
    connect(c, &QCheckBox::clicked, this, [this, a](bool si) {
        a(si);
        Refresca();
    });
    copias_.push_back([c, &o] {
        const QSignalBlocker b(c);
        c->setText(Q(o.texto));
        c->setVisible(o.visible);
        c->setEnabled(o.habilitada);
        c->setChecked(o.elegida);
    });
    return c;
}

QComboBox* FormaPagina::Lista(const std::array<const char*, 5>& textos, int& elegido, std::function<void(int)> a) {
    auto* c = new QComboBox(this);
    for (const char* t : textos)
        c->addItem(QString::fromUtf8(t));
    connect(c, &QComboBox::activated, this, [this, a](int i) {
        a(i);
        Refresca();
    });
    copias_.push_back([c, &elegido] {
        const QSignalBlocker b(c);
        c->setCurrentIndex(elegido);
    });
    return c;
}

// Reacts to a mouse press on the widget, not to focus gained with the keyboard.
void FormaPagina::AlEnfocar(QWidget* w, std::function<void()> a) {
    w->installEventFilter(this);
    enfoques_.emplace_back(w, std::move(a));
}

void FormaPagina::AlIntro(QLineEdit* e, Accion a) {
    e->installEventFilter(this);
    intros_.emplace_back(e, std::move(a));
}

bool FormaPagina::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            for (auto& [w, a] : intros_)
                if (w == o) {
                    // The copy keeps the action valid even if intros_ changes while it runs.
                    const Accion accion = a;
                    Haz(accion);
                    // The key is consumed, so QDialog does not also press a default button.
                    return true;
                }
    }
    if (e->type() == QEvent::MouseButtonPress)
        for (auto& [w, a] : enfoques_)
            if (w == o) {
                // The press is not consumed, so the widget still gets its click.
                a();
                Refresca();
            }
    return QDialog::eventFilter(o, e);
}

void FormaPagina::Haz(const Accion& a) {
    const Paso p = a ? a() : Paso::Queda;
    Refresca();
    if (p == Paso::Queda) return;
    salida = p == Paso::Sigue ? Salida::Siguiente : p == Paso::Corrige ? Salida::Corregir : Salida::Cancelar;
    // done() ends exec() for a modal page, while a non-modal one is only hidden and can be shown
    // again. done() does not call reject(), which would lead back here.
    if (isModal())
        done(p == Paso::Cancela ? QDialog::Rejected : QDialog::Accepted);
    else
        hide();
}

void FormaPagina::Refresca() {
    setWindowTitle(Q(f_.Titulo));
    if (isVisible()) Ensancha();
    for (auto& c : copias_)
        c();
    for (auto& c : extras)
        c();
    // Comes last because a widget that the copies have just shown or enabled could not take the
    // focus before.
    if (!f_.foco.empty())
        if (auto* w = findChild<QWidget*>(Q(f_.foco)); w && w->isVisible() && w->isEnabled()) w->setFocus();
}

QSize FormaPagina::sizeHint() const {
    // A title bar shows the caption in a bold face beside the window's icon
    // and buttons; a path in a caption ("Materiales VANDREL (…)") is long.
    QFont negrita = font();
    negrita.setBold(true);
    constexpr int RecuadroTitulo = 110;
    const QSize s = QDialog::sizeHint();
    return {std::max(s.width(), QFontMetrics(negrita).horizontalAdvance(windowTitle()) + RecuadroTitulo),
            s.height()};
}

void FormaPagina::Ensancha() {
    // Up to the screen's width: a window adjusted to its contents stops at
    // two thirds of it, short of a long caption.
    int ancho = sizeHint().width();
    if (const QScreen* s = screen()) ancho = std::min(ancho, s->availableGeometry().width());
    // Only widens: a window the user made larger keeps its width.
    if (width() < ancho) resize(ancho, height());
}

void FormaPagina::showEvent(QShowEvent* e) {
    Ensancha();
    QDialog::showEvent(e);
}

void FormaPagina::closeEvent(QCloseEvent* e) {
    // The event is refused and closing is left to Haz, so an alCerrar that returns Queda keeps the
    // window open.
    e->ignore();
    Haz(alCerrar ? alCerrar : Accion([] { return Paso::Cancela; }));
}

void FormaPagina::reject() {
    // Escape acts as the close box.
    Haz(alCerrar ? alCerrar : Accion([] { return Paso::Cancela; }));
}

// The group is created without a parent and gets one through the layout; g hands it back to the
// caller.
QGridLayout* Grupo(QBoxLayout* donde, QGroupBox*& g, const QString& titulo) {
    g = new QGroupBox(titulo);
    auto* r = new QGridLayout(g);
    donde->addWidget(g);
    return r;
}

} // namespace ombrex::asistente
