#pragma once
// The Porlen materials files that come with Kelvora, read into the materials
// tables of dimensionado(), and the cost law fitted to the reference
// material's prices. This system never writes them.
//
// Two layouts (fields as in the exchange file, diameters in mm):
// - complete variant: an index file (M, then M records of name, description,
//   file name, roughness, mark) and one file per material beside it, named by
//   the first 8 characters of its file name (first record: unused, T; then T
//   records of pipes-in-class and nominal pressure; then the pipes of each
//   class: inner diameter, reference, price);
// - demonstration variant: one file (M, M records of name, description,
//   roughness, mark; then per material T, its class records and pipes).
// A file that does not follow its layout is refused whole with
// "El fichero '…' no está en formato Kelvora." and the wizard is cancelled;
// the tables then stay as they were.
#include <string>

namespace ombrex::varsdi1 {

// Reads the index and decides VarianteKelvora: 1 when material 1's own file
// opens, else 2 (the file is then a one-file form). False when refused.
bool LeeIndicePorlen(const std::string& ruta);
// Reads a whole one-file form, every material chosen. False when refused.
bool LeeFicheroPorlen(const std::string& ruta);
// Reads material m's own file (FicheroPorlenMaterial(m)). False when refused.
bool LeeMaterialPorlen(const std::string& ruta, int m);
// The cost law price = a·D^b for every class of the reference material.
// False, with the tables unchanged, when a class has fewer than two different
// diameters or a diameter or price not above zero.
bool AjustaLeyCostes();

// The file of a material of the index at `indice`: the index's folder and the
// name cut to 8 characters, found without regard to letter case; empty for a
// name holding a folder separator or "..".
std::string RutaMaterialPorlen(const std::string& indice, const std::string& nombre);

} // namespace ombrex::varsdi1
