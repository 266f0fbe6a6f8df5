#pragma once
// Little-endian, packed values of the network file. A file is untrusted: the
// reader checks every length against the bytes left and throws ErrorLectura
// instead of reading past the end.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ombrex::binario {

struct ErrorLectura : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A self-describing value: a type code of the automation variant family and its value.
struct Variante {
    enum Tipo : std::int16_t {
        Vacio = 0,
        Entero16 = 2,
        Entero32 = 3,
        Single = 4,
        Doble = 5,
        Texto = 8,
        Logico = 11
    };
    std::int16_t tipo = Vacio;
    double numero = 0; // int16, int32, single, double and boolean values
    std::string texto; // UTF-8, for Texto

    static Variante DeEntero32(std::int32_t v) { return {Entero32, static_cast<double>(v), {}}; }
    static Variante DeTexto(std::string t) { return {Texto, 0, std::move(t)}; }
    bool operator==(const Variante&) const = default;
};

class Lector {
  public:
    explicit Lector(std::string_view datos) : d_(datos) {}

    std::size_t Posicion() const { return pos_; }
    std::size_t Resta() const { return d_.size() - pos_; }
    bool Fin() const { return pos_ >= d_.size(); }

    float Single();
    double Doble();
    std::int16_t Entero16();
    std::int32_t Entero32();
    // A fixed-width field of n bytes, Windows-1252 on disk, UTF-8 here (padding kept).
    std::string Texto(int n);
    Variante LeeVariante();
    void Salta(std::size_t n);
    // A count that must fit `maximo` and leave room for `minimoPorRegistro` bytes per record.
    int Cuenta(int valor, int maximo, std::size_t minimoPorRegistro) const;

  private:
    const unsigned char* Toma(std::size_t n);
    std::string_view d_;
    std::size_t pos_ = 0;
};

class Escritor {
  public:
    void Single(float v);
    void Doble(double v);
    void Entero16(std::int16_t v);
    void Entero32(std::int32_t v);
    // UTF-8 text cut or blank-padded to n characters, written as Windows-1252.
    void Texto(std::string_view utf8, int n);
    void EscribeVariante(const Variante& v);
    void Bytes(std::string_view b) { s_.append(b); }

    const std::string& Datos() const { return s_; }
    std::string& Datos() { return s_; }
    std::size_t Tamano() const { return s_.size(); }

  private:
    std::string s_;
};

} // namespace ombrex::binario
