/*
 * Looks up nodes and links of the map network by type and works out where a link's midpoint lies.
 * Links name their end nodes by type and a 1-based index, which Nodo resolves and PosicionNodo
 * turns into a point.
 */
#include "RedMapa.h"

namespace ombrex::mapa {

int RedMapa::NumNodos() const {
    int n = 0;
    for (const auto& v : Nodos)
        n += static_cast<int>(v.size());
    return n;
}

// Index 1 is the first node, so 0 is out of range and gives null. The pointer refers into the
// vector and becomes invalid if that vector reallocates.
const NodoMapa* RedMapa::Nodo(int tipo, int i) const {
    if (tipo < 0 || tipo > 8) return nullptr;
    const auto& v = Nodos[static_cast<std::size_t>(tipo)];
    if (i < 1 || i > static_cast<int>(v.size())) return nullptr;
    return &v[static_cast<std::size_t>(i - 1)];
}

const std::vector<ElementoMapa>& RedMapa::Elementos(int tipo) const {
    switch (tipo) {
    case ValvulaRegulacion:
        return Valvulas;
    case Bomba:
        return Bombas;
    case Elesk:
        return Elesks;
    case ConsumoEnRuta:
        return Goteros;
    // Any type not listed above yields the pipes, not an empty list.
    default:
        return Tubos;
    }
}

std::vector<ElementoMapa>& RedMapa::Elementos(int tipo) {
    // Reuses the const overload; casting const away is valid because this object is not const.
    return const_cast<std::vector<ElementoMapa>&>(static_cast<const RedMapa&>(*this).Elementos(tipo));
}

PuntoMapa PosicionNodo(const RedMapa& r, int tipo, int i) {
    const NodoMapa* n = r.Nodo(tipo, i);
    return n ? PuntoMapa{n->X, n->Y} : PuntoMapa{};
}

PuntoMapa MedioExtremos(const RedMapa& r, const ElementoMapa& e) {
    PuntoMapa a = PosicionNodo(r, e.TipoNodoInicial, e.IndNodoInicial);
    PuntoMapa b = PosicionNodo(r, e.TipoNodoFinal, e.IndNodoFinal);
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

namespace {
// The list must not be empty, since n / 2 - 1 would wrap around; PuntoMedio checks this first. The
// middle is taken by count, not by distance.
template <class P> PuntoMapa Medio(const std::vector<P>& v) {
    const std::size_t n = v.size();
    if (n % 2 == 1) return {v[(n + 1) / 2 - 1].X, v[(n + 1) / 2 - 1].Y};
    const auto& a = v[n / 2 - 1];
    const auto& b = v[n / 2];
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}
} // namespace

PuntoMapa PuntoMedio(const RedMapa& r, int tipoElemento, const ElementoMapa& e) {
    if (tipoElemento == Conduccion && !e.Vertices.empty()) return Medio(e.Vertices);
    if (tipoElemento == ConsumoEnRuta && !e.Subnodos.empty()) return Medio(e.Subnodos);
    return MedioExtremos(r, e);
}

} // namespace ombrex::mapa
