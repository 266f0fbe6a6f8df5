/*
 * Turns the text of a previous-generation network into the model's typed arrays, and writes such
 * text back out of the generic tables. LeeRedVersionAnterior drives the reading: it empties the
 * network, loads the file, has LeeTextoVersionAnterior fill the tables and call
 * TraduceRedVersionAnterior, then tests the result before the caller's parameters are replaced.
 * Faults in the text travel up as exceptions and become one message to the user there. The
 * remaining functions work on the tables alone, finding free or repeated numbers and carrying an
 * edited row into its calculation row. Elements refer to nodes by row position, not by number, so
 * the order of the rows must be kept.
 */
#include "red_antigua.h"

#include "FicheroSeguro.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "Texto.h"
#include "ficheros_red.h"
#include "lista_libre.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ombrex {

// The tables are built on the first call and the same object is returned from then on; it is the
// default argument of the functions declared in the header.
TablasVersionAnterior& tablasVersionAnterior() {
    static TablasVersionAnterior t;
    return t;
}

namespace {

// The text of this exception reaches the user: LeeRedVersionAnterior shows it after error 62.
struct Fallo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Told apart from a malformed file: the message then carries error 0, as a
// network file that fails the same test does.
struct NoPlausible : std::runtime_error {
    NoPlausible() : std::runtime_error("") {}
};

// The limit is tested on the double, before narrowing, because converting a double beyond the
// range of float is undefined. 3.4e38 lies just under the largest float.
float Valor(ListaLibre& l) {
    double v = 0;
    if (!l.Numero(v)) throw Fallo("valor no numérico en la línea " + std::to_string(l.Linea()));
    if (std::fabs(v) > 3.4e38) throw Fallo("valor fuera de rango en la línea " + std::to_string(l.Linea()));
    return static_cast<float>(v);
}

// Accepts whole numbers from 0 to 32767, so 12.5 and -1 are refused while 0 gives an empty table.
// The upper limit keeps row numbers within 16 bits.
int Cuenta(ListaLibre& l) {
    const float v = Valor(l);
    if (v < 0 || v > 32767 || v != std::trunc(v)) throw Fallo("número de filas no válido");
    return static_cast<int>(v);
}

// The comparison is negated so that a NaN, which fails any comparison, is refused too. The limit
// of 2.0e9 stays below the 32-bit maximum of 2147483647, so the cast cannot overflow.
std::int32_t Entero(float v) {
    if (!(std::fabs(v) < 2.0e9f)) throw Fallo("número fuera de rango");
    return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int16_t Entero16(float v) {
    if (!(std::fabs(v) <= 32767.0f)) throw Fallo("número fuera de rango");
    return static_cast<std::int16_t>(std::nearbyint(v));
}

std::string Texto(ListaLibre& l) {
    std::string s;
    if (!l.Texto(s)) throw Fallo("falta un texto en la línea " + std::to_string(l.Linea()));
    return s;
}

// Adds one record at the end of a 1-based array and returns it. The capacity is tested before n
// changes, so a refusal leaves the count as it was. The array grows only when it is too short;
// otherwise the slot is reused with whatever it held, which is why the element records are reset
// after this call.
template <class T> T& Nuevo(Arreglo1<T>& a, int& n, int maximo) {
    if (n >= maximo) throw Fallo("la red no cabe en la capacidad del programa");
    ++n;
    if (a.Ultimo() < n) a.RedimensionaConservando(n);
    return a[n];
}

// The pipe made from one element row, without its ends.
void DatosTubo(const TablasVersionAnterior::Elemento& e, RegConduccion& t) {
    // Takes column numbers from 1, as the tables describe them, and shifts them to the array's
    // index from 0.
    auto c = [&](int k) { return e.Col[static_cast<std::size_t>(k - 1)]; };
    t.Longitud = c(3);
    t.Rugosidad = c(5);
    t.DiametroInterior = c(4);
    t.DiametroNominal = -1;
    t.NumVertices = 0;
    t.Fabricante = "<Ninguno>";
    t.Material = "<Ninguno>";
    t.Timbraje = "<Ninguno>";
    t.TipoVálvula = "<Ninguna>";
    t.KsVálvula = 0;
    t.PorcentajeCierre = 0;
    t.Cerrado = c(10) == 1 ? 1 : 0;
    t.NumAccesorios = 0;
    t.NumPérdidas = 0;
    // A check valve is recorded twice: as a flag and as a single accessory that carries its loss
    // coefficient from column 12. NumAccesorios must match the size given to the array.
    if (c(11) == 1) {
        t.ValvAntirretorno = 1;
        t.NumAccesorios = 1;
        t.Accesorios.Redimensiona(1);
        t.Accesorios[1].Ks = c(12);
        t.Accesorios[1].Num = 1;
        t.Accesorios[1].Parámetro = "";
        t.Accesorios[1].Tipo = "";
        t.Accesorios[1].Valor = 0;
    } else {
        t.ValvAntirretorno = 0;
    }
    // Column 17 is how many equal losses there are, kept as one entry with its Num, not as that
    // many entries. A value of 3 gives NumPérdidas 1 and Num 3.
    if (c(17) > 0) {
        t.NumPérdidas = 1;
        t.Pérdidas.Redimensiona(1);
        t.Pérdidas[1].Num = Entero16(c(17));
        t.Pérdidas[1].Ks = c(18);
        t.Pérdidas[1].Nexp = c(19);
    }
    t.Id = std::to_string(e.Numero);
    t.Comentario = e.Comentario;
}

} // namespace

namespace ficheros {

// Works in three passes: nodes, then the emitters' pipes, then the other elements. Nodes come
// first because an element stores the type and index its end nodes received. On an exception the
// records already added stay in r, and the caller has to empty it.
void TraduceRedVersionAnterior(const TablasVersionAnterior& t, Red& r) {
    const int nn = t.NumNodosVersionAnterior(), ne = t.NumElementosVersionAnterior();
    // Both are indexed by node row from 1, with slot 0 unused. A tipo of -1 marks a row that made
    // no node; 0 cannot serve for that, being the type of a union node. With r empty, rows of
    // codes 2, 5, 2 give tipo 4, 0, 4 and indice 1, 1, 2.
    std::vector<int> tipo(static_cast<std::size_t>(nn) + 1, -1), indice(static_cast<std::size_t>(nn) + 1, 0);
    std::vector<int> emisoresFila; // node rows of the emitters, in order
    for (int f = 1; f <= nn; ++f) {
        const auto& n = t.Nodos[static_cast<std::size_t>(f - 1)];
        auto c = [&](int k) { return n.Col[static_cast<std::size_t>(k - 1)]; };
        const float x = static_cast<float>(n.X);
        const std::string id = std::to_string(n.Numero);
        // A code outside 1 to 6 matches no branch, so the row makes no node and its tipo stays -1.
        const float codigo = c(1);
        if (codigo == 1) {
            auto& p = Nuevo(r.NodosPresionRegulada, r.NumNodosPresionRegulada, r.MaxNodosPresionRegulada);
            p.X = x, p.Y = n.Y, p.AlturaPresión = c(2), p.Cota = c(3);
            p.Id = id, p.Comentario = n.Comentario;
            tipo[f] = 3, indice[f] = r.NumNodosPresionRegulada;
        } else if (codigo == 2) {
            auto& p = Nuevo(r.NodosConsumoConocido, r.NumNodosConsumoConocido, r.MaxNodosConsumoConocido);
            p.X = x, p.Y = n.Y, p.Demanda = c(2), p.Cota = c(3), p.Dotación = c(4), p.DemandaAnterior = c(5);
            p.Probabilidad = 1, p.SuperfRegada = 1, p.CaudalFicticio = 1, p.Rendimiento = 1;
            p.Regulación = 0, p.PresiónConsigna = 0, p.TipoSorteo = 0;
            p.Id = id, p.Comentario = n.Comentario;
            tipo[f] = 4, indice[f] = r.NumNodosConsumoConocido;
        } else if (codigo == 3) {
            auto& p = Nuevo(r.NodosDobleCondicion, r.NumNodosDobleCondicion, r.MaxNodosDobleCondicion);
            p.X = x, p.Y = n.Y, p.AlturaPresión = c(2), p.Demanda = c(3), p.Cota = c(4), p.Dotación = c(5);
            p.Id = id, p.Comentario = n.Comentario;
            tipo[f] = 7, indice[f] = r.NumNodosDobleCondicion;
        } else if (codigo == 4) {
            auto& p = Nuevo(r.NodosSinCondicion, r.NumNodosSinCondicion, r.MaxNodosSinCondicion);
            p.X = x, p.Y = n.Y, p.Cota = c(2);
            p.Id = id, p.Comentario = n.Comentario;
            tipo[f] = 6, indice[f] = r.NumNodosSinCondicion;
        } else if (codigo == 5) {
            auto& p = Nuevo(r.NodosUnion, r.NumNodosUnion, r.MaxNodosUnion);
            p.X = x, p.Y = n.Y, p.Cota = c(3);
            p.Id = id, p.Comentario = n.Comentario;
            tipo[f] = 0, indice[f] = r.NumNodosUnion;
        } else if (codigo == 6) {
            auto& p = Nuevo(r.Emisores, r.NumEmisores, r.MaxEmisores);
            p.X = x, p.Y = n.Y, p.Cota = c(3);
            // Names a pipe that does not exist yet. It holds because the next pass restarts the
            // pipe count at 0 and makes one pipe for each emitter in this same order.
            p.IndConduccion = static_cast<std::int16_t>(r.NumEmisores);
            tipo[f] = 8, indice[f] = r.NumEmisores;
            emisoresFila.push_back(f);
        }
    }

    // Each emitter's own pipe first, so the n-th emitter owns the n-th pipe.
    r.NumConducciones = 0;
    // Marks the element rows already turned into an emitter's pipe, so that the last pass does not
    // make them a second time.
    std::vector<bool> usada(static_cast<std::size_t>(ne) + 1, false);
    for (int f : emisoresFila) {
        const auto& n = t.Nodos[static_cast<std::size_t>(f - 1)];
        // For an emitter, column 2 of the node row is the row of its element, counted from 1, not
        // the element's Numero.
        const float filaE = n.Col[1];
        if (!(filaE >= 1 && filaE <= static_cast<float>(ne)) || filaE != std::trunc(filaE))
            throw Fallo("emisor sin elemento");
        const int fe = static_cast<int>(filaE);
        const auto& e = t.Elementos[static_cast<std::size_t>(fe - 1)];
        // Picks the end that is not the emitter itself. For emitter row 7, ends 7 and 3 give 3,
        // and so do ends 3 and 7.
        const float otro = e.Col[1] == static_cast<float>(f) ? e.Col[0] : e.Col[1];
        const int fo = otro >= 1 && otro <= static_cast<float>(nn) && otro == std::trunc(otro)
                           ? static_cast<int>(otro)
                           : 0;
        auto& p = Nuevo(r.Conducciones, r.NumConducciones, r.MaxConducciones);
        // The slot may still hold an older pipe, and DatosTubo does not set each field, so it
        // starts from a blank record.
        p = RegConduccion{};
        DatosTubo(e, p);
        p.TipoNodoInicial = static_cast<std::int16_t>(fo ? std::max(tipo[fo], 0) : 0);
        p.IndNodoInicial = static_cast<std::int16_t>(fo ? indice[fo] : 0);
        // The emitter becomes the final end whichever way round the element row named its ends.
        // Its index equals the pipe count because emitters and their pipes are numbered in step.
        p.TipoNodoFinal = 8;
        p.IndNodoFinal = static_cast<std::int16_t>(r.NumConducciones);
        // Unlike an ordinary element, which is left out when an end is missing, an emitter without
        // its other node stops the whole translation: skipping it would shift the pairing of
        // emitters and pipes.
        if (fo == 0 || tipo[fo] < 0) throw Fallo("emisor unido a un nodo inexistente");
        usada[fe] = true;
    }

    for (int fe = 1; fe <= ne; ++fe) {
        const auto& e = t.Elementos[static_cast<std::size_t>(fe - 1)];
        auto c = [&](int k) { return e.Col[static_cast<std::size_t>(k - 1)]; };
        // A 0 in either end column marks a row with no element to make.
        if (c(1) == 0 || c(2) == 0 || usada[fe]) continue;
        // An end whose row made no node cannot be placed: the element is left out.
        auto fila = [&](float v) {
            return v >= 1 && v <= static_cast<float>(nn) && v == std::trunc(v) ? static_cast<int>(v) : 0;
        };
        const int fi = fila(c(1)), ff = fila(c(2));
        if (fi == 0 || ff == 0 || tipo[fi] < 0 || tipo[ff] < 0) continue;
        // Generic over the record type, since the four kinds of element share these fields. Call
        // it after the record has been reset, or the reset would wipe the ends, Id and comment.
        auto extremos = [&](auto& el) {
            el.TipoNodoInicial = static_cast<std::int16_t>(tipo[fi]);
            el.IndNodoInicial = static_cast<std::int16_t>(indice[fi]);
            el.TipoNodoFinal = static_cast<std::int16_t>(tipo[ff]);
            el.IndNodoFinal = static_cast<std::int16_t>(indice[ff]);
            el.Id = std::to_string(e.Numero);
            el.Comentario = e.Comentario;
        };
        // Column 6 decides the kind of record, and with it what columns 4, 5 and 7 onward mean. A
        // value other than 0, 1, 3 or 4 makes no record.
        const float clase = c(6);
        if (clase == 0) {
            auto& p = Nuevo(r.Conducciones, r.NumConducciones, r.MaxConducciones);
            p = RegConduccion{};
            DatosTubo(e, p);
            extremos(p);
        } else if (clase == 1) {
            auto& b = Nuevo(r.Bombas, r.NumBombas, r.MaxBombas);
            b = RegBomba{};
            extremos(b);
            b.A = c(7), b.B = c(8), b.C = c(9), b.Diámetro = c(4);
        } else if (clase == 3) {
            auto& v = Nuevo(r.ValvulasRegulacion, r.NumValvulasRegulacion, r.MaxValvulasRegulacion);
            v = RegValvulaRegulacion{};
            extremos(v);
            // For a valve, column 4 is the type and column 7 the diameter, whereas a pipe or a
            // pump has its diameter in column 4.
            v.Diámetro = c(7), v.Ks = c(8), v.Tipo = Entero16(c(4));
            // Column 5 is the valve's single setting: a flow limit for type 2, a pressure for the
            // other types.
            if (v.Tipo == 2)
                v.CaudalLímite = c(5);
            else
                v.PresiónConsigna = c(5);
        } else if (clase == 4) {
            auto& k = Nuevo(r.Elesks, r.NumElesks, r.MaxElesks);
            k = RegElesk{};
            extremos(k);
            // The file counts these types from one lower than the model: 1 in column 7 becomes
            // type 2. Columns 8 and 9 then hold the two quantities that type uses, so 2 in column
            // 7 gives type 3 with diameter and roughness.
            k.Tipo = Entero16(c(7) + 1);
            if (k.Tipo == 2)
                k.Longitud = c(8), k.Rugosidad = c(9);
            else if (k.Tipo == 3)
                k.Diámetro = c(8), k.Rugosidad = c(9);
            else if (k.Tipo == 4)
                k.Diámetro = c(8), k.Longitud = c(9);
        }
    }
}

} // namespace ficheros

namespace NETS {

// Reads the values strictly in file order. The view and the parameters are gathered in copies and
// stored at the end, so an exception leaves a and r.Vista untouched, though t and r may be partly
// filled.
void LeeTextoVersionAnterior(const std::string& contenido, Red& r, Ajustes& a, TablasVersionAnterior& t) {
    ListaLibre l(contenido);
    t.Nodos.clear();
    t.Elementos.clear();
    VistaMapa v = r.Vista;
    v.MapXMax = Valor(l);
    v.MapYMax = Valor(l);
    v.XVis = Valor(l);
    v.YVis = Valor(l);
    v.Scr = Entero16(Valor(l));
    const int nn = Cuenta(l);
    for (int i = 1; i <= nn; ++i) {
        TablasVersionAnterior::Nodo n;
        // The row number that opens each record is read only to step over it; the position in the
        // file is what counts.
        Valor(l);
        double x = 0;
        // X is read directly because Nodo keeps it as a double, and Valor would narrow it to
        // float.
        if (!l.Numero(x)) throw Fallo("valor no numérico en la línea " + std::to_string(l.Linea()));
        n.X = x;
        n.Y = Valor(l);
        for (auto& c : n.Col)
            c = Valor(l);
        n.Numero = Entero(Valor(l));
        n.Comentario = Texto(l);
        t.Nodos.push_back(std::move(n));
    }
    const int ne = Cuenta(l);
    for (int i = 1; i <= ne; ++i) {
        TablasVersionAnterior::Elemento e;
        Valor(l);
        for (auto& c : e.Col)
            c = Valor(l);
        e.Numero = Entero(Valor(l));
        e.Comentario = Texto(l);
        t.Elementos.push_back(std::move(e));
    }
    Ajustes p = a;
    // The order of this list is the order of the values in the file and must stay the same as in
    // TextoRedVersionAnterior.
    for (float* f : {&p.maxiter, &p.tipoerror, &p.maxresiduo, &p.errordinam, &p.tipoini, &p.valorini,
                     &p.relaja, &p.condicion, &p.viscosidad, &p.densidad, &p.tipoperdidas})
        *f = Valor(l);

    // The translation waits until the required values have been read, so a malformed text throws
    // before r is touched.
    ficheros::TraduceRedVersionAnterior(t, r);

    r.NumComentarios = 0;
    for (int k = 0; k < 4; ++k) {
        r.RangosNodos[6][static_cast<std::size_t>(k)] = 1;
        r.RangosElementos[6][static_cast<std::size_t>(k)] = 1;
    }
    // The view used when the file brings none. The height is negative so that Y grows upward: with
    // MapYMax 1000 and YVis 400, the top is 1000 and the bottom 600.
    v.PosicionVertical = 0;
    v.PosicionHorizontal = 0;
    v.ScaleLeft = 0;
    v.ScaleWidth = v.XVis;
    v.ScaleTop = v.MapYMax;
    v.ScaleHeight = -v.YVis;
    // The view line is optional: all six values or none.
    double vis[6];
    // Once a value is missing or out of range, the && stops further reading. The rest of vis then
    // stays unset, which does no harm because vis is used only when hay is still true.
    bool hay = true;
    for (double& d : vis)
        hay = hay && l.Numero(d) && std::fabs(d) < 3.4e38;
    if (hay) {
        v.ScaleTop = static_cast<float>(vis[0]);
        v.ScaleHeight = static_cast<float>(vis[1]);
        v.ScaleLeft = static_cast<float>(vis[2]);
        v.ScaleWidth = static_cast<float>(vis[3]);
        v.PosicionVertical = static_cast<float>(std::nearbyint(vis[4]));
        v.PosicionHorizontal = static_cast<float>(std::nearbyint(vis[5]));
    }
    r.Vista = v;
    a = p;
}

// With nodes numbered 1, 2, 3 and elements 4, 5, the search starts at 3 and returns 6. Empty
// tables give 0. It ends because the rows bear a finite set of numbers.
std::int16_t PrimerNumeroNodoLibre(const TablasVersionAnterior& t) {
    const int m = std::max(t.NumNodosVersionAnterior(), t.NumElementosVersionAnterior());
    const auto usado = [&](std::int32_t n) {
        // Walks both tables with one row index; each is tested against its own count, as they may
        // differ in length.
        for (int i = 1; i <= m; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            if (i <= t.NumNodosVersionAnterior() && t.Nodos[k].Numero == n) return true;
            if (i <= t.NumElementosVersionAnterior() && t.Elementos[k].Numero == n) return true;
        }
        return false;
    };
    std::int32_t n = m;
    while (usado(n))
        ++n;
    return static_cast<std::int16_t>(n);
}

// Looks at elements only, so the number returned may already belong to a node, unlike the search
// for a free node number. Two elements numbered 2 and 3 give 4.
std::int16_t PrimerNumeroElementoLibre(const TablasVersionAnterior& t) {
    const auto usado = [&](std::int32_t n) {
        for (const auto& e : t.Elementos)
            if (e.Numero == n) return true;
        return false;
    };
    std::int32_t n = t.NumElementosVersionAnterior();
    while (usado(n))
        ++n;
    return static_cast<std::int16_t>(n);
}

// Leaving out fila lets a row keep its own number while it is edited. A fila of 0 excludes no row,
// as rows start at 1.
bool ExisteNumeroNodo(int fila, std::int32_t numero, const TablasVersionAnterior& t) {
    for (int i = 1; i <= t.NumNodosVersionAnterior(); ++i)
        if (i != fila && t.ColNodo(i, 1) != 0 && t.Nodos[static_cast<std::size_t>(i - 1)].Numero == numero)
            return true;
    return false;
}

// In an element row column 1 is the first end node, so a 0 there means a row without an element,
// and its number counts as free.
bool ExisteNumeroElemento(int fila, std::int32_t numero, const TablasVersionAnterior& t) {
    for (int i = 1; i <= t.NumElementosVersionAnterior(); ++i)
        if (i != fila && t.ColElemento(i, 1) != 0 &&
            t.Elementos[static_cast<std::size_t>(i - 1)].Numero == numero)
            return true;
    return false;
}

namespace {

// Returns the place of the first match, counted from 1 so that 0 can mean not found. For orden 4,
// 2, 7 and fila 2 the answer is 2.
std::int16_t Posicion(const std::vector<std::int16_t>& orden, int fila) {
    for (std::size_t i = 0; i < orden.size(); ++i)
        if (orden[i] == fila) return static_cast<std::int16_t>(i + 1);
    return 0;
}

} // namespace

std::int16_t BuscaNodoCalculo(int fila, const TablasVersionAnterior& t) {
    return Posicion(t.OrdenNodosCalculoAnterior, fila);
}

std::int16_t BuscaElementoCalculo(int fila, const TablasVersionAnterior& t) {
    return Posicion(t.OrdenElementosCalculoAnterior, fila);
}

// Gives the same answer as BuscaElementoCalculo; a change to one lookup should be made in both.
std::int16_t PosicionElementoCalculo(int fila, const TablasVersionAnterior& t) {
    return Posicion(t.OrdenElementosCalculoAnterior, fila);
}

void ActualizaElementoCalculo(int fila, TablasVersionAnterior& t) {
    const int p = BuscaElementoCalculo(fila, t);
    // The order list and the calculation rows are separate arrays, so a position found in one may
    // lie past the end of the other. The row is checked as well because ColElemento throws outside
    // the table.
    if (p == 0 || fila < 1 || fila > t.NumElementosVersionAnterior() ||
        static_cast<std::size_t>(p) > t.ElementosCalculoAnterior.size())
        return;
    auto& c = t.ElementosCalculoAnterior[static_cast<std::size_t>(p - 1)];
    // Here c is indexed from 0 while ColElemento counts from 1, so c[3] is column 4. Length and
    // diameter do not keep their relative places: length goes from column 3 to column 5.
    c[3] = t.ColElemento(fila, 4);
    c[4] = t.ColElemento(fila, 3);
    c[10] = t.ColElemento(fila, 5);
}

void ActualizaNodoCalculo(int fila, TablasVersionAnterior& t) {
    const int p = BuscaNodoCalculo(fila, t);
    // The node's values and its height live in two parallel arrays, and both must reach the
    // position before either is changed.
    if (p == 0 || fila < 1 || fila > t.NumNodosVersionAnterior() ||
        static_cast<std::size_t>(p) > t.NodosCalculoAnterior.size() ||
        static_cast<std::size_t>(p) > t.CotasCalculoAnterior.size())
        return;
    const auto k = static_cast<std::size_t>(p - 1);
    auto& n = t.NodosCalculoAnterior[k];
    float& cota = t.CotasCalculoAnterior[k];
    // By the node's condition code (columns 1 … 5 of its row): the
    // calculation kind; column 2 as the sum of two of the row's columns (the
    // second may be none); column 3 from one; the height from one. A column
    // number 0 leaves that value as it was.
    struct Regla {
        float tipo;
        int suma1, suma2, col3, cota;
    };
    // One rule for each condition code, in order from 1. A row with code 3 and then 20, 0.5 and
    // 100 uses the third rule: the kind is 3, the second value 20 + 100 = 120, the third 0.5 and
    // the height 100.
    static constexpr Regla reglas[] = {
        {1, 2, 3, 0, 3}, {2, 0, 0, 2, 3}, {3, 2, 4, 3, 4}, {4, 2, 0, 0, 2}, {2, 3, 0, 0, 3}, {1, 3, 0, 0, 3},
    };
    const float codigo = t.ColNodo(fila, 1);
    // The code becomes an index into the rules, so it must be a whole number from 1 to 6.
    // Otherwise, as with a row of code 0, the calculation row stays as it was.
    if (!(codigo >= 1 && codigo <= 6 && codigo == std::floor(codigo))) return;
    const Regla& g = reglas[static_cast<int>(codigo) - 1];
    // Column 0 counts as 0, so a sum with a single term needs no separate case; ColNodo would
    // throw for it.
    const auto c = [&](int col) { return col > 0 ? t.ColNodo(fila, col) : 0.0f; };
    n[0] = g.tipo;
    if (g.suma1 > 0) n[1] = c(g.suma1) + c(g.suma2);
    if (g.col3 > 0) n[2] = c(g.col3);
    // Needs no test for 0, since each of the six rules names a height column.
    cota = c(g.cota);
}

bool LeeRedVersionAnterior(const std::filesystem::path& ruta, Red& r, Ajustes& a, TablasVersionAnterior& t) {
    Ui().TextoEstado("Traduciendo red de versión anterior...");
    Ui().Ocupado(true);
    // The network is emptied before the file is even opened, so a file that cannot be read still
    // leaves r empty.
    ficheros::VaciaParaLectura(r);
    int numero = 0;
    std::string descripcion;
    std::string contenido;
    if (!LeeFicheroEntero(ruta, contenido, &descripcion)) {
        numero = 53;
    } else {
        try {
            // The same plausibility as a network file: what opens here must
            // open again after it is saved as one.
            Ajustes leidos = a;
            // The parameters go into a copy, because the plausibility test comes after the reading
            // and its failure must leave a as it was.
            LeeTextoVersionAnterior(contenido, r, leidos, t);
            if (!ficheros::CompruebaRedGuardada(r, leidos)) throw NoPlausible();
            a = leidos;
            estado().RedModificada = false;
            Ui().TextoEstado(" ");
            Ui().Ocupado(false);
            return true;
        } catch (const NoPlausible&) {
            // This handler must stand before the general one: NoPlausible is also a std::exception
            // and would otherwise be reported as error 62.
            numero = 0;
            descripcion.clear();
        } catch (const std::exception& e) {
            numero = 62;
            descripcion = e.what();
        }
    }
    // Emptied a second time because the exception may have come halfway through the translation or
    // after it.
    ficheros::VaciaParaLectura(r);
    t.Nodos.clear();
    t.Elementos.clear();
    Ui().TextoEstado(" ");
    Ui().Ocupado(false);
    Ui().Pita();
    MsgBox("No se pudo abrir Error " + std::to_string(numero) + " " + descripcion + "\n" + ruta.string() +
           "\n");
    return false;
}

} // namespace NETS

namespace ficheros {

// Writes the records in the order LeeTextoVersionAnterior reads them. As it leaves out the
// optional view line, reading the result back sets the view from the map sizes in the first line.
std::string TextoRedVersionAnterior(const TablasVersionAnterior& t, const Red& r, const Ajustes& a) {
    std::string s;
    const auto n = [](float v) { return formato::Corto(v, '.'); };
    const auto fin = [&s] { s += "\r\n"; };
    const VistaMapa& v = r.Vista;
    s += n(v.MapXMax) + " " + n(v.MapYMax) + " " + n(v.XVis) + " " + n(v.YVis) + " " + formato::Entero(v.Scr);
    fin();
    s += formato::Entero(t.NumNodosVersionAnterior());
    fin();
    int fila = 0;
    for (const auto& x : t.Nodos) {
        // X goes to the formatter as the double it is; the lambda n would narrow it to float.
        s += formato::Entero(++fila) + " " + formato::Corto(x.X, '.') + " " + n(x.Y) + " ";
        for (float c : x.Col)
            s += n(c) + " ";
        // The comment comes last in the record, after the number, which is where the reader takes
        // it from.
        s += formato::Entero(x.Numero) + " " + x.Comentario;
        fin();
    }
    s += formato::Entero(t.NumElementosVersionAnterior());
    fin();
    fila = 0;
    for (const auto& x : t.Elementos) {
        s += formato::Entero(++fila) + " ";
        for (float c : x.Col)
            s += n(c) + " ";
        s += formato::Entero(x.Numero) + " " + x.Comentario;
        fin();
    }
    s += n(a.maxiter) + " " + n(a.tipoerror) + " " + n(a.maxresiduo) + " " + n(a.errordinam);
    fin();
    s += n(a.tipoini) + " " + n(a.valorini) + " " + n(a.relaja) + " " + n(a.condicion);
    fin();
    s += n(a.viscosidad) + " " + n(a.densidad) + " " + n(a.tipoperdidas);
    fin();
    // The file keeps no comma: a comment's commas become points.
    for (char& c : s)
        if (c == ',') c = '.';
    return texto::AWin1252(s);
}

} // namespace ficheros
} // namespace ombrex
