#pragma once
// The visible window of the map: extent, zoom percentage, scroll values and the
// user scale they give. Scroll changes call back for the redraw, as the scroll
// bars' change events do.
#include "Pintor.h"

#include <functional>

namespace ombrex::mapa {

// Whole number, halves to the even one.
int RedondeaPar(double v);

class VistaMapa {
  public:
    float MapXMax = 1000, MapYMax = 1000;
    float XVis = 1000, YVis = 1000;
    int Scr = 100;
    int BarraVerticalActiva = 1;
    bool BarrasActivas = false;

    // Called after a scroll change that redraws; `AlDesplazar` first (the node
    // selection count is dropped on every scroll).
    std::function<void()> Redibuja;
    std::function<void()> AlDesplazar;

    const Escala& EscalaMapa() const { return escala_; }
    void EstableceEscala(const Escala& e) { escala_ = e; }
    int ValorH() const { return hs_; }
    int ValorV() const { return vs_; }

    // The scroll bars' values; out of 0..1000 is ignored; an unchanged value
    // fires nothing.
    void PonValorH(int v);
    void PonValorV(int v);

    // The whole extent in view (a new or opened network, zoom out from 50 % on).
    void VistaCompleta();
    // A new network's first scale: the extent is 1.15 times the size entered.
    void ExtensionInicial(float x, float y);

    // Strictly inside the visible window.
    bool puntoVisible(float x, float y) const;
    void centrapunto(float x, float y);

    enum class Zoom { SinCambio, Pequeno, Hecho };
    // Applies a zoom box between two corners.
    Zoom realizazoom(float x1, float y1, float x2, float y2);
    // Brings a box's moving corner to the window's aspect ratio while it is dragged.
    void AjustaCaja(float xi, float yi, float& xf, float& yf) const;
    void ZoomMas();
    void ZoomMenos();

    // Redraws done through scroll changes since the counter was last read.
    int redibujados = 0;

  private:
    void CambioH();
    void CambioV();
    Escala escala_{0, 1000, 1000, -1000};
    int hs_ = 0, vs_ = 0;
};

} // namespace ombrex::mapa
