#include "TextoVista.h"

#include "FicheroSeguro.h"
#include "Texto.h"

#include <array>
#include <cerrno>

namespace ombrex {

namespace {

// Megabytes with one decimal (comma), rounded up.
std::string Megas(std::uintmax_t bytes) {
    constexpr std::uintmax_t mega = std::uintmax_t{1} << 20;
    const std::uintmax_t decimas = bytes / mega * 10 + ((bytes % mega) * 10 + mega - 1) / mega;
    return std::to_string(decimas / 10) + "," + std::to_string(decimas % 10);
}

// A whole number with its thousands parted by points: 1.000.000.
std::string Miles(std::uintmax_t n) {
    std::string s = std::to_string(n);
    for (std::size_t i = s.size(); i > 3; i -= 3)
        s.insert(i - 3, 1, '.');
    return s;
}

// Every Windows-1252 byte in UTF-8.
const std::array<std::string, 256>& Win1252() {
    static const std::array<std::string, 256> tabla = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b)
            t[b] = texto::DesdeWin1252(std::string(1, static_cast<char>(b)));
        return t;
    }();
    return tabla;
}

} // namespace

std::string MotivoVistaGrande(std::uintmax_t bytes, std::uintmax_t limite) {
    return "El fichero ocupa " + Megas(bytes) + " MB y no se puede mostrar: el máximo es " +
           std::to_string(limite >> 20) + " MB.";
}

std::string MotivoVistaLineas(std::uintmax_t bytes, std::size_t lineas, std::size_t limite) {
    return "El fichero ocupa " + Megas(bytes) + " MB en " + Miles(lineas) +
           " líneas y no se puede mostrar: el máximo es " + Miles(limite) + " líneas.";
}

std::size_t CuentaLineas(std::string_view texto) {
    const std::size_t n = texto.size();
    if (n == 0) return 0;
    // Every byte but the last ends a line when it is a LF or a CR not
    // followed by a LF; the last byte ends the last line whatever it is, or
    // the last line has no end: one line either way. Without a branch per
    // byte the compiler counts many bytes at once.
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    std::size_t lineas = 1;
    for (std::size_t i = 0; i + 1 < n; ++i)
        lineas += static_cast<std::size_t>((p[i] == '\n') | ((p[i] == '\r') & (p[i + 1] != '\n')));
    return lineas;
}

bool LeeFicheroVista(const std::filesystem::path& origen, std::string& contenido, std::string* error,
                     std::uintmax_t limite, std::size_t limiteLineas) {
    std::string motivo, leido;
    if (!LeeFicheroEntero(origen, leido, &motivo, limite)) {
        const int e = errno;
        if (e == EFBIG) {
            // The size the file has now: a file that grew while it was read is
            // at least as large as what was read.
            std::error_code ec;
            const std::uintmax_t tam = std::filesystem::file_size(origen, ec);
            motivo = MotivoVistaGrande(ec || tam <= limite ? limite + 1 : tam, limite);
        }
        if (error) *error = motivo;
        errno = e;
        return false;
    }
    // Counted before anything goes in: a box that cannot hold the file
    // refuses it at once, not after minutes of filling.
    const std::size_t lineas = CuentaLineas(leido);
    if (lineas > limiteLineas) {
        if (error) *error = MotivoVistaLineas(leido.size(), lineas, limiteLineas);
        errno = EFBIG;
        return false;
    }
    contenido.swap(leido);
    return true;
}

LineasVista::LineasVista(std::string contenido, Forma forma) : contenido_(std::move(contenido)), forma_(forma) {
    if (forma_.ancho < 4) forma_.ancho = 4; // room for any one character
}

bool LineasVista::Siguiente(std::string& salida, std::size_t maxLineas, std::size_t maxBytes) {
    const std::size_t n = contenido_.size();
    const std::size_t inicio = salida.size();
    const auto& tabla = Win1252();
    std::size_t lineas = 0;
    // Whole lines only: a line under way is finished whatever the bytes.
    while (pos_ < n && lineas < maxLineas && (ancho_ > 0 || salida.size() - inicio < maxBytes)) {
        const unsigned char c = static_cast<unsigned char>(contenido_[pos_]);
        if (c == '\n' || c == '\r') {
            pos_ += c == '\r' && pos_ + 1 < n && contenido_[pos_ + 1] == '\n' ? 2 : 1;
            salida += '\n';
            ++lineas;
            ancho_ = 0;
            comas_ = 0;
            continue;
        }
        // One character, as it is shown.
        const char* trozo = nullptr;
        std::size_t largo = 1, usados = 1;
        if (c == ',' && comas_ < forma_.comas) {
            trozo = "   ";
            largo = 3;
        } else if (forma_.win1252) {
            trozo = tabla[c].data();
            largo = tabla[c].size();
        } else {
            // A UTF-8 character: its first byte and the continuation bytes after it.
            if (c >= 0xC0)
                while (usados < 4 && pos_ + usados < n &&
                       (static_cast<unsigned char>(contenido_[pos_ + usados]) & 0xC0) == 0x80)
                    ++usados;
            trozo = contenido_.data() + pos_;
            largo = usados;
        }
        if (ancho_ > 0 && ancho_ + largo > forma_.ancho) {
            // The line goes on as a new shown line.
            salida += '\n';
            ++lineas;
            ancho_ = 0;
            continue;
        }
        if (c == ',' && comas_ < forma_.comas) ++comas_;
        salida.append(trozo, largo);
        ancho_ += largo;
        pos_ += usados;
    }
    if (pos_ >= n && ancho_ > 0 && lineas < maxLineas) {
        // The last line, without an end in the file.
        salida += '\n';
        ++lineas;
        ancho_ = 0;
    }
    return lineas > 0;
}

} // namespace ombrex
