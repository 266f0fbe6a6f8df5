/*
 * Moves the network content between the live model and a snapshot, in both directions. Copying and
 * restoring share Cada for the records and Opciones for the calculation options, so those two
 * lists decide what survives an undo. The remaining fields are assigned one by one, and a field
 * added to CopiaEstado needs its mirror line in RestauraEstado. The two buffers at the end are
 * single shared objects.
 */
#include "Instantanea.h"

#include "EdicionInterna.h"
#include "EdicionRed.h"

#include <algorithm>

namespace ombrex::Deshacer_Rehacer {

namespace {

template <class R> void Copia(std::vector<R>& destino, const Arreglo1<R>& a, int num) {
    // A negative count copies nothing and one beyond the capacity is cut to it. Record i lands at
    // position i - 1 of the vector, the offset Restaura undoes.
    const int n = std::clamp(num, 0, a.Ultimo());
    destino.assign(a.data(), a.data() + n);
}

template <class R> void Restaura(Arreglo1<R>& a, int& num, const std::vector<R>& origen) {
    const int n = std::min(static_cast<int>(origen.size()), a.Ultimo());
    // The old count has to be taken before num is overwritten, as it tells how many slots may
    // still hold live records.
    const int antes = std::min(num, a.Ultimo());
    for (int i = 1; i <= n; ++i)
        a[i] = origen[static_cast<std::size_t>(i - 1)];
    // With 5 live records and 3 in the snapshot, 1 to 3 are overwritten and 4 and 5 emptied. When
    // the snapshot is the longer one, this loop does not run.
    for (int i = n + 1; i <= antes; ++i)
        a[i] = RegistroVacio<R>();
    num = n;
}

// Both directions over the same list of members.
template <class Snap, class RedT, class F> void Cada(Snap& b, RedT& r, F&& f) {
    // Each line ties a snapshot vector to its live array and to that array's own count; a
    // mismatched count would truncate the records or take in unused slots.
    f(b.NodosUnion, r.NodosUnion, r.NumNodosUnion);
    f(b.Embalses, r.Embalses, r.NumEmbalses);
    f(b.Balsas, r.Balsas, r.NumBalsas);
    f(b.NodosPresionRegulada, r.NodosPresionRegulada, r.NumNodosPresionRegulada);
    f(b.NodosConsumoConocido, r.NodosConsumoConocido, r.NumNodosConsumoConocido);
    f(b.Hidrantes, r.Hidrantes, r.NumHidrantes);
    f(b.NodosSinCondicion, r.NodosSinCondicion, r.NumNodosSinCondicion);
    f(b.NodosDobleCondicion, r.NodosDobleCondicion, r.NumNodosDobleCondicion);
    f(b.Emisores, r.Emisores, r.NumEmisores);
    f(b.Conducciones, r.Conducciones, r.NumConducciones);
    f(b.ValvulasRegulacion, r.ValvulasRegulacion, r.NumValvulasRegulacion);
    f(b.Bombas, r.Bombas, r.NumBombas);
    f(b.Elesks, r.Elesks, r.NumElesks);
    f(b.ConsumosEnRuta, r.ConsumosEnRuta, r.NumConsumosEnRuta);
}

template <class A> auto Opciones(A& a) {
    // The position in this list is the index in InstantaneaRed::Opciones, so both must keep the
    // same order and length. A const Ajustes yields pointers to const for copying, a mutable one
    // yields pointers that can be written through for restoring.
    return std::array{&a.maxiter,    &a.tipoerror, &a.maxresiduo,     &a.errordinam,
                      &a.tipoini,    &a.valorini,  &a.relaja,         &a.condicion,
                      &a.viscosidad, &a.densidad,  &a.presiondevapor, &a.tipoperdidas};
}

} // namespace

void CopiaEstado(InstantaneaRed& b, const Red& r, const Ajustes& a) {
    b.VersionRed = r.VersionRed;
    b.Vista = r.Vista;
    Cada(b, r, [](auto& destino, const auto& arr, const int& num) { Copia(destino, arr, num); });
    const auto op = Opciones(a);
    for (std::size_t k = 0; k < op.size(); ++k)
        b.Opciones[k] = *op[k];
    b.NumGruposDiametro = r.NumGruposDiametro;
    b.NumGruposRugosidad = r.NumGruposRugosidad;
    b.RangosNodos = r.RangosNodos;
    b.RangosElementos = r.RangosElementos;
    b.ColoresLeyendaNodos = r.ColoresLeyendaNodos;
    b.ColoresLeyendaElementos = r.ColoresLeyendaElementos;
    b.NumComentarios = r.NumComentarios;
    b.TamanoComentarios = r.TamanoComentarios;
    b.SubrayadoComentarios = r.SubrayadoComentarios;
    b.TachadoComentarios = r.TachadoComentarios;
    b.NegritaComentarios = r.NegritaComentarios;
    b.ColorComentarios = r.ColorComentarios;
    b.FuenteComentarios = r.FuenteComentarios;
    b.XComentarios = r.XComentarios;
    b.YComentarios = r.YComentarios;
    b.VisibleComentarios = r.VisibleComentarios;
    b.TextoComentarios = r.TextoComentarios;
}

void RestauraEstado(const InstantaneaRed& b, Red& r, Ajustes& a) {
    r.VersionRed = b.VersionRed;
    r.Vista = b.Vista;
    Cada(b, r, [](const auto& origen, auto& arr, int& num) { Restaura(arr, num, origen); });
    const auto op = Opciones(a);
    for (std::size_t k = 0; k < op.size(); ++k)
        *op[k] = b.Opciones[k];
    r.NumGruposDiametro = b.NumGruposDiametro;
    r.NumGruposRugosidad = b.NumGruposRugosidad;
    r.RangosNodos = b.RangosNodos;
    r.RangosElementos = b.RangosElementos;
    r.ColoresLeyendaNodos = b.ColoresLeyendaNodos;
    r.ColoresLeyendaElementos = b.ColoresLeyendaElementos;
    r.NumComentarios = b.NumComentarios;
    r.TamanoComentarios = b.TamanoComentarios;
    r.SubrayadoComentarios = b.SubrayadoComentarios;
    r.TachadoComentarios = b.TachadoComentarios;
    r.NegritaComentarios = b.NegritaComentarios;
    r.ColorComentarios = b.ColorComentarios;
    r.FuenteComentarios = b.FuenteComentarios;
    r.XComentarios = b.XComentarios;
    r.YComentarios = b.YComentarios;
    r.VisibleComentarios = b.VisibleComentarios;
    r.TextoComentarios = b.TextoComentarios;
    // Comes last because the restored records bring back the selection marks they had when copied.
    noveda::QuitaSeleccion(r);
}

// Built on the first call and returned by reference, so all callers work on the same snapshot.
InstantaneaRed& BufferDeshacer() {
    static InstantaneaRed b;
    return b;
}

InstantaneaRed& BufferRehacer() {
    static InstantaneaRed b;
    return b;
}

} // namespace ombrex::Deshacer_Rehacer
