/*
 * Builds the wizard's windows out of FormaPagina and wires each control to a handler of its page
 * struct. Predimensionado is the way in: it installs the hooks, loads the pages on first use and
 * shows the introduction, whose "Siguiente" hides the non-modal windows and calls Recorre. Pages
 * asked for through the Modal hook are built by CreaPagina, run and deleted within one call, while
 * the introduction and the two notes windows are kept and reused. What the user enters lives in
 * the structs of paginas(), which the handlers hold by reference, so those structs must outlive
 * the windows.
 */
#include "PaginasQt.h"

#include "Asistente.h"
#include "BasesCatalogo.h"
#include "Dimensionado.h"
#include "DialogosAsistente.h"
#include "FormaPagina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ombrex::asistente {
namespace {

// Parent given to the modal pages. As a QPointer it turns null when that widget is destroyed, and
// a page built afterwards would simply have no parent.
QPointer<QWidget> principal;
// Windows that are hidden and shown again rather than rebuilt. Qt clears these pointers if a
// parent deletes the window, so a null test is enough to know when to build one anew.
QPointer<FormaPagina> formExporKel, formLimiKel, formObjeKel;

// The size has to be settled first, because the move depends on it. With an available area of 1920
// x 1040 at the origin (centre 959, 519) and a window of 400 x 300 (centre 199, 149), the corner
// goes to 760, 370.
void Centra(QWidget* w) {
    w->adjustSize();
    if (const QScreen* s = w->screen()) w->move(s->availableGeometry().center() - w->rect().center());
}

// "Siguiente >" and "Cancelar" at the foot of a page.
QPushButton* Pie(FormaPagina* w, QVBoxLayout* v, FormaPagina::Accion siguiente, FormaPagina::Accion cancelar,
                 const char* texto = "Siguiente >") {
    // Shared foot of the pages. The page's handlers arrive as actions, and the returned button
    // lets a caller adjust it further.
    auto* h = new QHBoxLayout;
    h->addStretch();
    auto* s = w->Pulsa(texto, std::move(siguiente));
    s->setObjectName("continuar_exportarRed");
    s->setDefault(true);
    h->addWidget(s);
    // The button takes a copy of the action and the close box then takes the original. Moving it
    // first would leave the button with an empty action.
    h->addWidget(w->Pulsa("Cancelar", cancelar));
    w->alCerrar = std::move(cancelar);
    v->addLayout(h);
    return s;
}

// A row of the grid: label, box and unit.
QLineEdit* Fila(FormaPagina* w, QGridLayout* g, int fila, Etiqueta* e, const char* fijo, kit::Caja& c,
                const char* unidad = nullptr) {
    // The caption comes either from a bound label or from a fixed text: `fijo` is read only when
    // `e` is null, so a caller must give one of the two.
    QLabel* l = e ? w->Texto(*e) : w->Fijo(fijo);
    auto* caja = w->Caja(c);
    // The buddy makes an "&" in the caption work as a shortcut to the box: in "&Coste de la
    // potencia:" Alt+C puts the focus there.
    l->setBuddy(caja);
    g->addWidget(l, fila, 0);
    g->addWidget(caja, fila, 1);
    // Without a unit, column 2 stays free for the caller; the materials page puts its own bound
    // unit label there.
    if (unidad) g->addWidget(w->Fijo(unidad), fila, 2);
    return caja;
}

// ------------------------------------------------------------------ pages

FormaPagina* Titulo(QWidget* padre) {
    auto& f = paginas().titulKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    for (auto& e : f.label)
        v->addWidget(w->Texto(e));
    // The handler gets both the stored box and the newly typed text, so it can compare or correct
    // them before the struct is copied back.
    auto* caja = w->Caja(f.texto, [&f](const std::string& t) { CambiaTitulo(f.texto, t); }, 480);
    caja->setMaxLength(kMaxTitulo);
    v->addWidget(caja);
    auto* datos = w->Pulsa(f.datos, [&f] { return PulsaDatos(f); });
    datos->setObjectName("Datos");
    // Enter in the title box does what the "Datos" button does instead of pressing the default
    // "Siguiente".
    w->AlIntro(caja, [&f] { return PulsaDatos(f); });
    auto* h = new QHBoxLayout;
    h->addWidget(datos);
    h->addStretch();
    auto* s = w->Pulsa(f.siguiente, [] { return Paso::Sigue; });
    s->setDefault(true);
    h->addWidget(s);
    // The foot is laid out by hand here, not with Pie, because the "Datos" button shares the row.
    // The button and the close box therefore need the same cancelling action set separately.
    h->addWidget(w->Pulsa("Cancelar", [&f] { return CancelaTitulo(f); }));
    w->alCerrar = [&f] { return CancelaTitulo(f); };
    v->addLayout(h);
    return w;
}

FormaPagina* Datos(QWidget* padre) {
    auto& f = paginas().datosKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    // The index is captured by value: the handler runs long after the loop variable is gone. The
    // struct can be captured by reference because it does not belong to this function.
    for (int i = 0; i < 6; ++i)
        v->addWidget(w->Elige(f.opcion[static_cast<std::size_t>(i)], [&f, i] { EligeDatos(f, i); }));
    auto* h = new QHBoxLayout;
    auto* caja = w->Caja(f.texto, {}, 480);
    h->addWidget(caja);
    h->addWidget(w->Pulsa(f.cambiar, [&f] {
        PulsaCambiar(f);
        return Paso::Queda;
    }));
    v->addLayout(h);
    Pie(w, v, [&f] { return SiguienteDatos(f); }, [&f] { return CancelaDatos(f); });
    return w;
}

FormaPagina* Confi(QWidget* padre) {
    auto& f = paginas().confiKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    for (int i = 0; i < 3; ++i)
        v->addWidget(w->Elige(f.caudales[static_cast<std::size_t>(i)], [&f, i] { EligeCaudales(f, i); }));
    auto* marco = new QGroupBox(w);
    v->addWidget(marco);
    auto* g = new QGridLayout(marco);
    // The boxes are separate fields, while their labels and units are arrays. This order must
    // match the order of those arrays, or a box would be shown beside another's caption.
    std::array<kit::Caja*, 3> cajas{&f.ficticio, &f.jornada, &f.garantia};
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        g->addWidget(w->Texto(f.etiqueta[k]), i, 0);
        // Just the third box, `garantia`, reacts to typing; the other two get an empty function
        // and are read from the struct later.
        auto* c = w->Caja(*cajas[k], i == 2 ? std::function<void(const std::string&)>(
                                                  [&f](const std::string& t) { CambiaGarantia(f, t); })
                                            : std::function<void(const std::string&)>());
        g->addWidget(c, i, 1);
        g->addWidget(w->Texto(f.unidad[k]), i, 2);
    }
    g->addWidget(w->Elige(f.global, [&f] { EligeGlobal(f); }), 3, 0);
    // The dialog opens only if the handler accepts the choice. LlamaSelectiva is looked up at the
    // click, so a dialog installed after this page was built is still the one called.
    auto* selectiva = w->Elige(f.selectiva, [&f] {
        if (EligeSelectiva(f)) LlamaSelectiva();
    });
    g->addWidget(selectiva, 3, 1);
    // The frame is a plain group box with no binding of its own, so its title and state are
    // brought over by an extra after each copy.
    w->extras.push_back([marco, &f] {
        marco->setTitle(QString::fromStdString(f.marco.texto));
        marco->setEnabled(f.marco.habilitada);
    });
    Pie(w, v, [&f] { return SiguienteConfi(f); }, [&f] { return CancelaConfi(f); });
    return w;
}

FormaPagina* Disen(QWidget* padre) {
    auto& f = paginas().disenKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    auto* columnas = new QHBoxLayout;
    v->addLayout(columnas);
    auto* izq = new QVBoxLayout;
    auto* der = new QVBoxLayout;
    columnas->addLayout(izq);
    columnas->addLayout(der);

    QGroupBox* cab = nullptr;
    // Grupo fills in the group pointer by reference, so the extra that captures it by value has to
    // be added after this call. `g` is reused for each following group.
    auto* g = Grupo(izq, cab, {});
    g->addWidget(w->Texto(f.label11), 0, 0, 1, 3);
    g->addWidget(w->Elige(f.dato, [&f] { EligeCabecera(f, false); }), 1, 0);
    g->addWidget(w->Elige(f.incognita, [&f] { EligeCabecera(f, true); }), 1, 1);
    g->addWidget(w->Texto(f.label2), 2, 0);
    g->addWidget(w->Caja(f.cabecera), 2, 1);
    g->addWidget(w->Fijo("m"), 2, 2);
    w->extras.push_back([cab, &f] { cab->setTitle(QString::fromStdString(f.marcoCabecera.texto)); });

    QGroupBox* pm = nullptr;
    g = Grupo(izq, pm, QString::fromUtf8("Presiones mínimas"));
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        g->addWidget(w->Elige(f.pmin[k], [&f, i] { EligePmin(f, i); }), i, 0);
        g->addWidget(w->Texto(f.etiquetaPmin[k]), i, 1);
        g->addWidget(w->Caja(f.cajaPmin[k]), i, 2);
    }
    g->addWidget(w->Pulsa(f.informacion, [] {
        PulsaInformacion();
        return Paso::Queda;
    }),
                 3, 0);
    g->addWidget(w->Marca(f.concretos, [&f](bool si) { MarcaConcretos(f, si); }), 4, 0);
    auto* lp = w->Fijo("&Pmin (m): ");
    auto* ln = w->Fijo("N&udo:");
    auto* cp = w->Caja(f.pminNudo);
    auto* cn = w->Caja(f.nudo);
    lp->setBuddy(cp);
    ln->setBuddy(cn);
    g->addWidget(lp, 5, 0);
    g->addWidget(cp, 5, 1);
    g->addWidget(ln, 6, 0);
    g->addWidget(cn, 6, 1);
    g->addWidget(w->Pulsa(f.mas,
                          [&f] {
                              PulsaMas(f);
                              return Paso::Queda;
                          }),
                 6, 2);
    // These two captions are fixed texts with no field in the struct, so their visibility is tied
    // here to the tick box.
    w->extras.push_back([lp, ln, &f] {
        lp->setVisible(f.concretos.elegida);
        ln->setVisible(f.concretos.elegida);
    });

    QGroupBox* lim = nullptr;
    g = Grupo(izq, lim, QString::fromUtf8("Límites"));
    Fila(w, g, 0, nullptr, "Velocidad mínima:", f.vmin, "m/s");
    Fila(w, g, 1, nullptr, "Velocidad máxima:", f.vmax, "m/s");
    Fila(w, g, 2, nullptr, "Margen de seguridad en timbrajes:", f.seguridad, "m");

    QGroupBox* bom = nullptr;
    g = Grupo(der, bom, QString::fromUtf8("Datos del bombeo"));
    Fila(w, g, 0, nullptr, "Rendimiento (%):", f.rendimiento);
    Fila(w, g, 1, nullptr, "Coseno de Fi:", f.coseno);
    const char* periodos[] = {"Punta", "Llano", "Valle", "Sab./Fest."};
    // Column 0 is kept for the row captions, hence the shift by one: "Valle" is index 2 and stands
    // in column 3, above horas[2] and caudal[2].
    for (int i = 0; i < 4; ++i)
        g->addWidget(w->Fijo(periodos[i]), 2, i + 1);
    g->addWidget(w->Fijo("Horas Bombeo:"), 3, 0);
    g->addWidget(w->Fijo("Caudal Bombeo:"), 4, 0);
    for (int i = 0; i < 4; ++i) {
        g->addWidget(w->Caja(f.horas[static_cast<std::size_t>(i)], {}, 50), 3, i + 1);
        g->addWidget(w->Caja(f.caudal[static_cast<std::size_t>(i)], {}, 50), 4, i + 1);
    }
    Fila(w, g, 5, nullptr, "Cota de Aspiración:", f.aspiracion, "m");
    g->addWidget(w->Marca(f.inyeccion, [&f](bool si) { MarcaInyeccion(f, si); }), 6, 0);
    Fila(w, g, 7, nullptr, "Cota cabecera:", f.cotaInyeccion, "m");
    Fila(w, g, 8, nullptr, "Presión cabec.:", f.presionInyeccion, "m");
    der->addStretch();
    // Disabling the group disables its children with it, whatever their own state, so without
    // pumping the whole block is out of reach.
    w->extras.push_back([bom, &f] { bom->setEnabled(f.bombeo); });

    // The close box acts as "Cancelar".
    Pie(w, v, [&f] { return SiguienteDisen(f); }, [&f] { return CancelaDisen(f); });
    return w;
}

FormaPagina* Econo(QWidget* padre) {
    auto& f = paginas().econoKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    auto* columnas = new QHBoxLayout;
    v->addLayout(columnas);
    auto* g = new QGridLayout;
    columnas->addLayout(g);
    const char* unidades[] = {"años", "%", "%", "Pts", "horas"};
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto* c = Fila(w, g, i, &f.etiqueta[k], nullptr, f.columna[k], unidades[i]);
        // The handler counts the columns from 1: focus in the first box passes 1 and in the fifth
        // passes 5.
        w->AlEnfocar(c, [&f, i] { ResaltaEcono(f, i + 1); });
    }
    Fila(w, g, 5, nullptr, "&Coste de la potencia:", f.potencia, "Pts/Kw/mes");
    Fila(w, g, 6, nullptr, "Incremento anual del coste energético:", f.incremento, "%");
    auto* der = new QVBoxLayout;
    columnas->addLayout(der);
    QGroupBox* tar = nullptr;
    auto* gt = Grupo(der, tar, QString::fromUtf8("Tarifa Eléctrica"));
    auto* lt = w->Lista(kTarifas, f.tarifa, [&f](int i) { EligeTarifa(f, i); });
    auto* lh = w->Lista(kTiposHorarios, f.tipo, [&f](int i) { EligeTipo(f, i); });
    auto* et = w->Fijo("T&arifa:");
    et->setBuddy(lt);
    gt->addWidget(et, 0, 0);
    gt->addWidget(lt, 0, 1);
    gt->addWidget(w->Fijo("Tipo:"), 1, 0);
    gt->addWidget(lh, 1, 1);
    QGroupBox* hor = nullptr;
    auto* gh = Grupo(der, hor, QString::fromUtf8("Discriminación horaria (%)"));
    const char* periodos[] = {"Punta", "Llano", "Valle", "Sab./Fest."};
    std::vector<QLineEdit*> recargos;
    for (int i = 0; i < 4; ++i) {
        gh->addWidget(w->Fijo(periodos[i]), 0, i);
        recargos.push_back(w->Caja(f.recargo[static_cast<std::size_t>(i)], {}, 50));
        gh->addWidget(recargos.back(), 1, i);
    }
    der->addStretch();
    // Both boxes are found by object name, so this must come after the rows are created, and a
    // change to those names must be repeated here. The extra below uses the pointers without
    // testing them.
    auto* potencia = w->findChild<QLineEdit*>("Text7");
    auto* precio = w->findChild<QLineEdit*>("Text4");
    // The copy capture also copies the vector of surcharge boxes, which would otherwise end with
    // this function. Locked boxes are made read-only, not disabled, so their text can still be
    // selected.
    w->extras.push_back([=, &f] {
        tar->setEnabled(f.tarifasHabilitadas);
        hor->setEnabled(f.horariaHabilitada);
        potencia->setReadOnly(f.potenciaBloqueada);
        precio->setReadOnly(f.precioBloqueado);
        for (auto* r : recargos)
            r->setReadOnly(f.recargosBloqueados);
    });
    Pie(w, v, [&f] { return SiguienteEcono(f); }, [&f] { return CancelaEcono(f); });
    return w;
}

FormaPagina* Mat(QWidget* padre) {
    auto& f = paginas().matKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    auto* columnas = new QHBoxLayout;
    v->addLayout(columnas);
    auto* marco = new QGroupBox(w);
    auto* lm = new QVBoxLayout(marco);
    columnas->addWidget(marco);
    for (int k = 1; k <= 8; ++k) {
        // Materials are numbered from 1 for the handler and from 0 in the array. A tick box action
        // returns nothing, so when the handler answers Cancela the page is ended by passing that
        // answer through Haz.
        auto* c = w->Marca(f.material[static_cast<std::size_t>(k - 1)], [w, &f, k](bool) {
            if (MarcaMaterial(f, k) == Paso::Cancela) w->Haz([] { return Paso::Cancela; });
        });
        lm->addWidget(c);
    }
    lm->addStretch();
    auto* der = new QVBoxLayout;
    columnas->addLayout(der);
    auto* intervalos = new QGroupBox(w);
    der->addWidget(intervalos);
    auto* g = new QGridLayout(intervalos);
    Fila(w, g, 0, nullptr, "Dia. mí&n.  =", f.dmin);
    Fila(w, g, 1, nullptr, "Dia. má&x. =", f.dmax);
    // The same field is shown in two labels, beside the minimum and the maximum, so a change of
    // unit reaches both at the next copy.
    g->addWidget(w->Texto(f.unidadDiametro), 0, 2);
    auto* um = w->Texto(f.unidadDiametro);
    g->addWidget(um, 1, 2);
    Fila(w, g, 2, nullptr, "&Pres. timbraje mín. =", f.pmin, "mca");
    Fila(w, g, 3, nullptr, "Pre&s. timbraje max. =", f.pmax, "mca");
    der->addWidget(w->Pulsa(f.restablecer, [&f] {
        RestableceMateriales(f);
        return Paso::Queda;
    }));
    der->addStretch();
    w->extras.push_back([=, &f] {
        marco->setTitle(QString::fromStdString(f.marco.texto));
        intervalos->setTitle(QString::fromStdString(f.intervalos.texto));
        intervalos->setVisible(f.intervalos.visible);
    });
    Pie(w, v, [&f] { return AceptaMat(f); }, [&f] { return CancelaMat(f); }, "Aceptar");
    return w;
}

} // namespace

FormaPagina* CreaPagina(Pagina p, QWidget* padre) {
    FormaPagina* w = nullptr;
    // A new Pagina value needs its case here: `w` starts as null and is used straight after the
    // switch.
    switch (p) {
    case Pagina::TitulKel: w = Titulo(padre); break;
    case Pagina::DatosKel: w = Datos(padre); break;
    case Pagina::ConfiKel: w = Confi(padre); break;
    case Pagina::DisenKel: w = Disen(padre); break;
    case Pagina::EconoKel: w = Econo(padre); break;
    case Pagina::MatKel: w = Mat(padre); break;
    }
    w->setObjectName(QString("Pagina%1").arg(static_cast<int>(p)));
    w->setModal(true);
    // The widgets are filled now because callers may look at the page without showing it.
    w->Refresca();
    return w;
}

namespace {

Salida MuestraModal(Pagina p) {
    FormaPagina* w = CreaPagina(p, principal);
    Centra(w);
    // The title page is activated once its window exists, and is copied again because CreaPagina
    // filled the widgets before that activation.
    if (p == Pagina::TitulKel) ActivaTitulo(paginas().titulKel), w->Refresca();
    w->exec();
    // The result is read before the window is deleted. It starts as Cancelar, so a page that
    // closes without setting it counts as cancelled.
    const Salida s = w->salida;
    delete w;
    return s;
}

// ------------------------------------------------------------ non-modal pages

} // namespace

FormaPagina* Notas(FormNotas& f, QWidget* padre) {
    auto* w = new FormaPagina(f, padre);
    w->setStyleSheet("QDialog { background: rgb(255, 255, 224); }");
    auto* v = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    v->addLayout(g);
    for (std::size_t i = 0; i < f.notas.size(); ++i) {
        auto* n = new QLabel(QString("%1)").arg(i + 1), w);
        QFont b = n->font();
        b.setBold(true);
        n->setFont(b);
        n->setAlignment(Qt::AlignTop);
        auto* t = w->Texto(f.notas[i], true);
        t->setMinimumWidth(460);
        g->addWidget(n, static_cast<int>(i), 0);
        g->addWidget(t, static_cast<int>(i), 1);
        // The number in front of a note is not bound to the struct, so it is hidden together with
        // its note here.
        w->extras.push_back([n, &f, i] { n->setVisible(f.notas[i].visible); });
    }
    if (f.limitaciones) v->addWidget(w->Texto(f.pregunta, true));
    auto* h = new QHBoxLayout;
    h->addStretch();
    // PulsaNota decides whether the window ends: true closes it, false leaves it open on whatever
    // the handler has changed in the struct.
    auto* paso = w->Pulsa(f.paso, [&f] { return PulsaNota(f) ? Paso::Sigue : Paso::Queda; });
    paso->setDefault(true);
    h->addWidget(paso);
    h->addWidget(w->Pulsa("Cancelar", [] { return Paso::Cancela; }));
    v->addLayout(h);
    return w;
}

namespace {

// Builds the window on first use, as a child of the introduction, and reuses it later. The struct
// is activated before it is copied, and a window already on screen is not centred again, so it
// stays where the user put it.
void MuestraNotas(QPointer<FormaPagina>& w, FormNotas& f) {
    if (!w) w = Notas(f, formExporKel);
    ActivaNotas(f);
    w->Refresca();
    if (!w->isVisible()) Centra(w);
    w->show();
    w->raise();
}

} // namespace

FormaPagina* Expor(QWidget* padre) {
    auto& f = paginas().exporKel;
    auto* w = new FormaPagina(f, padre);
    auto* v = new QVBoxLayout(w);
    QGroupBox* marco = nullptr;
    auto* g = Grupo(v, marco, {});
    auto* l4 = w->Texto(f.label4, true);
    auto* l5 = w->Texto(f.label5, true);
    l4->setMinimumWidth(420);
    g->addWidget(l4, 0, 0, 1, 2);
    g->addWidget(l5, 1, 0, 1, 2);
    g->addWidget(w->Pulsa("Ver &Limitaciones",
                          [] {
                              MuestraNotas(formLimiKel, paginas().limiKel);
                              return Paso::Queda;
                          }),
                 2, 0);
    g->addWidget(w->Pulsa("Ver &Objetivo",
                          [] {
                              MuestraNotas(formObjeKel, paginas().objeKel);
                              return Paso::Queda;
                          }),
                 2, 1);
    w->extras.push_back([marco, &f] { marco->setTitle(QString::fromStdString(f.marco.texto)); });
    Pie(
        w, v,
        [] {
            // The non-modal windows are put away before the run starts. The notes windows may
            // never have been opened, hence the tests. Queda is returned because the introduction
            // is already hidden and is kept for the next run.
            if (formObjeKel) formObjeKel->hide();
            if (formLimiKel) formLimiKel->hide();
            if (formExporKel) formExporKel->hide();
            Recorre();
            return Paso::Queda;
        },
        [] {
            CancelaExporKel();
            return Paso::Cancela;
        },
        " Siguiente >");
    return w;
}

namespace {

void OcultaPaginas() {
    for (auto* w : {formExporKel.data(), formLimiKel.data(), formObjeKel.data()})
        if (w) w->hide();
}

} // namespace

// Starts as a function that does nothing rather than an empty std::function, which would throw
// when called.
std::function<void()> LlamaSelectiva = [] {};

// InstalaDialogos must come first, since the materials hook is then wrapped. The wrapper keeps a
// copy of the previous hook; calling through the hook itself would make it call itself without
// end. The export mode is read at each call, not at installation. The last two hooks are assigned
// after InstalaPaginas, so these windows are the ones that remain in use.
void InstalaVentanasAsistente(QWidget* padre) {
    principal = padre;
    InstalaDialogos(padre);
    // In Vandrel mode the materials database proposed is the working Tuberias.mdb.
    GanchosAsistente().DialogoMateriales = [elige = GanchosAsistente().DialogoMateriales](
                                               const std::string& titulo, const std::string& carpeta) {
        if (dimensionado().ModoExportacion == 0) return elige(titulo, carpeta);
        return elige(titulo, catalogos::RutaTrabajo(catalogos::kTuberias).string());
    };
    InstalaPaginas();
    GanchosAsistente().OcultaPaginas = OcultaPaginas;
    GanchosPaginas().Modal = MuestraModal;
}

void Predimensionado(QWidget* padre, std::function<bool()> valoresEnElementos) {
    InstalaVentanasAsistente(padre);
    // An empty function leaves the hook as it was.
    if (valoresEnElementos) GanchosAsistente().ValoresEnElementos = std::move(valoresEnElementos);
    auto& d = dimensionado();
    if (!PaginasCargadas()) {
        // The pages are loaded once; the mode chosen for this run stays.
        const auto modo = d.ModoExportacion;
        varsdi1::CargaAsistente();
        d.ModoExportacion = modo;
    }
    d.ExportacionAbortada = 0;
    // `padre` becomes the parent only when the window is first built; later runs reuse the same
    // one.
    if (!formExporKel) formExporKel = Expor(padre);
    // Activation changes the struct, so the copy into the widgets has to follow it, and centring
    // comes last because the texts affect the size.
    ActivaExporKel(paginas().exporKel);
    formExporKel->Refresca();
    Centra(formExporKel);
    formExporKel->show();
    formExporKel->raise();
    formExporKel->activateWindow();
}

} // namespace ombrex::asistente
