/*
 * Keeps the visible window of the map consistent with its zoom percentage and its two scroll
 * values. A scroll value from 0 to 1000 places the window's left or top edge within the part of
 * the extent that is out of view, and the setters pass through CambioH and CambioV, which update
 * the scale and call back. Zooming sets XVis and YVis first and then moves the bars. As an
 * unchanged bar fires nothing, the zoom methods compare redibujados before and after, and redraw
 * themselves if it did not move.
 */
#include "VistaMapa.h"

#include <cmath>

namespace ombrex::mapa {

// Works from the floor and the remaining fraction: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
// Infinite and NaN input gives 0.
int RedondeaPar(double v) {
    if (!std::isfinite(v)) return 0;
    double f = std::floor(v);
    double d = v - f;
    if (d > 0.5) return static_cast<int>(f + 1);
    if (d < 0.5) return static_cast<int>(f);
    return static_cast<int>(std::fmod(f, 2.0) == 0 ? f : f + 1);
}

// Always calls back, unlike CambioV. AlDesplazar runs before the redraw so that the drawing
// already sees its effect.
void VistaMapa::CambioH() {
    escala_.Izquierda = static_cast<float>(hs_) * (MapXMax - XVis) / 1000.0f;
    escala_.Ancho = XVis;
    if (AlDesplazar) AlDesplazar();
    ++redibujados;
    if (Redibuja) Redibuja();
}

void VistaMapa::CambioV() {
    // The top edge falls as the value grows: with extent 1000 and window 400, 0 gives 1000, 500
    // gives 700 and 1000 gives 400.
    escala_.Arriba = MapYMax - static_cast<float>(vs_) * (MapYMax - YVis) / 1000.0f;
    escala_.Alto = -YVis;
    // At 0 the scale has still been updated above; only the callbacks and the count are left out.
    if (BarraVerticalActiva) {
        if (AlDesplazar) AlDesplazar();
        ++redibujados;
        if (Redibuja) Redibuja();
    }
}

void VistaMapa::PonValorH(int v) {
    // Returning here leaves escala_ untouched, so code that changes XVis or YVis must set the
    // scale itself.
    if (v < 0 || v > 1000 || v == hs_) return;
    hs_ = v;
    CambioH();
}

void VistaMapa::PonValorV(int v) {
    if (v < 0 || v > 1000 || v == vs_) return;
    vs_ = v;
    CambioV();
}

void VistaMapa::VistaCompleta() {
    Scr = 100;
    XVis = MapXMax;
    YVis = MapYMax;
    escala_ = {0, MapYMax, XVis, -YVis};
    // Silences the vertical bar, so that at most the horizontal one redraws. If that was already
    // at 0 nothing is drawn, and the caller has to do it.
    BarraVerticalActiva = 0;
    PonValorH(0);
    PonValorV(0);
    BarraVerticalActiva = 1;
    escala_ = {0, MapYMax, XVis, -YVis};
    BarrasActivas = false;
}

void VistaMapa::ExtensionInicial(float x, float y) {
    MapXMax = 1.15f * x;
    MapYMax = 1.15f * y;
}

bool VistaMapa::puntoVisible(float x, float y) const {
    // Alto is negative, so Arriba + Alto is the bottom edge.
    return escala_.Izquierda < x && x < escala_.Izquierda + escala_.Ancho &&
           escala_.Arriba + escala_.Alto < y && y < escala_.Arriba;
}

void VistaMapa::centrapunto(float x, float y) {
    // Also keeps the divisions below from dividing by zero when the window is as large as the
    // extent.
    if (Scr == 100 || MapXMax == XVis || MapYMax == YVis) return;
    // The window is held inside the extent: with extent 1000, window 400 and x = 900 the left edge
    // would be 700, is limited to 600, and the bar goes to 1000.
    float izq = x - XVis / 2;
    if (x - XVis / 2 < 0) izq = 0;
    if (x + XVis / 2 > MapXMax) izq = MapXMax - XVis;
    float arriba = y + YVis / 2;
    if (y + YVis / 2 > MapYMax) arriba = MapYMax;
    if (y - YVis / 2 < 0) arriba = YVis;
    escala_ = {izq, arriba, XVis, -YVis};
    // A bar that changes recomputes its edge from the rounded value, so the window can end up
    // slightly off the exact centre.
    PonValorH(RedondeaPar(static_cast<double>(izq) * 1000.0 / (MapXMax - XVis)));
    PonValorV(RedondeaPar((static_cast<double>(MapYMax) - arriba) * 1000.0 / (MapYMax - YVis)));
}

VistaMapa::Zoom VistaMapa::realizazoom(float x1, float y1, float x2, float y2) {
    if (x1 == x2 || y1 == y2) return Zoom::SinCambio;
    const float izq = std::fmin(x1, x2), der = std::fmax(x1, x2);
    const float abajo = std::fmin(y1, y2), arriba = std::fmax(y1, y2);
    // A box under 1 % of the extent in either direction is refused before any state changes.
    if (der - izq < MapXMax / 100 || arriba - abajo < MapYMax / 100) return Zoom::Pequeno;
    XVis = der - izq;
    YVis = arriba - abajo;
    escala_ = {izq, arriba, XVis, -YVis};
    const int antes = redibujados;
    if (MapXMax != XVis) {
        PonValorH(RedondeaPar(static_cast<double>(izq) * 1000.0 / (MapXMax - XVis)));
        // The horizontal bar has had its chance to redraw, so the vertical one moves silently and
        // one box does not draw twice.
        BarraVerticalActiva = 0;
    }
    if (MapYMax != YVis) {
        PonValorV(RedondeaPar((static_cast<double>(MapYMax) - arriba) * 1000.0 / (MapYMax - YVis)));
        BarraVerticalActiva = 1;
    }
    // The percentage follows the width alone: a box 250 wide in an extent of 1000 gives 25.
    Scr = RedondeaPar(static_cast<double>(XVis) * 100.0 / MapXMax);
    if (Scr <= 0) Scr = 1;
    BarrasActivas = true;
    // When neither bar moved, no change event redrew the new window.
    if (redibujados == antes && Redibuja) Redibuja();
    return Zoom::Hecho;
}

// Only shrinks the side that is too long, keeping the first corner fixed and the drag direction.
// For a 400 by 200 window, a 300 by 100 box becomes 200 by 100.
void VistaMapa::AjustaCaja(float xi, float yi, float& xf, float& yf) const {
    float w = std::fabs(xf - xi), h = std::fabs(yf - yi);
    if (w > XVis * h / YVis) {
        w = XVis * h / YVis;
        xf = xf >= xi ? xi + w : xi - w;
    }
    if (h > YVis * w / XVis) {
        h = YVis * w / XVis;
        yf = yf >= yi ? yi + h : yi - h;
    }
}

void VistaMapa::ZoomMas() {
    BarrasActivas = true;
    if (Scr <= 1) {
        Scr = 1;
        return;
    }
    // The centre is taken before the window is halved, since it depends on the old size.
    const float cx = escala_.Izquierda + XVis / 2, cy = escala_.Arriba - YVis / 2;
    // Set before centrapunto, which does nothing at 100. Halves go to the even number, so 25
    // becomes 12.
    Scr = RedondeaPar(Scr / 2.0);
    XVis /= 2;
    YVis /= 2;
    escala_.Ancho = XVis;
    escala_.Alto = -YVis;
    const int antes = redibujados;
    centrapunto(cx, cy);
    if (redibujados == antes && Redibuja) Redibuja();
}

void VistaMapa::ZoomMenos() {
    // Below 50 the window doubles, 25 giving 50; from 50 on the whole map is shown.
    if (Scr < 50) {
        const float cx = escala_.Izquierda + XVis / 2, cy = escala_.Arriba - YVis / 2;
        Scr *= 2;
        XVis *= 2;
        YVis *= 2;
        escala_.Ancho = XVis;
        escala_.Alto = -YVis;
        BarrasActivas = true;
        const int antes = redibujados;
        centrapunto(cx, cy);
        if (redibujados == antes && Redibuja) Redibuja();
        return;
    }
    VistaCompleta();
    if (Redibuja) Redibuja();
}

} // namespace ombrex::mapa
