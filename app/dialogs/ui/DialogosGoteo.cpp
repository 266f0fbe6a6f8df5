/*
 * Builds two modal Qt forms: one for a drip lateral with its grid of rows, and an editor for
 * emitter and pipe properties. The data live in the controllers' form records, so a user's edit or
 * click calls the controller and the widgets are then brought back in line with the record. The
 * functions given to AlCargar do the part of that copying that is special to these forms.
 * ConectaDialogosGoteo has to run first, because it builds the forms and installs the Muestra
 * hooks through which the controllers show them. When the lateral form opens over a visible
 * editor, the editor is hidden first.
 */
#include "DialogosGoteo.h"

#include "DialogosElementos.h"
#include "PiezasFormas.h"
#include "VentanaGoteo.h"
#include "Ventanas.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace ombrex::dialogos {

using namespace piezas;

namespace {

// A grid that shows, never edits.
QTableWidget* Tabla(QWidget* padre, const char* nombre) {
    // Column widths follow their contents, so Rellena can change the headings and rows without
    // setting widths.
    auto* t = new QTableWidget(padre);
    t->setObjectName(nombre);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// Replaces the whole table. A row shorter than the headings leaves its last cells empty, and a
// longer one is cut: with 3 headings, a row of 5 texts fills 3 cells. Empty headings and rows
// leave a table of 0 by 0.
void Rellena(QTableWidget* t, const std::vector<std::string>& cabeceras,
             const std::vector<std::vector<std::string>>& filas) {
    // Blocks the signals of the table itself, so refilling does not look like a user's action. The
    // model inside it still signals the view, which therefore repaints.
    const QSignalBlocker b(t);
    // clear() drops items and headings but keeps the old row and column counts, so both are set
    // again below.
    t->clear();
    // Set before the labels, because setHorizontalHeaderLabels only labels columns that exist.
    t->setColumnCount(static_cast<int>(cabeceras.size()));
    QStringList c;
    for (const auto& s : cabeceras)
        c << Q(s);
    t->setHorizontalHeaderLabels(c);
    t->setRowCount(static_cast<int>(filas.size()));
    // The table takes ownership of the new items and deletes them at the next refill.
    for (std::size_t i = 0; i < filas.size(); ++i)
        for (std::size_t j = 0; j < filas[i].size() && j < cabeceras.size(); ++j)
            t->setItem(static_cast<int>(i), static_cast<int>(j), new QTableWidgetItem(Q(filas[i][j])));
}

// "Aceptar" (default; the form follows its controller after it) and "Cancelar".
QHBoxLayout* Botones(FormaElemento* d, const std::function<void()>& acepta,
                     const std::function<void()>& cancela) {
    // Has no parent yet: the caller must add it to a layout, which then owns it.
    auto* fila = new QHBoxLayout();
    auto* a = Boton("Aceptar", d, "Command1");
    a->setDefault(true);
    auto* k = Boton("Cancelar", d, "Command2");
    fila->addWidget(a);
    fila->addWidget(k);
    // Both functions are copied into their connections, since the references end when Botones
    // returns. With d as context, the connections go away with the form.
    QObject::connect(a, &QPushButton::clicked, d, [d, acepta] {
        acepta();
        d->Tras();
    });
    // Unlike "Aceptar", nothing follows cancela here: a caller that needs Tras() after cancelling
    // must call it inside cancela.
    QObject::connect(k, &QPushButton::clicked, d, cancela);
    return fila;
}

// Shows the controller's state on a radio button, which may leave both buttons of a pair off. Qt
// ignores setChecked(false) on the checked button of an exclusive group, so exclusivity is lifted
// for the change and restored for the user's clicks.
void Marca(QRadioButton* r, bool si, bool habilitado) {
    const QSignalBlocker b(r);
    r->setAutoExclusive(false);
    r->setChecked(si);
    r->setAutoExclusive(true);
    r->setEnabled(habilitado);
}

// ------------------------------------------------------------------ stretch editor

class DialogoSubnodos : public FormaElemento {
  public:
    // Passes {} where DialogoGoteo passes its cancel action: reject() does nothing in this form,
    // and cancelling is wired to the button instead.
    DialogoSubnodos(ControlSubnodos& c, QWidget* padre) : FormaElemento(c.f, {}, padre), c_(c) {
        setObjectName("SubNodos");
        setModal(true);
        // CustomizeWindowHint turns off the default title bar hints, so just the title and the
        // close button listed here remain. setWindowFlags hides a visible window, so it belongs
        // here, before the first showing.
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
        auto& f = c_.f;
        // Shared by the text boxes of this form: the controller receives the field together with
        // the new text, and so knows which box was edited.
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* raiz = new QVBoxLayout(this);
        // A fixed border, at the size its contents need.
        raiz->setSizeConstraint(QLayout::SetFixedSize);

        auto* emisor = new QGroupBox("Propiedades del EMISOR", this);
        auto* ge = new QGridLayout(emisor);
        auto* fabE = Combo(emisor, f.FabriEmisor, [this](int i) { c_.EligeFabricanteEmisor(i); });
        fabE->setObjectName("FabriEmisor");
        auto* tipoE = Combo(emisor, f.TipoEmisor, [this](int i) { c_.EligeTipoEmisor(i); });
        tipoE->setObjectName("TipoEmisor");
        QLabel* rotuloFabricante = Etiqueta("Fabricante del Emisor", emisor, fabE);
        // Room past the text's advances: the last glyph's ink runs on past them.
        rotuloFabricante->setContentsMargins(0, 0, 3, 0);
        ge->addWidget(rotuloFabricante, 0, 0);
        ge->addWidget(fabE, 0, 1, 1, 3);
        QLabel* rotuloTipo = Etiqueta("Tipo de Emisor", emisor, tipoE);
        // Room past the text's advances, as in the emitter dialog.
        rotuloTipo->setContentsMargins(0, 0, 3, 0);
        ge->addWidget(rotuloTipo, 1, 0);
        ge->addWidget(tipoE, 1, 1, 1, 3);
        datos_ = Tabla(emisor, "Listaemisores");
        datos_->setMinimumHeight(110);
        ge->addWidget(datos_, 2, 0, 1, 4);
        ge->addWidget(Etiqueta(QString::fromUtf8("ΔH = Ks·Q^N"), emisor), 3, 0, 1, 2);
        ge->addWidget(Etiqueta(QString::fromUtf8("Q = Kd·H^x"), emisor), 3, 2, 1, 2);
        auto* ks = Caja(emisor, f.Text3, cambia, 110);
        auto* n = Caja(emisor, f.Text7, cambia, 110);
        // Ks and N can be selected and copied but not typed over.
        ks->setReadOnly(true);
        n->setReadOnly(true);
        // A fitted Ks runs to many digits before its two decimals: the box
        // grows to show the whole number, never less than its usual width.
        AlCargar([ks] {
            // The style adds its own frame to the text's width, so the result fits whichever style
            // is in use. The text is measured as it stands in the box, so the value must be there
            // before this runs.
            QStyleOptionFrame o;
            o.initFrom(ks);
            const int texto = ks->fontMetrics().horizontalAdvance(ks->text()) + 2 * 2 + 2; // the box's text margins
            const QSize s = ks->style()->sizeFromContents(QStyle::CT_LineEdit, &o, QSize(texto, 0), ks);
            // A need of 96 pixels keeps the box at 110, and one of 150 widens it to 150. The form
            // grows with it, because its layout keeps the window at the size its contents ask.
            ks->setFixedWidth(std::max(110, s.width()));
        });
        auto* kd = Caja(emisor, f.Text9, cambia, 110);
        auto* x = Caja(emisor, f.Text6, cambia, 110);
        ge->addWidget(Etiqueta("Ks", emisor, ks), 4, 0);
        ge->addWidget(ks, 4, 1);
        ge->addWidget(Etiqueta("Coef. del emisor (Kd)", emisor, kd), 4, 2);
        ge->addWidget(kd, 4, 3);
        ge->addWidget(Etiqueta("N", emisor, n), 5, 0);
        ge->addWidget(n, 5, 1);
        ge->addWidget(Etiqueta(QString::fromUtf8("Exp. Pérd. Emisor (x)"), emisor, x), 5, 2);
        ge->addWidget(x, 5, 3);
        raiz->addWidget(emisor);

        auto* conducto = new QGroupBox("Propiedades del CONDUCTO", this);
        auto* gc = new QGridLayout(conducto);
        // The next free grid row, moved on by the last widget of each row. The three calls to
        // metros take rows 0 to 2, the maker row 3, the material row 4, the two diameter choices
        // rows 5 and 6, and the labels row 7.
        int fila = 0;
        // Adds one row of label, box and unit. It captures the constructor's locals by reference,
        // so it must not be kept for a later callback.
        auto metros = [&](kit::Caja& k, const char* rotulo) {
            auto* e = Caja(conducto, k, cambia, 110);
            gc->addWidget(Etiqueta(QString::fromUtf8(rotulo), conducto, e), fila, 0);
            gc->addWidget(e, fila, 1);
            gc->addWidget(Etiqueta("m", conducto), fila, 2);
            ++fila;
            return e;
        };
        metros(f.Text5, "Longitud");
        metros(f.Text2, "Espacio entre Emisores");
        metros(f.Text1, "Cota del subnodo");
        auto* fab = Combo(conducto, f.m.Fabri, [this](int i) { c_.EligeFabricante(i); });
        fab->setObjectName("Fabri");
        gc->addWidget(Etiqueta("Fabricante", conducto, fab), fila, 0);
        gc->addWidget(fab, fila++, 1, 1, 3);
        auto* mat = Combo(conducto, f.m.Material, [this](int i) { c_.EligeMaterial(i); });
        mat->setObjectName("Material");
        // Shares its grid cells with the Material list. The load function below decides from the
        // form record which of them shows.
        material2_ = Caja(conducto, f.Material2, cambia);
        material2_->setFrame(false);
        material2_->setMaxLength(15);
        gc->addWidget(Etiqueta("Material", conducto, mat), fila, 0);
        gc->addWidget(mat, fila, 1, 1, 3);
        gc->addWidget(material2_, fila++, 1, 1, 3);
        // Not added to the grid: if it were shown, it would lie over the frame's top left corner.
        // The flag that hides it is set in the controller's form record, not on the widget.
        rugo_ = Caja(conducto, f.rugo, cambia, 110);
        f.rugo.visible = false; // the roughness is kept, not shown
        propio_ = new QRadioButton("&Interior (propio)", conducto);
        propio_->setObjectName("propio");
        text4_ = Caja(conducto, f.Text4, cambia, 110);
        gc->addWidget(propio_, fila, 0);
        gc->addWidget(text4_, fila, 1);
        gc->addWidget(Etiqueta("mm", conducto), fila++, 2);
        datab_ = new QRadioButton("Ba&se Datos", conducto);
        datab_->setObjectName("datab");
        diam_ = Combo(conducto, f.m.diam, [this](int i) { c_.EligeDiametro(i); });
        diam_->setObjectName("diam");
        nominal_ = Etiqueta("Nominal", conducto, diam_);
        gc->addWidget(datab_, fila, 0);
        gc->addWidget(diam_, fila, 1);
        gc->addWidget(nominal_, fila++, 2);
        label3_ = Etiqueta("", conducto);
        label4_ = Etiqueta("", conducto);
        gc->addWidget(label3_, fila, 0, 1, 2);
        gc->addWidget(label4_, fila++, 2, 1, 2);
        // clicked comes from the user's clicks and not from setChecked, so Marca can set these
        // buttons without calling the controller back.
        connect(propio_, &QRadioButton::clicked, this, [this] {
            c_.ClickPropio();
            Tras();
        });
        connect(datab_, &QRadioButton::clicked, this, [this] {
            c_.ClickDatab();
            Tras();
        });
        raiz->addWidget(conducto);

        // Botones adds Tras() after accepting but not after cancelling, hence the explicit call in
        // the second function.
        raiz->addLayout(Botones(
            this, [this] { c_.Aceptar(); },
            [this] {
                c_.Cancelar();
                Tras();
            }));

        // Copies into the widgets what is special to this form. mat is captured because it is a
        // local of the constructor and not a member.
        AlCargar([this, mat] {
            auto& f = c_.f;
            setWindowTitle("Ombrex");
            material2_->setVisible(f.m.Material2Visible());
            mat->setVisible(f.m.Material.visible);
            text4_->setEnabled(f.Text4Habilitada);
            diam_->setEnabled(f.m.diamHabilitada);
            nominal_->setEnabled(f.m.Label7Habilitada);
            // Hidden in just one case, when propio is on and datab is off. With both off it still
            // shows.
            nominal_->setVisible(f.m.datab || !f.m.propio);
            // Both flags may be off at once, which a plain setChecked could not show.
            Marca(propio_, f.m.propio, f.propioHabilitado);
            Marca(datab_, f.m.datab, f.m.databHabilitada);
            label3_->setText(Q(f.m.Label3));
            label4_->setText(Q(f.m.Label4));
            label3_->setVisible(f.m.EtiquetasVisibles);
            label4_->setVisible(f.m.EtiquetasVisibles);
            Rellena(datos_, f.DatosEmisor.columnas, f.DatosEmisor.filas);
        });
    }
    // The editor closes only by "Aceptar" or "Cancelar".
    void reject() override {}

  protected:
    // Decided from the controller's flag, since reject() does nothing here. The title bar's close
    // button has no effect while Visible is set, and the window closes once the controller has
    // cleared it.
    void closeEvent(QCloseEvent* e) override {
        if (c_.f.Visible)
            e->ignore();
        else
            e->accept();
    }

  private:
    // Held by reference, so the controller must outlive the form.
    ControlSubnodos& c_;
    // Not owned through these pointers: the widgets have Qt parents, which delete them.
    QTableWidget* datos_ = nullptr;
    QLineEdit *material2_ = nullptr, *rugo_ = nullptr, *text4_ = nullptr;
    QRadioButton *propio_ = nullptr, *datab_ = nullptr;
    QComboBox* diam_ = nullptr;
    QLabel *nominal_ = nullptr, *label3_ = nullptr, *label4_ = nullptr;
};

// ------------------------------------------------------------------ lateral dialog

class DialogoGoteo : public FormaElemento {
  public:
    // The cancel action captures the parameter c, because c_ is not yet set while the base class
    // is being built.
    DialogoGoteo(ControlGoteo& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("Goteo");
        setModal(true);
        auto& f = c_.f;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);
        auto* id = Caja(this, f.Text1, cambia, 120);
        id->setMaxLength(AnchoId);
        auto* com = Caja(this, f.Text2, cambia, 200);
        com->setMaxLength(AnchoComentario);
        g->addWidget(Etiqueta("&Id :", this, id), 0, 0);
        g->addWidget(id, 0, 1);
        g->addWidget(Etiqueta("Co&mentario", this, com), 1, 0);
        g->addWidget(com, 1, 1, 1, 3);
        empieza_ = Etiqueta("", this);
        empieza_->setObjectName("empieza");
        acaba_ = Etiqueta("", this);
        acaba_->setObjectName("acaba");
        g->addWidget(Etiqueta("Nodo inicial", this), 2, 0);
        g->addWidget(empieza_, 2, 1);
        g->addWidget(Etiqueta("Nodo final", this), 3, 0);
        g->addWidget(acaba_, 3, 1);
        auto* inver = Boton("", this, "inver");
        inver->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        inver->setToolTip("Intercambiar nodos");
        // Spans rows 2 and 3, beside the two node names it swaps.
        g->addWidget(inver, 2, 2, 2, 1);
        connect(inver, &QPushButton::clicked, this, [this] {
            c_.Inver();
            Tras();
        });
        auto* cuenta = Caja(this, f.Text4, cambia, 80);
        g->addWidget(Etiqueta("Numero de subelementos", this, cuenta), 4, 0);
        g->addWidget(cuenta, 4, 1);
        auto* lon = Caja(this, f.longitud, cambia, 110);
        g->addWidget(Etiqueta("&Longitud total", this, lon), 5, 0);
        g->addWidget(lon, 5, 1);
        g->addWidget(Etiqueta("m", this), 5, 2);
        rejilla_ = Tabla(this, "MSFlexGrid1");
        rejilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
        rejilla_->setSelectionMode(QAbstractItemView::SingleSelection);
        rejilla_->setMinimumSize(460, 140);
        g->addWidget(rejilla_, 6, 0, 1, 4);
        // Grid rows count from 0 and the controller's from 1, as its row 0 holds the headings. A
        // click on the first row shown sends 1, and the load function turns that back into 1 - 1 =
        // 0.
        connect(rejilla_, &QTableWidget::cellClicked, this, [this](int fila, int) {
            c_.EligeFila(fila + 1);
            Tras();
        });
        ver_ = Boton("Ver/Modificar Elementos", this, "CommandButton1");
        g->addWidget(ver_, 7, 0, 1, 2);
        connect(ver_, &QPushButton::clicked, this, [this] {
            c_.VerModificar();
            Tras();
        });
        // Cancelling goes through reject(), the same way out as the Escape key.
        g->addLayout(Botones(
                         this, [this] { c_.Aceptar(); }, [this] { reject(); }),
                     8, 0, 1, 4);
        AlCargar([this] {
            const auto& f = c_.f;
            empieza_->setText(Q(f.empieza));
            acaba_->setText(Q(f.acaba));
            ver_->setEnabled(f.CommandButton1Habilitado);
            std::vector<std::string> cabeceras;
            std::vector<std::vector<std::string>> filas;
            // Row 0 of the record gives the headings and the rest the data, so 4 rows show as 3.
            // The test keeps an empty record from being read, and the grid then ends with no
            // columns.
            if (!f.filas.empty()) cabeceras.assign(f.filas[0].begin(), f.filas[0].end());
            for (std::size_t i = 1; i < f.filas.size(); ++i)
                filas.emplace_back(f.filas[i].begin(), f.filas[i].end());
            Rellena(rejilla_, cabeceras, filas);
            // Must follow Rellena, whose clear() drops the selection. A fila of 0 or less leaves
            // no row selected.
            if (c_.fila > 0) rejilla_->selectRow(c_.fila - 1);
        });
    }

  private:
    ControlGoteo& c_;
    QLabel *empieza_ = nullptr, *acaba_ = nullptr;
    QTableWidget* rejilla_ = nullptr;
    QPushButton* ver_ = nullptr;
};

// A QPointer turns null when the parent window deletes the form, so the tests below never meet a
// dangling pointer.
QPointer<DialogoGoteo> formGoteo;
QPointer<DialogoSubnodos> formSubnodos;

} // namespace

// Calling it again keeps living forms and builds again those that were deleted. The hooks and the
// lists are renewed at every call.
void ConectaDialogosGoteo(QWidget* padre) {
    if (!formSubnodos) formSubnodos = new DialogoSubnodos(VentanaSubnodos(), padre);
    if (!formGoteo) formGoteo = new DialogoGoteo(VentanaGoteo(), padre);
    // Taller than most: placed on the screen, whole in its free area, not on its owner.
    VentanaSubnodos().Muestra = [] { MuestraModal(formSubnodos.data(), VENTANA::CentraVentana); };
    // The hook reads the form pointers when it is called, not when it is installed, so it follows
    // a form that was deleted or built again.
    VentanaGoteo().Muestra = [] {
        // Opened by the stretch editor's store (mode 2): the editor makes way.
        if (formSubnodos && formSubnodos->isVisible()) formSubnodos->hide();
        MuestraModal(formGoteo.data());
    };
    RellenaListasGoteo();
}

// Works on the controller alone and touches no widget, so it does not need the forms to exist.
void RellenaListasGoteo() {
    VentanaSubnodos().LlenaListas();
}

} // namespace ombrex::dialogos
