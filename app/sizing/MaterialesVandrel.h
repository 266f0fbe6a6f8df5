#pragma once
// The Vandrel materials database (RutaFicheroMateriales): tables "MATERIAL",
// "TIMBRAJES" and "TUB_COMERC" as in the pipe catalogue. A material is known
// in the wizard by its position n in the "MATERIAL" list (table order, from
// 1); position n stands for the n-th record's "IDMaterial".
//
// Every read goes through the database layer with bound values. A database
// that does not open or lacks a table or field warns "No se pudo abrir la
// base de datos o no tiene la estructura correcta." with its path and cancels
// the wizard; the tables stay as they were.
//
// The database opened by LeeListaMateriales or CargaMaterial stays open for
// the Vandrel input file and the sizing report (BaseMateriales) until the
// next opening or CierraBaseMateriales.
#include "CambiosTuberias.h"

#include <optional>
#include <string>

namespace ombrex::dao {
class BaseDatos;
}

namespace ombrex::Vandrel {

// The materials list of the materials page: FabricanteMaterial,
// DescripcionMaterial and RugosidadMaterial (mm) by position, NumMateriales.
bool LeeListaMateriales();
// Classes and offered pipes (price above 0) of material p into its tables
// (mm), with its default intervals. False when the database failed.
bool CargaMaterial(int p);

// -1 when chosen (within its intervals), else 0.
int EsMaterialElegido(int m);
int EsTimbrajeElegido(int m, double presion);
int EsTuboElegido(int m, double presion, double diametroMm);

// The commercial pipe of class `idTimbraje` whose "Referencia" (upper case)
// equals `referencia` trimmed: inner and nominal diameter (m; nominal −1 when
// the reference has no leading number), class, material, maker and roughness
// (m). nullopt when there is none or the database failed (warned).
std::optional<CambioTuberia> BuscaTuboComercial(int idTimbraje, const std::string& referencia);
// The same for the first pipe whose end node (junction, known consumption or
// hydrant) has the number `linea` as Id; Indice names the pipe.
std::optional<CambioTuberia> ImportaDiametroLinea(int linea, int idTimbraje, const std::string& referencia);

// The open materials database, or nullptr.
dao::BaseDatos* BaseMateriales();
void CierraBaseMateriales();

} // namespace ombrex::Vandrel
