// The emitter lists of the emitter, drip-lateral stretch and emitter
// maintenance windows: makers (the emitter catalogue's maker tables), types
// and their data tables.
#include "ListasCatalogo.h"

#include "Texto.h"

#include <algorithm>
#include <cctype>

namespace ombrex::ZZtRAVEN {

namespace {

bool Empieza(const std::string& s, std::string_view p) {
    // The length is checked first so that std::equal cannot read past the end of s. The casts are
    // needed because std::tolower is undefined for negative char values, which accented letters
    // can have.
    return s.size() >= p.size() && std::equal(p.begin(), p.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

bool EsTablaFabricante(const std::string& t) {
    // Makers have no list of their own: a table counts as one unless its name begins, in any case,
    // with "MSys" (the system tables of Access) or "Tabla" (the data tables).
    return !Empieza(t, "MSys") && !Empieza(t, "Tabla");
}

// The types of one maker table in ascending order, each with its data table.
void AnadeTipos(Lista& tipos, Lista& tablas, dao::BaseDatos& emisores, const std::string& fabricante) {
    dao::Recordset r = emisores.AbreTabla(fabricante);
    // Type and table are sorted as one pair, so that equal positions in tipos and tablas keep
    // describing the same emitter.
    std::vector<std::pair<std::string, std::string>> filas;
    for (r.MuevePrimero(); !r.Eof(); r.MueveSiguiente())
        filas.emplace_back(r.Lee("Tipo").TextoO(""), r.Lee("Tabla").TextoO(""));
    std::stable_sort(filas.begin(), filas.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [tipo, tabla] : filas) {
        // Pushed directly rather than through AnadeDistinto, which would drop a repeated type or
        // table and shift every later pair.
        tipos.entradas.push_back(std::move(tipo));
        tablas.entradas.push_back(std::move(tabla));
    }
}

} // namespace

void LlenaFabricantesEmisor(Lista& fabricantes, dao::BaseDatos& emisores, bool sinTodos) {
    fabricantes.Vacia();
    fabricantes.ordenada = true;
    if (!sinTodos) fabricantes.AnadeDistinto(Todos);
    for (const std::string& t : emisores.Tablas())
        if (EsTablaFabricante(t)) fabricantes.AnadeDistinto(t);
    fabricantes.SeleccionaPrimero();
}

void LlenaTiposEmisor(Lista& tipos, Lista& tablas, dao::BaseDatos& emisores, const std::string& fabricante,
                      bool soloTablas) {
    if (!soloTablas) tipos.Vacia();
    tablas.Vacia();
    // Neither list may be sorted on its own, as that would break the pairing by position.
    tipos.ordenada = tablas.ordenada = false;
    if (!soloTablas) {
        tipos.entradas.push_back(Ninguno);
        tablas.entradas.push_back("Tabla0");
    }
    if (texto::Recorta(fabricante) == Todos) {
        for (const std::string& t : emisores.Tablas())
            if (EsTablaFabricante(t)) AnadeTipos(tipos, tablas, emisores, t);
    } else if (!soloTablas) {
        AnadeTipos(tipos, tablas, emisores, texto::Recorta(fabricante));
    } else {
        for (const std::string& t : emisores.Tablas())
            if (Empieza(t, "Tabla") && t != "Tabla0") tablas.entradas.push_back(t);
    }
    if (!soloTablas) tipos.SeleccionaPrimero();
    tablas.SeleccionaPrimero();
}

} // namespace ombrex::ZZtRAVEN
