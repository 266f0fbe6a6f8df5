/*
 * Edits the map's comments through a controller that holds the list and the current entry. Muestra
 * copies an entry into the boxes and Campos gathers it back; font and colour have no box and
 * travel in fuente_. Selecting, deleting and accepting go to the controller first, and after a
 * selection or deletion the boxes are refilled from its answer. The two opening functions build
 * the controller before the dialog, which only keeps a reference to it.
 */
#include "FormularioComentarios.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace ombrex::mapa {

DialogoComentarios::DialogoComentarios(ControlComentarios& c, QWidget* padre) : QDialog(padre), c_(c) {
    setObjectName("Coments");
    setWindowTitle("Comentarios");
    auto* l = new QVBoxLayout(this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(25);
    QFont f = Text1->font();
    f.setPointSize(12);
    Text1->setFont(f);
    l->addWidget(Text1);
    auto* xy = new QFormLayout;
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Text3 = new QLineEdit(this);
    Text3->setObjectName("Text3");
    xy->addRow("&X = ", Text2);
    xy->addRow("&Y = ", Text3);
    l->addLayout(xy);
    visi = new QCheckBox("&Visible", this);
    visi->setObjectName("visi");
    l->addWidget(visi);
    fuentes = new QPushButton("&Fuentes...", this);
    l->addWidget(fuentes);
    lista = new QListWidget(this);
    lista->setObjectName("lista");
    l->addWidget(lista);
    auto* b = new QHBoxLayout;
    ok = new QPushButton("Aceptar", this);
    ok->setObjectName("ok");
    elim = new QPushButton("&Eliminar", this);
    elim->setObjectName("elim");
    cancelar = new QPushButton("Cancelar", this);
    cancelar->setObjectName("cancelar");
    // Return accepts; the other buttons need a click.
    ok->setDefault(true);
    for (QPushButton* x : {elim, cancelar, fuentes})
        x->setAutoDefault(false);
    b->addWidget(ok);
    b->addWidget(elim);
    b->addWidget(cancelar);
    l->addLayout(b);

    // While a new comment is being placed there is no choosing, deleting or cancelling, so those
    // controls go off together.
    const bool nuevo = c_.EsNuevo();
    lista->setEnabled(!nuevo);
    elim->setEnabled(!nuevo);
    cancelar->setEnabled(!nuevo);
    Rellena();
    Muestra(c_.Campos());
    connect(lista, &QListWidget::currentRowChanged, this, [this](int i) {
        // Qt reports row -1 when the list has no current row.
        if (i < 0) return;
        // The controller moves first, since Campos() answers for its current entry. Text typed for
        // the previous row and not accepted is replaced.
        c_.Selecciona(i);
        Muestra(c_.Campos());
    });
    connect(fuentes, &QPushButton::clicked, this, [this] {
        // QFont needs a positive size, so a stored 0 opens the dialog at 10 points.
        QFont q(QString::fromStdString(fuente_.Fuente), fuente_.Tamano > 0 ? fuente_.Tamano : 10);
        q.setBold(fuente_.Negrita);
        q.setUnderline(fuente_.Subrayado);
        q.setStrikeOut(fuente_.Tachado);
        bool elegida = false;
        const QFont n = QFontDialog::getFont(&elegida, q, this, "Fuentes");
        if (!elegida) return;
        fuente_.Fuente = n.family().toStdString();
        // The size is kept as a whole number: 10.5 points becomes 11.
        fuente_.Tamano = static_cast<int>(std::lround(n.pointSizeF()));
        fuente_.Negrita = n.bold();
        fuente_.Subrayado = n.underline();
        fuente_.Tachado = n.strikeOut();
        // Red sits in the low byte, then green, then blue: 255 is pure red and 65280 pure green.
        // The line that stores the new colour must pack it in the same order.
        const long col = fuente_.Color;
        const QColor actual(static_cast<int>(col & 255), static_cast<int>((col >> 8) & 255),
                            static_cast<int>((col >> 16) & 255));
        const QColor nuevo = QColorDialog::getColor(actual, this, "Color");
        // Cancelling the colour dialog gives an invalid colour; the old colour then stays, while
        // the font just chosen is kept.
        if (nuevo.isValid()) fuente_.Color = nuevo.red() + 256L * nuevo.green() + 65536L * nuevo.blue();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Aceptar()) accept();
    });
    connect(elim, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogoComentarios::keyPressEvent(QKeyEvent* e) {
    // Escape is the key of "Cancelar": while a new comment is placed that
    // button is off, and so is the key (the close box still closes).
    if (e->matches(QKeySequence::Cancel) && !cancelar->isEnabled()) return;
    QDialog::keyPressEvent(e);
}

// Signals are blocked because clearing the list and setting its row would call the row handler,
// and with it Selecciona, halfway through the rebuild. The boxes are therefore left untouched, and
// callers follow with Muestra.
void DialogoComentarios::Rellena() {
    lista->blockSignals(true);
    lista->clear();
    for (const std::string& t : c_.Lista())
        lista->addItem(QString::fromStdString(t));
    if (lista->count() > 0) lista->setCurrentRow(c_.Actual());
    lista->blockSignals(false);
}

void DialogoComentarios::Muestra(const CamposComentario& c) {
    Text1->setText(QString::fromStdString(c.Texto));
    Text2->setText(QString::fromStdString(c.X));
    Text3->setText(QString::fromStdString(c.Y));
    visi->setChecked(c.Visible);
    fuente_ = c;
}

// Starts from fuente_ so that the fields without a box survive, then overwrites the four the user
// can edit here.
CamposComentario DialogoComentarios::Campos() const {
    CamposComentario c = fuente_;
    c.Texto = Text1->text().toStdString();
    c.X = Text2->text().toStdString();
    c.Y = Text3->text().toStdString();
    c.Visible = visi->isChecked();
    return c;
}

// Hands over the boxes with the network as it is now. A refused field gets the focus and keeps the
// window open; the other results let it close.
bool DialogoComentarios::Aceptar() {
    switch (c_.Aceptar(Campos(), red())) {
    case ControlComentarios::Resultado::XNoValida:
        Text2->setFocus();
        return false;
    case ControlComentarios::Resultado::YNoValida:
        Text3->setFocus();
        return false;
    case ControlComentarios::Resultado::TextoNoValido:
        Text1->setFocus();
        return false;
    default:
        return true;
    }
}

// The window stays open after a deletion, showing whichever entry the controller makes current.
void DialogoComentarios::Eliminar() {
    c_.Elimina();
    Rellena();
    Muestra(c_.Campos());
}

void ComentarioNuevo(float x, float y, float mapXMax, float mapYMax,
                     const std::function<void(const std::string&)>& guardaEstado, QWidget* padre) {
    ControlComentarios c(red(), mapXMax, mapYMax, guardaEstado);
    if (!c.Nuevo(x, y)) return;
    DialogoComentarios d(c, padre);
    // The dialog's result is not needed: accepting has already passed the comment to the
    // controller.
    d.exec();
}

void EditaComentarios(float mapXMax, float mapYMax,
                      const std::function<void(const std::string&)>& guardaEstado, QWidget* padre) {
    ControlComentarios c(red(), mapXMax, mapYMax, guardaEstado);
    if (!c.Edita()) return;
    DialogoComentarios d(c, padre);
    d.exec();
}

} // namespace ombrex::mapa
