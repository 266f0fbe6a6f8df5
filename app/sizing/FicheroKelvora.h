#pragma once
// The Kelvora exchange file: a branched network, its design criteria,
// materials and economic data going out to the optimal-design package, and
// the package's results coming back.
//
// Layout (comma-separated records, CR LF, texts quoted, numbers with "."):
//   A  "VERSION 1.0"
//   B  header of 16 fields (titles, head level, N lines, flow option, state…)
//   C  line rows 0 … N + 1 (TablaLineas)
//   D  Clément data and areas, with flow option 3
//   E  materials, their classes and pipes, cost law, design criteria
//   F  economic data
//   G, H, I  elaboration, predimensioning and optimisation, in files the
//            package returns ("Elab", "Pred", "Opti")
// Everything is read from and written to dimensionado().
#include <optional>
#include <string>

namespace ombrex {
struct DatosDimensionado;
}

namespace ombrex::varsdi1 {

// The fixed header values, the head and closing rows of the line table, the
// end rows of the node minimum pressures, the chosen materials and their
// limits (rows 0 … 11), and VarianteKelvora = 0. Needs NivelCabecera,
// NumLineas and NumNudosPmin set.
void IniciaDatosExportacion();

// The text of the exchange file (state "Inic": blocks A to F), in the
// single-byte code page. nullopt when a text field holds a double quote or a
// line end, which the format cannot carry; `motivo` then says which.
std::optional<std::string> TextoFicheroKelvora(const DatosDimensionado& d, std::string& motivo);

// Writes the exchange file at `ruta` (temporary file, then rename). On failure
// warns "Error al guardar." with the path and the reason, cancels the wizard
// and answers false.
bool EscribeFicheroKelvora(const std::string& ruta);

// The end of an export in Kelvora mode: the cost law, the file at
// RutaFicheroExportacion, the wizard's reset and the success message. A cost
// law that cannot be fitted or a failed write cancels the wizard instead.
bool CreaFicheroKelvora();

// Reads a whole exchange file into dimensionado(), trying the other variant
// (VarianteKelvora) when the first reading does not end exactly at the end of
// the file. 0 when read; non-zero when refused, with its messages shown and
// the tables as they were.
int LeeFicheroKelvoraComparacion(const std::string& ruta);

} // namespace ombrex::varsdi1
