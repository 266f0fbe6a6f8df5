/*
 * Reads a network file line by line into maps and lists keyed by the file's own ids, then turns
 * them into the flat float arrays of `Red`. The two stages are kept apart because units, demands
 * and curves may stand anywhere in the file, so nothing is converted or numbered until the last
 * line is in. Nodes then get numbers from 1, and pipes and pumps look up their ends by id.
 * Unsupported input stops the work through one shared failure path, which returns an empty
 * optional and a reason.
 */
#include "lector_inp.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace solver::banco {

namespace {

// Clears `ok` on failure but never sets it, so one flag can cover several numbers of a line. The
// whole word must be used up: "12" passes, while "12x" and an empty string fail.
double Numero(const std::string& s, bool& ok) {
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) ok = false;
    return v;
}

// Changes ASCII letters only, whatever the locale, which is enough for section names and keywords.
std::string Mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct Tubo {
    std::string ni, nf;
    double l = 0, d = 0, k = 0;
};

struct Bomba {
    std::string ni, nf, curva;
};

// Flow units to m³/s.
std::optional<double> Caudal(const std::string& u) {
    // Each factor is the volume of the unit in m³ over its time in seconds: 36 CMH gives 36 / 3600
    // = 0.01 m³/s. A unit found here also makes LeeInp take lengths as metres.
    static const std::map<std::string, double> f = {{"LPS", 1e-3},          {"LPM", 1e-3 / 60.0},
                                                    {"MLD", 1e3 / 86400.0}, {"CMH", 1.0 / 3600.0},
                                                    {"CMD", 1.0 / 86400.0}, {"SI", 1e-3}};
    const auto i = f.find(u);
    if (i == f.end()) return std::nullopt;
    return i->second;
}

// US customary flow units to m³/s (their lengths are feet, diameters inches).
std::optional<double> CaudalUS(const std::string& u) {
    constexpr double PIE3 = 0.028316846592;
    static const std::map<std::string, double> f = {{"GPM", 6.30901964e-5},
                                                    {"CFS", PIE3},
                                                    {"MGD", 1e6 * 3.785411784e-3 / 86400.0},
                                                    {"IMGD", 1e6 * 4.54609e-3 / 86400.0},
                                                    {"AFD", 1233.48183754752 / 86400.0}};
    const auto i = f.find(u);
    if (i == f.end()) return std::nullopt;
    return i->second;
}

// The head gain A·Q² + B·Q + C of a pump through the points of its curve:
// one point (Q0, H0) as the reference engine takes it (4/3 H0 at shut-off, no
// head at twice Q0), three points exactly.
std::optional<std::array<double, 3>> Curva(const std::vector<std::pair<double, double>>& p) {
    // With Q0 = 0.1 and H0 = 30 this gives A = -1000, B = 0 and C = 40, so the head is 30 at 0.1
    // and 0 at 0.2. A flow of zero would divide by zero, hence the check.
    if (p.size() == 1) {
        const auto [q, h] = p[0];
        if (q <= 0.0) return std::nullopt;
        return std::array<double, 3>{-h / (3.0 * q * q), 0.0, 4.0 * h / 3.0};
    }
    if (p.size() != 3) return std::nullopt;
    const auto [q0, h0] = p[0];
    const auto [q1, h1] = p[1];
    const auto [q2, h2] = p[2];
    // Flows must rise strictly, which also keeps the three divisors below from being zero.
    if (q1 <= q0 || q2 <= q1) return std::nullopt;
    // Newton's divided differences: the points (0, 40), (1, 37), (2, 28) give slopes -3 and -9, so
    // a = -3, b = 0 and the constant is 40.
    const double d01 = (h1 - h0) / (q1 - q0), d12 = (h2 - h1) / (q2 - q1);
    const double a = (d12 - d01) / (q2 - q0);
    const double b = d01 - a * (q0 + q1);
    return std::array<double, 3>{a, b, h0 - a * q0 * q0 - b * q0};
}

} // namespace

std::optional<Red> LeeInp(const std::string& ruta, std::string* error) {
    // Gives every refusal the same form: the reason goes to `error` if the caller passed one, and
    // the result is empty.
    auto falla = [&](const std::string& e) -> std::optional<Red> {
        if (error) *error = e;
        return std::nullopt;
    };
    std::ifstream f(ruta);
    if (!f) return falla("cannot open " + ruta);
    std::vector<std::string> uniones, fijos;
    std::map<std::string, double> demanda, cabeza;
    std::vector<Tubo> tubos;
    std::vector<Bomba> bombas;
    std::map<std::string, std::vector<std::pair<double, double>>> curvas;
    // These values hold when the file has no such option: US gallons per minute and
    // Hazen-Williams.
    std::string seccion, linea, unidades = "GPM", perdidas = "H-W";
    double multiplicador = 1.0, viscosidad = 1.0;
    bool demandasSeparadas = false;
    std::map<std::string, double> demandasSeccion;
    bool ok = true;
    while (std::getline(f, linea)) {
        // A semicolon starts a comment, so the rest is cut before the line is split into words.
        if (const auto p = linea.find(';'); p != std::string::npos) linea.erase(p);
        std::istringstream in(linea);
        std::vector<std::string> t;
        for (std::string w; in >> w;)
            t.push_back(w);
        if (t.empty()) continue;
        if (t[0].front() == '[') {
            seccion = Mayusculas(t[0]);
            continue;
        }
        if (seccion == "[JUNCTIONS]") {
            uniones.push_back(t[0]);
            // The third word is the base demand; a junction line without it demands nothing.
            demanda[t[0]] = t.size() > 2 ? Numero(t[2], ok) : 0.0;
        } else if (seccion == "[RESERVOIRS]") {
            if (t.size() > 2) return falla("reservoir head pattern: " + t[0]);
            fijos.push_back(t[0]);
            cabeza[t[0]] = Numero(t.at(1), ok);
        } else if (seccion == "[TANKS]") {
            fijos.push_back(t[0]);
            // The known head is the bottom elevation plus the initial level: 100 and 5 give 105.
            cabeza[t[0]] = Numero(t.at(1), ok) + Numero(t.at(2), ok);
        } else if (seccion == "[PIPES]") {
            if (t.size() < 6) return falla("short pipe line: " + t[0]);
            if (t.size() > 6 && Numero(t[6], ok) != 0.0) return falla("minor loss: " + t[0]);
            // A pipe closed at the start carries nothing: it is left out.
            if (t.size() > 7 && Mayusculas(t[7]) == "CLOSED") continue;
            if (t.size() > 7 && Mayusculas(t[7]) != "OPEN") return falla("pipe status: " + t[0]);
            tubos.push_back({t[1], t[2], Numero(t[3], ok), Numero(t[4], ok), Numero(t[5], ok)});
        } else if (seccion == "[DEMANDS]") {
            demandasSeparadas = true;
            // Several lines for one junction add up: demands of 2 and 3 give 5.
            demandasSeccion[t[0]] += Numero(t.at(1), ok);
        } else if (seccion == "[PUMPS]") {
            // Exactly five words are taken: id, two nodes, HEAD and the curve's id. A further
            // setting after them is refused, not ignored.
            if (t.size() != 5 || Mayusculas(t[3]) != "HEAD")
                return falla("pump without a head curve: " + t[0]);
            bombas.push_back({t[1], t[2], t[4]});
        } else if (seccion == "[CURVES]") {
            if (t.size() < 3) return falla("short curve line: " + t[0]);
            // Points keep their order in the file, and Curva later insists that their flows rise.
            curvas[t[0]].emplace_back(Numero(t[1], ok), Numero(t[2], ok));
        } else if (seccion == "[VALVES]" || seccion == "[EMITTERS]") {
            return falla("section not read: " + seccion);
        } else if (seccion == "[OPTIONS]") {
            const std::string k = Mayusculas(t[0]);
            if (k == "UNITS") unidades = Mayusculas(t.at(1));
            if (k == "HEADLOSS") perdidas = Mayusculas(t.at(1));
            if (k == "VISCOSITY") viscosidad = Numero(t.at(1), ok);
            if (k == "DEMAND" && t.size() > 2 && Mayusculas(t[1]) == "MULTIPLIER")
                multiplicador = Numero(t[2], ok);
        }
        // Checked after each line so that the message can quote the one that failed.
        if (!ok) return falla("bad number in: " + linea);
    }
    if (demandasSeparadas) demanda = demandasSeccion; // [DEMANDS] replaces the junctions' base demands
    if (perdidas != "D-W" && perdidas != "H-W")
        return falla("head loss " + perdidas + " (only D-W and H-W are read)");
    const bool hw = perdidas == "H-W";
    // Lengths and heads in metres or feet, diameters in millimetres or inches;
    // a Darcy-Weisbach roughness in millimetres or thousandths of a foot.
    auto factorQ = Caudal(unidades);
    const bool si = factorQ.has_value();
    if (!si) factorQ = CaudalUS(unidades);
    if (!factorQ) return falla("flow units " + unidades);
    const double fL = si ? 1.0 : 0.3048;
    // Metric values are divided by 1000 and US ones multiplied by the factor given: 200 mm gives
    // 0.2 m, and 12 inches with 0.0254 give 0.3048 m.
    auto milesimas = [si](double v, double pulgadaOPie) { return si ? v / 1000.0 : v * pulgadaOPie; };
    // Heads read so far are in the file's length unit.
    for (auto& [id, h] : cabeza)
        h *= fL;

    // Junctions first, then the known heads.
    std::map<std::string, int> numero;
    // The size is read before the insertion, so numbers run 1, 2, 3 without gaps; a repeated id
    // keeps its first number.
    for (const auto& id : uniones)
        numero.emplace(id, static_cast<int>(numero.size()) + 1);
    for (const auto& id : fijos)
        numero.emplace(id, static_cast<int>(numero.size()) + 1);
    const int nn = static_cast<int>(numero.size()), nt = static_cast<int>(tubos.size());
    const int nb = static_cast<int>(bombas.size());
    Red r;
    // The first entry follows the head loss formula, and the counts must agree with the rows of
    // the matrices filled below.
    r.PARAM_A = {hw ? 2 : 9, 50, 1, 2, 0, 1, 0, nn, 0, nt + nb, nt, nb, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.PARAM_B = FABRICA_B;
    r.PARAM_B[0] =
        static_cast<float>(viscosidad * 1e-3); // relative kinematic viscosity × water's, × 1000 kg/m³
    // Matrices are stored by columns, with `i` and `col` counted from 1: with 4 rows, row 2 of
    // column 3 lands at 2 * 4 + 1 = 9. `filas` must be the row count the array was sized with.
    auto pon = [](std::vector<float>& m, int filas, int i, int col, double v) {
        m[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(filas) +
          static_cast<std::size_t>(i - 1)] = static_cast<float>(v);
    };
    r.NODOS.assign(static_cast<std::size_t>(nn) * 3, 0.0f);
    for (const auto& id : uniones) {
        // Column 1 tells the kinds of node apart: 2 for a junction, whose demand goes in column 3,
        // and 1 for a known head, kept in column 2.
        pon(r.NODOS, nn, numero[id], 1, 2);
        pon(r.NODOS, nn, numero[id], 3, demanda[id] * multiplicador * *factorQ);
    }
    for (const auto& id : fijos) {
        pon(r.NODOS, nn, numero[id], 1, 1);
        pon(r.NODOS, nn, numero[id], 2, cabeza[id]);
    }
    // Without pipes one row of zeros remains, so the array is never empty; the pumps do the same.
    r.LOS_TUBOS.assign(static_cast<std::size_t>(std::max(nt, 1)) * 12, 0.0f);
    for (int i = 1; i <= nt; ++i) {
        const Tubo& t = tubos[static_cast<std::size_t>(i - 1)];
        const auto a = numero.find(t.ni), b = numero.find(t.nf);
        if (a == numero.end() || b == numero.end()) return falla("pipe to a missing node");
        pon(r.LOS_TUBOS, nt, i, 1, a->second);
        pon(r.LOS_TUBOS, nt, i, 2, b->second);
        pon(r.LOS_TUBOS, nt, i, 3, milesimas(t.d, 0.0254));
        pon(r.LOS_TUBOS, nt, i, 9, t.l * fL);
        pon(r.LOS_TUBOS, nt, i, 10,
            hw ? t.k : milesimas(t.k, 0.3048e-3)); // Hazen-Williams: the coefficient C
        pon(r.LOS_TUBOS, nt, i, 11, 1.0);          // no singular losses
    }
    r.LAS_BOMBAS.assign(static_cast<std::size_t>(std::max(nb, 1)) * 12, 0.0f);
    for (int i = 1; i <= nb; ++i) {
        const Bomba& b = bombas[static_cast<std::size_t>(i - 1)];
        const auto a = numero.find(b.ni), z = numero.find(b.nf);
        if (a == numero.end() || z == numero.end()) return falla("pump to a missing node");
        const auto c = curvas.find(b.curva);
        if (c == curvas.end()) return falla("pump curve not found: " + b.curva);
        // Points are converted before the fit, so the coefficients hold for m³/s and metres.
        std::vector<std::pair<double, double>> puntos;
        for (const auto& [q, h] : c->second)
            puntos.emplace_back(q * *factorQ, h * fL);
        const auto abc = Curva(puntos);
        if (!abc) return falla("pump curve of 1 or 3 points only: " + b.curva);
        pon(r.LAS_BOMBAS, nb, i, 1, a->second);
        pon(r.LAS_BOMBAS, nb, i, 2, z->second);
        pon(r.LAS_BOMBAS, nb, i, 3, 0.3); // only the velocity shown reads it
        pon(r.LAS_BOMBAS, nb, i, 9, (*abc)[0]);
        pon(r.LAS_BOMBAS, nb, i, 10, (*abc)[1]);
        pon(r.LAS_BOMBAS, nb, i, 11, (*abc)[2]);
        pon(r.LAS_BOMBAS, nb, i, 12, 1.0);
    }
    r.HIDR_REG.assign(7, 0.0f);
    r.LAS_VALVULAS.assign(12, 0.0f);
    r.PSING.assign(3, 0.0f);
    return r;
}

} // namespace solver::banco
