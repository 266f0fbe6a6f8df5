/*
 * Keeps one undo and one redo snapshot of the model and swaps the model between them. GuardaEstado
 * has to run before an edit, because it captures the state to return to. DeshacerCambio saves the
 * present state for redo before restoring, while RehacerCambio only restores. The enabled flags in
 * the menu state decide whether a buffer may be used, and the action's name is carried from one
 * label to the other.
 */
#include "Deshacer.h"

#include "Instantanea.h"
#include "ParametrosCalculo.h"
#include "Red.h"

namespace ombrex::Deshacer_Rehacer {

namespace {

template <class F> void Llama(const F& f) {
    if (f) f();
}

void Copia(InstantaneaRed& b) {
    Llama(Enlaces().VistaAlModelo);
    CopiaEstado(b);
}

void Restaura(const InstantaneaRed& b) {
    RestauraEstado(b);
    Llama(Enlaces().VistaDesdeModelo);
    estado().RedModificada = true;
    if (Opciones().Automatico && Enlaces().Calcula) {
        Enlaces().Calcula();
    } else {
        // Without a recalculation the old results no longer match the restored model, so the
        // result mode goes off before the redraw.
        estado().ModoResultados = 0;
        Llama(Enlaces().Redibuja);
    }
}

// The action name after the label's first word and its blank.
std::string Accion(const std::string& rotulo, std::size_t corte) {
    return rotulo.size() > corte ? rotulo.substr(corte) : std::string();
}

} // namespace

EnlacesDeshacer& Enlaces() {
    static EnlacesDeshacer e;
    return e;
}

void GuardaEstado(const std::string& accion, menus::EstadoMenus& m) {
    Copia(BufferDeshacer());
    m.habilitado[menus::clave::Deshacer] = true;
    m.textoDeshacer = "Deshacer " + accion;
    m.habilitado[menus::clave::Rehacer] = false;
    m.textoRehacer = "Imposible Rehacer";
}

void DeshacerCambio(menus::EstadoMenus& m) {
    if (!m.Habilitado(menus::clave::Deshacer)) return;
    Copia(BufferRehacer());
    // Read before the label is overwritten below; "Deshacer " has 9 characters, so "Deshacer
    // Borrar" yields "Borrar".
    const std::string accion = Accion(m.textoDeshacer, 9);
    m.habilitado[menus::clave::Deshacer] = false;
    m.habilitado[menus::clave::Rehacer] = true;
    m.textoRehacer = "Rehacer " + accion;
    m.textoDeshacer = "Imposible Deshacer";
    Restaura(BufferDeshacer());
}

void RehacerCambio(menus::EstadoMenus& m) {
    if (!m.Habilitado(menus::clave::Rehacer)) return;
    const std::string accion = Accion(m.textoRehacer, 8);
    m.habilitado[menus::clave::Deshacer] = true;
    m.habilitado[menus::clave::Rehacer] = false;
    m.textoDeshacer = "Deshacer " + accion;
    m.textoRehacer = "Imposible Rehacer";
    Restaura(BufferRehacer());
}

} // namespace ombrex::Deshacer_Rehacer
