/*
 * Turns a network held in the solver's flat argument arrays into EPANET input text. TextoInp first
 * rebuilds the nodes and pipes as an ombrex::Red, noting where each graph node landed so that
 * pipes can refer to it by kind and index, and has ombrex::Epanet::Genera write that part. Pump,
 * curve and valve sections are then composed as text and spliced in. Both parts take their node
 * names from IdNodo, which is what makes the added links meet the generated nodes.
 */
#include "epanet_banco.h"

#include "Ajustes.h"
#include "Epanet.h"
#include "Red.h"

#include <cmath>
#include <cstdio>

namespace solver::banco {

namespace {

constexpr double PI = 3.141592653589793;

// The arrays are stored column by column, and i and k both count from 1: with 5 rows, row 2 of
// column 3 is element 2·5 + 1 = 11. filas must be the row count the array was built with.
float Celda(const std::vector<float>& m, int filas, int i, int k) {
    return m[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas) +
             static_cast<std::size_t>(i - 1)];
}

std::string Numero(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

} // namespace

std::string IdNodo(const Red& r, int n) {
    // Hydrants are numbered after the PARAM_A[7] nodes: with 10 of them, n = 12 gives "H2". This
    // test comes first because NODOS has no row for a hydrant.
    const int nn = r.PARAM_A[7];
    if (n > nn) return "H" + std::to_string(n - nn);
    return (Celda(r.NODOS, nn, n, 1) == 1.0f ? "E" : "N") + std::to_string(n);
}

std::string TextoInp(const Red& r) {
    namespace T = ombrex::CodigoTipoNodo;
    const int nn = r.PARAM_A[7], nh = r.PARAM_A[8], nt = r.PARAM_A[10], nb = r.PARAM_A[11],
              nv = r.PARAM_A[12];
    ombrex::Red m;
    // Each graph node's kind and index in the model.
    std::vector<std::pair<int, int>> lugar(static_cast<std::size_t>(nn + nh) + 1);
    m.Embalses.Redimensiona(nn);
    m.NodosConsumoConocido.Redimensiona(nn);
    m.Hidrantes.Redimensiona(std::max(nh, 1));
    for (int i = 1; i <= nn; ++i) {
        if (Celda(r.NODOS, nn, i, 1) == 1.0f) {
            auto& e = m.Embalses[++m.NumEmbalses];
            e.Id = IdNodo(r, i);
            e.Lámina = Celda(r.NODOS, nn, i, 2);
            lugar[static_cast<std::size_t>(i)] = {T::Embalse, m.NumEmbalses};
        } else {
            auto& c = m.NodosConsumoConocido[++m.NumNodosConsumoConocido];
            c.Id = IdNodo(r, i);
            c.Demanda = Celda(r.NODOS, nn, i, 3);
            lugar[static_cast<std::size_t>(i)] = {T::NodoConsumoConocido, m.NumNodosConsumoConocido};
        }
    }
    for (int h = 1; h <= nh; ++h) {
        auto& x = m.Hidrantes[++m.NumHidrantes];
        x.Id = IdNodo(r, nn + h);
        x.Demanda = Celda(r.HIDR_REG, nh, h, 3); // the demand each hydrant delivers at these heads
        lugar[static_cast<std::size_t>(nn + h)] = {T::Hidrante, h};
    }
    m.Conducciones.Redimensiona(std::max(nt, 1));
    for (int t = 1; t <= nt; ++t) {
        auto& c = m.Conducciones[++m.NumConducciones];
        // lugar must be filled for nodes and hydrants before this lookup. Its indices count within
        // one kind, not across the graph, and have to fit in 16 bits.
        const auto a = lugar[static_cast<std::size_t>(Celda(r.LOS_TUBOS, nt, t, 1))];
        const auto b = lugar[static_cast<std::size_t>(Celda(r.LOS_TUBOS, nt, t, 2))];
        c.Id = "T" + std::to_string(t);
        c.TipoNodoInicial = static_cast<std::int16_t>(a.first);
        c.IndNodoInicial = static_cast<std::int16_t>(a.second);
        c.TipoNodoFinal = static_cast<std::int16_t>(b.first);
        c.IndNodoFinal = static_cast<std::int16_t>(b.second);
        c.DiametroInterior = Celda(r.LOS_TUBOS, nt, t, 3);
        c.Longitud = Celda(r.LOS_TUBOS, nt, t, 9);
        c.Rugosidad = Celda(r.LOS_TUBOS, nt, t, 10);
    }
    ombrex::Ajustes ajustes;
    ajustes.tipoperdidas = static_cast<float>(r.PARAM_A[0]);
    std::string inp = ombrex::Epanet::Genera(m, ajustes, "banco.map", "banco").inp;

    // Pumps and valves before the closing section.
    std::string extra;
    if (nb > 0) {
        extra += "[PUMPS]\r\n";
        std::string curvas = "[CURVES]\r\n";
        for (int b = 1; b <= nb; ++b) {
            const double a = Celda(r.LAS_BOMBAS, nb, b, 9), bb = Celda(r.LAS_BOMBAS, nb, b, 10),
                         c = Celda(r.LAS_BOMBAS, nb, b, 11);
            const std::string id = "B" + std::to_string(b);
            extra += id + " " + IdNodo(r, static_cast<int>(Celda(r.LAS_BOMBAS, nb, b, 1))) + " " +
                     IdNodo(r, static_cast<int>(Celda(r.LAS_BOMBAS, nb, b, 2))) + " HEAD C" + id + "\r\n";
            // Three points of the curve, flows in l/s: EPANET fits A − B·Q^C through them.
            const double q1 = a < 0.0 ? std::sqrt(-c / a) / 2.0 : 0.01;
            // The curve is c + b·q + a·q². With b = 0, c = 60 and a = -6000 the head vanishes at q
            // = 0.1 m³/s, so q1 = 0.05 and the points are 0, 50 and 100 l/s with heads 60, 45 and
            // 0 m.
            for (double q : {0.0, q1, 2.0 * q1})
                curvas += "C" + id + " " + Numero(q * 1000.0) + " " + Numero(c + bb * q + a * q * q) + "\r\n";
        }
        extra += "\r\n" + curvas + "\r\n";
    }
    if (nv > 0) {
        extra += "[VALVES]\r\n";
        for (int v = 1; v <= nv; ++v) {
            const double d = Celda(r.LAS_VALVULAS, nv, v, 3), kdv = Celda(r.LAS_VALVULAS, nv, v, 9);
            const double area = PI * d * d / 4.0;
            // The open valve's loss KDV·Q² as EPANET's minor loss K·v²/2g.
            const double k = kdv * 2.0 * 9.81 * area * area;
            // Since v = Q/area, K = KDV·2g·area². A KDV generated as 5/(2g·area²) therefore comes
            // back as K = 5 whatever the diameter, up to float rounding.
            extra += "V" + std::to_string(v) + " " +
                     IdNodo(r, static_cast<int>(Celda(r.LAS_VALVULAS, nv, v, 1))) + " " +
                     IdNodo(r, static_cast<int>(Celda(r.LAS_VALVULAS, nv, v, 2))) + " " + Numero(d * 1000.0) +
                     " PRV " + Numero(Celda(r.LAS_VALVULAS, nv, v, 10)) + " " + Numero(k) + "\r\n";
        }
        extra += "\r\n";
    }
    // EPANET stops reading at [END], so the added sections must precede it; without that marker
    // they go at the end of the text.
    const auto fin = inp.rfind("[END]");
    inp.insert(fin == std::string::npos ? inp.size() : fin, extra);
    return inp;
}

} // namespace solver::banco
