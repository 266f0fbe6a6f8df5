/*
 * Builds the browser's tool bar, slider and message box and ties them to the controller c_.
 * Buttons, text box, slider and timer call c_ through Haz, which then runs Muestra to copy the
 * controller's fields back into the widgets, so no slot updates a widget itself. An opener must
 * run first, since the constructor does not call Muestra. The controller is closed once, by
 * closeEvent or else by the destructor, with cerrado_ guarding against a second call.
 */
#include "CriticosForm.h"
#include "Ventanas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrex {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

CriticosForm::CriticosForm(QWidget* padre) : QWidget(padre, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Criticos");
    // Qt deletes the window after an accepted close, so a pointer kept elsewhere must be dropped
    // by then; AlCerrar is the place to do it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QToolBar(this);
    const QStyle* s = style();
    auto accion = [&](const char* clave, const char* ayuda, QStyle::StandardPixmap icono) {
        QAction* a = barra->addAction(s->standardIcon(icono), QString::fromUtf8(ayuda));
        a->setObjectName(clave);
        return a;
    };
    exportar = accion("exportar", "Exportar todo...", QStyle::SP_DialogSaveButton);
    tabla = accion("tabla", "Resultados", QStyle::SP_FileDialogDetailedView);
    evolucion = accion("evolucion", "Resultados en evolución", QStyle::SP_FileDialogListView);
    play = accion("play", "Continuo", QStyle::SP_MediaPlay);
    pausa = accion("pausa", "Pausa", QStyle::SP_MediaPause);
    stop = accion("stop", "Stop", QStyle::SP_MediaStop);
    alarmas = accion("alarmas", "Alarmas", QStyle::SP_MessageBoxWarning);
    auto boton = [&](const char* nombre, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setIcon(s->standardIcon(icono));
        barra->addWidget(b);
        return b;
    };
    Command1 = boton("Command1", QStyle::SP_MediaSkipBackward);
    Menos = boton("Menos", QStyle::SP_MediaSeekBackward);
    Text1 = new QLineEdit("1", this);
    Text1->setObjectName("Text1");
    Text1->setAlignment(Qt::AlignRight);
    Text1->setMaximumWidth(60);
    barra->addWidget(Text1);
    Mas = boton("Mas", QStyle::SP_MediaSeekForward);
    Command2 = boton("Command2", QStyle::SP_MediaSkipForward);
    v->addWidget(barra);
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setObjectName("Slider1");
    Slider1->setMinimum(1);
    v->addWidget(Slider1);
    Label1 = new QLabel("SOLO EXISTE ESTE CASO CRITICO", this);
    Label1->setVisible(false);
    v->addWidget(Label1);
    Mens = new QLabel(this);
    Mens->setObjectName("Mens");
    Mens->setFrameShape(QFrame::Box);
    Mens->setAlignment(Qt::AlignCenter);
    Mens->setWordWrap(true);
    Mens->setMinimumHeight(40);
    v->addWidget(Mens);
    Rel = new QTimer(this);
    Rel->setInterval(NavegadorEstados::IntervaloMs);

    connect(Command1, &QToolButton::clicked, this, [this] { Haz([this] { c_.Primero(); }); });
    connect(Command2, &QToolButton::clicked, this, [this] { Haz([this] { c_.Ultimo(); }); });
    connect(Menos, &QToolButton::clicked, this, [this] { Haz([this] { c_.Anterior(); }); });
    connect(Mas, &QToolButton::clicked, this, [this] { Haz([this] { c_.Siguiente(); }); });
    // textEdited fires for typing but not for setText, so Muestra can write the box without
    // loading a state again.
    connect(Text1, &QLineEdit::textEdited, this,
            [this](const QString& t) { Haz([&] { c_.EscribeTexto(t.toStdString()); }); });
    connect(Slider1, &QSlider::sliderMoved, this, [this](int x) { Haz([&] { c_.ArrastraDeslizador(x); }); });
    // A drag also arrives here as SliderMove and is left to sliderMoved and sliderReleased. For
    // the other actions Qt emits this signal before value() changes, hence the zero-delay call.
    connect(Slider1, &QSlider::actionTriggered, this, [this](int a) {
        // Page steps and arrow keys: the value once the action has moved it.
        if (a == QAbstractSlider::SliderMove) return;
        QTimer::singleShot(0, this, [this] { Haz([this] { c_.SueltaDeslizador(Slider1->value()); }); });
    });
    connect(Slider1, &QSlider::sliderReleased, this,
            [this] { Haz([this] { c_.SueltaDeslizador(Slider1->value()); }); });
    connect(play, &QAction::triggered, this, [this] { Haz([this] { c_.Play(); }); });
    connect(pausa, &QAction::triggered, this, [this] { Haz([this] { c_.Pausa(); }); });
    connect(stop, &QAction::triggered, this, [this] { Haz([this] { c_.Stop(); }); });
    connect(tabla, &QAction::triggered, this, [this] { Haz([this] { c_.Tabla(); }); });
    connect(evolucion, &QAction::triggered, this, [this] { Haz([this] { c_.Evolucion(); }); });
    connect(alarmas, &QAction::triggered, this, [this] { Haz([this] { c_.AlarmasVentana(); }); });
    connect(exportar, &QAction::triggered, this, [this] {
        const QString excel = "Fichero de Excel (*.xlsx)", textoFiltro = "Fichero de texto (*.txt)";
        const QString f = VENTANA::NombreGuardar(this, "Guardar resultados como", {}, excel + ";;" + textoFiltro,
                                                 nullptr, {});
        Haz([&] { c_.Exportar(f.toStdString(), true); });
    });
    // Ticks are skipped rather than the timer stopped, so the play goes on by itself once the
    // modal window closes.
    connect(Rel, &QTimer::timeout, this, [this] {
        // The play waits while a message or a modal window is up: the states
        // would go on under it, reloading the windows the user answers for.
        if (QApplication::activeModalWidget()) return;
        Haz([this] { c_.Tick(); });
    });
    resize(560, 130);
}

// Reached with cerrado_ still false when the window is destroyed without a close event, for
// instance along with its parent. The controller is then closed as if the map were closing, and
// AlCerrar is not called.
CriticosForm::~CriticosForm() {
    if (!cerrado_) {
        cerrado_ = true;
        c_.Cierra(true);
    }
}

void CriticosForm::AbreEvolucion(int estados) {
    setWindowTitle(QString::fromUtf8("Evolución temporal"));
    c_.AbreEvolucion(estados);
    Muestra();
    show();
}

void CriticosForm::AbreCasosCriticos(int casos) {
    setWindowTitle(QString::fromUtf8("Casos críticos"));
    c_.AbreCasosCriticos(casos);
    Muestra();
    show();
}

void CriticosForm::CierraConMapa() {
    // Set before close(), because closeEvent runs inside that call and passes the flag to the
    // controller.
    cerrandoMapa_ = true;
    close();
}

void CriticosForm::Oculta() {
    // Pausing through Haz lets Muestra stop Rel as well. hide() sends no close event, so the
    // controller stays open.
    if (c_.TemporizadorActivo) Haz([this] { c_.Pausa(); });
    hide();
}

void CriticosForm::RecargaEstado() {
    // Uses the number the controller holds, not what the box shows.
    Haz([this] { c_.EscribeTexto(c_.Text1); });
}

// The timer stops first so that no tick reaches a closed controller. cerrado_ is set before
// Cierra, so a close event arriving during that call does not close the controller twice. AlCerrar
// runs last, while the window still exists.
void CriticosForm::closeEvent(QCloseEvent* e) {
    Rel->stop();
    if (!cerrado_) {
        cerrado_ = true;
        c_.Cierra(cerrandoMapa_);
    }
    if (AlCerrar) AlCerrar();
    e->accept();
}

void CriticosForm::Muestra() {
    escribiendo_ = true;
    // setText moves the cursor to the end and drops the selection, so the box is left alone when
    // it already matches; otherwise editing in the middle of a number would be disturbed.
    if (Text1->text().toStdString() != c_.Text1) Text1->setText(Q(c_.Text1));
    // Signals are blocked because setValue emits sliderMoved while the handle is held down, which
    // would call the controller again. The maximum goes first since the slider clamps its value:
    // with an old maximum of 10, state 30 would end up at 10.
    Slider1->blockSignals(true);
    Slider1->setMaximum(c_.SliderMax);
    Slider1->setValue(c_.Slider);
    Slider1->blockSignals(false);
    Slider1->setEnabled(c_.SliderActivo && c_.ControlesActivos);
    Slider1->setVisible(c_.SliderVisible);
    Label1->setVisible(c_.Label1Visible);
    Mens->setText(Q(c_.Mens));
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Menos, Mas, Command2})
        w->setEnabled(c_.ControlesActivos);
    play->setEnabled(c_.ControlesActivos && c_.PlayActivo);
    pausa->setEnabled(c_.ControlesActivos && c_.PausaActivo);
    stop->setEnabled(c_.ControlesActivos && c_.StopActivo);
    exportar->setEnabled(c_.ControlesActivos && c_.ExportarActivo);
    evolucion->setEnabled(c_.ControlesActivos && c_.EvolucionActivo);
    tabla->setEnabled(c_.ControlesActivos && c_.TablaActivo);
    alarmas->setEnabled(c_.ControlesActivos && c_.AlarmasActivo);
    // The controller only sets a flag; the real timer follows it here. start() on a running timer
    // would begin the interval again, so each refresh would put off the next tick.
    if (c_.TemporizadorActivo && !Rel->isActive()) Rel->start();
    if (!c_.TemporizadorActivo && Rel->isActive()) Rel->stop();
    escribiendo_ = false;
}

} // namespace ombrex
