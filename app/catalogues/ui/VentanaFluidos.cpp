/*
 * Shows the state held by fluidos::ControlFluidos in a modal form and passes the user's actions
 * back to it. Each button or list action calls the controller and then Carga, which copies the
 * controller's state f into the widgets, so the form decides nothing itself. Edits to the shown
 * values go straight into f as they are typed, while the new-fluid boxes are read when their own
 * "Aceptar" is clicked. AbreFluidos runs the whole sequence: open, fill, show, then accept or
 * cancel.
 */
#include "VentanaFluidos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ombrex::dialogos {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
// The buddy makes the "&" letter of the text move the focus to `compa`, since a label takes no
// input itself.
QLabel* Etiqueta(const QString& t, QWidget* compa) {
    auto* l = new QLabel(t);
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(compa);
    return l;
}
} // namespace

DialogoFluidos::DialogoFluidos(fluidos::ControlFluidos& c, QWidget* padre) : QDialog(padre), c_(c) {
    setObjectName("frmFluidos");
    setWindowTitle("Base de Datos de Fluidos.");
    setModal(true);
    DBList1 = new QListWidget;
    DBList1->setObjectName("DBList1");
    auto caja = [](const char* nombre) {
        auto* e = new QLineEdit;
        e->setObjectName(nombre);
        return e;
    };
    // Puts each label and box on its own row, counting from 0. Four pairs fill rows 0 to 3, which
    // is why the buttons of the new-fluid frame are placed on row 4: adding a pair there means
    // moving them.
    auto filas = [](QGridLayout* g, std::initializer_list<std::pair<const char*, QLineEdit*>> f) {
        int fila = 0;
        for (auto [texto, caja] : f) {
            g->addWidget(Etiqueta(texto, caja), fila, 0);
            g->addWidget(caja, fila++, 1);
        }
    };
    Text2 = caja("Text2");
    Text1 = caja("Text1");
    Text6 = caja("Text6");
    auto* valores = new QGridLayout;
    // The box numbers do not follow the screen order: viscosity comes first but is Text2, and
    // density is Text1.
    filas(valores, {{"&Viscosidad", Text2}, {"&Densidad", Text1}, {"Presion de Vapor", Text6}});

    Frame1 = new QGroupBox("Nuevo fluido");
    Text3 = caja("Text3");
    Text4 = caja("Text4");
    Text5 = caja("Text5");
    Text7 = caja("Text7");
    auto* ln = new QGridLayout(Frame1);
    filas(ln, {{"&Nombre", Text3}, {"Den&sidad", Text4}, {"Vis&cosidad", Text5}, {"PresionDeVapor", Text7}});
    auto* nuevoAceptar = new QPushButton("Aceptar");
    auto* nuevoCancelar = new QPushButton("Cancelar");
    ln->addWidget(nuevoAceptar, 4, 0);
    ln->addWidget(nuevoCancelar, 4, 1);

    Eliminar = new QPushButton("&Eliminar");
    Agregar = new QPushButton("&Agregar...");
    Aceptar = new QPushButton("Aceptar");
    Aceptar->setDefault(true);
    Cancelar = new QPushButton("Cancelar");
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Eliminar, Agregar, Aceptar, Cancelar}) botones->addWidget(b);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(DBList1);
    auto* der = new QVBoxLayout;
    der->addLayout(valores);
    der->addWidget(Frame1);
    der->addStretch();
    arriba->addLayout(der);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addLayout(botones);

    // The shown values are the chosen fluid's, but the user may still edit them.
    connect(Text1, &QLineEdit::textEdited, this, [this](const QString& t) { c_.f.Text1 = t.toStdString(); });
    // textEdited fires for the user's typing but not for setText, so Carga can refill the boxes
    // without writing back into f.
    connect(Text2, &QLineEdit::textEdited, this, [this](const QString& t) { c_.f.Text2 = t.toStdString(); });
    connect(Text6, &QLineEdit::textEdited, this, [this](const QString& t) { c_.f.Text6 = t.toStdString(); });
    // The choice goes to the controller first; Carga then shows the values it has put in f.
    connect(DBList1, &QListWidget::currentTextChanged, this, [this](const QString& t) {
        c_.Elige(t.toStdString());
        Carga();
    });
    connect(Eliminar, &QPushButton::clicked, this, [this] {
        c_.Elimina();
        Carga();
    });
    connect(Agregar, &QPushButton::clicked, this, [this] {
        c_.Agrega();
        Carga();
        Text3->setFocus();
    });
    connect(nuevoCancelar, &QPushButton::clicked, this, [this] {
        c_.CancelaNuevo();
        Carga();
    });
    connect(nuevoAceptar, &QPushButton::clicked, this, [this] {
        c_.f.Text3 = Text3->text().toStdString();
        c_.f.Text4 = Text4->text().toStdString();
        c_.f.Text5 = Text5->text().toStdString();
        c_.f.Text7 = Text7->text().toStdString();
        c_.AceptaNuevo();
        Carga();
    });
    connect(Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogoFluidos::Carga() {
    const auto& f = c_.f;
    {
        // clear and setCurrentRow would emit currentTextChanged, which would call Elige and enter
        // Carga again halfway through the refill.
        const QSignalBlocker b(DBList1);
        QStringList nombres;
        for (const auto& s : f.Lista) nombres << Q(s);
        QStringList actuales;
        for (int i = 0; i < DBList1->count(); ++i) actuales << DBList1->item(i)->text();
        // The list is rebuilt only when the names differ. Carga also runs from the list's own
        // selection signal, and clearing it there would lose the row the user has just chosen.
        if (nombres != actuales) {
            DBList1->clear();
            DBList1->addItems(nombres);
        }
        if (f.elegido.empty()) DBList1->setCurrentRow(-1);
    }
    Text1->setText(Q(f.Text1));
    Text2->setText(Q(f.Text2));
    Text6->setText(Q(f.Text6));
    Eliminar->setEnabled(f.EliminarHabilitado);
    Frame1->setVisible(f.MarcoVisible);
}

bool AbreFluidos(QWidget* padre, fluidos::ValoresFluido& v) {
    // Declared before the dialog, which holds a reference to it, so that it is destroyed after it.
    fluidos::ControlFluidos c;
    if (!c.Abre()) return false;
    DialogoFluidos d(c, padre);
    d.Carga();
    d.Aceptar->setFocus();
    // Closing the window or pressing Esc counts as a rejection too: the controller is told and `v`
    // keeps what the caller had in it.
    if (d.exec() != QDialog::Accepted) {
        c.Cancela();
        return false;
    }
    v = c.Acepta();
    return true;
}

} // namespace ombrex::dialogos
