#pragma once
// The network file ".red": reading every accepted version into the network
// model and writing version 35.
//
//   ficheros::AbreRed(ruta)           open command (after Module3::IniciaRed)
//   ficheros::GuardaRed(ruta)         save / save as
//   ficheros::BytesRed / LeeRedBytes  the same without files (merge, tests)
//
// The map window moves its view into red().Vista before saving and takes it
// from there after opening. Calculation parameters go to and come from
// ajustes().
#include "Ajustes.h"
#include "Red.h"
#include "ficheros_binario.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::ficheros {

inline constexpr float VersionEscrita = 35;

enum class Formato { Principal, Variante, VersionAnterior };

struct ResultadoApertura {
    bool correcta = false;
    Formato formato = Formato::Principal;
    float version = 0;
    // Opened without some records the file holds (their references did not
    // hold): the network in memory is no longer the file's.
    bool sinComponentes = false;
};

// Open command: reads the file into `r` (and the calculation parameters into
// `a`). A file that cannot be read gives the read-error message and leaves
// `r` empty. The previous-generation text network is recognised here too.
ResultadoApertura AbreRed(const std::filesystem::path& ruta, Red& r = red(), Ajustes& a = ajustes());

// A file whose network fails the plausibility test (told apart from a
// damaged file in the messages).
struct NoPlausible : binario::ErrorLectura {
    NoPlausible() : binario::ErrorLectura("") {}
};

// The blocks after the last value of the layout that a file holds and that
// could not be read (a count or a label that does not fit, a file cut inside
// them): the emitters' discharge law, the whole labels of the
// regulated-pressure nodes. The network is read without them.
struct FinIlegible {
    bool leyEmisores = false;
    bool idsPresion = false;
    std::vector<std::string> emisores;  // the emitters without their law, by their pipes' labels
    std::vector<std::string> etiquetas; // the labels left with their six stored characters
    std::vector<int> nodosEtiqueta;     // and their regulated-pressure nodes
    // Records left out because their references do not hold, each named
    // with what fails (not a block of the end, but said with them).
    std::vector<std::string> quitados;
    bool Alguno() const { return leyEmisores || idsPresion || !quitados.empty(); }
};

// Reads a whole file image (first attempt 1, then 2, as the open command does;
// a layout with text lists whose first attempt reads in full but with
// references that do not hold is taken with them, those records left out,
// unless the attempt without lists reads it with fewer such records);
// throws binario::ErrorLectura when neither attempt gives a plausible network,
// leaving every count of `r` at 0. The caller has emptied `r`. `version`
// receives the stored version. Without `desplaza` negative coordinates are
// kept as stored. `fin` receives what the end of the file held and could not
// be read.
void LeeRedBytes(std::string_view datos, Red& r, Ajustes& a, float* version = nullptr, bool desplaza = true,
                 FinIlegible* fin = nullptr);

// The network as a version 35 file. Applies the allocation rule of known-
// consumption nodes and hydrants to `r` (a 0 allocation becomes DefDota).
std::string BytesRed(Red& r, const Ajustes& a);

// The largest network file the open command reads; a save keeps to it, so
// that every network saved opens again. It is the bound of every whole-file
// read; only a test lowers it, to try the bound without writing that much.
extern std::uintmax_t LimiteFicheroRed;
// Why a network file of `bytes` bytes may not be written (past that bound);
// empty when it may.
std::string MotivoRedDemasiadoGrande(std::uintmax_t bytes);

// Save command. Refuses a read-only target with its message and writes
// nothing; otherwise writes through a temporary file. False on any failure,
// reported to the user; the old file is then untouched (a network too large
// to open again is refused so, before anything is written). The caller clears
// RedModificada only on true. A text the file cannot hold (a character with
// no Windows-1252 code) is named in a warning after the save and takes, in
// `r` too, the form the file holds.
bool GuardaRed(const std::filesystem::path& ruta, Red& r = red(), const Ajustes& a = ajustes());

// Plausibility of what was read; `desplazamientoY` is added to every
// junction's Y first (a reader that keeps the coordinates as stored tests them
// as the open command would see them).
bool CompruebaRed(const Red& r, const Ajustes& a, double desplazamientoY = 0);
bool ValorPlausible(double v);
// The plausibility test the open command would run on `r` once it is saved:
// the Y values as the reader will see them (moved by its shift when the
// lowest one is negative), without moving any of them. Every way in that
// does not come from a network file (imports, the merge) refuses what fails it.
bool CompruebaRedGuardada(const Red& r, const Ajustes& a);
// The reader's shift of coordinates whose lowest value `minimo` is negative:
// the smallest single s at or above 1e-10 - minimo with minimo + s, rounded
// to a single, at or above 1e-10; so no moved value falls where the test
// refuses one above 0. The writer takes the same s off again.
float DesplazamientoLectura(float minimo);

// Extremes of the node coordinates and pipe vertices (1e9 / -1e9 when none).
float MinimoX(const Red& r = red());
float MinimoY(const Red& r = red());
float MaximoX(const Red& r = red());
float MaximoY(const Red& r = red());

// Empties `r` for a reader: the reset, and the counts it leaves alone.
void VaciaParaLectura(Red& r);

// What the open command says of a file it opened without the end that
// `fin` names.
// `alUnir`: said by the merge of that file, which goes on without it.
std::string MensajeFinIlegible(const std::filesystem::path& ruta, const FinIlegible& fin, bool alUnir = false);

// The open command's message for a file that fails the plausibility test
// (a beep, then "No se pudo abrir." with error 0 and the path).
void AvisoNoPlausible(const std::filesystem::path& ruta);

// Message texts.
extern const char* const MensajeSoloLectura;
extern const char* const MensajeErrorGuardar;
// The reason a save refuses a network whose records' references do not hold.
extern const char* const MensajeReferenciasRotas;
// Whether a text keeps every character in the file (Windows-1252); the
// dialogs refuse a comment that does not, with this message.
bool TextoGuardable(std::string_view utf8);
extern const char* const MensajeComentarioNoGuardable;
// The same of a text that is no comment (a merge's label prefix).
extern const char* const MensajeTextoNoGuardable;
// Heads the list of the texts a save had to change (each "Id: «before» → «stored»").
extern const char* const MensajeTextosCambiados;

// Maximum number of map comments.
inline constexpr int MaxComentarios = 50;

} // namespace ombrex::ficheros
