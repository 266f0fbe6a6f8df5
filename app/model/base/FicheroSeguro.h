#pragma once
// Reading a user's file whole, and writing one safely: everything goes to a
// temporary file beside the target, which replaces the target only after a
// complete write.
#include <cstdint>
#include <filesystem>
#include <string>

namespace ombrex {

// Writes `contenido` to `destino` atomically, keeping the old file's
// permissions, owner and group (where the process may). A symbolic link is
// followed: its target is replaced and the link stays. Returns false (and
// leaves any old file untouched, no temporary file behind) on failure, with
// the system's reason in `error`.
bool EscribeFicheroSeguro(const std::filesystem::path& destino, const std::string& contenido,
                          std::string* error = nullptr);

// Far above anything the program reads whole; a larger file is not one of its.
inline constexpr std::uintmax_t kLimiteLectura = std::uintmax_t{512} << 20;

// Reads the whole of `origen` into `contenido`. Only a regular file is read
// (never a folder, pipe or device), and never more than `limite` bytes.
// Returns false on failure, with errno set to the cause and the reason in
// `error`; a read that fails part way gives nothing rather than part of the
// file.
bool LeeFicheroEntero(const std::filesystem::path& origen, std::string& contenido,
                      std::string* error = nullptr, std::uintmax_t limite = kLimiteLectura);

// Reasons LeeFicheroEntero gives for what is not a regular file.
extern const char* const MensajeEsCarpeta;
extern const char* const MensajeNoEsFichero;

// True when `p` exists and the process may not write it.
bool EsSoloLectura(const std::filesystem::path& p);

} // namespace ombrex
