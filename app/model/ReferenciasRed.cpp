/*
 * Finds the network records whose references do not hold, names each in a message for the user,
 * and can take them out. Busca makes one pass and lists each broken record with its kind, index
 * and message; ReferenciasRotas hands out just the messages. QuitaReferenciasRotas repeats that
 * pass and takes each round's list out from the back through Quita, which also lowers the indices
 * that point past the gap. It stops when a pass finds nothing, so counts and cross-indices must
 * agree again after each removal.
 */
#include "ReferenciasRed.h"

#include "CodigosTipo.h"
#include "FormatoNumero.h"
#include "Module3.h"

#include <algorithm>
#include <utility>

namespace ombrex::ficheros {

namespace {

namespace T = CodigoTipoNodo;

// Relies on the node kinds being one unbroken run of codes from NodoUnion to Emisor. Indices are
// 1-based, so 0 names no node.
bool NodoExiste(const Red& r, int tipo, int indice) {
    return tipo >= T::NodoUnion && tipo <= T::Emisor && indice >= 1 && indice <= Module3::NumNodosDeTipo(tipo, r);
}

// The emitter's own pipe ends at it and it names that pipe.
bool ParEmisor(const Red& r, int emisor, int tubo) {
    // The range and Valido checks come before any indexing, so an emitter whose IndConduccion is 0
    // fails here without slot 0 being read.
    return emisor >= 1 && emisor <= r.NumEmisores && r.Emisores.Valido(emisor) && tubo >= 1 &&
           tubo <= r.NumConducciones && r.Conducciones.Valido(tubo) && r.Emisores[emisor].IndConduccion == tubo &&
           r.Conducciones[tubo].TipoNodoFinal == T::Emisor && r.Conducciones[tubo].IndNodoFinal == emisor;
}

struct Rota {
    int tipo; // 0 the emitter nodes, else the element kind
    int indice;
    std::string nombre;
};

// Expects at least one of the two to be true; with both false it would blame the end node.
std::string QueFalla(bool inicial, bool final) {
    if (inicial && final) return "sus nodos inicial y final no existen";
    return inicial ? "su nodo inicial no existe" : "su nodo final no existe";
}

// An emitter node takes its own pipe, which ends at it, and nothing else:
// a second element there would join the network at a node whose head is
// the emitter's elevation, outside the emitter's law.
std::string UnidoAEmisor(const Red& r, bool inicial, int indice) {
    // The pipe's label identifies the node to the user; when IndConduccion names no usable pipe,
    // the emitter's number stands in for it.
    const int p = r.Emisores[indice].IndConduccion;
    const std::string nodo = p >= 1 && p <= r.NumConducciones && r.Conducciones.Valido(p)
                                 ? "el nodo emisor de la conducción " + r.Conducciones[p].Id.Recortado()
                                 : "el nodo emisor número " + formato::Entero(indice);
    return std::string(inicial ? "empieza en " : "acaba en ") + nodo + ", que sólo admite su propia conducción";
}

template <class A> void Elementos(const Red& r, const A& a, int n, int tipo, const char* clase, std::vector<Rota>& v) {
    for (int i = 1; i <= n && a.Valido(i); ++i) {
        const auto& e = a[i];
        // True means the end is missing, not that it is there.
        const bool ini = !NodoExiste(r, e.TipoNodoInicial, e.IndNodoInicial);
        bool fin = !NodoExiste(r, e.TipoNodoFinal, e.IndNodoFinal);
        const bool esTubo = tipo == CodigoTipoElemento::Conduccion;
        std::string que;
        // One message per element, and the first case that matches wins. Missing ends are tested
        // before the UnidoAEmisor cases because those index r.Emisores with the end's index.
        if (!ini && !fin && esTubo && e.TipoNodoFinal == T::Emisor && !ParEmisor(r, e.IndNodoFinal, i))
            que = "el nodo emisor en que acaba no la tiene como su conducción";
        else if (ini || fin)
            que = QueFalla(ini, fin);
        else if (e.TipoNodoInicial == T::Emisor)
            que = UnidoAEmisor(r, true, e.IndNodoInicial);
        else if (!esTubo && e.TipoNodoFinal == T::Emisor)
            que = UnidoAEmisor(r, false, e.IndNodoFinal);
        if (!que.empty()) v.push_back({tipo, i, std::string(clase) + " " + e.Id.Recortado() + ": " + que});
    }
}

std::vector<Rota> Busca(const Red& r) {
    std::vector<Rota> v;
    // Emitters are listed before the elements, and QuitaReferenciasRotas depends on it: walking
    // the list backwards, it takes an emitter out after the elements that touch it.
    for (int k = 1; k <= r.NumEmisores && r.Emisores.Valido(k); ++k) {
        const auto& m = r.Emisores[k];
        if (ParEmisor(r, k, m.IndConduccion)) continue;
        v.push_back({0, k,
                     "Nodo emisor número " + formato::Entero(k) + " (X = " + formato::Corto(m.X) +
                         ", Y = " + formato::Corto(m.Y) + "): no tiene su conducción"});
    }
    namespace E = CodigoTipoElemento;
    Elementos(r, r.Conducciones, r.NumConducciones, E::Conduccion, "Conducción", v);
    Elementos(r, r.ConsumosEnRuta, r.NumConsumosEnRuta, E::ConsumoEnRuta, "Gotero", v);
    Elementos(r, r.Bombas, r.NumBombas, E::Bomba, "Bomba", v);
    Elementos(r, r.ValvulasRegulacion, r.NumValvulasRegulacion, E::ValvulaRegulacion, "Válvula", v);
    Elementos(r, r.Elesks, r.NumElesks, E::Elesk, "Elemento sin característica", v);
    return v;
}

// Closes the gap by shifting: with n = 4 and k = 2, slot 3 moves to 2 and slot 4 to 3, slot 4 is
// blanked and n becomes 3. The list keeps its length; only the count drops.
template <class A> void Saca(A& a, int& n, int k) {
    for (int j = k; j < n; ++j)
        a[j] = std::move(a[j + 1]);
    a[n] = {};
    --n;
}

// Every end at an emitter above `k` moves down one place.
template <class A> void BajaEmisores(A& a, int n, int k) {
    for (int i = 1; i <= n && a.Valido(i); ++i) {
        auto& e = a[i];
        // Strictly above: an end at k itself is not expected here, since Busca lists the elements
        // touching a broken emitter in the same round and they go first.
        if (e.TipoNodoInicial == T::Emisor && e.IndNodoInicial > k) --e.IndNodoInicial;
        if (e.TipoNodoFinal == T::Emisor && e.IndNodoFinal > k) --e.IndNodoFinal;
    }
}

void Quita(Red& r, const Rota& q) {
    namespace E = CodigoTipoElemento;
    switch (q.tipo) {
    case 0:
        Saca(r.Emisores, r.NumEmisores, q.indice);
        BajaEmisores(r.Conducciones, r.NumConducciones, q.indice);
        BajaEmisores(r.ConsumosEnRuta, r.NumConsumosEnRuta, q.indice);
        BajaEmisores(r.Bombas, r.NumBombas, q.indice);
        BajaEmisores(r.ValvulasRegulacion, r.NumValvulasRegulacion, q.indice);
        BajaEmisores(r.Elesks, r.NumElesks, q.indice);
        return;
    case E::Conduccion:
        Saca(r.Conducciones, r.NumConducciones, q.indice);
        for (int k = 1; k <= r.NumEmisores && r.Emisores.Valido(k); ++k) {
            // After pipe 3 goes, an emitter that named pipe 5 names 4, and one that named 3 gets
            // 0, which ParEmisor rejects.
            auto& p = r.Emisores[k].IndConduccion;
            if (p == q.indice) p = 0; // named on the next round
            else if (p > q.indice) --p;
        }
        return;
    case E::ConsumoEnRuta:
        return Saca(r.ConsumosEnRuta, r.NumConsumosEnRuta, q.indice);
    case E::Bomba:
        return Saca(r.Bombas, r.NumBombas, q.indice);
    case E::ValvulaRegulacion:
        return Saca(r.ValvulasRegulacion, r.NumValvulasRegulacion, q.indice);
    default:
        return Saca(r.Elesks, r.NumElesks, q.indice);
    }
}

} // namespace

std::vector<std::string> ReferenciasRotas(const Red& r) {
    std::vector<std::string> v;
    for (Rota& q : Busca(r))
        v.push_back(std::move(q.nombre));
    return v;
}

std::vector<std::string> QuitaReferenciasRotas(Red& r, std::vector<int>* emisoresQuitados) {
    std::vector<std::string> v;
    // The place each emitter left had in `r` as it came.
    std::vector<int> lugar(static_cast<std::size_t>(std::max(r.NumEmisores, 0)) + 1);
    // lugar[i] is the original place of the emitter now at i; slot 0 just keeps it 1-based. Of
    // four emitters, taking out 2 leaves {0, 1, 3, 4}, so a later removal at 2 reports 3.
    for (std::size_t k = 0; k < lugar.size(); ++k)
        lugar[k] = static_cast<int>(k);
    // A record taken out can leave its partner without its reference (an
    // emitter's pipe without its emitter): round after round until none is left.
    for (;;) {
        // Each round that finds something lowers a count, so the loop ends.
        std::vector<Rota> rotas = Busca(r);
        if (rotas.empty()) {
            if (emisoresQuitados) std::sort(emisoresQuitados->begin(), emisoresQuitados->end());
            return v;
        }
        // Backwards, so that a removal shifts only records already passed and the indices still
        // waiting in the list stay right.
        for (auto it = rotas.rbegin(); it != rotas.rend(); ++it) {
            if (it->tipo == 0 && it->indice >= 1 && static_cast<std::size_t>(it->indice) < lugar.size()) {
                if (emisoresQuitados) emisoresQuitados->push_back(lugar[static_cast<std::size_t>(it->indice)]);
                lugar.erase(lugar.begin() + it->indice);
            }
            Quita(r, *it);
        }
        for (Rota& q : rotas)
            v.push_back(std::move(q.nombre));
    }
}

// Each name is preceded by a line break, so the result can follow a heading directly. With 23
// names it gives 20 lines and "… y 3 más."; with 20 there is no last line, and with none the text
// is empty.
std::string ListaNombrada(const std::vector<std::string>& nombres) {
    constexpr std::size_t kNombrados = 20;
    std::string t;
    for (std::size_t i = 0; i < nombres.size() && i < kNombrados; ++i)
        t += "\n" + nombres[i];
    if (nombres.size() > kNombrados) t += "\n… y " + std::to_string(nombres.size() - kNombrados) + " más.";
    return t;
}

} // namespace ombrex::ficheros
