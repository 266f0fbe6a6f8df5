/*
 * Finds, measures, moves, copies and removes parts of the network, whose records sit in arrays
 * counted from 1 and are named by a kind and an index. Index 0 can therefore mean "not found".
 * Label searches also leave the kind they found in the network, so the index they answer has to be
 * read together with it. The selection is held as such pairs, which the moving and duplicating
 * code walks. Adding or removing a pipe changes what indices mean, so the code here that does so
 * also updates the emitters or the selection entries that hold them.
 */
#include "noveda.h"

#include "EdicionRed.h"
#include "Texto.h"
#include "ficheros.h"

#include <algorithm>
#include <cmath>

namespace ombrex::noveda {
namespace {

// The elevation is the record's third field whatever its name.
float Cota(const RegEmbalse& n) {
    return n.Lámina;
}
template <class R> float Cota(const R& n) {
    return n.Cota;
}

// The label of an emitter: its own pipe's, or empty when that pipe is gone.
const std::string* IdEmisor(const Red& r, const RegEmisor& e) {
    // The pointer leads into the pipe's own record, so it must be used before the pipe array
    // changes.
    if (!r.Conducciones.Valido(e.IndConduccion)) return nullptr;
    return &r.Conducciones[e.IndConduccion].Id.str();
}

// `clave` must already have been through texto::Clave, since only the stored side is converted
// here. The first match wins when labels repeat, and the second bound keeps a count larger than
// the array from reading past its end.
template <class R> int BuscaEn(const Arreglo1<R>& a, int num, const std::string& clave) {
    for (int i = 1; i <= num && i <= a.Ultimo(); ++i)
        if (texto::Clave(a[i].Id.str()) == clave) return i;
    return 0;
}

} // namespace

std::string IdNodo(int tipo, int indice, const Red& r) {
    std::string id;
    // An emitter's label lives in its pipe, so this kind is settled before the general path.
    if (tipo == CodigoTipoNodo::Emisor) {
        if (r.Emisores.Valido(indice))
            if (const std::string* p = IdEmisor(r, r.Emisores[indice])) id = *p;
        return id;
    }
    ConNodo(r, tipo, indice, [&](const auto& n) {
        // The lambda is compiled for each record type ConNodo may pass, and the test lets one
        // without an Id compile and leave the text empty.
        if constexpr (requires { n.Id; }) id = n.Id.str();
    });
    return id;
}

float XNodo(int tipo, int indice, const Red& r) {
    float v = 0;
    ConNodo(r, tipo, indice, [&](const auto& n) { v = n.X; });
    return v;
}

float YNodo(int tipo, int indice, const Red& r) {
    float v = 0;
    ConNodo(r, tipo, indice, [&](const auto& n) { v = n.Y; });
    return v;
}

float CotaNodo(int tipo, int indice, const Red& r) {
    float v = 0;
    ConNodo(r, tipo, indice, [&](const auto& n) { v = Cota(n); });
    return v;
}

// The caller's text is keyed as the stored labels are, so a look-up is
// case-blind whoever calls it.
int BuscaNodoPorId(std::string_view cualo, Red& r) {
    const std::string clave = texto::Clave(cualo);
    struct Tipo {
        int tipo;
        int indice;
    };
    // Every array is searched while this table is built; the order of its rows then decides which
    // kind wins when two kinds share a label.
    const Tipo encontrados[] = {
        {CodigoTipoNodo::NodoUnion, BuscaEn(r.NodosUnion, r.NumNodosUnion, clave)},
        {CodigoTipoNodo::Embalse, BuscaEn(r.Embalses, r.NumEmbalses, clave)},
        {CodigoTipoNodo::Balsa, BuscaEn(r.Balsas, r.NumBalsas, clave)},
        {CodigoTipoNodo::NodoPresionRegulada,
         BuscaEn(r.NodosPresionRegulada, r.NumNodosPresionRegulada, clave)},
        {CodigoTipoNodo::NodoConsumoConocido,
         BuscaEn(r.NodosConsumoConocido, r.NumNodosConsumoConocido, clave)},
        {CodigoTipoNodo::Hidrante, BuscaEn(r.Hidrantes, r.NumHidrantes, clave)},
        {CodigoTipoNodo::NodoSinCondicion, BuscaEn(r.NodosSinCondicion, r.NumNodosSinCondicion, clave)},
        {CodigoTipoNodo::NodoDobleCondicion, BuscaEn(r.NodosDobleCondicion, r.NumNodosDobleCondicion, clave)},
    };
    for (const Tipo& t : encontrados) {
        if (t.indice > 0) {
            r.TipoNodoActual = t.tipo;
            return t.indice;
        }
    }
    // Emitters come last, so another node with the same label hides them. When nothing matches,
    // TipoNodoActual keeps its earlier value, so test the answer for 0 before using the kind.
    for (int e = 1; e <= r.NumEmisores && e <= r.Emisores.Ultimo(); ++e) {
        const std::string* id = IdEmisor(r, r.Emisores[e]);
        if (id && texto::Clave(*id) == clave) {
            r.TipoNodoActual = CodigoTipoNodo::Emisor;
            return e;
        }
    }
    return 0;
}

int BuscaElementoPorId(std::string_view cualo, Red& r) {
    const std::string clave = texto::Clave(cualo);
    // Records the kind only for a real hit and passes the index through, so each `if` below ends
    // the search at its first match and later arrays are not read.
    auto prueba = [&](int tipo, int indice) {
        if (indice > 0) r.TipoElementoActual = tipo;
        return indice;
    };
    if (int i = prueba(CodigoTipoElemento::Conduccion, BuscaEn(r.Conducciones, r.NumConducciones, clave)))
        return i;
    if (int i =
            prueba(CodigoTipoElemento::ConsumoEnRuta, BuscaEn(r.ConsumosEnRuta, r.NumConsumosEnRuta, clave)))
        return i;
    if (int i = prueba(CodigoTipoElemento::ValvulaRegulacion,
                       BuscaEn(r.ValvulasRegulacion, r.NumValvulasRegulacion, clave)))
        return i;
    if (int i = prueba(CodigoTipoElemento::Bomba, BuscaEn(r.Bombas, r.NumBombas, clave))) return i;
    return prueba(CodigoTipoElemento::Elesk, BuscaEn(r.Elesks, r.NumElesks, clave));
}

int EstaNodoSeleccionado(int tipo, int indice, const Red& r) {
    // Each selected node takes two entries of the array, hence the half; the smaller figure guards
    // against a count that exceeds what is stored.
    const int n = std::min<int>(r.NumNodosSeleccionados, static_cast<int>(r.NodosSeleccionados.size() / 2));
    for (int i = 1; i <= n; ++i)
        if (TipoPar(r.NodosSeleccionados, i) == tipo && IndicePar(r.NodosSeleccionados, i) == indice)
            return -1;
    return 0;
}

namespace {

float Distancia3(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float dx = x1 - x2, dy = y1 - y2, dz = z1 - z2;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

float LongitudElemento(int indice, int tipoInicial, int indInicial, int tipoFinal, int indFinal, const Red& r,
                       const EstadoPrograma& e) {
    const float x1 = XNodo(tipoInicial, indInicial, r), y1 = YNodo(tipoInicial, indInicial, r),
                z1 = CotaNodo(tipoInicial, indInicial, r);
    const float x2 = XNodo(tipoFinal, indFinal, r), y2 = YNodo(tipoFinal, indFinal, r),
                z2 = CotaNodo(tipoFinal, indFinal, r);

    const Arreglo1<RegVertice>* vertices = nullptr;
    int n = 0;
    if (indice == -1) {
        vertices = &e.VerticesNuevos;
        n = e.NumVerticesNuevos;
    } else if (r.Conducciones.Valido(indice)) {
        vertices = &r.Conducciones[indice].Vertices;
        n = r.Conducciones[indice].NumVertices;
    }
    if (vertices) n = std::min(n, vertices->Ultimo());
    // n stays 0 when `indice` names no pipe, so this return also keeps the null `vertices` from
    // being dereferenced below. What is left is the straight line between the two ends.
    if (n <= 0) return Distancia3(x1, y1, z1, x2, y2, z2);

    // Elevations spread by vertex count, not by distance; the vertices' own
    // Cota is not used.
    const float dz = (z2 - z1) / static_cast<float>(n + 1);
    const Arreglo1<RegVertice>& v = *vertices;
    float longitud = Distancia3(x1, y1, z1, v[1].X, v[1].Y, z1 + dz);
    for (int k = 1; k < n; ++k)
        longitud += Distancia3(v[k].X, v[k].Y, z1 + static_cast<float>(k) * dz, v[k + 1].X, v[k + 1].Y,
                               z1 + static_cast<float>(k + 1) * dz);
    longitud += Distancia3(v[n].X, v[n].Y, z1 + static_cast<float>(n) * dz, x2, y2, z2);
    return longitud;
}

float DistanciaPuntoRecta(float a, float b, float c, float x, float y) {
    const float d = std::sqrt(a * a + b * b);
    // Written as a negated test so that NaN is caught too. For a = 3, b = 4, c = -10 and the point
    // (0, 0), d is 5 and the answer 2.
    if (!(d > 0) || !std::isfinite(d)) return 0;
    return std::fabs(a * x + b * y + c) / d;
}

void DesplazaNodo(int tipo, int indice, float deltax, float deltay, Red& r) {
    ConNodo(r, tipo, indice, [&](auto& n) {
        n.X += deltax;
        n.Y += deltay;
    });
}

void DesplazaNodosSeleccion(float deltax, float deltay, Red& r) {
    const int nn = std::min<int>(r.NumNodosSeleccionados, static_cast<int>(r.NodosSeleccionados.size() / 2));
    for (int i = 1; i <= nn; ++i)
        DesplazaNodo(TipoPar(r.NodosSeleccionados, i), IndicePar(r.NodosSeleccionados, i), deltax, deltay, r);

    const int ne =
        std::min<int>(r.NumElementosSeleccionados, static_cast<int>(r.ElementosSeleccionados.size() / 2));
    for (int i = 1; i <= ne; ++i) {
        const int tipo = TipoPar(r.ElementosSeleccionados, i);
        const int indice = IndicePar(r.ElementosSeleccionados, i);
        // Only a pipe that is itself selected has its vertices moved; selecting its end nodes
        // alone leaves them where they are.
        if (tipo == CodigoTipoElemento::Conduccion && r.Conducciones.Valido(indice)) {
            RegConduccion& c = r.Conducciones[indice];
            for (int k = 1; k <= c.NumVertices && k <= c.Vertices.Ultimo(); ++k) {
                c.Vertices[k].X += deltax;
                c.Vertices[k].Y += deltay;
            }
        } else if (tipo == CodigoTipoElemento::ConsumoEnRuta && r.ConsumosEnRuta.Valido(indice)) {
            RegConsumoEnRuta& g = r.ConsumosEnRuta[indice];
            for (int k = 1; k <= g.NumSubnodos && k <= g.Subnodos.Ultimo(); ++k) {
                g.Subnodos[k].X += deltax;
                g.Subnodos[k].Y += deltay;
            }
        }
    }
}

void BorraConduccion(int indice, Red& r) {
    const int num = std::min(r.NumConducciones, r.Conducciones.Ultimo());
    if (indice < 1 || indice > num) return;
    // Whole records move down: results, statistics and flags stay with their pipe.
    std::vector<char> borrar(static_cast<std::size_t>(indice) + 1, 0);
    borrar[static_cast<std::size_t>(indice)] = 1;
    CompactaRegistros(r.Conducciones, r.NumConducciones, borrar);
    // Removing pipe 3 turns an emitter's 5 into 4 and leaves a 2 alone. An emitter that names the
    // removed pipe itself keeps its number, which would then mean the pipe that moved into that
    // place, so its emitter has to be dealt with by the caller.
    for (int e = 1; e <= r.NumEmisores && e <= r.Emisores.Ultimo(); ++e)
        if (r.Emisores[e].IndConduccion > indice) --r.Emisores[e].IndConduccion;
}

void DuplicaConduccionesSeleccion(Red& r, const Ajustes& a) {
    const std::string prefijo = texto::Recorta(a.PrEti[9].str());
    for (int i = 1; i <= r.NumElementosSeleccionados; ++i) {
        if (TipoPar(r.ElementosSeleccionados, i) != 1) continue;
        const int original = IndicePar(r.ElementosSeleccionados, i);
        if (original < 1 || original > std::min(r.NumConducciones, r.Conducciones.Ultimo())) continue;
        // Twins already made stay, and the selection entries not yet reached go on naming their
        // originals.
        if (r.NumConducciones >= r.MaxConducciones) return;
        // A copy, not a reference, because the array may be resized before the twin is stored.
        RegConduccion c = r.Conducciones[original];
        c.NumVertices = 0;
        c.Vertices = {};
        c.CaudalCalc = c.Velocidad = c.PérdidaCarga = c.Reynolds = 0;
        c.SumaVelocidad = c.MaxVelocidad = c.MinVelocidad = 0;
        c.SumaCaudal = c.MaxCaudal = c.MinCaudal = 0;
        c.SumaPerdidaUnitaria = c.MaxPerdidaUnitaria = c.MinPerdidaUnitaria = 0;
        c.Rama = 0;
        int contador = 0;
        // The count is raised at the end of each turn, so the search for the next twin's label
        // runs on a network that already holds this one.
        c.Id = ficheros::IdElementoLibre(prefijo, contador, r);
        const int n = r.NumConducciones + 1;
        if (r.Conducciones.Ultimo() < n) r.Conducciones.RedimensionaConservando(n);
        r.Conducciones[n] = std::move(c);
        r.NumConducciones = n;
        // The original stays in the network but leaves the selection, its entry being reused for
        // the twin.
        PonIndicePar(r.ElementosSeleccionados, i, n);
    }
}

} // namespace ombrex::noveda
