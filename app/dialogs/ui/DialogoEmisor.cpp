// The emitter dialog's form: the emitter frame, the pipe frame, the valve and
// the accessory box over ControlEmisor.
#include "DialogoEmisor.h"

#include "DialogosElementos.h"
#include "PiezasFormas.h"
#include "VentanaEmisor.h"
#include "VentanaNodos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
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
#include <QStandardItemModel>
#include <QTableView>

namespace ombrex::dialogos {

using namespace piezas;

namespace {

// The widgets are built once and hold no state of their own: each handler passes the user's action
// to the controller, and Tras copies the controller's fields back into the widgets. A new widget
// therefore needs both a handler and a place in the load.
class FormaEmisor : public FormaElemento {
  public:
    // The cancel reaction captures the parameter c and not c_, because the base class is
    // constructed before the member c_ is bound.
    explicit FormaEmisor(ControlEmisor& c, QWidget* padre)
        : FormaElemento(
              c.f, [&c] { c.Cancelar(); }, padre),
          c_(c) {
        setObjectName("emisor");
        setModal(true);
        auto& f = c_.f;
        auto& m = c_.marco.m;
        auto cambia = [this](kit::Caja& k, std::string t) { c_.CambiaTexto(k, std::move(t)); };
        auto* g = new QGridLayout(this);

        auto* id = Caja(this, f.Text1, cambia, 120);
        id->setMaxLength(AnchoId);
        auto* com = Caja(this, f.Text2, cambia, 200);
        com->setMaxLength(AnchoComentario);
        g->addWidget(Etiqueta("&Id:", this, id), 0, 0);
        g->addWidget(id, 0, 1);
        g->addWidget(Etiqueta("Co&mentarios:", this, com), 1, 0);
        g->addWidget(com, 1, 1);

        // The emitter: position, origin, length, catalogue type and its law.
        auto* em = new QGroupBox("Emisor", this);
        auto* ge = new QGridLayout(em);
        auto* pos = new QGroupBox(QString::fromUtf8("Posición"), em);
        auto* gp = new QGridLayout(pos);
        auto* x = Caja(pos, m.nox, cambia, 100);
        auto* y = Caja(pos, m.noy, cambia, 100);
        auto* z = Caja(pos, m.text41, cambia, 100);
        gp->addWidget(Etiqueta("&X =", pos, x), 0, 0);
        gp->addWidget(x, 0, 1);
        gp->addWidget(Etiqueta("&Y=", pos, y), 1, 0);
        gp->addWidget(y, 1, 1);
        gp->addWidget(Etiqueta("Cota  &Z =", pos, z), 2, 0);
        gp->addWidget(z, 2, 1);
        gp->addWidget(Etiqueta("m", pos), 2, 2);
        // The position frame takes rows 0 to 2 of columns 0 and 1, which leaves columns 2 to 4 for
        // the origin and the length beside it.
        ge->addWidget(pos, 0, 0, 3, 2);
        ge->addWidget(Etiqueta("Origen:", em), 0, 2);
        origen_ = Etiqueta("", em);
        origen_->setObjectName("Label2");
        ge->addWidget(origen_, 0, 3);
        auto* lon = Caja(em, f.longitud, cambia, 100);
        lon->setAlignment(Qt::AlignRight);
        ge->addWidget(Etiqueta("&Longitud: ", em, lon), 1, 2);
        ge->addWidget(lon, 1, 3);
        ge->addWidget(Etiqueta("m", em), 1, 4);
        auto* fab = Combo(em, m.FabriEmisor, [this](int i) { c_.EligeFabricanteEmisor(i); });
        fab->setObjectName("FabriEmisor");
        ge->addWidget(Etiqueta("&Fabricante", em, fab), 3, 0);
        ge->addWidget(fab, 3, 1);
        auto* tipo = Combo(em, m.TipoEmisor, [this](int i) { c_.EligeTipoEmisor(i); });
        tipo->setObjectName("TipoEmisor");
        QLabel* rotuloTipo = Etiqueta("&Tipo de Emisor", em, tipo);
        // Room past the text's advances: the grid gives no more, and the
        // final "r" is drawn beyond them.
        rotuloTipo->setContentsMargins(0, 0, 3, 0);
        ge->addWidget(rotuloTipo, 4, 0);
        ge->addWidget(tipo, 4, 1);
        auto* ks = Caja(em, m.Text5, cambia, 110);
        auto* n = Caja(em, m.Text6, cambia, 110);
        // Ks and N are shown as results of the chosen type. Read-only boxes emit no textEdited, so
        // the handler bound to them does not run, while Carga can still write them.
        ks->setReadOnly(true);
        n->setReadOnly(true);
        ge->addWidget(Etiqueta("&Ks:", em, ks), 3, 2);
        ge->addWidget(ks, 3, 3);
        ge->addWidget(Etiqueta("&N:", em, n), 4, 2);
        ge->addWidget(n, 4, 3);
        // The chosen type's data table, read-only.
        tabla_ = new QTableView(em);
        tabla_->setObjectName("ListaEmisores");
        // The model belongs to the view and must stay a QStandardItemModel, since CargaTabla casts
        // it back without a check.
        tabla_->setModel(new QStandardItemModel(tabla_));
        tabla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tabla_->setSelectionBehavior(QAbstractItemView::SelectRows);
        tabla_->verticalHeader()->hide();
        tabla_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tabla_->setMinimumSize(460, 120);
        ge->addWidget(Etiqueta("Tabla de Emisor", em), 5, 0, 1, 5);
        ge->addWidget(tabla_, 6, 0, 1, 5);
        g->addWidget(em, 2, 0, 1, 3);

        // The pipe's valves.
        auto* con = new QGroupBox(QString::fromUtf8("Conducción"), this);
        auto* gc = new QHBoxLayout(con);
        cerrada_ = new QCheckBox(QString::fromUtf8("Válvula &Cerrada"), con);
        cerrada_->setObjectName("check3d1");
        anti_ = new QCheckBox(QString::fromUtf8("Válvula &Antirretorno"), con);
        anti_->setObjectName("Check3d3");
        // toggled also fires when the code sets the box, which is why the loader below blocks
        // signals around setChecked. The two valve boxes write straight to their fields and need
        // no reload.
        connect(cerrada_, &QCheckBox::toggled, this, [this](bool si) { c_.f.check3d1 = si; });
        connect(anti_, &QCheckBox::toggled, this, [this](bool si) { c_.f.Check3d3 = si; });
        gc->addWidget(cerrada_);
        gc->addWidget(anti_);
        g->addWidget(con, 3, 0);
        auto* val = new QGroupBox(QString::fromUtf8("Válvulas"), this);
        auto* gv = new QGridLayout(val);
        auto* tv = Combo(val, f.TipoValvula, [this](int i) { c_.EligeTipoValvula(i); });
        tv->setObjectName("TipoValvula");
        cierre_ = Caja(val, f.Cierre, cambia, 60);
        label6_ = Etiqueta("% Cierre", val, cierre_);
        gv->addWidget(Etiqueta("Tip&o", val, tv), 0, 0);
        gv->addWidget(tv, 0, 1);
        gv->addWidget(label6_, 1, 0);
        gv->addWidget(cierre_, 1, 1);
        g->addWidget(val, 3, 1, 1, 2);

        // The pipe.
        tuberia_ = Tuberia(c_, {"Fa&bricante / Refs", "Mat&erial", "Timbra&je", "Diámetro (mm)", "&Propio (interior)"});
        g->addWidget(tuberia_.marco, 4, 0, 1, 3);

        accesorios_ = new QCheckBox(QString::fromUtf8("Existe&n Accesorios y/o Pérdidas"), this);
        accesorios_->setObjectName("Accesorios");
        // clicked comes from the user and not from setChecked. The controller decides what the
        // click leads to, and Tras then sets the box from c_.Accesorios, so the mark can differ
        // from what the click left.
        connect(accesorios_, &QCheckBox::clicked, this, [this] {
            c_.ClickAccesorios();
            Tras();
        });
        g->addWidget(accesorios_, 5, 0, 1, 3);

        auto* botones = new QHBoxLayout();
        auto* acepta = Boton("&Aceptar", this, "EmisorAceptar");
        acepta->setDefault(true);
        // Two cancel buttons share one place in the row and both end in reject(). The loader shows
        // one of them at a time: this one for an existing emitter, the other while one is being
        // created.
        cancela_ = Boton("Cancelar", this, "EmisorCancelar");
        destruye_ = Boton("&Cancelar", this, "EmisorDestruir");
        auto* ayuda = Boton("A&yuda", this, "EmisorAyuda");
        for (auto* b : {acepta, cancela_, destruye_, ayuda})
            botones->addWidget(b);
        connect(acepta, &QPushButton::clicked, this, [this] {
            c_.Aceptar();
            Tras();
        });
        connect(cancela_, &QPushButton::clicked, this, [this] { reject(); });
        connect(destruye_, &QPushButton::clicked, this, [this] { reject(); });
        connect(ayuda, &QPushButton::clicked, this, [this] { c_.Ayuda_Click(); });
        g->addLayout(botones, 6, 0, 1, 3);

        // Carga runs this loader after it has gone through the boxes and lists, so what is set on
        // a widget here has the last word.
        AlCargar([this] {
            auto& f = c_.f;
            PonTexto(origen_, f.empieza);
            CargaTuberia(tuberia_, c_);
            f.Text1.gris = f.Text1Gris;
            f.Cierre.habilitada = f.CierreHabilitado;
            // The box pass of Carga is over by now, so the widget is enabled here as well; the
            // field written above keeps the next pass in agreement. The label is not in the box
            // map and has to follow by hand.
            cierre_->setEnabled(f.CierreHabilitado);
            label6_->setEnabled(f.CierreHabilitado);
            // Each box is paired with the field it shows, and its signals are blocked so that
            // loading does not return as a user's change.
            for (auto [b, si] : {std::pair{cerrada_, f.check3d1}, {anti_, f.Check3d3}, {accesorios_, c_.Accesorios}}) {
                const QSignalBlocker bl(b);
                b->setChecked(si);
            }
            cancela_->setVisible(!c_.creando);
            destruye_->setVisible(c_.creando);
            CargaTabla();
        });
    }

  private:
    // Rebuilds the data table from the controller's copy when it has changed. Carga runs after
    // every keystroke in a box, so the comparison with the last table shown spares a rebuild that
    // would also lose the selection and the scroll position.
    void CargaTabla() {
        const TablaDatosEmisor& t = c_.marco.m.ListaEmisores;
        if (t == mostrada_) return;
        mostrada_ = t;
        auto* mod = static_cast<QStandardItemModel*>(tabla_->model());
        // clear() drops the headings and columns together with the rows, so the column count and
        // the labels are set again before rows are added.
        mod->clear();
        QStringList cab;
        for (const auto& s : t.columnas)
            cab << QString::fromStdString(s);
        mod->setColumnCount(static_cast<int>(t.columnas.size()));
        mod->setHorizontalHeaderLabels(cab);
        for (const auto& fila : t.filas) {
            // appendRow gives the cells to the model, which deletes them at its next clear().
            QList<QStandardItem*> celdas;
            for (const auto& s : fila)
                celdas << new QStandardItem(QString::fromStdString(s));
            mod->appendRow(celdas);
        }
    }

    ControlEmisor& c_;
    QLabel *origen_, *label6_;
    QLineEdit* cierre_;
    QCheckBox *cerrada_, *anti_, *accesorios_;
    QPushButton *cancela_, *destruye_;
    QTableView* tabla_;
    MarcoTuberiaForma tuberia_;
    // Copy of the table now on view. It starts out default-constructed, like the still empty
    // model, so an equally empty table causes no work.
    TablaDatosEmisor mostrada_;
};

// The parent widget owns the form. If it is destroyed, this pointer becomes null by itself, and
// MuestraModal does nothing with a null form.
QPointer<FormaEmisor> formEmisor;

} // namespace

// Can be called again: the form is created when there is none, and the hooks are simply assigned
// anew.
void ConectaDialogoEmisor(QWidget* padre) {
    if (!formEmisor) formEmisor = new FormaEmisor(VentanaEmisor(), padre);
    // The hook reads the global pointer at the time of showing and captures no form, so it follows
    // a form that was destroyed or created again.
    VentanaEmisor().Muestra = [] { MuestraModal(formEmisor.data()); };
    VentanaEmisor().Ayuda = AbreAyuda;
    // The node dialog's kind 8 is this dialog.
    VentanaNodos().AbreEmisor = [](int donde, int indice) { emisor::Rellena_y_Saca_Ventana_Emisor(donde, indice); };
}

QDialog* FormEmisor() {
    return formEmisor;
}

// The lists filled here are the controller's. The combo boxes take them over at the form's next
// Carga, which compares the entries.
void RellenaListasEmisor() {
    VentanaEmisor().LlenaListas();
    VentanaEmisor().marco.LlenaFabricantes();
}

} // namespace ombrex::dialogos
