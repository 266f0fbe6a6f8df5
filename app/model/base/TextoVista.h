#pragma once
// Text files shown whole in a text box: the results and alarm report viewers
// and the digitisation preview. What a box takes is bounded in bytes (the
// largest results file fits with room to spare) and in lines (each line is
// a block of the box, and a block costs far more than the bytes of a short
// line, both to hold and to put in); no shown line is longer than a box lays
// out at once, as a file of one endless line would otherwise hold the window
// for minutes. The shown text is made a piece at a time, so that a box can
// be filled from the event loop without a second copy of the whole file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ombrex {

inline constexpr std::uintmax_t kLimiteVista = std::uintmax_t{64} << 20;
// Lines a box takes: a file of ordinary results lines as large as the byte
// bound has fewer. Beyond it the box's blocks alone would take gigabytes
// and minutes to put in.
inline constexpr std::size_t kLineasVista = 1'000'000;
// Bytes of one shown line; far beyond any line of a results table.
inline constexpr std::size_t kAnchoLineaVista = 4096;

// The reason given for a file too large to show: its size and the bound, in
// megabytes (the size rounded up, so that it never reads as the bound).
std::string MotivoVistaGrande(std::uintmax_t bytes, std::uintmax_t limite = kLimiteVista);
// The reason given for a file of more lines than a box takes: its size, its
// lines and the bound.
std::string MotivoVistaLineas(std::uintmax_t bytes, std::size_t lineas, std::size_t limite = kLineasVista);

// Lines of `texto`: each ends with "\r\n", "\n" or a lone "\r"; a last line
// without an end counts, an end at the very end adds no line.
std::size_t CuentaLineas(std::string_view texto);

// Reads `origen` whole for a text box, as LeeFicheroEntero does, but refuses
// a file beyond `limite` bytes before reading it (MotivoVistaGrande) and a
// file of more than `limiteLineas` lines (MotivoVistaLineas): false, errno
// EFBIG and the reason in `error`; `contenido` is then left as it was.
bool LeeFicheroVista(const std::filesystem::path& origen, std::string& contenido,
                     std::string* error = nullptr, std::uintmax_t limite = kLimiteVista,
                     std::size_t limiteLineas = kLineasVista);

// How a file's lines are shown.
struct FormaVista {
    bool win1252 = false; // the file is Windows-1252 (else UTF-8)
    int comas = 0;        // the first `comas` commas of each line shown as three blanks
    std::size_t ancho = kAnchoLineaVista;
};

// The lines of a file as a text box shows them, given a piece at a time:
// every line ends with "\n" whatever its end in the file ("\r\n", "\n" or a
// lone "\r"), a last line without an end gets one, and a line longer than
// `ancho` bytes goes in as several lines of at most `ancho` bytes, never
// cutting a character in two.
class LineasVista {
  public:
    using Forma = FormaVista;

    LineasVista() = default;
    explicit LineasVista(std::string contenido, Forma forma = {});

    // Appends the next shown lines to `salida`, whole: at most `maxLineas`
    // lines, and none begun once `maxBytes` bytes are appended. False when
    // nothing was left.
    bool Siguiente(std::string& salida, std::size_t maxLineas, std::size_t maxBytes);
    bool Terminado() const { return pos_ >= contenido_.size() && ancho_ == 0; }
    // Bytes of the file, and how many of them are given so far.
    std::size_t Tamano() const { return contenido_.size(); }
    std::size_t Dados() const { return pos_; }

  private:
    std::string contenido_;
    Forma forma_;
    std::size_t pos_ = 0;
    std::size_t ancho_ = 0; // bytes of the shown line under way
    int comas_ = 0;         // commas of the file line under way already shown as blanks
};

} // namespace ombrex
