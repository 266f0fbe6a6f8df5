#pragma once
// The catalogue lists of the element dialogs, filled into a plain state of
// the dialog's pipe frame: maker, material, pressure class, nominal diameter
// and the chosen pipe's data, the valve types and the accessory types and
// values. A filler fills one list and selects its first entry; the dialog's
// controller runs the next link of the chain itself, so a filler never reacts
// to another.
//
// Every filler raises dao::ErrorBd when a database, table or column is
// missing; the controller reports it and the lists keep what they hold.
#include "BaseDatos.h"
#include "BasesCatalogo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ombrex::ZZtRAVEN {

inline constexpr const char* Ninguno = "<Ninguno>";
inline constexpr const char* Ninguna = "<Ninguna>";

// A drop-down list: its entries, the one selected (-1 none).
struct Lista {
    std::vector<std::string> entradas;
    int seleccion = -1;
    bool ordenada = false;
    bool visible = true, habilitada = true;

    std::string Texto() const {
        return seleccion >= 0 && seleccion < static_cast<int>(entradas.size())
                   ? entradas[static_cast<std::size_t>(seleccion)]
                   : std::string();
    }
    void Vacia() {
        entradas.clear();
        seleccion = -1;
    }
    // Adds unless an equal entry is there; a sorted list keeps its order.
    void AnadeDistinto(const std::string& s);
    // The position of an entry equal to s, -1 none.
    int Busca(const std::string& s) const;
    // Selects the first entry when there is one; answers whether it did.
    bool SeleccionaPrimero() {
        if (entradas.empty()) return false;
        seleccion = 0;
        return true;
    }
};

// The pipe frame of the pipe and emitter dialogs.
struct MarcoTuberia {
    Lista Fabri{{}, -1, true}, Material{{}, -1, true}, Timbrado, diam;
    std::string Material2, Timbrado2; // shown instead of the lists for a pipe outside the catalogue
    std::string Text4;                // inner diameter, mm
    std::string rugo;                 // roughness
    std::string Label3, Label4;       // the chosen pipe's other diameter and wall thickness
    bool datab = true, propio = false;
    bool Material2Visible() const { return !Material.visible; }
    bool Timbrado2Visible() const { return !Timbrado.visible; }
};

// The chain of the pipe catalogue (its three record sets open since start-up).
void LlenaFabricantesTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c);
void LlenaMaterialesTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c);
void LlenaTimbrajesTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c);
// `diametroDefecto` is DefDiam (m), written in mm for a pipe outside the catalogue.
void LlenaDiametrosTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c, float diametroDefecto);
// Sets the options, roughness, inner diameter and labels of the chosen pipe;
// `rugosidadDefecto` is DefRugo.
void ActualizaDatosTuberia(MarcoTuberia& m, catalogos::CatalogoTuberias& c, float rugosidadDefecto);

// "<Ninguna>" and the distinct valve types of the valve catalogue.
void LlenaTiposValvula(Lista& l, dao::BaseDatos& valvulas);
// The distinct accessory types of the accessory catalogue.
void LlenaTiposAccesorio(Lista& l, dao::BaseDatos& accesorios);

// The parameter name of an accessory type ("<Ninguno>" for none); nothing when
// the type has no row.
std::optional<std::string> ParametroAccesorio(dao::BaseDatos& accesorios, const std::string& tipo);
// The distinct parameter values of a type, in ascending numeric order.
void LlenaValoresParametro(Lista& l, dao::BaseDatos& accesorios, const std::string& tipo);
// The catalogue's k of an accessory: the row of its data table whose Valor
// equals `valor` as a number (or, for a type without parameter, whose Tipo
// equals the type). Nothing when a row is missing.
std::optional<std::string> KAccesorio(dao::BaseDatos& accesorios, const std::string& tipo,
                                      const std::string& valor, bool sinParametro);

// ---- emitter lists

inline constexpr const char* Todos = "<Todos>";
// The emitter makers: "<Todos>" (unless `sinTodos`) and every maker table of
// the emitter catalogue.
void LlenaFabricantesEmisor(Lista& fabricantes, dao::BaseDatos& emisores, bool sinTodos);
// The types of a maker ("<Todos>": of every maker) in ascending order, each
// with its data table at the same position of `tablas` ("<Ninguno>" with
// "Tabla0" first). With `soloTablas` only `tablas` is filled, with every data
// table but "Tabla0", whatever the maker.
void LlenaTiposEmisor(Lista& tipos, Lista& tablas, dao::BaseDatos& emisores, const std::string& fabricante,
                      bool soloTablas);

} // namespace ombrex::ZZtRAVEN
