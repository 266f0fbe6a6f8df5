/*
 * Edits a pipe network in place: it clears results, removes nodes and elements, re-points element
 * ends, pastes from clipboard twins and builds the rectangle selection. Records live in 1-based
 * arrays and refer to each other by kind and index, so a removal has two halves: compacting the
 * array and lowering the indices stored elsewhere. Shared templates do the work, and the
 * namespaces for pipes, valves, pumps, elesks and drip laterals mostly pass them their array,
 * clipboard twin and count. Selecting runs in two steps, because the element routines read the
 * node list that seleccionanodos leaves behind. Pasting also has an order: the record is copied
 * first and its ends are re-pointed afterwards.
 */
#include "EdicionRed.h"

#include "Ajustes.h"
#include "EdicionInterna.h"
#include "EtiquetasLibres.h"
#include "Module3.h"
#include "NETS.h"
#include "Texto.h"
#include "noveda.h"

#include <algorithm>

namespace ombrex {

// ---------------------------------------------------------------- results off

namespace {
// Works on any record that has these member names, so the node kinds with consumption statistics
// share it; a record lacking one of them fails to compile.
template <class N> void SinEstadisticaConsumo(N& n) {
    n.ConsumoCalc = 0;
    n.SumaConsumo = n.MaxConsumo = n.MinConsumo = 0;
    n.ValorEvolucion = 0;
}
// The flow and velocity counterpart for element records. Head loss statistics stay with the
// callers, because pipes keep them per unit length and valves and pumps keep them as totals.
template <class E> void SinEstadisticaElemento(E& e) {
    e.SumaVelocidad = e.MaxVelocidad = e.MinVelocidad = 0;
    e.SumaCaudal = e.MaxCaudal = e.MinCaudal = 0;
    e.Reynolds = 0;
}
} // namespace

void QuitaResultados(RegNodoUnion& n) {
    n.AlturaPiezomCalc = 0;
    n.SumaPresion = n.MaxPresion = n.MinPresion = 0;
    n.Seleccionado = 0;
}
void QuitaResultados(RegEmbalse& n) {
    SinEstadisticaConsumo(n);
    n.Seleccionado = 0;
}
void QuitaResultados(RegBalsa& n) {
    SinEstadisticaConsumo(n);
    n.Seleccionado = 0;
}
void QuitaResultados(RegNodoPresionRegulada& n) {
    SinEstadisticaConsumo(n);
    n.Seleccionado = 0;
}
// Clears pressure statistics and ValorEvolucion directly instead of going through
// SinEstadisticaConsumo, so no consumption total is reset for this kind.
void QuitaResultados(RegNodoConsumoConocido& n) {
    n.AltPiezCalc = 0;
    n.ValorEvolucion = 0;
    n.SumaPresion = n.MaxPresion = n.MinPresion = 0;
    n.Seleccionado = 0;
}
void QuitaResultados(RegHidrante& n) {
    SinEstadisticaConsumo(n);
    n.AltPiezCalc = 0;
    n.SumaPresion = n.MaxPresion = n.MinPresion = 0;
    n.Seleccionado = 0;
}
void QuitaResultados(RegNodoSinCondicion& n) {
    n.AltPiezCalc = n.ConsumoCalc = 0;
    n.Seleccionado = 0;
}
// The selected flag is the only thing dropped here; the other fields of this kind survive a paste
// unchanged.
void QuitaResultados(RegNodoDobleCondicion& n) {
    n.Seleccionado = 0;
}
void QuitaResultados(RegEmisor& n) {
    SinEstadisticaConsumo(n);
    n.Seleccionado = 0;
}
void QuitaResultados(RegConduccion& c) {
    c.CaudalCalc = c.Velocidad = c.PérdidaCarga = 0;
    SinEstadisticaElemento(c);
    c.SumaPerdidaUnitaria = c.MaxPerdidaUnitaria = c.MinPerdidaUnitaria = 0;
    c.Rama = 0;
    c.Seleccionado = 0;
}
void QuitaResultados(RegValvulaRegulacion& v) {
    v.Caudal = v.Velocidad = v.PérdidaCarga = 0;
    SinEstadisticaElemento(v);
    v.SumaPerdidaCarga = v.MaxPerdidaCarga = v.MinPerdidaCarga = 0;
    v.Estado = 0;
    v.Rama = 0;
    v.Seleccionado = 0;
}
void QuitaResultados(RegBomba& b) {
    b.Caudal = b.Velocidad = b.PérdidaCarga = 0;
    SinEstadisticaElemento(b);
    b.SumaPerdidaCarga = b.MaxPerdidaCarga = b.MinPerdidaCarga = 0;
    b.MaxPotencia = b.SumaPotencia = b.MinPotencia = 0;
    b.Potencia = b.Energia = 0;
    b.Rama = 0;
    b.Seleccionado = 0;
}
void QuitaResultados(RegElesk& e) {
    e.Caudal = e.Velocidad = e.PérdidaCarga = 0;
    e.Reynolds = 0;
    e.KsCalc = 0;
    e.Estado = 0;
    e.Seleccionado = 0;
}
void QuitaResultados(RegConsumoEnRuta& g) {
    g.CaudalEmitido = g.PérdidaCarga = 0;
    g.MaxCaudal = g.SumaCaudal = g.MinCaudal = 0;
    g.MaxVelocidad = g.MinVelocidad = g.SumaVelocidad = 0;
    g.MaxPerdidaUnitaria = g.SumaPerdidaUnitaria = g.MinPerdidaUnitaria = 0;
    // Both loops run over the whole containers, not just up to NumSubnodos, so entries beyond the
    // count in use are cleared too.
    for (auto& s : g.Subelementos)
        s.PerdidaCargaCalc = s.CaudalEntrada = s.CaudalSalida = s.VelocidadCalc = 0;
    for (auto& s : g.Subnodos)
        s.CaudalCalc = s.PresionCalc = 0;
    g.Seleccionado = 0;
}

namespace edicion {

// Walks the elements first and then the nodes, touching only records in use.
void LimpiaMarcas(Red& r) {
    CadaArregloElementos(r, [](auto& a, int& num, auto&, int) {
        // The double bound appears in nearly every loop here: the count says how many records are
        // in use, Ultimo() how far the array reaches, and the smaller one wins if they disagree.
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i)
            a[i].Seleccionado = 0;
    });
    CadaArregloNodos(r, [](auto& a, int& num, auto&, int) {
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i)
            a[i].Seleccionado = 0;
    });
}

// Builds the old-to-new index table in one pass, subtracting the number of removals seen so far.
// With 2 and 4 marked in a vector of size 5, the entries 1, 2, 3, 4 become 1, 2, 2, 3 and quitados
// ends at 2. The table has at least one entry even for an empty input.
Renumeracion::Renumeracion(const std::vector<char>& borrados)
    : nuevo(std::max<std::size_t>(borrados.size(), 1), 0) {
    for (std::size_t i = 1; i < borrados.size(); ++i) {
        // Written before quitados grows, so a removed index maps to the place its next survivor
        // takes, not to 0 as in the answer of CompactaRegistros.
        nuevo[i] = static_cast<int>(i) - quitados;
        if (borrados[i]) ++quitados;
    }
}

// Turns the node selection list into one flag vector per kind, so that testing an element end is a
// direct lookup instead of a search through the list. It is a snapshot: nodes appended to the list
// later are not seen.
NodosMarcados::NodosMarcados(const Red& r) {
    const int n = std::min<int>(r.NumNodosSeleccionados, static_cast<int>(r.NodosSeleccionados.size() / 2));
    for (int i = 1; i <= n; ++i) {
        const int tipo = TipoPar(r.NodosSeleccionados, i), indice = IndicePar(r.NodosSeleccionados, i);
        // Kinds outside 0 to 8 and indices below 1 are skipped, since they would address outside
        // marcas or hit the unused slot 0.
        if (tipo < 0 || tipo > 8 || indice < 1) continue;
        auto& v = marcas[static_cast<std::size_t>(tipo)];
        // Each vector grows only to the highest selected index of its kind; operator() therefore
        // has to treat anything past the end as not selected.
        if (v.size() <= static_cast<std::size_t>(indice)) v.resize(static_cast<std::size_t>(indice) + 1, 0);
        v[static_cast<std::size_t>(indice)] = 1;
    }
}

bool NodosMarcados::operator()(int tipo, int indice) const {
    if (tipo < 0 || tipo > 8 || indice < 1) return false;
    const auto& v = marcas[static_cast<std::size_t>(tipo)];
    return static_cast<std::size_t>(indice) < v.size() && v[static_cast<std::size_t>(indice)];
}

// Three ranges: values below 1 mean no record and pass through unchanged, values inside the table
// are looked up, and values past it lie above every mark and fall by the full count. With 2 and 4
// marked, 7 becomes 5. This lets callers pass a vector that stops at the last removed index.
int Renumeracion::operator()(int viejo) const {
    if (viejo < 1) return viejo;
    if (static_cast<std::size_t>(viejo) < nuevo.size()) return nuevo[static_cast<std::size_t>(viejo)];
    return viejo - quitados;
}

} // namespace edicion

} // namespace ombrex

// ---------------------------------------------------------------- nodes

namespace ombrex::Nodos {

using namespace edicion;

namespace {

// Lowers every end of node kind `tipo` of one element array through `nuevos`.
template <class A> void Renumera(A& a, int num, int tipo, const Renumeracion& nuevos) {
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
        auto& x = a[i];
        // The kind is compared first because indices are counted separately per kind: node 5 of
        // one kind has nothing to do with node 5 of another. Results are narrowed to 16 bits, as
        // the ends are stored.
        if (x.TipoNodoInicial == tipo) x.IndNodoInicial = static_cast<std::int16_t>(nuevos(x.IndNodoInicial));
        if (x.TipoNodoFinal == tipo) x.IndNodoFinal = static_cast<std::int16_t>(nuevos(x.IndNodoFinal));
    }
}

// The renumbering of one node removed: every index above it falls by one.
Renumeracion UnoBorrado(int indice) {
    // An index of 0 or less yields a table with no marks, which leaves every index as it is.
    std::vector<char> b(static_cast<std::size_t>(std::max(indice, 0)) + 1, 0);
    if (indice >= 1) b[static_cast<std::size_t>(indice)] = 1;
    return Renumeracion(b);
}

} // namespace

void ActualizaIndiceNodosTubos(int tipo, int indice, Red& r) {
    Renumera(r.Conducciones, r.NumConducciones, tipo, UnoBorrado(indice));
}

// Pipes go through a Renumeracion table and the other four families through RenumeraUno. For a
// valid index both give the same result: ends above it fall by one and an end equal to it keeps
// its number.
void ActualizaIndiceNodosElementos(int tipo, int indice, Red& r) {
    ActualizaIndiceNodosTubos(tipo, indice, r);
    valvus::ActualizaIndiceNodosValvulas(tipo, indice, r);
    bomba::ActualizaIndiceNodosbombas(tipo, indice, r);
    elesk::ActualizaIndiceNodosElesks(tipo, indice, r);
    Goteo::ActualizaIndiceNodosGoteros(tipo, indice, r);
}

// The marks refer to the old numbering, so this must run exactly once per batch; a second call
// with the same marks would lower the ends again. With nodes 2 and 4 removed, an end at 3 becomes
// 2 and an end at 5 becomes 3.
void ActualizaIndicesTrasBorrado(int tipo, const std::vector<char>& borrados, Red& r) {
    const Renumeracion nuevos(borrados);
    CadaArregloElementos(r, [&](auto& a, int& num, auto&, int) { Renumera(a, num, tipo, nuevos); });
}

namespace {
// The mark vector may stop at bb because CompactaRegistros keeps every record beyond its end.
// Removing 2 of 4 moves 3 to 2 and 4 to 3, empties slot 4 and leaves num at 3. An index out of
// range changes nothing.
template <class A> void BorraUno(A& a, int& num, int bb) {
    if (bb < 1 || bb > std::min(num, a.Ultimo())) return;
    std::vector<char> b(static_cast<std::size_t>(bb) + 1, 0);
    b[static_cast<std::size_t>(bb)] = 1;
    CompactaRegistros(a, num, b);
}
} // namespace

void borranodounion(int bb, Red& r) {
    BorraUno(r.NodosUnion, r.NumNodosUnion, bb);
}
void borraembalse(int bb, Red& r) {
    BorraUno(r.Embalses, r.NumEmbalses, bb);
}
void borrabalsa(int bb, Red& r) {
    BorraUno(r.Balsas, r.NumBalsas, bb);
}
void borrapresreg(int bb, Red& r) {
    BorraUno(r.NodosPresionRegulada, r.NumNodosPresionRegulada, bb);
}
void borracoco(int bb, Red& r) {
    BorraUno(r.NodosConsumoConocido, r.NumNodosConsumoConocido, bb);
}
void borrahidra(int bb, Red& r) {
    BorraUno(r.Hidrantes, r.NumHidrantes, bb);
}
void borrasincon(int bb, Red& r) {
    BorraUno(r.NodosSinCondicion, r.NumNodosSinCondicion, bb);
}
void borradoblecon(int bb, Red& r) {
    BorraUno(r.NodosDobleCondicion, r.NumNodosDobleCondicion, bb);
}

void borranodoviejo(int tipo, int indice, Red& r) {
    switch (tipo) {
    case CodigoTipoNodo::NodoUnion:
        return borranodounion(indice, r);
    case CodigoTipoNodo::Embalse:
        return borraembalse(indice, r);
    case CodigoTipoNodo::Balsa:
        return borrabalsa(indice, r);
    case CodigoTipoNodo::NodoPresionRegulada:
        return borrapresreg(indice, r);
    case CodigoTipoNodo::NodoConsumoConocido:
        return borracoco(indice, r);
    case CodigoTipoNodo::Hidrante:
        return borrahidra(indice, r);
    case CodigoTipoNodo::NodoSinCondicion:
        return borrasincon(indice, r);
    case CodigoTipoNodo::NodoDobleCondicion:
        return borradoblecon(indice, r);
    // Emitters also land here and are left alone: an emitter goes together with its pipe, through
    // Borrar_Emisor or BorraTubosYEmisores.
    default:
        return;
    }
}

// All checks come before the first change, so a false answer means the network is untouched. The
// selection lists are not adjusted on success, so indices held there still follow the old
// numbering.
bool Eliminar_Nodo(int tipo, int indice, Red& r) {
    if (tipo < CodigoTipoNodo::NodoUnion || tipo > CodigoTipoNodo::NodoDobleCondicion) return false;
    if (indice < 1 || indice > Module3::NumNodosDeTipo(tipo, r)) return false;
    // With no element counted at the node, no end should name the removed index, and the
    // renumbering below only has to shift the higher ones.
    if (NETS::CuentaElementosDeNodo(tipo, indice, r) > 0) return false;
    ActualizaIndiceNodosElementos(tipo, indice, r);
    borranodoviejo(tipo, indice, r);
    return true;
}

void desplazanodo(int tipo, int indice, float deltax, float deltay, Red& r) {
    noveda::DesplazaNodo(tipo, indice, deltax, deltay, r);
}

void AmpliaSeleccionDeNodos(int tipo, int indice, Red& r) {
    AnadePar(r.NodosSeleccionados, r.NumNodosSeleccionados, tipo, indice);
}

// The bounds are used as given, without sorting: if izquierda is greater than derecha, or abajo
// greater than arriba, no node matches.
void seleccionanodos(float izquierda, float abajo, float derecha, float arriba, Red& r) {
    r.NodosSeleccionados.assign(2, 0);
    r.NumNodosSeleccionados = 0;
    CadaArregloNodos(r, [&](auto& a, int& num, auto&, int tipo) {
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            const auto& n = a[i];
            if (izquierda <= n.X && n.X <= derecha && abajo <= n.Y && n.Y <= arriba) {
                AmpliaSeleccionDeNodos(tipo, i, r);
                // Resolved at compile time for each record type: only a kind that has an
                // IndConduccion member gets this branch.
                if constexpr (requires { n.IndConduccion; }) {
                    // A count of 0 may go with old entries still in the list, so it is reset to
                    // its leading empty pair before the first append. Elements already counted are
                    // kept and added to.
                    if (r.NumElementosSeleccionados == 0) r.ElementosSeleccionados.assign(2, 0);
                    propele::AmpliaSeleccionDeElementos(CodigoTipoElemento::Conduccion, n.IndConduccion, r);
                }
            }
        }
    });
    // A rectangle that catches no node also drops the element selection, including elements chosen
    // before the call. Only the count is reset; the list keeps its contents.
    if (r.NumNodosSeleccionados == 0) r.NumElementosSeleccionados = 0;
}

} // namespace ombrex::Nodos

// ---------------------------------------------------------------- element families

namespace ombrex {
namespace {

using namespace edicion;

// Lowers ends strictly above the removed index: with indice 3, an end at 5 becomes 4 while 3 and 2
// stay. It lowers by one per call, so removing several nodes this way needs one call per node,
// each in the numbering of that moment.
template <class A> void RenumeraUno(A& a, int num, int tipo, int indice) {
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
        auto& x = a[i];
        if (x.TipoNodoInicial == tipo && x.IndNodoInicial > indice) --x.IndNodoInicial;
        if (x.TipoNodoFinal == tipo && x.IndNodoFinal > indice) --x.IndNodoFinal;
    }
}

// Both ends are tested independently, so an element that starts and ends at the old node has both
// changed. Kind and index are replaced together, since an index means nothing without its kind.
template <class A> void CambiaNodos(A& a, int num, int tv, int iv, int tn, int in) {
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
        auto& x = a[i];
        if (x.TipoNodoFinal == tv && x.IndNodoFinal == iv) {
            x.TipoNodoFinal = static_cast<std::int16_t>(tn);
            x.IndNodoFinal = static_cast<std::int16_t>(in);
        }
        if (x.TipoNodoInicial == tv && x.IndNodoInicial == iv) {
            x.TipoNodoInicial = static_cast<std::int16_t>(tn);
            x.IndNodoInicial = static_cast<std::int16_t>(in);
        }
    }
}

// The copy keeps the index of the original, which is how the paste routines later find it as
// `viejo`. The node ends in it keep the numbering from the time of copying.
template <class A> void CopiaAlPortapapeles(const A& a, A& copia, int num, int indice) {
    if (indice < 1 || indice > num || !a.Valido(indice) || !copia.Valido(indice)) return;
    copia[indice] = a[indice];
}

template <class A>
void CambiaNodoPegado(A& a, const A& copia, int pegado, int viejoEl, int tipo, int nuevo, int viejo) {
    if (!a.Valido(pegado) || !copia.Valido(viejoEl)) return;
    const auto& c = copia[viejoEl];
    auto& x = a[pegado];
    if (c.TipoNodoInicial == tipo && c.IndNodoInicial == viejo)
        x.IndNodoInicial = static_cast<std::int16_t>(nuevo);
    if (c.TipoNodoFinal == tipo && c.IndNodoFinal == viejo) x.IndNodoFinal = static_cast<std::int16_t>(nuevo);
}

// One record out of an element array through the shared compaction.
template <class A> void BorraElemento(A& a, int& num, int indice) {
    if (indice < 1 || indice > std::min(num, a.Ultimo())) return;
    std::vector<char> b(static_cast<std::size_t>(indice) + 1, 0);
    b[static_cast<std::size_t>(indice)] = 1;
    CompactaRegistros(a, num, b);
}

// Rectangle selection of straight elements: both ends selected.
template <class A> void SeleccionaRectos(const A& a, int num, int tipo, Red& r) {
    const NodosMarcados sel(r);
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
        const auto& x = a[i];
        if (sel(x.TipoNodoInicial, x.IndNodoInicial) && sel(x.TipoNodoFinal, x.IndNodoFinal))
            propele::AmpliaSeleccionDeElementos(tipo, i, r);
    }
}

// Corners are sorted here, so the rectangle may have been drawn in any direction: X values 10 and
// 4 give the range 4 to 10. The bounds are excluded, unlike in seleccionanodos, so a vertex at
// exactly X = 10 rejects the element. With no points the answer is true and the ends alone decide.
template <class P> bool PuntosDentro(const P& puntos, int n, const EstadoPrograma& e) {
    const float x1 = std::min(e.XInicioRectangulo, e.XFinRectangulo),
                x2 = std::max(e.XInicioRectangulo, e.XFinRectangulo);
    const float y1 = std::min(e.YInicioRectangulo, e.YFinRectangulo),
                y2 = std::max(e.YInicioRectangulo, e.YFinRectangulo);
    for (int k = 1; k <= n && k <= puntos.Ultimo(); ++k)
        if (!(x1 < puntos[k].X && puntos[k].X < x2 && y1 < puntos[k].Y && puntos[k].Y < y2)) return false;
    return true;
}

} // namespace

namespace edicion {

// The prefix comes from the settings, except for elesks, which have a fixed one. An unknown kind
// gives an empty prefix.
std::string Prefijo(int tipoElemento) {
    switch (tipoElemento) {
    case CodigoTipoElemento::Conduccion:
        return ajustes().PrEti[9].Recortado();
    case CodigoTipoElemento::ValvulaRegulacion:
        return ajustes().PrEti[10].Recortado();
    case CodigoTipoElemento::Bomba:
        return ajustes().PrEti[11].Recortado();
    case CodigoTipoElemento::Elesk:
        return "ESK";
    case CodigoTipoElemento::ConsumoEnRuta:
        return ajustes().PrEti[12].Recortado();
    default:
        return {};
    }
}

// The paste text goes in front of the kind's prefix: " N1 " and "T" give the root "N1T".
std::string Raiz(const std::string& prefijo, const EstadoPrograma& e) {
    // The paste text trimmed: a blank in a label would be refused by the dialogs.
    return e.PegarConPrefijo ? texto::Recorta(e.PrefijoPegar) + prefijo : prefijo;
}

// `nume` and `etiqueta` belong to the caller and carry the numbering from one pasted element to
// the next. The counter restarts at 0 when the prefix differs from the previous one, so
// consecutive elements with the same prefix continue it.
std::string IdPegado(int tipoElemento, int& nume, std::string& etiqueta, EtiquetasLibres& libres,
                     const EstadoPrograma& e) {
    const std::string p = Prefijo(tipoElemento);
    if (p != etiqueta) {
        nume = 0;
        etiqueta = p;
    }
    return libres.Elemento(Raiz(p, e), nume);
}

template <class A>
void PegaElemento(A& a, const A& copia, int nuevo, int viejo, int tipo, int i, int& nume,
                  std::string& etiqueta, EtiquetasLibres& libres, Red& r, const EstadoPrograma& e) {
    if (!a.Valido(nuevo) || !copia.Valido(viejo)) return;
    auto& x = a[nuevo];
    // Copies the whole record, Id and results included, so clearing and relabelling must come
    // after it.
    x = copia[viejo];
    QuitaResultados(x);
    x.Id = IdPegado(tipo, nume, etiqueta, libres, e);
    // The list holds kind and index side by side, and `i` is the position just before the index to
    // replace: with i = 2, entry 3 receives `nuevo`. A position outside the list only skips this
    // step; the record is still pasted.
    if (i >= 0 && static_cast<std::size_t>(i + 1) < r.ElementosSeleccionados.size())
        r.ElementosSeleccionados[static_cast<std::size_t>(i + 1)] = nuevo;
}

// Takes the label pool from the caller, so one pool can serve a whole paste; the per-family
// routines build a new one from the network on every call.
void PegaElementoDeTipo(int tipo, int nuevo, int viejo, int i, int& nume, std::string& etiqueta,
                        EtiquetasLibres& libres, Red& r, const EstadoPrograma& e) {
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        return PegaElemento(r.Conducciones, r.CopiaConducciones, nuevo, viejo, tipo, i, nume, etiqueta,
                            libres, r, e);
    case CodigoTipoElemento::ValvulaRegulacion:
        return PegaElemento(r.ValvulasRegulacion, r.CopiaValvulasRegulacion, nuevo, viejo, tipo, i, nume,
                            etiqueta, libres, r, e);
    case CodigoTipoElemento::Bomba:
        return PegaElemento(r.Bombas, r.CopiaBombas, nuevo, viejo, tipo, i, nume, etiqueta, libres, r, e);
    case CodigoTipoElemento::Elesk:
        return PegaElemento(r.Elesks, r.CopiaElesks, nuevo, viejo, tipo, i, nume, etiqueta, libres, r, e);
    case CodigoTipoElemento::ConsumoEnRuta:
        return PegaElemento(r.ConsumosEnRuta, r.CopiaConsumosEnRuta, nuevo, viejo, tipo, i, nume, etiqueta,
                            libres, r, e);
    default:
        return;
    }
}

// Ties a pasted emitter to its pipe and relabels that pipe. The emitter's index is stored before
// any label work, and an invalid emitter or pipe leaves everything as it was.
void EmisorPegado(int emisor, int tubo, int& nume, std::string& etiqueta, EtiquetasLibres& libres, Red& r,
                  const EstadoPrograma& e) {
    if (!r.Emisores.Valido(emisor) || !r.Conducciones.Valido(tubo)) return;
    r.Emisores[emisor].IndConduccion = static_cast<std::int16_t>(tubo);
    // The prefix compared as stored (4 characters), used trimmed.
    const std::string p = ajustes().PrEti[9].str();
    if (etiqueta != p) {
        nume = 0;
        etiqueta = p;
    }
    RegConduccion& c = r.Conducciones[tubo];
    // Must run before c.Id is overwritten, because the old label is read from the record itself.
    libres.QuitaElemento(c.Id.str());
    const std::string raiz =
        e.PegarConPrefijo ? texto::Recorta(e.PrefijoPegar) + texto::Recorta(p) : texto::Recorta(p);
    c.Id = libres.Elemento(raiz, nume);
    // The new label is entered on the node side of the pool as well, so the pool knows it under
    // both headings.
    libres.AnadeNodo(c.Id.str());
}

} // namespace edicion

// ---- pipes

namespace propele {
void AmpliaSeleccionDeElementos(int tipo, int indice, Red& r) {
    AnadePar(r.ElementosSeleccionados, r.NumElementosSeleccionados, tipo, indice);
}
void cambiarnodostubos(int tv, int iv, int tn, int in, Red& r) {
    CambiaNodos(r.Conducciones, r.NumConducciones, tv, iv, tn, in);
}
void CopiarTuboSeleccionado(int indice, Red& r) {
    CopiaAlPortapapeles(r.Conducciones, r.CopiaConducciones, r.NumConducciones, indice);
}
// Builds the label pool from the whole network on each call, so pasting many pipes this way
// repeats that work every time.
void TubosSeleccionadosCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r,
                              const EstadoPrograma& e) {
    EtiquetasLibres libres(r);
    edicion::PegaElemento(r.Conducciones, r.CopiaConducciones, nuevo, viejo, CodigoTipoElemento::Conduccion,
                          i, nume, etiqueta, libres, r, e);
}
void CambiaNodoenTubo(int tubo, int tuboviejo, int tipo, int nuevo, int viejo, Red& r) {
    CambiaNodoPegado(r.Conducciones, r.CopiaConducciones, tubo, tuboviejo, tipo, nuevo, viejo);
}
// Run after seleccionanodos, whose node list decides which ends count as selected. Both ends and
// every vertex must lie inside.
void SeleccionaTubos(Red& r, const EstadoPrograma& e) {
    // Other routines empty the selection by zeroing the count alone, so leftover entries are
    // discarded before appending.
    if (r.NumElementosSeleccionados == 0) r.ElementosSeleccionados.clear();
    const NodosMarcados sel(r);
    for (int i = 1; i <= r.NumConducciones && i <= r.Conducciones.Ultimo(); ++i) {
        const RegConduccion& c = r.Conducciones[i];
        // The pipe of a selected emitter has already been appended by seleccionanodos; taking it
        // here would list it twice.
        if (c.TipoNodoFinal == CodigoTipoNodo::Emisor) continue;
        const bool s = sel(c.TipoNodoInicial, c.IndNodoInicial);
        const bool f = sel(c.TipoNodoFinal, c.IndNodoFinal);
        if (s && f && PuntosDentro(c.Vertices, c.NumVertices, e))
            AmpliaSeleccionDeElementos(CodigoTipoElemento::Conduccion, i, r);
    }
}
} // namespace propele

// ---- valves

namespace valvus {
void ActualizaIndiceNodosValvulas(int tipo, int indice, Red& r) {
    RenumeraUno(r.ValvulasRegulacion, r.NumValvulasRegulacion, tipo, indice);
}
void cambiarnodosvalvulas(int tv, int iv, int tn, int in, Red& r) {
    CambiaNodos(r.ValvulasRegulacion, r.NumValvulasRegulacion, tv, iv, tn, in);
}
void copiarValvulaSeleccionada(int indice, Red& r) {
    CopiaAlPortapapeles(r.ValvulasRegulacion, r.CopiaValvulasRegulacion, r.NumValvulasRegulacion, indice);
}
// Pastes one valve; CambiaNodoenValvula has to follow for its nodes, since the copied record
// overwrites both ends.
void ValvulaSeleccionadacopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r,
                               const EstadoPrograma& e) {
    EtiquetasLibres libres(r);
    edicion::PegaElemento(r.ValvulasRegulacion, r.CopiaValvulasRegulacion, nuevo, viejo,
                          CodigoTipoElemento::ValvulaRegulacion, i, nume, etiqueta, libres, r, e);
}
void CambiaNodoenValvula(int valvula, int valvulavieja, int tipo, int nuevo, int viejo, Red& r) {
    CambiaNodoPegado(r.ValvulasRegulacion, r.CopiaValvulasRegulacion, valvula, valvulavieja, tipo, nuevo,
                     viejo);
}
void SeleccionaValvulas(Red& r) {
    SeleccionaRectos(r.ValvulasRegulacion, r.NumValvulasRegulacion, CodigoTipoElemento::ValvulaRegulacion, r);
}
void borravalvu(int vv, Red& r) {
    BorraElemento(r.ValvulasRegulacion, r.NumValvulasRegulacion, vv);
}
} // namespace valvus

// ---- pumps

namespace bomba {
void ActualizaIndiceNodosbombas(int tipo, int indice, Red& r) {
    RenumeraUno(r.Bombas, r.NumBombas, tipo, indice);
}
void cambiarnodosbombas(int tv, int iv, int tn, int in, Red& r) {
    CambiaNodos(r.Bombas, r.NumBombas, tv, iv, tn, in);
}
void CopiarBombaSeleccionada(int indice, Red& r) {
    CopiaAlPortapapeles(r.Bombas, r.CopiaBombas, r.NumBombas, indice);
}
void bombasSeleccionadasCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r,
                               const EstadoPrograma& e) {
    EtiquetasLibres libres(r);
    edicion::PegaElemento(r.Bombas, r.CopiaBombas, nuevo, viejo, CodigoTipoElemento::Bomba, i, nume, etiqueta,
                          libres, r, e);
}
void CambiaNodoenBomba(int b, int bombavieja, int tipo, int nuevo, int viejo, Red& r) {
    CambiaNodoPegado(r.Bombas, r.CopiaBombas, b, bombavieja, tipo, nuevo, viejo);
}
void SeleccionaBombas(Red& r) {
    SeleccionaRectos(r.Bombas, r.NumBombas, CodigoTipoElemento::Bomba, r);
}
// No index stored in an emitter refers to a pump, so removing one needs no renumbering afterwards.
void borrabomba(int vv, Red& r) {
    BorraElemento(r.Bombas, r.NumBombas, vv);
}
} // namespace bomba

// ---- elements without characteristic

namespace elesk {
void ActualizaIndiceNodosElesks(int tipo, int indice, Red& r) {
    RenumeraUno(r.Elesks, r.NumElesks, tipo, indice);
}
void cambiarnodoselesks(int tv, int iv, int tn, int in, Red& r) {
    CambiaNodos(r.Elesks, r.NumElesks, tv, iv, tn, in);
}
void CopiarElskSeleccionada(int indice, Red& r) {
    CopiaAlPortapapeles(r.Elesks, r.CopiaElesks, r.NumElesks, indice);
}
void ElskSeleccionadasCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r,
                             const EstadoPrograma& e) {
    EtiquetasLibres libres(r);
    edicion::PegaElemento(r.Elesks, r.CopiaElesks, nuevo, viejo, CodigoTipoElemento::Elesk, i, nume, etiqueta,
                          libres, r, e);
}
void CambiaNodoenElsk(int el, int elementoviejo, int tipo, int nuevo, int viejo, Red& r) {
    CambiaNodoPegado(r.Elesks, r.CopiaElesks, el, elementoviejo, tipo, nuevo, viejo);
}
void SeleccionaElsk(Red& r) {
    SeleccionaRectos(r.Elesks, r.NumElesks, CodigoTipoElemento::Elesk, r);
}
void borraelesk(int vv, Red& r) {
    BorraElemento(r.Elesks, r.NumElesks, vv);
}
} // namespace elesk

// ---- drip laterals

namespace Goteo {
void ActualizaIndiceNodosGoteros(int tipo, int indice, Red& r) {
    RenumeraUno(r.ConsumosEnRuta, r.NumConsumosEnRuta, tipo, indice);
}
void CambiarNodosGoteros(int tv, int iv, int tn, int in, Red& r) {
    CambiaNodos(r.ConsumosEnRuta, r.NumConsumosEnRuta, tv, iv, tn, in);
}
void CopiarGoteroSeleccionado(int indice, Red& r) {
    CopiaAlPortapapeles(r.ConsumosEnRuta, r.CopiaConsumosEnRuta, r.NumConsumosEnRuta, indice);
}
void GoteroSeleccionadosCopiar(int nuevo, int viejo, int i, int& nume, std::string& etiqueta, Red& r,
                               const EstadoPrograma& e) {
    EtiquetasLibres libres(r);
    edicion::PegaElemento(r.ConsumosEnRuta, r.CopiaConsumosEnRuta, nuevo, viejo,
                          CodigoTipoElemento::ConsumoEnRuta, i, nume, etiqueta, libres, r, e);
}
// Meant to be called once per pasted node, after GoteroSeleccionadosCopiar. It changes only the
// two end indices; the lateral's Subnodos keep their copied coordinates.
void CambiaNodoEnGotero(int g, int goteroviejo, int tipo, int nuevo, int viejo, Red& r) {
    CambiaNodoPegado(r.ConsumosEnRuta, r.CopiaConsumosEnRuta, g, goteroviejo, tipo, nuevo, viejo);
}
// Works like the pipe selection, with the coordinates of the Subnodos taking the place of the
// vertices.
void SeleccionaGotero(Red& r, const EstadoPrograma& e) {
    if (r.NumElementosSeleccionados == 0) r.ElementosSeleccionados.clear();
    const NodosMarcados sel(r);
    for (int i = 1; i <= r.NumConsumosEnRuta && i <= r.ConsumosEnRuta.Ultimo(); ++i) {
        const RegConsumoEnRuta& g = r.ConsumosEnRuta[i];
        const bool s = sel(g.TipoNodoInicial, g.IndNodoInicial);
        const bool f = sel(g.TipoNodoFinal, g.IndNodoFinal);
        if (s && f && PuntosDentro(g.Subnodos, g.NumSubnodos, e))
            propele::AmpliaSeleccionDeElementos(CodigoTipoElemento::ConsumoEnRuta, i, r);
    }
}
void borragotero(int t, Red& r) {
    BorraElemento(r.ConsumosEnRuta, r.NumConsumosEnRuta, t);
}
} // namespace Goteo

// ---- emitters

namespace emisor {

// `t` is the index of the pipe, not of the emitter; the emitter is found through the pipe's final
// end.
void Borrar_Emisor(int t, Red& r) {
    if (t < 1 || t > std::min(r.NumConducciones, r.Conducciones.Ultimo())) return;
    if (r.Conducciones[t].TipoNodoFinal != CodigoTipoNodo::Emisor) return;
    std::vector<char> tubos(static_cast<std::size_t>(t) + 1, 0);
    tubos[static_cast<std::size_t>(t)] = 1;
    edicion::BorraTubosYEmisores(tubos, r);
}

// Stops at the first pipe that ends at the emitter. If there is none, the counter and prefix stay
// as they were and no label pool is built.
void cambianodoelementoemisor(int emisor, int& nume, std::string& etiqueta, Red& r, const EstadoPrograma& e) {
    for (int c = 1; c <= r.NumConducciones && c <= r.Conducciones.Ultimo(); ++c) {
        const RegConduccion& t = r.Conducciones[c];
        if (t.TipoNodoFinal == CodigoTipoNodo::Emisor && t.IndNodoFinal == emisor) {
            EtiquetasLibres libres(r);
            edicion::EmisorPegado(emisor, c, nume, etiqueta, libres, r, e);
            return;
        }
    }
}

} // namespace emisor

namespace edicion {

// Removes marked pipes and their emitters and repairs the references in both directions. Take five
// pipes with 2 and 4 marked, where pipe 4 ends at emitter 1 and pipe 5 at emitter 2. Pipe 5 moves
// to 3, its end falls from emitter 2 to 1, the emitter record moves to slot 1 and its
// IndConduccion goes from 5 to 3. `tubos` uses the old numbering and may stop short; pipes beyond
// its end are kept.
void BorraTubosYEmisores(const std::vector<char>& tubos, Red& r) {
    // The emitters at the end of removed pipes go with them.
    const int nt = std::min(r.NumConducciones, r.Conducciones.Ultimo());
    std::vector<char> emisores(static_cast<std::size_t>(std::max(r.NumEmisores, 0)) + 1, 0);
    bool hayEmisor = false;
    // The emitters have to be collected while the pipes are still at their old positions; after
    // the compaction the marks no longer match the records.
    for (int c = 1; c <= nt && static_cast<std::size_t>(c) < tubos.size(); ++c) {
        if (!tubos[static_cast<std::size_t>(c)]) continue;
        const RegConduccion& t = r.Conducciones[c];
        if (t.TipoNodoFinal == CodigoTipoNodo::Emisor && t.IndNodoFinal >= 1 &&
            t.IndNodoFinal <= r.NumEmisores) {
            emisores[static_cast<std::size_t>(t.IndNodoFinal)] = 1;
            hayEmisor = true;
        }
    }
    CompactaRegistros(r.Conducciones, r.NumConducciones, tubos);
    if (hayEmisor) {
        // Runs on the pipes that remain, so the ends at removed emitters are already gone and the
        // others only need to be lowered.
        Nodos::ActualizaIndicesTrasBorrado(CodigoTipoNodo::Emisor, emisores, r);
        CompactaRegistros(r.Emisores, r.NumEmisores, emisores);
    }
    // An emitter's own pipe moves down by the removed pipes before it.
    const Renumeracion bajada(tubos);
    for (int e = 1; e <= r.NumEmisores && e <= r.Emisores.Ultimo(); ++e) {
        auto& ic = r.Emisores[e].IndConduccion;
        // An index below 1 passes through Renumeracion unchanged, so an emitter without a pipe
        // stays that way.
        ic = static_cast<std::int16_t>(bajada(ic));
    }
}

} // namespace edicion

} // namespace ombrex

// ---------------------------------------------------------------- selection flags

namespace ombrex::noveda {

void SeleccionaNada(Red& r) {
    edicion::LimpiaMarcas(r);
}

// Only the counts are zeroed and the lists keep their old entries, so readers must go by the
// count, as NodosMarcados does.
void QuitaSeleccion(Red& r) {
    r.NumNodosSeleccionados = 0;
    r.NumElementosSeleccionados = 0;
    SeleccionaNada(r);
}

} // namespace ombrex::noveda
