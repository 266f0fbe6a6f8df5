#pragma once
// Whether a database file is one the program can work with, beyond opening:
// a file emptied to 0 bytes opens as an empty database and passes the
// engine's own check, yet holds nothing the program reads.
#include <filesystem>
#include <string>
#include <vector>

namespace ombrex::dao {

// True when `fichero` opens, passes the engine's quick check and holds each
// table of `tablas` with at least the fields the same table has in
// `referencia` (the shipped file; names compared without regard to case).
// With `tablas` empty (files whose tables the user names) it must hold at
// least one table.
bool CumpleEsquema(const std::filesystem::path& fichero, const std::filesystem::path& referencia,
                   const std::vector<std::string>& tablas);

} // namespace ombrex::dao
