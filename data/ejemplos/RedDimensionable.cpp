/*
 * Builds a small branched irrigation network in code: a reservoir feeds a main of six pipes in a
 * row, and each junction of the main feeds a branch on either side that ends in a demand node. The
 * helpers append one element each and raise its count; those that add nodes return the new index,
 * which the next pipe needs to connect to it. With the nodes in place, the legend is activated and
 * the map view is sized from their positions. The result is 18 junctions, 12 demand nodes and 30
 * pipes.
 */
#include "RedDimensionable.h"

#include "RangosRed.h"

#include <algorithm>
#include <string>

namespace ombrex::ejemplo {

namespace {

namespace T = CodigoTipoNodo;

// PVC-U PN 10 of the shipped catalogue: nominal and inner diameter (mm).
struct Diametro {
    float nominal, interior;
};
// One entry per stretch of the main, from the reservoir outwards: the pipe shrinks as fewer
// branches remain downstream.
constexpr Diametro kPrincipal[] = {{315, 290.8f}, {280, 258.6f}, {250, 230.8f},
                                   {225, 207.8f}, {200, 184.6f}, {160, 147.6f}};
constexpr Diametro kRamal = {110, 101.6f};
constexpr Diametro kFinal = {90, 81.4f};

// Each end is a pair of node type and index within that type's own table, so an index means
// nothing without its type. Diameters come in millimetres and are stored in metres.
void Tubo(Red& r, int ti, int ii, int tf, int fi, float longitud, Diametro d) {
    auto& c = r.Conducciones[++r.NumConducciones];
    c.Id = std::to_string(r.NumConducciones);
    c.TipoNodoInicial = static_cast<std::int16_t>(ti);
    c.IndNodoInicial = static_cast<std::int16_t>(ii);
    c.TipoNodoFinal = static_cast<std::int16_t>(tf);
    c.IndNodoFinal = static_cast<std::int16_t>(fi);
    c.Longitud = longitud;
    c.DiametroNominal = d.nominal / 1000.0f;
    c.DiametroInterior = d.interior / 1000.0f;
    c.Rugosidad = 0.0000015f; // PVC, 0.0015 mm
    c.Fabricante = "Fabricante B";
    c.Material = "PVC-U";
    c.Timbraje = "PN 10";
    c.TipoVálvula = "<Ninguna>";
}

// Returns the table index, not the label, and the two differ: the junction labelled 11 has index
// 2, and the one labelled 2 has index 4. Pipes must be given the index.
int Union(Red& r, int id, float x, float y, float cota) {
    auto& n = r.NodosUnion[++r.NumNodosUnion];
    n.Id = std::to_string(id);
    n.X = x;
    n.Y = y;
    n.Cota = cota;
    return r.NumNodosUnion;
}

int Consumo(Red& r, int id, float x, float y, float cota, float probabilidad) {
    auto& n = r.NodosConsumoConocido[++r.NumNodosConsumoConocido];
    n.Id = std::to_string(id);
    n.X = x;
    n.Y = y;
    n.Cota = cota;
    n.Dotación = n.Demanda = n.DemandaAnterior = 0.008f; // 8 l/s
    n.SuperfRegada = 8.0f;                               // ha
    n.Rendimiento = 0.75f;
    // The fictitious continuous flow (l/s·ha) that gives this demand, area
    // and efficiency the node's opening probability, as the node dialog works
    // it out: degrees of freedom 1000·demand·efficiency / (area·flow) = 1/p.
    n.CaudalFicticio = probabilidad * 1000.0f * n.Demanda * n.Rendimiento / n.SuperfRegada;
    // For probability 0.5 the flow above is 0.5 · 1000 · 0.008 · 0.75 / 8 = 0.375, and 6 / (8 ·
    // 0.375) gives back 2 degrees of freedom. The probability must not be zero.
    n.GradosLibertad = 1.0f / probabilidad;
    n.Probabilidad = probabilidad;
    n.PresiónConsigna = -1.0f; // no set pressure: the node is not regulated
    return r.NumNodosConsumoConocido;
}

} // namespace

// Expects a network with no elements yet: the first pipe is tied to reservoir 1, whatever index
// the new reservoir gets.
void ConstruyeRedDimensionable(Red& r) {
    auto& emb = r.Embalses[++r.NumEmbalses];
    emb.Id = "0";
    emb.X = 800;
    emb.Y = 1500;
    emb.Lámina = 150.0f;

    // The upstream end of the next main pipe: the reservoir at first, then the junction just
    // added.
    int tipo = T::Embalse, indice = 1;
    for (int k = 1; k <= 6; ++k) {
        const float y = 1500.0f - 220.0f * static_cast<float>(k);
        const float cota = 104.0f - 2.0f * static_cast<float>(k);
        const int nu = Union(r, k, 800, y, cota);
        Tubo(r, tipo, indice, T::NodoUnion, nu, 400, kPrincipal[k - 1]);
        tipo = T::NodoUnion;
        indice = nu;
        for (int lado : {-1, 1}) {
            // Labels carry the main junction's number as their tens: junction 1 has 11 and 12 on
            // the left, 13 and 14 on the right.
            const int base = 10 * k + (lado < 0 ? 1 : 3);
            const float x = 800.0f + static_cast<float>(lado) * 350.0f;
            const float x2 = 800.0f + static_cast<float>(lado) * 700.0f;
            const int ramal = Union(r, base, x, y - 40.0f, cota - 1.0f);
            Tubo(r, T::NodoUnion, nu, T::NodoUnion, ramal, 350, kRamal);
            // Runs from 0.45 (first junction, left) to 0.8 (sixth, right), so the demand nodes
            // differ in how often they open.
            const float probabilidad = 0.4f + 0.05f * static_cast<float>(k) + (lado < 0 ? 0.0f : 0.1f);
            const int cc = Consumo(r, base + 1, x2, y - 80.0f, cota - 2.0f, probabilidad);
            Tubo(r, T::NodoUnion, ramal, T::NodoConsumoConocido, cc, 350, kFinal);
        }
    }

    leyenda::ActivaLeyendaRedNueva(r);

    float xMax = 0, yMax = 0;
    CadaPosicionNodo(r, [&](float x, float y) {
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    });
    auto& vista = r.Vista;
    // Leaves a 15 % margin beyond the farthest node: the largest x, 1500, gives a width of 1725.
    vista.MapXMax = xMax * 1.15f;
    vista.MapYMax = yMax * 1.15f;
    vista.XVis = vista.MapXMax;
    vista.YVis = vista.MapYMax;
    vista.Scr = 100;
    vista.ScaleLeft = 0;
    // The top holds the largest y and the height is negative, so y grows upwards on the map.
    vista.ScaleTop = vista.MapYMax;
    vista.ScaleWidth = vista.MapXMax;
    vista.ScaleHeight = -vista.MapYMax;
}

} // namespace ombrex::ejemplo
