/*
 * Turns a clicked row of a results grid into a map position. The label in column 0 is brought to
 * the form of the stored Ids and looked up kind by kind, and the first match gives the point.
 * Nodes give their own coordinates, and elements a point derived from their end nodes or inner
 * points. Nothing is modified.
 */
#include "Senalar.h"

#include "Texto.h"
#include "noveda.h"

namespace ombrex::Resuls {

namespace {

// Gives the 1-based index of the first record whose trimmed Id equals the label, or 0, which
// callers test as "not found". The loop stops at the counter or at the end of the array, whichever
// comes first.
template <class A> int Busca(const A& a, int n, const std::string& etiqueta) {
    for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
        if (texto::Recorta(a[i].Id.str()) == etiqueta) return i;
    return 0;
}

template <class E> Punto MitadExtremos(const E& e, const Red& r) {
    return {(noveda::XNodo(e.TipoNodoInicial, e.IndNodoInicial, r) +
             noveda::XNodo(e.TipoNodoFinal, e.IndNodoFinal, r)) /
                2,
            (noveda::YNodo(e.TipoNodoInicial, e.IndNodoInicial, r) +
             noveda::YNodo(e.TipoNodoFinal, e.IndNodoFinal, r)) /
                2};
}

// The middle point of a polyline's inner points, or of its end nodes.
template <class E, class V> Punto MitadLinea(const E& e, const Arreglo1<V>& puntos, int n, const Red& r) {
    if (n <= 0 || puntos.Ultimo() < n) return MitadExtremos(e, r);
    // With 5 points this takes point 3; with 4, the mean of points 2 and 3 below.
    if (n % 2 == 1) return {puntos[(n + 1) / 2].X, puntos[(n + 1) / 2].Y};
    const V& a = puntos[n / 2];
    const V& b = puntos[n / 2 + 1];
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

} // namespace

std::optional<Punto> PuntoSenalado(bool elementos, const Rejilla& g, int fila, int columna, const Red& r) {
    // Rows 0 and 1 are not data rows, and a row past the end is refused before its cell is read.
    if (columna != 1 || fila < 2 || fila >= g.NumFilas()) return std::nullopt;
    // Padding or cutting to the Id width first makes a long label comparable with a stored Id,
    // which cannot be longer; trimming then matches what Busca does.
    const std::string etiqueta = texto::Recorta(texto::Rellena(g.Celda(fila, 0), AnchoId));
    if (!elementos) {
        auto nodo = [&](const auto& a, int n) -> std::optional<Punto> {
            if (int i = Busca(a, n, etiqueta)) return Punto{a[i].X, a[i].Y};
            return std::nullopt;
        };
        if (auto p = nodo(r.NodosUnion, r.NumNodosUnion)) return p;
        if (auto p = nodo(r.Embalses, r.NumEmbalses)) return p;
        if (auto p = nodo(r.Balsas, r.NumBalsas)) return p;
        if (auto p = nodo(r.NodosPresionRegulada, r.NumNodosPresionRegulada)) return p;
        if (auto p = nodo(r.NodosConsumoConocido, r.NumNodosConsumoConocido)) return p;
        if (auto p = nodo(r.Hidrantes, r.NumHidrantes)) return p;
        // An emitter's label comes from IdNodo instead of an Id in its own record, so Busca cannot
        // serve here.
        for (int i = 1; i <= r.NumEmisores && i <= r.Emisores.Ultimo(); ++i)
            if (texto::Recorta(noveda::IdNodo(CodigoTipoNodo::Emisor, i, r)) == etiqueta)
                return Punto{r.Emisores[i].X, r.Emisores[i].Y};
        if (auto p = nodo(r.NodosSinCondicion, r.NumNodosSinCondicion)) return p;
        if (auto p = nodo(r.NodosDobleCondicion, r.NumNodosDobleCondicion)) return p;
        return std::nullopt;
    }
    // The order of these searches decides which element is shown when two kinds share a label.
    if (int i = Busca(r.ValvulasRegulacion, r.NumValvulasRegulacion, etiqueta))
        return MitadExtremos(r.ValvulasRegulacion[i], r);
    if (int i = Busca(r.Bombas, r.NumBombas, etiqueta)) return MitadExtremos(r.Bombas[i], r);
    if (int i = Busca(r.Elesks, r.NumElesks, etiqueta)) return MitadExtremos(r.Elesks[i], r);
    if (int i = Busca(r.Conducciones, r.NumConducciones, etiqueta)) {
        const RegConduccion& c = r.Conducciones[i];
        return MitadLinea(c, c.Vertices, c.NumVertices, r);
    }
    if (int i = Busca(r.ConsumosEnRuta, r.NumConsumosEnRuta, etiqueta)) {
        const RegConsumoEnRuta& c = r.ConsumosEnRuta[i];
        return MitadLinea(c, c.Subnodos, c.NumSubnodos, r);
    }
    return std::nullopt;
}

} // namespace ombrex::Resuls
