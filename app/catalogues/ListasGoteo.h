#pragma once
// The pressure–flow table of an emitter type (Emisores.mdb) as the emitter
// law fits read it, and the drip-lateral pipe lists of the stretch editor
// (goteros.mdb).
//
// As with the pipe frame, a filler fills one list and selects its first
// entry; the controller runs the next link of the chain. Missing databases,
// tables or columns raise dao::ErrorBd.
#include "BaseDatos.h"
#include "ListasCatalogo.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ombrex::ZZtRAVEN {

inline constexpr const char* TablaNinguno = "Tabla0"; // the data table of the type "<Ninguno>"

// The factor of a flow column to m3/s by its name; 0 for an unknown unit.
float FactorCaudal(std::string_view columna);

// The rows of a data table, as read: "P (Atm)" and the first column whose
// name begins with "Q" (factor 0 when there is none or its unit is unknown).
// A cell that does not read as a number makes the table unfit (nothing).
struct TablaEmisor {
    std::vector<std::pair<float, float>> filas;
    float factor = 0;
};
std::optional<TablaEmisor> LeeTablaEmisor(dao::BaseDatos& emisores, const std::string& tabla);
// The pipe lists of the drip-lateral stretch editor.
struct MarcoGotero {
    Lista Fabri, Material, diam;
    std::string Material2; // "<Ninguno>" shown instead of the material list
    std::string Text4;     // inner diameter, mm
    std::string rugo;
    std::string Label3, Label4;
    bool datab = false, propio = true;
    bool databHabilitada = true, diamHabilitada = true;
    bool Label7Habilitada = true, EtiquetasVisibles = true; // "Nominal", Label3, Label4
    bool Material2Visible() const { return !Material.visible; }
};
// goteros.mdb of the work folder, opened read-only.
dao::BaseDatos AbreGoteros();

void LlenaFabricantesGotero(MarcoGotero& m, dao::BaseDatos& goteros);
// Runs LlenaDiametrosGotero itself for a pipe outside the catalogue.
void LlenaMaterialesGotero(MarcoGotero& m, dao::BaseDatos& goteros);
void LlenaDiametrosGotero(MarcoGotero& m, dao::BaseDatos& goteros);
// The options, roughness (`rugosidadDefecto` = DefRugo outside the catalogue),
// inner diameter and labels of the chosen pipe.
void ActualizaDatosGotero(MarcoGotero& m, dao::BaseDatos& goteros, float rugosidadDefecto);
// The first maker table holding a row of the material and, when given, the
// nominal diameter; "" none.
std::string BuscaFabricantePorMaterial(dao::BaseDatos& goteros, const std::string& material,
                                       const std::string* diametro = nullptr);
bool ExisteMaterialGotero(dao::BaseDatos& goteros, const std::string& tabla, const std::string& material);

} // namespace ombrex::ZZtRAVEN
