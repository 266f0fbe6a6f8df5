#pragma once
// The Vandrel input file: the wizard's values, the line table, the network's
// pipes and nodes and the chosen part of the materials database, as the text
// the Vandrel input reader takes back. A row stays on one line; a text field
// that is empty or holds a blank goes in double quotes.
#include <optional>
#include <string>

namespace ombrex::Vandrel {

// The file's text; nullopt when the materials database failed or holds a text
// the file cannot carry (a double quote or ";"): warned, run cancelled.
std::optional<std::string> TextoFicheroEntrada();
// Writes it to `ruta` (the old file stays until the new one is whole). False
// after a warning and the cancel.
bool EscribeFicheroEntrada(const std::string& ruta);

} // namespace ombrex::Vandrel
