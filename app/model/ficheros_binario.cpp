/*
 * Turns packed little-endian bytes into typed values and back. Each read in Lector goes through
 * Toma, which checks the bytes left and advances the position; a refused read throws before the
 * position moves, so a caller may catch it and carry on from the same place. Escritor appends to
 * one string in call order. Apart from the variants, nothing in the stream tells a value's type,
 * so both sides must ask for the same types in the same order.
 */
#include "ficheros_binario.h"

#include "Texto.h"

#include <bit>

namespace ombrex::binario {
namespace {

// Shifting byte by byte gives the same value whatever the byte order of the machine: the bytes 34
// 12 (hex) give 0x1234.
template <class U> U DeBytes(const unsigned char* p) {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i)
        v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
}

template <class U> void ABytes(std::string& s, U v) {
    char b[sizeof(U)];
    for (std::size_t i = 0; i < sizeof(U); ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    s.append(b, sizeof(U));
}

} // namespace

const unsigned char* Lector::Toma(std::size_t n) {
    // Comparing with the bytes left, instead of adding n to the position, cannot wrap around for a
    // huge n.
    if (n > Resta()) throw ErrorLectura("fin de fichero inesperado");
    auto p = reinterpret_cast<const unsigned char*>(d_.data()) + pos_;
    pos_ += n;
    return p;
}

float Lector::Single() {
    return std::bit_cast<float>(DeBytes<std::uint32_t>(Toma(4)));
}
double Lector::Doble() {
    return std::bit_cast<double>(DeBytes<std::uint64_t>(Toma(8)));
}
std::int16_t Lector::Entero16() {
    return static_cast<std::int16_t>(DeBytes<std::uint16_t>(Toma(2)));
}
std::int32_t Lector::Entero32() {
    return static_cast<std::int32_t>(DeBytes<std::uint32_t>(Toma(4)));
}

std::string Lector::Texto(int n) {
    if (n < 0) throw ErrorLectura("longitud de texto no válida");
    auto p = Toma(static_cast<std::size_t>(n));
    return texto::LeeCampoFijo(
        std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)));
}

void Lector::Salta(std::size_t n) {
    Toma(n);
}

int Lector::Cuenta(int valor, int maximo, std::size_t minimoPorRegistro) const {
    if (valor < 0 || valor > maximo) throw ErrorLectura("número de registros fuera de límites");
    // Dividing avoids an overflowing product: with 100 bytes left and 40 per record, 2 records
    // pass and 3 are refused.
    if (minimoPorRegistro > 0 && static_cast<std::size_t>(valor) > Resta() / minimoPorRegistro)
        throw ErrorLectura("número de registros mayor que el fichero");
    return valor;
}

Variante Lector::LeeVariante() {
    Variante v;
    v.tipo = Entero16();
    switch (v.tipo) {
    case Variante::Vacio:
        break;
    case Variante::Entero16:
    case Variante::Logico:
        v.numero = Entero16();
        break;
    case Variante::Entero32:
        v.numero = Entero32();
        break;
    case Variante::Single:
        v.numero = Single();
        break;
    case Variante::Doble:
        v.numero = Doble();
        break;
    case Variante::Texto: {
        // The length is taken as unsigned: the stored bits of -1 mean 65535 characters, not a
        // negative count.
        int n = static_cast<std::uint16_t>(Entero16());
        v.texto = Texto(n);
        break;
    }
    default:
        // Its length is unknown, so nothing after it can be trusted.
        throw ErrorLectura("valor de tipo desconocido");
    }
    return v;
}

void Escritor::Single(float v) {
    ABytes(s_, std::bit_cast<std::uint32_t>(v));
}
void Escritor::Doble(double v) {
    ABytes(s_, std::bit_cast<std::uint64_t>(v));
}
void Escritor::Entero16(std::int16_t v) {
    ABytes(s_, static_cast<std::uint16_t>(v));
}
void Escritor::Entero32(std::int32_t v) {
    ABytes(s_, static_cast<std::uint32_t>(v));
}

void Escritor::Texto(std::string_view utf8, int n) {
    s_ += texto::CampoFijo(utf8, n);
}

void Escritor::EscribeVariante(const Variante& v) {
    Entero16(v.tipo);
    switch (v.tipo) {
    case Variante::Entero16:
    case Variante::Logico:
        Entero16(static_cast<std::int16_t>(v.numero));
        break;
    case Variante::Entero32:
        Entero32(static_cast<std::int32_t>(v.numero));
        break;
    case Variante::Single:
        Single(static_cast<float>(v.numero));
        break;
    case Variante::Doble:
        Doble(v.numero);
        break;
    case Variante::Texto: {
        std::string b = texto::AWin1252(v.texto);
        // Cut so that the length written in the next line fits a positive 16-bit integer.
        if (b.size() > 32767) b.resize(32767);
        Entero16(static_cast<std::int16_t>(b.size()));
        s_ += b;
        break;
    }
    default:
        break;
    }
}

} // namespace ombrex::binario
