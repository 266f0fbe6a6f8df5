#include "lector_inp.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace solver::banco {

namespace {

double Numero(const std::string& s, bool& ok) {
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) ok = false;
    return v;
}

std::string Mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct Tubo {
    std::string ni, nf;
    double l = 0, d = 0, k = 0;
};

// Flow units to m³/s.
std::optional<double> Caudal(const std::string& u) {
    static const std::map<std::string, double> f = {{"LPS", 1e-3},          {"LPM", 1e-3 / 60.0},
                                                    {"MLD", 1e3 / 86400.0}, {"CMH", 1.0 / 3600.0},
                                                    {"CMD", 1.0 / 86400.0}, {"SI", 1e-3}};
    const auto i = f.find(u);
    if (i == f.end()) return std::nullopt;
    return i->second;
}

} // namespace

std::optional<Red> LeeInp(const std::string& ruta, std::string* error) {
    auto falla = [&](const std::string& e) -> std::optional<Red> {
        if (error) *error = e;
        return std::nullopt;
    };
    std::ifstream f(ruta);
    if (!f) return falla("cannot open " + ruta);
    std::vector<std::string> uniones, fijos;
    std::map<std::string, double> demanda, cabeza;
    std::vector<Tubo> tubos;
    std::string seccion, linea, unidades = "GPM", perdidas = "H-W";
    double multiplicador = 1.0, viscosidad = 1.0;
    bool demandasSeparadas = false;
    std::map<std::string, double> demandasSeccion;
    bool ok = true;
    while (std::getline(f, linea)) {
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
            demanda[t[0]] = t.size() > 2 ? Numero(t[2], ok) : 0.0;
        } else if (seccion == "[RESERVOIRS]") {
            if (t.size() > 2) return falla("reservoir head pattern: " + t[0]);
            fijos.push_back(t[0]);
            cabeza[t[0]] = Numero(t.at(1), ok);
        } else if (seccion == "[TANKS]") {
            fijos.push_back(t[0]);
            cabeza[t[0]] = Numero(t.at(1), ok) + Numero(t.at(2), ok);
        } else if (seccion == "[PIPES]") {
            if (t.size() < 6) return falla("short pipe line: " + t[0]);
            if (t.size() > 6 && Numero(t[6], ok) != 0.0) return falla("minor loss: " + t[0]);
            if (t.size() > 7 && Mayusculas(t[7]) != "OPEN") return falla("pipe status: " + t[0]);
            tubos.push_back({t[1], t[2], Numero(t[3], ok), Numero(t[4], ok), Numero(t[5], ok)});
        } else if (seccion == "[DEMANDS]") {
            demandasSeparadas = true;
            demandasSeccion[t[0]] += Numero(t.at(1), ok);
        } else if (seccion == "[PUMPS]" || seccion == "[VALVES]" || seccion == "[EMITTERS]") {
            return falla("section not read: " + seccion);
        } else if (seccion == "[OPTIONS]") {
            const std::string k = Mayusculas(t[0]);
            if (k == "UNITS") unidades = Mayusculas(t.at(1));
            if (k == "HEADLOSS") perdidas = Mayusculas(t.at(1));
            if (k == "VISCOSITY") viscosidad = Numero(t.at(1), ok);
            if (k == "DEMAND" && t.size() > 2 && Mayusculas(t[1]) == "MULTIPLIER")
                multiplicador = Numero(t[2], ok);
        }
        if (!ok) return falla("bad number in: " + linea);
    }
    if (demandasSeparadas) demanda = demandasSeccion; // [DEMANDS] replaces the junctions' base demands
    if (perdidas != "D-W") return falla("head loss " + perdidas + " (only D-W is read)");
    const auto factorQ = Caudal(unidades);
    if (!factorQ) return falla("flow units " + unidades + " (only SI units are read)");

    // Junctions first, then the known heads.
    std::map<std::string, int> numero;
    for (const auto& id : uniones)
        numero.emplace(id, static_cast<int>(numero.size()) + 1);
    for (const auto& id : fijos)
        numero.emplace(id, static_cast<int>(numero.size()) + 1);
    const int nn = static_cast<int>(numero.size()), nt = static_cast<int>(tubos.size());
    Red r;
    r.PARAM_A = {9, 50, 1, 2, 0, 1, 0, nn, 0, nt, nt, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.PARAM_B = FABRICA_B;
    r.PARAM_B[0] =
        static_cast<float>(viscosidad * 1e-3); // relative kinematic viscosity × water's, × 1000 kg/m³
    auto pon = [](std::vector<float>& m, int filas, int i, int col, double v) {
        m[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(filas) +
          static_cast<std::size_t>(i - 1)] = static_cast<float>(v);
    };
    r.NODOS.assign(static_cast<std::size_t>(nn) * 3, 0.0f);
    for (const auto& id : uniones) {
        pon(r.NODOS, nn, numero[id], 1, 2);
        pon(r.NODOS, nn, numero[id], 3, demanda[id] * multiplicador * *factorQ);
    }
    for (const auto& id : fijos) {
        pon(r.NODOS, nn, numero[id], 1, 1);
        pon(r.NODOS, nn, numero[id], 2, cabeza[id]);
    }
    r.LOS_TUBOS.assign(static_cast<std::size_t>(std::max(nt, 1)) * 12, 0.0f);
    for (int i = 1; i <= nt; ++i) {
        const Tubo& t = tubos[static_cast<std::size_t>(i - 1)];
        const auto a = numero.find(t.ni), b = numero.find(t.nf);
        if (a == numero.end() || b == numero.end()) return falla("pipe to a missing node");
        pon(r.LOS_TUBOS, nt, i, 1, a->second);
        pon(r.LOS_TUBOS, nt, i, 2, b->second);
        pon(r.LOS_TUBOS, nt, i, 3, t.d / 1000.0); // mm
        pon(r.LOS_TUBOS, nt, i, 9, t.l);
        pon(r.LOS_TUBOS, nt, i, 10, t.k / 1000.0); // mm
        pon(r.LOS_TUBOS, nt, i, 11, 1.0);          // no singular losses
    }
    r.HIDR_REG.assign(7, 0.0f);
    r.LAS_BOMBAS.assign(12, 0.0f);
    r.LAS_VALVULAS.assign(12, 0.0f);
    r.PSING.assign(3, 0.0f);
    return r;
}

} // namespace solver::banco
