/*
 * Builds the main window around a stack of an empty grey page and the map page, and joins its bars
 * and menus to the commands, the map editor, the calculation and the dialogs. Actions are kept by
 * name in one table, acciones_, so the bars and menus must be made before Enlaza looks them up.
 * Commands change the state in comandos.menus, and AplicaMenus then copies that state onto the
 * actions. Core code reaches the window through global hooks, which the destructor resets. Redraws
 * asked for by commands pass through Redibuja, which acts only while the map page is shown.
 */
#include "VentanaPrincipal.h"

#include "AcercaDe.h"
#include "AperturaMapa.h"
#include "Asistente.h"
#include "Calculo.h"
#include "Carpetas.h"
#include "ComandosMapa.h"
#include "CreaEmisor.h"
#include "Deshacer.h"
#include "DialogoPreferencias.h"
#include "Dialogos.h"
#include "DialogosAsistente.h"
#include "DialogosElementos.h"
#include "DialogosGoteo.h"
#include "DialogosNodos.h"
#include "DialogosVandrelQt.h"
#include "DisInversForm.h"
#include "EjecucionVandrel.h"
#include "Encima.h"
#include "Enganches.h"
#include "EnlaceEvolucion.h"
#include "EnlaceSorteos.h"
#include "FormularioComentarios.h"
#include "FormulariosMapa.h"
#include "Iconos.h"
#include "InterfazUsuario.h"
#include "KORBA.h"
#include "Mantenimiento.h"
#include "MarcaNodo.h"
#include "MenusInformacion.h"
#include "Module3.h"
#include "PaginasQt.h"
#include "ParametrosCalculo.h"
#include "RangosRed.h"
#include "RedMapaModelo.h"
#include "SorteosForm.h"
#include "TecladoMenus.h"
#include "UiQt.h"
#include "UnirredForm.h"
#include "VentanaConduccion.h"
#include "VentanaEmisor.h"
#include "VentanaEvolucion.h"
#include "VentanaGoteo.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "VentanaNodos.h"
#include "VentanaResultados.h"
#include "VentanaSingulares.h"
#include "Ventanas.h"
#include "VentanasCatalogo.h"
#include "ficheros_red.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrinter>
#include <QProgressBar>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace ombrex {

namespace {

// "Descripción (*.red)|*.red|..." as a Qt filter list.
QString FiltroQt(const std::string& f) {
    const QStringList partes = Q(f).split('|', Qt::SkipEmptyParts);
    QStringList r;
    for (int i = 0; i + 1 < partes.size(); i += 2)
        r << partes[i];
    return r.join(";;");
}

// The map modes the edit bar sets, with their status texts.
struct Modo {
    // The button's key without the "tb:" prefix; BotonEdicion compares it with the key of the
    // button pressed.
    const char* clave;
    // The value written to ModoMapa. It need not be unique: "SeleccionIndividual" and "sele" share
    // 100 and are told apart by the editor's SeleccionIndividualPulsada.
    int codigo;
    const char* estado;
};
constexpr Modo Modos[] = {
    {"etubo", 1, "Conducción. Seleccione nodo inicial."},
    {"npres", 2, "Nodo de presión regulada."},
    {"ebomba", 3, "Bomba. Seleccione nodo inicial."},
    {"ncc", 4, "Nodo de consumo conocido."},
    {"nu", 5, "Nodo de unión."},
    {"ndc", 6, "Nodo de altura y consumo conocidos."},
    {"nsc", 7, "Nodo de altura y consumo desconocidos."},
    {"borra", 9, "Borrar nodo o elemento."},
    {"nemis", 10, "Nodo emisor."},
    {"evalv", 11, "Válvula de regulación. Seleccione nodo inicial."},
    {"esk", 12, "Elemento sin característica pasiva. Seleccione nodo inicial."},
    {"grifo", 13, "Abrir / cerrar hidrantes."},
    {"texto", 15, "Comentarios."},
    {"egoteo", 17, "Conducción. Seleccione nodo inicial."},
    {"hireg", 50, "Hidrante regulador."},
    {"balsa", 51, "Balsa."},
    {"embalse", 52, "Embalse."},
    {"CambiaProb", 66, "Cambio de probabilidad."},
    {"SeleccionIndividual", 100, "Selección individual."},
    {"sele", 100, "Selección rectangular."},
    {"sele2", 101, "Selección irregular."},
};

// Main-bar keys at positions 13 to 33.
const char* const BarraRed[] = {"busca",           "zoommas", "zoommenos", "dimensionar", "dado",
                                "reloj",           "calcu",   "leyco",     "QuitLeyCo",   "TabRes",
                                "TabResEvolucion", "alarmas", "vvn",       "vve"};

// Menu items that leave the network as it is: help, the view switches, the
// legend windows, the viewers of other files. A half-drawn element survives them.
bool SoloVista(const QString& nombre) {
    // A name missing from this set counts as acting on the network, and Item then makes it cancel
    // a half-drawn element. A new item that only changes the view has to be added here to avoid
    // that.
    static const QSet<QString> items = {"ayuda",        "acerca",          "Info",           "notast",
                                        "flechas",      "MostrarNodos",    "MostrarElementos", "vvnodos",
                                        "vvelementos",  "SenalarNumeros",  "LeyendaNodos",   "LeyendaElementos",
                                        "abreresul",    "AbrirInforme"};
    return items.contains(nombre);
}

} // namespace

VentanaPrincipal::VentanaPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MDIMain");
    setWindowTitle("OMBREX");
    centro_ = new QStackedWidget(this);
    // The empty page must be added first: CierraMapa goes back to it as index 0, and Redibuja does
    // nothing while it is shown.
    auto* vacio = new QWidget(centro_);
    vacio->setAutoFillBackground(true);
    QPalette pal = vacio->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    vacio->setPalette(pal);
    centro_->addWidget(vacio);
    mapa_ = new mapa::VentanaMapa(centro_);
    centro_->addWidget(mapa_);
    setCentralWidget(centro_);

    estado_ = new QLabel(" ", this);
    QFont f = estado_->font();
    f.setPointSize(10);
    estado_->setFont(f);
    estado_->setObjectName("statuspanel");
    icono_ = new QLabel(this);
    progreso_ = new QProgressBar(this);
    progreso_->setMaximumWidth(100);
    progreso_->setVisible(false);
    statusBar()->addWidget(estado_, 1);
    statusBar()->addPermanentWidget(progreso_);
    statusBar()->addPermanentWidget(icono_);

    // The order matters. AtajoGuardar looks up both a menu item and a bar button, and Enlaza
    // connects actions by name, so both sets must be registered by then. The functions given to
    // the bar buttons look up menu actions only when they run, so the bars can be made before the
    // menus.
    CreaBarras();
    CreaMenus();
    AtajoGuardar();
    new TecladoMenus(this);
    Enlaza();
    ConectaEvolucion(*this);
    ConectaSorteos(*this);
    // Last: it chains onto the result-window links the others set.
    Resuls::ConectaLeyenda(this, mapa_, [this](bool si) {
        comandos.menus.Pon({menus::clave::MenuLeyenda}, si);
        AplicaMenus();
    });
    // Every drawing of the map ends by telling whether it shows results: the
    // result buttons follow, whichever command drew or dropped them.
    mapa_->enlaces.MenuLeyenda = [previo = mapa_->enlaces.MenuLeyenda, this](bool si) {
        // The previous link was copied into this lambda before being replaced, so it still runs,
        // and runs first; the result buttons are updated after it.
        if (previo) previo(si);
        comandos.SigueResultados();
    };
    // The hook is looked up at each click, not when connecting, so a legend window linked later is
    // found and an unset hook leaves the item without effect.
    QObject::connect(Accion("LeyendaNodos"), &QAction::triggered, this, [] {
        if (KORBA::VentanasKorba().MuestraLeyendaNodos) KORBA::VentanasKorba().MuestraLeyendaNodos();
    });
    QObject::connect(Accion("LeyendaElementos"), &QAction::triggered, this, [] {
        if (KORBA::VentanasKorba().MuestraLeyendaElementos) KORBA::VentanasKorba().MuestraLeyendaElementos();
    });
    // Puts the starting state of comandos.menus on the actions; until this call they have Qt's
    // default, enabled.
    AplicaMenus();
    // What the user opens comes up above the result windows that stay on top.
    qApp->installEventFilter(new CesionEncima(this));
}

// This body runs before Qt destroys the child widgets, so a child that goes down with the window
// finds the hooks reset here empty and does not call into a half-destroyed window.
VentanaPrincipal::~VentanaPrincipal() {
    // The hooks point into this window.
    Ganchos().DibujaMapa = nullptr;
    preferencias::Preferencias().Guardado = nullptr;
    Ganchos().SueltaZoomMas = nullptr;
    Ganchos().ActivaMenusResultados = nullptr;
    Ganchos().MuestraIconoCalculo = nullptr;
    Ganchos().RecalcularCambiado = nullptr;
    Ganchos().AutomaticoCambiado = nullptr;
    Ganchos().MuestraNodosAislados = nullptr;
    Ganchos().ResultadosVisible = nullptr;
    Ganchos().GuardaPosicionResultados = nullptr;
    noveda::DibujaMarcaNodo() = nullptr;
    Ganchos().GuardaEstado = nullptr;
    Ganchos().QuitaSeleccion = nullptr;
    Ganchos().LlenaTablasResultados = nullptr;
    Ganchos().MuestraResultados = nullptr;
    // These three structures are replaced whole, so links that other code put in them go too.
    Deshacer_Rehacer::Enlaces() = {};
    KORBA::VentanasKorba() = {};
    KORBA::VentanasMostradasKorba() = {};
}

// Gives null for a name that was not registered. Many callers use the result without a test, so
// renaming an action means changing each lookup of its name.
QAction* VentanaPrincipal::Accion(const QString& nombre) const {
    return acciones_.value(nombre, nullptr);
}

// Creates a menu item and registers it under its name, which must be unique because a repeated
// name would replace the earlier entry in acciones_. An item made without a function is meant to
// be connected later through Accion, as "BaseDatos" is in Enlaza.
QAction* VentanaPrincipal::Item(QMenu* m, const QString& nombre, const QString& texto,
                                const QKeySequence& atajo, std::function<void()> accion) {
    QAction* a = m->addAction(texto);
    a->setObjectName(nombre);
    if (!atajo.isEmpty()) a->setShortcut(atajo);
    acciones_[nombre] = a;
    // An item that acts on the network first drops an element or emitter
    // half made, as every tool-bar button does: an undo, a save or a dialog
    // must never find one. Connected first, it runs before whatever the item
    // is connected to, here or later.
    if (!SoloVista(nombre)) connect(a, &QAction::triggered, this, [this] { CancelaCreacion(); });
    if (accion) connect(a, &QAction::triggered, this, [accion] { accion(); });
    return a;
}

// Registers the button under "tb:" plus its key. The prefix keeps it apart from a menu item of the
// same name in the shared table: "Deshacer" is the item and "tb:Deshacer" the button.
QAction* VentanaPrincipal::Boton(QToolBar* b, const QString& clave, const QString& ayuda,
                                 std::function<void()> accion) {
    QAction* a = b->addAction(IconoBoton(clave), ayuda);
    a->setObjectName("tb:" + clave);
    a->setToolTip(ayuda);
    acciones_["tb:" + clave] = a;
    if (accion) connect(a, &QAction::triggered, this, [accion] { accion(); });
    return a;
}

void VentanaPrincipal::CreaBarras() {
    barra1_ = addToolBar("Toolbar1");
    barra1_->setObjectName("Toolbar1");
    barra1_->setMovable(false);
    barra1_->setIconSize(QSize(24, 24));
    // Wraps the button's function so that BotonPrincipal runs first: other tools are released, a
    // half-drawn element is cancelled and, for most keys, the selection is dropped before f
    // starts.
    auto pb = [this](const char* k, const char* ayuda, std::function<void()> f = {}) {
        QAction* a = Boton(barra1_, k, QString::fromUtf8(ayuda), f ? [this, k, f] {
            BotonPrincipal(k);
            f();
        } : std::function<void()>());
        return a;
    };
    pb("nuevo", "Nueva red (Ctrl + N)", [this] { comandos.RedNueva(); });
    pb("abre", "Abrir red (Ctrl + O)", [this] { comandos.AbreRed(); });
    pb("guarda", "Guardar red (Ctrl + S)", [this] {
        if (Module3::NumNodos() == 0) return Ui().Pita();
        // The button is enabled by its own state key, Guarda, and not by GuardarRed. It can
        // therefore be pressed for a network that has no file yet, and then asks for a name.
        if (comandos.menus.Habilitado(menus::clave::GuardarRed))
            comandos.GuardaRed();
        else
            comandos.GuardaComo();
    });
    pb("impr", "Imprimir", [this] {
        if (Module3::NumNodos() == 0) return Ui().Pita();
        Imprime();
    });
    barra1_->addSeparator();
    pb("corta", "Cortar (Ctrl + X)", [this] { Cortar(); });
    pb("copia", "Copiar (Ctrl + C)", [this] { Copiar(); });
    pb("pega", "Pegar (Ctrl + V)", [this] { Pegar(); });
    barra1_->addSeparator();
    pb("Deshacer", "Imposible Deshacer", [this] { Deshacer(); });
    pb("Rehacer", "Imposible Rehacer", [this] { Rehacer(); });
    barra1_->addSeparator();
    pb("busca", "Buscar nodo/elemento (Ctrl + F)", [this] {
        if (Module3::NumNodos() == 0) return Ui().Pita();
        Buscar();
    });
    QAction* zm = pb("zoommas", "Aumentar", [this] {
        QAction* a = Accion("tb:zoommas");
        if (Module3::NumNodos() == 0) {
            // Qt has already flipped a checkable action when its function runs, so the check must
            // be taken back when the press is refused.
            a->setChecked(false);
            return Ui().Pita();
        }
        // The mode decides, not the button's check. From mode 0 the press sets 14 and turns the
        // zoom on; pressed again in mode 14 it sets 0 and turns it off. The check is written last
        // to agree with the mode.
        const bool si = estado().ModoMapa != 14;
        estado().ModoMapa = si ? 14 : 0;
        mapa_->ModoZoom(si);
        a->setChecked(si);
    });
    zm->setCheckable(true);
    pb("zoommenos", "Disminuir", [this] { Disminuye(); });
    barra1_->addSeparator();
    // The Vandrel sizing redraws the map at its end when element values are shown.
    GanchosAsistente().ValoresEnElementos = [this] { return Accion("tb:vve")->isChecked(); };
    pb("dimensionar", "Dimensionar Red", [] { Vandrel::AbreDimensionado(); });
    barra1_->addSeparator();
    pb("dado", "Sorteo", [this] {
        // The place is stored before the redraw, which may bring the result windows up again.
        // Results are then taken off the map, even when the network turns out to be empty and only
        // the beep follows.
        GuardaPosicionResultados();
        estado().ModoResultados = 0;
        Redibuja();
        if (Module3::NumNodos() == 0) return Ui().Pita();
        AbreDemandaAleatoria(*this);
    });
    pb("reloj", "Evolución temporal", [this] { AbreEvolucionTemporal(*this); });
    pb("calcu", "Calcular", [this] { Calcular(true); });
    barra1_->addSeparator();
    pb("leyco", "Leyenda de colores (Ctrl + L)", [this] {
        if (Module3::NumNodos() == 0) return Ui().Pita();
        CodigoColoresDelUsuario();
        Redibuja();
        // The redraw brings the result windows up again; the dialog asked for
        // goes above them, as the window the user works in.
        Resuls::ActivaLeyenda();
    });
    pb("QuitLeyCo", "Quitar colores", [this] {
        if (estado().ModoResultados != 1 || Module3::NumNodos() == 0) return;
        // The flag is raised before the hook closes the windows, so it is already in place when
        // the legend closes. The mode goes to 0 before the redraw, which would otherwise paint the
        // colours again.
        leyenda::Leyenda().CierreLeyendaPorPrograma = true;
        LlamaGancho(Ganchos().CierraVentanasResultados);
        estado().ModoResultados = 0;
        Redibuja();
        comandos.SigueResultados();
    });
    barra1_->addSeparator();
    pb("TabRes", "Resultados", [this] {
        LlamaGancho(Ganchos().QuitaSeleccion);
        Resuls::MuestraResultados();
    });
    pb("TabResEvolucion", "Resultados en evolución", [] { LlamaGancho(Ganchos().MuestraTablasEvolucion); });
    barra1_->addSeparator();
    pb("alarmas", "Alarmas", [this] { MuestraVentanaAlarmas(*this, true); });
    barra1_->addSeparator();
    QAction* vvn = pb("vvn", "Ver valores en nodos (F7)", [this] {
        GuardaPosicionResultados();
        // The check already has its new value here, because Qt flips it before the action is
        // triggered.
        const bool si = Accion("tb:vvn")->isChecked();
        mapa_->ajustes.VerValoresNodos = si;
        // setChecked emits toggled but not triggered, so bringing the menu twin into line does not
        // run the twin's function and cause a second redraw.
        Accion("vvnodos")->setChecked(si);
        if (Module3::NumNodos() > 0) Redibuja();
    });
    vvn->setCheckable(true);
    combo1_ = new QComboBox(barra1_);
    combo1_->setObjectName("Combo1");
    // The position in this list is what the map receives as IndiceEtiquetaNodos, from 0 for
    // "Ident." to 11 for "Comentario". Reordering the texts would change which value is drawn.
    combo1_->addItems({"Ident.", "Cota", "Altura", "Dotación", "Consumo", "Presión", "Probabilidad",
                       "Superficie", "Caudal ficticio", "Presión consigna", "Exceso de presión",
                       "Comentario"});
    combo1_->setMinimumWidth(100);
    barra1_->addWidget(combo1_);
    QAction* vve = pb("vve", "Ver valores en elementos (F8)", [this] {
        GuardaPosicionResultados();
        const bool si = Accion("tb:vve")->isChecked();
        mapa_->ajustes.VerValoresElementos = si;
        Accion("vvelementos")->setChecked(si);
        if (Module3::NumNodos() > 0) Redibuja();
    });
    vve->setCheckable(true);
    combo2_ = new QComboBox(barra1_);
    combo2_->setObjectName("Combo2");
    // As with the node list, the position is the value: the map gets it as
    // IndiceEtiquetaElementos, from 0 for "Ident." to 11 for "DN+Mat+Tim".
    combo2_->addItems({"Ident.", "Longitud", "Diámetro", "Rugosidad", "Material", "Timbraje", "Caudal",
                       "Velocidad", "Pérd.Carga", "Pérd.C/Long", "Comentario", "DN+Mat+Tim"});
    combo2_->setMinimumWidth(100);
    barra1_->addWidget(combo2_);
    // The value shown is kept whatever the network; a choice over a network
    // also drops the selection (the node list only with nodes).
    connect(combo1_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Stored before the test for nodes, so a label chosen with no network open still applies
        // to the next one. The signal also comes when code changes the index, as Carga can do.
        mapa_->ajustes.IndiceEtiquetaNodos = i;
        if (Module3::NumNodos() == 0) return;
        if (red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
        GuardaPosicionResultados();
        if (Accion("tb:vvn")->isChecked()) Redibuja();
    });
    connect(combo2_, &QComboBox::currentIndexChanged, this, [this](int i) {
        mapa_->ajustes.IndiceEtiquetaElementos = i;
        if (red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
        GuardaPosicionResultados();
        if (Module3::NumNodos() > 0 && Accion("tb:vve")->isChecked()) Redibuja();
    });

    addToolBarBreak();
    barra2_ = addToolBar("Toolbar2");
    barra2_->setObjectName("Toolbar2");
    barra2_->setMovable(false);
    barra2_->setIconSize(QSize(24, 24));
    const std::pair<const char*, const char*> edicion[] = {
        {"SeleccionIndividual", "Selección Individual"},
        {"sele", "Selección Rectangular"},
        {"sele2", "Selección Irregular"},
        {"texto", "Comentarios"},
        {"borra", "Eliminar nodo/elemento"},
        {"grifo", "Abrir/cerrar hidrantes"},
        {"CambiaProb", "Abrir/cerrar incondicional"},
        {"nu", "Nodo de unión"},
        {"embalse", "Embalse"},
        {"balsa", "Balsa"},
        {"npres", "Nodo de presión regulada"},
        {"ncc", "Nodo de consumo conocido"},
        {"hireg", "Hidrante regulador"},
        {"ndc", "Nodo de doble condición"},
        {"nsc", "Nodo sin condición"},
        {"nemis", "Nodo emisor"},
        {"etubo", "Conducción"},
        {"egoteo", "Ramal Goteo"},
        {"ebomba", "Bomba"},
        {"evalv", "Válvula de regulación"},
        {"esk", "Elemento sin característica pasiva"},
        {"GrupDisInv", "Grupos de diseño inverso"},
    };
    for (const auto& [k, ayuda] : edicion) {
        const QString clave = k;
        QAction* a = Boton(barra2_, clave, QString::fromUtf8(ayuda));
        // "GrupDisInv" opens a dialog and is not a map mode, so it has no pressed state to keep.
        a->setCheckable(clave != "GrupDisInv");
        connect(a, &QAction::triggered, this, [this, clave, a] { BotonEdicion(clave, a); });
    }
    // Hidden until AplicaMenus finds barraEdicionVisible set.
    barra2_->setVisible(false);
    // A click on a bar beside its buttons leaves every map tool.
    barra1_->installEventFilter(this);
    // The map page follows every change of the central area (a tool bar
    // shown or hidden included), also while another page is shown.
    centro_->installEventFilter(this);
    mapa_->installEventFilter(this);
    barra2_->installEventFilter(this);
}

// Keeps the map page as large as the central area and notices clicks on bare parts of the bars.
// The events are only watched: each one goes on to the base class. Resizing the map page here
// sends another Resize through this filter, but the two rectangles then agree and the chain ends.
bool VentanaPrincipal::eventFilter(QObject* o, QEvent* e) {
    // Whoever sized it last, the map page never reaches past the central area.
    if ((o == centro_ || o == mapa_) && (e->type() == QEvent::Resize || e->type() == QEvent::Show) &&
        mapa_->geometry() != centro_->contentsRect())
        mapa_->setGeometry(centro_->contentsRect());
    if ((o == barra1_ || o == barra2_) && e->type() == QEvent::MouseButtonPress) {
        auto* barra = static_cast<QToolBar*>(o);
        const QAction* a = barra->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // actionAt gives null over bare bar space. The combo boxes have an action of their own
        // from addWidget, so a press found over one does not count as beside the buttons.
        if (!a || a->isSeparator()) ClicFueraDeBotones(barra == barra2_);
    }
    return QMainWindow::eventFilter(o, e);
}

// Leaves every map tool: mode 0, zoom off, the tool buttons of both bars released, the editor's
// selection flags cleared and a half-made element dropped. The pointer goes back to normal only
// for a click on the edit bar.
void VentanaPrincipal::ClicFueraDeBotones(bool barraEdicion) {
    estado().ModoMapa = 0;
    mapa_->ModoZoom(false);
    SueltaBotones(true, true);
    mapa_->editor.SeleccionIndividualPulsada = false;
    mapa_->editor.PoligonoPulsado = false;
    CancelaCreacion();
    if (barraEdicion) mapa_->Lienzo()->unsetCursor();
}

// A creation under way leaves traces both in the core and in the map editor. The two are dropped
// together, so that neither goes on with an element the other has forgotten.
void VentanaPrincipal::CancelaCreacion() {
    KORBA::CancelaCreacionEnCurso();
    mapa_->editor.CancelaCreacion();
}

void VentanaPrincipal::GuardaPosicionResultados() {
    // The place is stored only when the results window is reported visible; the false passed along
    // covers the case with no hook to ask.
    if (LlamaGancho(Ganchos().ResultadosVisible, false)) LlamaGancho(Ganchos().GuardaPosicionResultados);
}

// Serves both the bar button and the menu item "ZoomOut". The selection and the zoom button are
// released before the test for nodes, so this happens on an empty network as well.
void VentanaPrincipal::Disminuye() {
    // The selection goes, and the results window keeps the place the user
    // gave it over the redraw that follows.
    LlamaGancho(Ganchos().QuitaSeleccion);
    Accion("tb:zoommas")->setChecked(false);
    GuardaPosicionResultados();
    if (Module3::NumNodos() == 0) return Ui().Pita();
    mapa_->ZoomMenos();
}

void VentanaPrincipal::MuestraFoto(int numero) {
    foto_ = numero;
    icono_->setPixmap(FotoEstado(numero));
}

// Picture 4 stays in the status bar while ImprimeMapa runs and 6 replaces it afterwards, the same
// picture that the end of a calculation sets.
void VentanaPrincipal::Imprime() {
    MuestraFoto(4);
    mapa::ImprimeMapa(*mapa_, Impresora(), Module3::NumNodos(), this);
    MuestraFoto(6);
}

// "tb:vvn" and "tb:vve" are left alone because they show a view setting and not a tool in use.
// setChecked does not emit triggered, so releasing a button here runs none of the tools'
// functions.
void VentanaPrincipal::SueltaBotones(bool principal, bool edicion) {
    if (principal)
        for (QAction* a : barra1_->actions())
            if (a->isCheckable() && a != Accion("tb:vvn") && a != Accion("tb:vve")) a->setChecked(false);
    if (edicion)
        for (QAction* a : barra2_->actions())
            a->setChecked(false);
}

// Runs before the function of the main-bar button pressed. That button keeps the check Qt has just
// given it, which the functions of "vvn" and "vve" go on to read.
void VentanaPrincipal::BotonPrincipal(const QString& clave) {
    // Every main-bar button releases the others (not the value buttons) and
    // cancels a half-drawn element.
    for (QAction* a : barra1_->actions())
        if (a->isCheckable() && a != Accion("tb:vvn") && a != Accion("tb:vve") && a != Accion("tb:" + clave))
            a->setChecked(false);
    CancelaCreacion();
    // Every action but the clipboard's and the sizing's starts without a selection.
    static const QStringList conSeleccion = {"corta", "copia", "pega", "dimensionar"};
    if (!conSeleccion.contains(clave) && red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
}

namespace {

// The kind buttons of the edit bar, with their kind codes and the warning
// shown when the selection holds none of that kind.
struct BotonTipo {
    const char* clave;
    // Chooses the list to search and the dialog to open: true for nodes, false for elements.
    bool nodo;
    // The kind code has a meaning only together with nodo: 1 is "embalse" among nodes and "etubo"
    // among elements.
    int tipo;
    // Shown when something is selected but nothing of this kind; the press then ends without
    // starting the creation tool.
    const char* aviso;
};
constexpr BotonTipo BotonesTipo[] = {
    {"nu", true, 0, "No hay Nodos de Unión en la Selección"},
    {"embalse", true, 1, "No hay Nodos Embalse en la Selección"},
    {"balsa", true, 2, "No hay Nodos Balsa en la Selección"},
    {"npres", true, 3, "No hay Nodos de Presión Regulada en la Selección"},
    {"ncc", true, 4, "No hay Nodos de Consumo Conocido en la Selección"},
    {"hireg", true, 5, "No hay Nodos Hidrantes Reguladores en la Selección"},
    {"nsc", true, 6, "No hay Nodos Sin Condición en la Selección"},
    {"ndc", true, 7, "No hay Nodos de Doble Condición en la Selección"},
    {"nemis", true, 8, "No hay  Nodos Emisores en la Selección"},
    {"etubo", false, 1, "No hay Elementos Conducción en la Selección"},
    {"evalv", false, 2, "No hay Elementos Válvula en la Selección"},
    {"ebomba", false, 3, "No hay Elementos Bomba en la Selección"},
    {"esk", false, 4, "No hay Elementos Sin Característica Pasiva en la Selección"},
    {"egoteo", false, 5, "No hay Elementos de Goteo en la Selección"},
};

// The first selected pair of a kind (a pipe that is no emitter's own), or 0.
int PrimeroDeTipo(bool nodo, int tipo) {
    const Red& r = red();
    const ListaPares& l = nodo ? r.NodosSeleccionados : r.ElementosSeleccionados;
    // The lists hold two values per pair, so the count is capped by half the size: a count of 4
    // over a list of 6 values gives 3. This keeps the loop inside the list if the count runs ahead
    // of it.
    const int n = std::min<int>(nodo ? r.NumNodosSeleccionados : r.NumElementosSeleccionados,
                                static_cast<int>(l.size() / 2));
    for (int i = 1; i <= n; ++i) {
        // TipoPar and IndicePar take the position of the pair counted from 1, not the position of
        // a value in the list.
        if (TipoPar(l, i) != tipo) continue;
        const int k = IndicePar(l, i);
        // A pipe that ends in an emitter belongs to that emitter and is passed over, so "etubo"
        // does not open it. Valido is tested first because k is then used to index the pipes.
        if (!nodo && tipo == CodigoTipoElemento::Conduccion && r.Conducciones.Valido(k) &&
            r.Conducciones[k].TipoNodoFinal == CodigoTipoNodo::Emisor)
            continue;
        return k;
    }
    // Indices start at 1, so 0 is free to mean that nothing was found.
    return 0;
}

} // namespace

// Handles a press on the edit bar in stages, and the first that applies ends it: the inverse
// design dialog, deletion or opening over a selection, the dialog for the selected items of the
// button's kind, and last the switch to a map mode. Tools and half-made elements are released
// before any of them.
void VentanaPrincipal::BotonEdicion(const QString& clave, QAction* a) {
    // Must be read before SueltaBotones, which clears the check of every button on this bar, this
    // one included.
    const bool pulsado = a->isChecked();
    SueltaBotones(false, true);
    CancelaCreacion();
    mapa::EditorMapa& ed = mapa_->editor;
    ed.SeleccionIndividualPulsada = false;
    ed.PoligonoPulsado = false;
    EstadoPrograma& e = estado();
    const bool nodosSeleccionados = red().NumNodosSeleccionados > 0;
    if (clave == "GrupDisInv") {
        if (nodosSeleccionados) ed.QuitaSeleccion();
        return GruposDisenoInverso();
    }
    // Over selected nodes these two buttons act at once on the selection and start no mode; their
    // check is already cleared. With no node selected they go on to the mode table and become
    // tools for single clicks.
    if (clave == "borra" && nodosSeleccionados) return ed.BorraSeleccionConPregunta();
    if (clave == "grifo" && nodosSeleccionados) return ed.AbreCierraSeleccion();
    for (const BotonTipo& b : BotonesTipo) {
        // With nothing selected, the kind buttons fall through to the mode table and become
        // creation tools.
        if (clave != b.clave || !ed.HayAlgoSeleccionado()) continue;
        // The edit of the part of the selection of that kind.
        a->setChecked(false);
        const int k = PrimeroDeTipo(b.nodo, b.tipo);
        if (k == 0) {
            MsgBox(b.aviso);
            return;
        }
        auto& en = ed.enlaces;
        if (b.nodo) {
            // The current kind and the pressed index are set before the dialog opens, so that code
            // which reads them meanwhile finds the item being edited. The element branch does the
            // same.
            red().TipoNodoActual = b.tipo;
            ed.NodoPulsado = k;
            if (en.AbreNodo) en.AbreNodo(4, b.tipo, k);
        } else {
            red().TipoElementoActual = b.tipo;
            ed.ElementoPulsado = k;
            if (en.AbreElemento) en.AbreElemento(4, b.tipo, k);
        }
        return;
    }
    // These tools begin with an empty selection. "SeleccionIndividual" is not among them, so
    // pressing it keeps what is selected.
    if (clave == "sele" || clave == "sele2" || clave == "texto" || clave == "CambiaProb") {
        if (clave == "sele" || clave == "sele2") {
            e.ModoResultados = 0;
            Redibuja();
        }
        if (nodosSeleccionados || ed.HayAlgoSeleccionado()) ed.QuitaSeleccion();
        // The outline is begun after the selection has been dropped, so that QuitaSeleccion works
        // on the old selection and not on the new outline.
        if (clave == "sele2") ed.EmpiezaPoligono();
    }
    // If an emitter is still pending after the cancellation above, the press ends here and the
    // mode is left as it was.
    if (clave == "nemis" && e.EstaEmisorPendiente == 1) return;
    for (const Modo& m : Modos) {
        if (clave != m.clave) continue;
        const bool fijo = m.codigo >= 50 && m.codigo <= 52;
        // A second press switches a tool off: with "etubo" active the mode is 1 and Qt has just
        // unchecked the button, so the mode returns to 0. Testing the check as well as the mode
        // matters for code 100: going from "SeleccionIndividual" to "sele" finds the mode equal
        // but the new button pressed, and so changes tool.
        if (e.ModoMapa == m.codigo && !fijo && !pulsado) {
            e.ModoMapa = 0;
            Ui().TextoEstado(" ");
            mapa_->Lienzo()->unsetCursor();
            return;
        }
        e.ModoMapa = m.codigo;
        // Modes 50 to 52 stay on when their button is pressed again, while the button shows released.
        a->setChecked(!fijo || pulsado);
        // The flags are set again after the clearing above. They let the editor tell apart tools
        // that the mode code alone does not.
        ed.SeleccionIndividualPulsada = clave == "SeleccionIndividual";
        ed.PoligonoPulsado = clave == "sele2";
        mapa_->Lienzo()->setCursor(mapa::CursorDe(mapa::PunteroDeModo(m.codigo)));
        Ui().TextoEstado(m.estado);
        return;
    }
}

// Stores a step for undo under the name of the action. The stored step changes the undo state and
// texts in comandos.menus, so the menus are applied straight after.
void VentanaPrincipal::GuardaEstado(const std::string& accion) {
    Deshacer_Rehacer::GuardaEstado(accion, comandos.menus);
    AplicaMenus();
}

void VentanaPrincipal::Deshacer() {
    // The selection refers to nodes and elements by index, and undoing can change what those
    // indices point to, so it is dropped first. Rehacer does the same.
    if (red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
    Deshacer_Rehacer::DeshacerCambio(comandos.menus);
    AplicaMenus();
}

void VentanaPrincipal::Rehacer() {
    if (red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
    Deshacer_Rehacer::RehacerCambio(comandos.menus);
    AplicaMenus();
}

void VentanaPrincipal::Copiar() {
    // The state is tested here as well as on the action, so a direct call with copying disabled
    // does nothing. Cortar and Pegar follow the same rule.
    if (!comandos.menus.Habilitado(menus::clave::Copiar)) return;
    mapa_->editor.Copiar();
    AplicaMenus();
}

void VentanaPrincipal::Cortar() {
    if (!comandos.menus.Habilitado(menus::clave::Cortar)) return;
    mapa_->editor.Cortar();
    AplicaMenus();
}

void VentanaPrincipal::Pegar() {
    if (!comandos.menus.Habilitado(menus::clave::Pegar)) return;
    // The paste is placed from the left and top of the present view, so the copy lands where the
    // user is looking and not where the original was.
    const mapa::Escala& s = mapa_->vista.EscalaMapa();
    mapa_->editor.Pegar(s.Izquierda, s.Arriba);
    AplicaMenus();
}

void VentanaPrincipal::EditaComentarios() {
    // The comment tool is left before the dialog opens, so that clicks on the map afterwards do
    // not go on placing comments.
    if (estado().ModoMapa == mapa::modo::Comentario) {
        estado().ModoMapa = 0;
        if (QAction* t = Accion("tb:texto")) t->setChecked(false);
    }
    mapa::EditaComentarios(
        mapa_->vista.MapXMax, mapa_->vista.MapYMax, [this](const std::string& a) { GuardaEstado(a); }, this);
    Redibuja();
}

// Gives the map editor and the undo code their links to the window. It runs inside Enlaza, after
// the bars and menus exist. Some links look up a global hook when they are called, so that hook
// may be set later.
void VentanaPrincipal::EnlazaEdicion() {
    mapa_->enlaces.GuardaEstado = [this](const std::string& a) { GuardaEstado(a); };
    Ganchos().GuardaEstado = [this](const std::string& a) { GuardaEstado(a); };
    Ganchos().QuitaSeleccion = [this] {
        if (red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
    };
    auto& d = Deshacer_Rehacer::Enlaces();
    // The view lives in the map widget while a stored step holds the model. This link copies the
    // view into red().Vista, and the next one brings it back and shows it, so undo returns to the
    // zoom and place of the step as well.
    d.VistaAlModelo = [this] { mapa::VistaAModelo(mapa_->vista, red().Vista); };
    d.VistaDesdeModelo = [this] {
        mapa::VistaDeInstantanea(mapa_->vista, red().Vista);
        mapa_->MuestraVistaActual();
    };
    d.Calcula = [this] { Calcular(); };
    d.Redibuja = [this] { Redibuja(); };

    mapa::EnlacesEditor& l = mapa_->editor.enlaces;
    l.MenusCopia = [this](bool copiar, bool cortar) {
        // The two flags are written separately because copying and cutting can be allowed
        // independently; AplicaMenus then updates the menu items and the bar buttons together.
        comandos.menus.habilitado[menus::clave::Copiar] = copiar;
        comandos.menus.habilitado[menus::clave::Cortar] = cortar;
        AplicaMenus();
    };
    l.PegarHabilitado = [this] {
        comandos.menus.habilitado[menus::clave::Pegar] = true;
        AplicaMenus();
    };
    l.SueltaBotonesEdicion = [this] {
        SueltaBotones(false, true);
        // The editor's flags must go with the buttons, or the editor would still behave as if the
        // selection tool were pressed. The map mode is not changed here.
        mapa_->editor.SeleccionIndividualPulsada = false;
        mapa_->editor.PoligonoPulsado = false;
    };
    l.SueltaSeleccionIndividual = [this] {
        if (QAction* a = Accion("tb:SeleccionIndividual")) a->setChecked(false);
    };
    // The menu item's check is the only record of this option, so it is read each time the editor
    // asks.
    l.SenalarNumeros = [this] { return Accion("SenalarNumeros")->isChecked(); };
    l.PidePrefijoPegar = [this] { dialogos::PrefijoPegar(this); };
    // The node dialog from the map: the kind tools create, a double click or a
    // kind button over a selection opens.
    l.CreaNodo = [](int modo, float x, float y) { Nodos::CreaNodoSegunModo(modo, x, y); };
    l.AbreNodo = [](int donde, int tipo, int indice) { Nodos::AbreDesdeMapa(donde, tipo, indice); };
    // The element dialogs from the map: a double click or a kind button opens,
    // a drawn pipe, valve, pump or element without characteristic is completed.
    l.AbreElemento = [](int donde, int tipo, int indice) { dialogos::AbreElemento(donde, tipo, indice); };
    l.CreaElemento = [](const NuevoElementoMapa& n) { dialogos::CreaElemento(n); };
    // The emitter tool: an empty point makes the pending emitter, a node its
    // pipe, and the emitter dialog opens on the new pair.
    l.CreaEmisor = [](float x, float y) { emisor::Crea_Emisor(x, y); };
    l.CreaPipaEmisor = [](int tipo, int indice, int) { emisor::CreaEmisorYAbre(tipo, indice); };
    // A drip lateral drawn point by point: each stretch described, then its dialog.
    l.EmpiezaGotero = [] { return Goteo::EmpiezaGotero(); };
    l.FormularioSubnodo = [this](int vienede) {
        const mapa::EditorMapa& ed = mapa_->editor;
        // With vienede 1 the lateral gets a point at the editor's coordinates, counted from its
        // start node. With other values it ends on an existing node, and both end nodes are handed
        // over.
        if (vienede == 1)
            return Goteo::PuntoGotero(ed.TipoNodoInicialNuevo, ed.IndNodoInicialNuevo, ed.xreal, ed.yreal);
        return Goteo::FinGotero(ed.TipoNodoInicialNuevo, ed.IndNodoInicialNuevo, ed.TipoNodoFinalNuevo,
                                ed.IndNodoFinalNuevo);
    };
    l.CreaGotero = [](const NuevoElementoMapa& n) { Goteo::creagotero(n); };
    // The opening tools: open/close a consumer, step its opening type.
    l.AbreCierraHidrante = [](int tipo, int indice) { vmapa::abrir_cerrar_hidrantes(tipo, indice); };
    l.CambiaProbabilidad = [](int tipo, int indice) { vmapa::cambiar_tipo_probabilidad(tipo, indice); };
    // The right click's information menus, where the pointer is.
    l.MenuNodo = [this](int tipo, int indice) {
        mapa::SacaMenuContextualNodo(tipo, indice, QCursor::pos(), this);
    };
    l.MenuElemento = [this](int tipo, int indice) {
        mapa::SacaMenuContextualElemento(tipo, indice, QCursor::pos(), this);
    };
    l.GuardaPosicionResultados = [] {
        // Looked up at each call, because the hook may be set after this link or cleared while the
        // map still exists.
        if (Ganchos().GuardaPosicionResultados) Ganchos().GuardaPosicionResultados();
    };
    l.PonComentario = [this](float x, float y) {
        mapa::ComentarioNuevo(
            x, y, mapa_->vista.MapXMax, mapa_->vista.MapYMax,
            [this](const std::string& a) { GuardaEstado(a); }, this);
        Redibuja();
    };
}

// Builds the menu bar. The object name given to each item is its key in acciones_, and the title
// of each menu is a key too, so both are used by other methods to find actions.
void VentanaPrincipal::CreaMenus() {
    QMenuBar* mb = menuBar();
    auto menu = [&](const char* t) {
        QMenu* m = mb->addMenu(QString::fromUtf8(t));
        menusBarra_[QString::fromUtf8(t)] = m;
        const bool edicion = QString::fromUtf8(t) == QString::fromUtf8("&Edición");
        // Runs as a menu opens, before any of its items can be chosen. A keyboard shortcut opens
        // no menu, so a command started that way keeps the selection unless it drops it itself.
        connect(m, &QMenu::aboutToShow, this, [this, edicion] {
            // "&Edición" keeps the selection its commands need.
            if (!edicion && red().NumNodosSeleccionados > 0) mapa_->editor.QuitaSeleccion();
            if (estado().EstaEmisorPendiente == 1) MsgBox("Debe seleccionar el nodo inicial del emisor.");
        });
        return m;
    };
    QMenu* fic = menu("&Fichero");
    Item(fic, "nuevared", "Red &Nueva", QKeySequence("Ctrl+N"), [this] { comandos.RedNueva(); });
    Item(fic, "openred", "Abrir &Red...", QKeySequence("Ctrl+O"), [this] { comandos.AbreRed(); });
    Item(fic, "M1OpenInput", QString::fromUtf8("Abrir &Digitalización..."), {},
         [this] { comandos.AbreDigitalizacion(); });
    Item(fic, "abreresul", "Abrir R&esultados...", {}, [this] { mapa::AbreResultados(this); });
    Item(fic, "AbrirInforme", "Abrir &Informe de Alarmas...", {}, [this] { mapa::AbreInformeAlarmas(this); });
    Item(fic, "fondo", "Insertar &fondo...", {}, [this] {
        mapa::AlternaFondo(
            *mapa_, [this](const QString& c) { Accion("fondo")->setText(c); }, this);
    });
    fic->addSeparator();
    Item(fic, "cierrared", "Cerr&ar red", {}, [this] { comandos.CierraRed(); });
    Item(fic, "guardared", "G&uardar red", QKeySequence("Ctrl+S"), [this] { comandos.GuardaRed(); });
    Item(fic, "salvared", "&Guardar como...", {}, [this] { comandos.GuardaComo(); });
    fic->addSeparator();
    QMenu* imp = fic->addMenu("I&mportar");
    // A submenu is shown through an action of its own. Registering that action lets AplicaMenus
    // enable or disable the whole submenu by name, as it does with "export".
    acciones_["import"] = imp->menuAction();
    Item(imp, "ImporDBAccess", "&Base de datos Access...", {}, [this] { comandos.ImportaBaseDatos(); });
    Item(imp, "ImporKelvora", "&Dimensionado Kelvora...", {}, [this] { asistente::ImportaKelvora(this); });
    Item(fic, "CalcularBaseDeDatos", "&Calcular Base De Datos...", {},
         [this] { comandos.CalculaBaseDatos(); });
    QMenu* exp = fic->addMenu("E&xportar");
    acciones_["export"] = exp->menuAction();
    Item(exp, "dbAccess", "&Base de datos Access...", {}, [this] { comandos.ExportaBaseDatos(); });
    Item(exp, "epanet", "&Fichero Epanet...", {}, [this] { comandos.ExportaEpanet(); });
    Item(exp, "ExporKel", "&Predimensionado Kelvora...", {},
         [this] { asistente::Predimensionado(this, [this] { return Accion("tb:vve")->isChecked(); }); });
    vandrel::InstalaVentanas(this); // the sizing's target choice, options and Clément review
    Item(fic, "mnuUnirRedes", "&Unir Redes...", {}, [this] { comandos.UneRedes(); });
    // Made without a function: Enlaza connects it by name once the dialogs it needs are ready.
    // Until then a click only cancels a half-drawn element.
    Item(fic, "BaseDatos", "M&odificar bases de datos");
    Item(fic, "Dimensionar", "Di&mensionar Red", {}, [] { Vandrel::AbreDimensionado(); });
    fic->addSeparator();
    Item(fic, "AjustarPagina", QString::fromUtf8("A&justar Página..."), {},
         [this] { mapa::AjustaPagina(Impresora(), this); });
    Item(fic, "imprimir", "Im&primir...", QKeySequence("Ctrl+P"), [this] { Imprime(); });
    fic->addSeparator();
    // Goes through close() and so through closeEvent, which gives this item the same save question
    // as the window's own close button.
    Item(fic, "M1Exit", "&Salir", {}, [this] { close(); });

    QMenu* ed = menu("&Edición");
    // The text is a starting value only; AplicaMenus replaces it with the name of the step that
    // can be undone.
    Item(ed, "Deshacer", "Imposible Deshacer", QKeySequence("Ctrl+Z"), [this] { Deshacer(); });
    Item(ed, "Rehacer", "Imposible Rehacer", QKeySequence("Ctrl+Y"), [this] { Rehacer(); });
    ed->addSeparator();
    Item(ed, "Cortar", "Cortar", QKeySequence("Ctrl+X"), [this] { Cortar(); });
    Item(ed, "Copiar", "Copiar", QKeySequence("Ctrl+C"), [this] { Copiar(); });
    Item(ed, "Pegar", "Pegar", QKeySequence("Ctrl+V"), [this] { Pegar(); });

    QMenu* ver = menu("&Ver");
    Item(ver, "Buscar", "Buscar", QKeySequence("Ctrl+F"), [this] { Buscar(); });
    Item(ver, "Escala", "Escala...", {}, [this] {
        mapa::EnlacesDialogos ed = mapa::EnlacesDelModelo();
        ed.GuardaEstado = [this](const std::string& a) { GuardaEstado(a); };
        mapa::MenuEscala(*mapa_, red().NumNodosSeleccionados, ed, this);
        // Without results on the map, the result and colour buttons are turned off in the state
        // before it is applied. In the other result modes they stay as they were.
        if (estado().ModoResultados == 0)
            comandos.menus.Pon({menus::clave::TabRes, menus::clave::Leyco, menus::clave::QuitLeyCo}, false);
        AplicaMenus();
    });
    QMenu* zoom = ver->addMenu("Zoom");
    acciones_["Zoom"] = zoom->menuAction();
    Item(zoom, "ZoomIn", "In", QKeySequence("Shift+F1"), [this] {
        if (Module3::NumNodos() == 0) return Ui().Pita();
        mapa_->ZoomMas();
    });
    Item(zoom, "ZoomOut", "Out", QKeySequence("Shift+F2"), [this] { Disminuye(); });
    Item(ver, "Visualizacion", QString::fromUtf8("Visualización"));
    Item(ver, "Etiquetas", "Etiquetas");
    ver->addSeparator();
    // Makes a checkable item whose function receives the new check. It is tied to triggered and
    // not to toggled, so code that only brings the check into line, such as the bar buttons or
    // Carga, does not run the function again.
    auto marca = [&](const char* n, const char* t, const char* atajo, std::function<void(bool)> f) {
        QAction* a = Item(ver, n, QString::fromUtf8(t), QKeySequence(atajo));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [f](bool si) { f(si); });
        return a;
    };
    marca("flechas", "Ver flechas de sentido", "F4", [this](bool si) {
        // The option is kept twice, in the general settings and in the map's own. Both must be
        // written, since the menu check is restored from the first and the map draws from the
        // second.
        ajustes().Flechicas = si ? 1 : 0;
        mapa_->ajustes.Flechicas = si ? 1 : 0;
        if (Module3::NumNodos() > 0) Redibuja();
    });
    marca("MostrarNodos", "Mostrar nodos", "F5", [this](bool si) {
        // Shown is -1 and hidden is 0, the same values that Carga and VistaRedNueva write.
        mapa_->ajustes.MostrarNodos = si ? -1 : 0;
        Redibuja();
    });
    marca("MostrarElementos", "Mostrar elementos", "F6", [this](bool si) {
        mapa_->ajustes.MostrarElementos = si ? -1 : 0;
        Redibuja();
    });
    marca("vvnodos", "Ver valores en nodos", "F7", [this](bool si) {
        mapa_->ajustes.VerValoresNodos = si;
        Accion("tb:vvn")->setChecked(si);
        Redibuja();
    });
    marca("vvelementos", "Ver valores en elementos", "F8", [this](bool si) {
        mapa_->ajustes.VerValoresElementos = si;
        Accion("tb:vve")->setChecked(si);
        Redibuja();
    });
    // Needs no function: the editor reads the check itself through its SenalarNumeros link.
    marca("SenalarNumeros", "Señalar números nodos y elementos", "F9", [](bool) {});
    QMenu* ley = ver->addMenu("Leyenda");
    acciones_["Leyenda"] = ley->menuAction();
    Item(ley, "LeyendaNodos", "Nodos...", QKeySequence("F11"));
    Item(ley, "LeyendaElementos", "Elementos...", QKeySequence("F12"));

    QMenu* op = menu("&Opciones");
    Item(op, "Preferencias", "Preferencias");
    QMenu* defecto = op->addMenu("Valores por defecto");
    Item(defecto, "DefNodos", "Nodos...");
    Item(defecto, "DefElementos", "Elementos...");
    Item(op, "DemandaAleatoria", "Demanda aleatoria...");
    Item(op, "Modular", "Modular consumos...");
    Item(op, "AbrirCerrar", "Abrir/Cerrar hidrantes...");
    Item(op, "Comentarios", "Editar comentarios...", {}, [this] { EditaComentarios(); });

    QMenu* cal = menu("&Cálculos");
    Item(cal, "calcula", "Calcular", QKeySequence("Ctrl+E"), [this] { Calcular(); });
    QAction* rec =
        Item(cal, "recalcula", "Recalcular", QKeySequence("Ctrl+R"), [] { MDIMain::recalcula_Click(); });
    // The click flips the check before recalcula_Click runs. The core can then correct it through
    // the RecalcularCambiado hook, and "aut" works the same way with AutomaticoCambiado.
    rec->setCheckable(true);
    QAction* aut = Item(cal, "aut", QString::fromUtf8("Automático"), QKeySequence("Ctrl+A"),
                        [] { MDIMain::aut_Click(); });
    aut->setCheckable(true);
    cal->addSeparator();
    Item(cal, "Parametros", QString::fromUtf8("Parámetros..."));
    Item(cal, "Caracteristicas", QString::fromUtf8("Características..."));
    Item(cal, "GruposDisInv", QString::fromUtf8("Grupos diseño inverso..."), {},
         [this] { GruposDisenoInverso(); });

    QMenu* res = menu("&Resultados");
    Item(res, "Listado", QString::fromUtf8("Listado numérico..."), {}, [] { Resuls::MuestraResultados(); });
    Item(res, "ResEvolucion", QString::fromUtf8("Resultados en evolución..."));
    Item(res, "CodigoColores", QString::fromUtf8("Código de colores"), QKeySequence("Ctrl+L"));

    QMenu* al = menu("&Alarmas");
    Item(al, "Configuracion", QString::fromUtf8("Configuración..."));
    Item(al, "InformeAlarmas", "Informe de Alarmas...");
    Item(al, "NivelesBalsas", "Niveles en Balsas");
    Item(al, "CasosCriticos", QString::fromUtf8("Guardar Casos Críticos"));
    Item(al, "Desbordados", "Hidrantes Desbordados");
    Item(al, "Cavitacion", QString::fromUtf8("Cavitación en Bombas"));

    QMenu* ay = menu("A&yuda");
    Item(ay, "ayuda", "Ayuda", QKeySequence("F1"), [this] { Ayuda(); });
    Item(ay, "acerca", "Acerca de OMBREX...", {}, [this] { AcercaDe(); });
    Item(ay, "Info", QString::fromUtf8("Información..."), {}, [this] { Informacion(); });
    Item(ay, "notast", "Novedades...", {}, [this] { Novedades(); });

    // Registers each top menu under its full title, mnemonic mark included, so that AplicaMenus
    // can disable "&Ver" as it does any item.
    for (auto it = menusBarra_.begin(); it != menusBarra_.end(); ++it)
        acciones_[it.key()] = it.value()->menuAction();
}

// Ctrl+S is the key of "G&uardar red", which stays disabled until the network
// has a file of its own. Then the key does what the tool-bar button whose tip
// names it does, "&Guardar como...": a user who presses it on a new network
// must not believe it saved. The key is held by a second action only while the
// item is disabled, so that the two never claim it together.
void VentanaPrincipal::AtajoGuardar() {
    QAction* item = Accion("guardared");
    QAction* boton = Accion("tb:guarda");
    auto* a = new QAction(this);
    a->setObjectName("atajo:guarda");
    a->setShortcut(item->shortcut());
    addAction(a);
    acciones_["atajo:guarda"] = a;
    const auto sigue = [item, a] { a->setEnabled(!item->isEnabled()); };
    connect(item, &QAction::enabledChanged, a, sigue);
    // Called once by hand because enabledChanged reports only later changes; without it both
    // actions could hold the key at the start.
    sigue();
    // Goes through the button's own trigger, so the key gets the same steps: a beep with no nodes,
    // otherwise saving or asking for a name.
    connect(a, &QAction::triggered, boton, &QAction::trigger);
}

// Hands the commands, the map's closing, the core hooks and the dialogs the functions through
// which they use this window. It runs once from the constructor, after the actions exist. Most of
// the functions capture this, so a hook added here that outlives the window must be reset in the
// destructor.
void VentanaPrincipal::Enlaza() {
    EnlacesComandos& l = comandos.enlaces;
    // The dialog belongs to the window the command came from ("Alarmas",
    // the chained draws...), which has the keyboard and the next message after it.
    l.DialogoAbrir = [this](const DialogoFichero& d) {
        // Null means that no other window is in use, and the main window then owns the dialog.
        QWidget* dueno = VENTANA::VentanaDelUsuario();
        // filePath joins the folder and the proposed name, and leaves a name that is already
        // absolute as it is.
        return S(VENTANA::NombreAbrir(dueno ? dueno : this, Q(d.titulo),
                                      QDir(Q(d.carpeta)).filePath(Q(d.nombre)), FiltroQt(d.filtro)));
    };
    l.DialogoGuardar = [this](const DialogoFichero& d) {
        QWidget* dueno = VENTANA::VentanaDelUsuario();
        return S(VENTANA::NombreGuardar(dueno ? dueno : this, Q(d.titulo),
                                        QDir(Q(d.carpeta)).filePath(Q(d.nombre)), FiltroQt(d.filtro)));
    };
    l.Titulo = [this](const std::string& t) { setWindowTitle(Q(t)); };
    l.MuestraMapa = [this] {
        // The background image belongs to the network shown before, so it is removed before the
        // new one appears.
        SinFondo();
        centro_->setCurrentWidget(mapa_);
        // The stack sizes only the page shown: the map page, hidden while
        // the window changed size, takes the whole central area again.
        mapa_->setGeometry(centro_->contentsRect());
        mapa_->show();
        // And once the tool bars shown with the network have been laid out.
        QTimer::singleShot(0, this, [this] { mapa_->setGeometry(centro_->contentsRect()); });
        // The commands and the map page each keep a copy of the saved state. The map's copy is
        // refreshed here, and CierraMapa passes it there and back.
        mapa_->ficheroGuardado = comandos.FicheroGuardado;
        // The editor is reset before the drawing, so that no selection or half-made element from
        // the previous network is used with the new one.
        mapa_->editor.Reinicia();
        mapa_->MuestraRed();
    };
    l.CierraMapa = [this] {
        // The closing question works on the map's copy of the saved state, so the copy is handed
        // over before close() and read back after it, even when the user refuses to close.
        mapa_->ficheroGuardado = comandos.FicheroGuardado;
        // close() gives false when the close event is ignored. The page then stays in front, and
        // the caller learns that the network is still open.
        const bool cerrado = mapa_->close();
        comandos.FicheroGuardado = mapa_->ficheroGuardado;
        if (cerrado) {
            centro_->setCurrentIndex(0);
            SinFondo();
        }
        return cerrado;
    };
    // The zoom and place live in the map widget; copying them into the model first makes the
    // network being saved carry the view on screen.
    l.AntesDeGuardar = [this] { mapa::VistaAModelo(mapa_->vista, red().Vista); };
    l.EscalaRedNueva = [this] { dialogos::EscalaRedNueva(this, *mapa_); };
    l.EscalaDigitalizacion = [this] { dialogos::EscalaDigitalizacion(this, *mapa_); };
    l.MenusCambiados = [this] { AplicaMenus(); };
    l.Redibuja = [this] { Redibuja(); };
    l.FotoEstado = [this](int n) { MuestraFoto(n); };
    l.SwitchesCalculo = [this] {
        Accion("recalcula")->setChecked(Opciones().Recalcular);
        Accion("aut")->setChecked(Opciones().Automatico);
    };
    l.VistaRedNueva = [this](bool verValores) {
        // Setting a check from code does not run the item's function, so each map setting is
        // written here beside the check that shows it. Leaving out one of the two would make the
        // menu and the drawing disagree.
        mapa_->ajustes.MostrarNodos = -1;
        mapa_->ajustes.MostrarElementos = -1;
        mapa_->ajustes.VerValoresNodos = verValores;
        mapa_->ajustes.VerValoresElementos = false;
        mapa_->ajustes.Flechicas = 1;
        Accion("MostrarNodos")->setChecked(true);
        Accion("MostrarElementos")->setChecked(true);
        Accion("vvnodos")->setChecked(verValores);
        Accion("tb:vvn")->setChecked(verValores);
        Accion("vvelementos")->setChecked(false);
        Accion("tb:vve")->setChecked(false);
        Accion("SenalarNumeros")->setChecked(true);
        Accion("flechas")->setChecked(true);
    };
    l.DialogoDigitalizacion = [this](LineasVista t, NETS::OpcionesDigitalizacion& op) {
        return dialogos::Digitalizacion(this, std::move(t), op);
    };
    l.EnSegundoPlano = [](const std::function<void()>& trabajo) { mapa::EnSegundoPlano(trabajo); };
    l.DialogoPrefijosUnir = [this](const std::string& a, const std::string& b, std::string& uno,
                                   std::string& dos) { return dialogos::PrefijosUnir(this, a, b, uno, dos); };
    // The wizard is made once and only hidden after: it keeps its pages' folders.
    l.AsistenteUnion = [this] {
        // The search depends on the object name that the form's constructor sets. UnirredForm
        // declares no meta-object of its own, so by type alone the search would accept any QDialog
        // child.
        auto* w = findChild<UnirredForm*>("Unirred");
        if (!w) {
            w = new UnirredForm(this);
            w->Control().Une = [this](const std::string& a, const std::string& b) {
                comandos.UneFicheros(a, b);
            };
        }
        w->Muestra();
    };
    l.FechaHora = [] {
        // The clock is read once, so that the date and the time belong together even around
        // midnight.
        const QDateTime ahora = QDateTime::currentDateTime();
        return S(QLocale::system().toString(ahora.date(), QLocale::ShortFormat) +
                 QLocale::system().toString(ahora.time(), QLocale::LongFormat));
    };

    mapa::EnlacesCierre& c = mapa_->enlacesCierre;
    c.Titulo = l.Titulo;
    c.PideFichero = [this] {
        // The dialog link is looked up at the moment of asking. Without one, an empty name is
        // returned, so no file is chosen.
        return comandos.enlaces.DialogoGuardar
                   ? comandos.enlaces.DialogoGuardar(
                         {"Guardar red", FiltroGuardarRed, "", estado().UltimoDirectorio})
                   : std::string();
    };
    c.Existe = [](const std::string& p) { return QFile::exists(Q(p)); };
    c.GuardaRed = [this](const std::string& p) { return comandos.GuardaRedEn(p); };
    c.MenusRedCerrada = [this] { menus::MenusRedCerrada(comandos.menus); };
    // Nothing of the closed network stays for the next one, its map comments included.
    c.iniciamatrices = [] { ficheros::VaciaParaLectura(red()); };
    // The companion windows go with the map, each told that the program closes it.
    c.CierraOtrasVentanas = [] {
        Resuls::CierraLeyendasPorPrograma();
        // The results belong to the network closed; the window's flag and
        // place are kept for the next network's results.
        if (Resuls::Resultados()->isVisible()) Resuls::CierraResultadosPorPrograma();
        CierraSorteoEncadenado();
        CierraNavegadorConMapa();
    };

    Enganches& g = Ganchos();
    // The core redraws through Redibuja and not through the map directly, so a request made while
    // no network is on screen has no effect.
    g.DibujaMapa = [this] { Redibuja(); };
    g.CalculaRangosNodos = [] { leyenda::CalculaRangosAutomaticos(); };
    g.CalculaRangosElementos = nullptr; // the call above takes both
    g.SueltaZoomMas = [this] {
        Accion("tb:zoommas")->setChecked(false);
        // Only the zoom mode is left; if another tool has been chosen meanwhile, its mode stays.
        if (estado().ModoMapa == 14) estado().ModoMapa = 0;
        mapa_->ModoZoom(false);
    };
    g.ActivaMenusResultados = [this](bool si) {
        comandos.menus.Pon({menus::clave::MenuResultados, menus::clave::MenuLeyenda}, si);
        AplicaMenus();
    };
    // The calculate command's end, whatever started it (the command, a draw,
    // a hydrant opened on the map, a dialog's refresh): its picture, and the
    // result buttons follow its outcome.
    g.MuestraIconoCalculo = [this] {
        MuestraFoto(6);
        comandos.SigueResultados();
    };
    g.RecalcularCambiado = [this](bool si) { Accion("recalcula")->setChecked(si); };
    g.AutomaticoCambiado = [this](bool si) { Accion("aut")->setChecked(si); };

    KORBA::VentanasKorba().DibujaMapa = [this] { Redibuja(); };
    KORBA::VentanasKorba().VentanaEdicionVisible = [] {
        // Editing windows are recognised by object name, except the two draw forms, which are
        // recognised by type. A new editing window must be added here to be counted.
        static const QSet<QString> edicion = {"openclose", "Nodos", "emisor", "propele", "bomba",
                                              "valvus",    "elesk", "pifo",   "Coments", "Goteo"};
        // The list of top-level widgets includes hidden ones, and dialogs that are made once and
        // reused stay in it after closing, so visibility must be tested too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (edicion.contains(w->objectName()) || dynamic_cast<SorteoForm*>(w) ||
                                   dynamic_cast<SorencaForm*>(w)))
                return true;
        return false;
    };
    EnlazaEdicion();
    KORBA::VentanasKorba().CursorNormal = [this] { mapa_->Lienzo()->unsetCursor(); };

    // The node dialog and the outlet tools: created once, shown by their openers.
    dialogos::ConectaDialogosNodos(this, [](int tipo) {
        // The order follows the node kind codes of BotonesTipo, so the kind is the index: 6 gives
        // "nsc". Kinds outside 0 to 7, such as the emitter's 8, get an empty icon.
        static const char* const claves[] = {"nu", "embalse", "balsa", "npres", "ncc", "hireg", "nsc", "ndc"};
        return tipo >= 0 && tipo < 8 ? IconoBoton(claves[tipo]) : QIcon();
    });
    // The element dialogs, with the catalogue lists they show.
    dialogos::ConectaDialogosElementos(this);
    dialogos::ConectaDialogosGoteo(this);
    comandos.enlaces.RellenaListas = [] {
        dialogos::RellenaListasElementos();
        dialogos::RellenaListasGoteo();
    };
    connect(Accion("Modular"), &QAction::triggered, this, [] { dialogos::VentanaModular().Abre(); });
    connect(Accion("AbrirCerrar"), &QAction::triggered, this, [] { dialogos::VentanaAbrirCerrar().Abre(); });
    // The preferences: each opener brings its own tab forward.
    const std::pair<const char*, int> preferencias[] = {
        {"Preferencias", 0},    {"DefNodos", 0},  {"DefElementos", 1}, {"Parametros", 2},
        {"Caracteristicas", 3}, {"Etiquetas", 4}, {"Visualizacion", 5}};
    // pestana is copied into p because a structured binding cannot be captured by its own name
    // before C++20. "Preferencias" and "DefNodos" both open tab 0.
    for (const auto& [clave, pestana] : preferencias)
        connect(Accion(clave), &QAction::triggered, this,
                [this, p = pestana] { dialogos::AbrePreferencias(this, p); });
    preferencias::Preferencias().Guardado = [this] {
        // Saving the preferences can change the arrows option, so the menu check is brought into
        // line; this alone does not redraw the map.
        Accion("flechas")->setChecked(ajustes().Flechicas == 1);
    };
    // The catalogue maintenance windows; leaving them refills the element dialogs' lists.
    connect(Accion("BaseDatos"), &QAction::triggered, this, [this] {
        dialogos::ModificaBasesDatos(this, [] {
            mantenimiento::RellenaListas({
                [] { dialogos::VentanaConduccion().LlenaListas(); }, // pipe makers and valve types
                [] {
                    dialogos::VentanaEmisor().LlenaListas();
                }, // the emitter dialog's pipe makers and valve types
                {},
                {}, // (both filled by the two steps above)
                [] { dialogos::VentanaEmisor().marco.LlenaFabricantes(); }, // emitter makers
            });
            dialogos::ModifElementos().LlenaTipos();
            dialogos::ModifElEmi().LlenaTipos();
        });
    });
    Resuls::ConectaResultados(this, mapa_);
    // The time-evolution tables of the state browser's instants.
    evolucion::ConectaTablasEvolucion(this);
    connect(Accion("ResEvolucion"), &QAction::triggered, this,
            [] { LlamaGancho(Ganchos().MuestraTablasEvolucion); });
}

// Gives the window its starting state. The settings are written together with the checks that show
// them, because setting a check from code does not run the item's function.
void VentanaPrincipal::Carga() {
    // Runs first because the lines below show ajustes() and Opciones() as this call leaves them.
    comandos.CargaVentana();
    combo1_->setCurrentIndex(0);
    combo2_->setCurrentIndex(0);
    mapa_->ajustes.MostrarNodos = -1;
    mapa_->ajustes.MostrarElementos = -1;
    mapa_->ajustes.VerValoresNodos = false;
    Accion("vvnodos")->setChecked(false);
    Accion("MostrarNodos")->setChecked(true);
    Accion("MostrarElementos")->setChecked(true);
    Accion("SenalarNumeros")->setChecked(true);
    Accion("flechas")->setChecked(ajustes().Flechicas == 1);
    Accion("recalcula")->setChecked(Opciones().Recalcular);
    Accion("aut")->setChecked(Opciones().Automatico);
    AplicaMenus();
}

// Copies the state in comandos.menus onto the actions, the value lists and the edit bar. Code that
// changes that state has to call this afterwards, or the change stays unseen. It only reads the
// state, so calling it again does no harm.
void VentanaPrincipal::AplicaMenus() {
    const menus::EstadoMenus& m = comandos.menus;
    auto pon = [this](const QString& n, bool si) {
        // A name without an action is passed over, so a mistyped name in the table below shows up
        // only as a button that does not follow its state.
        if (QAction* a = Accion(n)) a->setEnabled(si);
    };
    // One key governs this whole group of buttons, and it is applied before the single keys. The
    // order lets a finer key have the last word: with the group enabled and TabRes disabled,
    // "tb:TabRes" ends disabled.
    const bool red13 = m.Habilitado(menus::clave::BarraRed);
    for (const char* k : BarraRed)
        pon(QString("tb:") + k, red13);
    // Links each state key to the actions that follow it, often a menu item and its bar button.
    // The top menus are found by title, so a title changed in CreaMenus must be changed here too.
    static const QMap<QString, QStringList> destinos = {
        {menus::clave::NuevaRed, {"nuevared", "tb:nuevo"}},
        {menus::clave::AbrirRed, {"openred", "tb:abre"}},
        {menus::clave::Digitalizacion, {"M1OpenInput"}},
        {menus::clave::AbrirResultados, {"abreresul"}},
        {menus::clave::GuardarRed, {"guardared"}},
        {menus::clave::GuardarComo, {"salvared"}},
        {menus::clave::Exportar, {"export"}},
        {menus::clave::CerrarRed, {"cierrared"}},
        {menus::clave::Calcular, {"calcula"}},
        {menus::clave::Recalcular, {"recalcula"}},
        {menus::clave::Automatico, {"aut"}},
        {menus::clave::Fondo, {"fondo"}},
        {QString::fromUtf8(menus::clave::MenuOpciones), {QString::fromUtf8("&Opciones")}},
        {QString::fromUtf8(menus::clave::MenuVer), {"&Ver"}},
        {QString::fromUtf8(menus::clave::MenuCalculos), {QString::fromUtf8("&Cálculos")}},
        {QString::fromUtf8(menus::clave::MenuAlarmas), {"&Alarmas"}},
        {QString::fromUtf8(menus::clave::MenuResultados), {"&Resultados"}},
        {QString::fromUtf8(menus::clave::MenuEdicion), {QString::fromUtf8("&Edición")}},
        {menus::clave::MenuLeyenda, {"Leyenda"}},
        {menus::clave::Guarda, {"tb:guarda"}},
        {menus::clave::Imprime, {"tb:impr"}},
        {menus::clave::TabRes, {"tb:TabRes"}},
        // "Resultados en evolución..." goes with its menu; only the button waits for a run.
        {menus::clave::TabResEvolucion, {"tb:TabResEvolucion"}},
        {menus::clave::Leyco, {"tb:leyco"}},
        {menus::clave::QuitLeyCo, {"tb:QuitLeyCo"}},
        {menus::clave::Deshacer, {"Deshacer", "tb:Deshacer"}},
        {menus::clave::Rehacer, {"Rehacer", "tb:Rehacer"}},
        {menus::clave::Copiar, {"Copiar", "tb:copia"}},
        {menus::clave::Cortar, {"Cortar", "tb:corta"}},
        {menus::clave::Pegar, {"Pegar", "tb:pega"}},
    };
    for (const auto& [k, v] : m.habilitado) {
        if (k == menus::clave::BarraRed) continue;
        if (k == menus::clave::Listas) {
            // The two value lists are widgets and not registered actions, so they are set
            // directly.
            combo1_->setEnabled(v);
            combo2_->setEnabled(v);
            continue;
        }
        // A key that is not in the table gives an empty list and changes nothing.
        for (const QString& n : destinos.value(Q(k)))
            pon(n, v);
    }
    Accion("Deshacer")->setText(Q(m.textoDeshacer));
    Accion("Rehacer")->setText(Q(m.textoRehacer));
    Accion("tb:Deshacer")->setToolTip(Q(m.textoDeshacer));
    Accion("tb:Rehacer")->setToolTip(Q(m.textoRehacer));
    // Showing or hiding this bar changes the height of the central area; the event filter then
    // fits the map page to it.
    barra2_->setVisible(m.barraEdicionVisible);
}

// With the empty page in front there is no network to draw, so callers may ask for a redraw
// without testing for that themselves.
void VentanaPrincipal::Redibuja() {
    if (centro_->currentWidget() == mapa_) mapa_->DibujaMapa();
}

void VentanaPrincipal::Calcular(bool desdeBarra) {
    // The end of the calculation sets the result buttons.
    MDIMain::calcula_Click(desdeBarra);
    AplicaMenus();
}

// Returns false when the user decides to stay, and nothing more is done then. On true the window
// counts as leaving, and AlSalir, if set, is told.
bool VentanaPrincipal::Salir() {
    // The save question of the exit writes the network: never with an element half made.
    CancelaCreacion();
    if (!comandos.Salir()) return false;
    // Lets closeEvent accept a later close without putting the save question a second time. It
    // must be set before AlSalir, which may itself close the window.
    saliendo_ = true;
    if (AlSalir) AlSalir();
    return true;
}

void VentanaPrincipal::changeEvent(QEvent* e) {
    // Back in the main window, its menus and buttons follow the state the
    // other windows left.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) comandos.Activa();
    QMainWindow::changeEvent(e);
}

void VentanaPrincipal::closeEvent(QCloseEvent* e) {
    // If Salir has already succeeded the question is not repeated; otherwise the window closes
    // only when Salir agrees, and ignoring the event keeps it open.
    if (saliendo_ || Salir()) {
        e->accept();
    } else {
        e->ignore();
    }
}

// The dialog is made on the first search and kept, so later searches reopen the same one. Its
// links open the data of the node or element found.
void VentanaPrincipal::Buscar() {
    if (!busqueda_) {
        mapa::EnlacesDialogos e;
        e.MuestraDatosNodo = [](int tipo, int indice) {
            // The current node kind is set before the data window opens, as the kind buttons of
            // the edit bar do.
            red().TipoNodoActual = tipo;
            Nodos::sacaventananodo(1, tipo, indice);
        };
        e.MuestraDatosElemento = [](int tipo, int indice) { dialogos::MuestraDatosElemento(tipo, indice); };
        busqueda_ = new mapa::DialogoBusqueda(*mapa_, std::move(e), this);
    }
    busqueda_->Abre();
}

QPrinter& VentanaPrincipal::Impresora() {
    // Made on first use: the printer list is asked for only when printing.
    if (!impresora_) impresora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The same printer object serves the page setup and the printing, so what is set in "Ajustar
    // Página..." holds for the next print during the session.
    return *impresora_;
}

void VentanaPrincipal::GruposDisenoInverso() {
    DisInversForm::Abre(this);
    // The dialog may leave the menu state changed, so it is applied again on return.
    AplicaMenus();
}

void VentanaPrincipal::SinFondo() {
    // With no background the menu text is already right, so nothing is touched. Otherwise the text
    // goes back to the one that offers to insert an image.
    if (!mapa_->HayFondo()) return;
    mapa_->QuitaFondo();
    Accion("fondo")->setText("Insertar &fondo");
}

void VentanaPrincipal::Ayuda() {
    const QString f = Q((carpetas::Programa() / "ayuda" / "ombrex.html").string());
    // The file is tested first, so the system is not asked to open a missing one. A missing file
    // and a failed opening end in the same message, which names the path.
    if (!QFile::exists(f) || !QDesktopServices::openUrl(QUrl::fromLocalFile(f)))
        MsgBox("No se pudo abrir la ayuda " + S(f), Icono::Aviso);
}

void VentanaPrincipal::Informacion() {
    QFile f(Q((carpetas::Programa() / "info.txt").string()));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return; // silently, as a missing file
    const QString t = QString::fromUtf8(f.readAll());
    dialogos::VentanaTexto(this, "infor", QString::fromUtf8("Información"), t);
}

void VentanaPrincipal::AcercaDe() {
    dialogos::AcercaDesdeMenu(this);
}

void VentanaPrincipal::Novedades() {
    dialogos::VentanaTexto(
        this, "notas", "Novedades de Ombrex 1.2",
        QString::fromUtf8("Novedades de OMBREX 1.2:\n\n"
                          "Incorporación de Elementos con Consumo en Ruta.\n"
                          "Elemento Bomba: Cálculo de las curvas de NPSHR, rendimiento y potencia.\n"
                          "Evolución Temporal: Cálculo del consumo energético total de los Elementos "
                          "Bomba\n"
                          "Alarmas: Incorporación de Alarma por Cavitación de Bombas.\n"
                          "Unión de ficheros de red\n"
                          "Bases de Datos: Cálculo directo de redes en formato de base de datos\n"
                          "Predimensionado VANDREL"),
        "Cancelar");
}

} // namespace ombrex
