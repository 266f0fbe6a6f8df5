#pragma once
// The painter on any Qt paint device: the map window's cached picture, an
// image written to a file, or the printer's page.
#include "Pintor.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>

namespace ombrex::mapa {

QColor AQColor(Color c);

class PintorQt : public Pintor {
  public:
    // Draws on `dispositivo` (not owned), whose whole surface shows the scale window.
    explicit PintorQt(QPaintDevice* dispositivo);
    ~PintorQt() override;
    QPainter& Qp() { return qp_; }

    void EstableceEscala(const Escala& e) override { escala_ = e; }
    Escala EscalaActual() const override { return escala_; }
    int AnchoPixeles() const override { return ancho_; }
    int AltoPixeles() const override { return alto_; }
    void Grosor(int p) override { grosor_ = p < 1 ? 1 : p; }
    int GrosorActual() const override { return grosor_; }
    void Estilo(EstiloPluma e) override { estilo_ = e; }
    EstiloPluma EstiloActual() const override { return estilo_; }
    void ColorPluma(Color c) override { pluma_ = c; }
    void Relleno(Color c, bool solido) override {
        relleno_ = c;
        solido_ = solido;
    }
    void EstableceFuente(const Fuente& f) override;
    void ColorTexto(Color c) override { colorTexto_ = c; }

    void Limpia(Color fondo) override;
    void Linea(float x1, float y1, float x2, float y2, Color c) override;
    void Caja(float x1, float y1, float x2, float y2) override;
    void CajaLlena(float x1, float y1, float x2, float y2, Color c) override;
    void Circulo(float x, float y, float radio) override;
    void Texto(float x, float y, const std::string& texto) override;
    void Icono(float x, float y, Tira tira, int celda, bool invertida) override;

    QPointF Dispositivo(float x, float y) const;
    // The scale window shown inside a border of `pixeles` on every side, so
    // that what lies on its edges is drawn whole.
    void EstableceMargen(double pixeles) { margen_ = pixeles; }
    // Where the scale window lies on the device.
    QRectF Interior() const;

  private:
    QPen Pluma(Color c) const;
    QPaintDevice* dev_;
    QPainter qp_;
    Escala escala_;
    int ancho_, alto_;
    double margen_ = 0;
    double escalaPx_ = 1; // device pixels per screen pixel (printer resolution / 96)
    int grosor_ = 1;
    EstiloPluma estilo_ = EstiloPluma::Continua;
    Color pluma_ = 0, relleno_ = 0, colorTexto_ = 0;
    bool solido_ = true;
    QFont fuente_;
};

// The picture of one cell of an icon strip, drawn by the program itself.
const QImage& ImagenIcono(Tira tira, int celda);

} // namespace ombrex::mapa
