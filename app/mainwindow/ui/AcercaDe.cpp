/*
 * Builds the program's information windows: the about box, the credits and a general read-only
 * text window. The about box doubles as a start-up panel showing a status line; opened from the
 * menu, its button leads on to the start-up information and then to the credits. The menu windows
 * are looked up by object name among the parent's direct children and created only when absent, so
 * each parent keeps one of each and closing merely hides it. They are shown without blocking the
 * caller.
 */
#include "AcercaDe.h"

#include "Dialogos.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <iterator>

namespace ombrex::dialogos {

namespace {

// A reservoir feeding a small branched network: the product's picture.
QPixmap Dibujo() {
    QPixmap p(120, 96);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(20, 90, 170), 3));
    // Index 0 is the reservoir, the rest are junctions. Pipes are drawn first so that the later
    // shapes cover their ends.
    const QPointF nudos[] = {{30, 30}, {70, 30}, {70, 70}, {104, 30}, {104, 70}, {40, 70}};
    g.drawLine(nudos[0], nudos[1]);
    g.drawLine(nudos[1], nudos[2]);
    g.drawLine(nudos[1], nudos[3]);
    g.drawLine(nudos[2], nudos[4]);
    g.drawLine(nudos[2], nudos[5]);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(0, 160, 0));
    // Starts at 1 because the reservoir's rectangle, spanning x 10 to 32 and y 18 to 42, is drawn
    // over point 0 at (30, 30).
    for (std::size_t i = 1; i < std::size(nudos); ++i)
        g.drawEllipse(nudos[i], 5, 5);
    g.setBrush(QColor(120, 180, 255));
    g.drawRect(QRectF(10, 18, 22, 24));
    return p;
}

// The text box of a text window, at the size the window opens with.
class CajaTexto : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;
    // Only a preferred size for the layout, so the user can still resize the window.
    QSize sizeHint() const override { return {540, 360}; }
};

// With puntos at 0 the label keeps the default font size. The parent given owns the label.
QLabel* Rotulo(QWidget* padre, const char* texto, int puntos = 0, bool negrita = false) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    if (puntos > 0) f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}

} // namespace

// Builds the form in its menu state, with the status line hidden and the button visible. The
// button gets no action here; AcercaDesdeMenu connects it.
AcercaForm::AcercaForm(QWidget* padre) : QDialog(padre) {
    setObjectName("about");
    setWindowTitle("Acerca de OMBREX...");
    setModal(false);
    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    auto* dibujo = new QLabel(this);
    dibujo->setPixmap(Dibujo());
    arriba->addWidget(dibujo);
    auto* textos = new QVBoxLayout;
    textos->addWidget(Rotulo(this, "OMBREX", 24, true));
    textos->addWidget(Rotulo(this, "Redes a Presión", 12, true));
    textos->addWidget(Rotulo(this, "Versión 1.2"));
    textos->addWidget(Rotulo(this, "Edición del proyecto Ombrex"));
    arriba->addLayout(textos);
    l->addLayout(arriba);
    auto* entidades = Rotulo(this, "Cálculo y diseño de redes de riego a presión.\n"
                                   "Desarrollado por el equipo del proyecto Ombrex.");
    l->addWidget(entidades);
    // The object names let other code find these widgets with findChild, so renaming one breaks
    // such lookups.
    Estado = new QLabel(this);
    Estado->setObjectName("Estado");
    Estado->setAlignment(Qt::AlignCenter);
    Estado->hide();
    l->addWidget(Estado);
    seguir = new QPushButton("Continuar", this);
    seguir->setObjectName("seguir");
    seguir->setDefault(true);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(seguir);
    fila->addStretch();
    l->addLayout(fila);
}

void AcercaForm::Presentacion(const QString& estado) {
    seguir->hide();
    Estado->setText(estado);
    Estado->show();
    // Centred only when it first appears, so later status texts do not move a window already on
    // screen.
    if (!isVisible()) {
        CentraVentana(this);
        show();
    }
    repaint();
    // Lets the window be shown and painted before the application's event loop runs. User input is
    // held back, so no click or key can start an action in the middle of the caller's work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AcercaDesdeMenu(QWidget* principal) {
    auto* a = principal->findChild<AcercaForm*>("about", Qt::FindDirectChildrenOnly);
    if (!a) {
        a = new AcercaForm(principal);
        // Connected only on creation: connecting at each opening would make one click run the
        // chain several times. The form is the context object, so the connection ends with it, and
        // principal, its parent, outlives it.
        QObject::connect(a->seguir, &QPushButton::clicked, a, [a, principal] {
            a->hide();
            InformacionInicio(principal, [principal] { Creditos(principal); });
        });
    }
    CentraVentana(a);
    a->show();
    a->raise();
}

// The contents are built at the first call; later calls only centre, show and raise the same
// dialog.
void Creditos(QWidget* padre) {
    auto* d = padre->findChild<QDialog*>("creditos", Qt::FindDirectChildrenOnly);
    if (!d) {
        d = new QDialog(padre);
        d->setObjectName("creditos");
        d->setWindowTitle("Creditos");
        auto* l = new QVBoxLayout(d);
        l->addWidget(Rotulo(d, "Han desarrollado OMBREX:", 12, true));
        for (const char* linea : {"Dirección del proyecto: equipo del proyecto Ombrex",
                                  "Cálculo hidráulico: equipo del proyecto Ombrex",
                                  "Interfaz y mapas: equipo del proyecto Ombrex",
                                  "Bases de datos y catálogos: equipo del proyecto Ombrex"})
            l->addWidget(Rotulo(d, linea));
        auto* b = new QDialogButtonBox(d);
        b->addButton("Aceptar", QDialogButtonBox::AcceptRole)->setDefault(true);
        QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::hide);
        l->addWidget(b);
    }
    CentraVentana(d);
    d->show();
    d->raise();
}

// The name is the window's identity: a second call with the same one reuses the dialog, replacing
// title and text but keeping the first call's button caption. The parent must not be null, since
// the search starts from it, and it owns the dialog returned.
QDialog* VentanaTexto(QWidget* padre, const char* nombre, const QString& titulo, const QString& texto,
                      const char* boton) {
    auto* d = padre->findChild<QDialog*>(nombre, Qt::FindDirectChildrenOnly);
    if (!d) {
        d = new QDialog(padre);
        d->setObjectName(nombre);
        auto* l = new QVBoxLayout(d);
        auto* t = new CajaTexto(d);
        t->setObjectName("Text1");
        t->setReadOnly(true);
        l->addWidget(t);
        auto* b = new QDialogButtonBox(d);
        b->addButton(QString::fromUtf8(boton), QDialogButtonBox::AcceptRole)->setDefault(true);
        QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::hide);
        l->addWidget(b);
    }
    d->setWindowTitle(titulo);
    // Finds the box by the object name set at creation. The text is shown literally, so any markup
    // in it appears as typed.
    d->findChild<QPlainTextEdit*>("Text1")->setPlainText(texto);
    // A window already open stays where the user put it; only a hidden one is centred again.
    if (!d->isVisible()) CentraVentana(d);
    d->show();
    d->raise();
    d->activateWindow();
    return d;
}

} // namespace ombrex::dialogos
