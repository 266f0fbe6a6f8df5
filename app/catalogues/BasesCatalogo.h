#pragma once
// The catalogue databases: one spelling for every file name, where each copy
// lives, and how each is opened.
//
// Three sets of the same files exist: the shipped set in the program folder
// (read-only), the working set in the work folder (what the program opens and
// edits), and the good copies in the work folder's "SEG-BdD", seeded once from
// the shipped set. Start-up restores the working set from the good copies and
// an orderly exit saves it back into them (ZZtRAVEN.h).
#include "BaseDatos.h"
#include "InterfazUsuario.h"

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ombrex::catalogos {

inline constexpr const char* kTuberias = "Tuberias.mdb";
inline constexpr const char* kGoteros = "goteros.mdb";
inline constexpr const char* kValvulas = "Valvulas.mdb";
inline constexpr const char* kAccesorios = "Accesorios.mdb";
inline constexpr const char* kEmisores = "Emisores.mdb";
inline constexpr const char* kLisAcce = "LisAcce.mdb";
inline constexpr const char* kLisPerd = "LisPerd.mdb";
inline constexpr const char* kLisAcce2 = "LisAcce2.mdb";
inline constexpr const char* kLisPerd2 = "LisPerd2.mdb";
inline constexpr const char* kEmiAcce = "EmiAcce.mdb";
inline constexpr const char* kEmiPerd = "EmiPerd.mdb";
inline constexpr const char* kEmiAcce2 = "EmiAcce2.mdb";
inline constexpr const char* kEmiPerd2 = "EmiPerd2.mdb";
inline constexpr const char* kCarpetaCopias = "SEG-BdD";

// The files kept in "SEG-BdD", in the order they are saved at exit.
inline constexpr std::array<const char*, 9> kGuardadas{kTuberias, kValvulas, kAccesorios, kEmisores, kLisPerd,
                                                       kLisPerd2, kLisAcce,  kLisAcce2,   kGoteros};

// The program's own database, shipped, working or good copy (the settings
// database included), that `ruta` is after following symbolic links (the same
// file, not the same name); nothing when it is none of them.
std::optional<std::filesystem::path> BaseDelPrograma(const std::filesystem::path& ruta);

// The working copy (work folder), found without regard to letter case.
std::filesystem::path RutaTrabajo(std::string_view fichero);
// The good copy in "SEG-BdD".
std::filesystem::path RutaCopia(std::string_view fichero);
// The shipped file (program folder).
std::filesystem::path RutaEnviada(std::string_view fichero);

// A catalogue file the program can work with: a sound database holding the
// tables the program reads from that file, each with the shipped file's
// fields. A file emptied to 0 bytes is not one.
bool EsCatalogoValido(std::string_view fichero, const std::filesystem::path& ruta);

// The pipe catalogue's password, a setting (default "QZRWT"). The files carry
// no password; it is only passed in the connect string.
const std::string& ClaveTuberias();
void EstableceClaveTuberias(std::string clave);

// Opens the working copy of a catalogue file (shared), with the password when
// it is the pipe catalogue.
dao::BaseDatos AbreCatalogo(std::string_view fichero, bool soloLectura = false);

// One step on a catalogue opened read-only: a file, table or column that
// cannot be read is told to the user with the layer's reason; answers whether
// the step ran to its end.
template <class F> bool ConCatalogo(std::string_view fichero, F&& hace) {
    try {
        dao::BaseDatos b = AbreCatalogo(fichero, true);
        hace(b);
        return true;
    } catch (const std::exception& e) {
        MsgBox(e.what());
        return false;
    }
}

// The pipe catalogue as the program keeps it open from start-up to exit.
struct CatalogoTuberias {
    dao::BaseDatos BaseTuberias;
    dao::Recordset TablaMaterial, TablaTimbrajes, TablaTubComerc;
};
// Opens the pipe catalogue and its three record sets (dao::ErrorBd on failure).
void AbreCatalogoTuberias();
void CierraCatalogoTuberias();
bool EstaAbiertoCatalogoTuberias();
CatalogoTuberias& Tuberias();

} // namespace ombrex::catalogos
