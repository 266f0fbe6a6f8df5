/*
 * Copies the network records into the flat picture the map draws, and carries the map view to and
 * from the form stored with the network. DesdeModelo walks each record array from 1 to its count
 * and appends in order, so record i lands at vector position i - 1 and the 1-based references
 * between elements and nodes stay valid. VistaDesdeModelo rebuilds a view from stored extents and
 * scroll values, VistaDeInstantanea runs it first and then lays the stored scale on top, and
 * VistaAModelo writes the values both read. The remaining functions work on the model itself: node
 * position lookup, clearing counts and shifting coordinates.
 */
#include "RedMapaModelo.h"

#include "Module3.h"

#include <algorithm>
#include <cmath>

namespace ombrex::mapa {
namespace {

// Fills what the node kinds with an Id of their own share. Cota is left to the caller because
// reservoirs take it from another field, and emitters do not come through here because their Id is
// looked up in a pipe.
template <class R> NodoMapa Base(const R& n) {
    NodoMapa m;
    m.X = n.X;
    m.Y = n.Y;
    m.Id = n.Id.str();
    m.Comentario = n.Comentario.str();
    m.Seleccionado = n.Seleccionado == 1;
    return m;
}

// Serves valves, pumps and elesks, whose records name their results alike. Pipes and laterals are
// filled by hand in DesdeModelo, since their flow comes from CaudalCalc and CaudalEmitido instead
// of Caudal.
template <class R> ElementoMapa BaseElemento(const R& e) {
    ElementoMapa m;
    m.TipoNodoInicial = e.TipoNodoInicial;
    m.IndNodoInicial = e.IndNodoInicial;
    m.TipoNodoFinal = e.TipoNodoFinal;
    m.IndNodoFinal = e.IndNodoFinal;
    m.Id = e.Id.str();
    m.Comentario = e.Comentario.str();
    m.Seleccionado = e.Seleccionado == 1;
    m.Caudal = e.Caudal;
    m.Velocidad = e.Velocidad;
    m.PerdidaCarga = e.PérdidaCarga;
    return m;
}

// Gives 0 for a variant whose Tipo is outside 2 to 5 or whose number is too large. The comparison
// is negated so that NaN, which fails every comparison, is turned away as well.
Color ColorDeVariante(const Variante& v) {
    // A file may hold any number here: only one an integer can take is converted.
    if (v.Tipo < 2 || v.Tipo > 5 || !(std::fabs(v.Numero) < 9.0e15)) return 0;
    // Drops the fraction and keeps the low 24 bits, so -1 becomes 0xFFFFFF and 16777216 becomes 0.
    // Going through long long keeps the conversion defined for values beyond 32 bits.
    return static_cast<Color>(static_cast<long long>(v.Numero) & 0xFFFFFF);
}

} // namespace

// Fields that a kind does not fill keep the defaults of NodoMapa and ElementoMapa. No record may
// be skipped in these loops: one missing entry would shift all later positions, and elements would
// then point at the wrong nodes.
RedMapa DesdeModelo(const Red& r) {
    RedMapa m;
    auto& nodos = m.Nodos;
    for (int i = 1; i <= r.NumNodosUnion; ++i) {
        const auto& n = r.NodosUnion[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.AlturaCalc = n.AlturaPiezomCalc;
        x.EstPresion = {n.MaxPresion, n.SumaPresion, n.MinPresion};
        nodos[NodoUnion].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumEmbalses; ++i) {
        const auto& n = r.Embalses[i];
        NodoMapa x = Base(n);
        x.Cota = n.Lámina;
        x.ConsumoCalc = n.ConsumoCalc;
        x.EstConsumo = {n.MaxConsumo, n.SumaConsumo, n.MinConsumo};
        nodos[Embalse].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumBalsas; ++i) {
        const auto& n = r.Balsas[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.NivActual = n.NivActual;
        x.NivInicial = n.NivInicial;
        x.ConsumoCalc = n.ConsumoCalc;
        x.EstConsumo = {n.MaxConsumo, n.SumaConsumo, n.MinConsumo};
        nodos[Balsa].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i) {
        const auto& n = r.NodosPresionRegulada[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.AlturaPresion = n.AlturaPresión;
        x.ConsumoCalc = n.ConsumoCalc;
        x.EstConsumo = {n.MaxConsumo, n.SumaConsumo, n.MinConsumo};
        nodos[NodoPresionRegulada].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i) {
        const auto& n = r.NodosConsumoConocido[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.Dotacion = n.Dotación;
        x.Demanda = n.Demanda;
        x.Probabilidad = n.Probabilidad;
        x.Superficie = n.SuperfRegada;
        x.CaudalFicticio = n.CaudalFicticio;
        x.Regulacion = n.Regulación;
        x.PresionConsigna = n.PresiónConsigna;
        x.TipoProb = n.TipoProb;
        x.AlturaCalc = n.AltPiezCalc;
        x.EstPresion = {n.MaxPresion, n.SumaPresion, n.MinPresion};
        nodos[NodoConsumoConocido].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        const auto& n = r.Hidrantes[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.Dotacion = n.Dotación;
        x.Demanda = n.Demanda;
        x.Probabilidad = n.Probabilidad;
        x.Superficie = n.SuperficieRegada;
        x.CaudalFicticio = n.CaudalFicticio;
        x.Regulacion = n.Regulación;
        x.PresionConsigna = n.PresiónConsigna;
        x.TipoProb = n.TipoProb;
        x.AlturaCalc = n.AltPiezCalc;
        x.ConsumoCalc = n.ConsumoCalc;
        x.EstPresion = {n.MaxPresion, n.SumaPresion, n.MinPresion};
        x.EstConsumo = {n.MaxConsumo, n.SumaConsumo, n.MinConsumo};
        nodos[Hidrante].push_back(std::move(x));
    }
    // This kind carries no statistics across, so EstPresion and EstConsumo stay at zero.
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
        const auto& n = r.NodosSinCondicion[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.AlturaCalc = n.AltPiezCalc;
        x.ConsumoCalc = n.ConsumoCalc;
        nodos[NodoSinCondicion].push_back(std::move(x));
    }
    // Only the imposed values are copied here; AlturaCalc, ConsumoCalc and the statistics stay at
    // zero.
    for (int i = 1; i <= r.NumNodosDobleCondicion; ++i) {
        const auto& n = r.NodosDobleCondicion[i];
        NodoMapa x = Base(n);
        x.Cota = n.Cota;
        x.AlturaPresion = n.AlturaPresión;
        x.Dotacion = n.Dotación;
        x.Demanda = n.Demanda;
        nodos[NodoDobleCondicion].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumEmisores; ++i) {
        const auto& n = r.Emisores[i];
        NodoMapa x;
        x.X = n.X;
        x.Y = n.Y;
        x.Cota = n.Cota;
        x.Seleccionado = n.Seleccionado == 1;
        x.ConsumoCalc = n.ConsumoCalc;
        x.EstConsumo = {n.MaxConsumo, n.SumaConsumo, n.MinConsumo};
        // The pipe index is kept as stored even when it names no pipe. The Id is looked up only
        // for an index that is both valid in the array and within the pipe count; otherwise it
        // stays empty.
        x.IndConduccion = n.IndConduccion;
        // An emitter answers its own pipe's label.
        if (r.Conducciones.Valido(n.IndConduccion) && n.IndConduccion <= r.NumConducciones)
            x.Id = r.Conducciones[n.IndConduccion].Id.str();
        nodos[Emisor].push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const auto& t = r.Conducciones[i];
        ElementoMapa x;
        x.TipoNodoInicial = t.TipoNodoInicial;
        x.IndNodoInicial = t.IndNodoInicial;
        x.TipoNodoFinal = t.TipoNodoFinal;
        x.IndNodoFinal = t.IndNodoFinal;
        x.Id = t.Id.str();
        x.Comentario = t.Comentario.str();
        x.Seleccionado = t.Seleccionado == 1;
        // Bounded by the stored count and by the array's last index, whichever is smaller: a count
        // of 5 over an array ending at 3 gives three vertices.
        for (int k = 1; k <= t.NumVertices && k <= t.Vertices.Ultimo(); ++k)
            x.Vertices.push_back({t.Vertices[k].X, t.Vertices[k].Y});
        x.Longitud = t.Longitud;
        x.Diametro = t.DiametroInterior;
        x.DiametroNominal = t.DiametroNominal;
        x.Rugosidad = t.Rugosidad;
        x.Material = t.Material.str();
        x.Timbraje = t.Timbraje.str();
        x.TipoValvula = t.TipoVálvula.str();
        x.Cerrado = t.Cerrado;
        x.ValvAntirretorno = t.ValvAntirretorno;
        x.GrupoDisenoInverso = t.GrupoDiseñoInverso;
        x.NumAccesorios = t.NumAccesorios;
        x.NumPerdidas = t.NumPérdidas;
        x.Caudal = t.CaudalCalc;
        x.Velocidad = t.Velocidad;
        x.PerdidaCarga = t.PérdidaCarga;
        x.EstCaudal = {t.MaxCaudal, t.SumaCaudal, t.MinCaudal};
        x.EstVelocidad = {t.MaxVelocidad, t.SumaVelocidad, t.MinVelocidad};
        // The loss statistics of a pipe are those of the unit loss, while PerdidaCarga above takes
        // PérdidaCarga. For valves and pumps the statistics come from the PerdidaCarga fields, so
        // the two must not be read alike.
        x.EstPerdida = {t.MaxPerdidaUnitaria, t.SumaPerdidaUnitaria, t.MinPerdidaUnitaria};
        m.Tubos.push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const auto& v = r.ValvulasRegulacion[i];
        ElementoMapa x = BaseElemento(v);
        x.Tipo = v.Tipo;
        x.Diametro = v.Diámetro;
        x.EstCaudal = {v.MaxCaudal, v.SumaCaudal, v.MinCaudal};
        x.EstVelocidad = {v.MaxVelocidad, v.SumaVelocidad, v.MinVelocidad};
        x.EstPerdida = {v.MaxPerdidaCarga, v.SumaPerdidaCarga, v.MinPerdidaCarga};
        m.Valvulas.push_back(std::move(x));
    }
    for (int i = 1; i <= r.NumBombas; ++i) {
        const auto& b = r.Bombas[i];
        ElementoMapa x = BaseElemento(b);
        x.Diametro = b.Diámetro;
        x.EstCaudal = {b.MaxCaudal, b.SumaCaudal, b.MinCaudal};
        x.EstVelocidad = {b.MaxVelocidad, b.SumaVelocidad, b.MinVelocidad};
        x.EstPerdida = {b.MaxPerdidaCarga, b.SumaPerdidaCarga, b.MinPerdidaCarga};
        m.Bombas.push_back(std::move(x));
    }
    // No statistics are copied for this kind; its three Estadistica arrays stay at zero.
    for (int i = 1; i <= r.NumElesks; ++i) {
        const auto& e = r.Elesks[i];
        ElementoMapa x = BaseElemento(e);
        x.Diametro = e.Diámetro;
        x.Longitud = e.Longitud;
        x.Rugosidad = e.Rugosidad;
        m.Elesks.push_back(std::move(x));
    }
    // Velocidad and Diametro of the lateral as a whole are not set and stay 0; diameters and
    // velocities are held per stretch in Subelementos.
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        const auto& g = r.ConsumosEnRuta[i];
        ElementoMapa x;
        x.TipoNodoInicial = g.TipoNodoInicial;
        x.IndNodoInicial = g.IndNodoInicial;
        x.TipoNodoFinal = g.TipoNodoFinal;
        x.IndNodoFinal = g.IndNodoFinal;
        x.Id = g.Id.str();
        x.Comentario = g.Comentario.str();
        x.Seleccionado = g.Seleccionado == 1;
        // The same double bound as for pipe vertices, here between NumSubnodos and the end of the
        // array.
        for (int k = 1; k <= g.NumSubnodos && k <= g.Subnodos.Ultimo(); ++k) {
            const auto& s = g.Subnodos[k];
            // Filled by position, so the order of the values must follow the field order of
            // SubnodoMapa; the floats would swap without any compile error.
            x.Subnodos.push_back({s.X, s.Y, s.Cota, s.CaudalCalc, s.PresionCalc});
        }
        // The sub-nodes cut the lateral into one stretch more than their number: 3 sub-nodes give
        // stretches 1 to 4, as far as the array reaches.
        for (int k = 1; k <= g.NumSubnodos + 1 && k <= g.Subelementos.Ultimo(); ++k) {
            const auto& s = g.Subelementos[k];
            x.Subelementos.push_back({s.Longitud, s.DiametroInterior, s.Rugosidad, s.Material.str(),
                                      s.PerdidaCargaCalc, s.VelocidadCalc});
        }
        x.Longitud = g.LongitudTotal;
        x.Caudal = g.CaudalEmitido;
        x.PerdidaCarga = g.PérdidaCarga;
        x.EstCaudal = {g.MaxCaudal, g.SumaCaudal, g.MinCaudal};
        x.EstVelocidad = {g.MaxVelocidad, g.SumaVelocidad, g.MinVelocidad};
        x.EstPerdida = {g.MaxPerdidaUnitaria, g.SumaPerdidaUnitaria, g.MinPerdidaUnitaria};
        m.Goteros.push_back(std::move(x));
    }
    // The text array decides how many comments there are. The other arrays may be shorter, so each
    // is tested with Valido before it is read, and a missing entry mostly leaves the default of
    // ComentarioMapa.
    for (int i = 1; i <= r.NumComentarios && i <= r.TextoComentarios.Ultimo(); ++i) {
        ComentarioMapa c;
        c.Texto = r.TextoComentarios[i].str();
        if (r.XComentarios.Valido(i)) c.X = r.XComentarios[i];
        if (r.YComentarios.Valido(i)) c.Y = r.YComentarios[i];
        // A missing entry hides the comment here, although the default in ComentarioMapa is
        // visible, and only the value 1 shows it. The style flags below take any nonzero value, so
        // -1 counts as set there.
        c.Visible = r.VisibleComentarios.Valido(i) && r.VisibleComentarios[i] == 1;
        // The font is taken only from a variant of Tipo 8 with a text in it; otherwise the comment
        // keeps Arial.
        if (r.FuenteComentarios.Valido(i) && r.FuenteComentarios[i].Tipo == 8 &&
            !r.FuenteComentarios[i].Texto.empty())
            c.Fuente = r.FuenteComentarios[i].Texto;
        // Zero, negative and NaN sizes fail this test and leave the size at 10.
        if (r.TamanoComentarios.Valido(i) && r.TamanoComentarios[i] > 0) c.Tamano = r.TamanoComentarios[i];
        c.Negrita = r.NegritaComentarios.Valido(i) && r.NegritaComentarios[i] != 0;
        c.Tachado = r.TachadoComentarios.Valido(i) && r.TachadoComentarios[i] != 0;
        c.Subrayado = r.SubrayadoComentarios.Valido(i) && r.SubrayadoComentarios[i] != 0;
        // With no entry the colour stays 0xFFFFFF, whereas an entry that cannot be converted gives
        // 0.
        if (r.ColorComentarios.Valido(i)) c.Color = ColorDeVariante(r.ColorComentarios[i]);
        m.Comentarios.push_back(std::move(c));
    }
    return m;
}

// Nothing is redrawn here, so the caller draws once the view is set. The extents come first
// because a window size that is not positive falls back to the full extent.
void VistaDesdeModelo(VistaMapa& v, const ombrex::VistaMapa& m) {
    if (m.MapXMax > 0) v.MapXMax = m.MapXMax;
    if (m.MapYMax > 0) v.MapYMax = m.MapYMax;
    v.XVis = m.XVis > 0 ? m.XVis : v.MapXMax;
    v.YVis = m.YVis > 0 ? m.YVis : v.MapYMax;
    // A percentage outside 1 to 100 counts as the whole map, which also leaves the scroll bars
    // inactive on the next line.
    v.Scr = m.Scr >= 1 && m.Scr <= 100 ? m.Scr : 100;
    v.BarrasActivas = v.Scr != 100;
    // The scroll bars hold 0 … 1000; a file may hold anything (NaN included).
    auto posicion = [](float p) { return p >= 0 && p <= 1000 ? static_cast<int>(p) : 0; };
    // Fractions are cut, not rounded: 499.7 gives 499.
    const int h = posicion(m.PosicionHorizontal), w = posicion(m.PosicionVertical);
    // With this at 0 CambioV updates the scale without calling back.
    v.BarraVerticalActiva = 0;
    v.EstableceEscala({0, v.MapYMax, v.XVis, -v.YVis});
    // CambioH does not look at BarraVerticalActiva, so the redraw callback is taken out while the
    // bars are set; otherwise the map would be drawn with a half-restored view. AlDesplazar stays
    // in place and still fires if the horizontal value changes.
    auto redibuja = std::move(v.Redibuja);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    v.Redibuja = nullptr;
    v.PonValorH(h);
    v.PonValorV(w);
    v.Redibuja = std::move(redibuja);
    v.BarraVerticalActiva = 1;
    // The scale is worked out again because PonValorH and PonValorV do nothing for an unchanged
    // value. With extent 1000, window 400 and the bar already at 500, the left edge would stay at
    // the 0 set above; here it becomes 500 * 600 / 1000 = 300.
    v.EstableceEscala({static_cast<float>(v.ValorH()) * (v.MapXMax - v.XVis) / 1000.0f,
                       v.MapYMax - static_cast<float>(v.ValorV()) * (v.MapYMax - v.YVis) / 1000.0f, v.XVis,
                       -v.YVis});
}

// The order matters, since VistaDesdeModelo overwrites the scale. With extent 1000 and window 400
// one scroll step is 0.6 units, so a left edge of 300.4 would come back as 300.6 from the scroll
// value 501 alone.
void VistaDeInstantanea(VistaMapa& v, const ombrex::VistaMapa& m) {
    VistaDesdeModelo(v, m);
    // A stored scale is used only if it is finite, with positive width and negative height,
    // because map Y grows upwards while the scale runs down from its top edge. Otherwise the scale
    // from the scroll values stands.
    if (std::isfinite(m.ScaleLeft) && std::isfinite(m.ScaleTop) && std::isfinite(m.ScaleWidth) &&
        std::isfinite(m.ScaleHeight) && m.ScaleWidth > 0 && m.ScaleHeight < 0)
        v.EstableceEscala({m.ScaleLeft, m.ScaleTop, m.ScaleWidth, m.ScaleHeight});
}

// BarrasActivas is not stored; VistaDesdeModelo derives it again from Scr.
void VistaAModelo(const VistaMapa& v, ombrex::VistaMapa& m) {
    m.MapXMax = v.MapXMax;
    m.MapYMax = v.MapYMax;
    m.XVis = v.XVis;
    m.YVis = v.YVis;
    m.Scr = static_cast<std::int16_t>(v.Scr);
    const Escala& e = v.EscalaMapa();
    m.ScaleLeft = e.Izquierda;
    m.ScaleTop = e.Arriba;
    m.ScaleWidth = e.Ancho;
    m.ScaleHeight = e.Alto;
    m.PosicionHorizontal = static_cast<float>(v.ValorH());
    m.PosicionVertical = static_cast<float>(v.ValorV());
}

namespace {
// Kind and index are checked before ConNodo reaches into the records, so an index of 0 or one past
// the count gives nothing instead of a read outside the array.
std::optional<PuntoMapa> NodoActual(int i, const Red& r) {
    const int t = r.TipoNodoActual;
    if (t < 0 || t > 7 || i < 1 || i > Module3::NumNodosDeTipo(t, r)) return std::nullopt;
    std::optional<PuntoMapa> p;
    ConNodo(r, t, i, [&](const auto& n) { p = PuntoMapa{n.X, n.Y}; });
    return p;
}
} // namespace

// An optional is returned because 0 is a real coordinate and could not stand for "no node".
std::optional<float> lineaX(int i, const Red& r) {
    auto p = NodoActual(i, r);
    return p ? std::optional<float>(p->X) : std::nullopt;
}

std::optional<float> lineaY(int i, const Red& r) {
    auto p = NodoActual(i, r);
    return p ? std::optional<float>(p->Y) : std::nullopt;
}

// Only counts are cleared; the records stay in their arrays, and loops bounded by these counts no
// longer reach them. The comment count is left as it is too.
void iniciamatrices(Red& r) {
    r.NumNodosUnion = r.NumEmbalses = r.NumBalsas = r.NumNodosPresionRegulada = 0;
    r.NumNodosConsumoConocido = r.NumHidrantes = r.NumNodosSinCondicion = r.NumNodosDobleCondicion = 0;
    r.NumConducciones = r.NumValvulasRegulacion = r.NumBombas = r.NumElesks = 0;
}

// The shift is subtracted, so the point (dx, dy) becomes the new origin: with dx = 100 an X of 250
// turns into 150.
void DesplazaModelo(float dx, float dy, Red& r) {
    // Trusts n to lie within the array, which is why both callers below pass the smaller of the
    // stored count and the last index.
    auto mueve = [&](auto& arr, int n) {
        for (int i = 1; i <= n; ++i) {
            arr[i].X -= dx;
            arr[i].Y -= dy;
        }
    };
    // The coordinates arrive by reference, so the change is made in the records themselves.
    CadaPosicionNodo(r, [&](float& x, float& y) {
        x -= dx;
        y -= dy;
    });
    for (int i = 1; i <= r.NumConducciones; ++i)
        mueve(r.Conducciones[i].Vertices,
              std::min<int>(r.Conducciones[i].NumVertices, r.Conducciones[i].Vertices.Ultimo()));
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i)
        mueve(r.ConsumosEnRuta[i].Subnodos,
              std::min<int>(r.ConsumosEnRuta[i].NumSubnodos, r.ConsumosEnRuta[i].Subnodos.Ultimo()));
}

} // namespace ombrex::mapa
