/*
 * Puts the small dialogs on screen and passes what the user chose to the map, the import options,
 * the label prefixes or the settings. Apart from the information window, each dialog is a local
 * object run with exec, so its function returns once the user has answered and reads the widgets
 * while they still exist. The information window lives on the heap and outlasts the call that
 * opened it. Its check box goes through a pair of helpers that open and close the settings
 * database around each access, so no connection is held between calls.
 */
#include "Dialogos.h"

#include "ComandosMapa.h"
#include "DialogosMapa.h"
#include "FormulariosMapa.h"
#include "Prefijos.h"
#include "RedMapaModelo.h"
#include "UiQt.h"
#include "VarMdb.h"
#include "VentanaMapa.h"
#include "Ventanas.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace ombrex::dialogos {

namespace {
// The roles given to the buttons decide which signal a click emits, and those signals are already
// wired to accept and reject of `d`. A caller that must check the input before closing has to undo
// the accept connection first, as PrefijosUnir does. The box is a child of `d`, which deletes it.
QDialogButtonBox* Botones(QDialog& d, const char* aceptar = "Aceptar", const char* cancelar = "Cancelar",
                          bool conCancelar = true) {
    auto* b = new QDialogButtonBox(&d);
    b->addButton(QString::fromUtf8(aceptar), QDialogButtonBox::AcceptRole)->setDefault(true);
    if (conCancelar) b->addButton(QString::fromUtf8(cancelar), QDialogButtonBox::RejectRole);
    QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    return b;
}
} // namespace

void EscalaRedNueva(QWidget* padre, mapa::VentanaMapa& mapa) {
    mapa::DialogoEscala d(mapa, mapa::EnlacesDelModelo(), padre, false);
    // The 1 doubles as a mark: if it is still there after exec, no size was taken in the dialog,
    // and 1000 by 1000 at 100 is applied below.
    d.Control().EscalaInicial = 1;
    d.Text1->setText("1000");
    d.Text2->setText("1000");
    d.can->setEnabled(false);
    d.despla->setEnabled(false);
    d.exec();
    // Closed by its window box: the proposed size stands.
    if (d.Control().EscalaInicial == 1) d.Control().Aceptar("1000", "1000", 100);
    // Redrawn on both ways out, since a size has been applied in either case.
    mapa.DibujaMapa();
}

void EscalaDigitalizacion(QWidget* padre, mapa::VentanaMapa& mapa) {
    // The boxes show the extent the reader gave the points (grown by 15 %,
    // after any shift to the origin), the whole map in the window.
    mapa::DialogoEscala d(mapa, mapa::EnlacesDelModelo(), padre, false);
    // Copied before exec because the user may edit the boxes and then close the window; the
    // fallback below must use the proposed extent, not the edited texts.
    const std::string x = S(d.Text1->text()), y = S(d.Text2->text());
    d.can->setEnabled(false);
    d.sca->setValue(100);
    d.despla->setEnabled(true);
    d.exec();
    // Closed by its window box: the imported extent stands, without a
    // shift that was not accepted with it.
    if (d.result() != QDialog::Accepted) {
        // Cleared before Aceptar is called, so that the extent is applied with no shift pending.
        d.Control().DesplazamientoPendiente = 0;
        d.Control().Aceptar(x, y, 100);
        mapa.MuestraVistaActual();
    }
    mapa.DibujaMapa();
}

// `op` is written only after the dialog is accepted; on a cancel the caller's options keep their
// values. `texto` is taken by value and moved into the view, so it must not be read after that.
bool Digitalizacion(QWidget* padre, LineasVista texto, NETS::OpcionesDigitalizacion& op) {
    QDialog d(padre);
    d.setObjectName("digita");
    d.setWindowTitle(QString::fromUtf8("Digitalización"));
    auto* l = new QVBoxLayout(&d);
    // A fixed border, at the size its contents need.
    l->setSizeConstraint(QLayout::SetFixedSize);
    auto* datos = new QGroupBox(QString::fromUtf8("Datos de la digitalizacion"), &d);
    auto* ld = new QVBoxLayout(datos);
    auto* id = new QCheckBox("&Id. nodo", datos);
    auto* cx = new QCheckBox("Coord. &X", datos);
    auto* cy = new QCheckBox("Coord. &Y", datos);
    auto* cz = new QCheckBox("Cota &Z", datos);
    for (QCheckBox* c : {id, cx, cy, cz}) {
        c->setChecked(true);
        ld->addWidget(c);
    }
    // X and Y are always read.
    cx->setEnabled(false);
    cy->setEnabled(false);
    l->addWidget(datos);
    auto* tras = new QCheckBox(QString::fromUtf8("Traslación al origen"), &d);
    l->addWidget(tras);
    auto* origen = new QGroupBox("Origen de coordenadas", &d);
    auto* lo = new QVBoxLayout(origen);
    auto* sup = new QRadioButton("Esquina &superior izquierda", origen);
    auto* inf = new QRadioButton("Esquina in&ferior izquierda", origen);
    // The two radio buttons share a parent and so exclude each other. One is always chosen, and
    // the state of `sup` alone is enough to record the corner.
    inf->setChecked(true);
    lo->addWidget(sup);
    lo->addWidget(inf);
    l->addWidget(origen);
    QPlainTextEdit* t = mapa::NuevaCajaVista(&d);
    t->setObjectName("Text1");
    // A large file goes in while the dialog already answers.
    mapa::PonTextoVista(t, std::move(texto));
    l->addWidget(t);
    l->addWidget(Botones(d));
    VENTANA::CentraVentana(&d);
    if (d.exec() != QDialog::Accepted) return false;
    // The X and Y boxes have no option to fill: they are ticked and disabled, so their answer
    // cannot change.
    op.IdNodo = id->isChecked();
    op.CotaZ = cz->isChecked();
    op.TraslacionAlOrigen = tras->isChecked();
    op.EsquinaSuperiorIzquierda = sup->isChecked();
    return true;
}

// `uno` and `dos` go both ways: they fill the boxes at the start and receive the accepted prefixes
// at the end. On a cancel they stay as they came in.
bool PrefijosUnir(QWidget* padre, const std::string& primera, const std::string& segunda, std::string& uno,
                  std::string& dos) {
    QDialog d(padre);
    d.setObjectName("PrefijoDeEtiquetasAlUnir");
    d.setWindowTitle("Texto para etiquetas");
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(
        QString::fromUtf8(
            "Introduzca el texto que precederá a las etiquetas de los componentes de las redes a unir"),
        &d));
    l->addWidget(new QLabel(QString::fromUtf8("(4 caracteres como máximo)"), &d));
    auto* f = new QFormLayout;
    auto* a = new QLineEdit(&d);
    auto* b = new QLineEdit(&d);
    a->setObjectName("Text1");
    b->setObjectName("Text2");
    for (QLineEdit* e : {a, b}) {
        e->setMaxLength(prefijos::MaxPrefijoUnir);
        e->setAlignment(Qt::AlignCenter);
    }
    // Shown again after a choice that would make labels equal: the texts of then.
    a->setText(Q(uno));
    b->setText(Q(dos));
    f->addRow(Q(prefijos::RotuloUnir(primera)), a);
    f->addRow(Q(prefijos::RotuloUnir(segunda)), b);
    l->addLayout(f);
    // Botones has already tied accepted to QDialog::accept. That tie must go, or the dialog would
    // close even when the check below refuses a text.
    QDialogButtonBox* bb = Botones(d, "&Aceptar", "&Cancelar");
    // A text the file cannot hold keeps the dialog open on its box.
    QObject::disconnect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    // Declared outside the handler, which captures it by reference, so that the result is still
    // there after exec. The handler can run only while the dialog does, within the life of these
    // locals.
    prefijos::PrefijosUnir p;
    QObject::connect(bb, &QDialogButtonBox::accepted, &d, [&] {
        // 0 means both texts were taken, 1 that the first was refused, and any other value points
        // to the second. With 2, for example, box `b` gets the focus with its text selected, ready
        // to be typed over.
        const int mala = prefijos::AceptaUnir(p, S(a->text()), S(b->text()));
        if (mala == 0) {
            d.accept();
            return;
        }
        QLineEdit* e = mala == 1 ? a : b;
        e->setFocus();
        e->selectAll();
    });
    l->addWidget(bb);
    if (d.exec() != QDialog::Accepted) return false;
    uno = p.PrefijoUno;
    dos = p.PrefijoDos;
    return true;
}

// The answer goes into `e` rather than back to the caller. Closing the window by its frame counts
// as a cancel, so one of the two prefijos calls below always runs.
void PrefijoPegar(QWidget* padre, EstadoPrograma& e) {
    QDialog d(padre);
    d.setWindowTitle("Texto para etiquetas");
    auto* l = new QVBoxLayout(&d);
    auto* rotulo =
        new QLabel(QString::fromUtf8("Introduzca el texto que precederá a las etiquetas asignadas a "
                                     "los elementos de la selección que va a ser pegada (2 caracteres "
                                     "como máximo)"),
                   &d);
    rotulo->setWordWrap(true);
    l->addWidget(rotulo);
    auto* t = new QLineEdit(&d);
    t->setMaxLength(prefijos::MaxPrefijoPegar);
    t->setAlignment(Qt::AlignCenter);
    l->addWidget(t);
    l->addWidget(Botones(d, "&Aceptar", "&Cancelar"));
    if (d.exec() == QDialog::Accepted)
        prefijos::AceptaPegar(e, S(t->text()));
    else
        prefijos::CancelaPegar(e);
}

namespace {
std::string LeeOtraVariable(const char* clave) {
    namespace B = BaseDatosInicializacion;
    // The value is copied out before the database is closed. An exception from any step ends here
    // and does not reach the caller.
    try {
        B::AbreVar();
        const std::string v = B::LeeVariableTabla("OtrasVariables", clave);
        B::CierraVar();
        return v;
    } catch (...) {
        // The throw may have come from the opening itself, so the database is closed only if it is
        // really open.
        if (B::EstaAbiertaVar()) B::CierraVar();
        return "";
    }
}

// A write that throws is dropped without a message, and the check box stays as the user left it.
void EscribeOtraVariable(const char* clave, const char* valor) {
    namespace B = BaseDatosInicializacion;
    try {
        B::AbreVar();
        B::EscribeVariableTabla("OtrasVariables", clave, valor);
        B::CierraVar();
    } catch (...) {
        if (B::EstaAbiertaVar()) B::CierraVar();
    }
}
} // namespace

bool MostrarInformacionInicio() {
    // The comparison is exact: "si" in lower case, as the check box writes it, is the one value
    // that counts as yes.
    return LeeOtraVariable("MostrarAbout2") == "si";
}

void InformacionInicio(QWidget* padre, std::function<void()> alContinuar) {
    auto* d = new QDialog(padre);
    d->setObjectName("about2");
    // Nobody keeps a pointer to this window, so it must delete itself on closing.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle("Ombrex");
    auto* l = new QVBoxLayout(d);
    // The collaborators and the contact are the project's own team, named as
    // the about and credits windows name it.
    const char* textos[] = {
        "Este software de simulación hidráulica y gestión ha sido desarrollado con la colaboración de las "
        "siguientes entidades:",
        "Equipo del proyecto Ombrex",
        "El número máximo de cada tipo de nodos y elementos se puede consultar y modificar en el archivo "
        "OMBREX.INI, que se suministra junto con la aplicación",
        "Consulte en el menú Ayuda / Información las características generales del paquete, y en el archivo "
        "LEAME.TXT los cambios no incluidos en la última edición del Manual.  Para cualquier aclaración o "
        "sugerencia dirigirse a:",
        "Equipo del proyecto Ombrex"};
    for (const char* texto : textos) {
        auto* t = new QLabel(QString::fromUtf8(texto), d);
        t->setWordWrap(true);
        l->addWidget(t);
    }
    auto* c = new QCheckBox("&Mostrar este cuadro al empezar", d);
    // Set before the signal is connected, so that showing the stored value does not write it back
    // to the database.
    c->setChecked(MostrarInformacionInicio());
    QObject::connect(c, &QCheckBox::toggled, d,
                     [](bool si) { EscribeOtraVariable("MostrarAbout2", si ? "si" : "no"); });
    l->addWidget(c);
    auto* b = new QDialogButtonBox(d);
    b->addButton("Continuar", QDialogButtonBox::AcceptRole);
    // The handler holds its own copy of `alContinuar`, because the function has returned long
    // before the click. The deletion set off by close is deferred to the event loop, so the copy
    // is still valid when it is called next. Closing the window by its frame does not come through
    // here and runs nothing.
    QObject::connect(b, &QDialogButtonBox::accepted, d, [d, alContinuar] {
        d->close();
        if (alContinuar) alContinuar();
    });
    l->addWidget(b);
    VENTANA::CentraVentana(d);
    d->show();
}

} // namespace ombrex::dialogos
