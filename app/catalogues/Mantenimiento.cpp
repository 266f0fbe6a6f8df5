/*
 * Lists, creates, extends and empties tables of the catalogue files for the maintenance windows.
 * The kind number drives the creation side: it picks the file, the columns and the naming rule,
 * and CreaTablaNueva runs the name check, the existence check and the creation in that order. The
 * list functions and CreaTablaNueva open the catalogue themselves, while DuplicaUltimoRegistro and
 * BorraTabla work on a database the caller holds open. The functions that change data show a
 * database error in a message box; the list functions let it pass to their caller.
 */
#include "Mantenimiento.h"

#include "BasesCatalogo.h"
#include "InterfazUsuario.h"
#include "Texto.h"

#include <algorithm>

namespace ombrex::mantenimiento {

namespace {

constexpr const char* kAtencion = "Atención";
constexpr const char* kFinRegla = "\r\n\n\t\"Tabla\"\n";

// Cuts the name to the length of the prefix and compares both in upper case, so "tabla10" is cut
// to "tabla" and matches "Tabla". A name shorter than the prefix cannot match, and neither can an
// empty one.
bool EmpiezaPor(std::string_view nombre, std::string_view prefijo) {
    return texto::Mayusculas(texto::Izquierda(nombre, static_cast<int>(prefijo.size()))) ==
           texto::Mayusculas(prefijo);
}

bool EmpiezaPorTabla(std::string_view nombre) {
    return EmpiezaPor(nombre, "Tabla");
}

// The order of a sorted list box: letters compared without regard to case.
void Ordena(std::vector<std::string>& v) {
    // The sort is stable, so names that differ only in case keep the order in which the database
    // gave them.
    std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return texto::Mayusculas(a) < texto::Mayusculas(b);
    });
}

std::vector<std::string> Tablas(const char* fichero) {
    return catalogos::AbreCatalogo(fichero, true).Tablas();
}

std::vector<std::string> TablasSalvo(const char* fichero, std::string_view maestra) {
    std::vector<std::string> v;
    // The temporary vector lives until the loop ends, which is why its strings can be moved out
    // instead of copied.
    for (auto& t : Tablas(fichero))
        if (texto::Mayusculas(t) != texto::Mayusculas(maestra)) v.push_back(std::move(t));
    Ordena(v);
    return v;
}

// The kinds whose names must begin with "Tabla". FabricanteEmisor has the opposite rule and
// Goteros has none.
bool PideTabla(int tipo) {
    return tipo == Valvulas || tipo == Accesorios || tipo == DatosEmisor;
}

bool Rechaza(const std::string& motivo) {
    Ui().Pita();
    MsgBox(motivo, Icono::Aviso, kAtencion);
    return false;
}

} // namespace

const char* FicheroDeTipo(int tipo) {
    switch (tipo) {
    case Goteros:
        return catalogos::kGoteros;
    case Valvulas:
        return catalogos::kValvulas;
    case Accesorios:
        return catalogos::kAccesorios;
    // Maker tables and data tables share one file. Only the prefix "Tabla" tells them apart, so
    // the name rules below also keep the two lists apart.
    case FabricanteEmisor:
    case DatosEmisor:
        return catalogos::kEmisores;
    }
    return nullptr;
}

std::vector<dao::DefCampo> CamposDeTipo(int tipo) {
    auto texto = [](std::vector<std::pair<const char*, int>> c) {
        std::vector<dao::DefCampo> v;
        for (auto [n, t] : c) v.push_back({n, dao::TipoCampo::Texto, t, true});
        return v;
    };
    switch (tipo) {
    case Goteros:
        return texto({{"Material", 15},
                      {"Timbraje", 8},
                      {"DNominal", 8},
                      {"DInterior", 8},
                      {"Espesor", 8},
                      {"DExterior", 8},
                      {"Rugosidad", 8},
                      {"LongMax", 8},
                      {"Peso", 8},
                      {"PVP", 8}});
    case Valvulas:
        return texto({{"Cierre", 8}, {"Cd", 8}, {"N", 8}});
    case Accesorios:
        return texto({{"Valor", 8}, {"k", 8}, {"N", 8}});
    case FabricanteEmisor:
        // Column Tabla holds the name of a data table, and its width of 15 is the limit that
        // MotivoNombreNoValido sets on those names. The two have to change together.
        return texto({{"Tipo", 20}, {"Tabla", 15}, {"Material", 15}, {"Peso", 8}, {"PVP", 8}});
    case DatosEmisor:
        return texto({{"P (Atm)", 8},
                      {"Q (m3/h)", 8},
                      {"Alcance (m)", 8},
                      {"Pluv-C (mm/h)", 8},
                      {"Pluv-T (mm/h)", 8},
                      {"Posición-C (m)", 8},
                      {"Posición-T (m)", 8}});
    }
    return {};
}

std::vector<std::string> TablasGoteros() {
    auto v = Tablas(catalogos::kGoteros);
    Ordena(v);
    return v;
}

std::vector<std::string> TablasValvulas() {
    return TablasSalvo(catalogos::kValvulas, "Valvulas");
}

std::vector<std::string> TablasAccesorios() {
    return TablasSalvo(catalogos::kAccesorios, "Accesorios");
}

std::vector<std::string> FabricantesEmisor() {
    std::vector<std::string> v;
    for (auto& t : Tablas(catalogos::kEmisores))
        if (!EmpiezaPorTabla(t)) v.push_back(std::move(t));
    return v;
}

std::vector<std::string> TablasDatosEmisor() {
    std::vector<std::string> v;
    for (auto& t : Tablas(catalogos::kEmisores))
        if (EmpiezaPorTabla(t) && t != "Tabla0") v.push_back(std::move(t));
    Ordena(v);
    return v;
}

bool CompruebaSiExisteTabla(int tipo, std::string_view nombre) {
    const char* fichero = FicheroDeTipo(tipo);
    if (!fichero) return false;
    // Only the name asked for is trimmed; the stored names are compared as they stand.
    const std::string buscado = texto::Mayusculas(texto::Recorta(nombre));
    for (const auto& t : Tablas(fichero))
        if (texto::Mayusculas(t) == buscado) return true;
    return false;
}

// The prefix rules come before the test for an empty name. An empty name of a kind that needs
// "Tabla" therefore gets the prefix message with `marca` true, and only the other kinds reach the
// message that asks for a name.
std::string MotivoNombreNoValido(int tipo, std::string_view nombre, bool* marca) {
    if (marca) *marca = true;
    if (tipo == FabricanteEmisor && EmpiezaPorTabla(nombre))
        return std::string("El nombre no puede comenzar con la cadena: ") + kFinRegla;
    if (PideTabla(tipo) && !EmpiezaPorTabla(nombre))
        return std::string("El nombre DEBE comenzar con la cadena: ") + kFinRegla;
    if (nombre.empty()) {
        if (marca) *marca = false;
        return "Debe dar un nombre a la Tabla";
    }
    bool valido = true;
    // Checked as single Windows-1252 bytes. Digits are 48 to 57, and 65 to 122 covers both cases
    // of the plain letters plus the six signs between "Z" and "a", of which the backslash, "^" and
    // "_" pass. A space (32) or "ñ" (241) is refused.
    for (unsigned char c : texto::AWin1252(nombre)) {
        // "[", "]" and "`" cannot stand in a table name of the database layer.
        const bool signo = c == '[' || c == ']' || c == '`';
        if (!((c >= 48 && c <= 57) || (c >= 65 && c <= 122)) || signo) valido = false;
    }
    // Names the engine keeps for itself are hidden from every list.
    if (EmpiezaPor(nombre, "MSys") || EmpiezaPor(nombre, "sqlite_")) valido = false;
    // An emitter data table is named in the 15-character column Tabla of its maker's table.
    if (tipo == DatosEmisor && texto::Izquierda(nombre, 16).size() > 15) valido = false;
    if (!valido) return "El nombre de la Tabla no es válido";
    return "";
}

std::optional<std::string> CreaTablaNueva(int tipo, std::string_view texto, bool* marca) {
    // An unknown kind returns nothing, shows no message and leaves `marca` untouched.
    const char* fichero = FicheroDeTipo(tipo);
    if (!fichero) return std::nullopt;
    bool roja = true;
    if (std::string motivo = MotivoNombreNoValido(tipo, texto, &roja); !motivo.empty()) {
        if (marca) *marca = roja;
        Rechaza(motivo);
        return std::nullopt;
    }
    // Set before the existence check, so a name already taken also marks the box; a database error
    // further down takes the mark back.
    if (marca) *marca = true;
    std::string nombre(texto);
    // Gives the prefix its standard spelling. The check above has made sure that the name has
    // these five letters, so the substr cannot run past its end.
    if (PideTabla(tipo)) nombre = "Tabla" + nombre.substr(5);
    try {
        if (CompruebaSiExisteTabla(tipo, nombre)) {
            Rechaza("Esa Tabla ya Existe");
            return std::nullopt;
        }
        dao::BaseDatos bd = catalogos::AbreCatalogo(fichero);
        bd.IniciaTransaccion();
        try {
            bd.CreaTabla(nombre, CamposDeTipo(tipo));
            if (tipo == Valvulas) {
                dao::Recordset r = bd.AbreTabla(nombre);
                // Steps 0, 10, 20 up to 100 make eleven rows. Column Cd gets no value here.
                for (int cierre = 0; cierre <= 100; cierre += 10) {
                    r.Nuevo();
                    r.Asigna("Cierre", dao::Valor(std::to_string(cierre)));
                    r.Asigna("N", dao::Valor("2"));
                    r.Actualiza();
                }
                r.Cierra();
            }
            bd.ConfirmaTransaccion();
        } catch (...) {
            // The failure may come from the commit itself, so the database is asked whether a
            // transaction is still open before undoing it. The rethrow hands the error to the
            // outer handler, which shows it.
            if (bd.EnTransaccion()) bd.DeshaceTransaccion();
            throw;
        }
    } catch (const dao::ErrorBd& e) {
        if (marca) *marca = false;
        Rechaza(e.what());
        return std::nullopt;
    }
    return nombre;
}

void AnunciaRegla(int tipo) {
    Ui().Pita();
    const char* texto = tipo == FabricanteEmisor ? "El nombre de la tabla NO puede comenzar con la cadena :"
                                                 : "El nombre de la tabla DEBE comenzar con la cadena :";
    MsgBox(std::string(texto) + "\r\n\n\t\t\"Tabla\"\n", Icono::Informacion, "Información");
}

bool DuplicaUltimoRegistro(dao::BaseDatos& bd, std::string_view tabla) {
    try {
        dao::Recordset r = bd.AbreTabla(tabla);
        if (r.Eof() && r.Bof()) {
            Ui().Pita();
            return false;
        }
        r.MueveUltimo();
        std::vector<dao::Valor> valores;
        // The whole row is read into memory before Nuevo starts the new one.
        for (int i = 0; i < r.NumCampos(); ++i) valores.push_back(r.Lee(i));
        if (!valores.empty()) {
            dao::Valor& primero = valores[0];
            try {
                // Keeps the type of the column: a text "100" becomes the text "101", a stored
                // number 100 the number 101.
                const long long siguiente = primero.Entero() + 1;
                primero = primero.EsTexto() ? dao::Valor(std::to_string(siguiente)) : dao::Valor(siguiente);
            } catch (const dao::ErrorBd&) {
                // Not a number (a name, a Null): the copy keeps it.
            }
        }
        r.Nuevo();
        for (int i = 0; i < r.NumCampos(); ++i) r.Asigna(i, valores[static_cast<std::size_t>(i)]);
        r.Actualiza();
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, kAtencion);
        return false;
    }
    return true;
}

bool BorraTabla(dao::BaseDatos& bd, std::string_view tabla) {
    // A refusal returns false just as a failure does, so the caller cannot tell the two apart by
    // the result.
    if (Ui().Pregunta("¿Realmente desea eliminar definitivamente el contenido de la tabla?", kAtencion,
                      Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return false;
    try {
        // Resolved before the transaction begins, so an error here leaves nothing to undo. The
        // name is quoted into the statement because SQL takes no table name as a parameter. Only
        // rows go; the table and its columns stay.
        const std::string nombre = bd.NombreTabla(tabla);
        bd.IniciaTransaccion();
        try {
            bd.Ejecuta("DELETE FROM " + dao::CitaIdentificador(nombre));
            bd.ConfirmaTransaccion();
        } catch (...) {
            if (bd.EnTransaccion()) bd.DeshaceTransaccion();
            throw;
        }
    } catch (const dao::ErrorBd& e) {
        MsgBox(e.what(), Icono::Aviso, kAtencion);
        return false;
    }
    return true;
}

void RellenaListas(const std::vector<std::function<void()>>& pasos) {
    const int total = static_cast<int>(pasos.size());
    Ui().Progreso(0, total);
    int hechos = 0;
    for (const auto& paso : pasos) {
        // Calling an empty std::function would throw, so an empty step is passed over but still
        // counted, and the bar reaches its total.
        if (paso) paso();
        Ui().Progreso(++hechos, total);
    }
    Ui().Progreso(0, 0);
}

} // namespace ombrex::mantenimiento
