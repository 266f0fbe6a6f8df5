#pragma once
// Reading a user's file whole, and writing one safely: everything goes to a
// temporary file beside the target, which replaces the target only after a
// complete write.
#include <filesystem>
#include <string>

namespace ombrex {

// Writes `contenido` to `destino` atomically, keeping the old file's
// permissions. Returns false (and leaves any old file untouched) on failure.
bool EscribeFicheroSeguro(const std::filesystem::path& destino, const std::string& contenido,
                          std::string* error = nullptr);

// Reads the whole of `origen` into `contenido`. Returns false on failure, with
// errno kept and the system's reason in `error`; a read that fails part way
// gives nothing rather than part of the file.
bool LeeFicheroEntero(const std::filesystem::path& origen, std::string& contenido,
                      std::string* error = nullptr);

// True when `p` exists and the process may not write it.
bool EsSoloLectura(const std::filesystem::path& p);

} // namespace ombrex
