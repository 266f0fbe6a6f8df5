#include "VentanaLeyenda.h"

#include "Encima.h"
#include "Enganches.h"
#include "EstadosGuardados.h"
#include "InterfazUsuario.h"
#include "RangosRed.h"
#include "Sorteos.h"
#include "KORBA.h"
#include "TablasResultados.h"
#include "VentanaMapa.h"
#include "VentanaResultados.h"
#include "Ventanas.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace ombrex::Resuls {

namespace {

QPointer<QWidget>& PrincipalLeyenda() {
    static QPointer<QWidget> p;
    return p;
}

// The main window's "Leyenda" entry, enabled or not; nothing without a main window.
std::function<void(bool)>& MenuLeyendaPrincipal() {
    static std::function<void(bool)> f;
    return f;
}

QPointer<mapa::VentanaMapa>& MapaLeyenda() {
    static QPointer<mapa::VentanaMapa> m;
    return m;
}

QColor AQColor(leyenda::ColorRGB c) {
    return QColor(leyenda::Rojo(c), leyenda::Verde(c), leyenda::Azul(c));
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A remembered window's place, read and put back in the same terms: the
// corner of its inside, which does not depend on the frame the window
// manager draws around it (unknown while the window is off the screen). A
// hidden window answers with the place it had when it left the screen: the
// window manager may move a window it lets go of.
QPoint Lugar(const QWidget* w) {
    const QVariant guardado = w->property("lugar");
    if (w->isVisible() || !guardado.isValid()) return w->geometry().topLeft();
    return guardado.toPoint();
}

void PonLugar(QWidget* w, int x, int y) {
    w->setGeometry(QRect(QPoint(x, y), w->size()));
    w->setProperty("lugar", QPoint(x, y));
}

// Called before a shown window is hidden.
void AnotaLugar(QWidget* w) {
    w->setProperty("lugar", w->geometry().topLeft());
}

constexpr Qt::WindowFlags Herramienta = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                        Qt::CustomizeWindowHint;
// A floating legend's inside.
constexpr QSize TamanoFlotante(74, 287);

} // namespace

// ---- Colour boxes -------------------------------------------------------------

CajaColor::CajaColor(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setFixedSize(57, 17);
}

void CajaColor::PonColor(leyenda::ColorRGB c) {
    color_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, AQColor(c));
    setPalette(p);
}

std::function<std::optional<leyenda::ColorRGB>(leyenda::ColorRGB, QWidget*)>& CajaColor::PideColor() {
    static std::function<std::optional<leyenda::ColorRGB>(leyenda::ColorRGB, QWidget*)> f =
        [](leyenda::ColorRGB c, QWidget* w) -> std::optional<leyenda::ColorRGB> {
        const QColor q = QColorDialog::getColor(AQColor(c), w);
        if (!q.isValid()) return std::nullopt;
        return leyenda::RGB(q.red(), q.green(), q.blue());
    };
    return f;
}

void CajaColor::mouseDoubleClickEvent(QMouseEvent*) {
    if (!isEnabled()) return;
    // A cancelled dialog keeps the colour.
    if (const auto c = PideColor()(color_, this)) {
        PonColor(*c);
        emit Cambiado();
    }
    if (PrincipalLeyenda()) PrincipalLeyenda()->activateWindow();
}

// ---- The dialog ---------------------------------------------------------------

namespace {

// What the dialog's handlers ask of the other windows.
leyenda::AccionesLeyenda AccionesDialogo() {
    leyenda::AccionesLeyenda a;
    a.DibujaMapa = [] { LlamaGancho(Ganchos().DibujaMapa); };
    a.RefrescaLeyendaNodos = [] {
        if (LeyendaNodos()->isVisible()) LeyendaNodos()->Actualiza();
    };
    a.RefrescaLeyendaElementos = [] {
        if (LeyendaElementos()->isVisible()) LeyendaElementos()->Actualiza();
    };
    a.MuestraLeyendaNodos = [] {
        if (KORBA::VentanasKorba().MuestraLeyendaNodos) KORBA::VentanasKorba().MuestraLeyendaNodos();
    };
    a.MuestraLeyendaElementos = [] {
        if (KORBA::VentanasKorba().MuestraLeyendaElementos) KORBA::VentanasKorba().MuestraLeyendaElementos();
    };
    a.ResultadosVisible = [] { return Resultados()->isVisible(); };
    a.HabilitaMenuLeyenda = [](bool si) {
        if (MenuLeyendaPrincipal()) MenuLeyendaPrincipal()(si);
    };
    a.LlenaTablasSorteo = [] {
        LlenaTablasSorteo();
        Resultados()->Recarga();
    };
    return a;
}

} // namespace

DialogoLeyenda::DialogoLeyenda(QWidget* parent)
    : QDialog(parent, Herramienta),
      control_(leyenda::FormularioColores(), leyenda::Leyenda(), red(), estado(), AccionesDialogo()) {
    setWindowTitle("Código de colores");
    auto* raiz = new QVBoxLayout(this);
    auto* lados = new QHBoxLayout;
    raiz->addLayout(lados);
    for (int e = 0; e < 2; ++e) {
        const bool el = e == 1;
        auto* marco = new QGroupBox(el ? "Elementos" : "Nodos", this);
        auto* g = new QVBoxLayout(marco);
        lista_[e] = new QComboBox(marco);
        lista_[e]->setMinimumWidth(110);
        g->addWidget(lista_[e]);
        auto_[e] = new QRadioButton("Auto", marco);
        manual_[e] = new QRadioButton("Manual", marco);
        auto* grupo = new QButtonGroup(marco);
        grupo->addButton(auto_[e]);
        grupo->addButton(manual_[e]);
        g->addWidget(auto_[e]);
        g->addWidget(manual_[e]);
        for (int i = 0; i < 6; ++i) {
            auto* c = new QLineEdit(marco);
            c->setFixedWidth(70);
            cajas_[e][static_cast<std::size_t>(i)] = c;
            g->addWidget(c, 0, Qt::AlignHCenter);
            connect(c, &QLineEdit::textEdited, this, [this, el, i, c](const QString& t) {
                control_.CambiaCaja(el, i, t.toStdString());
                c->setStyleSheet({});
            });
            if (i == 5) break;
            auto* k = new CajaColor(marco);
            colores_[e][static_cast<std::size_t>(i)] = k;
            g->addWidget(k, 0, Qt::AlignHCenter);
            connect(k, &CajaColor::Cambiado, this, [el, i, k] {
                auto& f = leyenda::FormularioColores();
                (el ? f.ColoresElementos : f.ColoresNodos)[static_cast<std::size_t>(i)] = k->Color();
            });
        }
        mostrar_[e] = new QPushButton(el ? "Mo&strar" : "M&ostrar", marco);
        g->addWidget(mostrar_[e]);
        lados->addWidget(marco);

        connect(lista_[e], &QComboBox::activated, this, [this, el](int i) {
            auto& f = leyenda::FormularioColores();
            (el ? f.VariableElementos : f.VariableNodos) = static_cast<std::int16_t>(i);
            if (el)
                control_.CambiaVariableElementos(i);
            else
                control_.CambiaVariableNodos(i);
            Muestra();
        });
        connect(auto_[e], &QRadioButton::clicked, this, [this, el] {
            if (el)
                control_.AutoElementos();
            else
                control_.AutoNodos();
            Muestra();
        });
        connect(manual_[e], &QRadioButton::clicked, this, [this, el] {
            if (el)
                control_.ManualElementos();
            else
                control_.ManualNodos();
            Muestra();
        });
        connect(mostrar_[e], &QPushButton::clicked, this, [this, el] {
            if (el)
                control_.MostrarElementos();
            else
                control_.MostrarNodos();
            Muestra();
        });
    }
    auto* est = new QHBoxLayout;
    const char* nombres[] = {"&Max", "M&ed", "Mi&n"};
    auto* grupoEst = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        estad_[static_cast<std::size_t>(i)] = new QRadioButton(nombres[i], this);
        grupoEst->addButton(estad_[static_cast<std::size_t>(i)]);
        est->addWidget(estad_[static_cast<std::size_t>(i)]);
        connect(estad_[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            control_.CambiaEstadistica(i);
            Muestra();
        });
    }
    raiz->addLayout(est);
    auto* botones = new QHBoxLayout;
    aceptar_ = new QPushButton("Aceptar", this);
    aceptar_->setDefault(true);
    auto* cancelar = new QPushButton("Cancelar", this);
    botones->addWidget(aceptar_);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);
    connect(aceptar_, &QPushButton::clicked, this, [this] {
        control_.Aceptar();
        Muestra();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { Cancela(); });
    setFixedSize(sizeHint());
}

void DialogoLeyenda::setVisible(bool visible) {
    if (visible && !isVisible()) EncimaEnPrimeraMuestra(this);
    if (!visible && isVisible()) AnotaLugar(this);
    // The window manager would hand the keyboard to the dialog's owner, the
    // main window, also when the user came from "Resultados".
    const bool conTeclado = !visible && isVisible() && isActiveWindow();
    QDialog::setVisible(visible);
    if (conTeclado && vuelta_ && vuelta_->isVisible()) {
        vuelta_->raise();
        vuelta_->activateWindow();
    }
}

void DialogoLeyenda::Carga() {
    control_.Carga();
    const auto& p = leyenda::Leyenda().PosicionVentanasLeyenda;
    if (leyenda::PosicionesGuardadas(p)) {
        PonLugar(this, p.LeftLeyenda, p.TopLeyenda);
        PonLugar(LeyendaNodos(), p.LeftLeyendaNodos, p.TopLeyendaNodos);
        PonLugar(LeyendaElementos(), p.LeftLeyendaElementos, p.TopLeyendaElementos);
        LeyendaNodos()->setProperty("colocada", true);
        LeyendaElementos()->setProperty("colocada", true);
    } else {
        // No remembered place: on the screen, as every secondary window.
        VENTANA::CentraVentana(this);
    }
    Muestra();
}

void DialogoLeyenda::Muestra() {
    const leyenda::FormularioLeyenda& f = leyenda::FormularioColores();
    for (int e = 0; e < 2; ++e) {
        const bool el = e == 1;
        {
            QSignalBlocker b(lista_[e]);
            lista_[e]->clear();
            for (const std::string& t : el ? control_.EntradasElementos() : control_.EntradasNodos())
                lista_[e]->addItem(Q(t));
            lista_[e]->setCurrentIndex(el ? f.VariableElementos : f.VariableNodos);
        }
        const bool automatico = el ? f.ElementosAuto : f.NodosAuto;
        auto_[e]->setChecked(automatico);
        manual_[e]->setChecked(!automatico);
        const auto& limites = el ? f.LimitesElementos : f.LimitesNodos;
        const auto& colores = el ? f.ColoresElementos : f.ColoresNodos;
        for (std::size_t i = 0; i < 6; ++i) {
            QLineEdit* c = cajas_[e][i];
            if (c->text() != Q(limites[i].Texto)) c->setText(Q(limites[i].Texto));
            c->setReadOnly(automatico);
            QPalette p = c->palette();
            p.setColor(QPalette::Base, automatico ? QColor(192, 192, 192) : QColor(Qt::white));
            c->setPalette(p);
        }
        for (std::size_t k = 0; k < 5; ++k) {
            colores_[e][k]->PonColor(colores[k]);
            colores_[e][k]->setEnabled(!automatico);
            colores_[e][k]->setFrameShape(automatico ? QFrame::NoFrame : QFrame::Box);
        }
    }
    for (int i = 0; i < 3; ++i) {
        estad_[static_cast<std::size_t>(i)]->setEnabled(f.EstadisticasHabilitadas || estado().ModoCalculo == 1);
        estad_[static_cast<std::size_t>(i)]->setChecked(i == (f.Estadistica < 0 ? 1 : f.Estadistica));
    }
    MarcaErronea();
}

void DialogoLeyenda::MarcaErronea() {
    const auto& e = control_.Erronea();
    if (!e) return;
    QLineEdit* c = cajas_[e->Elementos][static_cast<std::size_t>(e->Indice)];
    c->setStyleSheet("color: red");
    c->setFocus();
}

void DialogoLeyenda::Descarga() {
    auto& p = leyenda::Leyenda().PosicionVentanasLeyenda;
    const QPoint d = Lugar(this), n = Lugar(LeyendaNodos()), e = Lugar(LeyendaElementos());
    p.LeftLeyenda = d.x();
    p.TopLeyenda = d.y();
    p.LeftLeyendaNodos = n.x();
    p.TopLeyendaNodos = n.y();
    p.LeftLeyendaElementos = e.x();
    p.TopLeyendaElementos = e.y();
    if (leyenda::Leyenda().LeyendaCargada) control_.Descarga();
}

void DialogoLeyenda::Cancela() {
    if (!control_.Cancelar()) return;
    Descarga();
    hide();
}

void DialogoLeyenda::keyPressEvent(QKeyEvent* e) {
    // Escape is the key of "Cancelar": it does what the button does, and so
    // nothing while there are no results (the close box still closes).
    if (e->matches(QKeySequence::Cancel)) {
        Cancela();
        return;
    }
    QDialog::keyPressEvent(e);
}

void DialogoLeyenda::closeEvent(QCloseEvent* e) {
    Descarga();
    QDialog::closeEvent(e);
}

void DialogoLeyenda::showEvent(QShowEvent* e) {
    control_.PonVisible(true);
    QDialog::showEvent(e);
}

void DialogoLeyenda::hideEvent(QHideEvent* e) {
    control_.PonVisible(false);
    QDialog::hideEvent(e);
}

// ---- Floating legends -----------------------------------------------------------

LeyendaFlotante::LeyendaFlotante(bool elementos, QWidget* parent)
    : QWidget(parent, Herramienta), elementos_(elementos) {
    setWindowTitle(elementos ? "Elementos" : "Nodos");
    // Shown again by every redraw with results (a chained series' last pass
    // among them): the window manager must not hand it the keyboard, which
    // stays where the user works (Alt+F on the main window).
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(TamanoFlotante);
    titulo_ = new QLabel(this);
    titulo_->setGeometry(0, 0, 74, 34);
    titulo_->setAlignment(Qt::AlignCenter);
    QFont fuente = font();
    fuente.setPointSizeF(fuente.pointSizeF() * 0.85);
    titulo_->setFont(fuente);
    const int alturas[] = {35, 75, 115, 155, 195, 235};
    for (std::size_t i = 0; i < 6; ++i) {
        textos_[i] = new QLabel(this);
        textos_[i]->setGeometry(4, alturas[i], 66, 17);
        textos_[i]->setAlignment(Qt::AlignCenter);
        textos_[i]->setFont(fuente);
    }
    if (!elementos) {
        // Every move over the window reaches it, the labels' included.
        setMouseTracking(true);
        titulo_->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QLabel* t : textos_)
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void LeyendaFlotante::setVisible(bool visible) {
    if (visible && !isVisible()) EncimaEnPrimeraMuestra(this);
    if (!visible && isVisible()) AnotaLugar(this);
    QWidget::setVisible(visible);
}

void LeyendaFlotante::mouseMoveEvent(QMouseEvent* e) {
    QWidget::mouseMoveEvent(e);
    mapa::VentanaMapa* m = MapaLeyenda();
    if (elementos_ || !m) return;
    const QPointF p = m->AMapa(m->Lienzo()->mapFromGlobal(frameGeometry().topLeft()));
    Ui().TextoEstado(leyenda::TextoPosicionLeyenda(static_cast<float>(p.x()), static_cast<float>(p.y())));
}

void LeyendaFlotante::Actualiza() {
    const leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    // The boxes are read from the dialog's form; loading the dialog fills them.
    if (!l.LeyendaCargada && estado().ModoResultados == 1) Leyenda()->Carga();
    leyenda::ActualizaFlotante(c_, leyenda::FormularioColores(), elementos_,
                               elementos_ ? l.VariableLeyendaElementos : l.VariableLeyendaNodos,
                               estado().ModoCalculo);
    titulo_->setText(Q(c_.Titulo));
    for (std::size_t i = 0; i < 6; ++i)
        textos_[i]->setText(Q(c_.Textos[i]));
    update();
}

void LeyendaFlotante::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 5; ++k) {
        p.setBrush(AQColor(c_.Colores[static_cast<std::size_t>(k)]));
        p.setPen(Qt::black);
        const int y = 54 + 40 * k;
        if (elementos_)
            p.drawRoundedRect(QRectF(20, y + 4, 34, 13), 4, 4);
        else
            p.drawEllipse(QRectF(28, y, 18, 18));
    }
}

void LeyendaFlotante::CierraPorPrograma() {
    (elementos_ ? leyenda::Leyenda().CierreLeyendaElementosPorPrograma
                : leyenda::Leyenda().CierreLeyendaNodosPorPrograma) = true;
    if (isVisible())
        close();
    else
        // Already off the screen (a redraw without results hid it): it is
        // unloaded all the same, or its flag would show it on the next results.
        Descarga();
}

void LeyendaFlotante::OcultaPorPrograma() {
    if (!isVisible()) return;
    // Only hidden: its visible flag stays, so the next redraw in result
    // colours shows it again.
    (elementos_ ? leyenda::Leyenda().CierreLeyendaElementosPorPrograma
                : leyenda::Leyenda().CierreLeyendaNodosPorPrograma) = true;
    hide();
}

void LeyendaFlotante::Descarga() {
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    // Whoever closes it, it stays closed until shown again.
    (elementos_ ? l.CierreLeyendaElementosPorPrograma : l.CierreLeyendaNodosPorPrograma) = false;
    (elementos_ ? l.LeyendaElementosVisible : l.LeyendaNodosVisible) = false;
}

void LeyendaFlotante::closeEvent(QCloseEvent* e) {
    Descarga();
    QWidget::closeEvent(e);
}

// ---- The program's windows and their wiring ----------------------------------------

namespace {

// The windows as they are now; null once gone or before their first use.
QPointer<DialogoLeyenda>& DialogoActual() {
    static QPointer<DialogoLeyenda> d;
    return d;
}
QPointer<LeyendaFlotante>& FlotanteActual(bool elementos) {
    static QPointer<LeyendaFlotante> n, e;
    return elementos ? e : n;
}

} // namespace

DialogoLeyenda* Leyenda() {
    QPointer<DialogoLeyenda>& d = DialogoActual();
    if (!d) d = new DialogoLeyenda(PrincipalLeyenda());
    return d;
}

LeyendaFlotante* LeyendaNodos() {
    QPointer<LeyendaFlotante>& w = FlotanteActual(false);
    if (!w) w = new LeyendaFlotante(false, PrincipalLeyenda());
    return w;
}

LeyendaFlotante* LeyendaElementos() {
    QPointer<LeyendaFlotante>& w = FlotanteActual(true);
    if (!w) w = new LeyendaFlotante(true, PrincipalLeyenda());
    return w;
}

namespace {

void CierraLeyendaPorPrograma() {
    DialogoLeyenda* d = DialogoActual();
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    // With no dialog to unload, a flag the caller set would outlive this
    // call and make the user's next close keep the dialog coming back.
    if (!d || (!l.LeyendaCargada && !d->isVisible())) {
        l.CierreLeyendaPorPrograma = false;
        return;
    }
    l.CierreLeyendaPorPrograma = true;
    d->Descarga();
    d->hide();
}

} // namespace

void CierraLeyendasPorPrograma() {
    CierraLeyendaPorPrograma();
    for (bool elementos : {true, false})
        if (LeyendaFlotante* w = FlotanteActual(elementos)) w->CierraPorPrograma();
}

namespace {

QList<QPointer<QWidget>>& SobreLeyendas() {
    static QList<QPointer<QWidget>> w;
    return w;
}

// Those of them shown now, in the order they were named.
QList<QWidget*> SobreLeyendasVisibles() {
    QList<QPointer<QWidget>>& todas = SobreLeyendas();
    todas.removeIf([](const QPointer<QWidget>& w) { return !w; });
    QList<QWidget*> r;
    for (const QPointer<QWidget>& w : todas)
        if (w->isVisible()) r << w;
    return r;
}

// Where a legend first comes without a remembered place: beside the map's
// right edge, the element legend to the left of the node legend.
QPoint LugarInicialFlotante(bool elementos) {
    const QRect m = PrincipalLeyenda()->geometry();
    return {m.right() - (elementos ? 2 : 1) * (TamanoFlotante.width() + 24), m.top() + 140};
}

} // namespace

void PonVentanaSobreLeyendas(QWidget* w) {
    if (w && !SobreLeyendas().contains(w)) SobreLeyendas().append(w);
}

void ApartaDeLeyendas(QWidget* w) {
    if (!PrincipalLeyenda()) return;
    const QScreen* s = PrincipalLeyenda()->screen();
    if (!s) return;
    // The frames, as far as they are known: a window not framed yet takes
    // the frame of a legend that is, or else of the main window.
    QMargins marco;
    const auto margenes = [](const QWidget* v) {
        const QRect f = v->frameGeometry(), g = v->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    std::vector<QRect> leyendas;
    std::vector<bool> enmarcadas;
    for (bool elementos : {false, true}) {
        const LeyendaFlotante* l = FlotanteActual(elementos);
        const bool colocada = l && l->property("colocada").toBool();
        leyendas.push_back(colocada ? l->frameGeometry() : QRect(LugarInicialFlotante(elementos), TamanoFlotante));
        enmarcadas.push_back(colocada && l->isVisible());
        if (enmarcadas.back()) marco = margenes(l);
    }
    if (marco.isNull()) marco = margenes(PrincipalLeyenda());
    // The place a window is moved to is its frame's; the size is its inside's.
    for (std::size_t i = 0; i < leyendas.size(); ++i)
        if (!enmarcadas[i])
            leyendas[i].setSize(leyendas[i].size().grownBy(marco));
    const QSize tam = w->size().expandedTo(w->minimumSizeHint()).grownBy(marco);
    QRect r(w->pos(), tam);
    constexpr int separacion = 6;
    const auto choca = [&](const QRect& a) {
        for (const QRect& l : leyendas)
            if (a.intersects(l.marginsAdded(QMargins(separacion, separacion, separacion, separacion)))) return &l;
        return static_cast<const QRect*>(nullptr);
    };
    const QRect pantalla = s->availableGeometry();
    // To their left, as far as it takes; where the screen ends first, below them.
    QRect izquierda = r;
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        if (const QRect* l = choca(izquierda)) izquierda.moveRight(l->left() - 1 - separacion);
    if (!choca(izquierda) && izquierda.left() >= pantalla.left()) return w->move(izquierda.topLeft());
    if (!choca(r)) return;
    int abajo = r.top();
    for (const QRect& l : leyendas)
        abajo = std::max(abajo, l.bottom() + 1 + separacion);
    r.moveTop(abajo);
    r.moveLeft(std::max(pantalla.left(), std::min(r.left(), pantalla.right() + 1 - r.width())));
    w->move(r.topLeft());
}

void LeyendaAlFrente() {
    DialogoLeyenda* d = DialogoActual();
    if (!d || !d->isVisible()) return;
    d->raise();
    // Over the result windows, but not over the windows the user works the results with.
    for (QWidget* encima : SobreLeyendasVisibles())
        encima->raise();
}

void ActivaLeyenda() {
    DialogoLeyenda* d = DialogoActual();
    if (!d || !d->isVisible()) return;
    // A tool window is not given the keyboard when it is mapped: asked for
    // here, its default and cancel buttons answer Return and Escape at once.
    // The window that had it gets it back when the dialog is put away.
    if (QWidget* a = QApplication::activeWindow(); a && a != d) d->VuelveA(a);
    d->raise();
    d->activateWindow();
}

namespace {

// Shown, and raised unless a window above the legends is up: a window
// already shown stays where it is in the stack, one shown anew goes below them.
void MuestraBajoNavegador(QWidget* w) {
    const bool nueva = !w->isVisible();
    const QList<QWidget*> encima = SobreLeyendasVisibles();
    w->show();
    if (nueva || encima.isEmpty()) w->raise();
    if (nueva)
        for (QWidget* e : encima)
            e->raise();
}

void MuestraFlotante(LeyendaFlotante* w, bool elementos) {
    if (estado().ModoResultados != 1) return;
    leyenda::EstadoLeyenda& l = leyenda::Leyenda();
    (elementos ? l.LeyendaElementosVisible : l.LeyendaNodosVisible) = true;
    w->Actualiza();
    if (!w->property("colocada").toBool() && PrincipalLeyenda()) {
        // First showing without a remembered place: beside the map's right edge.
        w->move(LugarInicialFlotante(elementos));
    }
    w->setProperty("colocada", true);
    // Every redraw of the map shows the legends again: raised each time, they
    // would climb over the window the user steps through the states with.
    MuestraBajoNavegador(w);
}

} // namespace

void ConectaLeyenda(QWidget* principal, mapa::VentanaMapa* mapa, std::function<void(bool)> menuLeyenda) {
    PrincipalLeyenda() = principal;
    MapaLeyenda() = mapa;
    MenuLeyendaPrincipal() = [p = QPointer<QWidget>(principal), menuLeyenda](bool si) {
        if (p && menuLeyenda) menuLeyenda(si);
    };
    KORBA::Ventanas& v = KORBA::VentanasKorba();
    v.MuestraLeyenda = [] {
        DialogoLeyenda* d = Leyenda();
        if (!leyenda::Leyenda().LeyendaCargada)
            d->Carga();
        else
            d->Muestra();
        leyenda::Leyenda().LeyendaVisible = true;
        MuestraBajoNavegador(d);
    };
    v.OcultaLeyenda = [] { Leyenda()->hide(); };
    v.LeyendaVisible = [] { return Leyenda()->isVisible(); };
    v.MuestraLeyendaNodos = [] { MuestraFlotante(LeyendaNodos(), false); };
    v.MuestraLeyendaElementos = [] { MuestraFlotante(LeyendaElementos(), true); };
    v.LeyendaNodosEnPantalla = [] {
        const LeyendaFlotante* w = FlotanteActual(false);
        return w && w->isVisible();
    };
    v.LeyendaElementosEnPantalla = [] {
        const LeyendaFlotante* w = FlotanteActual(true);
        return w && w->isVisible();
    };
    // The colour-code command refills the form: a loaded dialog shows it.
    v.CodigoColores = [previo = v.CodigoColores] {
        if (previo) previo();
        if (leyenda::Leyenda().LeyendaCargada) Leyenda()->Muestra();
    };
    // Onto the draw statistics: each side's draw legend, from the statistic chosen.
    sorteos::EnlacesSerie& serie = sorteos::EnlacesEncadenados();
    serie.VistaEstadisticas = [previo = serie.VistaEstadisticas] {
        if (previo) previo();
        if (estado().ModoCalculo != 1) return;
        DialogoLeyenda* d = Leyenda();
        d->Control().PonInterEncadenaSorteo();
        d->Control().PonInterEncadenaSorteoEles();
        if (leyenda::Leyenda().LeyendaCargada) d->Muestra();
        if (LeyendaNodos()->isVisible()) LeyendaNodos()->Actualiza();
        if (LeyendaElementos()->isVisible()) LeyendaElementos()->Actualiza();
    };
    Enganches& g = Ganchos();
    // The state browser keeps one colour scale over the whole run.
    g.CalculaRangosEvolucion = [] {
        leyenda::EstadoLeyenda& l = leyenda::Leyenda();
        leyenda::SincronizaConRed(l, red());
        leyenda::CalculaRangosEvolucion(l, Alarmas::EstadosRed().NuAl, [&l](int k) {
            std::string titulo;
            if (!Alarmas::LeeEstado(k, red(), titulo)) return false;
            leyenda::CalculaRangosAutomaticos(red(), l, estado());
            return true;
        });
    };
    g.AplicaRangosEvolucion = [] {
        leyenda::EstadoLeyenda& l = leyenda::Leyenda();
        leyenda::SincronizaConRed(l, red());
        leyenda::AplicaRangosEvolucion(l);
        leyenda::DevuelveTablas(l, red());
    };
    g.LeyendaVisible = v.LeyendaVisible;
    g.GuardaRangosLeyenda = [] { KORBA::GuardaRangosLeyenda(); };
    g.RestauraRangosLeyenda = [] { KORBA::RestauraRangosLeyenda(); };
    g.RangosAutoCaso = [] {
        leyenda::EstadoLeyenda& l = leyenda::Leyenda();
        const leyenda::FormularioLeyenda& f = leyenda::FormularioColores();
        const int ve = l.VariableLeyendaElementos;
        const bool nodos = leyenda::NodosAutoEnDialogo(l, f);
        const bool elementos =
            l.LeyendaCargada ? f.ElementosAuto
                             : ve >= 0 && ve <= 3 && l.RangosElementos[leyenda::FilaAutomatico][static_cast<std::size_t>(ve)] == 1;
        if (!nodos && !elementos) return;
        leyenda::SincronizaConRed(l, red());
        if (l.LeyendaCargada) {
            // The dialog's own "Auto": bounds into its boxes, default colours.
            DialogoLeyenda* d = Leyenda();
            if (nodos) d->Control().AutoNodos();
            if (elementos) d->Control().AutoElementos();
            d->Muestra();
        } else {
            const leyenda::EntradaRangos datos = leyenda::EntradaDesdeRed(red());
            if (nodos) {
                leyenda::CalculaRangoNodo(l, l.VariableLeyendaNodos, datos);
                leyenda::ColoresPorDefectoNodos(l);
            }
            if (elementos) {
                leyenda::CalculaRangoElemento(l, ve, datos);
                leyenda::ColoresPorDefectoElementos(l);
            }
        }
        leyenda::DevuelveTablas(l, red());
        if (nodos) LeyendaNodos()->Actualiza();
        if (elementos) LeyendaElementos()->Actualiza();
    };
    g.CierraVentanasResultados = [previo = g.CierraVentanasResultados] {
        if (previo) previo();
        CierraLeyendaPorPrograma();
    };
    if (mapa) {
        auto restaura = mapa->enlaces.RestauraVisibilidadVentanas;
        mapa->enlaces.RestauraVisibilidadVentanas = [restaura] {
            if (restaura)
                restaura();
            else
                KORBA::RestauraVisibilidadVentanas();
            // The windows the redraw brought back go under the dialog the user works in.
            LeyendaAlFrente();
        };
        auto menu = mapa->enlaces.MenuLeyenda;
        mapa->enlaces.MenuLeyenda = [menu, menuLeyenda](bool si) {
            if (menu) menu(si);
            if (menuLeyenda) menuLeyenda(si);
        };
        // A redraw without results unloads the dialog and hides the floating
        // legends; their flags outlive it.
        auto fin = mapa->enlaces.FinDeResultados;
        mapa->enlaces.FinDeResultados = [fin] {
            if (fin) fin();
            CierraLeyendaPorPrograma();
            for (bool elementos : {true, false})
                if (LeyendaFlotante* w = FlotanteActual(elementos)) w->OcultaPorPrograma();
        };
    }
    KORBA::VentanasMostradas& mostradas = KORBA::VentanasMostradasKorba();
    mostradas.Leyenda = [] { return Leyenda()->isVisible(); };
    mostradas.LeyendaNodos = [] { return LeyendaNodos()->isVisible(); };
    mostradas.LeyendaElementos = [] { return LeyendaElementos()->isVisible(); };
}

} // namespace ombrex::Resuls
