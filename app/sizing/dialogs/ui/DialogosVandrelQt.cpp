/*
 * Builds the Vandrel windows as widgets and runs each one modally over a form struct that lives on
 * the stack of the function opening it. A dialog loads its struct first, then lays out widgets
 * holding references into it, and ends in Ejecuta, which fills, centres, runs and deletes the
 * window before the struct goes out of scope. Button actions change the struct and return a Paso
 * that says whether the page stays, goes on or cancels. Lists, value labels and button states that
 * must follow the struct register a refresh step in extras. InstalaVentanas connects the hooks by
 * which the rest of the program opens these windows.
 */
#include "DialogosVandrelQt.h"

#include "Asistente.h"
#include "DialogosVandrel.h"
#include "FormaPagina.h"
#include "PaginasQt.h"
#include "RevisaClement.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ombrex::vandrel {

using asistente::FormaPagina;
using asistente::Paso;

namespace {

// Parent of the dialogs opened from hooks or from the options page. Being a QPointer it turns null
// when that widget is destroyed, and a dialog opened then simply has no parent.
QPointer<QWidget> principal;

// fromStdString reads the bytes as UTF-8, so texts with accents have to arrive in that encoding.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The size has to be settled before the position is worked out, hence adjustSize first. With the
// screen centre at (960, 540) and a window of 400 by 300, whose rect centre is (199, 149), the top
// left corner goes to (761, 391). Without a screen the window stays where it is.
void Centra(QWidget* w) {
    w->adjustSize();
    if (const QScreen* s = w->screen()) w->move(s->availableGeometry().center() - w->rect().center());
}

// A list box bound to a Lista: the entries copied in, the selection copied out.
QListWidget* Lista(FormaPagina* w, vandrel::Lista& l, bool varias, std::function<void()> alElegir = {}) {
    auto* lw = new QListWidget(w);
    lw->setSelectionMode(varias ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    lw->setMinimumWidth(380);
    QFont fija("Monospace");
    fija.setStyleHint(QFont::TypeWriter);
    lw->setFont(fija);
    // The handler keeps a reference to the Lista, which must therefore outlive the widget. It
    // rebuilds the whole selection in row order, so elegidas is ascending whatever the order of
    // the clicks.
    QObject::connect(lw, &QListWidget::itemSelectionChanged, w, [w, lw, &l, alElegir] {
        l.elegidas.clear();
        for (int i = 0; i < lw->count(); ++i)
            if (lw->item(i)->isSelected()) l.elegidas.push_back(i);
        // An emptied selection is recorded but does not reach alElegir, so a callback may read
        // elegidas.front(). The refresh afterwards brings the values it loaded onto the screen.
        if (alElegir && !l.elegidas.empty()) {
            alElegir();
            w->Refresca();
        }
    });
    // Brings the widget up to date with the entries, which the form functions rebuild after a
    // change.
    w->extras.push_back([lw, &l] {
        QStringList nuevas;
        for (const auto& e : l.entradas)
            nuevas << Q(e);
        QStringList viejas;
        for (int i = 0; i < lw->count(); ++i)
            viejas << lw->item(i)->text();
        // Choosing a row itself causes a refresh. Leaving an unchanged list alone keeps that
        // selection and the scroll position; refilling it would drop the row just clicked.
        if (nuevas == viejas) return;
        // With signals blocked the selection handler does not run while the list is emptied and
        // refilled. That is why elegidas is cleared by hand below: its old indices may no longer
        // match the new entries.
        const QSignalBlocker b(lw);
        const int actual = lw->currentRow();
        lw->clear();
        lw->addItems(nuevas);
        l.elegidas.clear();
        // NoUpdate makes the row current without selecting it, so the keyboard stays near the same
        // place while the widget and elegidas both show nothing chosen. A row beyond the end of a
        // shortened list is dropped.
        if (actual >= 0 && actual < lw->count()) lw->setCurrentRow(actual, QItemSelectionModel::NoUpdate);
    });
    return lw;
}

// "&Aceptar" and "&Cancelar"; the close box cancels.
void Botones(FormaPagina* w, QBoxLayout* v, std::function<void()> cancela) {
    auto* h = new QHBoxLayout;
    h->addStretch();
    // Accepting has nothing to write, because the dialog has been changing the live data all
    // along.
    auto* a = w->Pulsa("&Aceptar", [] { return Paso::Sigue; });
    a->setDefault(true);
    h->addWidget(a);
    // One action serves both the button and the close box, so the copy is put back whichever way
    // the user leaves without accepting.
    FormaPagina::Accion c = [cancela] {
        cancela();
        return Paso::Cancela;
    };
    h->addWidget(w->Pulsa("&Cancelar", c));
    w->alCerrar = c;
    v->addLayout(h);
}

// Takes ownership of the window: exec blocks until it closes, then it is deleted, so callers must
// not touch it afterwards. Refresca comes before Centra because lists and labels have to hold
// their contents when the size is measured.
void Ejecuta(FormaPagina* w) {
    w->setModal(true);
    w->Refresca();
    Centra(w);
    w->exec();
    delete w;
}

QLabel* Rotulo(FormaPagina* w, const std::string& texto) {
    auto* l = new QLabel(Q(texto), w);
    l->setWordWrap(true);
    return l;
}

// ------------------------------------------------------------ the dialogs

void DosListas(bool rugosidades) {
    FormDosListas f;
    // Loading comes before the layout because the two headings are copied into their labels once
    // and have no refresh step.
    CargaDosListas(f, rugosidades);
    auto* w = new FormaPagina(f, principal);
    auto* v = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    v->addLayout(g);
    g->addWidget(Rotulo(w, f.textoIzquierda), 0, 0);
    g->addWidget(Rotulo(w, f.textoDerecha), 0, 2);
    // Both lists allow several rows, so a group of pipes can be moved with one press.
    g->addWidget(Lista(w, f.izquierda, true), 1, 0);
    g->addWidget(Lista(w, f.derecha, true), 1, 2);
    auto* medio = new QVBoxLayout;
    medio->addStretch();
    // The move only changes f. Paso::Queda keeps the dialog open, and the refresh steps of the two
    // lists then show the new split.
    medio->addWidget(w->Pulsa(">>>>>>>>>>", [&f] {
        PasaDerecha(f);
        return Paso::Queda;
    }));
    medio->addWidget(w->Pulsa("<<<<<<<<<<", [&f] {
        PasaIzquierda(f);
        return Paso::Queda;
    }));
    medio->addStretch();
    g->addLayout(medio, 1, 1);
    Botones(w, v, [&f] { CancelaDosListas(f); });
    Ejecuta(w);
}

// A select-and-edit dialog: its explanation, the list under its header,
// rows of a label and a shown value or a box, and "<<<<<<<<<<" to apply.
struct FilaEdicion {
    // Each row needs either valor or caja. If both are set the box wins; with neither, the label's
    // refresh step would read through a null pointer.
    const char* rotulo;
    const std::string* valor = nullptr; // a label showing it
    kit::Caja* caja = nullptr;          // or a box
    const char* unidad = nullptr;
};

// Choosing a row passes its index to elige, which loads the form's values; the arrow button calls
// aplica and stays open, so several entries can be edited in one visit. The form, the list and the
// strings in filas are held by reference or pointer until Ejecuta returns.
void SeleccionaYEdita(kit::Formulario& f, vandrel::Lista& lista, const char* explica, const char* cabecera,
                      std::function<void(int)> elige, const std::vector<FilaEdicion>& filas,
                      std::function<void()> aplica, std::function<void()> cancela) {
    auto* w = new FormaPagina(f, principal);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Rotulo(w, explica));
    v->addWidget(Rotulo(w, cabecera));
    // Single selection means elegidas holds one index at most, and front() is that one.
    v->addWidget(Lista(w, lista, false, [&lista, elige] { elige(lista.elegidas.front()); }));
    auto* g = new QGridLayout;
    v->addLayout(g);
    int fila = 0;
    for (const auto& e : filas) {
        g->addWidget(Rotulo(w, e.rotulo), fila, 0);
        if (e.caja) {
            g->addWidget(w->Caja(*e.caja), fila, 1);
        } else {
            auto* l = new QLabel(w);
            g->addWidget(l, fila, 1);
            // Keeps the pointer rather than the text, since elige replaces the string each time
            // another row is chosen. Only the pointer is copied, so the label does not depend on
            // filas or its elements.
            w->extras.push_back([l, valor = e.valor] { l->setText(Q(*valor)); });
        }
        if (e.unidad) g->addWidget(Rotulo(w, e.unidad), fila, 2);
        ++fila;
    }
    // After the loop fila is the first free row, which puts the button under the last value. Three
    // entries take rows 0 to 2 and the button row 3.
    g->addWidget(w->Pulsa("<<<<<<<<<<",
                          [aplica] {
                              aplica();
                              return Paso::Queda;
                          }),
                 fila, 1);
    Botones(w, v, std::move(cancela));
    Ejecuta(w);
}

void Longitudes() {
    FormLongitudes f;
    CargaLongitudes(f);
    SeleccionaYEdita(
        f, f.lista,
        "Seleccione una conducción de la lista para modificar longitudes equivalentes correspondientes a elementos "
        "singulares:",
        "Conducción - (Longitud). Longitud Equivalente", [&f](int i) { EligeLongitud(f, i); },
        {{"Conducción:", &f.conduccion}, {"Longitud:", &f.longitud}, {"Longitud Equivalente:", nullptr, &f.equivalente, "m"}},
        [&f] { AplicaLongitud(f); }, [&f] { CancelaLongitudes(f); });
}

void Hidrantes() {
    FormHidrantes f;
    CargaHidrantes(f);
    SeleccionaYEdita(
        f, f.lista, "Seleccione un hidrante de la lista para establecer su equivalencia con grupos de hidrantes",
        "Hidrante (Nº Hidrantes, Varianza del Caudal)", [&f](int i) { EligeHidrante(f, i); },
        {{"Nodo:", &f.nodo},
         {"Número de Hidrantes:", nullptr, &f.numero},
         {"Varianza del Caudal:", nullptr, &f.varianza, "(m^3/s)^2"}},
        [&f] { AplicaHidrante(f); }, [&f] { CancelaHidrantes(f); });
}

// Reached through the hook MuestraCaudalesClement, not from the options page like the other two
// editors built on SeleccionaYEdita.
void Clement() {
    FormClement f;
    CargaClement(f);
    SeleccionaYEdita(f, f.lista,
                     "Seleccione una conducción de la lista para modificar su caudal de línea procedente de la "
                     "consideración de los caudales de Clèment:",
                     "Nodo aguas abajo - (Q Acumulado). Q Línea", [&f](int i) { EligeClement(f, i); },
                     {{"Nodo aguas abajo:", &f.linea},
                      {"Caudal Acumulado aguas abajo:", &f.acumulado},
                      {"Caudal de Línea asignado:", nullptr, &f.caudal, "m3/s"}},
                     [&f] { AplicaClement(f); }, [&f] { CancelaClement(f); });
}

// Reached through asistente::LlamaSelectiva. Entries are added or the whole list is cleared, never
// edited in place, so the list box gets no callback for a chosen row.
void Garantias() {
    FormGarantias f;
    ActivaGarantias(f);
    auto* w = new FormaPagina(f, principal);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Rotulo(w, "Establezca la probabilidad de que los caudales circulantes no superen a los de diseño, "
                           "en función del número de hidrantes aguas abajo de cada tramo:"));
    auto* marco = new QGroupBox(QString::fromUtf8("Intervalos Para Garantía de Suministro"), w);
    v->addWidget(marco);
    auto* g = new QGridLayout(marco);
    g->addWidget(Rotulo(w, "Garantía de Suministro:"), 0, 0);
    g->addWidget(w->Caja(f.garantia), 0, 1);
    g->addWidget(Rotulo(w, "%"), 0, 2);
    g->addWidget(Rotulo(w, "Número de hidrantes aguas abajo (valor inferior del intervalo):"), 1, 0);
    g->addWidget(w->Caja(f.hidrantes), 1, 1);
    g->addWidget(Rotulo(w, "hidrantes"), 1, 2);
    g->addWidget(w->Pulsa("&Agregar a la lista",
                          [&f] {
                              AgregaGarantia(f);
                              return Paso::Queda;
                          }),
                 2, 0);
    g->addWidget(w->Pulsa("&Borrar lista",
                          [&f] {
                              BorraGarantias(f);
                              return Paso::Queda;
                          }),
                 2, 1);
    g->addWidget(Lista(w, f.lista, false), 3, 0, 1, 3);
    Botones(w, v, [&f] { CancelaGarantias(f); });
    Ejecuta(w);
}

void Presentacion() {
    // A bare form with just a title: this window shows text and has no data to load or restore.
    kit::Formulario f;
    f.Titulo = "VANDREL";
    auto* w = new FormaPagina(f, principal);
    auto* v = new QVBoxLayout(w);
    auto* t = Rotulo(w, "VANDREL predimensiona redes ramificadas de riego a presión: elige para cada línea la "
                        "tubería comercial más económica que cumple las presiones mínimas y los límites de "
                        "velocidad, y propone la altura de bombeo en cabecera.");
    t->setAlignment(Qt::AlignCenter);
    t->setMinimumWidth(420);
    v->addWidget(t);
    auto* a = w->Pulsa("&Aceptar", [] { return Paso::Sigue; });
    a->setDefault(true);
    v->addWidget(a, 0, Qt::AlignCenter);
    // The close box counts as accepting, since there is nothing to undo and the run should go on
    // after the presentation.
    w->alCerrar = [] { return Paso::Sigue; };
    // A fixed border, at the size its text needs: never cut, nor under the button.
    w->Refresca();
    w->adjustSize();
    w->setFixedSize(w->size());
    // The fixed size also holds through the adjustSize that Centra makes inside Ejecuta.
    Ejecuta(w);
}

} // namespace

// Call it before any hook can fire. The lambdas below keep the bare padre pointer, not the guarded
// principal, so the hooks must not be used once that widget is gone. A second call just replaces
// the hooks with the new parent.
void InstalaVentanas(QWidget* padre) {
    principal = padre;
    asistente::LlamaSelectiva = Garantias;
    GanchosClement().MuestraCaudalesClement = Clement;
    GanchosSeleccion().Presentacion = Presentacion;
    GanchosSeleccion().Predimensionado = [padre] { asistente::Predimensionado(padre, {}); };
    auto& g = GanchosAsistente();
    g.MuestraSeleccionDimensionado = [padre] { MuestraSeleccion(padre); };
    g.MuestraOpcionesVandrel = [padre] { MuestraOpciones(padre); };
    g.PreguntaRevisarCaudalesClement = KORBA::PreguntaRevisarCaudalesClement;
}

void MuestraSeleccion(QWidget* padre) {
    // Comes first because accepting leads on to the wizard, whose windows must be installed by
    // then.
    asistente::InstalaVentanasAsistente(padre);
    FormSelecciona f;
    PreparaSelecciona(f);
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Rotulo(w, "Seleccione el tipo de dimensionado que desea realizar:"));
    auto* marco = new QGroupBox(QString::fromUtf8("Tipo de Dimensionado"), w);
    auto* m = new QVBoxLayout(marco);
    auto* k = new QRadioButton(QString::fromUtf8("Dimensionado KELVORA"), marco);
    auto* va = new QRadioButton(QString::fromUtf8("Dimensionado VANDREL"), marco);
    // Agrees with the false that vandrel starts with. Watching only the other button is enough:
    // the two share a parent and exclude each other, so its toggled signal reports both choosing
    // and leaving it.
    k->setChecked(true);
    m->addWidget(k);
    m->addWidget(va);
    v->addWidget(marco);
    QObject::connect(va, &QRadioButton::toggled, w, [&f](bool si) { f.vandrel = si; });
    auto* h = new QHBoxLayout;
    h->addStretch();
    auto* a = w->Pulsa("&Aceptar", [w, &f] {
        // Takes this window off the screen before the presentation and the wizard open. Hiding
        // also ends the modal loop, but exec returns only after this handler has finished, so f
        // and w remain valid throughout AceptaSelecciona.
        w->hide();
        AceptaSelecciona(f);
        return Paso::Sigue;
    });
    a->setDefault(true);
    h->addWidget(a);
    FormaPagina::Accion c = [&f] {
        CancelaSelecciona(f);
        return Paso::Cancela;
    };
    h->addWidget(w->Pulsa("&Cancelar", c));
    w->alCerrar = c;
    v->addLayout(h);
    Ejecuta(w);
}

void MuestraOpciones(QWidget* padre) {
    // The dialogs opened from this page take principal as their parent, so it must follow the
    // widget given here.
    principal = padre;
    FormOpciones f;
    ActivaOpciones(f);
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    v->addWidget(Rotulo(w, "Pulse sobre el botón correspondiente para establecer otros datos para Vandrel:"));
    auto* g = new QGridLayout;
    v->addLayout(g);
    struct Entrada {
        const char* texto;
        std::function<void()> abre;
        // Marks the row whose buttons follow FormOpciones::hidrantes.
        bool hidrantes;
    };
    const Entrada entradas[] = {
        {"Determinar Tuberías Instaladas", [] { DosListas(false); }, false},
        {"Forzar rugosidades en tuberías", [] { DosListas(true); }, false},
        {"Establecer longitudes equivalentes en tuberías", Longitudes, false},
        {"Hidrantes múltiples agrupados", Hidrantes, true},
    };
    int fila = 0;
    for (const auto& e : entradas) {
        // The dialog opens over the page, which stays open (hiding a modal
        // window would end it) until "&Siguiente >" or "&Cancelar".
        auto abre = [w, &f, e] {
            e.abre();
            // Repeated after each dialog because the data may have changed in it; the refresh then
            // updates the buttons that depend on f.hidrantes.
            ActivaOpciones(f);
            w->Refresca();
            return Paso::Queda;
        };
        // Each option has two buttons with the same action, a small square one and a flat one
        // carrying the text, so a click on either opens the dialog.
        auto* b = w->Pulsa("", abre);
        b->setFixedSize(24, 24);
        auto* l = w->Fijo(e.texto);
        l->setCursor(Qt::PointingHandCursor);
        auto* boton = w->Pulsa(e.texto, abre);
        boton->setFlat(true);
        boton->setStyleSheet("text-align: left;");
        delete l;
        g->addWidget(b, fila, 0);
        g->addWidget(boton, fila, 1);
        // Both buttons of the row are switched together, otherwise the disabled option could still
        // be opened from the other one.
        if (e.hidrantes)
            w->extras.push_back([b, boton, &f] {
                b->setEnabled(f.hidrantes);
                boton->setEnabled(f.hidrantes);
            });
        ++fila;
    }
    auto* h = new QHBoxLayout;
    h->addStretch();
    auto* s = w->Pulsa("&Siguiente >", [] { return Paso::Sigue; });
    s->setObjectName("Siguiente");
    s->setDefault(true);
    h->addWidget(s);
    FormaPagina::Accion c = [&f] {
        CancelaOpciones(f);
        return Paso::Cancela;
    };
    h->addWidget(w->Pulsa("&Cancelar", c));
    w->alCerrar = c;
    v->addLayout(h);
    Ejecuta(w);
}

} // namespace ombrex::vandrel
