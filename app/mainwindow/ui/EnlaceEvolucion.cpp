#include "EnlaceEvolucion.h"

#include "CriticosForm.h"
#include "Enganches.h"
#include "EvolucionForm.h"
#include "InterfazUsuario.h"
#include "Menus.h"
#include "Module3.h"
#include "PatronForm.h"
#include "Temporal.h"
#include "VentanaLeyenda.h"
#include "VentanaMapa.h"
#include "VentanaPrincipal.h"
#include "VentanaResultados.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>

namespace ombrex {

namespace {

struct Ventanas {
    QPointer<EvoluForm> evolu;
    QPointer<CriticosForm> criticos;
};

Ventanas& Abiertas() {
    static Ventanas v;
    return v;
}

// Its close drops the results and redraws the map (after putting back what
// browsing a run wrote into the records); the redraw finds it gone.
void CierraNavegador() {
    if (const QPointer<CriticosForm> c = std::exchange(Abiertas().criticos, nullptr)) c->close();
}

// A fresh browser beside the map's top right corner, clear of the tool bars.
CriticosForm* NuevoNavegador(QPointer<VentanaPrincipal> vp) {
    CierraNavegador();
    auto* c = new CriticosForm(vp);
    Abiertas().criticos = c;
    Resuls::PonVentanaSobreLeyendas(c);
    const QPoint esquina = vp->mapToGlobal(QPoint(vp->width() - c->width() - 30, 90));
    c->move(esquina);
    // The legends' tops stay in sight.
    Resuls::ApartaDeLeyendas(c);
    c->AlCerrar = [vp] {
        if (vp) vp->AplicaMenus();
    };
    return c;
}

// The browser opened from another window (the draw tool window) must not
// cover it: both come up at the map's top right corner, and the user goes
// back from the cases with that window's buttons. Below it, else above it,
// else to its left, always on the screen.
void ApartaDe(QWidget* c, const QWidget* otra) {
    const QRect o = otra->frameGeometry();
    const QRect g = otra->geometry();
    // The browser's frame is not known until the window manager has framed
    // it: the other window's frame stands for it.
    const QSize tam = c->size().expandedTo(c->minimumSizeHint()).grownBy(
        QMargins(g.left() - o.left(), g.top() - o.top(), o.right() - g.right(), o.bottom() - g.bottom()));
    const QScreen* s = otra->screen();
    if (!s) return;
    const QRect pantalla = s->availableGeometry();
    constexpr int separacion = 6;
    const int derecha = o.right() + 1 - tam.width(); // right edges in line
    const QPoint sitios[] = {{derecha, o.bottom() + 1 + separacion},
                             {derecha, o.top() - separacion - tam.height()},
                             {o.left() - separacion - tam.width(), o.top()}};
    const auto enPantalla = [&](QPoint p) {
        QRect r(p, tam);
        r.moveLeft(std::max(pantalla.left(), std::min(r.left(), pantalla.right() + 1 - r.width())));
        return r;
    };
    for (const QPoint p : sitios) {
        const QRect r = enPantalla(p);
        if (pantalla.contains(r) && !r.intersects(o)) return c->move(r.topLeft());
    }
    // A screen too small for both: below, kept on the screen as far as it goes.
    QRect r = enPantalla(sitios[0]);
    r.moveTop(std::max(pantalla.top(), std::min(r.top(), pantalla.bottom() + 1 - r.height())));
    c->move(r.topLeft());
}

} // namespace

void CierraNavegadorConMapa() {
    if (CriticosForm* c = Abiertas().criticos) c->CierraConMapa();
}

void MuestraCasosCriticos(VentanaPrincipal& v, int casos, const QWidget* origen) {
    CriticosForm* c = Abiertas().criticos;
    // A new browser would close the one hidden by "Resultados sorteo", and its
    // close drops the draw results. The one hidden comes back where it was.
    const bool nuevo = !c || !c->Controlador().CasosCriticos;
    if (nuevo) c = NuevoNavegador(&v);
    // Placed before it is shown: a window moved once shown, before the window
    // manager has framed it, is placed by its inside and its title bar would
    // come up over the other window.
    if (nuevo && origen && origen->isVisible()) {
        ApartaDe(c, origen);
        Resuls::ApartaDeLeyendas(c);
    }
    c->AbreCasosCriticos(casos);
    c->raise();
}

void OcultaNavegador() {
    if (CriticosForm* c = Abiertas().criticos) c->Oculta();
}

void ConectaEvolucion(VentanaPrincipal& v) {
    QPointer<VentanaPrincipal> vp(&v);
    Temporal::VentanasEvolucion& w = Temporal::Ventanas();
    w.MuestraEstados = [vp](int estados) {
        if (vp) NuevoNavegador(vp)->AbreEvolucion(estados);
    };
    w.CierraEstados = [] { CierraNavegador(); };
    w.BotonesResultados = [vp](bool si) {
        if (!vp) return;
        vp->comandos.menus.Pon({menus::clave::TabResEvolucion}, si);
        // The result buttons follow whether results are shown.
        vp->comandos.SigueResultados();
    };
    // The browser is one of the result windows a new calculation or an edit closes.
    Ganchos().CierraVentanasResultados = [] { CierraNavegador(); };
    // A redraw without valid results closes it too.
    auto fin = v.Mapa()->enlaces.FinDeResultados;
    v.Mapa()->enlaces.FinDeResultados = [fin] {
        if (fin) fin();
        CierraNavegador();
    };
    // The results window asks the browser for the state it shows, and whether it plays.
    Resuls::EnlacesResultados& r = Resuls::EnlacesVentanaResultados();
    r.RecargaEstadoMostrado = [] {
        if (CriticosForm* c = Abiertas().criticos) c->RecargaEstado();
    };
    r.ReproduciendoEstados = [] {
        const CriticosForm* c = Abiertas().criticos;
        return c && c->Rel->isActive();
    };
    // Closing the network unloads the run dialog and the browser too.
    auto previas = v.comandos.enlaces.CierraVentanasRed;
    v.comandos.enlaces.CierraVentanasRed = [previas] {
        if (previas) previas();
        CierraNavegador();
        if (EvoluForm* f = Abiertas().evolu) f->hide();
    };
    QObject::connect(&v, &QObject::destroyed, [] {
        Temporal::Ventanas() = Temporal::VentanasEvolucion{};
        Ganchos().CierraVentanasResultados = nullptr;
        Resuls::EnlacesVentanaResultados() = {};
    });
}

void AbreEvolucionTemporal(VentanaPrincipal& v) {
    // The command drops the result colours first: the redraw without them
    // closes the windows of the results shown (draw tool window, browser).
    estado().ModoResultados = 0;
    LlamaGancho(Ganchos().DibujaMapa);
    if (Module3::NumNodos() == 0) return Ui().Pita();
    if (!Temporal::IniciaEvolucionTemporal()) return;
    Ventanas& a = Abiertas();
    if (!a.evolu) {
        a.evolu = new EvoluForm(&v);
        QPointer<VentanaPrincipal> vp(&v);
        a.evolu->BloqueaPrincipal = [vp](bool si) {
            if (!vp) return;
            vp->menuBar()->setEnabled(!si);
            vp->BarraPrincipal()->setEnabled(!si);
            vp->BarraEdicion()->setEnabled(!si);
            vp->Mapa()->setEnabled(!si);
        };
        a.evolu->AbrePatrones = [vp] {
            if (vp) PatronForm::Abre(Abiertas().evolu);
        };
        // The dialog's "&Recalcular" follows the menu's.
        auto previo = Ganchos().RecalcularCambiado;
        Ganchos().RecalcularCambiado = [previo](bool si) {
            if (previo) previo(si);
            if (EvoluForm* f = Abiertas().evolu) f->Check1->setChecked(si);
        };
    }
    a.evolu->Muestra();
}

} // namespace ombrex
