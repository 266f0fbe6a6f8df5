// Whether a calculation may start from the previous results, and whether a
// warm answer kept the regulating valves on their laws.
#include "ArranqueTibio.h"

#include "ArgumentosSolver.h"
#include "Autocomprobacion.h"
#include "EstadoCalculo.h"
#include "ModeloAcceso.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <vector>

namespace ombrex::Calculo {

namespace {

// A valve's flow at rest: the solution leaves a flow of rounding's size
// (±1E-16 m³/s) where no water runs, far below any flow a hydrant or an
// emitter draws.
constexpr float kCaudalEnReposo = 1e-9f; // m³/s

// The network's structure and every result a warm start reads, value by
// value, each handed to `pon`: written down after a calculation, compared
// as it is walked before the next, so that neither builds a copy.
template <class F> void Recorre(bool instante, F&& pon) {
    const Red& r = modelo::R();
    const ArgumentosSolver& a = Argumentos();
    // Counts, codes and flags are cut to 32 bits so that they travel in the same stream as the
    // floats. A value is then known only by its position in the walk, so noting and comparing must
    // visit fields in the same order.
    auto entero = [&](long long x) { pon(static_cast<std::uint32_t>(x)); };
    // A result goes in as its bit pattern, so the later comparison is exact: a change in the last
    // digit counts as a change, 0.0 differs from -0.0, and a NaN matches itself if its bits are
    // the same.
    auto real = [&](float x) {
        std::uint32_t u;
        std::memcpy(&u, &x, sizeof u);
        pon(u);
    };
    // The counts go first because they fix the length and layout of all that follows. If one has
    // changed, the comparison has already failed before records of different kinds could line up
    // by chance.
    for (int n : {r.NumNodosUnion, r.NumEmbalses, r.NumBalsas, r.NumNodosPresionRegulada,
                  r.NumNodosConsumoConocido, r.NumHidrantes, r.NumNodosSinCondicion, r.NumNodosDobleCondicion,
                  r.NumEmisores, r.NumConducciones, r.NumBombas, r.NumValvulasRegulacion, r.NumElesks,
                  r.NumConsumosEnRuta})
        entero(n);
    auto extremos = [&](const auto& el) {
        entero(el.TipoNodoInicial);
        entero(el.IndNodoInicial);
        entero(el.TipoNodoFinal);
        entero(el.IndNodoFinal);
    };

    for (int i = 1; i <= r.NumNodosUnion; ++i)
        real(r.NodosUnion[i].AlturaPiezomCalc);
    for (int i = 1; i <= r.NumEmbalses; ++i)
        real(r.Embalses[i].ConsumoCalc);
    for (int i = 1; i <= r.NumBalsas; ++i)
        real(r.Balsas[i].ConsumoCalc);
    for (int i = 1; i <= r.NumNodosPresionRegulada; ++i)
        real(r.NodosPresionRegulada[i].ConsumoCalc);
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        real(r.NodosConsumoConocido[i].AltPiezCalc);
    for (int i = 1; i <= r.NumHidrantes; ++i) {
        real(r.Hidrantes[i].AltPiezCalc);
        real(r.Hidrantes[i].ConsumoCalc);
    }
    for (int i = 1; i <= r.NumNodosSinCondicion; ++i) {
        real(r.NodosSinCondicion[i].AltPiezCalc);
        real(r.NodosSinCondicion[i].ConsumoCalc);
    }
    for (int i = 1; i <= r.NumEmisores; ++i)
        real(r.Emisores[i].ConsumoCalc);

    for (int i = 1; i <= r.NumConducciones; ++i) {
        const RegConduccion& c = r.Conducciones[i];
        extremos(c);
        entero(c.Cerrado);
        entero(c.ValvAntirretorno);
        entero(c.GrupoDiseñoInverso);
        real(c.Rama);
        real(c.CaudalCalc);
    }
    for (int i = 1; i <= r.NumBombas; ++i) {
        const RegBomba& b = r.Bombas[i];
        extremos(b);
        // A pump with no row in LAS_BOMBAS counts as running. Outside an instant each pump is
        // written as 1, so a steady answer is not taken for an instant in which one of them is
        // stopped (1 against 0).
        const bool marcha = !instante || i > a.LAS_BOMBAS.Filas() || a.LAS_BOMBAS(i, 12) != 0.0f;
        entero(marcha ? 1 : 0);
        real(b.Rama);
        real(b.Caudal);
    }
    for (int i = 1; i <= r.NumValvulasRegulacion; ++i) {
        const RegValvulaRegulacion& w = r.ValvulasRegulacion[i];
        extremos(w);
        entero(w.Tipo);
        entero(w.Estado);
        real(w.Rama);
        real(w.Caudal);
    }
    for (int i = 1; i <= r.NumElesks; ++i) {
        const RegElesk& s = r.Elesks[i];
        extremos(s);
        entero(s.Estado);
        real(s.Caudal);
    }
    // Laterals add only their ends and their number of sub-nodes: none of their results is
    // compared.
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        const RegConsumoEnRuta& c = r.ConsumosEnRuta[i];
        extremos(c);
        entero(c.NumSubnodos);
    }
}

} // namespace

// Run after every pass of a series: the walk and its appends are made one
// loop (flattened), a few instructions a value.
[[gnu::flatten]] void AnotaEstadoPrevio(bool instante) {
    EstadoCalculo& e = EstadoCalc();
    // Written over the last one, in the room it had: a series' passes
    // write as many values each.
    std::vector<std::uint32_t>& h = e.HuellaEstadoPrevio;
    h.clear();
    Recorre(instante, [&](std::uint32_t u) { h.push_back(u); });
    e.HayEstadoPrevio = true;
}

void OlvidaEstadoPrevio() {
    EstadoCalculo& e = EstadoCalc();
    e.HayEstadoPrevio = false;
    e.HuellaEstadoPrevio.clear();
}

// Walks the records as they stand against the noted values, without building a second list. The
// caller must pass the `instante` of the calculation about to run, since it decides how pumps are
// written.
bool EstadoPrevioVigente(bool instante) {
    const EstadoCalculo& e = EstadoCalc();
    if (!e.HayEstadoPrevio) return false;
    const std::vector<std::uint32_t>& h = e.HuellaEstadoPrevio;
    std::size_t k = 0;
    bool igual = true;
    Recorre(instante, [&](std::uint32_t u) {
        // The bound is tested before `h[k]`, so a walk longer than the note reads nothing past its
        // end. After the first difference `igual` stays false, though the walk still runs to its
        // end.
        igual = igual && k < h.size() && h[k] == u;
        ++k;
    });
    // Catches a walk shorter than the note: 118 matching values against 120 noted are not the same
    // state.
    return igual && k == h.size();
}

bool RamasReutilizables() {
    const int net = modelo::NumElementos();
    std::vector<bool> usado(static_cast<std::size_t>(net) + 1, false);
    long long maximo = 0, candidatas = 0;
    auto rama = [&](float b) {
        // Written as a negated range so that a NaN is refused too, before the conversion to an
        // integer and its use as an index.
        if (!(b >= 1.0f && b <= static_cast<float>(net))) return false;
        const int k = static_cast<int>(b);
        if (usado[static_cast<std::size_t>(k)]) return false;
        usado[static_cast<std::size_t>(k)] = true;
        maximo = std::max<long long>(maximo, k);
        return true;
    };
    // Pumps have no "not numbered yet" case: a pump whose branch is 0 makes the whole set
    // unusable.
    for (int i = 1; i <= modelo::NumBombas(); ++i)
        if (!rama(modelo::Bomba(i).Rama)) return false;
    const Red& r = modelo::R();
    for (int i = 1; i <= r.NumConducciones; ++i) {
        const RegConduccion& c = r.Conducciones[i];
        if (c.Rama >= 1.0f) {
            if (!rama(c.Rama)) return false;
        } else if (c.Rama >= 0.0f && c.Rama < 1.0f && c.GrupoDiseñoInverso == 0) {
            // A pipe numbered below 1 and in no group still needs a branch. Pipes in a group
            // without a number are not counted here.
            ++candidatas;
        }
    }
    // New numbers go behind the highest in use, so gaps do not help. With 10 elements and a
    // highest branch of 8, two pipes without a number fit (8 + 2 = 10) and three do not.
    return maximo + candidatas <= net;
}

int IteracionesTibias(int maximas) {
    // Integer halving: 40 gives 20 and 7 gives 3. The floor of 1 keeps a limit of 1 from becoming
    // 0 iterations.
    return std::max(1, maximas / 2);
}

bool EnSuLey(const MatrizF* balsas) {
    if (!Autocomprobacion::Activa()) return true;
    // Limited to the rows the matrix has, so the check never reads a pond past its end.
    const int numBalsas = balsas ? std::min(modelo::R().NumBalsas, balsas->Filas()) : 0;
    return !Autocomprobacion::PrimeraFalta(Argumentos(), {balsas, numBalsas});
}

bool ValvulaEnReposo() {
    const ArgumentosSolver& a = Argumentos();
    const int n = std::min(a.PARAM_A[13], a.LAS_VALVULAS.Filas());
    for (int i = 1; i <= n; ++i) {
        // Column 4 is the valve's flow, taken without its sign. One valve at rest is enough to
        // answer yes.
        if (std::fabs(a.LAS_VALVULAS(i, 4)) <= kCaudalEnReposo) return true;
    }
    return false;
}

bool ValvulaSinPaso() {
    namespace T = CodigoTipoNodo;
    const Red& r = modelo::R();
    if (r.NumValvulasRegulacion == 0) return false;
    // Every node gets one number: the kinds one after another.
    const auto cuantos = CuentasNodos(r);
    constexpr int kTipos = static_cast<int>(std::tuple_size_v<std::remove_const_t<decltype(cuantos)>>);
    // Running totals: counts of 5, 2 and 3 give bases 0, 5, 7 and 10, so index 1 of kind 2 becomes
    // node 8.
    int base[kTipos + 1] = {};
    for (int t = 0; t < kTipos; ++t)
        base[t + 1] = base[t] + cuantos[static_cast<std::size_t>(t)];
    const int total = base[kTipos];
    // Returns 0 for a kind or index that does not exist; real nodes start at 1, so 0 means "no
    // node".
    auto numero = [&](int tipo, int indice) {
        return tipo >= 0 && tipo < kTipos && indice >= 1 && indice <= cuantos[static_cast<std::size_t>(tipo)] ? base[tipo] + indice : 0;
    };
    // Nodes with a known head or that may draw: plain junctions never, the
    // consumers and hydrants while open, every other kind always.
    std::vector<char> vivo(static_cast<std::size_t>(total) + 1, 1);
    vivo[0] = 0;
    for (int i = 1; i <= r.NumNodosUnion; ++i)
        vivo[static_cast<std::size_t>(numero(T::NodoUnion, i))] = 0;
    for (int i = 1; i <= r.NumNodosConsumoConocido; ++i)
        vivo[static_cast<std::size_t>(numero(T::NodoConsumoConocido, i))] =
            r.NodosConsumoConocido[i].Demanda != 0.0f;
    for (int i = 1; i <= r.NumHidrantes; ++i)
        vivo[static_cast<std::size_t>(numero(T::Hidrante, i))] = r.Hidrantes[i].Demanda != 0.0f;
    // Must come after the loops above: a lateral draws at its ends even where the node itself is a
    // junction or a closed consumer. An end that does not exist writes slot 0, which the count of
    // live nodes skips.
    for (int i = 1; i <= r.NumConsumosEnRuta; ++i) {
        const RegConsumoEnRuta& c = r.ConsumosEnRuta[i];
        vivo[static_cast<std::size_t>(numero(c.TipoNodoInicial, c.IndNodoInicial))] = 1;
        vivo[static_cast<std::size_t>(numero(c.TipoNodoFinal, c.IndNodoFinal))] = 1;
    }

    std::vector<int> padre(static_cast<std::size_t>(total) + 1);
    // Finds the representative of a connected group, shortening the path on the way: in the chain
    // 1, 2, 3, 4 a search from 1 hangs it directly on 3.
    auto raiz = [&](int n) {
        while (padre[static_cast<std::size_t>(n)] != n)
            n = padre[static_cast<std::size_t>(n)] =
                padre[static_cast<std::size_t>(padre[static_cast<std::size_t>(n)])];
        return n;
    };
    auto une = [&](const auto& el) {
        const int i = numero(el.TipoNodoInicial, el.IndNodoInicial),
                  j = numero(el.TipoNodoFinal, el.IndNodoFinal);
        if (i != 0 && j != 0) padre[static_cast<std::size_t>(raiz(i))] = raiz(j);
    };
    // The groups are rebuilt from single nodes for each valve, because joins cannot be undone and
    // each valve needs the network without itself. The work grows with valves times elements.
    for (int v = 1; v <= r.NumValvulasRegulacion; ++v) {
        for (int n = 0; n <= total; ++n)
            padre[static_cast<std::size_t>(n)] = n;
        for (int i = 1; i <= r.NumConducciones; ++i)
            if (r.Conducciones[i].Cerrado == 0) une(r.Conducciones[i]);
        for (int i = 1; i <= r.NumBombas; ++i)
            une(r.Bombas[i]);
        for (int i = 1; i <= r.NumElesks; ++i)
            une(r.Elesks[i]);
        for (int i = 1; i <= r.NumConsumosEnRuta; ++i)
            une(r.ConsumosEnRuta[i]);
        for (int i = 1; i <= r.NumValvulasRegulacion; ++i)
            if (i != v) une(r.ValvulasRegulacion[i]);
        const RegValvulaRegulacion& w = r.ValvulasRegulacion[v];
        const int a = numero(w.TipoNodoInicial, w.IndNodoInicial),
                  b = numero(w.TipoNodoFinal, w.IndNodoFinal);
        // If both ends are still in one group, water has another way round and this valve cuts
        // nothing off.
        if (a == 0 || b == 0 || raiz(a) == raiz(b)) continue;
        bool vivoA = false, vivoB = false;
        for (int n = 1; n <= total; ++n) {
            if (!vivo[static_cast<std::size_t>(n)]) continue;
            const int k = raiz(n);
            vivoA = vivoA || k == raiz(a);
            vivoB = vivoB || k == raiz(b);
        }
        // Water passes only if both sides can supply or take it. A reservoir on one side and
        // nothing but plain junctions on the other leaves the valve at rest.
        if (!vivoA || !vivoB) return true;
    }
    return false;
}

bool ReintentaDesdePrevio(bool instante) {
    // The cheapest test comes first: without valves, neither the records nor the branch numbers
    // are walked.
    return modelo::R().NumValvulasRegulacion > 0 && EstadoPrevioVigente(instante) && RamasReutilizables();
}

} // namespace ombrex::Calculo
