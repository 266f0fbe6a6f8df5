#pragma once
// The one drawing surface of all map drawing: the map picture, an image or the
// printer. Coordinates are map units (metres, Y upwards) through the user
// scale; pen widths and pictures are in device pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace ombrex::mapa {

using Color = std::uint32_t; // red + 256 green + 65536 blue

enum class EstiloPluma { Continua = 0, Discontinua = 1, Punteada = 2, PuntoRaya = 3 };

struct Fuente {
    std::string Nombre = "Arial";
    float Tamano = 10;
    bool Negrita = false, Subrayado = false, Tachado = false;
    bool operator==(const Fuente&) const = default;
};

// Icon strips of the map window; cells numbered from 0, row by row.
enum class Tira { Gr40, Med20, R17x13, Pq10, Goteo };

struct Escala {
    float Izquierda = 0, Arriba = 0, Ancho = 1, Alto = -1; // Alto < 0: Y grows upwards
    bool operator==(const Escala&) const = default;
};

class Pintor {
  public:
    virtual ~Pintor() = default;

    virtual void EstableceEscala(const Escala& e) = 0;
    virtual Escala EscalaActual() const = 0;
    // Size of the surface in device pixels.
    virtual int AnchoPixeles() const = 0;
    virtual int AltoPixeles() const = 0;

    virtual void Grosor(int pixeles) = 0;
    virtual int GrosorActual() const = 0;
    virtual void Estilo(EstiloPluma e) = 0;
    virtual EstiloPluma EstiloActual() const = 0;
    virtual void ColorPluma(Color c) = 0;
    // Fill of circles and outlined boxes; `solido` false leaves them hollow.
    virtual void Relleno(Color c, bool solido = true) = 0;
    virtual void EstableceFuente(const Fuente& f) = 0;
    virtual void ColorTexto(Color c) = 0;

    // The whole surface in one colour.
    virtual void Limpia(Color fondo) = 0;
    virtual void Linea(float x1, float y1, float x2, float y2, Color c) = 0;
    // Outlined in the pen colour and filled with the fill.
    virtual void Caja(float x1, float y1, float x2, float y2) = 0;
    virtual void CajaLlena(float x1, float y1, float x2, float y2, Color c) = 0;
    // Radius in map units along X, outlined in the pen colour and filled.
    virtual void Circulo(float x, float y, float radio) = 0;
    // Text with its top-left corner at (x, y).
    virtual void Texto(float x, float y, const std::string& texto) = 0;
    // One cell of an icon strip with its top-left corner at (x, y), at its own
    // pixel size; `invertida` complements every pixel.
    virtual void Icono(float x, float y, Tira tira, int celda, bool invertida) = 0;
};

// Cell sizes of the strips, in pixels.
struct TamanoCelda {
    int Ancho, Alto;
};
TamanoCelda Celda(Tira t);

// A painter that draws nothing and keeps every call, for tests and for
// checking the order of the layers.
struct Trazo {
    enum Tipo { Limpia, Linea, Caja, CajaLlena, Circulo, Texto, Icono } tipo = Limpia;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // Circulo: centre and radius in x2
    Color color = 0;                      // Linea/CajaLlena: given; Caja/Circulo: fill; Texto: text colour
    Color pluma = 0;
    int grosor = 1;
    EstiloPluma estilo = EstiloPluma::Continua;
    bool relleno = true;
    std::string texto;
    Fuente fuente;
    Tira tira = Tira::Gr40;
    int celda = 0;
    bool invertida = false;
};

class PintorGrabador : public Pintor {
  public:
    PintorGrabador(int anchoPx = 800, int altoPx = 600) : ancho_(anchoPx), alto_(altoPx) {}
    std::vector<Trazo> trazos;

    void EstableceEscala(const Escala& e) override { escala_ = e; }
    Escala EscalaActual() const override { return escala_; }
    int AnchoPixeles() const override { return ancho_; }
    int AltoPixeles() const override { return alto_; }
    void Grosor(int p) override { grosor_ = p; }
    int GrosorActual() const override { return grosor_; }
    void Estilo(EstiloPluma e) override { estilo_ = e; }
    EstiloPluma EstiloActual() const override { return estilo_; }
    void ColorPluma(Color c) override { pluma_ = c; }
    void Relleno(Color c, bool solido) override {
        relleno_ = c;
        solido_ = solido;
    }
    void EstableceFuente(const Fuente& f) override { fuente_ = f; }
    void ColorTexto(Color c) override { colorTexto_ = c; }

    void Limpia(Color fondo) override;
    void Linea(float x1, float y1, float x2, float y2, Color c) override;
    void Caja(float x1, float y1, float x2, float y2) override;
    void CajaLlena(float x1, float y1, float x2, float y2, Color c) override;
    void Circulo(float x, float y, float radio) override;
    void Texto(float x, float y, const std::string& texto) override;
    void Icono(float x, float y, Tira tira, int celda, bool invertida) override;

    // The texts written, in order.
    std::vector<std::string> Textos() const;

  private:
    Trazo Base(Trazo::Tipo t) const;
    Escala escala_;
    int ancho_, alto_;
    int grosor_ = 1;
    EstiloPluma estilo_ = EstiloPluma::Continua;
    Color pluma_ = 0, relleno_ = 0, colorTexto_ = 0;
    bool solido_ = true;
    Fuente fuente_;
};

} // namespace ombrex::mapa
