#pragma once
// Catalogue maintenance without windows: which tables each catalogue window
// lists, the name check and creation of a new catalogue table, and the grid
// commands "Duplicar Último Registro", "Eliminar Registro Actual" and
// "&Borrar Tabla".
//
//   auto nombre = mantenimiento::CreaTablaNueva(mantenimiento::Valvulas, "tabla10");
//   // "Tabla10", with its eleven closure rows; nothing (after the message) when refused
#include "BaseDatos.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::mantenimiento {

// Kinds of new table (TipoCatalogoNuevaTabla).
enum TipoTabla : int {
    Goteros = 1,          // drip-lateral pipes of one maker, goteros.mdb
    Valvulas = 2,         // closure table of a valve type, Valvulas.mdb
    Accesorios = 3,       // coefficient table of an accessory type, Accesorios.mdb
    FabricanteEmisor = 41, // emitter maker table, Emisores.mdb
    DatosEmisor = 42,     // emitter data table, Emisores.mdb
};

inline constexpr const char* kWarningBaseDatos =
    "BASES DE DATOS :\n\n\t* Introduzca datos coherentes.\n\t* Las tablas a las que se haga referencia, siempre "
    "han de estar definidas.\n\nPELIGRO DE CORRUPCIÓN DEL SISTEMA DE BASES DE DATOS !!!";

// The catalogue file of a kind; null for an unknown kind.
const char* FicheroDeTipo(int tipo);
// The kind's columns, all text, in creation order.
std::vector<dao::DefCampo> CamposDeTipo(int tipo);

// The lists of the browse windows, read from the working catalogues
// (dao::ErrorBd when a catalogue cannot be read).
std::vector<std::string> TablasGoteros();     // every table of goteros.mdb, sorted
std::vector<std::string> TablasValvulas();    // sorted, "Valvulas" left out
std::vector<std::string> TablasAccesorios();  // sorted, "Accesorios" left out
std::vector<std::string> FabricantesEmisor(); // maker tables, in the database's order
std::vector<std::string> TablasDatosEmisor(); // data tables but "Tabla0", sorted

// Whether the kind's database has a table of that trimmed name, without
// regard to case.
bool CompruebaSiExisteTabla(int tipo, std::string_view nombre);

// The message of the first rule the name breaks, "" when it passes.
// `marca` tells whether the box is painted red.
std::string MotivoNombreNoValido(int tipo, std::string_view nombre, bool* marca = nullptr);

// "Aceptar" of "Nombre de la Tabla": checks (beep, "Atención" box on a
// refusal) and creates the table, with its eleven closure rows for kind 2,
// in one transaction. The created name, or nothing; `marca` as above.
std::optional<std::string> CreaTablaNueva(int tipo, std::string_view texto, bool* marca = nullptr);

// The name rule announced before asking for a new table's name.
void AnunciaRegla(int tipo);

// "Duplicar Último Registro": a copy of the last row whose first column is
// one more (a first column that is no number is copied unchanged). An empty
// table beeps. One insert.
bool DuplicaUltimoRegistro(dao::BaseDatos& bd, std::string_view tabla);
// "&Borrar Tabla": after the question, every row in one transaction; a
// failure deletes nothing and shows the layer's reason.
bool BorraTabla(dao::BaseDatos& bd, std::string_view tabla);

// Leaving the maintenance window: the element dialogs' lists refilled, one
// step of the progress bar for each, the bar left at its minimum.
void RellenaListas(const std::vector<std::function<void()>>& pasos);

} // namespace ombrex::mantenimiento
