#pragma once
// The saved-states file "dfg251.tmp" of the work folder: one record of the
// network's results and open or closed state per instant of an
// extended-period run or per critical draw, written back to back. One writer
// and one reader serve the run, the draws, the state browser and the
// time-evolution tables.
#include "Red.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::Alarmas {

// Width of a state's caption.
inline constexpr int AnchoTitulo = 100;

// "dfg251.tmp" in the work folder.
std::filesystem::path RutaEstados();

// Bytes of one record of network r.
std::int64_t LongitudRegistro(const Red& r);

// One record of r as bytes. Before the consumers are written a Dotación of
// exactly 0 becomes DefDota in r itself; a consumer with Demanda x
// DemandaAnterior = 0 is written with DemandaAnterior = Dotación (the record
// in memory keeps its own DemandaAnterior).
std::string RegistroEstado(Red& r, const std::string& titulo, int nuAl, float defDota);

// Reads one record into r. The record must be whole and describe r: the same
// counts, and the same valve Ids and ends; otherwise false and r untouched.
// `titulo` gets the caption, trimmed.
bool LeeRegistroEstado(std::string_view datos, Red& r, std::string& titulo);

// The message of a state that does not belong to the network.
inline constexpr const char* MensajeEstadoAjeno = "El estado guardado no corresponde a la red actual.";

// The file being written by a run or a draw series, with the offset of every
// state written (PosicionesEstados, 1-based).
class FicheroEstados {
  public:
    // Creates the file anew; false with the system's reason in `error`.
    bool Abre(const std::filesystem::path& ruta, std::string* error = nullptr);
    // Appends one record of r as state `numero` (PosicionesEstados(numero) =
    // the current offset). False when the write failed.
    bool Guarda(int numero, Red& r, const std::string& titulo, int nuAl, float defDota);
    bool Cierra();
    bool Abierto() const { return f_.is_open(); }
    std::int64_t Posicion() const { return posicion_; }

  private:
    std::ofstream f_;
    std::int64_t posicion_ = 0;
    std::string registro_; // the record being written, its room kept for the next
};

// What the run or the series left for the readers.
struct Estados {
    // Offset of each state, 1-based (entry 0 unused); 0 for states not reached.
    std::vector<std::int64_t> PosicionesEstados;
    // Number of states offered (Alarmas.NuAl).
    int NuAl = 0;
    // Caption of the state loaded last.
    std::string TituloMostrado;
    // The interval length as the run dialog showed it, and its unit, for
    // the footnotes of the time-evolution graphs.
    std::string TextoIntervalo, UnidadIntervalo;
    // Seconds from the last but one state to the last when the run's last
    // instant came sooner than a whole interval (0: it did not).
    float UltimoIntervalo = 0;
};
Estados& EstadosRed();

// Reads state `ma` (1-based) of "dfg251.tmp" into r; false after the
// message when it cannot be read or does not fit r.
bool LeeEstado(int ma, Red& r, std::string& titulo);

// Loads state `ma` into the live network and shows it: results valid, legend
// ranges, map redrawn.
bool LeeCasoMalo(int ma);

} // namespace ombrex::Alarmas
