/*
 * Turns the values of nodes, sub-nodes, links and drip laterals into map label texts, and pads
 * captions for the information menus. A numeric index picks the quantity, the type of node or link
 * picks the field and the number format, and Situacion decides between input data, calculated
 * results and draw statistics. An empty optional means there is no label, which differs from an
 * empty string. A drip lateral returns a list of positioned texts instead, since several
 * quantities are written once per segment. Nothing is remembered between calls, so their order
 * does not matter.
 */
#include "Etiquetas.h"

#include "Mascaras.h"
#include "Texto.h"

#include <cmath>
#include <map>

namespace ombrex::mapa {
namespace m = ombrex::mascara;
using std::nullopt;

namespace {

std::string Comentario(const NodoMapa& n, int ancho) {
    return texto::Rellena(n.Comentario, ancho);
}

// Indices 0 to 2 select a statistic; others, including the -1 that Situacion starts with, give 0.
// The range test must precede the cast, because -1 as std::size_t would be a huge index.
float Est(const Estadistica& e, int i) {
    return (i >= 0 && i <= 2) ? e[static_cast<std::size_t>(i)] : 0.0f;
}

// The caller builds the text before the condition is tested, so the argument must be computable
// even when the label is then dropped.
std::optional<std::string> Cuando(bool si, std::string t) {
    if (!si) return nullopt;
    return t;
}

// Only exactly 0 and -1 suppress the label; the test is for equality, so -0.5 would still be
// printed.
std::optional<std::string> Positivo(float v) {
    if (v == -1 || v == 0) return nullopt;
    return m::Impreso(v);
}

// TipoProb is tested first and overrides the stored number: -1 prints "0" and 1 prints "1"
// whatever Probabilidad holds. Only for other types does a hydrant with -1 become "N/A"; a
// known-consumption node with -1 prints the number.
std::optional<std::string> Probabilidad(const NodoMapa& n, bool hidrante) {
    if (n.TipoProb == -1) return "0";
    if (n.TipoProb == 1) return "1";
    if (hidrante && n.Probabilidad == -1) return "N/A";
    return m::F000(n.Probabilidad);
}

} // namespace

std::optional<std::string> TextoEtiquetaNodo(int tipo, const NodoMapa& n, int indice, const Situacion& s) {
    // `res` is false in the draw view while `validos` stays true there. Cases testing `validos`
    // therefore show calculated values in both views, and cases testing `res` must offer the draw
    // statistic separately.
    const bool res = s.ConResultados(), sorteo = s.VistaSorteo, validos = s.Resultados;
    const bool cocoOHid = tipo == NodoConsumoConocido || tipo == Hidrante;
    switch (indice) {
    case 0:
        return texto::Recorta(n.Id);
    case 1:
        if (tipo == Balsa || tipo == NodoConsumoConocido) return m::F000(n.Cota);
        return m::F00(n.Cota);
    case 2:
        switch (tipo) {
        case NodoUnion:
        case NodoConsumoConocido:
        case Hidrante:
            // The calculated head is stored, but the draw statistics hold pressure, so the ground
            // level is added to get a head: a pressure of 30 at Cota 100 gives 130.
            if (res) return m::F00(n.AlturaCalc);
            if (sorteo) return m::F0a4(Est(n.EstPresion, s.Estadistica) + n.Cota);
            return nullopt;
        case Embalse:
            return m::F00(n.Cota);
        case Balsa:
            // The water surface is the level above Cota: 100 with a NivActual of 2.5 gives 102.5.
            return m::F000(n.Cota + n.NivActual);
        case NodoPresionRegulada:
        case NodoDobleCondicion:
            return m::F00(n.AlturaPresion + n.Cota);
        case NodoSinCondicion:
            return Cuando(validos, m::F00(n.AlturaCalc));
        default:
            return nullopt;
        }
    case 3:
        if (cocoOHid || tipo == NodoDobleCondicion) return m::F0a4(n.Dotacion);
        return nullopt;
    case 4:
        switch (tipo) {
        case Embalse:
        case Balsa:
        case NodoPresionRegulada:
        case Emisor:
            if (res) return m::F0a4(n.ConsumoCalc);
            if (sorteo) return m::F0a4(Est(n.EstConsumo, s.Estadistica));
            return nullopt;
        case NodoConsumoConocido:
            // The draw view replaces the demand with 0 here and for hydrants. Outside it, this
            // type prints its demand even when results exist, whereas a hydrant switches to the
            // calculated consumption.
            return m::F0a4(sorteo ? 0.0f : n.Demanda);
        case Hidrante:
            if (sorteo) return m::F0a4(0);
            return m::F0a4(res ? n.ConsumoCalc : n.Demanda);
        case NodoSinCondicion:
            return Cuando(validos, m::F0a4(n.ConsumoCalc));
        case NodoDobleCondicion:
            return m::F0a4(n.Demanda);
        default:
            return nullopt;
        }
    case 5:
        switch (tipo) {
        case NodoUnion:
        case NodoConsumoConocido:
        case Hidrante:
            // Pressure is head minus ground level, the reverse of case 2: a head of 125 at Cota
            // 100 gives 25. The draw statistic is already a pressure and needs no subtraction.
            if (res) return m::F0a4(n.AlturaCalc - n.Cota);
            if (sorteo) return m::F0a4(Est(n.EstPresion, s.Estadistica));
            return nullopt;
        case Balsa:
            return Cuando(validos, m::F0a4(n.NivActual));
        case NodoPresionRegulada:
            return m::F0a4(n.AlturaPresion);
        case NodoSinCondicion:
            return Cuando(validos, m::F0a4(n.AlturaCalc - n.Cota));
        case NodoDobleCondicion:
            return Cuando(validos, m::F0a4(n.AlturaPresion));
        default:
            return nullopt;
        }
    case 6:
        if (cocoOHid) return Probabilidad(n, tipo == Hidrante);
        return nullopt;
    case 7:
        if (cocoOHid) return Positivo(n.Superficie);
        return nullopt;
    case 8:
        if (cocoOHid) return Positivo(n.CaudalFicticio);
        return nullopt;
    case 9:
        if (cocoOHid && n.Regulacion == 1) return m::Impreso(n.PresionConsigna);
        return nullopt;
    case 10:
        // Margin over the set pressure, so a negative value means the node falls short. Head 125,
        // Cota 100 and set pressure 20 give 5.
        if (cocoOHid && validos && n.Regulacion == 1)
            return m::F00(n.AlturaCalc - n.Cota - n.PresionConsigna);
        return nullopt;
    case 11:
        if (tipo == Emisor) return nullopt;
        return Comentario(n, tipo == NodoPresionRegulada ? 15 : 20);
    default:
        return nullopt;
    }
}

std::optional<std::string> TextoEtiquetaSubnodo(const SubnodoMapa& n, int indice, const Situacion& s) {
    switch (indice) {
    case 1:
        return m::F00(n.Cota);
    case 2:
        // Sub-nodes store pressure rather than head, so here the ground level is added for the
        // head and index 5 prints the stored value. Neither appears in the draw view.
        return Cuando(s.ConResultados(), m::F0a4(n.PresionCalc + n.Cota));
    case 5:
        return Cuando(s.ConResultados(), m::F0a4(n.PresionCalc));
    default:
        return nullopt;
    }
}

namespace {

// Trims before comparing, so padded values match too. Both markers mean that no real material is
// chosen.
bool Ninguno(const std::string& t) {
    std::string r = texto::Recorta(t);
    return r == "<Ninguno>" || r == "<Todos>";
}

} // namespace

std::optional<EtiquetaElemento> TextoEtiquetaElemento(int tipo, const ElementoMapa& e, int indice,
                                                      const Situacion& s) {
    const bool res = s.ConResultados(), sorteo = s.VistaSorteo;
    const int k = s.Estadistica;
    // Wraps a text with no colour of its own; only the inverse-design Id in case 0 sets one.
    auto T = [](std::string t) {
        return std::optional<EtiquetaElemento>(EtiquetaElemento{std::move(t), nullopt});
    };
    auto Si = [&](bool c, std::string t) { return c ? T(std::move(t)) : nullopt; };
    const bool tubo = tipo == Conduccion, elesk = tipo == Elesk;
    switch (indice) {
    case 0:
        if (tubo && e.GrupoDisenoInverso != 0) {
            // The sign of the group selects prefix and colour, and the number is printed without
            // it. Group 3 gives "(GD-3) " in yellow and group -2 gives "(GR-2) " in magenta, as
            // Color keeps red in the lowest byte.
            const int g = e.GrupoDisenoInverso;
            const bool diam = g > 0;
            EtiquetaElemento r{std::string(diam ? "(GD-" : "(GR-") + std::to_string(std::abs(g)) + ") " +
                                   texto::Recorta(e.Id),
                               diam ? Color(0x00FFFF) : Color(0xFF00FF)};
            return r;
        }
        return T(texto::Recorta(e.Id));
    case 1:
        return Si(tubo || elesk, m::F0a2(e.Longitud));
    case 2:
        if (tipo == Bomba) return T(m::General(e.Diametro));
        return T(m::F0a3(e.Diametro));
    case 3:
        return Si(tubo || elesk, m::General(e.Rugosidad));
    case 4:
        return Si(tubo && !Ninguno(e.Material), texto::Recorta(e.Material));
    case 5: {
        std::string t = texto::Recorta(e.Timbraje);
        return Si(tubo && t != "<Ninguno" && t != "<Todos>", t);
    }
    case 6:
        // Elesk is tested before the situation, here and in the next two cases, so its own values
        // are shown even without results.
        if (elesk) return T(m::F0a4(e.Caudal));
        if (res) return T(tubo ? m::F0a5(e.Caudal) : m::F0a4(e.Caudal));
        if (sorteo) return T(m::F0a4(Est(e.EstCaudal, k)));
        return nullopt;
    case 7:
        if (elesk) return T(m::F0a2(e.Velocidad));
        if (res) return T(tipo == Bomba ? m::F00(e.Velocidad) : m::F0a2(e.Velocidad));
        if (sorteo) return T(m::F0a4(Est(e.EstVelocidad, k)));
        return nullopt;
    case 8:
        if (elesk) return T(m::F0a2(e.PerdidaCarga));
        if (res) return T(tipo == Bomba ? m::F00(e.PerdidaCarga) : m::F0a2(e.PerdidaCarga));
        // A pump shows 0 in the draw view instead of its loss statistic.
        if (sorteo) return T(m::F0a4(tipo == Bomba ? 0.0f : Est(e.EstPerdida, k)));
        return nullopt;
    case 9:
        if (!tubo) return nullopt;
        // Loss per unit of length, for pipes only: a loss of 2 over 400 gives 0.005. A pipe
        // without a positive length gets no label.
        if (res) return Si(e.Longitud > 0, m::F2a3(e.PerdidaCarga / e.Longitud));
        // The draw statistic is already a head loss per metre.
        if (sorteo) return T(m::F0a4(Est(e.EstPerdida, k)));
        return nullopt;
    case 10:
        return T(texto::Rellena(e.Comentario, 20));
    case 11: {
        if (!tubo) return nullopt;
        // A nominal diameter of -1 counts as unset and leaves this part empty; the parts that
        // follow bring their own separator.
        std::string t = e.DiametroNominal == -1 ? "" : m::F0a3(e.DiametroNominal);
        std::string mat = texto::Recorta(e.Material), tim = texto::Recorta(e.Timbraje);
        if (mat != "<Ninguno>") t += " - " + mat;
        if (tim != "<Ninguno" && tim != "<Ninguno>") t += " - " + tim;
        return T(t);
    }
    default:
        return nullopt;
    }
}

std::vector<TextoEnPunto> TextosGotero(const ElementoMapa& g, PuntoMapa inicio, PuntoMapa fin, float h,
                                       int indice, const Situacion& s) {
    std::vector<TextoEnPunto> v;
    const std::size_t n = g.Subnodos.size();
    PuntoMapa a;
    // Anchor for texts about the whole lateral. Without sub-nodes it is the midpoint of the ends
    // moved right by h / 2. With 3 sub-nodes it is the second one, and with 4 it is halfway
    // between the second and third.
    if (n == 0)
        a = {(inicio.X + fin.X) / 2 + h / 2, (inicio.Y + fin.Y) / 2};
    else if (n % 2 == 1)
        a = {g.Subnodos[(n + 1) / 2 - 1].X, g.Subnodos[(n + 1) / 2 - 1].Y};
    else
        a = {(g.Subnodos[n / 2 - 1].X + g.Subnodos[n / 2].X) / 2,
             (g.Subnodos[n / 2 - 1].Y + g.Subnodos[n / 2].Y) / 2};
    // Points P0 … Pn+1: the start node, the sub-nodes, the end node.
    std::vector<PuntoMapa> p;
    p.push_back(inicio);
    for (const auto& sn : g.Subnodos)
        p.push_back({sn.X, sn.Y});
    p.push_back(fin);
    const std::size_t tramos = n + 1;
    // Segment k runs from p[k - 1] to p[k], so k starts at 1; 0 would index before the first
    // point.
    auto medio = [&](std::size_t k) {
        return PuntoMapa{(p[k - 1].X + p[k].X) / 2, (p[k - 1].Y + p[k].Y) / 2};
    };
    // Segment k has its data at index k - 1. There may be fewer sub-elements than segments, and a
    // null result makes porTramo skip those.
    auto tramo = [&](std::size_t k) -> const TramoMapa* {
        return k - 1 < g.Subelementos.size() ? &g.Subelementos[k - 1] : nullptr;
    };
    // E is -1 outside the draw view, so `res` and `E >= 0` cannot both hold. A draw view with no
    // statistic chosen falls back to the calculated results.
    const int E = s.VistaSorteo ? s.Estadistica : -1;
    const bool res = s.Resultados && E == -1;
    // Writes one text per segment, at its start or its middle, and leaves out segments whose
    // callback returns an empty optional.
    auto porTramo = [&](auto texto, bool alInicio) {
        for (std::size_t k = 1; k <= tramos; ++k)
            if (const TramoMapa* t = tramo(k))
                if (auto x = texto(*t)) v.push_back({alInicio ? p[k - 1] : medio(k), *x});
    };
    using OS = std::optional<std::string>;
    switch (indice) {
    case 0:
        v.push_back({a, texto::Recorta(g.Id)});
        break;
    case 1:
        porTramo([](const TramoMapa& t) -> OS { return m::F0a2(t.Longitud); }, false);
        break;
    case 2:
        porTramo([](const TramoMapa& t) -> OS { return m::General(t.DiametroInterior); }, false);
        break;
    case 3:
        porTramo([](const TramoMapa& t) -> OS { return m::General(t.Rugosidad); }, false);
        break;
    case 4:
        porTramo(
            [](const TramoMapa& t) -> OS { return Ninguno(t.Material) ? OS{} : texto::Recorta(t.Material); },
            false);
        break;
    case 6:
        // The factor converts cubic metres per second to litres per hour: 0.00001 becomes 36 l/h.
        if (res)
            v.push_back({{a.X + 2, a.Y}, m::F0a3(g.Caudal * 3.6e6) + " l/h"});
        else if (E >= 0)
            v.push_back({{a.X + 2, a.Y}, m::F0a3(Est(g.EstCaudal, E) * 3.6e6) + " l/h"});
        break;
    case 7:
        if (res)
            porTramo([](const TramoMapa& t) -> OS { return m::F0a2(t.VelocidadCalc); }, true);
        else if (E >= 0)
            v.push_back({a, m::F0a4(Est(g.EstVelocidad, E))});
        break;
    case 8:
        if (res)
            porTramo([](const TramoMapa& t) -> OS { return m::F0a2(t.PerdidaCargaCalc); }, false);
        else if (E >= 0)
            v.push_back({a, m::F0a4(Est(g.EstPerdida, E))});
        break;
    case 9:
        if (s.Resultados)
            porTramo(
                [](const TramoMapa& t) -> OS {
                    // A zero length would divide by zero, so that segment is skipped while the
                    // others keep their places.
                    if (!(t.Longitud != 0)) return {};
                    return m::F2a3(t.PerdidaCargaCalc / t.Longitud);
                },
                false);
        break;
    case 10:
        v.push_back({a, texto::Rellena(g.Comentario, 20)});
        break;
    default:
        break;
    }
    return v;
}

std::string alinear(const std::string& caption, const std::string& valor) {
    const std::string c = texto::Recorta(caption), val = texto::Recorta(valor);
    int run = 15;
    int estrechas = 0;
    for (char ch : c)
        if (ch == 'i' || ch == 'l' || ch == 'j' || ch == 't' || ch == 'f') ++estrechas;
    // Each pair of narrow letters, rounded up, earns one more blank to make up for their smaller
    // width. "Caudal" has one, so 15 becomes 16; the table adds 2, and its 6 letters leave 12
    // blanks.
    run += (estrechas + 1) / 2;
    static const std::map<std::string, int> ajuste = {{"Conducción", -2},
                                                      {"Diám. int.", 1},
                                                      {"Longitud", 1},
                                                      {"Rugosidad", -1},
                                                      {"Consumo", -3},
                                                      {"Alt. Piez.", -1},
                                                      {"Caudal", 2},
                                                      {"Velocidad", 1},
                                                      {"A", 5},
                                                      {"B", 5},
                                                      {"C", 5},
                                                      {"Alt. impulsion", -1},
                                                      {"Válvula", 3},
                                                      {"Demanda", -4},
                                                      {"P. Consigna", -1},
                                                      {"Ks val.abierta", -1},
                                                      {"Caudal Límite", -2},
                                                      {"Caudal inicial", -2}};
    // The lookup uses the trimmed caption and needs an exact match, accents and capitals included.
    // Renaming a caption without its table entry loses the correction.
    if (auto it = ajuste.find(c); it != ajuste.end()) run += it->second;
    const int largo = texto::Longitud(c);
    // A caption longer than its run gets one blank, so the value never touches it.
    const int blancos = run - largo >= 0 ? run - largo : 1;
    return c + std::string(static_cast<std::size_t>(blancos), ' ') + val;
}

} // namespace ombrex::mapa
