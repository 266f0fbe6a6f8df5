/*
 * Keeps the state of a fluids form in step with one database table. Abre opens the connection bd_,
 * which stays open for Elige, Elimina and AceptaNuevo until Acepta or Cancela closes it. Elige
 * records the chosen name in f.elegido, and Elimina later deletes by that name. After a successful
 * insert or deletion Lee rebuilds the list from the table, so entries are not patched in place.
 */
#include "Fluidos.h"

#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "VarMdb.h"

namespace ombrex::fluidos {

namespace {
constexpr const char* kTabla = "Fluidos";
constexpr const char* kNombre = "Fluido";
} // namespace

bool ControlFluidos::Abre() {
    f = FormularioFluidos{};
    try {
        bd_ = BaseDatosInicializacion::AbreBaseVar();
        // Inside the try, so a table that cannot be read closes bd_ again just as a failed open
        // does.
        Lee();
    } catch (const dao::ErrorBd&) {
        bd_.Cierra();
        MsgBox(BaseDatosInicializacion::kMensajeError, Icono::Error);
        return false;
    }
    return true;
}

void ControlFluidos::Lee() {
    f.Lista.clear();
    dao::Recordset r = bd_.AbreTabla(kTabla);
    for (; !r.Eof(); r.MueveSiguiente()) f.Lista.push_back(r.Lee(kNombre).TextoO(""));
}

void ControlFluidos::Elige(const std::string& nombre) {
    // Stored before the checks, so f.elegido follows the list even when no row can be read.
    f.elegido = nombre;
    if (nombre.empty() || !bd_.EstaAbierta()) return;
    try {
        dao::Recordset r = bd_.AbreTabla(kTabla, kNombre, dao::Valor(nombre));
        if (r.Eof()) return;
        f.Text1 = r.Lee("densidad").TextoO("");
        f.Text2 = r.Lee("viscosidad").TextoO("");
        f.Text6 = r.Lee("PresionDeVapor").TextoO("");
        f.EliminarHabilitado = true;
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, "Atención");
    }
}

bool ControlFluidos::Elimina() {
    if (Ui().Pregunta("¿Confirma que desea eliminar este fluido de la base de datos?", "Ombrex", Botones::SiNo,
                      Icono::Aviso) != Respuesta::Si)
        return false;
    if (f.elegido.empty() || !bd_.EstaAbierta()) return false;
    try {
        dao::Recordset r = bd_.AbreTabla(kTabla, kNombre, dao::Valor(f.elegido));
        if (r.Eof()) return false;
        r.Borra();
        r.Cierra();
        Lee();
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, "Atención");
        return false;
    }
    // Reached only once the row is deleted and the list re-read; the earlier returns leave the
    // chosen name and its texts as they were.
    f.elegido.clear();
    f.Text1.clear();
    f.Text2.clear();
    f.Text6.clear();
    f.EliminarHabilitado = false;
    return true;
}

bool ControlFluidos::AceptaNuevo() {
    const bool vacio = f.Text3.empty() || f.Text4.empty() || f.Text5.empty() || f.Text7.empty();
    // The parses only test the texts; the row stores the strings as typed.
    if (vacio || !NUMEROS::LeeNumero(f.Text4) || !NUMEROS::LeeNumero(f.Text5) || !bd_.EstaAbierta()) {
        MsgBox(kMensajeNoValido);
        return false;
    }
    try {
        // One insert: a value the table refuses leaves no half-written row.
        dao::Recordset r = bd_.AbreTabla(kTabla);
        r.Nuevo();
        r.Asigna(kNombre, dao::Valor(f.Text3));
        r.Asigna("densidad", dao::Valor(f.Text4));
        r.Asigna("viscosidad", dao::Valor(f.Text5));
        r.Asigna("PresionDeVapor", dao::Valor(f.Text7));
        r.Actualiza();
        r.Cierra();
        Lee();
    } catch (const dao::ErrorBd&) {
        MsgBox(kMensajeNoValido);
        return false;
    }
    f.MarcoVisible = false;
    return true;
}

ValoresFluido ControlFluidos::Acepta() {
    bd_.Cierra();
    // Follows the member order of ValoresFluido: viscosity, density, vapour pressure. All three
    // are strings, so a swap would compile unnoticed.
    return {f.Text2, f.Text1, f.Text6};
}

void ControlFluidos::Cancela() {
    bd_.Cierra();
}

} // namespace ombrex::fluidos
