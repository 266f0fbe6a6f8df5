#pragma once
// Export of the open network as an EPANET input file (.inp) with its map file
// of node coordinates (.map). Nodes with a demand become junctions, fixed-head
// nodes become two-item tanks (EPANET reads those as reservoirs) and pipes
// become pipes; everything EPANET would refuse is left out and named.
#include "Ajustes.h"
#include "Red.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ombrex::Epanet {

struct Exportacion {
    std::string inp;                   // input file text, CR LF lines
    std::string map;                   // map file text
    std::vector<std::string> idsNoAdmitidos; // nodes and pipes left out for their Id, trimmed Ids
    std::vector<std::string> sinId;          // nodes and pipes left out for a blank Id: kind and number
    std::vector<std::string> omitidas;       // pipes left out, trimmed Ids
    std::vector<std::string> bombas;   // pumps, never exported, trimmed Ids
    std::vector<std::string> valvulas; // regulating valves, never exported, trimmed Ids
    std::vector<std::string> ramales;  // drip laterals, never exported, trimmed Ids
    bool leyNoAdmitida = false;        // the friction law has no EPANET equivalent
    std::string perdidas;              // "H-W" or "D-W"
};

// Both texts for the network. `rutaMapa` is written in the MAP option between
// double quotes; `fechaHora` fills the title line.
Exportacion Genera(const Red& r, const Ajustes& a, const std::string& rutaMapa, const std::string& fechaHora);

// Writes both files; an existing file is replaced only after both new files
// have been written completely, and both are replaced or neither is. False
// (and both old files as they were) on any failure, with `error` telling
// which file and why; two names of one file are refused.
extern const char* const MotivoMismoFichero;
bool Escribe(const Exportacion& e, const std::filesystem::path& inp, const std::filesystem::path& map,
             std::string* error = nullptr);

// The message that follows a successful export: what was left out and the
// friction-law warning; empty when there is nothing to say.
std::string Aviso(const Exportacion& e);

// Whether a friction law code is Hazen-Williams (2, 3) or Darcy-Weisbach with
// Colebrook (8, 9).
bool EsHazenWilliams(int ley);
bool EsDarcyWeisbach(int ley);

} // namespace ombrex::Epanet
