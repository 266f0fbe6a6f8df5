/*
 * Fills the node and element grids of the results window, either with the present results of the
 * network or with one statistic (maximum, mean or minimum) of a series of draws. Both fillers take
 * the same path: write two header rows, walk the records whose filter flag is 1, turn each into
 * text cells, then sort the rows below the headers. The grids, the filter and the hooks into the
 * rest of the program are single shared objects reached through accessor functions. The filter
 * holds one flag per kind, nodes in slots 0 to 8 and elements in 9 to 13, and its dialog copies it
 * into tick boxes and back. Slot numbers are written out wherever they are used, so a new kind
 * means changing the walkers and the row counters together.
 */
#include "TablasResultados.h"

#include "Alfabetico.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Mascaras.h"
#include "NUMEROS.h"
#include "Texto.h"
#include "noveda.h"

#include <algorithm>
#include <numeric>
#include <type_traits>

namespace ombrex::Resuls {

using mascara::F0a4;
using mascara::General;

TablasResultados& Tablas() {
    static TablasResultados t;
    return t;
}

// The lambda runs once, at the first call, so every kind is listed until something changes the
// shared filter.
Filtro& FiltroResultados() {
    static Filtro f = [] {
        Filtro x;
        x.fill(1);
        return x;
    }();
    return f;
}

// Stays false until ControladorFiltro::Carga is handed this flag and sets it; that first load also
// resets the filter to all ones.
bool& FiltroResultadosIniciado() {
    static bool b = false;
    return b;
}

// Holds optional callbacks. The code here tests each one before calling it and falls back to a
// fixed value when it is unset, so the tables can be filled without a window.
Entorno& EntornoTablas() {
    static Entorno e;
    return e;
}

namespace {

using Fila = std::vector<std::string>;

// P(x) and S(x) of the listing.
std::string P(float x) {
    return F0a4(x);
}
std::string S(float x) {
    return General(x);
}

// The l/h of a flow in m3/s, in single precision as the records hold it.
float LitrosHora(float q) {
    // For example, 0.001 m3/s gives 3600 l/h.
    return q * 1000.0f * 3600.0f;
}

// Drops the rows of the previous listing and writes the titles and units as rows 0 and 1. It must
// run before any data row is added, because OrdenaRejilla leaves exactly the first two rows in
// place.
void Cabeceras(TablasResultados& t) {
    t.rN.Columnas = ColumnasNodos;
    t.rN.Filas.clear();
    t.rN.Filas.push_back({"Nodo", "Alt. Piez.", "Presión", "Consumo", "Cota"});
    t.rN.Filas.push_back({"", "(m)", "(m)", "(m3/s)", "(m)"});
    t.rE.Columnas = ColumnasElementos;
    t.rE.Filas.clear();
    t.rE.Filas.push_back(
        {"Elemento", "N. Inic", "N. Fin", "Long.", "Diám.", "Rugos.", "P. Carga", "Caudal", "Velocidad"});
    t.rE.Filas.push_back({"", "", "", "(m)", "(m)", "", "(m)", "(m3/s)", "(m/s)"});
}

// A type outside 0 to 2 leaves the cell empty instead of failing.
std::string TextoTipoValvula(int tipo) {
    switch (tipo) {
    case 0:
        return "VRP";
    case 1:
        return "VSP";
    case 2:
        return "VLQ";
    default:
        return "";
    }
}

std::string TextoEstadoValvula(int estado) {
    switch (estado) {
    case 1:
        return "Regulando";
    case 2:
        return "Pasiva";
    case 3:
        return "Cerrada";
    default:
        return "";
    }
}

// With no callback set the answer is true, and FilaElesk then leaves length, diameter and
// roughness blank for elements whose Estado is 0.
bool OpcionKs() {
    const auto& f = EntornoTablas().OpcionKsElesk;
    return f ? f() : true;
}

// An emitter is listed under the Id of the pipe it refers to. If that index is not valid, the cell
// gets AnchoId spaces, so the row still appears.
std::string IdEmisor(const Red& r, const RegEmisor& e) {
    return r.Conducciones.Valido(e.IndConduccion) ? r.Conducciones[e.IndConduccion].Id.str()
                                                  : std::string(AnchoId, ' ');
}

// The three result cells "P. Carga", "Caudal", "Velocidad" of a steady row.
void PonResultados(Fila& f, float perdida, float caudal, float velocidad) {
    f[6] = P(perdida);
    f[7] = P(caudal);
    f[8] = P(velocidad);
}

// Fills only the first three cells. The rest start as empty strings, so a cell that a caller does
// not set shows blank.
Fila FilaElemento(const Red& r, const std::string& id, int ti, int ii, int tf, int jf) {
    Fila f(ColumnasElementos);
    f[0] = id;
    f[1] = noveda::IdNodo(ti, ii, r);
    f[2] = noveda::IdNodo(tf, jf, r);
    return f;
}

// The row of an element without characteristic: the same in both listings.
Fila FilaElesk(const Red& r, const RegElesk& k) {
    Fila f =
        FilaElemento(r, k.Id.str(), k.TipoNodoInicial, k.IndNodoInicial, k.TipoNodoFinal, k.IndNodoFinal);
    PonResultados(f, k.PérdidaCarga, k.Caudal, k.Velocidad);
    if (k.Estado != 0) {
        f[3] = "Activo";
        f[4] = " ";
        f[5] = "Alt.Impul.";
        // The delivered head is the number the head-loss text shows, turned over.
        float h = 0;
        // The number is read back from f[6], so PonResultados has to run first. The delivered head
        // thus carries the same rounding as the P text: a loss shown as -12.5 is listed as 12.5.
        int ok = 0;
        NUMEROS::LeeNumero(f[6], ok, h);
        f[6] = S(-h);
    } else if (!OpcionKs()) {
        f[3] = S(k.Longitud);
        f[4] = S(k.Diámetro);
        f[5] = S(k.Rugosidad);
    }
    return f;
}

// Calls fila(record) for records 1 … n of a kind whose filter flag k is 1.
template <class A, class FN> void Listados(const Filtro& f, int k, const A& a, int n, FN& fila) {
    // Any flag value other than 1 hides the kind. The loop is bounded both by the network's
    // counter and by the array's last index, so a counter larger than the array does not read past
    // its end.
    if (f[static_cast<std::size_t>(k)] != 1) return;
    for (int i = 1; i <= n && i <= a.Ultimo(); ++i)
        fila(a[i]);
}

// Each listed node kind in the filter's order.
template <class FN> void CadaNodo(const Red& r, const Filtro& f, FN&& fila) {
    // These slot numbers must match the order of the array in CuentaNodosFiltrados. The same
    // callable is passed on by reference for all nine kinds, so it has to accept each record type.
    Listados(f, 0, r.NodosUnion, r.NumNodosUnion, fila);
    Listados(f, 1, r.Embalses, r.NumEmbalses, fila);
    Listados(f, 2, r.Balsas, r.NumBalsas, fila);
    Listados(f, 3, r.NodosPresionRegulada, r.NumNodosPresionRegulada, fila);
    Listados(f, 4, r.NodosConsumoConocido, r.NumNodosConsumoConocido, fila);
    Listados(f, 5, r.Hidrantes, r.NumHidrantes, fila);
    Listados(f, 6, r.NodosDobleCondicion, r.NumNodosDobleCondicion, fila);
    Listados(f, 7, r.NodosSinCondicion, r.NumNodosSinCondicion, fila);
    Listados(f, 8, r.Emisores, r.NumEmisores, fila);
}

// Each listed element kind in the filter's order.
template <class FN> void CadaElemento(const Red& r, const Filtro& f, FN&& fila) {
    Listados(f, 9, r.Conducciones, r.NumConducciones, fila);
    Listados(f, 10, r.Bombas, r.NumBombas, fila);
    Listados(f, 11, r.ValvulasRegulacion, r.NumValvulasRegulacion, fila);
    Listados(f, 12, r.Elesks, r.NumElesks, fila);
    Listados(f, 13, r.ConsumosEnRuta, r.NumConsumosEnRuta, fila);
}

// Each listed element's row: an element without characteristic lists the
// same in both listings; `fila` completes the others from their Id and end nodes.
template <class FN> void CadaFilaElemento(const Red& r, const Filtro& f, std::vector<Fila>& E, FN&& fila) {
    CadaElemento(r, f, [&](const auto& x) {
        // Elements of this kind are handled here and never reach the callers' lambda, which is why
        // the last branch of those lambdas can only be the drip lateral.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, RegElesk>)
            E.push_back(FilaElesk(r, x));
        else
            fila(x, FilaElemento(r, x.Id.str(), x.TipoNodoInicial, x.IndNodoInicial, x.TipoNodoFinal,
                                 x.IndNodoFinal));
    });
}

// Reads the field of a statistic: 0 the maximum, 1 the mean (held in the sum), 2 the minimum.
float Est(int s, float max, float suma, float min) {
    return s == 0 ? max : (s == 2 ? min : suma);
}

} // namespace

int CuentaNodosFiltrados(const Red& r, const Filtro& f) {
    // Listed in filter slot order, the same order CadaNodo follows.
    const int n[9] = {r.NumNodosUnion,
                      r.NumEmbalses,
                      r.NumBalsas,
                      r.NumNodosPresionRegulada,
                      r.NumNodosConsumoConocido,
                      r.NumHidrantes,
                      r.NumNodosDobleCondicion,
                      r.NumNodosSinCondicion,
                      r.NumEmisores};
    int s = 0;
    for (int k = 0; k < 9; ++k)
        if (f[static_cast<std::size_t>(k)] == 1) s += n[k];
    return s;
}

int CuentaElementosFiltrados(const Red& r, const Filtro& f, int modoCalculo) {
    int s = 0;
    if (f[9] == 1) s += r.NumConducciones;
    if (f[10] == 1) s += r.NumBombas;
    if (f[11] == 1) s += r.NumValvulasRegulacion;
    if (f[12] == 1) s += r.NumElesks;
    if (f[13] == 1) {
        s += r.NumConsumosEnRuta;
        // Outside mode 1 each lateral adds a row per stretch, and there is one stretch more than
        // subnodes: a lateral with 4 subnodes counts 1 + 5 = 6 rows.
        if (modoCalculo != 1)
            for (int i = 1; i <= r.NumConsumosEnRuta && i <= r.ConsumosEnRuta.Ultimo(); ++i)
                s += r.ConsumosEnRuta[i].NumSubnodos + 1;
    }
    return s;
}

int EstadisticaMostradaTablas() {
    const auto& f = EntornoTablas().EstadisticaElegida;
    const int s = f ? f() : -1;
    // A missing callback gives -1, and that or any other value outside 0 to 2 becomes 1, the mean.
    return s >= 0 && s <= 2 ? s : 1;
}

void LlenaTablasResultados(TablasResultados& t, const Red& r, const EstadoPrograma& e, const Filtro& f) {
    // Switches the busy state on; the last line of the function switches it off, so an early
    // return added in between would have to do so too.
    Ui().Ocupado(true);
    Cabeceras(t);
    // The 2 extra rows are the headers. The counts only set capacity, so a wrong one costs
    // reallocations but does not change the listing.
    t.rN.Filas.reserve(static_cast<std::size_t>(CuentaNodosFiltrados(r, f)) + 2);
    t.rE.Filas.reserve(static_cast<std::size_t>(CuentaElementosFiltrados(r, f, e.ModoCalculo)) + 2);

    auto& N = t.rN.Filas;
    CadaNodo(r, f, [&](const auto& n) {
        using T = std::decay_t<decltype(n)>;
        // The branch is picked at compile time, so each one may use fields that only its own
        // record type has. Where the head is the calculated value, pressure is head minus
        // elevation: a head of 152.3 over a Cota of 120 shows 32.3. Nodes with a set pressure go
        // the other way and add Cota to get the head.
        if constexpr (std::is_same_v<T, RegNodoUnion>)
            N.push_back({n.Id.str(), P(n.AlturaPiezomCalc), P(n.AlturaPiezomCalc - n.Cota), "0", S(n.Cota)});
        else if constexpr (std::is_same_v<T, RegEmbalse>)
            N.push_back({n.Id.str(), S(n.Lámina), "0", P(n.ConsumoCalc), S(n.Lámina)});
        else if constexpr (std::is_same_v<T, RegBalsa>)
            N.push_back({n.Id.str(), P(n.Cota + n.NivActual), "0", P(n.ConsumoCalc), S(n.Cota)});
        else if constexpr (std::is_same_v<T, RegNodoPresionRegulada>)
            N.push_back(
                {n.Id.str(), P(n.AlturaPresión + n.Cota), P(n.AlturaPresión), P(n.ConsumoCalc), S(n.Cota)});
        else if constexpr (std::is_same_v<T, RegNodoConsumoConocido>)
            N.push_back({n.Id.str(), P(n.AltPiezCalc), P(n.AltPiezCalc - n.Cota), P(n.Demanda), S(n.Cota)});
        else if constexpr (std::is_same_v<T, RegHidrante>)
            N.push_back(
                {n.Id.str(), P(n.AltPiezCalc), P(n.AltPiezCalc - n.Cota), P(n.ConsumoCalc), S(n.Cota)});
        else if constexpr (std::is_same_v<T, RegNodoDobleCondicion>)
            N.push_back(
                {n.Id.str(), P(n.AlturaPresión + n.Cota), P(n.AlturaPresión), P(n.Demanda), S(n.Cota)});
        else if constexpr (std::is_same_v<T, RegNodoSinCondicion>)
            N.push_back(
                {n.Id.str(), P(n.AltPiezCalc), P(n.AltPiezCalc - n.Cota), P(n.ConsumoCalc), S(n.Cota)});
        else
            N.push_back({IdEmisor(r, n), S(n.Cota), "0", P(n.ConsumoCalc), S(n.Cota)});
    });

    auto& E = t.rE.Filas;
    CadaFilaElemento(r, f, E, [&](const auto& x, Fila fila) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, RegConduccion>) {
            fila[3] = S(x.Longitud);
            fila[4] = S(x.DiametroInterior);
            fila[5] = mascara::F0a7(x.Rugosidad);
            PonResultados(fila, x.PérdidaCarga, x.CaudalCalc, x.Velocidad);
            E.push_back(std::move(fila));
        } else if constexpr (std::is_same_v<T, RegBomba>) {
            // With any other TipoResultados this cell stays empty.
            if (e.TipoResultados == 1)
                fila[3] = "Bomba";
            else if (e.TipoResultados == 2)
                fila[3] = x.Energia != 0 ? mascara::FMiles(x.Energia) + "Kwh" : "   ";
            fila[4] = S(x.Diámetro);
            fila[5] = x.Potencia != 0 ? mascara::F0a2(x.Potencia) + "Kw" : "   ";
            PonResultados(fila, x.PérdidaCarga, x.Caudal, x.Velocidad);
            E.push_back(std::move(fila));
        } else if constexpr (std::is_same_v<T, RegValvulaRegulacion>) {
            fila[3] = TextoTipoValvula(x.Tipo);
            fila[4] = S(x.Diámetro);
            fila[5] = TextoEstadoValvula(x.Estado);
            PonResultados(fila, x.PérdidaCarga, x.Caudal, x.Velocidad);
            E.push_back(std::move(fila));
        } else { // drip lateral, then its stretches right below it
            fila[3] = S(x.LongitudTotal);
            fila[6] = mascara::F0000(x.PérdidaCarga);
            fila[7] = mascara::Fa1(LitrosHora(x.CaudalEmitido)) + " l/h";
            E.push_back(std::move(fila));
            // In mode 1 the lateral is listed alone. CuentaElementosFiltrados makes the same test,
            // so the two should change together.
            if (e.ModoCalculo == 1) return;
            const std::string base = texto::Recorta(x.Id.str());
            // Three subnodes give four stretches, labelled r1 to r4 after the lateral's trimmed
            // Id, provided the array holds that many.
            for (int j = 1; j <= x.NumSubnodos + 1 && j <= x.Subelementos.Ultimo(); ++j) {
                const RegSubelementoRuta& s = x.Subelementos[j];
                Fila tr(ColumnasElementos);
                tr[0] = base + " r" + formato::Entero(j);
                tr[3] = S(s.Longitud);
                tr[4] = S(s.DiametroInterior);
                tr[6] = mascara::F0000(s.PerdidaCargaCalc);
                // What the stretch gives out is its inflow less its outflow: 0.0005 in and 0.0003
                // out leave 0.0002 m3/s, shown as 720 l/h.
                tr[7] = mascara::Fa1(LitrosHora(s.CaudalEntrada - s.CaudalSalida)) + " l/h";
                tr[8] = P(s.VelocidadCalc);
                E.push_back(std::move(tr));
            }
        }
    });

    const Entorno& en = EntornoTablas();
    // Without callbacks both the time and the iteration count read 0.
    t.in = "Tiempo de cálculo: " + formato::Entero(en.Tiempo ? en.Tiempo() : 0) + " centésimas.";
    t.it = formato::Entero(en.Iteraciones ? en.Iteraciones() : 0) + " iteraciones.";
    // Sorting comes last, once all rows exist. Stretch rows are sorted as rows of their own, by a
    // label that begins with their lateral's Id.
    OrdenaTablasResultados(t);
    Ui().Ocupado(false);
}

void LlenaTablasSorteo(TablasResultados& t, int s, const Red& r, const Filtro& f) {
    Ui().Ocupado(true);
    // Leaves s within 0 to 2, which the lookup in textos at the end depends on. Passing, say, -1
    // therefore means the statistic currently chosen in the window.
    if (s < 0 || s > 2) s = EstadisticaMostradaTablas();
    Cabeceras(t);
    auto& N = t.rN.Filas;
    CadaNodo(r, f, [&](const auto& n) {
        using T = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<T, RegNodoUnion>) {
            // Here the pressure is the stored statistic and the head is derived from it: with s =
            // 0, a MaxPresion of 45 and a Cota of 100 give a head of 145.
            const float p = Est(s, n.MaxPresion, n.SumaPresion, n.MinPresion);
            N.push_back({n.Id.str(), P(p + n.Cota), P(p), "0", S(n.Cota)});
        } else if constexpr (std::is_same_v<T, RegEmbalse>) {
            N.push_back({n.Id.str(), S(n.Lámina), "0", P(Est(s, n.MaxConsumo, n.SumaConsumo, n.MinConsumo)),
                         S(n.Lámina)});
        } else if constexpr (std::is_same_v<T, RegBalsa>) {
            // Only the consumption follows the chosen statistic; the head comes from the present
            // level.
            N.push_back({n.Id.str(), P(n.Cota + n.NivActual), "0",
                         P(Est(s, n.MaxConsumo, n.SumaConsumo, n.MinConsumo)), S(n.Cota)});
        } else if constexpr (std::is_same_v<T, RegNodoPresionRegulada>) {
            N.push_back({n.Id.str(), P(n.AlturaPresión + n.Cota), P(n.AlturaPresión),
                         P(Est(s, n.MaxConsumo, n.SumaConsumo, n.MinConsumo)), S(n.Cota)});
        } else if constexpr (std::is_same_v<T, RegNodoConsumoConocido>) {
            const float p = Est(s, n.MaxPresion, n.SumaPresion, n.MinPresion);
            N.push_back({n.Id.str(), P(p + n.Cota), P(p), "0", S(n.Cota)});
        } else if constexpr (std::is_same_v<T, RegHidrante>) {
            const float p = Est(s, n.MaxPresion, n.SumaPresion, n.MinPresion);
            N.push_back({n.Id.str(), P(p + n.Cota), P(p),
                         P(Est(s, n.MaxConsumo, n.SumaConsumo, n.MinConsumo)), S(n.Cota)});
        } else if constexpr (std::is_same_v<T, RegNodoDobleCondicion>) {
            // This kind and the next show their present values, whichever statistic is chosen.
            N.push_back(
                {n.Id.str(), P(n.AlturaPresión + n.Cota), P(n.AlturaPresión), P(n.Demanda), S(n.Cota)});
        } else if constexpr (std::is_same_v<T, RegNodoSinCondicion>) {
            N.push_back(
                {n.Id.str(), P(n.AltPiezCalc), P(n.AltPiezCalc - n.Cota), P(n.ConsumoCalc), S(n.Cota)});
        } else {
            N.push_back({IdEmisor(r, n), S(n.Cota), "0", P(Est(s, n.MaxConsumo, n.SumaConsumo, n.MinConsumo)),
                         S(n.Cota)});
        }
    });

    auto& E = t.rE.Filas;
    CadaFilaElemento(r, f, E, [&](const auto& x, Fila fila) {
        using T = std::decay_t<decltype(x)>;
        // Taken before the branches because every kind that arrives here has flow and velocity
        // statistics.
        const float q = Est(s, x.MaxCaudal, x.SumaCaudal, x.MinCaudal);
        const float v = Est(s, x.MaxVelocidad, x.SumaVelocidad, x.MinVelocidad);
        if constexpr (std::is_same_v<T, RegConduccion>) {
            fila[3] = S(x.Longitud);
            fila[4] = S(x.DiametroInterior);
            fila[5] = mascara::F0a7(x.Rugosidad);
            fila[6] = P(Est(s, x.MaxPerdidaUnitaria, x.SumaPerdidaUnitaria, x.MinPerdidaUnitaria));
            fila[7] = P(q);
            fila[8] = P(v);
        } else if constexpr (std::is_same_v<T, RegBomba>) {
            fila[3] = "Bomba";
            fila[4] = S(x.Diámetro);
            fila[5] = mascara::F0a2(Est(s, x.MaxPotencia, x.SumaPotencia, x.MinPotencia)) + "Kw";
            fila[6] = " ";
            fila[7] = P(q);
            fila[8] = P(v);
        } else if constexpr (std::is_same_v<T, RegValvulaRegulacion>) {
            fila[3] = TextoTipoValvula(x.Tipo);
            fila[4] = S(x.Diámetro);
            fila[5] = TextoEstadoValvula(x.Estado);
            fila[6] = P(Est(s, x.MaxPerdidaCarga, x.SumaPerdidaCarga, x.MinPerdidaCarga));
            fila[7] = P(q);
            fila[8] = P(v);
        } else { // drip lateral: one row, no stretches
            fila[3] = S(x.LongitudTotal);
            fila[6] =
                mascara::F0000(Est(s, x.MaxPerdidaUnitaria, x.SumaPerdidaUnitaria, x.MinPerdidaUnitaria));
            fila[7] = mascara::Fa1(LitrosHora(q)) + "l/h";
            fila[8] = P(v);
        }
        E.push_back(std::move(fila));
    });

    static const char* const textos[3] = {"Valores máximos del sorteo encadenado.",
                                          "Valores medios del sorteo encadenado.",
                                          "Valores mínimos del sorteo encadenado."};
    // Cleared so that the calculation time of an earlier steady listing does not stay beside the
    // statistic's caption.
    t.in.clear();
    t.it = textos[s];
    OrdenaTablasResultados(t);
    Ui().Ocupado(false);
}

void OrdenaRejilla(Rejilla& g) {
    // Two headers and at most one data row leave nothing to sort. The return also protects the
    // subtraction below, which would wrap around on an unsigned size smaller than 2.
    if (g.NumFilas() <= 3) return;
    const std::size_t n = g.Filas.size() - 2;
    // Keys are worked out once per row instead of at each comparison. Entry i belongs to row i +
    // 2.
    std::vector<std::string> claves(n);
    for (std::size_t i = 0; i < n; ++i)
        claves[i] = Alfabetico::ClaveTexto(g.Filas[i + 2][0]);
    std::vector<std::size_t> orden(n);
    std::iota(orden.begin(), orden.end(), std::size_t{0});
    // Sorts indices rather than rows. Being stable, it keeps rows with equal keys, such as
    // emitters with blank Ids, in the order they were listed.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](std::size_t a, std::size_t b) { return claves[a] < claves[b]; });
    // Rows are moved, not copied, into the new list. That works because orden holds each index
    // exactly once, so no row is taken twice.
    std::vector<std::vector<std::string>> filas;
    filas.reserve(g.Filas.size());
    filas.push_back(std::move(g.Filas[0]));
    filas.push_back(std::move(g.Filas[1]));
    for (std::size_t i : orden)
        filas.push_back(std::move(g.Filas[i + 2]));
    g.Filas = std::move(filas);
}

void OrdenaTablasResultados(TablasResultados& t) {
    OrdenaRejilla(t.rN);
    OrdenaRejilla(t.rE);
}

} // namespace ombrex::Resuls

namespace ombrex::Resuls {

// The first load overwrites whatever the filter held with ones, then marks it as initialised;
// later loads show the filter as it stands.
void ControladorFiltro::Carga(Filtro& f, bool& iniciado) {
    if (!iniciado) {
        f.fill(1);
        iniciado = true;
    }
    for (std::size_t i = 0; i < f.size(); ++i)
        Casillas[i] = f[i] == 1;
}

// The filter changes only here, so ticks that are never accepted have no effect on it. Writing
// strictly 1 or 0 suits the walkers and counters, which test for exactly 1.
void ControladorFiltro::Acepta(Filtro& f) const {
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = Casillas[i] ? 1 : 0;
}

} // namespace ombrex::Resuls
