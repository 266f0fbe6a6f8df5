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

#include <filesystem>
#include <string>
#include <string_view>

namespace ombrex::ficheros {

inline constexpr float VersionEscrita = 35;

enum class Formato { Principal, Variante, VersionAnterior };

struct ResultadoApertura {
    bool correcta = false;
    Formato formato = Formato::Principal;
    float version = 0;
};

// Open command: reads the file into `r` (and the calculation parameters into
// `a`). A file that cannot be read gives the read-error message and leaves
// `r` empty. The previous-generation text network is recognised here too.
ResultadoApertura AbreRed(const std::filesystem::path& ruta, Red& r = red(), Ajustes& a = ajustes());

// Reads a whole file image (first attempt 1, then 2, as the open command does);
// throws binario::ErrorLectura when neither attempt gives a plausible network,
// leaving every count of `r` at 0. The caller has emptied `r`. `version`
// receives the stored version. Without `desplaza` negative coordinates are
// kept as stored.
void LeeRedBytes(std::string_view datos, Red& r, Ajustes& a, float* version = nullptr, bool desplaza = true);

// The network as a version 35 file. Applies the allocation rule of known-
// consumption nodes and hydrants to `r` (a 0 allocation becomes DefDota).
std::string BytesRed(Red& r, const Ajustes& a);

// Save command. Refuses a read-only target with its message and writes
// nothing; otherwise writes through a temporary file. False on any failure,
// reported to the user; the old file is then untouched. The caller clears
// RedModificada only on true.
bool GuardaRed(const std::filesystem::path& ruta, Red& r = red(), const Ajustes& a = ajustes());

// Plausibility of what was read.
bool CompruebaRed(const Red& r, const Ajustes& a);
bool ValorPlausible(double v);

// Extremes of the node coordinates and pipe vertices (1e9 / -1e9 when none).
float MinimoX(const Red& r = red());
float MinimoY(const Red& r = red());
float MaximoX(const Red& r = red());
float MaximoY(const Red& r = red());

// Empties `r` for a reader: the reset, and the counts it leaves alone.
void VaciaParaLectura(Red& r);

// Message texts.
extern const char* const MensajeSoloLectura;
extern const char* const MensajeErrorGuardar;

// Maximum number of map comments.
inline constexpr int MaxComentarios = 50;

} // namespace ombrex::ficheros
