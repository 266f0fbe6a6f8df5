#pragma once
// Text files shown whole in a text box: the results and alarm report viewers
// and the digitisation preview. What a box takes is bounded (the largest
// results file fits with room to spare), and no shown line is longer than a
// box lays out at once: a file of one endless line would otherwise hold the
// window for minutes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ombrex {

inline constexpr std::uintmax_t kLimiteVista = std::uintmax_t{64} << 20;
// Bytes of one shown line; far beyond any line of a results table.
inline constexpr std::size_t kAnchoLineaVista = 4096;

// The reason given for a file too large to show: its size and the bound, in
// megabytes (the size rounded up, so that it never reads as the bound).
std::string MotivoVistaGrande(std::uintmax_t bytes, std::uintmax_t limite = kLimiteVista);

// Reads `origen` whole for a text box, as LeeFicheroEntero does, but refuses
// a file beyond `limite` bytes before reading it: false, errno EFBIG and
// MotivoVistaGrande in `error`.
bool LeeFicheroVista(const std::filesystem::path& origen, std::string& contenido,
                     std::string* error = nullptr, std::uintmax_t limite = kLimiteVista);

// Calls `linea` with every line of `texto`, without its "\n" or "\r\n"; a
// last line without an end counts, an end at the very end adds no line.
void RecorreLineas(std::string_view texto, const std::function<void(std::string_view)>& linea);

// Appends `linea` as a text box shows it, followed by "\r\n"; a line longer
// than `ancho` bytes goes in as several lines of at most `ancho` bytes,
// never cutting a UTF-8 character in two.
void AnadeLineaVista(std::string& texto, std::string_view linea, std::size_t ancho = kAnchoLineaVista);

} // namespace ombrex
