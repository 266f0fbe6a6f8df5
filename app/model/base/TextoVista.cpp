#include "TextoVista.h"

#include "FicheroSeguro.h"

#include <cerrno>

namespace ombrex {

namespace {

// Megabytes with one decimal (comma), rounded up.
std::string Megas(std::uintmax_t bytes) {
    constexpr std::uintmax_t mega = std::uintmax_t{1} << 20;
    const std::uintmax_t decimas = bytes / mega * 10 + ((bytes % mega) * 10 + mega - 1) / mega;
    return std::to_string(decimas / 10) + "," + std::to_string(decimas % 10);
}

} // namespace

std::string MotivoVistaGrande(std::uintmax_t bytes, std::uintmax_t limite) {
    return "El fichero ocupa " + Megas(bytes) + " MB y no se puede mostrar: el máximo es " +
           std::to_string(limite >> 20) + " MB.";
}

bool LeeFicheroVista(const std::filesystem::path& origen, std::string& contenido, std::string* error,
                     std::uintmax_t limite) {
    std::string motivo;
    if (LeeFicheroEntero(origen, contenido, &motivo, limite)) return true;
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

void RecorreLineas(std::string_view texto, const std::function<void(std::string_view)>& linea) {
    std::size_t a = 0;
    while (a < texto.size()) {
        std::size_t b = texto.find('\n', a);
        if (b == std::string_view::npos) b = texto.size();
        std::string_view l = texto.substr(a, b - a);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        linea(l);
        a = b + 1;
    }
}

void AnadeLineaVista(std::string& texto, std::string_view linea, std::size_t ancho) {
    if (ancho < 4) ancho = 4; // room for any one character
    while (linea.size() > ancho) {
        std::size_t corte = ancho;
        // Never between a character's first byte and its continuation bytes.
        while (corte > 0 && (static_cast<unsigned char>(linea[corte]) & 0xC0) == 0x80)
            --corte;
        if (corte == 0) corte = ancho;
        texto.append(linea.substr(0, corte)).append("\r\n");
        linea.remove_prefix(corte);
    }
    texto.append(linea).append("\r\n");
}

} // namespace ombrex
