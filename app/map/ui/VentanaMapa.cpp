#include "VentanaMapa.h"

#include "Ajustes.h"
#include "ArgumentosSolver.h"
#include "ConfiguracionAlarmas.h"
#include "ControladorLeyenda.h"
#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "Evolu.h"
#include "FicheroSeguro.h"
#include "InterfazUsuario.h"
#include "PintorQt.h"
#include "RangosRed.h"
#include "Red.h"
#include "RedMapaModelo.h"
#include "Ventanas.h"
#include "ficheros_red.h"

#include <filesystem>

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace ombrex::mapa {

void ColoresDeFabrica(AjustesMapa& a) {
    a.colordefondo = 0;
    a.colordelineas = 16777215;
    a.colordebombas = 255;
    a.colordevalvulas = 65280;
    a.colordeelesk = 65535;
    a.ColorTextoNodos = RGBc(255, 0, 0);
    a.ColorTextoElementos = RGBc(0, 255, 255);
}

// The map picture: shows the cached drawing and the rubber bands over it.
class LienzoMapa : public QWidget {
  public:
    explicit LienzoMapa(VentanaMapa* v) : QWidget(v), v_(v) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        {
            QPainter p(this);
            if (!v_->cache_.isNull()) p.drawImage(rect(), v_->cache_);
        }
        PintorQt p(this);
        p.EstableceMargen(v_->MargenMapa());
        p.EstableceEscala(v_->vista.EscalaMapa());
        // Rubber bands and the search circle complement what lies under them.
        p.Qp().setCompositionMode(QPainter::CompositionMode_Difference);
        v_->editor.DibujaBandas(p);
        if (!v_->marcas_.empty()) {
            QPainter& q = p.Qp();
            q.save();
            q.setCompositionMode(QPainter::CompositionMode_SourceOver);
            q.setPen(QPen(QColor(255, 0, 0), 1));
            q.setBrush(Qt::NoBrush);
            // 200 twips at 15 twips a pixel, scaled like the node symbols.
            const double r = 200.0 / 15.0 * estado().FactorTamanoNodo;
            for (QPointF c : v_->marcas_)
                q.drawEllipse(Px(static_cast<float>(c.x()), static_cast<float>(c.y())), r, r);
            q.restore();
        }
        for (QPointF c : v_->circulos_) {
            p.Qp().setPen(QPen(Qt::white, 5));
            p.Qp().setBrush(Qt::NoBrush);
            const double r = v_->vista.XVis / 40.0 / v_->vista.EscalaMapa().Ancho * v_->AreaMapa().width();
            p.Qp().drawEllipse(Px(static_cast<float>(c.x()), static_cast<float>(c.y())), r, r);
        }
        p.Qp().setCompositionMode(QPainter::CompositionMode_SourceOver);
        v_->editor.DibujaCaja(p);
    }
    void mousePressEvent(QMouseEvent* e) override { Raton(e, 0); }
    void mouseMoveEvent(QMouseEvent* e) override { Raton(e, 1); }
    void mouseReleaseEvent(QMouseEvent* e) override { Raton(e, 2); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QPointF m = v_->AMapa(v_->FueraDelBorde(e->position())), mp = v_->AMapa(e->position());
        v_->editor.tw = v_->TwipsActuales();
        v_->editor.DobleClic(static_cast<float>(m.x()), static_cast<float>(m.y()), static_cast<float>(mp.x()),
                             static_cast<float>(mp.y()));
        emit v_->DobleClic(static_cast<float>(mp.x()), static_cast<float>(mp.y()));
    }

  private:
    QPointF Px(float x, float y) const {
        const Escala& s = v_->vista.EscalaMapa();
        const QRectF a = v_->AreaMapa();
        return {a.left() + (x - s.Izquierda) / s.Ancho * a.width(),
                a.top() + (y - s.Arriba) / s.Alto * a.height()};
    }
    void Raton(QMouseEvent* e, int fase) {
        // The border is a drawing margin, not map: an event there acts at the
        // nearest point of the visible window, while the hit tests keep the
        // point under the pointer. So does a drag out of the picture to the
        // right or above, whose release there places nothing.
        const QPointF m = v_->AMapa(v_->FueraDelBorde(e->position())), mp = v_->AMapa(e->position());
        const float x = static_cast<float>(m.x()), y = static_cast<float>(m.y());
        const float xp = static_cast<float>(mp.x()), yp = static_cast<float>(mp.y());
        int boton = 0;
        const auto b = fase == 1 ? e->buttons() : QFlags<Qt::MouseButton>(e->button());
        if (b & Qt::LeftButton) boton |= 1;
        if (b & Qt::RightButton) boton |= 2;
        if (b & Qt::MiddleButton) boton |= 4;
        int mays = 0;
        if (e->modifiers() & Qt::ShiftModifier) mays |= 1;
        if (e->modifiers() & Qt::ControlModifier) mays |= 2;
        if (e->modifiers() & Qt::AltModifier) mays |= 4;
        EditorMapa& ed = v_->editor;
        ed.tw = v_->TwipsActuales();
        if (fase == 0) {
            ed.RatonAbajo(x, y, xp, yp, boton, mays);
            emit v_->RatonPulsado(x, y, boton, mays);
        } else if (fase == 1) {
            ed.RatonMovido(x, y, xp, yp, boton, mays);
            emit v_->RatonMovido(x, y, boton, mays);
        } else {
            ed.RatonArriba(x, y, boton, mays, v_->LadoDeSuelta(e->position()));
            emit v_->RatonSoltado(x, y, boton, mays);
        }
    }
    VentanaMapa* v_;
};

VentanaMapa::VentanaMapa(QWidget* parent) : QWidget(parent) {
    setWindowTitle("Mapa");
    lienzo_ = new LienzoMapa(this);
    hs_ = new QScrollBar(Qt::Horizontal, this);
    vs_ = new QScrollBar(Qt::Vertical, this);
    esquina_ = new QWidget(this);
    for (QScrollBar* b : {hs_, vs_}) {
        b->setRange(0, 1000);
        b->setPageStep(100);
        b->setSingleStep(10);
    }
    connect(hs_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!sincronizando_) vista.PonValorH(v);
    });
    connect(vs_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!sincronizando_) vista.PonValorV(v);
    });
    vista.Redibuja = [this] { DibujaMapa(); };
    EnlazaEditor();
    // A scroll drops the node count (the selection lists and flags stay, so
    // the next click outside keeps them) and pulls the rubber band's moving
    // end back to its fixed end.
    vista.AlDesplazar = [this] {
        red().NumNodosSeleccionados = 0;
        editor.XFinRaya = editor.XInicioRaya;
        editor.YFinRaya = editor.YInicioRaya;
    };
    FuenteRed = [] { return DesdeModelo(red()); };
    FuenteEstado = [] {
        EstadoVista e;
        e.ModoResultados = estado().ModoResultados;
        e.ModoCalculo = estado().ModoCalculo;
        e.EstadisticaMostrada = leyenda::EstadisticaMostrada();
        e.AlarmasEvolucion = evolu().AaA;
        e.CavitacionBombas = Alarmas::EstadoAlarm().Formulario.Cavitacion;
        if (e.ModoCalculo == 1 && leyenda::Leyenda().LeyendaCargada) {
            const leyenda::FormularioLeyenda& f = leyenda::FormularioColores();
            auto cajas = [](const std::array<leyenda::CajaLimite, 6>& c) {
                std::array<float, 6> b{};
                for (std::size_t k = 0; k < 6; ++k)
                    b[k] = c[k].Valor;
                return b;
            };
            e.LimitesSorteoNodos = cajas(f.LimitesNodos);
            e.LimitesSorteoElementos = cajas(f.LimitesElementos);
        }
        return e;
    };
    // The window's load puts the colour settings at their factory values; the
    // settings read afterwards replace them.
    ColoresDeFabrica(ajustes);
    auto& a = ombrex::ajustes();
    a.colordefondo = static_cast<long>(ajustes.colordefondo);
    a.colordelineas = static_cast<long>(ajustes.colordelineas);
    a.colordebombas = static_cast<long>(ajustes.colordebombas);
    a.colordevalvulas = static_cast<long>(ajustes.colordevalvulas);
    a.colordeelesk = static_cast<long>(ajustes.colordeelesk);
    estado().ColorTextoNodos = static_cast<long>(ajustes.ColorTextoNodos);
    estado().ColorTextoElementos = static_cast<long>(ajustes.ColorTextoElementos);
    flechicasVisto_ = a.Flechicas;
    ajustes.Flechicas = a.Flechicas;
    // The save question writes through the network file writer, with the view
    // of this window stored in the network.
    enlacesCierre.GuardaRed = [this](const std::string& ruta) {
        VistaAModelo(vista, ombrex::red().Vista);
        return ficheros::GuardaRed(std::filesystem::path(ruta));
    };
    enlacesCierre.iniciamatrices = [] { iniciamatrices(); };
    enlacesCierre.Existe = [](const std::string& ruta) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::path(ruta), ec);
    };
    enlacesCierre.PideFichero = [this] {
        return VENTANA::NombreGuardar(this, "Guardar red", QString(),
                                      "Ficheros de red (*.red);;Ficheros de mapa (*.map);;Ficheros de texto "
                                      "(*.txt);;Todos los ficheros (*.*)")
            .toStdString();
    };
    resize(800, 600);
    Coloca();
}

VentanaMapa::~VentanaMapa() = default;

Twips VentanaMapa::TwipsActuales() const {
    const QRectF a = AreaMapa();
    return Twips::De(vista.EscalaMapa(), std::max(1, static_cast<int>(std::lround(a.width()))),
                     std::max(1, static_cast<int>(std::lround(a.height()))));
}

double VentanaMapa::MargenMapa(QSize picture) {
    // About a node symbol's size; less on a very small picture.
    constexpr double Margen = 12;
    return std::max(0.0, std::min(Margen, std::min(picture.width(), picture.height()) / 8.0));
}

double VentanaMapa::MargenMapa() const {
    return MargenMapa(lienzo_->size());
}

QRectF VentanaMapa::AreaMapa() const {
    const double m = MargenMapa();
    return QRectF(m, m, std::max(1.0, lienzo_->width() - 2 * m), std::max(1.0, lienzo_->height() - 2 * m));
}

void VentanaMapa::PintaNodoNuevo(int tipo, int indice) {
    if (cache_.isNull()) return DibujaMapa();
    {
        PintorQt p(&cache_);
        p.EstableceMargen(MargenMapa());
        p.EstableceEscala(vista.EscalaMapa());
        const RedMapa rm = RedActual();
        const Twips tw = TwipsActuales();
        DibujoMapa d(p, rm, ajustes, leyenda::Leyenda(), Estado(), tw);
        if (tipo == NodoUnion)
            d.PintaNodoUnion(indice);
        else
            d.IconoNodo(tipo, indice);
        if (ajustes.VerValoresNodos) d.EtiquetaNodo(tipo, indice);
    }
    lienzo_->update();
}

void VentanaMapa::EnlazaEditor() {
    EnlacesEditor& l = editor.enlaces;
    l.DibujaMapa = [this] { DibujaMapa(); };
    l.Refresca = [this] { lienzo_->update(); };
    l.PintaNodoNuevo = [this](int tipo, int i) { PintaNodoNuevo(tipo, i); };
    l.GuardaEstado = [this](const std::string& a) {
        if (enlaces.GuardaEstado) enlaces.GuardaEstado(a);
    };
    l.PonPuntero = [this](Puntero p) { lienzo_->setCursor(CursorDe(p)); };
    l.Consejo = [this](const std::string& t) { lienzo_->setToolTip(QString::fromStdString(t)); };
    l.VerValoresElementos = [this] { return ajustes.VerValoresElementos; };
    l.ExtensionMapa = [this](float& xmax, float& ymax) {
        xmax = vista.MapXMax;
        ymax = vista.MapYMax;
    };
    l.AjustaCaja = [this](float xi, float yi, float& xf, float& yf) { vista.AjustaCaja(xi, yi, xf, yf); };
    l.RealizaZoom = [this](float x1, float y1, float x2, float y2) {
        if (vista.realizazoom(x1, y1, x2, y2) == VistaMapa::Zoom::Pequeno) Ui().Pita();
        SincronizaBarras();
        lienzo_->setCursor(CursorDe(PunteroDeModo(estado().ModoMapa)));
    };
}

QWidget* VentanaMapa::Lienzo() const {
    return lienzo_;
}

EstadoVista VentanaMapa::Estado() const {
    return FuenteEstado ? FuenteEstado() : EstadoVista{};
}

QPointF VentanaMapa::AMapa(QPointF px) const {
    const Escala& s = vista.EscalaMapa();
    const QRectF a = AreaMapa();
    return {s.Izquierda + (px.x() - a.left()) / a.width() * s.Ancho,
            s.Arriba + (px.y() - a.top()) / a.height() * s.Alto};
}

QPointF VentanaMapa::FueraDelBorde(QPointF px) const {
    const QRectF a = AreaMapa();
    // Off the picture left of it or below it, a point of the map out of sight
    // (a zoomed view) is taken in to the visible window as on the other
    // sides; a negative one (past the map's own edge) keeps its coordinate,
    // and a release there is refused.
    const QPointF m = AMapa(px);
    return {px.x() < 0 && m.x() < 0 ? px.x() : std::clamp(px.x(), a.left(), a.right()),
            px.y() >= lienzo_->height() && m.y() < 0 ? px.y() : std::clamp(px.y(), a.top(), a.bottom())};
}

EditorMapa::Suelta VentanaMapa::LadoDeSuelta(QPointF px) const {
    if (px.x() < 0 || px.y() < 0 || px.x() >= lienzo_->width() || px.y() >= lienzo_->height())
        return EditorMapa::Suelta::Fuera;
    return EditorMapa::Suelta::EnMapa;
}

void VentanaMapa::Coloca() {
    constexpr int g = 16; // scroll bar thickness
    const int w = width(), h = height();
    vs_->setGeometry(w - g, 0, g, h - g);
    hs_->setGeometry(0, h - g, w - g, g);
    esquina_->setGeometry(w - g, h - g, g, g);
    lienzo_->setGeometry(0, 0, std::max(1, w - g), std::max(1, h - g));
}

void VentanaMapa::resizeEvent(QResizeEvent*) {
    if (isMinimized()) return;
    // The same map window is shown stretched to the new picture size.
    Coloca();
    DibujaMapa();
}

void VentanaMapa::SincronizaBarras() {
    sincronizando_ = true;
    hs_->setValue(vista.ValorH());
    vs_->setValue(vista.ValorV());
    hs_->setEnabled(vista.BarrasActivas);
    vs_->setEnabled(vista.BarrasActivas);
    sincronizando_ = false;
}

void VentanaMapa::MuestraVistaActual() {
    SincronizaBarras();
}

void VentanaMapa::MuestraRed() {
    VistaDesdeModelo(vista, red().Vista);
    SincronizaBarras();
    DibujaMapa();
}

void VentanaMapa::Pinta(Pintor& p, const RedMapa& rm, const EstadoVista& ev, Twips tw, bool conFondo) {
    // Settings edited by the preferences take effect at the next redraw.
    const auto& a = ombrex::ajustes();
    ajustes.colordefondo = static_cast<Color>(a.colordefondo);
    ajustes.colordelineas = static_cast<Color>(a.colordelineas);
    ajustes.colordebombas = static_cast<Color>(a.colordebombas);
    ajustes.colordevalvulas = static_cast<Color>(a.colordevalvulas);
    ajustes.colordeelesk = static_cast<Color>(a.colordeelesk);
    ajustes.colordegoteros = static_cast<Color>(a.colordegoteros);
    ajustes.ColordeSeleccion = static_cast<Color>(a.ColordeSeleccion);
    ajustes.groslin = a.groslin;
    ajustes.groscircu = a.groscircu;
    // The arrows switch has two writers: the preferences (the setting) and the
    // menu entry (this window's switch); the latest change wins.
    if (a.Flechicas != flechicasVisto_) {
        flechicasVisto_ = a.Flechicas;
        ajustes.Flechicas = a.Flechicas;
    }
    const auto& e = estado();
    ajustes.ColorTextoNodos = static_cast<Color>(e.ColorTextoNodos);
    ajustes.ColorTextoElementos = static_cast<Color>(e.ColorTextoElementos);
    if (!e.FuenteNodos.empty()) ajustes.FuenteNodos.Nombre = e.FuenteNodos;
    if (e.TamanoFuenteNodos > 0) ajustes.FuenteNodos.Tamano = static_cast<float>(e.TamanoFuenteNodos);
    if (!e.FuenteElementos.empty()) ajustes.FuenteElementos.Nombre = e.FuenteElementos;
    if (e.TamanoFuenteElementos > 0)
        ajustes.FuenteElementos.Tamano = static_cast<float>(e.TamanoFuenteElementos);
    ajustes.FuenteNodos.Negrita = e.NegritaNodos;
    ajustes.FuenteNodos.Subrayado = e.SubrayadoNodos;
    ajustes.FuenteNodos.Tachado = e.TachadoNodos;
    ajustes.FuenteElementos.Negrita = e.NegritaElementos;
    ajustes.FuenteElementos.Subrayado = e.SubrayadoElementos;
    ajustes.FuenteElementos.Tachado = e.TachadoElementos;

    leyenda::EstadoLeyenda& ley = leyenda::Leyenda();
    leyenda::SincronizaConRed(ley, ombrex::red());
    DibujoMapa d(p, rm, ajustes, ley, ev, tw);
    std::function<void()> fondo;
    if (conFondo && hayFondo_ && !fondo_.isNull()) {
        fondo = [&] {
            auto* q = dynamic_cast<PintorQt*>(&p);
            if (!q) return;
            const Escala s = p.EscalaActual();
            float l = s.Izquierda / vista.MapXMax * 100, t = (1 - s.Arriba / vista.MapYMax) * 100;
            float w = s.Ancho / vista.MapXMax * 100, h = -s.Alto / vista.MapYMax * 100;
            if (w <= 6) w = 6;
            if (h <= 6) h = 6;
            const QRectF src(fondo_.width() * l / 100, fondo_.height() * t / 100, fondo_.width() * w / 100,
                             fondo_.height() * h / 100);
            q->Qp().drawImage(q->Interior(), fondo_, src);
        };
    }
    d.Dibuja(fondo);
}

void VentanaMapa::DibujaMapa() {
    // A page resized while hidden may not have laid out its picture yet: the
    // map is drawn to the page as it is now, never past its bottom.
    if (lienzo_->geometry() != QRect(0, 0, std::max(1, width() - 16), std::max(1, height() - 16))) Coloca();
    Ui().Ocupado(true);
    EstadoVista ev = Estado();
    estado().FactorTamanoNodo = FactorDeTamano(ombrex::ajustes().groscircu, estado().FactorTamanoNodo);
    vista.BarraVerticalActiva = 1;
    if (ev.ModoResultados != 1) {
        ev.ModoCalculo = 0;
        estado().ModoCalculo = 0;
    }
    // The chained-draw view hides the four hideable node families; the first
    // redraw after it gives the user's choice back.
    if (ev.ModoCalculo == 1) {
        if (!enVistaSorteo_) MostrarNodosGuardado = ajustes.MostrarNodos;
        enVistaSorteo_ = true;
        ajustes.MostrarNodos = 0;
        if (enlaces.MenuMostrarNodos) enlaces.MenuMostrarNodos(false, false);
    } else if (enVistaSorteo_) {
        enVistaSorteo_ = false;
        ajustes.MostrarNodos = MostrarNodosGuardado;
        if (enlaces.MenuMostrarNodos) enlaces.MenuMostrarNodos(true, MostrarNodosGuardado == -1);
    }
    // A full redraw empties the selection polygon, unless it is being applied
    // or still holds a selection.
    if (!editor.ConservaPoligono && red().NumNodosSeleccionados == 0 &&
        estado().ModoMapa != modo::SeleccionIrregular)
        editor.VerticesSeleccion.clear();
    const QSize tam = lienzo_->size();
    if (cache_.size() != tam) cache_ = QImage(tam.isEmpty() ? QSize(1, 1) : tam, QImage::Format_RGB32);
    circulos_.clear();
    marcas_.clear();
    {
        PintorQt p(&cache_);
        p.EstableceMargen(MargenMapa());
        p.EstableceEscala(vista.EscalaMapa());
        const RedMapa r = RedActual();
        Pinta(p, r, ev, TwipsActuales(), true);
    }
    if (ev.ModoResultados == 1) {
        bool& cambio = leyenda::Leyenda().CambioVariableLeyenda;
        if (enlaces.RestauraVisibilidadVentanas && !cambio) enlaces.RestauraVisibilidadVentanas();
        cambio = false;
        if (enlaces.MenuLeyenda) enlaces.MenuLeyenda(true);
    } else {
        // The plain view ends the display of results, their alarm report with
        // it; not while a draw series runs, whose failed passes redraw the map
        // before any pass has given results and report themselves there.
        if (!Argumentos().SerieEnCurso) {
            EstadoCalc().InformeAlarmas.clear();
            LlamaGancho(Ganchos().VaciaListadoAlarmas);
        }
        if (enlaces.MenuLeyenda) enlaces.MenuLeyenda(false);
        estado().VistaSorteoEncadenado = false;
        if (enlaces.FinDeResultados) enlaces.FinDeResultados();
    }
    Ui().Ocupado(false);
    lienzo_->update();
}

QImage VentanaMapa::RenderizaImagen(QSize tamano) {
    QImage img(tamano, QImage::Format_RGB32);
    PintorQt p(&img);
    // Drawn as the window draws it, border included.
    p.EstableceMargen(MargenMapa(tamano));
    p.EstableceEscala(vista.EscalaMapa());
    EstadoVista ev = Estado();
    if (ev.ModoResultados != 1) ev.ModoCalculo = 0;
    const RedMapa r = RedActual();
    const QRectF a = p.Interior();
    Pinta(p, r, ev,
          Twips::De(vista.EscalaMapa(), std::max(1, static_cast<int>(std::lround(a.width()))),
                    std::max(1, static_cast<int>(std::lround(a.height())))),
          true);
    return img;
}

bool VentanaMapa::Imprime(QPrinter& impresora, int copias) {
    EstadoVista ev = Estado();
    if (ev.ModoResultados != 1) ev.ModoCalculo = 0;
    const RedMapa r = RedActual();
    // Symbols, offsets and arrows keep the map-unit sizes they have on screen,
    // where the visible window fills the picture within its border: the page
    // shows the map as the screen does.
    const Twips tw = TwipsActuales();
    PintorQt p(&impresora);
    if (!p.Qp().isActive()) return false;
    p.EstableceEscala(vista.EscalaMapa());
    for (int c = 0; c < std::max(1, copias); ++c) {
        if (c > 0 && !impresora.newPage()) return false;
        Pinta(p, r, ev, tw, false);
    }
    return true;
}

void VentanaMapa::ZoomMas() {
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Zoom Aumentar");
    vista.ZoomMas();
    SincronizaBarras();
}

void VentanaMapa::ZoomMenos() {
    if (enlaces.GuardaEstado) enlaces.GuardaEstado("Zoom Disminuir");
    vista.ZoomMenos();
    SincronizaBarras();
}

void VentanaMapa::ModoZoom(bool si) {
    EstadoPrograma& e = estado();
    if (si)
        e.ModoMapa = modo::Zoom;
    else if (e.ModoMapa == modo::Zoom)
        e.ModoMapa = modo::Ninguno;
    editor.ZoomEnCurso = false;
    lienzo_->update();
}

void VentanaMapa::centrapunto(float x, float y) {
    vista.centrapunto(x, y);
    SincronizaBarras();
}

void VentanaMapa::MarcaNodo(float x, float y) {
    marcas_.emplace_back(x, y);
    lienzo_->update();
}

void VentanaMapa::circulin(float x, float y) {
    circulos_.emplace_back(x, y);
    lienzo_->update();
}

bool VentanaMapa::PonFondo(const QString& fichero) {
    // Read as every chosen file is: a regular file only, and bounded.
    std::string datos;
    QImage img;
    if (LeeFicheroEntero(std::filesystem::path(fichero.toStdString()), datos))
        img = QImage::fromData(reinterpret_cast<const uchar*>(datos.data()), static_cast<int>(datos.size()));
    hayFondo_ = true;
    const bool ok = !img.isNull();
    if (ok) fondo_ = img.convertToFormat(QImage::Format_RGB32);
    DibujaMapa();
    return ok;
}

void VentanaMapa::closeEvent(QCloseEvent* ev) {
    EstadoCierre e;
    e.RedModificada = estado().RedModificada;
    e.EstaRedAbierta = estado().EstaRedAbierta;
    e.ModoResultados = estado().ModoResultados;
    e.FicheroGuardado = ficheroGuardado;
    const bool cierra = PideCierreMapa(e, enlacesCierre);
    estado().RedModificada = e.RedModificada;
    estado().EstaRedAbierta = e.EstaRedAbierta;
    estado().ModoResultados = e.ModoResultados;
    ficheroGuardado = e.FicheroGuardado;
    cierreRedCancelado = e.CierreRedCancelado;
    if (cierra)
        ev->accept();
    else
        ev->ignore();
}

} // namespace ombrex::mapa
