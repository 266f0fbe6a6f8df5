/*
 * Connects the time-evolution code to its windows: the form that starts an evolution and the
 * browser that steps through states or critical cases. ConectaEvolucion fills global hooks which
 * the calculation side calls to show or close the browser and switch the result buttons. Abiertas
 * holds the shared pointers to both windows; a new browser first closes the previous one, while
 * the evolution form is reused as long as it exists.
 */
#include "EnlaceEvolucion.h"

#include "CriticosForm.h"
#include "Enganches.h"
#include "EvolucionForm.h"
#include "Menus.h"
#include "PatronForm.h"
#include "Temporal.h"
#include "VentanaMapa.h"
#include "VentanaPrincipal.h"

#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

namespace ombrex {

namespace {

// QPointer turns null when Qt destroys the window, so a closed and deleted window is never reached
// through these.
struct Ventanas {
    QPointer<EvoluForm> evolu;
    QPointer<CriticosForm> criticos;
};

Ventanas& Abiertas() {
    static Ventanas v;
    return v;
}

void CierraNavegador() {
    if (CriticosForm* c = Abiertas().criticos) c->close();
}

// A fresh browser beside the map's top right corner, clear of the tool bars.
CriticosForm* NuevoNavegador(QPointer<VentanaPrincipal> vp) {
    CierraNavegador();
    auto* c = new CriticosForm(vp);
    Abiertas().criticos = c;
    // Worked out in the map window's own coordinates and then made global: with a width of 1200
    // and a browser 400 wide, x is 770 and y is 90.
    const QPoint esquina = vp->mapToGlobal(QPoint(vp->width() - c->width() - 30, 90));
    c->move(esquina);
    c->AlCerrar = [vp] {
        if (vp) vp->AplicaMenus();
    };
    return c;
}

} // namespace

void MuestraCasosCriticos(VentanaPrincipal& v, int casos) {
    NuevoNavegador(&v)->AbreCasosCriticos(casos);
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
        // With the states shown the results are valid: colours and legend too.
        vp->comandos.menus.Pon({menus::clave::TabResEvolucion, menus::clave::TabRes, menus::clave::Leyco,
                                menus::clave::QuitLeyCo},
                               si);
        vp->AplicaMenus();
    };
    // The browser is one of the result windows a new calculation or an edit closes.
    Ganchos().CierraVentanasResultados = [] { CierraNavegador(); };
    // The hooks are global and outlive the window, so they are emptied when it is destroyed.
    QObject::connect(&v, &QObject::destroyed, [] {
        Temporal::Ventanas() = Temporal::VentanasEvolucion{};
        Ganchos().CierraVentanasResultados = nullptr;
    });
}

void AbreEvolucionTemporal(VentanaPrincipal& v) {
    if (!Temporal::IniciaEvolucionTemporal()) return;
    Ventanas& a = Abiertas();
    if (!a.evolu) {
        a.evolu = new EvoluForm(&v);
        QPointer<VentanaPrincipal> vp(&v);
        // Disables the menu bar, both tool bars and the map one by one rather than the main window
        // itself, which is the form's parent and would disable it too.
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
    }
    a.evolu->Muestra();
}

} // namespace ombrex
