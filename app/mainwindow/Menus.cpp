/*
 * Applies the enabling rules of the main window as writes to a map of keys, with no widgets
 * involved. Opening and closing a network flip largely opposite sets of commands, while Activa and
 * BotonesResultados adjust the keys that depend on an open network and on shown results. Later
 * writes to the same key win, so the order of calls matters.
 */
#include "Menus.h"

namespace ombrex::menus {

using namespace clave;

namespace {

void ComandosRedCerrada(EstadoMenus& m) {
    m.Pon({GuardarRed, GuardarComo, Exportar, CerrarRed, Calcular, Recalcular, Automatico, MenuOpciones,
           MenuVer},
          false);
    m.Pon({NuevaRed, Digitalizacion, AbrirRed, AbrirResultados}, true);
}

} // namespace

void CargaVentana(EstadoMenus& m) {
    ComandosRedCerrada(m);
    m.Pon({MenuLeyenda, Fondo, Copiar, Cortar, Pegar}, false);
    m.barraEdicionVisible = false;
    VaciaEdicion(m);
    Activa(m, false, false, false, 0);
}

void ActivaMenusRed(EstadoMenus& m) {
    m.Pon({CerrarRed, GuardarComo, Exportar, Calcular, Recalcular, Automatico, MenuOpciones, MenuVer}, true);
    m.Pon({NuevaRed, Digitalizacion, AbrirRed, GuardarRed}, false);
    m.flechasMarcadas = true;
}

// Leaves the undo, redo and clipboard keys as they are; VaciaEdicion clears those separately.
void MenusRedCerrada(EstadoMenus& m) {
    ComandosRedCerrada(m);
    m.barraEdicionVisible = false;
}

void Activa(EstadoMenus& m, bool redAbierta, bool tablaEvolucion, bool tablaResultados, int modoResultados) {
    m.Pon({MenuCalculos, MenuAlarmas, MenuResultados, MenuEdicion, Listas, Guarda, Imprime, BarraRed},
          redAbierta);
    if (redAbierta) {
        m.habilitado[TabResEvolucion] = tablaEvolucion;
        m.habilitado[TabRes] = tablaResultados;
    } else {
        m.habilitado[TabResEvolucion] = false;
    }
    BotonesResultados(m, redAbierta, modoResultados);
}

// Any nonzero mode counts as results shown, but with no network open the three keys go off
// whatever the mode.
void BotonesResultados(EstadoMenus& m, bool redAbierta, int modoResultados) {
    m.Pon({QuitLeyCo, Leyco, TabRes}, redAbierta && modoResultados != 0);
}

void TrasCalculo(EstadoMenus& m, int modoResultados) {
    BotonesResultados(m, true, modoResultados);
}

void VaciaEdicion(EstadoMenus& m) {
    m.Pon({Deshacer, Rehacer, Copiar, Cortar, Pegar}, false);
    m.textoDeshacer = "Imposible Deshacer";
    m.textoRehacer = "Imposible Rehacer";
}

} // namespace ombrex::menus
