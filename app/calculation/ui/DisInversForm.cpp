/*
 * Lets the user move pipes from one list into two others, for unknown diameter and unknown
 * roughness, each with a group number. The controller c_ holds the list texts, the numbers and the
 * button flags; the slots pass it the selected rows and then call Muestra to refill the widgets.
 * Focus matters too: entering a list tells the controller, which may change the buttons that are
 * enabled.
 */
#include "DisInversForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrex {

namespace {

QListWidget* Lista(QWidget* padre) {
    auto* l = new QListWidget(padre);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

// A locked number box with its spinner.
QWidget* Numero(QWidget* padre, QLineEdit*& texto, QToolButton*& arriba, QToolButton*& abajo) {
    auto* w = new QWidget(padre);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    texto = new QLineEdit(w);
    // The user cannot type here, so the number changes only through the arrows, whose slots ask
    // the controller for the next one.
    texto->setReadOnly(true);
    texto->setMaximumWidth(60);
    arriba = new QToolButton(w);
    arriba->setArrowType(Qt::UpArrow);
    abajo = new QToolButton(w);
    abajo->setArrowType(Qt::DownArrow);
    h->addWidget(texto);
    h->addWidget(arriba);
    h->addWidget(abajo);
    h->addStretch();
    return w;
}

} // namespace

DisInversForm::DisInversForm(QWidget* padre) : QDialog(padre) {
    setObjectName("DisInvers");
    setWindowTitle(QString::fromUtf8("Diseño inverso"));
    auto* rejilla = new QGridLayout(this);

    auto* izquierda = new QVBoxLayout;
    auto* etiqueta = new QLabel(QString::fromUtf8("&Conducciones:"), this);
    Conduc = Lista(this);
    etiqueta->setBuddy(Conduc);
    izquierda->addWidget(etiqueta);
    izquierda->addWidget(Conduc);
    // Spans two rows, so the pipes stand beside both the diameter block in row 0 and the roughness
    // block in row 1.
    rejilla->addLayout(izquierda, 0, 0, 2, 1);

    QToolButton *sube1, *baja1, *sube2, *baja2;
    auto* marcoD = new QGroupBox(QString::fromUtf8("Diámetro desconocido"), this);
    auto* vd = new QVBoxLayout(marcoD);
    auto* ld = new QLabel(QString::fromUtf8("&Número de grupo:"), marcoD);
    vd->addWidget(ld);
    vd->addWidget(Numero(marcoD, Text1, sube1, baja1));
    ld->setBuddy(Text1);
    CalcDiam = Lista(marcoD);
    vd->addWidget(CalcDiam);
    auto* botonesD = new QVBoxLayout;
    CDiam = new QPushButton(QString::fromUtf8("&Hallar diámetro >>"), this);
    Dev1 = new QPushButton(QString::fromUtf8("<< Devolver"), this);
    botonesD->addStretch();
    botonesD->addWidget(CDiam);
    botonesD->addWidget(Dev1);
    botonesD->addStretch();
    rejilla->addLayout(botonesD, 0, 1);
    rejilla->addWidget(marcoD, 0, 2);

    auto* marcoR = new QGroupBox(QString::fromUtf8("Rugosidad desconocida"), this);
    auto* vr = new QVBoxLayout(marcoR);
    // The shortcut letters differ across the dialog (C, N, H, M, A); a repeated one would make Alt
    // ambiguous.
    auto* lr = new QLabel(QString::fromUtf8("Nú&mero de grupo:"), marcoR);
    vr->addWidget(lr);
    vr->addWidget(Numero(marcoR, Text2, sube2, baja2));
    lr->setBuddy(Text2);
    CalcRugo = Lista(marcoR);
    vr->addWidget(CalcRugo);
    auto* botonesR = new QVBoxLayout;
    CRug = new QPushButton(QString::fromUtf8("H&allar rugosidad >>"), this);
    Dev2 = new QPushButton(QString::fromUtf8("<< Devolver"), this);
    botonesR->addStretch();
    botonesR->addWidget(CRug);
    botonesR->addWidget(Dev2);
    botonesR->addStretch();
    rejilla->addLayout(botonesR, 1, 1);
    rejilla->addWidget(marcoR, 1, 2);

    auto* pie = new QHBoxLayout;
    Fale = new QPushButton(QString::fromUtf8("Aceptar"), this);
    Canc = new QPushButton(QString::fromUtf8("Cancelar"), this);
    Fale->setDefault(true);
    pie->addStretch();
    pie->addWidget(Fale);
    pie->addWidget(Canc);
    rejilla->addLayout(pie, 2, 0, 1, 3);

    for (QListWidget* l : {Conduc, CalcDiam, CalcRugo})
        l->installEventFilter(this);

    auto enTexto = [this](QLineEdit* t) {
        t->setFocus();
        Muestra();
    };
    // enTexto is a local of the constructor, so it is captured by copy; a reference would dangle
    // by the time of the click.
    connect(sube1, &QToolButton::clicked, this, [=, this] {
        c_.SubeDiametro();
        enTexto(Text1);
    });
    connect(baja1, &QToolButton::clicked, this, [=, this] {
        c_.BajaDiametro();
        enTexto(Text1);
    });
    connect(sube2, &QToolButton::clicked, this, [=, this] {
        c_.SubeRugosidad();
        enTexto(Text2);
    });
    connect(baja2, &QToolButton::clicked, this, [=, this] {
        c_.BajaRugosidad();
        enTexto(Text2);
    });
    // Rows are read before Muestra clears the list. They are positions in c_.Conduc, which match
    // only because each change to the lists is followed by a refill.
    connect(CDiam, &QPushButton::clicked, this, [this] {
        c_.HallarDiametro(Seleccion(Conduc));
        Muestra();
    });
    connect(CRug, &QPushButton::clicked, this, [this] {
        c_.HallarRugosidad(Seleccion(Conduc));
        Muestra();
    });
    connect(Dev1, &QPushButton::clicked, this, [this] {
        c_.Devolver1(Seleccion(CalcDiam));
        Muestra();
    });
    connect(Dev2, &QPushButton::clicked, this, [this] {
        c_.Devolver2(Seleccion(CalcRugo));
        Muestra();
    });
    connect(Fale, &QPushButton::clicked, this, [this] {
        // When Aceptar returns false the dialog stays open with its lists as they were shown.
        if (c_.Aceptar()) accept();
    });
    connect(Canc, &QPushButton::clicked, this, &QDialog::reject);

    c_.Inicializar();
    Muestra();
    // Keeps the first focus off the lists, so opening the dialog triggers no Foco call and the
    // button states just shown remain.
    Fale->setFocus();
}

// Does nothing when PuedeAbrir refuses. Otherwise it blocks until the dialog closes; the result of
// exec is not passed on, so a caller cannot tell Aceptar from Cancelar here.
void DisInversForm::Abre(QWidget* padre) {
    if (!DisInvers::PuedeAbrir()) return;
    DisInversForm f(padre);
    f.exec();
}

// Refreshes only the buttons: a full Muestra would clear the lists and lose the selection the user
// is about to move. The event is passed on, so the list still takes the focus normally.
bool DisInversForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == Conduc) c_.FocoConduc();
        if (objeto == CalcDiam) c_.FocoCalcDiam();
        if (objeto == CalcRugo) c_.FocoCalcRugo();
        MuestraBotones();
    }
    return QDialog::eventFilter(objeto, evento);
}

// Gives zero-based rows in ascending order, empty when nothing is selected; with the first and
// third rows selected it returns {0, 2}.
std::vector<int> DisInversForm::Seleccion(const QListWidget* lista) {
    std::vector<int> filas;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected()) filas.push_back(i);
    return filas;
}

// Refilling in the controller's order keeps row i equal to entry i of its vector. clear() drops
// the selection, so call this only after the selected rows have been used.
void DisInversForm::Muestra() {
    auto llena = [](QListWidget* l, const std::vector<std::string>& textos) {
        l->clear();
        for (const std::string& t : textos)
            l->addItem(QString::fromStdString(t));
    };
    llena(Conduc, c_.Conduc);
    llena(CalcDiam, c_.CalcDiam);
    llena(CalcRugo, c_.CalcRugo);
    Text1->setText(QString::fromStdString(c_.Text1));
    Text2->setText(QString::fromStdString(c_.Text2));
    MuestraBotones();
}

void DisInversForm::MuestraBotones() {
    CDiam->setEnabled(c_.CDiam);
    CRug->setEnabled(c_.CRug);
    Dev1->setEnabled(c_.Dev1);
    Dev2->setEnabled(c_.Dev2);
}

} // namespace ombrex
