/*
 * Runs the scale, origin-shift and search dialogs, each handing its text as typed to a controller
 * that checks it. In the scale and shift forms a refused box turns red and takes the focus, and
 * only an accepted answer closes the form by that route. The scale form previews every edit, and
 * the shift form opens from it and works on its controller. The search form stays alive between
 * uses and builds a new controller for each search.
 */
#include "FormulariosMapa.h"

#include "InterfazUsuario.h"
#include "Red.h"
#include "RedMapaModelo.h"
#include "VentanaMapa.h"
#include "Ventanas.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace ombrex::mapa {
namespace {

// An empty style sheet gives the box its normal colour back.
void Rojo(QLineEdit* e, bool si) {
    e->setStyleSheet(si ? "color: rgb(255,0,0);" : "");
}

// Seven significant digits with a decimal comma: 1234.5 gives "1234,5". From ten million on, the
// 'g' format turns to an exponent, as in "1e+07".
QString Texto(float v) {
    return QString::number(static_cast<double>(v), 'g', 7).replace('.', ',');
}

} // namespace

// 15 twips a pixel: the preview area is 3000 twips square at (3500, 360).
constexpr int PxPrevia = 200, XPrevia = 3500 / 15, YPrevia = 360 / 15;

// Neither function captures anything, so the hooks may outlive whoever asked for them.
EnlacesDialogos EnlacesDelModelo() {
    EnlacesDialogos e;
    e.DesplazaRed = [](float dx, float dy) { DesplazaModelo(dx, dy); };
    e.MarcaModificada = [] { estado().RedModificada = true; };
    return e;
}

void MenuEscala(VentanaMapa& mapa, int nodosSeleccionados, EnlacesDialogos enlaces, QWidget* padre) {
    if (nodosSeleccionados > 0) return;
    // Reset before the redraw, which would otherwise still run with the old results mode.
    estado().ModoResultados = 0;
    mapa.DibujaMapa();
    DialogoEscala dlg(mapa, std::move(enlaces), padre);
    dlg.exec();
}

// Since c_ is built from red_, red_ has to stay declared before it in the class: members are
// initialised in declaration order, whatever the order written here.
DialogoEscala::DialogoEscala(VentanaMapa& mapa, EnlacesDialogos enlaces, QWidget* padre, bool desdeMenu)
    : QDialog(padre), mapa_(mapa), enlaces_(enlaces), red_(mapa.RedActual()), c_(mapa.vista, red_, enlaces) {
    setWindowTitle("Escala");
    setObjectName("escala");
    auto* marco = new QGroupBox("Tamaño máximo del mapa", this);
    auto* f = new QFormLayout(marco);
    Text1 = new QLineEdit(Texto(mapa.vista.MapXMax), marco);
    Text2 = new QLineEdit(Texto(mapa.vista.MapYMax), marco);
    f->addRow("&X (m)", Text1);
    f->addRow("&Y (m)", Text2);
    sca = new QSlider(Qt::Horizontal, this);
    // The range comes before the value because a slider clamps to its current range, which by
    // default ends at 99.
    sca->setRange(1, 100);
    sca->setPageStep(10);
    sca->setValue(mapa.vista.Scr);
    porcentaje_ = new QLabel(this);
    auto* aceptar = new QPushButton("Aceptar", this);
    can = new QPushButton("Cancelar", this);
    despla = new QPushButton("&Desplazar origen", this);
    aceptar->setDefault(true);
    auto* izq = new QVBoxLayout;
    izq->addWidget(marco);
    izq->addWidget(porcentaje_);
    izq->addWidget(sca);
    auto* botones = new QHBoxLayout;
    botones->addWidget(aceptar);
    botones->addWidget(can);
    botones->addWidget(despla);
    izq->addLayout(botones);
    izq->addStretch();
    auto* l = new QHBoxLayout(this);
    l->addLayout(izq);
    l->addSpacing(PxPrevia + 24);
    setMinimumSize(XPrevia + PxPrevia + 24, YPrevia + PxPrevia + 24);
    // textEdited fires for the user's typing but not for setText, so code that changes a box must
    // call Previa itself. The first keystroke also clears the red mark.
    connect(Text1, &QLineEdit::textEdited, this, [this] {
        Rojo(Text1, false);
        Previa();
    });
    connect(Text2, &QLineEdit::textEdited, this, [this] {
        Rojo(Text2, false);
        Previa();
    });
    connect(sca, &QSlider::valueChanged, this, [this] { Previa(); });
    connect(aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(can, &QPushButton::clicked, this, &DialogoEscala::reject);
    connect(despla, &QPushButton::clicked, this, [this] {
        // Each opening of the shift form starts with no shift pending from an earlier one.
        c_.DesplazamientoPendiente = 0;
        ControlDesplaza control(c_, c_.Red(), enlaces_);
        DialogoDesplaza d(control, this);
        VENTANA::CentraVentana(&d);
        d.exec();
    });
    // When Abre answers false only the shift button goes off; the extent can still be edited.
    if (!c_.Abre(desdeMenu)) despla->setEnabled(false);
    Previa();
}

int DialogoEscala::exec() {
    // Every opener shows it centred on the screen, as the program's other
    // secondary windows, not over the window it belongs to.
    VENTANA::CentraVentana(this);
    return QDialog::exec();
}

// Keeps the controller's answer in previa_ and asks for a repaint, so the painting itself computes
// nothing about the view. The answer may be empty.
void DialogoEscala::Previa() {
    porcentaje_->setText(QString("Porcentaje en ventana: %1 %").arg(sca->value()));
    previa_ = c_.VistaPrevia(Text1->text().toStdString(), Text2->text().toStdString(), sca->value());
    update();
}

void DialogoEscala::reject() {
    // The preview has written its window into the view: leaving the dialog
    // any way but "Aceptar" puts the view back. While the file commands keep
    // "Cancelar" disabled, the proposed extent stands instead, which they
    // apply themselves.
    if (can->isEnabled()) c_.Cancelar();
    QDialog::reject();
}

// The preview square hangs from the right edge and follows the dialog's width. Sizes arrive in
// twips, so 3000 becomes 200 pixels, the full square. The window's rectangle is painted after the
// map's, over it and from the same corner.
void DialogoEscala::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    const int x0 = width() - PxPrevia - 12, y0 = YPrevia;
    p.fillRect(x0, y0, PxPrevia, PxPrevia, palette().button());
    // Without a valid preview only the plain square is left.
    if (!previa_) return;
    p.fillRect(QRectF(x0, y0, previa_->AnchoMapa / 15, previa_->AltoMapa / 15), Qt::white);
    p.fillRect(QRectF(x0, y0, previa_->AnchoVentana / 15, previa_->AltoVentana / 15), QColor(100, 100, 100));
}

bool DialogoEscala::Aceptar() {
    const auto r = c_.Aceptar(Text1->text().toStdString(), Text2->text().toStdString(), sca->value());
    if (r == ControlEscala::Resultado::XNoValida) {
        Rojo(Text1, true);
        Text1->setFocus();
        return false;
    }
    if (r == ControlEscala::Resultado::YNoValida) {
        Rojo(Text2, true);
        Text2->setFocus();
        return false;
    }
    // Any other refusal keeps the dialog open with no box marked.
    if (r != ControlEscala::Resultado::Aceptado) return false;
    // accept() does not pass through reject(), so the view keeps the new scale, and the map is
    // then shown with it.
    accept();
    mapa_.MuestraVistaActual();
    return true;
}

DialogoDesplaza::DialogoDesplaza(ControlDesplaza& control, QWidget* padre) : QDialog(padre), c_(control) {
    setWindowTitle("  Desplazamiento");
    auto* f = new QFormLayout(this);
    // Both boxes start at 0, so an axis left alone is not shifted.
    delx = new QLineEdit("0", this);
    dely = new QLineEdit("0", this);
    f->addRow("Desplazamiento &Horizontal", delx);
    f->addRow("Desplazamiento &Vertical", dely);
    auto* aceptar = new QPushButton("Aceptar", this);
    auto* cancelar = new QPushButton("Cancelar", this);
    auto* b = new QHBoxLayout;
    b->addWidget(aceptar);
    b->addWidget(cancelar);
    f->addRow(b);
    connect(delx, &QLineEdit::textEdited, this, [this] { Rojo(delx, false); });
    connect(dely, &QLineEdit::textEdited, this, [this] { Rojo(dely, false); });
    connect(aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        c_.Cancelar();
        reject();
    });
}

bool DialogoDesplaza::Aceptar() {
    const auto r = c_.Aceptar(delx->text().toStdString(), dely->text().toStdString());
    if (r == ControlDesplaza::Resultado::DxNoValido) {
        Rojo(delx, true);
        delx->setFocus();
        return false;
    }
    if (r == ControlDesplaza::Resultado::DyNoValido) {
        Rojo(dely, true);
        dely->setFocus();
        return false;
    }
    if (r != ControlDesplaza::Resultado::Aceptado) return false;
    accept();
    return true;
}

DialogoBusqueda::DialogoBusqueda(VentanaMapa& mapa, EnlacesDialogos enlaces, QWidget* padre)
    : QDialog(padre), mapa_(mapa), enlaces_(std::move(enlaces)) {
    setWindowTitle("Búsqueda");
    setObjectName("bus");
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    cualo = new QLineEdit(this);
    cualo->setMaxLength(10);
    f->addRow("&Id:", cualo);
    l->addLayout(f);
    nodo = new QRadioButton(" Buscar N&odo", this);
    elemento = new QRadioButton("Buscar &Elemento", this);
    senalar = new QRadioButton("&Señalar en mapa", this);
    mostrar = new QRadioButton("&Mostrar datos", this);
    // Radio buttons with the same parent exclude one another. Without two groups, choosing
    // "Mostrar datos" would uncheck the choice between node and element.
    auto* g1 = new QButtonGroup(this);
    g1->addButton(nodo);
    g1->addButton(elemento);
    auto* g2 = new QButtonGroup(this);
    g2->addButton(senalar);
    g2->addButton(mostrar);
    nodo->setChecked(true);
    senalar->setChecked(true);
    for (auto* r : {nodo, elemento, senalar, mostrar})
        l->addWidget(r);
    cmdBuscar = new QPushButton("&Buscar", this);
    auto* cancelar = new QPushButton("Cancelar", this);
    cmdBuscar->setDefault(true);
    auto* b = new QHBoxLayout;
    b->addWidget(cmdBuscar);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Buscar(); });
    // Hiding keeps the dialog and its radio choices for the next opening; Abre empties only the Id
    // box.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::hide);
}

void DialogoBusqueda::Abre() {
    // Centred when it comes up; one the user has up stays where it is.
    if (!isVisible()) VENTANA::CentraVentana(this);
    cualo->clear();
    cmdBuscar->setFocus();
    show();
    // show() does nothing for a dialog already up, so these two calls bring it forward from behind
    // another window.
    raise();
    activateWindow();
}

void DialogoBusqueda::Buscar() {
    if (cualo->text().trimmed().isEmpty()) cualo->setFocus();
    const RedMapa red = mapa_.RedActual();
    ControlBusqueda c(mapa_.vista, red, enlaces_);
    auto h = c.Buscar(cualo->text().toStdString(), nodo->isChecked(), senalar->isChecked());
    // With nothing found the dialog stays up and keeps the text, ready to be corrected.
    if (!h) return;
    hide();
    mapa_.MuestraVistaActual();
    // The mark comes last, on the view just shown, at the point the search returned.
    if (senalar->isChecked()) mapa_.circulin(h->Punto.X, h->Punto.Y);
}

} // namespace ombrex::mapa
