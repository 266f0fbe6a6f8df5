/*
 * Draws the table of opening patterns and the window of set-points, and passes what the user does
 * to their controllers. PatronForm shows the shared matrix patrones().PatronApertura: Forma sizes
 * the table to it, PintaFila and PintaPatron draw it, and eventFilter turns mouse presses and
 * releases into rectangles to invert or rows to copy, the latter picked in SlcForm. Matrix rows
 * and columns count from 1 and the table's from 0, so each crossing adds or takes one.
 * ConsignasForm works through Muestra, which rewrites its widgets from the controller. In both
 * windows "Aceptar" calls the controller's Aceptar, and any rejection its Cancelar.
 */
#include "PatronForm.h"

#include "Red.h"
#include "Ventanas.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

namespace ombrex {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// "nuevo", "abrir", "guardar".
QToolBar* Barra(QWidget* padre, const std::function<void()>& nuevo, const std::function<void()>& abrir,
                const std::function<void()>& guardar) {
    // The bar belongs to padre, so the callbacks, which hold the form's address, go when the form
    // does.
    auto* b = new QToolBar(padre);
    const QStyle* s = padre->style();
    b->addAction(s->standardIcon(QStyle::SP_FileIcon), "Nuevo", nuevo)->setObjectName("nuevo");
    b->addAction(s->standardIcon(QStyle::SP_DialogOpenButton), "Abrir", abrir)->setObjectName("abrir");
    b->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), "Guardar", guardar)->setObjectName("guardar");
    return b;
}

// A file dialog starting in the last folder, which then becomes the chosen file's.
QString Fichero(QWidget* padre, bool guardar, const QString& filtro) {
    EstadoPrograma& e = estado();
    const QString f = guardar ? VENTANA::NombreGuardar(padre, {}, Q(e.UltimoDirectorio), filtro)
                              : VENTANA::NombreAbrir(padre, {}, Q(e.UltimoDirectorio), filtro);
    // An empty name means that no file was chosen, and the last folder stays. Choosing
    // "/redes/turno.con" makes it "/redes".
    if (!f.isEmpty()) e.UltimoDirectorio = QFileInfo(f).absolutePath().toStdString();
    return f;
}

} // namespace

// A popup closes on a click outside it, which ends exec() as rejected; only a click on an entry
// accepts.
SlcForm::SlcForm(QWidget* padre) : QDialog(padre, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName("Slc");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    lista = new QListWidget(this);
    v->addWidget(lista);
    resize(127, 147);
    connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // The row counts from 0 and is stored before accept(), since the caller reads Elegida as
        // soon as exec() returns.
        Elegida = lista->row(it);
        accept();
    });
}

ConsignasForm::ConsignasForm(QWidget* padre) : QDialog(padre) {
    setObjectName("ConsignasEvolucion");
    setWindowTitle("Consignas");
    auto* v = new QVBoxLayout(this);
    v->addWidget(Barra(
        this, [this] { c_.BorraConsignas(true), Muestra(); },
        [this] {
            const QString f = Fichero(this, false, "Ficheros de Consigna (*.con)");
            if (!f.isEmpty()) c_.Carga(f.toStdString());
            Muestra();
        },
        [this] {
            const QString f = Fichero(this, true, "Ficheros de Consignas (*.con)");
            if (!f.isEmpty()) c_.Guarda(f.toStdString());
        }));
    // All seven exist before the frames, because the loops below take them out of index order;
    // adding each to a frame's grid then makes it a child of that frame.
    for (auto& c : Combo)
        c = new QComboBox(this);
    auto* accion = new QGroupBox(QString::fromUtf8("Acción"), this);
    auto* ga = new QGridLayout(accion);
    const char* etiquetasA[] = {"Acc&ión condicionada:", "&Tipo de nodo o elemento:", "&Identificativo:"};
    // Gives the Combo index for each label: the first row, "Acción condicionada", takes Combo[2],
    // which Muestra fills from c_.Combo3. A label and its index must keep the same position in the
    // two arrays.
    const int combosA[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(etiquetasA[i]), accion);
        l->setBuddy(Combo[static_cast<std::size_t>(combosA[i])]);
        ga->addWidget(l, i, 0);
        ga->addWidget(Combo[static_cast<std::size_t>(combosA[i])], i, 1);
    }
    auto* condicion = new QGroupBox(QString::fromUtf8("Condición"), this);
    auto* gc = new QGridLayout(condicion);
    const char* etiquetasC[] = {"Ti&po de nodo o elemento:", "&Ide&ntificativo", "&Variable:", "C&onsigna:"};
    // Rows 0 to 3 take Combo[3] to Combo[6], so "Variable" at row 2 is Combo[5].
    const int combosC[] = {3, 4, 5, 6};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromUtf8(etiquetasC[i]), condicion);
        l->setBuddy(Combo[static_cast<std::size_t>(combosC[i])]);
        gc->addWidget(l, i, 0);
        gc->addWidget(Combo[static_cast<std::size_t>(combosC[i])], i, 1);
    }
    auto* lv = new QLabel("Va&lor de consigna:", condicion);
    Text1 = new QLineEdit(condicion);
    lv->setBuddy(Text1);
    Label9 = new QLabel(condicion);
    gc->addWidget(lv, 4, 0);
    gc->addWidget(Text1, 4, 1);
    gc->addWidget(Label9, 4, 2);
    auto* marcos = new QHBoxLayout;
    marcos->addWidget(accion);
    marcos->addWidget(condicion);
    v->addLayout(marcos);
    Text2 = new QLineEdit(this);
    // Written only by Muestra, from c_.Text2; the user can read and copy it but not change it.
    Text2->setReadOnly(true);
    QPalette p = Text2->palette();
    p.setColor(QPalette::Text, Qt::red);
    Text2->setPalette(p);
    v->addWidget(Text2);
    Command1 = new QPushButton(QString::fromUtf8("Aña&dir a la Li&sta"), this);
    v->addWidget(Command1, 0, Qt::AlignRight);
    auto* lista = new QGroupBox("Lista de Consignas", this);
    auto* gl = new QHBoxLayout(lista);
    List1 = new QListWidget(lista);
    Command2 = new QPushButton("&Borrar", lista);
    Command3 = new QPushButton("Bo&rrar Todo", lista);
    auto* bl = new QVBoxLayout;
    bl->addWidget(Command2);
    bl->addWidget(Command3);
    bl->addStretch();
    gl->addWidget(List1, 1);
    gl->addLayout(bl);
    v->addWidget(lista);
    Command4 = new QPushButton("Aceptar", this);
    Command5 = new QPushButton("Cancelar", this);
    Command4->setDefault(true);
    auto* fin = new QHBoxLayout;
    fin->addStretch();
    fin->addWidget(Command4);
    fin->addWidget(Command5);
    v->addLayout(fin);
    // Tab goes as the window reads: the frame "Acción" top to bottom, then
    // "Condición", then what lies below them.
    QWidget* orden[] = {Combo[2], Combo[0], Combo[1], Combo[3], Combo[4], Combo[5], Combo[6], Text1,
                        Text2,    Command1, List1,    Command2, Command3, Command4, Command5};
    // Each call places one widget right after another, so the chain has to be built from the first
    // pair to the last.
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // The controller is opened before the first Muestra, which reads its lists, and both come
    // before the connections.
    c_.Abre();
    Muestra();
    for (int k = 0; k < 7; ++k)
        connect(Combo[static_cast<std::size_t>(k)], &QComboBox::activated, this, [this, k](int i) {
            if (escribiendo_) return;
            // The controller numbers the boxes from 1: a choice in Combo[2] arrives as Elige(3,
            // i), with i still counting from 0. One choice can alter other lists or texts, hence
            // the full redraw.
            c_.Elige(k + 1, i);
            Muestra();
        });
    // Comes on Return and when the field loses the focus. If SaleText1 does not accept the text,
    // the focus goes back to the field, and Muestra then shows the controller's text and colour.
    connect(Text1, &QLineEdit::editingFinished, this, [this] {
        if (escribiendo_) return;
        c_.Text1 = Text1->text().toStdString();
        if (!c_.SaleText1()) Text1->setFocus();
        Muestra();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // Copied here too, so that adding does not depend on editingFinished having come first.
        c_.Text1 = Text1->text().toStdString();
        c_.IncorporaConsigna();
        Muestra();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // The row counts from 0, and is -1 when the list has no current row; it is passed on
        // unchanged. The redraw empties the list, so the current row is lost after each deletion.
        c_.BorraConsignaSeleccionada(List1->currentRow());
        Muestra();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        c_.BorraConsignas(true);
        Muestra();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        c_.Aceptar();
        accept();
    });
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);
    // Tied to rejected and not to the button, so that Escape and the close box also reach
    // Cancelar. accept() does not emit it, so Cancelar never follows Aceptar here.
    connect(this, &QDialog::rejected, this, [this] { c_.Cancelar(); });
}

// Rewrites the widgets from the controller. The flag is up meanwhile, so that the handlers of the
// boxes and of Text1 do not take half-filled widgets for the user's input.
void ConsignasForm::Muestra() {
    escribiendo_ = true;
    // Position k ties together Combo[k], its list and Sel[k]; the order here must follow that
    // numbering.
    const std::vector<std::string>* listas[] = {&c_.Combo1, &c_.Combo2, &c_.Combo3, &c_.Combo4,
                                                &c_.Combo5, &c_.Combo6, &c_.Combo7};
    for (std::size_t k = 0; k < 7; ++k) {
        QComboBox* c = Combo[k];
        c->clear();
        for (const auto& t : *listas[k])
            c->addItem(Q(t));
        // Set after the filling, because an empty box selects its first entry as soon as one is
        // added. A Sel of -1 leaves nothing chosen.
        c->setCurrentIndex(c_.Sel[k]);
    }
    Text1->setText(Q(c_.Text1));
    QPalette p = Text1->palette();
    p.setColor(QPalette::Text, c_.Text1Rojo ? Qt::red : Qt::black);
    Text1->setPalette(p);
    Label9->setText(Q(c_.Label9));
    Text2->setText(Q(c_.Text2));
    List1->clear();
    for (const auto& t : c_.List1)
        List1->addItem(Q(t));
    escribiendo_ = false;
}

// Builds the widgets only. The controller is opened, and the table sized and drawn, by Abre, so
// the window is to be shown through that.
PatronForm::PatronForm(QWidget* padre) : QDialog(padre) {
    setObjectName("Patron");
    setWindowTitle("Patrones de apertura");
    setMinimumSize(477, 178);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Barra(
        this,
        [this] {
            c_.Nuevo();
            PintaPatron();
        },
        [this] {
            const QString f = Fichero(this, false, QString::fromUtf8("Ficheros de evolución (*.evt)"));
            if (f.isEmpty()) return;
            c_.Carga(f.toStdString());
            // The table takes the size of the loaded matrix before the painting, which stops at
            // the table's edges and would leave further cells undrawn.
            Forma();
            PintaPatron();
        },
        [this] {
            const QString f = Fichero(this, true, QString::fromUtf8("Ficheros de Evolución (*.evt)"));
            if (!f.isEmpty()) c_.Guarda(f.toStdString());
        }));
    auto* arriba = new QHBoxLayout;
    auto* sel = new QGroupBox(QString::fromUtf8("Selección"), this);
    auto* hs = new QHBoxLayout(sel);
    Oo1 = new QRadioButton("&Color", sel);
    Oo2 = new QRadioButton("\"&X\"", sel);
    Oo2->setChecked(true);
    hs->addWidget(Oo1);
    hs->addWidget(Oo2);
    arriba->addWidget(sel);
    auto* horas = new QVBoxLayout;
    HoraIni = new QLabel("Hora inicial:", this);
    HoraActu = new QLabel(this);
    horas->addWidget(HoraIni);
    horas->addWidget(HoraActu);
    arriba->addLayout(horas, 1);
    Command4 = new QPushButton("C&onsignas", this);
    arriba->addWidget(Command4);
    v->addLayout(arriba);
    Pa = new QTableWidget(this);
    Pa->setObjectName("Pa");
    // The table neither edits nor selects on its own: its cells change through the controller and
    // are then painted again.
    Pa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Pa->setSelectionMode(QAbstractItemView::NoSelection);
    Pa->verticalHeader()->setDefaultSectionSize(16);
    Pa->horizontalHeader()->setDefaultSectionSize(30);
    // The mouse events over the cells go to the table's viewport and not to the table, so the
    // filter has to sit there.
    Pa->viewport()->installEventFilter(this);
    v->addWidget(Pa, 1);
    Command1 = new QPushButton("Aceptar", this);
    Command2 = new QPushButton("Cancelar", this);
    Command1->setDefault(true);
    auto* fin = new QHBoxLayout;
    fin->addStretch();
    fin->addWidget(Command1);
    fin->addWidget(Command2);
    v->addLayout(fin);

    // The two options exclude each other, so this signal comes for a choice of either, and Oo2
    // already has its new state by then.
    connect(Oo1, &QRadioButton::toggled, this, [this] {
        c_.ModoX = Oo2->isChecked();
        PintaPatron();
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        // The form lives only for this exec(), so each opening starts with a new form that loads
        // its own controller.
        ConsignasForm f(this);
        f.exec();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        c_.Aceptar();
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] { c_.Cancelar(); });
}

// If the controller declines to open, no window appears. Otherwise Forma comes before PintaPatron,
// which draws only within the table's rows and columns. HoraActu stays blank until a column is
// pressed.
void PatronForm::Abre(QWidget* padre) {
    PatronForm f(padre);
    if (!f.c_.Abre()) return;
    f.HoraIni->setText(Q(f.c_.HoraIni));
    f.HoraActu->clear();
    f.Forma();
    f.PintaPatron();
    VENTANA::CentraVentana(&f);
    f.exec();
}

// Raises each side separately: a layout that asks for 500 x 450 gives 800 x 450.
QSize PatronForm::sizeHint() const {
    return QDialog::sizeHint().expandedTo(QSize(800, 400));
}

// Sets size and headings, not contents. Columns are headed from 1; the row names come from
// IdsFilas, whose order must be that of the matrix rows.
void PatronForm::Forma() {
    const MatrizPatron& m = patrones().PatronApertura;
    Pa->setRowCount(m.Filas());
    Pa->setColumnCount(m.Columnas());
    QStringList cab;
    for (int j = 1; j <= m.Columnas(); ++j)
        cab << QString::number(j);
    Pa->setHorizontalHeaderLabels(cab);
    QStringList ids;
    for (const auto& id : Patron::IdsFilas())
        ids << Q(id);
    Pa->setVerticalHeaderLabels(ids);
}

// Takes the row counted from 1: row 3, column 5 of the matrix is item(2, 4). It stops at the
// narrower of matrix and table, so a size that differs for a moment does no harm.
void PatronForm::PintaFila(int fila) {
    const MatrizPatron& m = patrones().PatronApertura;
    for (int j = 1; j <= m.Columnas() && j <= Pa->columnCount(); ++j) {
        QTableWidgetItem* it = Pa->item(fila - 1, j - 1);
        // A cell has no item until it is first painted; afterwards the table owns the item and
        // later paintings reuse it.
        if (!it) {
            it = new QTableWidgetItem;
            it->setTextAlignment(Qt::AlignCenter);
            Pa->setItem(fila - 1, j - 1, it);
        }
        const bool abierto = m(fila, j) != 0;
        // Each mode sets both text and background, to wipe what the other one left in the cell.
        if (c_.ModoX) {
            it->setText(abierto ? "X" : " ");
            it->setBackground(QBrush());
        } else {
            it->setText(" ");
            it->setBackground(abierto ? QBrush(QColor(0, 255, 0)) : QBrush());
        }
    }
}

void PatronForm::PintaPatron() {
    // Holds back repainting, so the table is drawn once at the end and not at every cell.
    Pa->setUpdatesEnabled(false);
    for (int i = 1; i <= patrones().PatronApertura.Filas() && i <= Pa->rowCount(); ++i)
        PintaFila(i);
    Pa->setUpdatesEnabled(true);
}

// Turns a press and its release on the table into one action. Both are swallowed, so the table
// itself does not react to them.
bool PatronForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != Pa->viewport()) return QDialog::eventFilter(objeto, evento);
    if (evento->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const QModelIndex i = Pa->indexAt(m->position().toPoint());
        // Kept from 1, with 0 for a press outside the cells, which the release then takes as no
        // starting cell. Any button is recorded, and any press on a cell updates the hour shown
        // for its column.
        filaPulsada_ = i.isValid() ? i.row() + 1 : 0;
        columnaPulsada_ = i.isValid() ? i.column() + 1 : 0;
        if (columnaPulsada_ > 0) {
            c_.PulsaCelda(columnaPulsada_);
            HoraActu->setText(Q(c_.HoraActu));
        }
        return true;
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        const QModelIndex i = Pa->indexAt(m->position().toPoint());
        if (m->button() == Qt::RightButton && m->modifiers() == Qt::NoModifier) {
            // The plain right button acts on the row where it is released, whatever cell was
            // pressed; outside the cells it does nothing. With a modifier held it goes on to the
            // rectangle below.
            if (!i.isValid()) return true;
            c_.Sele = i.row() + 1;
            SlcForm s(this);
            for (const auto& t : Patron::PonMenuEmergente())
                s.lista->addItem(Q(t));
            s.move(m->globalPosition().toPoint());
            if (s.exec() == QDialog::Accepted && s.Elegida >= 0) {
                // Entries count from 0 and the controller's rows from 1: the third entry has
                // Elegida 2 and calls CopiaFila(3). Only the row in Sele is then redrawn.
                c_.CopiaFila(s.Elegida + 1);
                PintaFila(c_.Sele);
            }
            return true;
        }
        // A drag released outside the cells is dropped. The pressed cell is not cleared
        // afterwards: in a double click Qt sends no second press, and the second release inverts
        // again from the same cell.
        if (i.isValid() && filaPulsada_ > 0) {
            // The corners go in the order pressed, released, and are not sorted here: a drag from
            // row 4, column 6 up to row 2, column 3 passes (4, 6, 2, 3).
            c_.InvierteRectangulo(filaPulsada_, columnaPulsada_, i.row() + 1, i.column() + 1);
            PintaPatron();
        }
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace ombrex
