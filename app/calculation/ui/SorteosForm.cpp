/*
 * Builds three dialogs and moves values between their widgets and the core's data; the checks,
 * draws and files are left to Alarmas and sorteos. In the alarm window, Escribe fills the widgets
 * from the shared Formulario and Lee writes them back, so the two must be called in the right
 * direction or the newer values are lost. The chained-draw window reads the same Formulario when
 * it runs, to learn whether critical cases are kept. The random-draw window holds its own form f_,
 * changed by the scroll bar and shown again by its Escribe. File choosers and links to other
 * windows are std::function members, tested before each call.
 */
#include "SorteosForm.h"

#include "Calculo.h"
#include "ConfiguracionAlarmas.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "InterfazUsuario.h"
#include "ParametrosCalculo.h"
#include "Ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

namespace ombrex {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// The frame "Tipo de sorteo": by number or by flow, homogeneous or distinct probabilities.
QGroupBox* TipoSorteo(QWidget* padre, QComboBox*& numCau, QRadioButton*& proHo, QRadioButton*& proDi,
                      const char* homogeneas, const char* distintas) {
    // The three widgets go back through the reference parameters, so the caller's members are set
    // before it connects signals to them. Both radio buttons share the group box as parent, which
    // makes them exclude each other without a button group.
    auto* tipo = new QGroupBox("Tipo de sorteo", padre);
    auto* vt = new QVBoxLayout(tipo);
    numCau = new QComboBox(tipo);
    // The order matters: NoEnCaudal recognises "En caudal" by index 1 and goes back to index 0.
    numCau->addItems({QString::fromUtf8("En número"), "En caudal"});
    numCau->setCurrentIndex(0);
    proHo = new QRadioButton(QString::fromUtf8(homogeneas), tipo);
    proDi = new QRadioButton(QString::fromUtf8(distintas), tipo);
    proHo->setChecked(true);
    vt->addWidget(numCau);
    vt->addWidget(proHo);
    vt->addWidget(proDi);
    return tipo;
}

} // namespace

void NoEnCaudal(QComboBox* c, bool aviso) {
    // Going back to index 0 below emits currentIndexChanged again, and the forms connect that
    // signal to this function. The second call stops here because the index is then 0, so there is
    // one beep and one message.
    if (c->currentIndex() != 1) return;
    Ui().Pita();
    MsgBox("Opción no implementada", aviso ? Icono::Aviso : Icono::Informacion);
    c->setCurrentIndex(0);
}

// ---- Alarmas -------------------------------------------------------------------------

AlarmasForm::AlarmasForm(QWidget* padre) : QDialog(padre) {
    setWindowTitle("Alarmas");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* fuera = new QHBoxLayout(this);
    // A fixed border: the size its contents need, with the report part or without it.
    fuera->setSizeConstraint(QLayout::SetFixedSize);
    auto* izq = new QVBoxLayout;
    fuera->addLayout(izq);

    auto* barra = new QToolBar(this);
    QAction* abrir = barra->addAction("Abrir");
    abrir->setToolTip("Abrir archivo alarmas");
    QAction* guardar = barra->addAction("Guardar");
    guardar->setToolTip("Guardar Config. Alarmas");
    izq->addWidget(barra);

    // Captions and units are indexed by alarm number k, the same index that Al, Mini, Maxi and the
    // Formulario arrays use, and not by the row on screen.
    static const char* const captions[7] = {"&Módulo de Velocidad en conducciones",
                                            "Módulo de &Pérdida carga/ Long. en conducciones",
                                            "Módulo de Velocidad en &bombas",
                                            "Módulo de V&elocidad en válvulas",
                                            "Presión en &nodos",
                                            "Módulo de &Caudal en nodos",
                                            "Módulo de Velocidad  en los elementos de goteo"};
    static const char* const unidades[7] = {"m / s", "", "m / s", "m / s", "m c a", "m3 / s", "m / s"};
    // Maps a screen row to its alarm number. Row 4 shows alarm 6, the drip elements, so that the
    // velocities stay together; rows 5 and 6 then show alarms 4 and 5. Reordering the rows means
    // changing this table alone, since the stored indices stay as they are.
    static const int orden[7] = {0, 1, 2, 3, 6, 4, 5};
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QString::fromUtf8("Mínimo"), this), 0, 1);
    g->addWidget(new QLabel(QString::fromUtf8("Máximo"), this), 0, 2);
    for (int fila = 0; fila < 7; ++fila) {
        const int k = orden[fila];
        Al[k] = new QCheckBox(QString::fromUtf8(captions[k]), this);
        Mini[k] = new QLineEdit(this);
        Maxi[k] = new QLineEdit(this);
        Mini[k]->setMaximumWidth(70);
        Maxi[k]->setMaximumWidth(70);
        g->addWidget(Al[k], fila + 1, 0);
        g->addWidget(Mini[k], fila + 1, 1);
        g->addWidget(Maxi[k], fila + 1, 2);
        g->addWidget(new QLabel(unidades[k], this), fila + 1, 3);
        // A red field loses its mark as soon as the user types in it. textEdited is not emitted by
        // setText, so Escribe leaves the marks alone.
        for (QLineEdit* e : {Mini[k], Maxi[k]})
            connect(e, &QLineEdit::textEdited, this, [e] { e->setStyleSheet({}); });
    }
    izq->addLayout(g);
    NivelesBalsas = new QCheckBox("Niveles en bal&sas", this);
    Desbordados = new QCheckBox("&Hidrantes desbordados", this);
    Cavitacion = new QCheckBox("Cavitacion de bombas", this);
    GuCaCri = new QCheckBox(QString::fromUtf8("&Guardar casos críticos"), this);
    auto* opciones = new QGridLayout;
    opciones->addWidget(NivelesBalsas, 0, 0);
    opciones->addWidget(Desbordados, 0, 1);
    opciones->addWidget(Cavitacion, 1, 0);
    opciones->addWidget(GuCaCri, 1, 1);
    izq->addLayout(opciones);
    // toggled is also emitted by setChecked, hence the test of escribiendo_. Without it, Escribe
    // changing the first check would run Lee, which would copy the old state of the other three
    // over the values still waiting to be shown.
    for (QCheckBox* c : {NivelesBalsas, Desbordados, Cavitacion, GuCaCri})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (escribiendo_) return;
            Lee();
            if (OpcionesCambiadas) OpcionesCambiadas();
        });

    Aceptar = new QPushButton("Aceptar", this);
    Cancelar = new QPushButton("Cancelar", this);
    Informe = new QPushButton("&Informe ---->", this);
    Aceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Aceptar);
    botones->addWidget(Cancelar);
    botones->addStretch();
    botones->addWidget(Informe);
    izq->addLayout(botones);

    informe_ = new QWidget(this);
    auto* der = new QVBoxLayout(informe_);
    Listado = new QPlainTextEdit(informe_);
    Listado->setReadOnly(true);
    Listado->setLineWrapMode(QPlainTextEdit::NoWrap);
    Listado->setMinimumWidth(300);
    GuardarInforme = new QPushButton("Guardar in&forme completo ...", informe_);
    der->addWidget(Listado);
    der->addWidget(GuardarInforme);
    fuera->addWidget(informe_);
    informe_->hide();

    // The button works as a switch, asking for the opposite of what the report part shows now.
    connect(Informe, &QPushButton::clicked, this, [this] { MuestraInforme(!informe_->isVisible()); });
    connect(GuardarInforme, &QPushButton::clicked, this, [this] {
        Ui().TextoEstado("Especificar un fichero de salida...");
        if (!PideFichero) return;
        const std::string ruta = PideFichero(true,
                                             "Ficheros informe de alarmas (*.ifa)|*.ifa|Ficheros de texto "
                                             "(*.txt)|*.txt|Todos los ficheros (*.*)|*.*|",
                                             "Guardar informe de alarmas");
        if (ruta.empty()) return;
        Ui().TextoEstado("Guardando resultados...");
        Alarmas::GuardaInforme(ruta);
    });
    // A failed check leaves the window open with the fault marked and the bands untouched. hide
    // also ends the exec loop when Muestra opened the window modally, and it does not emit
    // rejected, so the cancel path below is not run.
    connect(Aceptar, &QPushButton::clicked, this, [this] {
        if (!Comprueba()) return;
        auto& e = Alarmas::EstadoAlarm();
        Alarmas::CopiaBandasAlarma(e.Configuracion, BandasAlarma());
        hide();
    });
    // Puts back the snapshot taken by showEvent. The report text travels inside copia_, but
    // Escribe does not cover the report box, so it is set apart. Escribe also silences the option
    // checks, which is why OpcionesCambiadas has to be called by hand to bring its listener back
    // in step.
    connect(Cancelar, &QPushButton::clicked, this, [this] {
        Alarmas::EstadoAlarm().Formulario = copia_;
        EstadoCalc().InformeAlarmas = informeCopia_;
        Escribe();
        Listado->setPlainText(Q(copia_.Listado));
        if (OpcionesCambiadas) OpcionesCambiadas();
        hide();
    });
    // Escape and the title bar's close button end in rejected, so they restore the snapshot just
    // as the button does.
    connect(this, &QDialog::rejected, this, [this] { Cancelar->click(); });
    connect(abrir, &QAction::triggered, this, [this] {
        if (!PideFichero) return;
        const std::string ruta = PideFichero(false, "Ficheros de alarmas (*.alm)|*.alm", "Abrir");
        if (ruta.empty()) return;
        // If the file cannot be read, the widgets keep what they show. After a good read, Escribe
        // works in silence and the change of options is announced here.
        if (Alarmas::LeeConfiguracionAlarmas(ruta)) {
            Escribe();
            if (OpcionesCambiadas) OpcionesCambiadas();
        }
    });
    connect(guardar, &QAction::triggered, this, [this] {
        // The rows are read and checked before a name is asked for, so a faulty form does not
        // reach the file.
        if (!Comprueba()) return;
        if (!PideFichero) return;
        const std::string ruta = PideFichero(true, "Ficheros de alarmas (*.alm)|*.alm", "Guardar");
        if (!ruta.empty()) Alarmas::GuardaConfiguracionAlarmas(ruta);
    });
    Escribe();
}

void AlarmasForm::showEvent(QShowEvent* e) {
    // The snapshot that "Cancelar" puts back, taken at every showing.
    Lee();
    // Lee has just brought Formulario level with the widgets, so the copy matches what the user
    // sees. It includes the report text, so lines added while the window is open also go away on
    // cancelling.
    copia_ = Alarmas::EstadoAlarm().Formulario;
    informeCopia_ = EstadoCalc().InformeAlarmas;
    QDialog::showEvent(e);
    Aceptar->setFocus();
    // Red marks left by a failed check in an earlier showing are cleared, since cancelling
    // restores the texts but not the styles.
    for (int k = 0; k < 7; ++k) {
        Mini[k]->setStyleSheet({});
        Maxi[k]->setStyleSheet({});
    }
}

// Escribe must come before the window is shown: showEvent reads the widgets back into Formulario,
// and stale widgets would overwrite it. With modal set, the call returns once the window is
// hidden; otherwise it returns at once.
void AlarmasForm::Muestra(bool modal) {
    Escribe();
    VENTANA::CentraVentana(this);
    if (modal) {
        exec();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void AlarmasForm::MuestraInforme(bool si) {
    informe_->setVisible(si);
    adjustSize();
}

void AlarmasForm::Escribe() {
    // Raised for the whole fill so that the toggled handlers of the option checks do nothing until
    // every widget holds its new value.
    escribiendo_ = true;
    const auto& f = Alarmas::EstadoAlarm().Formulario;
    for (int k = 0; k < 7; ++k) {
        Al[k]->setChecked(f.Al[k]);
        Mini[k]->setText(Q(f.Mini[k]));
        Maxi[k]->setText(Q(f.Maxi[k]));
    }
    NivelesBalsas->setChecked(f.NivelesBalsas);
    Desbordados->setChecked(f.Desbordados);
    Cavitacion->setChecked(f.Cavitacion);
    GuCaCri->setChecked(f.GuardarCasosCriticos);
    escribiendo_ = false;
}

void AlarmasForm::Lee() {
    // Texts are stored as typed, with no check or conversion; that is left to Comprueba. The
    // report text in Formulario is not touched.
    auto& f = Alarmas::EstadoAlarm().Formulario;
    for (int k = 0; k < 7; ++k) {
        f.Al[k] = Al[k]->isChecked();
        f.Mini[k] = S(Mini[k]->text());
        f.Maxi[k] = S(Maxi[k]->text());
    }
    f.NivelesBalsas = NivelesBalsas->isChecked();
    f.Desbordados = Desbordados->isChecked();
    f.Cavitacion = Cavitacion->isChecked();
    f.GuardarCasosCriticos = GuCaCri->isChecked();
}

bool AlarmasForm::Comprueba() {
    // The check works on Formulario, so the widgets must be read first. On failure campo comes
    // back with the code that Marca decodes; its starting value of -100 means that no field is to
    // be marked.
    Lee();
    auto& e = Alarmas::EstadoAlarm();
    int campo = -100;
    if (Alarmas::CompruebaAlarmas(e.Formulario, e.Configuracion, &campo)) return true;
    Marca(campo);
    return false;
}

void AlarmasForm::Marca(int campo) {
    const QString rojo = "color: red";
    // From 0 up, the code names one field: even for a minimum, odd for a maximum, with the row's
    // index as half of it. Code 6 gives Mini[3] and code 7 gives Maxi[3], since 7 / 2 is 3. With
    // seven alarms the codes must stay within 0 to 13.
    if (campo >= 0) {
        QLineEdit* e = campo % 2 == 0 ? Mini[campo / 2] : Maxi[campo / 2];
        e->setStyleSheet(rojo);
        e->setFocus();
    } else if (campo < 0 && campo != -100) {
        // A negative code marks both ends of one band. It is shifted by one because 0 already
        // means Mini[0]: -1 gives index 0 and -7 gives index 6.
        const int k = -campo - 1;
        Mini[k]->setStyleSheet(rojo);
        Maxi[k]->setStyleSheet(rojo);
    }
}

void AlarmasForm::AnadeListado(const std::string& linea) {
    auto& f = Alarmas::EstadoAlarm().Formulario;
    // Whether the list was already full has to be noted before the append, because the append may
    // itself replace the text with the full-list notice. Three cases follow: already full, the box
    // is left alone; just filled, the notice replaces the whole box; otherwise the new line alone
    // is inserted, without setting the long text again.
    const bool lleno = f.Listado == Alarmas::AvisoListadoLleno;
    Alarmas::AnadeAListado(f.Listado, linea);
    if (lleno) return;
    if (f.Listado == Alarmas::AvisoListadoLleno)
        Listado->setPlainText(Q(f.Listado));
    else {
        // The insertion goes in at the cursor, which the user may have moved by clicking in the
        // box, so it is first taken to the end.
        Listado->moveCursor(QTextCursor::End);
        Listado->insertPlainText(Q(linea));
    }
}

void AlarmasForm::VaciaListado() {
    // The stored text and the box are emptied together; AnadeListado relies on both holding the
    // same report.
    Alarmas::EstadoAlarm().Formulario.Listado.clear();
    Listado->clear();
}

// ---- Sorteos encadenados -----------------------------------------------------------

SorencaForm::SorencaForm(QWidget* padre) : QDialog(padre) {
    setWindowTitle("Sorteos encadenados");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    auto* v = new QVBoxLayout(this);
    // A fixed border, at the size its contents need.
    v->setSizeConstraint(QLayout::SetFixedSize);
    auto* barra = new QToolBar(this);
    QAction* abrir = barra->addAction("Abrir");
    abrir->setToolTip("Abrir sorteos encadenados");
    QAction* guardar = barra->addAction("Guardar");
    guardar->setToolTip("Guardar sorteos encadenados");
    QAction* alarmas = barra->addAction("Alarmas");
    alarmas->setToolTip("Configurar alarmas");
    v->addWidget(barra);

    v->addWidget(TipoSorteo(this, NumCau, ProHo, ProDi, "Prob. &homogéneas", "Prob. di&stintas"));

    auto* g = new QGridLayout;
    auto* l1 = new QLabel(QString::fromUtf8("&Número"), this);
    auto* l2 = new QLabel("&Porcentaje", this);
    t1 = new QLineEdit(this);
    t2 = new QLineEdit(this);
    l1->setBuddy(t1);
    l2->setBuddy(t2);
    anade = new QPushButton(QString::fromUtf8("Aña&dir"), this);
    Borra = new QPushButton("&Eliminar", this);
    // Both buttons start disabled: adding waits for a valid pair of texts in MirarSiAnado, and
    // deleting waits for a click on a row.
    anade->setEnabled(false);
    Borra->setEnabled(false);
    g->addWidget(l1, 0, 0);
    g->addWidget(t1, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(t2, 1, 1);
    g->addWidget(anade, 0, 2);
    g->addWidget(Borra, 1, 2);
    v->addLayout(g);
    List1 = new QListWidget(this);
    v->addWidget(List1);
    Check1 = new QCheckBox("&Recalcular", this);
    Check1->setChecked(Opciones().Recalcular);
    v->addWidget(Check1);
    La = new QLabel(" ", this);
    // The summary is one line: room for it with four-digit counts from the start,
    // so the window does not grow (or the line break) when a run ends.
    La->setWordWrap(false);
    La->setMinimumWidth(La->fontMetrics().horizontalAdvance(
                            QString::fromUtf8("Número de pases: 0000         Número de éxitos: 0000         "
                                              "Errores de cálculo: 0000")) +
                        8); // and the box the run draws around it
    v->addWidget(La);
    Emp = new QPushButton("Aceptar", this);
    Command1 = new QPushButton("Cancelar", this);
    CasCrit = new QPushButton(QString::fromUtf8("&Casos críticos"), this);
    CasCrit->setEnabled(false);
    CasCrit->hide(); // a flag of the run, never shown
    Emp->setDefault(true);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(Emp);
    b->addWidget(Command1);
    v->addLayout(b);

    connect(NumCau, &QComboBox::currentIndexChanged, this, [this] { NoEnCaudal(NumCau, true); });
    connect(t1, &QLineEdit::textEdited, this, [this] { MirarSiAnado(); });
    connect(t2, &QLineEdit::textEdited, this, [this] { MirarSiAnado(); });
    connect(anade, &QPushButton::clicked, this, [this] {
        sorteos::Serie s;
        // The texts are judged before they are cleared. Clearing does not emit textEdited, so
        // MirarSiAnado is not run and the button must be disabled here. Emp becomes the default
        // again at the end because MirarSiAnado had given that role to this button.
        const bool ok = sorteos::SerieValida(S(t1->text()), S(t2->text()), &s);
        anade->setEnabled(false);
        t1->clear();
        t2->clear();
        t1->setFocus();
        if (ok && sorteos::AnadeSerie(s)) Rellena();
        Emp->setDefault(true);
    });
    connect(List1, &QListWidget::itemClicked, this, [this] { Borra->setEnabled(List1->count() > 0); });
    connect(Borra, &QPushButton::clicked, this, [this] {
        // The row number serves as the index of the series, which holds because Rellena lists them
        // in their stored order. The refill drops the selection, so the button is disabled until
        // another row is clicked.
        sorteos::EliminaSerie(List1->currentRow());
        Rellena();
        Borra->setEnabled(false);
    });
    // clicked answers to the user alone, unlike toggled, so setting the check from code does not
    // run the menu action.
    connect(Check1, &QCheckBox::clicked, this, [] { MDIMain::recalcula_Click(); });
    connect(abrir, &QAction::triggered, this, [this] {
        if (!PideFichero) return;
        const std::string ruta = PideFichero(false, "Ficheros de sorteo (*.srt)|*.srt", "Abrir");
        if (!ruta.empty() && sorteos::AbreSeries(ruta)) Rellena();
    });
    connect(guardar, &QAction::triggered, this, [this] {
        // With no series there is nothing to save, and no file name is asked for.
        if (sorteos::Series().empty() || !PideFichero) return;
        const std::string ruta = PideFichero(true, "Ficheros de sorteo (*.srt)|*.srt", "Guardar");
        if (!ruta.empty()) sorteos::GuardaSeries(ruta);
    });
    connect(alarmas, &QAction::triggered, this, [this] {
        if (MuestraAlarmas) MuestraAlarmas();
    });
    connect(Emp, &QPushButton::clicked, this, [this] { Ejecuta(); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::hide);
    Rellena();
}

void SorencaForm::Rellena() {
    // The list is rebuilt whole after each change. Keep one row per series in the same order,
    // since deletion goes by row number.
    List1->clear();
    for (const auto& s : sorteos::Series())
        List1->addItem(Q(sorteos::LineaSerie(s)));
}

void SorencaForm::MirarSiAnado() {
    // Typing a new series drops the row chosen for deletion. Once both texts form a valid series,
    // Enter adds it instead of starting the run.
    Borra->setEnabled(false);
    List1->clearSelection();
    const bool ok = sorteos::SerieValida(S(t1->text()), S(t2->text()));
    anade->setEnabled(ok);
    if (ok) anade->setDefault(true);
}

void SorencaForm::Ejecuta() {
    La->setFrameStyle(QFrame::Box);
    sorteos::OpcionesSerie o;
    // The choice between number and flow is not passed on, because NoEnCaudal keeps the combo at
    // "En número".
    o.Homogeneas = ProHo->isChecked();
    o.GuardarCasosCriticos = Alarmas::EstadoAlarm().Formulario.GuardarCasosCriticos;
    const sorteos::ResultadoSerie r = sorteos::EjecutaSeries(sorteos::Series(), o);
    // A run that did not finish leaves the previous summary in place and, by the tests below, the
    // window open.
    if (r.Terminada) La->setText(Q(r.Resumen));
    CasCrit->setEnabled(r.CasosCriticos);
    La->setFrameStyle(QFrame::NoFrame);
    // The window goes once a run gave its results; with every pass failed it stays.
    if (r.Terminada && estado().ModoResultados != 0) hide();
    // A finished run with ModoCalculo at 0 closes the window too, whatever ModoResultados says.
    // Hiding it a second time does nothing.
    if (r.Terminada && estado().ModoCalculo == 0) hide();
}

// ---- Sorteos aleatorios ------------------------------------------------------------

SorteoForm::SorteoForm(QWidget* padre) : QDialog(padre) {
    setWindowTitle("Sorteos aleatorios");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* g = new QGridLayout(this);
    // A fixed border, at the size its contents need.
    g->setSizeConstraint(QLayout::SetFixedSize);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    g->addWidget(Label2, 0, 0, 1, 2);
    g->addWidget(Label3, 1, 0, 1, 2);
    g->addWidget(Label4, 2, 0, 1, 2);
    auto* la = new QLabel("Porcentaje de hidrantes abiertos:", this);
    Label1 = new QLabel(this);
    g->addWidget(la, 3, 0);
    g->addWidget(Label1, 3, 1);
    cant = new QScrollBar(Qt::Vertical, this);
    // A vertical bar has its minimum at the top, so -100 is the upper end and 0 the lower, and
    // moving up makes the value more negative.
    cant->setRange(-100, 0);
    cant->setMinimumHeight(110);
    // Reached with Tab and moved with the arrow keys, as with the mouse.
    cant->setFocusPolicy(Qt::StrongFocus);
    Label5 = new QLabel(this);
    auto* fila = new QHBoxLayout;
    fila->addWidget(cant);
    fila->addWidget(Label5, 1);
    g->addLayout(fila, 4, 0, 1, 2);
    g->addWidget(
        TipoSorteo(this, NumCau, ProHo, ProDi, "Probabilidades &homogéneas", "Probabilidades &distintas"), 5,
        0, 1, 2);
    encadena = new QPushButton("Encadenados", this);
    Command2 = new QPushButton("Aceptar", this);
    Command1 = new QPushButton("Cancelar", this);
    Command3 = new QPushButton("&Aplicar", this);
    Command2->setDefault(true);
    auto* b = new QHBoxLayout;
    b->addWidget(encadena);
    b->addStretch();
    b->addWidget(Command3);
    b->addWidget(Command2);
    b->addWidget(Command1);
    g->addLayout(b, 6, 0, 1, 2);
    // Tab goes as the window reads: the bar, the frame, then the buttons left to right.
    QWidget* orden[] = {cant, NumCau, ProHo, ProDi, encadena, Command3, Command2, Command1};
    // Links each widget to the one before it, hence the start at 1; a new control needs just its
    // place in the array.
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    connect(NumCau, &QComboBox::currentIndexChanged, this, [this] { NoEnCaudal(NumCau, false); });
    // CambiaBarra updates f_ from the new position, then Escribe shows every label again from f_,
    // so the texts follow the bar while it moves.
    connect(cant, &QScrollBar::valueChanged, this, [this](int v) {
        sorteos::CambiaBarra(f_, v);
        Escribe();
    });
    connect(Command3, &QPushButton::clicked, this, [this] {
        sorteos::Aplicar(sorteos::Porcentaje(f_), ProHo->isChecked());
        // Up again for the next draw, with the keyboard: the redraw and the
        // calculation leave the main window active.
        show();
        raise();
        activateWindow();
    });
    // No draw is made here; that is the job of "Aplicar". This closes the results and redraws the
    // map through the hooks.
    connect(Command2, &QPushButton::clicked, this, [this] {
        hide();
        LlamaGancho(sorteos::Enlaces().CierraResultados);
        LlamaGancho(Ganchos().DibujaMapa);
    });
    // Hides the window without undoing draws already applied.
    connect(Command1, &QPushButton::clicked, this, &QDialog::hide);
    connect(encadena, &QPushButton::clicked, this, [this] {
        hide();
        if (AbreEncadenados) AbreEncadenados();
    });
}

void SorteoForm::Escribe() {
    Label1->setText(Q(f_.Label1));
    Label2->setText(Q(f_.Label2));
    Label3->setText(Q(f_.Label3));
    Label4->setText(Q(f_.Label4));
    // The window's line break pairs are one break on screen.
    QString l5 = Q(f_.Label5);
    l5.replace("\n\r", "\n");
    Label5->setText(l5);
    // Setting the bar would emit valueChanged and bring control back here through CambiaBarra. The
    // blocker lasts until the function returns.
    const QSignalBlocker bloqueo(cant);
    cant->setValue(f_.cant);
}

void SorteoForm::Abre() {
    // f_ is filled anew from the network at each opening, so the counters match its present state.
    // The constructor leaves the labels empty, so Escribe has to run before the window is shown.
    sorteos::LlenaFormulario(red(), f_);
    Escribe();
    VENTANA::CentraVentana(this);
    show();
    raise();
    activateWindow();
    Command2->setFocus();
}

} // namespace ombrex
