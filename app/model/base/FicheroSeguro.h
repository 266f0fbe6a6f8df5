#pragma once
// Reading a user's file whole, and writing one safely: everything goes to a
// temporary file beside the target, which replaces the target only after a
// complete write.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ombrex {

// Writes `contenido` to `destino` atomically, keeping the old file's
// permissions, owner and group (where the process may). A symbolic link is
// followed: its target is replaced and the link stays. Returns false (and
// leaves any old file untouched, no temporary file behind) on failure, with
// the system's reason in `error`.
bool EscribeFicheroSeguro(const std::filesystem::path& destino, const std::string& contenido,
                          std::string* error = nullptr);

// The two steps of that write, for a library that writes its file itself (a
// workbook, a database): the library writes the path of the first step, and
// the second puts it in place.
//
// Step 1: a new, empty file of this process's own (created exclusively, never
// through a name someone planted) beside the file a save of `destino`
// replaces (a symbolic link followed), with the mode a new file gets. Returns
// its path; an empty path on failure, with the system's reason in `error`.
// A file that exists and may not be written (EsSoloLectura) is refused here,
// with MotivoSoloLectura, so that no writer replaces it.
std::filesystem::path CreaTemporalSeguro(const std::filesystem::path& destino, std::string* error = nullptr);
// Step 2: the written temporary replaces that file: the old file's owner,
// group and permissions, the data on disk, the rename onto the link's target
// and the folder on disk. On failure the temporary is removed, the old file
// stays and `error` holds the reason.
bool ConfirmaTemporalSeguro(const std::filesystem::path& temporal, const std::filesystem::path& destino,
                            std::string* error = nullptr);
// The file a save of `destino` replaces: a symbolic link is followed to its
// target (so the link stays a link and the target gets the new contents).
std::filesystem::path DestinoReal(const std::filesystem::path& destino);

// Step 2 for files that belong together: each written temporary replaces its
// file, in order, and either all do or none: when one cannot, the files
// already replaced get their old contents back (or are removed again where
// there was none) and the remaining temporaries are removed. Every temporary
// has its owner, mode and data on disk before the first rename, and the
// renames follow one another with nothing between them (the folders go to
// disk after), so that new and old files stand side by side as briefly as
// can be. On failure `fallido` is the index of the pair that failed and
// `error` its reason.
struct TemporalDestino {
    std::filesystem::path temporal, destino;
};
bool ConfirmaTemporalesSeguros(const std::vector<TemporalDestino>& pares, std::string* error = nullptr,
                               std::size_t* fallido = nullptr);
// Removes a temporary that will not be put in place.
void DescartaTemporalSeguro(const std::filesystem::path& temporal);

// What a killed writer leaves beside its file (its hidden temporaries, the
// database engine's side files of those, the second names of old files kept
// for putting them back) goes at a later write of the same file (step 1) once
// surely stale: exactly such a name, a plain file of the user who saves, of a
// process that does not run, with no status change for this long. Ten
// minutes; only a test or a benchmark lowers it, to see both sides without
// waiting.
extern std::chrono::seconds EdadTemporalHuerfano;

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

// True when `a` and `b` name one file: the same file once links are
// resolved, or, where it does not exist yet, the same path.
bool MismoFichero(const std::filesystem::path& a, const std::filesystem::path& b);

// True when `p` exists and the process may not write it, or nobody may (no
// write bit at all: the superuser passes every access test, and such a file
// is still one its owner marked read-only). A symbolic link is followed.
bool EsSoloLectura(const std::filesystem::path& p);
// The reason a writer gives for such a file.
extern const char* const MotivoSoloLectura;

} // namespace ombrex
