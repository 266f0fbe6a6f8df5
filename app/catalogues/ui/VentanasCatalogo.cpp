/*
 * Runs the catalogue editing command: a warning, then a chooser that comes back after each
 * catalogue until the user leaves it. A browse window shows a catalogue read-only and closes with
 * a number for the chosen action; its database is released before the edit window opens the same
 * file again. ModeloTablaCatalogo keeps a table's rows in memory plus one row in edit, and finds a
 * record by its position, so rows and records must stay in the same order. RejillaCatalogo writes
 * the row in edit when the cursor leaves it.
 */
#include "VentanasCatalogo.h"

#include "BasesCatalogo.h"
#include "InterfazUsuario.h"
#include "Mantenimiento.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGridLayout>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace ombrex::dialogos {

namespace mt = ombrex::mantenimiento;

namespace {

constexpr const char* kAtencion = "Atención";

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The window whose exec is running, null between windows. As a QPointer it also turns null if the
// window is destroyed.
QPointer<QWidget> activa;

// An invalid variant, which Relee stores for a Null, and an empty text both give a default Valor,
// so a cell that was cleared and one never filled are written alike. The rest is passed as text,
// whatever the type of the column.
dao::Valor ValorDe(const QVariant& v) {
    if (!v.isValid() || v.toString().isEmpty()) return dao::Valor();
    return dao::Valor(v.toString().toStdString());
}

// Runs a window of the family modally, as the one shown.
int Ejecuta(QDialog& d) {
    activa = &d;
    d.resize(760, 330);
    const int r = d.exec();
    // Null rather than the former value: these windows run one after another, not one inside
    // another. PideNombreTabla, which can open over one of them, restores the former window
    // instead.
    activa = nullptr;
    return r;
}

QLabel* Etiqueta(const QString& t, QWidget* compa = nullptr) {
    auto* l = new QLabel(t);
    l->setTextFormat(Qt::PlainText);
    // A layout gives a label the advances of its text and no more: a glyph
    // drawn past them (a final "o", "r") would be clipped by the label's edge.
    l->setContentsMargins(0, 0, 3, 0);
    if (compa) l->setBuddy(compa);
    return l;
}

// With `resultado` at 0 or more, a click closes the window and Ejecuta returns that number; with
// -1 the caller connects the click itself. 0 equals QDialog::Rejected, so a "&Salir" button with 0
// and the Esc key look the same to the caller. autoDefault is off so that Enter does not press
// whichever button has the focus instead of the default one.
QPushButton* Boton(QDialog& d, QHBoxLayout* fila, const char* texto, int resultado) {
    auto* b = new QPushButton(U(texto));
    b->setAutoDefault(false);
    fila->addWidget(b);
    if (resultado >= 0) QObject::connect(b, &QPushButton::clicked, &d, [&d, resultado] { d.done(resultado); });
    return b;
}

// Opens a catalogue, or says why not.
std::optional<dao::BaseDatos> Abre(const char* fichero) {
    try {
        return catalogos::AbreCatalogo(fichero);
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, kAtencion);
        return std::nullopt;
    }
}

// A failed read is told to the user and gives an empty list, so the browse window can still open,
// with nothing to choose.
template <class F> std::vector<std::string> Lista(F&& lee) {
    try {
        return lee();
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, kAtencion);
        return {};
    }
}

// "Nombre de la Tabla": the created table's name, or nothing when cancelled.
std::optional<std::string> PideNombreTabla(QWidget* padre, int tipo) {
    QDialog d(padre);
    d.setObjectName("BDNombreTabla");
    d.setWindowTitle("Nombre de la Tabla");
    auto* Text1 = new QLineEdit;
    Text1->setObjectName("Text1");
    Text1->setMaxLength(20);
    auto* aceptar = new QPushButton("Aceptar");
    aceptar->setDefault(true);
    auto* cancelar = new QPushButton("Cancelar");
    auto* raiz = new QVBoxLayout(&d);
    raiz->addWidget(Etiqueta(U("Introduzca el &Nombre de la nueva Tabla:"), Text1));
    raiz->addWidget(Text1);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(aceptar);
    fila->addWidget(cancelar);
    raiz->addLayout(fila);
    std::optional<std::string> nombre;
    // The red of a refused name goes away as soon as the user types again.
    QObject::connect(Text1, &QLineEdit::textEdited, &d, [Text1] { Text1->setStyleSheet(""); });
    QObject::connect(aceptar, &QPushButton::clicked, &d, [&] {
        bool roja = false;
        // The table is created while the dialog is still open, so a refusal leaves the typed name
        // there for another try. Once the dialog is accepted, the table already exists and the
        // caller has only to open it.
        nombre = mt::CreaTablaNueva(tipo, Text1->text().toStdString(), &roja);
        if (nombre) return d.accept();
        if (roja) Text1->setStyleSheet("color: red;");
        Text1->setFocus();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
    Text1->setFocus();
    // May run over a table window that is itself the active one, so that window is put back
    // afterwards.
    QPointer<QWidget> antes = activa;
    activa = &d;
    const int r = d.exec();
    activa = antes;
    if (r != QDialog::Accepted) return std::nullopt;
    return nombre;
}

// The grid window under a caption label.
struct Ventana {
    QDialog d;
    QLabel* cabecera;
    RejillaCatalogo* rejilla;
    QHBoxLayout* botones;
    QVBoxLayout* raiz;
    // The raw pointers belong to the dialog through its layouts and are valid as long as `d` is.
    // Callers may still insert lists above the caption and add buttons to the row below the grid
    // before running the window.
    explicit Ventana(QWidget* padre, const char* nombre, const QString& titulo) : d(padre) {
        d.setObjectName(nombre);
        d.setWindowTitle(titulo);
        d.setWindowFlag(Qt::WindowMaximizeButtonHint);
        cabecera = Etiqueta("");
        cabecera->setObjectName("cabecera");
        rejilla = new RejillaCatalogo;
        rejilla->setObjectName("DBGrid1");
        botones = new QHBoxLayout;
        raiz = new QVBoxLayout(&d);
        raiz->addWidget(cabecera);
        raiz->addWidget(rejilla, 1);
        raiz->addLayout(botones);
    }
    // The lists laid above the grid come before it when Tab goes round. A
    // widget that takes its parent goes last in the window's round: the grid,
    // given its place again after the lists (and before the buttons), follows them.
    void RejillaTrasListas() {
        // The place is read after the lists went in: with them at 0 and the caption at 1, the grid
        // is at 2 and returns to 2. removeWidget leaves the grid a child of the dialog, so it goes
        // through a null parent to be taken in anew.
        const int i = raiz->indexOf(rejilla);
        raiz->removeWidget(rejilla);
        rejilla->setParent(nullptr);
        rejilla->setParent(&d);
        raiz->insertWidget(i, rejilla, 1);
    }
    // The grid follows the table chosen in `lista`, read-only, under `prefijo` and its name.
    void MuestraElegida(QComboBox* lista, dao::BaseDatos& bd, const QString& prefijo) {
        // Holds `bd` by reference and runs at every change of the list, so the database must stay
        // open while the window can still be used.
        auto muestra = [this, lista, &bd, prefijo] {
            // An empty list has index -1: the caption and the grid then stay blank.
            if (lista->currentIndex() < 0) return;
            const std::string t = lista->currentText().trimmed().toStdString();
            cabecera->setText(prefijo + Q(t));
            rejilla->modelo->Enlaza(&bd, t, false);
        };
        QObject::connect(lista, &QComboBox::currentIndexChanged, &d, muestra);
        // The first entry became current when the list was filled, before the connection above, so
        // no signal would show it.
        muestra();
    }
};

// An edit window: the grid editable over one table. The accessory catalogue's
// window has its "Aceptar" without a mnemonic.
void EditaTabla(QWidget* padre, const char* fichero, const std::string& tabla, const char* titulo,
                const std::string& cabecera, bool minusculas = false, const char* aceptarTexto = "&Aceptar") {
    // Declared before the window, so the grid and its model, which point at the database, are
    // destroyed first.
    auto bd = Abre(fichero);
    if (!bd) return;
    Ventana v(padre, "BDEdicion", U(titulo));
    v.cabecera->setText(Q(cabecera));
    // The model has already shown the reason, so the window is simply not opened.
    if (!v.rejilla->modelo->Enlaza(&*bd, tabla, true)) return;
    auto* borrar = Boton(v.d, v.botones, minusculas ? "&Borrar tabla" : "&Borrar Tabla", -1);
    auto* aceptar = Boton(v.d, v.botones, aceptarTexto, -1);
    aceptar->setDefault(true);
    auto* cancelar = Boton(v.d, v.botones, "&Cancelar", -1);
    QObject::connect(borrar, &QPushButton::clicked, &v.d, [&] {
        // The row in edit is dropped whatever BorraTabla answers; the grid is read again only when
        // it returns true.
        v.rejilla->modelo->Descarta();
        if (mt::BorraTabla(*bd, tabla)) v.rejilla->modelo->Relee();
    });
    QObject::connect(aceptar, &QPushButton::clicked, &v.d, [&] {
        // Writes the row still in edit; the others were written as the cursor left them. A refused
        // row keeps the window open with its contents. For the same reason "&Cancelar" drops only
        // the row in edit and does not undo rows written before.
        if (v.rejilla->modelo->Escribe()) v.d.accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &v.d, &QDialog::reject);
    Ejecuta(v.d);
    // Reached by every way of closing, Esc included: an unwritten row is dropped and the model
    // lets go of the database before it goes away.
    v.rejilla->modelo->Descarta();
    v.rejilla->modelo->Suelta();
}

// A table window (closure or coefficient tables): browse mode, edit mode and new tables.
void VentanaDetalle(QWidget* padre, int tipo, const char* fichero, const std::string& tabla) {
    auto bd = Abre(fichero);
    if (!bd) return;
    Ventana v(padre, tipo == mt::Valvulas ? "BDValvulas3" : "BDAccesorios3", U("Modificación de Tablas"));
    v.cabecera->setText(Q(tabla));
    if (!v.rejilla->modelo->Enlaza(&*bd, tabla, false)) return;
    auto* salir = Boton(v.d, v.botones, "&Salir", -1);
    auto* modificar = Boton(v.d, v.botones, "&Modificar Tabla", -1);
    auto* nueva = Boton(v.d, v.botones, tipo == mt::Valvulas ? "Tabla &Nueva" : "&Tabla Nueva", -1);
    auto* borrar = Boton(v.d, v.botones, "&Borrar Tabla", -1);
    auto* cancelar = Boton(v.d, v.botones, "&Cancelar", -1);
    // One window serves both modes by swapping its buttons. `salir` stays visible in both and
    // changes its text, so its handler must suit leaving and accepting alike.
    auto modo = [&](bool edicion) {
        modificar->setVisible(!edicion);
        nueva->setVisible(!edicion);
        borrar->setVisible(edicion);
        cancelar->setVisible(edicion);
        salir->setText(edicion ? "&Aceptar" : "&Salir");
        v.rejilla->modelo->EstableceEditable(edicion);
        if (edicion) v.rejilla->setFocus();
    };
    modo(false);
    QObject::connect(modificar, &QPushButton::clicked, &v.d, [&] {
        modo(true);
        v.cabecera->setText("Editando Tabla: " + Q(tabla).trimmed());
    });
    QObject::connect(nueva, &QPushButton::clicked, &v.d, [&] {
        // The rule for the kind of table is announced before its name is asked for.
        mt::AnunciaRegla(tipo);
        const auto nombre = PideNombreTabla(&v.d, tipo);
        if (!nombre) return;
        // Binds the grid to the new table, already editable; modo(true) then has only the buttons
        // and the focus left to change. From here on the model's table is no longer `tabla`.
        if (!v.rejilla->modelo->Enlaza(&*bd, *nombre, true)) return;
        modo(true);
        v.cabecera->setText("Nueva Tabla: " + Q(*nombre));
    });
    QObject::connect(salir, &QPushButton::clicked, &v.d, [&] {
        // In browse mode no row is in edit, so Escribe returns true at once and the window closes.
        // In edit mode a refused row keeps it open.
        if (v.rejilla->modelo->Escribe()) v.d.accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &v.d, [&] {
        // Closes the whole window rather than going back to browse mode.
        v.rejilla->modelo->Descarta();
        v.d.accept();
    });
    QObject::connect(borrar, &QPushButton::clicked, &v.d, [&] {
        v.rejilla->modelo->Descarta();
        // Asks the model for the table, not `tabla`, because "Tabla Nueva" may have bound the grid
        // to another one.
        if (mt::BorraTabla(*bd, v.rejilla->modelo->Tabla())) v.rejilla->modelo->Relee();
    });
    Ejecuta(v.d);
    v.rejilla->modelo->Descarta();
    v.rejilla->modelo->Suelta();
}

// The chosen entry of a list; a list without entries beeps.
std::optional<std::string> Elegida(QComboBox* c) {
    if (c->currentIndex() < 0) {
        Ui().Pita();
        return std::nullopt;
    }
    return c->currentText().trimmed().toStdString();
}

// The first name added becomes the current entry. With no names the index stays at -1, which
// Elegida and MuestraElegida both check for.
QComboBox* ListaTablas(const std::vector<std::string>& tablas, const char* nombre) {
    auto* c = new QComboBox;
    c->setObjectName(nombre);
    for (const auto& t : tablas) c->addItem(Q(t));
    return c;
}

void ExaminaGoteros(QWidget* padre) {
    // Every table of goteros.mdb is a maker: the list carries no head entries here.
    const auto tablas = Lista(mt::TablasGoteros);
    auto bd = Abre(catalogos::kGoteros);
    if (!bd) return;
    Ventana v(padre, "BDGoteros", "Base de Datos de Goteros");
    auto* Fabri = ListaTablas(tablas, "Fabri");
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Etiqueta(U("&Fabricantes Existentes"), Fabri));
    arriba->addWidget(Fabri, 1);
    v.raiz->insertLayout(0, arriba);
    v.RejillaTrasListas();
    v.MuestraElegida(Fabri, *bd, "Tabla: ");
    // The numbers are what Ejecuta returns: 1 edits the chosen table, 2 makes a new one, 0 leaves.
    Boton(v.d, v.botones, "&Modificar Tabla", 1);
    Boton(v.d, v.botones, "Aña&dir Tabla", 2);
    Boton(v.d, v.botones, "&Salir", 0)->setDefault(true);
    const int r = Ejecuta(v.d);
    const auto elegida = r == 1 ? Elegida(Fabri) : std::nullopt;
    // The model is detached before its database is closed, and the database is closed before
    // EditaTabla opens the same file for itself.
    v.rejilla->modelo->Suelta();
    bd->Cierra();
    if (elegida) EditaTabla(padre, catalogos::kGoteros, *elegida, "Modificación de Tablas", " Tabla: " + *elegida);
    // A cancelled name gives nothing and returns to the chooser. Otherwise the table has just been
    // created, and it is opened for editing straight away.
    if (r == 2)
        if (const auto nombre = PideNombreTabla(padre, mt::Goteros))
            EditaTabla(padre, catalogos::kGoteros, *nombre, "Tabla Nueva", " Tabla: " + *nombre);
}

// The valve and accessory browse windows: a master table and its detail tables.
void ExaminaMaestra(QWidget* padre, int tipo) {
    const bool valvulas = tipo == mt::Valvulas;
    const char* fichero = valvulas ? catalogos::kValvulas : catalogos::kAccesorios;
    const std::string maestra = valvulas ? "Valvulas" : "Accesorios";
    const auto tablas = Lista(valvulas ? mt::TablasValvulas : mt::TablasAccesorios);
    auto bd = Abre(fichero);
    if (!bd) return;
    Ventana v(padre, valvulas ? "BDValvulas" : "BDAccesorios",
              U(valvulas ? "Base de Datos de Válvulas" : "Base de Datos de Accesorios"));
    v.cabecera->setText(U(valvulas ? "Válvulas" : "Accesorios"));
    // The grid stays on the master table while the list names the detail tables, so the two are
    // not linked as in the emitter and dripper windows. The result is not checked: if the master
    // cannot be read, the window still opens and its detail tables can be reached.
    v.rejilla->modelo->Enlaza(&*bd, maestra, false);
    auto* lista = ListaTablas(tablas, valvulas ? "TipoValvula" : "TipoTabla");
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Etiqueta(U(valvulas ? "&Tablas Existentes" : "Tablas &Existentes"), lista));
    arriba->addWidget(lista, 1);
    v.raiz->insertLayout(0, arriba);
    v.RejillaTrasListas();
    Boton(v.d, v.botones, valvulas ? "&Ver/Modificar    Tabla" : "&Ver/Modificar Tabla", 1);
    Boton(v.d, v.botones,
          valvulas ? "Añadir/&Modificar      Válvulas" : "Aña&dir/Modificar  Acc", 2);
    Boton(v.d, v.botones, "&Salir", 0)->setDefault(true);
    // 1 opens the detail table chosen in the list, with its own browse and edit modes; 2 goes
    // straight to editing the master table.
    const int r = Ejecuta(v.d);
    const auto elegida = r == 1 ? Elegida(lista) : std::nullopt;
    v.rejilla->modelo->Suelta();
    bd->Cierra();
    if (elegida) VentanaDetalle(padre, tipo, fichero, *elegida);
    if (r == 2)
        EditaTabla(padre, fichero, maestra,
                   valvulas ? "Modificación Base Datos de Válvulas" : "Modificación Base Datos de Accesorios",
                   maestra, false, valvulas ? "&Aceptar" : "Aceptar");
}

void ExaminaEmisores(QWidget* padre) {
    const auto fabricantes = Lista(mt::FabricantesEmisor);
    const auto datos = Lista(mt::TablasDatosEmisor);
    auto bd = Abre(catalogos::kEmisores);
    if (!bd) return;
    Ventana v(padre, "BDEmisores", "Base de Datos de Emisores");
    auto* FabriEmisor = ListaTablas(fabricantes, "FabriEmisor");
    auto* TablaDelEmisor = ListaTablas(datos, "TablaDelEmisor");
    auto* arriba = new QGridLayout;
    arriba->addWidget(Etiqueta(U("&Fabricantes Existentes"), FabriEmisor), 0, 0);
    arriba->addWidget(FabriEmisor, 0, 1);
    arriba->addWidget(Etiqueta(U("Tablas de &Datos"), TablaDelEmisor), 1, 0);
    arriba->addWidget(TablaDelEmisor, 1, 1);
    v.raiz->insertLayout(0, arriba);
    v.RejillaTrasListas();
    // Only the makers' list drives the grid. A table of the second list is not shown here; its
    // name is used when button 3 is pressed.
    v.MuestraElegida(FabriEmisor, *bd, "Fabricante: ");
    Boton(v.d, v.botones, "&Modificar Tabla Fabricante", 1);
    Boton(v.d, v.botones, "&Nueva Tabla Fabricante", 2);
    Boton(v.d, v.botones, "Modificar &Tabla Datos", 3);
    Boton(v.d, v.botones, "Nue&va Tabla Datos", 4);
    Boton(v.d, v.botones, "&Salir", 0)->setDefault(true);
    const int r = Ejecuta(v.d);
    // The odd results, 1 and 3, edit an existing table from the first or second list; the even
    // ones, 2 and 4, create one of the same two kinds. With 4, for example, `elegida` stays empty
    // and the new table is of kind DatosEmisor.
    std::optional<std::string> elegida;
    if (r == 1) elegida = Elegida(FabriEmisor);
    if (r == 3) elegida = Elegida(TablaDelEmisor);
    v.rejilla->modelo->Suelta();
    bd->Cierra();
    if (elegida)
        EditaTabla(padre, catalogos::kEmisores, *elegida, "Modificación de Tablas", " Tabla: " + *elegida, true);
    if (r == 2 || r == 4) {
        const int tipo = r == 2 ? mt::FabricanteEmisor : mt::DatosEmisor;
        mt::AnunciaRegla(tipo);
        if (const auto nombre = PideNombreTabla(padre, tipo))
            EditaTabla(padre, catalogos::kEmisores, *nombre, "Tabla Nueva", " Tabla: " + *nombre, true);
    }
}

// "Modificación de Bases de Datos": 0 "&Salir", else the catalogue chosen.
int VentanaBD(QWidget* padre) {
    QDialog d(padre);
    d.setObjectName("BD");
    d.setWindowTitle(U("Modificación de Bases de Datos"));
    auto* raiz = new QVBoxLayout(&d);
    raiz->addWidget(Etiqueta(U("Seleccione la base de datos que desea modificar:")));
    // The order is tied to the switch in ModificaBasesDatos: a button returns its index plus one,
    // so " &Válvulas", at index 2, gives 3. 0 is left for "&Salir" and Esc.
    const char* textos[] = {" &Goteros", " &Accesorios", " &Válvulas", " &Emisores"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(U(textos[i]));
        b->setAutoDefault(false);
        raiz->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &d, [&d, i] { d.done(i + 1); });
    }
    auto* salir = new QPushButton("&Salir");
    salir->setDefault(true);
    raiz->addWidget(salir);
    QObject::connect(salir, &QPushButton::clicked, &d, &QDialog::reject);
    // Its buttons are narrower than its caption: wide enough for the title bar
    // to show it (bold, beside the icon and buttons).
    QFont negrita = d.font();
    negrita.setBold(true);
    d.setMinimumWidth(QFontMetrics(negrita).horizontalAdvance(d.windowTitle()) + 110);
    activa = &d;
    const int r = d.exec();
    activa = nullptr;
    return r;
}

} // namespace

// Null when no window of the family is running. While a name is being asked for, it is that small
// dialog.
QWidget* VentanaCatalogoActiva() {
    return activa;
}

// ------------------------------------------------------------------ the model

bool ModeloTablaCatalogo::Enlaza(dao::BaseDatos* bd, const std::string& tabla, bool editable) {
    // The row in edit belongs to the old table, so it is dropped before anything changes. The
    // model keeps the pointer without owning the database: whoever closes it must call Suelta or
    // bind another first. False means that the read failed and the user has been told.
    Descarta();
    bd_ = bd;
    tabla_ = tabla;
    editable_ = editable;
    return Relee();
}

// Drops a row in edit without writing it. With no fields rowCount gives 0 even when editable, so
// no blank row remains.
void ModeloTablaCatalogo::Suelta() {
    beginResetModel();
    bd_ = nullptr;
    campos_.clear();
    filas_.clear();
    pendiente_ = -1;
    endResetModel();
}

// Loads the whole table into memory and forgets any row in edit.
bool ModeloTablaCatalogo::Relee() {
    beginResetModel();
    campos_.clear();
    filas_.clear();
    pendiente_ = -1;
    bool bien = true;
    try {
        // Thrown here so that a closed database takes the same path as a failed read: one message,
        // and the model reset still brought to its end.
        if (!bd_) throw dao::ErrorBd(dao::ErrorBd::Codigo::Estado, "Base de datos cerrada");
        dao::Recordset r = bd_->AbreTabla(tabla_);
        for (int i = 0; i < r.NumCampos(); ++i) campos_.push_back(r.Campo(i).nombre);
        for (; !r.Eof(); r.MueveSiguiente()) {
            std::vector<QVariant> fila;
            for (int i = 0; i < r.NumCampos(); ++i) {
                const dao::Valor v = r.Lee(i);
                // A Null is kept as an invalid variant, apart from an empty text; other values are
                // kept as text.
                fila.push_back(v.EsNulo() ? QVariant() : QVariant(Q(v.Texto())));
            }
            filas_.push_back(std::move(fila));
        }
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, kAtencion);
        bien = false;
    }
    endResetModel();
    return bien;
}

void ModeloTablaCatalogo::EstableceEditable(bool si) {
    if (si == editable_) return;
    // Dropped before the reset, while its row still exists: when editing ends, the blank last row
    // goes away.
    Descarta();
    beginResetModel();
    editable_ = si;
    endResetModel();
}

// True means that no row is left in edit, also when there was none to write. False means that the
// write was refused, and the row and its buffer stay as they are so the user can correct them.
bool ModeloTablaCatalogo::Escribe() {
    if (pendiente_ < 0 || !bd_) return true;
    // With 5 records, rows 0 to 4 are records and row 5 is the blank one: a row in edit at 5 is a
    // new record.
    const bool nueva = pendiente_ >= static_cast<int>(filas_.size());
    try {
        dao::Recordset r = bd_->AbreTabla(tabla_);
        if (nueva) {
            r.Nuevo();
        } else {
            // There is no key to search by, so the record is reached by counting: row 3 is three
            // steps from the first. This holds as long as the table opens in the order in which
            // Relee read it.
            for (int i = 0; i < pendiente_ && !r.Eof(); ++i) r.MueveSiguiente();
            r.Edita();
        }
        // Every column is assigned, changed or not, since the buffer holds the full row.
        for (std::size_t c = 0; c < buffer_.size(); ++c) r.Asigna(static_cast<int>(c), ValorDe(buffer_[c]));
        r.Actualiza();
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, kAtencion);
        return false;
    }
    const int fila = pendiente_;
    pendiente_ = -1;
    if (nueva) {
        // The new record takes the blank row it was typed in, and what is inserted is the next
        // blank row. With 5 records the record stays at row 5 and the view is told of a new row 6.
        const int n = static_cast<int>(filas_.size()) + 1;
        beginInsertRows({}, n, n);
        filas_.push_back(buffer_);
        endInsertRows();
    } else {
        filas_[static_cast<std::size_t>(fila)] = buffer_;
    }
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    return true;
}

// Forgetting the row number is enough: data stops reading the buffer and shows the stored record
// again, or blanks for a new row.
void ModeloTablaCatalogo::Descarta() {
    if (pendiente_ < 0) return;
    const int fila = pendiente_;
    pendiente_ = -1;
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

bool ModeloTablaCatalogo::EliminaFila(int fila) {
    // The blank last row is not a record, so it is refused here, as is -1, the row of a grid with
    // no current cell.
    if (!bd_ || fila < 0 || fila >= static_cast<int>(filas_.size())) return false;
    // Drops the row in edit even if it is another one, since removing a record shifts the numbers
    // of those below it. The edit is lost even when the deletion then fails.
    Descarta();
    try {
        dao::Recordset r = bd_->AbreTabla(tabla_);
        for (int i = 0; i < fila && !r.Eof(); ++i) r.MueveSiguiente();
        r.Borra();
    } catch (const dao::ErrorBd&) {
        return false; // "Eliminar Registro Actual" ignores every failure
    }
    // The rows in memory change only after the record has gone, so a failure leaves the grid
    // matching the table.
    beginRemoveRows({}, fila, fila);
    filas_.erase(filas_.begin() + fila);
    endRemoveRows();
    return true;
}

int ModeloTablaCatalogo::rowCount(const QModelIndex& p) const {
    if (p.isValid()) return 0;
    // An editable table has one row more than its records, for typing a new one: 5 records give 6
    // rows. With no fields there is no such row.
    return static_cast<int>(filas_.size()) + (editable_ && !campos_.empty() ? 1 : 0);
}

int ModeloTablaCatalogo::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : static_cast<int>(campos_.size());
}

QVariant ModeloTablaCatalogo::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    const auto c = static_cast<std::size_t>(i.column());
    // The row in edit is looked at first: a new record's row lies past the end of filas_ and its
    // values exist only in the buffer.
    if (i.row() == pendiente_) return buffer_[c];
    if (i.row() >= static_cast<int>(filas_.size())) return {};
    return filas_[static_cast<std::size_t>(i.row())][c];
}

bool ModeloTablaCatalogo::setData(const QModelIndex& i, const QVariant& v, int rol) {
    if (!i.isValid() || rol != Qt::EditRole || !editable_) return false;
    // The first change in a row copies it to the buffer, or starts an empty one for a new record;
    // later cells add to it. The stored row stays untouched until Escribe succeeds. Only one row
    // can be in edit, so another one is written first, and if that is refused the new change is
    // refused too.
    if (pendiente_ != i.row()) {
        if (pendiente_ >= 0 && !Escribe()) return false;
        pendiente_ = i.row();
        buffer_ = pendiente_ < static_cast<int>(filas_.size()) ? filas_[static_cast<std::size_t>(pendiente_)]
                                                                : std::vector<QVariant>(campos_.size());
    }
    buffer_[static_cast<std::size_t>(i.column())] = v;
    emit dataChanged(i, i);
    return true;
}

QVariant ModeloTablaCatalogo::headerData(int s, Qt::Orientation o, int rol) const {
    if (rol != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return s >= 0 && s < static_cast<int>(campos_.size()) ? Q(campos_[static_cast<std::size_t>(s)]) : QVariant();
    // Marks the row in edit; the others have no number or sign.
    return s == pendiente_ ? QVariant("*") : QVariant();
}

Qt::ItemFlags ModeloTablaCatalogo::flags(const QModelIndex& i) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

// ------------------------------------------------------------------ the grid

RejillaCatalogo::RejillaCatalogo(QWidget* padre) : QTableView(padre) {
    modelo = new ModeloTablaCatalogo(this);
    // Must come before the connection below, because setting a model gives the view a new
    // selection model.
    setModel(modelo);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(100);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& previa) {
                // Moving between cells of one row does not come here, so a row is written once, on
                // leaving it, and only if it is the one in edit. volviendo_ makes the handler
                // ignore the signal raised by its own return to the refused row.
                if (volviendo_ || !previa.isValid() || modelo->FilaEnEdicion() != previa.row()) return;
                if (modelo->Escribe()) return;
                // Refused: the row stays in edit and keeps the cursor.
                volviendo_ = true;
                setCurrentIndex(previa);
                volviendo_ = false;
                (void)actual;
            });
}

void RejillaCatalogo::EliminaRegistroActual() {
    modelo->EliminaFila(currentIndex().row());
}

void RejillaCatalogo::DuplicaUltimoRegistro() {
    // The row in edit is written first, so that the copy is made from the table with the user's
    // latest changes; if that is refused, nothing is duplicated.
    if (!modelo->Escribe() || !modelo->Base()) return;
    if (mt::DuplicaUltimoRegistro(*modelo->Base(), modelo->Tabla())) modelo->Relee();
}

void RejillaCatalogo::keyPressEvent(QKeyEvent* e) {
    // While a cell's editor is open, Delete is left to the normal handling and does not remove the
    // record.
    if (e->key() == Qt::Key_Delete && modelo->Editable() && state() != QAbstractItemView::EditingState) {
        EliminaRegistroActual();
        return;
    }
    QTableView::keyPressEvent(e);
}

void RejillaCatalogo::contextMenuEvent(QContextMenuEvent* e) {
    if (!modelo->Editable()) return;
    QMenu m(U("Duplicar Último Registro"), this);
    m.setObjectName("MenuDuplicar");
    m.addAction("Eliminar Registro Actual", this, [this] { EliminaRegistroActual(); });
    m.addAction(U("Duplicar Último Registro"), this, [this] { DuplicaUltimoRegistro(); });
    m.exec(e->globalPos());
}

// ------------------------------------------------------------------ the command

void ModificaBasesDatos(QWidget* padre, const std::function<void()>& rellena) {
    Ui().Pita();
    // Declining the warning ends the command before any catalogue is opened, and `rellena` is not
    // called.
    if (Ui().Pregunta(mt::kWarningBaseDatos, "Ombrex", Botones::AceptarCancelar, Icono::Aviso) != Respuesta::Aceptar)
        return;
    for (;;) {
        // Each catalogue window returns here, so several can be edited in one go; 0 ends the loop.
        const int eleccion = VentanaBD(padre);
        if (eleccion <= 0) break;
        switch (eleccion) {
        case 1:
            ExaminaGoteros(padre);
            break;
        case 2:
            ExaminaMaestra(padre, mt::Accesorios);
            break;
        case 3:
            ExaminaMaestra(padre, mt::Valvulas);
            break;
        case 4:
            ExaminaEmisores(padre);
            break;
        }
    }
    // Called once, after the last catalogue, whether or not anything was changed; an empty
    // function is allowed.
    if (rellena) rellena();
}

} // namespace ombrex::dialogos
