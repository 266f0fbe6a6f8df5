/*
 * Carries out copy, cut, paste, delete and open/close on the map selection by rewriting the
 * records and pair lists of one `Red`. A copy puts each record in its Copia twin at the same index
 * and notes the labels of the element ends. A paste first plans everything without writing, then
 * appends the elements, then the nodes, and finally joins the pasted ends to the new nodes through
 * the old indices. A delete marks records by kind, packs the elements, and only then looks for
 * selected nodes left without any element. Copy must therefore precede delete in a cut, and the
 * plan must precede any write in a paste.
 */
#include "Portapapeles.h"

#include "Ajustes.h"
#include "Capacidad.h"
#include "EdicionInterna.h"
#include "EdicionRed.h"
#include "EtiquetasLibres.h"
#include "InterfazUsuario.h"
#include "Module3.h"
#include "Texto.h"
#include "ficheros.h"
#include "noveda.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace ombrex {
namespace {

using namespace edicion;

// Pairs that can really be read: the smaller of the stated count and what the list holds. TipoPar
// and IndicePar use at(), which throws past the end, so the loops over pairs are bounded by this.
int Pares(const ListaPares& l, int n) {
    return std::min<int>(n, static_cast<int>(l.size() / 2));
}

// Packs kind and index into one map key, kind in the high 32 bits: (1, 5) gives 4294967296 + 5 =
// 4294967301. The cast to unsigned keeps a negative index from spreading its sign over the kind.
long long Clave(int tipo, int indice) {
    return (static_cast<long long>(tipo) << 32) | static_cast<unsigned>(indice);
}

// Ends of a clipboard element record.
struct Extremos {
    // Kind and index of the initial node (ti, ii) and of the final node (tf, iff).
    int ti = 0, ii = 0, tf = 0, iff = 0;
};
// Reads the Copia twin rather than the live array, because the live record may have been deleted
// or moved since the copy. The ends it gives are thus the indices of that moment. Empty for an
// unknown kind or an index outside the twin.
std::optional<Extremos> ExtremosCopia(const Red& r, int tipo, int indice) {
    std::optional<Extremos> x;
    auto lee = [&](const auto& a) {
        if (!a.Valido(indice)) return;
        const auto& e = a[indice];
        x = Extremos{e.TipoNodoInicial, e.IndNodoInicial, e.TipoNodoFinal, e.IndNodoFinal};
    };
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        lee(r.CopiaConducciones);
        break;
    case CodigoTipoElemento::ValvulaRegulacion:
        lee(r.CopiaValvulasRegulacion);
        break;
    case CodigoTipoElemento::Bomba:
        lee(r.CopiaBombas);
        break;
    case CodigoTipoElemento::Elesk:
        lee(r.CopiaElesks);
        break;
    case CodigoTipoElemento::ConsumoEnRuta:
        lee(r.CopiaConsumosEnRuta);
        break;
    default:
        break;
    }
    return x;
}

// Most records of a kind the network may hold; `nodo` tells whether `tipo` is a node or an element
// code, since both ranges overlap. An unknown kind has capacity 0.
int Capacidad(const Red& r, bool nodo, int tipo) {
    if (nodo) {
        switch (tipo) {
        case 0:
            return r.MaxNodosUnion;
        case 1:
            return r.MaxEmbalses;
        case 2:
            return r.MaxBalsas;
        case 3:
            return r.MaxNodosPresionRegulada;
        case 4:
            return r.MaxNodosConsumoConocido;
        case 5:
            return r.MaxHidrantes;
        case 6:
            return r.MaxNodosSinCondicion;
        case 7:
            return r.MaxNodosDobleCondicion;
        case 8:
            return r.MaxEmisores;
        default:
            return 0;
        }
    }
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        return r.MaxConducciones;
    case CodigoTipoElemento::ValvulaRegulacion:
        return r.MaxValvulasRegulacion;
    case CodigoTipoElemento::Bomba:
        return r.MaxBombas;
    case CodigoTipoElemento::Elesk:
        return r.MaxElesks;
    case CodigoTipoElemento::ConsumoEnRuta:
        return r.MaxConsumosEnRuta;
    default:
        return 0;
    }
}

int Cuenta(const Red& r, bool nodo, int tipo) {
    if (nodo) return Module3::NumNodosDeTipo(tipo, r);
    int n = 0;
    CadaArregloElementos(r, [&](const auto&, const int& num, const auto&, int t) {
        if (t == tipo) n = num;
    });
    return n;
}

// Gives the count itself, so that a paste can raise it once the new record is written. An unknown
// kind gets a shared dummy, which keeps whatever is written to it; callers must filter the kind
// first.
int& CuentaMutable(Red& r, bool nodo, int tipo) {
    int* n = nullptr;
    if (nodo)
        CadaArregloNodos(r, [&](auto&, int& num, auto&, int t) {
            if (t == tipo) n = &num;
        });
    else
        CadaArregloElementos(r, [&](auto&, int& num, auto&, int t) {
            if (t == tipo) n = &num;
        });
    static int nada = 0;
    return n ? *n : nada;
}

// Node look-up by label for many ends at once: the first node bearing it, in
// the order of the look-up by label.
std::unordered_map<std::string, std::pair<int, int>> IndicePorEtiqueta(const Red& r) {
    // emplace does not replace an entry, so with a duplicated label the node met first stays.
    std::unordered_map<std::string, std::pair<int, int>> m;
    CadaArregloNodos(r, [&](const auto& a, const int& num, const auto&, int tipo) {
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            // A record type without an Id is entered under the label of the pipe its IndConduccion
            // points at, and left out when that index is not valid.
            if constexpr (requires { a[i].Id; }) {
                m.emplace(texto::Clave(a[i].Id.str()), std::make_pair(tipo, i));
            } else {
                const int p = a[i].IndConduccion;
                if (r.Conducciones.Valido(p))
                    m.emplace(texto::Clave(r.Conducciones[p].Id.str()), std::make_pair(tipo, i));
            }
        }
    });
    return m;
}

// Where each end of each clipboard element goes: (-1, viejo) for a node on the
// clipboard, else the node found by its label at the copy.
struct PlanPegado {
    // Position i - 1 belongs to element pair i, [0] to its initial end and [1] to its final one.
    // No node kind is negative, so -1 cannot be mistaken for a kind.
    std::vector<std::array<std::pair<int, int>, 2>> extremos; // per element pair
};

// Checks a paste and works out where each end goes, changing nothing in the network. Both the
// prior check and the paste itself use it, so they refuse on the same grounds; `plan` may be null
// when only the answer matters.
bool Planifica(const Red& r, PlanPegado* plan) {
    // Capacities first, kind by kind.
    std::array<int, 9> nodos{};
    // Element kinds run from 1 to 5 and index the array directly; slot 0 stays unused.
    std::array<int, 6> elementos{};
    for (int i = 1; i <= Pares(r.NodosCopiados, r.NumNodosCopiados); ++i) {
        const int t = TipoPar(r.NodosCopiados, i);
        if (t >= 0 && t <= 8) ++nodos[static_cast<std::size_t>(t)];
    }
    const int ne = Pares(r.ElementosCopiados, r.NumElementosCopiados);
    for (int i = 1; i <= ne; ++i) {
        const int t = TipoPar(r.ElementosCopiados, i);
        if (t >= 1 && t <= 5) ++elementos[static_cast<std::size_t>(t)];
    }
    for (int t = 0; t <= 8; ++t) {
        const int max = Capacidad(r, true, t);
        // With a capacity of 100, 98 nodes present and 3 copied, 101 > 100 refuses the paste; 2
        // copied would fit exactly. A kind absent from the clipboard is not tested.
        if (nodos[static_cast<std::size_t>(t)] > 0 &&
            Cuenta(r, true, t) + nodos[static_cast<std::size_t>(t)] > max) {
            NETS::AvisoCapacidad(max, NETS::PluralNodo(t));
            return false;
        }
    }
    for (int t = 1; t <= 5; ++t) {
        const int max = Capacidad(r, false, t);
        if (elementos[static_cast<std::size_t>(t)] > 0 &&
            Cuenta(r, false, t) + elementos[static_cast<std::size_t>(t)] > max) {
            NETS::AvisoCapacidad(max, NETS::PluralElemento(t));
            return false;
        }
    }

    // Ends off the clipboard are found again by the label they had at the copy.
    std::unordered_map<long long, char> enPortapapeles;
    for (int i = 1; i <= Pares(r.NodosCopiados, r.NumNodosCopiados); ++i)
        enPortapapeles[Clave(TipoPar(r.NodosCopiados, i), IndicePar(r.NodosCopiados, i))] = 1;
    // Built at the first end that lies off the clipboard and then reused, so a selection holding
    // all its own end nodes costs no walk over the network.
    std::optional<std::unordered_map<std::string, std::pair<int, int>>> porEtiqueta;
    PlanPegado p;
    p.extremos.resize(static_cast<std::size_t>(ne));
    for (int i = 1; i <= ne; ++i) {
        const auto x = ExtremosCopia(r, TipoPar(r.ElementosCopiados, i), IndicePar(r.ElementosCopiados, i));
        if (!x) continue;
        const std::pair<int, int> ext[2] = {{x->ti, x->ii}, {x->tf, x->iff}};
        for (int k = 0; k < 2; ++k) {
            auto& destino = p.extremos[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k)];
            // The node is being pasted too, but its new index is not known yet. The old index is
            // kept and the end is joined in the node pass of PegaSeleccion.
            if (enPortapapeles.contains(Clave(ext[k].first, ext[k].second))) {
                destino = {-1, ext[k].second};
                continue;
            }
            // The label is used, not the old index, because deletions since the copy may have
            // packed the array and put another node at that index.
            const std::string etiqueta = static_cast<std::size_t>(i - 1) < r.EtiquetasExtremosCopiados.size()
                                             ? r.EtiquetasExtremosCopiados[static_cast<std::size_t>(i - 1)]
                                                                          [static_cast<std::size_t>(k)]
                                             : std::string();
            if (!porEtiqueta) porEtiqueta = IndicePorEtiqueta(r);
            auto it = porEtiqueta->find(texto::Clave(etiqueta));
            if (it == porEtiqueta->end()) {
                MsgBox("No se puede pegar la selección: no existe el nodo " + texto::Recorta(etiqueta));
                return false;
            }
            destino = it->second;
        }
    }
    // Handed over only when every check has passed; after a refusal the caller's plan is as it
    // was.
    if (plan) *plan = std::move(p);
    return true;
}

} // namespace

namespace Module3 {

// Copies by index: node 7 goes to slot 7 of its twin, so the copied pair lists serve as the
// directory of the twins. Slots from earlier copies are not cleared; they don't matter because
// only listed pairs are read.
void CopiaSeleccion(const ListaPares& nodos, int numNodos, const ListaPares& elementos, int numElementos,
                    const MarcoSeleccion& caja, Red& r) {
    r.MarcoSeleccionCopiado = caja;
    // The caller may pass the selection lists themselves.
    const ListaPares n = nodos, el = elementos;
    r.NumNodosCopiados = std::max(numNodos, 0);
    // With nothing to copy the old list stays, but its count is 0 and readers stop at the count.
    if (r.NumNodosCopiados > 0) r.NodosCopiados = n;
    r.NumElementosCopiados = std::max(numElementos, 0);
    if (r.NumElementosCopiados > 0) r.ElementosCopiados = el;
    for (int i = 1; i <= Pares(n, numNodos); ++i) {
        const int tipo = TipoPar(n, i), indice = IndicePar(n, i);
        CadaArregloNodos(r, [&](auto& a, int& num, auto& copia, int t) {
            if (t == tipo && indice >= 1 && indice <= num && a.Valido(indice) && copia.Valido(indice))
                copia[indice] = a[indice];
        });
    }
    r.EtiquetasExtremosCopiados.clear();
    for (int i = 1; i <= Pares(el, numElementos); ++i) {
        const int tipo = TipoPar(el, i), indice = IndicePar(el, i);
        std::array<std::string, 2> etiquetas;
        CadaArregloElementos(r, [&](auto& a, int& num, auto& copia, int t) {
            if (t != tipo || indice < 1 || indice > num || !a.Valido(indice) || !copia.Valido(indice)) return;
            copia[indice] = a[indice];
            // The labels must be taken now, while the end indices still match the live network.
            etiquetas[0] = noveda::IdNodo(a[indice].TipoNodoInicial, a[indice].IndNodoInicial, r);
            etiquetas[1] = noveda::IdNodo(a[indice].TipoNodoFinal, a[indice].IndNodoFinal, r);
        });
        // Added even when the pair matched no record, so that entry i - 1 keeps belonging to pair
        // i.
        r.EtiquetasExtremosCopiados.push_back(std::move(etiquetas));
    }
}

// The arguments decide what is copied, while the deletion works on the selection lists inside `r`;
// the two agree only if the caller passes those same lists.
void CortaSeleccion(const ListaPares& nodos, int numNodos, const ListaPares& elementos, int numElementos,
                    const MarcoSeleccion& caja, Red& r) {
    CopiaSeleccion(nodos, numNodos, elementos, numElementos, caja, r);
    BorraSeleccion(r);
}

bool CompruebaPegado(const Red& r) {
    return Planifica(r, nullptr);
}

// Appends each clipboard record after the last one of its kind. The selection lists start as the
// copied pairs with their old indices, and each index is overwritten as its record gets a new
// place. Elements come before nodes, so their ends towards clipboard nodes wait in `esperan` until
// the node pass knows the new index.
bool PegaSeleccion(float xDestino, float yDestino, Red& r, const EstadoPrograma& e) {
    PlanPegado plan;
    if (!Planifica(r, &plan)) return false;

    r.NumNodosSeleccionados = r.NumNodosCopiados;
    r.NodosSeleccionados = r.NodosCopiados;
    r.NumElementosSeleccionados = r.NumElementosCopiados;
    r.ElementosSeleccionados = r.ElementosCopiados;
    EtiquetasLibres libres(r);

    // Elements first, one label counter for every kind of this paste.
    const int ne = Pares(r.ElementosSeleccionados, r.NumElementosSeleccionados);
    // Which pasted element ends wait for which clipboard node.
    std::unordered_map<long long, std::vector<std::pair<int, int>>> esperan; // (element pair, end)
    {
        int nume = 0;
        std::string etiqueta;
        for (int i = 1; i <= ne; ++i) {
            const int tipo = TipoPar(r.ElementosSeleccionados, i),
                      viejo = IndicePar(r.ElementosSeleccionados, i);
            if (tipo < 1 || tipo > 5) continue;
            int& n = CuentaMutable(r, false, tipo);
            // With 10 pipes present, two pasted ones become 11 and 12: `n` refers to the live
            // count and is raised after each record is written.
            const int nuevo = n + 1;
            PegaElementoDeTipo(tipo, nuevo, viejo, 2 * (i - 1), nume, etiqueta, libres, r, e);
            n = nuevo;
            PonIndicePar(r.ElementosSeleccionados, i, nuevo);
            const auto& ext = plan.extremos[static_cast<std::size_t>(i - 1)];
            // An end off the clipboard takes the node the plan found by label. The other ends
            // still hold the old kind and index here, and are filed under that key.
            ConElemento(r, tipo, nuevo, [&](auto& x) {
                if (ext[0].first >= 0) {
                    x.TipoNodoInicial = static_cast<std::int16_t>(ext[0].first);
                    x.IndNodoInicial = static_cast<std::int16_t>(ext[0].second);
                } else {
                    esperan[Clave(x.TipoNodoInicial, x.IndNodoInicial)].push_back({i, 0});
                }
                if (ext[1].first >= 0) {
                    x.TipoNodoFinal = static_cast<std::int16_t>(ext[1].first);
                    x.IndNodoFinal = static_cast<std::int16_t>(ext[1].second);
                } else {
                    esperan[Clave(x.TipoNodoFinal, x.IndNodoFinal)].push_back({i, 1});
                }
            });
        }
    }

    // Then the nodes, with a counter of their own; each re-points the pasted
    // ends that waited for it (judged on the clipboard copy, so an end is
    // re-pointed once).
    int nume = 0;
    std::string etiqueta;
    const int nn = Pares(r.NodosSeleccionados, r.NumNodosSeleccionados);
    for (int i = 1; i <= nn; ++i) {
        const int tipo = TipoPar(r.NodosSeleccionados, i), viejo = IndicePar(r.NodosSeleccionados, i);
        if (tipo < 0 || tipo > 8) continue;
        int& n = CuentaMutable(r, true, tipo);
        const int nuevo = n + 1;
        bool pegado = false;
        CadaArregloNodos(r, [&](auto& a, int&, auto& copia, int t) {
            // When the new slot or the copied one does not exist nothing is written, and the count
            // further down is not raised, so the numbering gets no gap.
            if (t != tipo || !a.Valido(nuevo) || !copia.Valido(viejo)) return;
            a[nuevo] = copia[viejo];
            QuitaResultados(a[nuevo]);
            pegado = true;
            if constexpr (requires { a[nuevo].Id; }) {
                const std::string p =
                    ajustes().PrEti[static_cast<std::size_t>(ficheros::IndicePrEtiNodo(t))].Recortado();
                // Numbering starts afresh whenever the label prefix changes from that of the
                // previous labelled node.
                if (p != etiqueta) {
                    nume = 0;
                    etiqueta = p;
                }
                a[nuevo].Id = libres.Nodo(Raiz(p, e), nume);
            }
        });
        if (!pegado) continue;
        n = nuevo;
        PonIndicePar(r.NodosSeleccionados, i, nuevo);
        int tuboEmisor = 0;
        // Looked up by the old index, not by what the ends hold now. If node 7 is pasted as 12 and
        // then node 12 as 13, an end moved from 7 to 12 is not moved again to 13. Only the index
        // changes, since the kind is the same.
        if (auto it = esperan.find(Clave(tipo, viejo)); it != esperan.end()) {
            for (const auto& [par, extremo] : it->second) {
                const int te = TipoPar(r.ElementosSeleccionados, par),
                          ie = IndicePar(r.ElementosSeleccionados, par);
                ConElemento(r, te, ie, [&](auto& x) {
                    (extremo == 0 ? x.IndNodoInicial : x.IndNodoFinal) = static_cast<std::int16_t>(nuevo);
                });
                // Notes the pipe that ends at this emitter; if several do, the one with the lowest
                // index, so of pipes 14 and 12 it is 12.
                if (tipo == CodigoTipoNodo::Emisor && extremo == 1 && te == CodigoTipoElemento::Conduccion &&
                    (tuboEmisor == 0 || ie < tuboEmisor))
                    tuboEmisor = ie;
            }
        }
        // Done once the emitter is counted and the pasted ends point at it. The branch depends on
        // whether a pipe of this paste ends there.
        if (tipo == CodigoTipoNodo::Emisor) {
            if (tuboEmisor > 0)
                EmisorPegado(nuevo, tuboEmisor, nume, etiqueta, libres, r, e);
            else
                emisor::cambianodoelementoemisor(nuevo, nume, etiqueta, r, e);
        }
    }

    // The shift is the destination less the corner of the copied box: 130 against a ScaleLeft of
    // 100 moves the items by 30. It comes last, when the selection lists name the new records.
    noveda::DesplazaNodosSeleccion(xDestino - r.MarcoSeleccionCopiado.ScaleLeft,
                                   yDestino - r.MarcoSeleccionCopiado.ScaleTop, r);
    return true;
}

// Marks everything first and packs each array once. Deleting one by one would shift the later
// records and make the indices still waiting in the lists point at others.
void BorraSeleccion(Red& r) {
    // Must leave the two selection lists standing, as both are read below; QuitaSeleccion comes at
    // the end for that reason.
    noveda::SeleccionaNada(r);

    // The selected elements, all at once: the same records go as one by one.
    std::array<std::vector<char>, 6> elementos;
    // One mark per record in use, plus slot 0, which stays unused so that marks and records share
    // their index.
    CadaArregloElementos(r, [&](auto&, int& num, auto&, int t) {
        elementos[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(std::max(num, 0)) + 1, 0);
    });
    bool hay = false;
    for (int i = 1; i <= Pares(r.ElementosSeleccionados, r.NumElementosSeleccionados); ++i) {
        const int t = TipoPar(r.ElementosSeleccionados, i), k = IndicePar(r.ElementosSeleccionados, i);
        if (t < 1 || t > 5) continue;
        auto& m = elementos[static_cast<std::size_t>(t)];
        // A stale pair beyond the count is passed over, and a repeated pair just sets the same
        // mark twice.
        if (k >= 1 && static_cast<std::size_t>(k) < m.size()) {
            m[static_cast<std::size_t>(k)] = 1;
            hay = true;
        }
    }
    if (hay) {
        // Pipes have a routine of their own because an emitter goes with its pipe; the other four
        // kinds are simply packed.
        BorraTubosYEmisores(elementos[CodigoTipoElemento::Conduccion], r);
        CompactaRegistros(r.ValvulasRegulacion, r.NumValvulasRegulacion,
                          elementos[CodigoTipoElemento::ValvulaRegulacion]);
        CompactaRegistros(r.Bombas, r.NumBombas, elementos[CodigoTipoElemento::Bomba]);
        CompactaRegistros(r.Elesks, r.NumElesks, elementos[CodigoTipoElemento::Elesk]);
        CompactaRegistros(r.ConsumosEnRuta, r.NumConsumosEnRuta,
                          elementos[CodigoTipoElemento::ConsumoEnRuta]);
    }

    // Then the selected nodes that no element reaches any more.
    std::array<std::vector<int>, 9> unidos;
    // Sized after the elements are gone, since the deletion of pipes may also have lowered the
    // number of emitters.
    CadaArregloNodos(r, [&](auto&, int& num, auto&, int t) {
        unidos[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(std::max(num, 0)) + 1, 0);
    });
    // Counts one element end at a node; ends with an unknown kind or an index outside the count
    // are ignored.
    auto cuenta = [&](int tipo, int indice) {
        if (tipo < 0 || tipo > 8) return;
        auto& u = unidos[static_cast<std::size_t>(tipo)];
        if (indice >= 1 && static_cast<std::size_t>(indice) < u.size()) ++u[static_cast<std::size_t>(indice)];
    };
    CadaArregloElementos(r, [&](auto& a, int& num, auto&, int) {
        for (int i = 1; i <= num && i <= a.Ultimo(); ++i) {
            cuenta(a[i].TipoNodoInicial, a[i].IndNodoInicial);
            cuenta(a[i].TipoNodoFinal, a[i].IndNodoFinal);
        }
    });
    std::array<std::vector<char>, 9> nodos;
    std::array<bool, 9> hayNodo{};
    // Stops at 7: emitters are not deleted as loose nodes, only together with their pipe.
    for (int t = 0; t <= 7; ++t)
        nodos[static_cast<std::size_t>(t)].assign(unidos[static_cast<std::size_t>(t)].size(), 0);
    for (int i = 1; i <= Pares(r.NodosSeleccionados, r.NumNodosSeleccionados); ++i) {
        const int t = TipoPar(r.NodosSeleccionados, i), k = IndicePar(r.NodosSeleccionados, i);
        if (t < 0 || t > 7) continue;
        const auto& u = unidos[static_cast<std::size_t>(t)];
        // Only a node with no remaining end goes. One shared with an unselected pipe still counts
        // 1 and stays, though it was selected.
        if (k >= 1 && static_cast<std::size_t>(k) < u.size() && u[static_cast<std::size_t>(k)] == 0) {
            nodos[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)] = 1;
            hayNodo[static_cast<std::size_t>(t)] = true;
        }
    }
    CadaArregloNodos(r, [&](auto& a, int& num, auto&, int t) {
        if (t > 7 || !hayNodo[static_cast<std::size_t>(t)]) return;
        // Element ends must follow the nodes to their packed places: with 2 and 4 deleted out of
        // 5, node 3 becomes 2 and node 5 becomes 3. This runs before the packing, while `num` is
        // still the old count.
        Nodos::ActualizaIndicesTrasBorrado(t, nodos[static_cast<std::size_t>(t)], r);
        CompactaRegistros(a, num, nodos[static_cast<std::size_t>(t)]);
    });

    noveda::QuitaSeleccion(r);
}

void BorraElementosSeleccion(int tipo, int indice, Red& r) {
    switch (tipo) {
    case CodigoTipoElemento::Conduccion:
        // Valido only proves that the slot exists in the array; the test against the count keeps
        // out leftovers beyond the records in use.
        if (r.Conducciones.Valido(indice) && indice <= r.NumConducciones &&
            r.Conducciones[indice].TipoNodoFinal == CodigoTipoNodo::Emisor)
            emisor::Borrar_Emisor(indice, r);
        else
            noveda::BorraConduccion(indice, r);
        return;
    case CodigoTipoElemento::ValvulaRegulacion:
        return valvus::borravalvu(indice, r);
    case CodigoTipoElemento::Bomba:
        return bomba::borrabomba(indice, r);
    case CodigoTipoElemento::Elesk:
        return elesk::borraelesk(indice, r);
    case CodigoTipoElemento::ConsumoEnRuta:
        return Goteo::borragotero(indice, r);
    default:
        return;
    }
}

// One call per element kind. Successive changes can chain: after 3 to 5, a change of 5 to 6 also
// takes the ends that came from 3, so the order matters when several nodes are renumbered.
void CambiaNodoEnElementos(int tv, int iv, int tn, int in, Red& r) {
    propele::cambiarnodostubos(tv, iv, tn, in, r);
    bomba::cambiarnodosbombas(tv, iv, tn, in, r);
    valvus::cambiarnodosvalvulas(tv, iv, tn, in, r);
    elesk::cambiarnodoselesks(tv, iv, tn, in, r);
    Goteo::CambiarNodosGoteros(tv, iv, tn, in, r);
}

bool AbreCierraHidrantesSeleccion(Red& r) {
    // A demand of 12 becomes 0 with 12 remembered, and the next call brings 12 back. With both
    // values at 0 nothing changes. The requires test lets the lambda compile for the node kinds
    // without DemandaAnterior, since ConNodo instantiates it for all nine.
    auto alterna = [](auto& n) {
        if constexpr (requires { n.DemandaAnterior; }) {
            if (n.Demanda == 0 && n.DemandaAnterior != 0) {
                n.Demanda = n.DemandaAnterior;
            } else if (n.Demanda != 0) {
                n.DemandaAnterior = n.Demanda;
                n.Demanda = 0;
            }
        }
    };
    // In list order; a forced node stops the walk where it stands, and the
    // nodes before it keep their new state.
    for (int i = 1; i <= Pares(r.NodosSeleccionados, r.NumNodosSeleccionados); ++i) {
        const int t = TipoPar(r.NodosSeleccionados, i), k = IndicePar(r.NodosSeleccionados, i);
        // The index is held to the count here because ConNodo checks only that the slot exists.
        const bool consumo = t == CodigoTipoNodo::NodoConsumoConocido && k >= 1 &&
                             k <= r.NumNodosConsumoConocido && r.NodosConsumoConocido.Valido(k);
        const bool hidrante =
            t == CodigoTipoNodo::Hidrante && k >= 1 && k <= r.NumHidrantes && r.Hidrantes.Valido(k);
        if (!consumo && !hidrante) continue;
        const int tipoProb = consumo ? r.NodosConsumoConocido[k].TipoProb : r.Hidrantes[k].TipoProb;
        if (tipoProb != 0) {
            MsgBox(std::string(
                       consumo ? "Hay algún nodo de  Consumo Conocido abierto o cerrado incondicionalmente."
                               : "Hay algún Hidrante Regulador  abierto o cerrado incondicionalmente.") +
                   "\n\rDebe abrirlo con el botón Abrir/Cerrar Incondicional");
            return false;
        }
        ConNodo(r, t, k, alterna);
    }
    return true;
}

// Selects the nodes first, because an element is added only when both its ends are already
// selected.
bool CompletaSeleccionRectangulo(Red& r, const EstadoPrograma& e) {
    // The rectangle may be drawn in any direction: from x = 80 to x = 20 still gives 20 as left
    // and 80 as right.
    const float izq = std::min(e.XInicioRectangulo, e.XFinRectangulo);
    const float der = std::max(e.XInicioRectangulo, e.XFinRectangulo);
    const float abajo = std::min(e.YInicioRectangulo, e.YFinRectangulo);
    const float arriba = std::max(e.YInicioRectangulo, e.YFinRectangulo);
    // The element selection adds to the list, so the count must start from 0 or earlier elements
    // would remain.
    r.NumElementosSeleccionados = 0;
    Nodos::seleccionanodos(izq, abajo, der, arriba, r);
    noveda::SeleccionaElementosDeSeleccion(r, e);
    if (r.NumNodosSeleccionados == 0) {
        r.NumNodosSeleccionados = 0;
        r.NumElementosSeleccionados = 0;
        return false;
    }
    return true;
}

} // namespace Module3

// Needs the node selection already made. Only pipes and drip laterals receive `e`, which holds the
// rectangle their points are tested against.
void noveda::SeleccionaElementosDeSeleccion(Red& r, const EstadoPrograma& e) {
    propele::SeleccionaTubos(r, e);
    valvus::SeleccionaValvulas(r);
    bomba::SeleccionaBombas(r);
    elesk::SeleccionaElsk(r);
    Goteo::SeleccionaGotero(r, e);
}

} // namespace ombrex
