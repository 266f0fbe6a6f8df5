#pragma once
// Writing a user's file safely: everything goes to a temporary file beside the
// target, which replaces the target only after a complete write.
#include <filesystem>
#include <string>

namespace ombrex {

// Writes `contenido` to `destino` atomically, keeping the old file's
// permissions. Returns false (and leaves any old file untouched) on failure.
bool EscribeFicheroSeguro(const std::filesystem::path& destino, const std::string& contenido,
                          std::string* error = nullptr);

// True when `p` exists and the process may not write it.
bool EsSoloLectura(const std::filesystem::path& p);

} // namespace ombrex
