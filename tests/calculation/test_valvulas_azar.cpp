// Random networks with regulating valves of every kind, pipes beside them
// and loops back to their inlets, built in the model, saved with the
// network writer, read back and calculated as "Calcular" does. Every run that
// reports success must leave every element on its law, no valve passing water
// against it, and every node balanced; where the reference engine's source is
// at hand, the Hazen-Williams networks it solves with no warning must agree
// with it on the heads. A seeded table, the same on every run.
#include "Azar.h"
#include "BibliotecaVorsol.h"
#include "RedPrueba.h"
#include "UiGuion.h"
#include "ficheros_red.h"

#include "referencia_newton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifdef OMBREX_EPANET
#include "epanet2_2.h"
#endif

#ifndef OMBREX_CON_VORSOL
#define OMBREX_CON_VORSOL 0
#endif

using namespace ombrex;
using namespace ombrex::prueba;
namespace T = CodigoTipoNodo;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kG = 9.81;
// The head loss below which the solver takes a pipe's flow as an unknown of
// its own (a negligible loss): such a pipe is judged on the balance of its
// nodes, not on its law.
constexpr double kPerdidaDespreciable = 0.001;

// A random network as the generator draws it, before the model holds it.
struct NodoAzar {
    bool embalse = false;
    double cota = 0, lamina = 0, demanda = 0; // m, m, m³/s
    int indice = 0;                            // in its model array
};
struct ElementoAzar {
    int ni = 0, nf = 0;
    int valvula = -1; // -1 pipe, else 0 reducing, 1 sustaining, 2 flow-limiting
    double d = 0, l = 0, rug = 0, k = 0, ajuste = 0;
};
struct RedAzar {
    bool hw = false;
    std::vector<NodoAzar> nodos;
    std::vector<ElementoAzar> elementos;
    std::string forma; // the shapes it holds, for the table
};

RedAzar Genera(std::uint64_t semilla) {
    Azar a(semilla);
    RedAzar r;
    r.hw = a.P(0.6);
    auto tubo = [&](int i, int f) {
        ElementoAzar e;
        e.ni = i;
        e.nf = f;
        e.d = a.U(0.08, 0.3);
        e.l = a.U(50, 800);
        e.rug = r.hw ? a.U(100, 145) : a.U(0.00001, 0.0001);
        r.elementos.push_back(e);
    };
    NodoAzar e0;
    e0.embalse = true;
    e0.lamina = a.U(90, 140);
    r.nodos.push_back(e0);
    const int n = a.E(4, 10);
    std::vector<int> padre(1, -1), valvulaDe(1, -1);
    struct Pendiente {
        int valvula, entrada, desde;
    };
    std::vector<Pendiente> vueltas;
    int valvulas = 0;
    for (int i = 1; i <= n; ++i) {
        NodoAzar x;
        x.cota = a.U(0, 40);
        x.demanda = a.P(0.7) ? a.U(0.0005, 0.008) : 0.0;
        r.nodos.push_back(x);
        const int p = a.E(0, i - 1);
        padre.push_back(p);
        valvulaDe.push_back(-1);
        // A valve from a junction to this node, now and then turned against the flow.
        if (p > 0 && valvulas < 3 && a.P(0.45)) {
            ElementoAzar v;
            v.valvula = a.E(0, 2);
            const bool alReves = a.P(0.2);
            v.ni = alReves ? i : p;
            v.nf = alReves ? p : i;
            v.d = a.U(0.08, 0.2);
            const double area = kPi * v.d * v.d / 4;
            v.k = a.U(0.5, 5.0) / (2 * kG * area * area);
            v.ajuste = v.valvula == 2 ? a.U(0.001, 0.02) : a.U(5, 60);
            r.elementos.push_back(v);
            valvulaDe.back() = static_cast<int>(r.elementos.size()) - 1;
            ++valvulas;
            if (a.P(0.4)) {
                tubo(p, i); // a bypass beside it
                r.forma += "B";
            }
            if (a.P(0.35)) vueltas.push_back({valvulaDe.back(), v.ni, i});
            r.forma += "V" + std::to_string(v.valvula);
            if (alReves) r.forma += "r";
        } else {
            tubo(p, i);
        }
    }
    // Loops back to a valve's inlet: from a node at or below the valve's
    // outlet to its inlet.
    for (const Pendiente& v : vueltas) {
        std::vector<int> abajo;
        for (int j = 1; j <= n; ++j)
            for (int k = j; k > 0; k = padre[static_cast<std::size_t>(k)])
                if (k == v.desde) {
                    abajo.push_back(j);
                    break;
                }
        const int desde = abajo[static_cast<std::size_t>(a.E(0, static_cast<int>(abajo.size()) - 1))];
        if (desde != v.entrada) {
            tubo(desde, v.entrada);
            r.forma += "L";
        }
    }
    // A few loops, and a second reservoir now and then.
    for (int k = a.E(0, 2); k > 0; --k) {
        const int i = a.E(1, n), j = a.E(0, n);
        if (i != j) tubo(j, i);
    }
    if (a.P(0.35)) {
        NodoAzar e1;
        e1.embalse = true;
        e1.lamina = a.U(70, 140);
        r.nodos.push_back(e1);
        tubo(static_cast<int>(r.nodos.size()) - 1, a.E(1, n));
        r.forma += "E";
    }
    return r;
}

// An empty model with room for 40 records of every kind, as the
// initialisation file would give it.
void Vacia() {
    RedVacia(40);
    Red& r = red();
    for (int* m : {&r.MaxNodosUnion, &r.MaxEmbalses, &r.MaxBalsas, &r.MaxNodosPresionRegulada,
                   &r.MaxNodosConsumoConocido, &r.MaxHidrantes, &r.MaxEmisores, &r.MaxNodosSinCondicion,
                   &r.MaxNodosDobleCondicion, &r.MaxConducciones, &r.MaxConsumosEnRuta,
                   &r.MaxValvulasRegulacion, &r.MaxBombas, &r.MaxElesks})
        *m = 40;
}

// The network into the program's model, written with the network writer
// and read back as the open command reads it.
void AlModelo(RedAzar& g) {
    Vacia();
    AjustesSolver();
    ajustes().tipoperdidas = g.hw ? 2.0f : 9.0f;
    ajustes().maxresiduo = 1e-5f;
    ajustes().errordinam = 1e-5f;
    auto tipo = [&](const NodoAzar& x) {
        return x.embalse ? T::Embalse : x.demanda > 0 ? T::NodoConsumoConocido : T::NodoUnion;
    };
    for (std::size_t i = 0; i < g.nodos.size(); ++i) {
        NodoAzar& x = g.nodos[i];
        const std::string id = "N" + std::to_string(i);
        x.indice = x.embalse                 ? Embalse(id, static_cast<float>(x.lamina))
                   : tipo(x) == T::NodoUnion ? Union(id, static_cast<float>(x.cota))
                                             : ConsumoConocido(id, static_cast<float>(x.cota),
                                                               static_cast<float>(x.demanda));
    }
    int t = 0, v = 0;
    for (const ElementoAzar& e : g.elementos) {
        const NodoAzar &a = g.nodos[static_cast<std::size_t>(e.ni)], &b = g.nodos[static_cast<std::size_t>(e.nf)];
        if (e.valvula < 0) {
            Tubo("T" + std::to_string(++t), tipo(a), a.indice, tipo(b), b.indice, static_cast<float>(e.l),
                 static_cast<float>(e.d), static_cast<float>(e.rug));
        } else {
            const int i = Valvula("V" + std::to_string(++v), tipo(a), a.indice, tipo(b), b.indice, e.valvula,
                                  static_cast<float>(e.ajuste));
            auto& x = red().ValvulasRegulacion[i];
            x.Diámetro = static_cast<float>(e.d);
            x.Ks = static_cast<float>(e.k);
            x.Estado = 2;
        }
    }
    const std::string bytes = ficheros::BytesRed(red(), ajustes());
    Vacia();
    ficheros::LeeRedBytes(bytes, red(), ajustes());
}

// The head the run left at a node of the generator.
double Cabeza(const RedAzar& g, int n) {
    const NodoAzar& x = g.nodos[static_cast<std::size_t>(n)];
    const Red& r = red();
    if (x.embalse) return r.Embalses[x.indice].Lámina;
    if (x.demanda > 0) return r.NodosConsumoConocido[x.indice].AltPiezCalc;
    return r.NodosUnion[x.indice].AlturaPiezomCalc;
}

// The loss of a pipe at flow q as its law gives it, in double precision;
// negative Reynolds band: NaN where the law is not judged.
double PerdidaTubo(const RedAzar& g, const ElementoAzar& e, double q) {
    if (g.hw) {
        const double v = std::fabs(q) / (kPi * e.d * e.d / 4);
        return std::copysign(e.l * std::pow(v / (0.3545 * e.rug * std::pow(e.d, 0.63)), 1.0 / 0.54), q);
    }
    const double re = 4 * 1000.0 * std::fabs(q) / (kPi * e.d * 1e-3);
    if (re > 1800 && re < 3000) return std::nan("");
    referencia::detalle::Ley ley;
    return ley.Perdida(q, e.d, e.l, e.rug);
}

struct Juicio {
    std::vector<std::string> faltas; // laws broken, valves against their law, nodes off balance
    bool fcvAlReves = false;         // a flow-limiting valve under reverse head
};

Juicio Juzga(const RedAzar& g) {
    Juicio j;
    const Red& r = red();
    std::vector<double> balance(g.nodos.size(), 0.0), suma(g.nodos.size(), 0.0);
    int t = 0, v = 0;
    for (const ElementoAzar& e : g.elementos) {
        const double h1 = Cabeza(g, e.ni), h2 = Cabeza(g, e.nf), dh = h1 - h2;
        double q = 0;
        std::string id;
        if (e.valvula < 0) {
            q = r.Conducciones[++t].CaudalCalc;
            id = "T" + std::to_string(t);
            const double ley = PerdidaTubo(g, e, q);
            if (!std::isnan(ley) && std::fabs(dh) >= kPerdidaDespreciable &&
                std::fabs(dh - ley) > 0.01 * std::fabs(ley) + 2e-3)
                j.faltas.push_back(id + ": loss " + std::to_string(dh) + " against its law " + std::to_string(ley));
        } else {
            const auto& x = r.ValvulasRegulacion[++v];
            q = x.Caudal;
            id = "V" + std::to_string(v) + " (class " + std::to_string(e.valvula) + ", state " +
                 std::to_string(x.Estado) + ", Q " + std::to_string(q) + ", H1 " + std::to_string(h1) + ", H2 " +
                 std::to_string(h2) + ")";
            const double kq = e.k * q * std::fabs(q);
            const double consigna = e.ajuste + (e.valvula == 0   ? g.nodos[static_cast<std::size_t>(e.nf)].cota
                                                : e.valvula == 1 ? g.nodos[static_cast<std::size_t>(e.ni)].cota
                                                                 : 0.0);
            if (e.valvula == 2 && dh < 0) j.fcvAlReves = true;
            switch (x.Estado) {
            case 3:
                if (q != 0) j.faltas.push_back(id + ": closed with flow");
                break;
            case 1: {
                const double fijo = e.valvula == 0 ? h2 : e.valvula == 1 ? h1 : q;
                const double tol = e.valvula == 2 ? 0.01 * consigna : 2e-3;
                if (std::fabs(fijo - consigna) > tol) j.faltas.push_back(id + ": off its set value");
                if (q < -1e-6 || dh < kq - 2e-3 - 0.01 * kq) j.faltas.push_back(id + ": controls against its law");
                break;
            }
            case 2:
                if (std::fabs(dh - kq) > 0.01 * std::fabs(kq) + 2e-3)
                    j.faltas.push_back(id + ": passive loss off K·Q·|Q| " + std::to_string(kq));
                if (q < -1e-6) j.faltas.push_back(id + ": passes reverse flow");
                break;
            default:
                j.faltas.push_back(id + ": no state");
            }
        }
        balance[static_cast<std::size_t>(e.ni)] -= q;
        balance[static_cast<std::size_t>(e.nf)] += q;
        suma[static_cast<std::size_t>(e.ni)] += std::fabs(q);
        suma[static_cast<std::size_t>(e.nf)] += std::fabs(q);
    }
    for (std::size_t n = 0; n < g.nodos.size(); ++n) {
        if (g.nodos[n].embalse) continue;
        const double resto = balance[n] - g.nodos[n].demanda;
        if (std::fabs(resto) > 1e-5 + 1e-3 * suma[n])
            j.faltas.push_back("N" + std::to_string(n) + " off balance by " + std::to_string(resto) + " m³/s");
    }
    return j;
}

#ifdef OMBREX_EPANET
// The reference engine's heads at every node, when it solves with no warning.
bool Epanet(const RedAzar& g, std::vector<double>& h, bool& fcvAlReves) {
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    bool bien = EN_init(ph, "", "", EN_LPS, EN_HW) == 0;
    EN_setoption(ph, EN_TRIALS, 200);
    EN_setoption(ph, EN_ACCURACY, 1e-6);
    for (std::size_t i = 0; bien && i < g.nodos.size(); ++i) {
        const NodoAzar& x = g.nodos[i];
        int k = 0;
        bien = EN_addnode(ph, ("N" + std::to_string(i)).c_str(), x.embalse ? EN_RESERVOIR : EN_JUNCTION, &k) == 0;
        if (x.embalse)
            EN_setnodevalue(ph, k, EN_ELEVATION, x.lamina);
        else
            EN_setjuncdata(ph, k, x.cota, x.demanda * 1000, "");
    }
    int t = 0, v = 0;
    for (const ElementoAzar& e : g.elementos) {
        if (!bien) break;
        const std::string a = "N" + std::to_string(e.ni), b = "N" + std::to_string(e.nf);
        int k = 0;
        if (e.valvula < 0) {
            bien = EN_addlink(ph, ("T" + std::to_string(++t)).c_str(), EN_PIPE, a.c_str(), b.c_str(), &k) == 0 &&
                   EN_setpipedata(ph, k, e.l, e.d * 1000, e.rug, 0) == 0;
        } else {
            const int tipo = e.valvula == 0 ? EN_PRV : e.valvula == 1 ? EN_PSV : EN_FCV;
            const double area = kPi * e.d * e.d / 4;
            bien = EN_addlink(ph, ("V" + std::to_string(++v)).c_str(), tipo, a.c_str(), b.c_str(), &k) == 0;
            EN_setlinkvalue(ph, k, EN_DIAMETER, e.d * 1000);
            EN_setlinkvalue(ph, k, EN_MINORLOSS, e.k * 2 * kG * area * area);
            EN_setlinkvalue(ph, k, EN_INITSETTING, e.valvula == 2 ? e.ajuste * 1000 : e.ajuste);
        }
    }
    const int cod = bien ? EN_solveH(ph) : -1;
    bien = bien && cod == 0;
    h.assign(g.nodos.size(), 0.0);
    // The engine numbers its junctions before its reservoirs: by label.
    for (std::size_t i = 0; bien && i < g.nodos.size(); ++i) {
        int k = 0;
        bien = EN_getnodeindex(ph, ("N" + std::to_string(i)).c_str(), &k) == 0 &&
               EN_getnodevalue(ph, k, EN_HEAD, &h[i]) == 0;
    }
    for (const ElementoAzar& e : g.elementos)
        if (bien && e.valvula == 2 &&
            h[static_cast<std::size_t>(e.nf)] > h[static_cast<std::size_t>(e.ni)])
            fcvAlReves = true;
    EN_deleteproject(ph);
    return bien;
}
#endif

} // namespace

TEST(ValvulasAzar, EverySuccessKeepsEveryValveOnItsLaw) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    UiGuion ui;
    Entorno trabajo{"OMBREX_WORK_DIR", CarpetaPropia("valvulas_azar_")};
    constexpr int kRedes = 300;
    struct Cuenta {
        int redes = 0, exito = 0, fallos = 0, fallosQueResuelve = 0, faltas = 0, comparadas = 0, fueraDeReferencia = 0;
        double peor = 0;
    };
    std::map<std::string, Cuenta> tabla; // by valve kinds and shapes
    std::map<int, int> estados;          // failures by status
    auto fila = [](const RedAzar& g) {
        std::string f = g.hw ? "H-W" : "D-W";
        if (g.forma.find('B') != std::string::npos) f += ", bypass";
        if (g.forma.find('L') != std::string::npos) f += ", loop to inlet";
        if (g.forma.find('r') != std::string::npos) f += ", valve against the flow";
        if (g.forma.find('V') == std::string::npos) f += ", no valve";
        return f;
    };
    for (int s = 1; s <= kRedes; ++s) {
        RedAzar g = Genera(static_cast<std::uint64_t>(s));
        SCOPED_TRACE("network " + std::to_string(s) + " " + g.forma);
        vorsol16::Descarga();
        AlModelo(g);
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        Cuenta& c = tabla[fila(g)];
        ++c.redes;
        if (EstadoCalc().MS != 0) {
            ++c.fallos;
            ++estados[EstadoCalc().MS];
#ifdef OMBREX_EPANET
            std::vector<double> h;
            bool fcvAlReves = false;
            if (g.hw && Epanet(g, h, fcvAlReves)) ++c.fallosQueResuelve;
#endif
            continue;
        }
        ++c.exito;
        const Juicio j = Juzga(g);
        if (!j.faltas.empty()) {
            ++c.faltas;
            for (const std::string& f : j.faltas)
                ADD_FAILURE() << f;
        }
#ifdef OMBREX_EPANET
        std::vector<double> h;
        bool fcvAlReves = j.fcvAlReves;
        if (g.hw && Epanet(g, h, fcvAlReves) && !fcvAlReves) {
            ++c.comparadas;
            double peor = 0;
            for (std::size_t n = 0; n < g.nodos.size(); ++n)
                peor = std::max(peor, std::fabs(h[n] - Cabeza(g, static_cast<int>(n))));
            c.peor = std::max(c.peor, peor);
            if (peor > 0.1) {
                ++c.fueraDeReferencia;
                ADD_FAILURE() << "heads " << peor << " m off the reference engine";
            }
        }
#endif
    }
    vorsol16::Descarga();
    // failed: no success; of them, H-W networks the engine solves with no
    // warning; faults: successes with an element off its law or a node off
    // balance; compared: H-W successes the engine solves with no warning.
    std::printf("%-52s %5s %6s %6s %9s %6s %8s %6s %8s\n", "networks", "count", "solved", "failed",
                "engine ok", "faults", "compared", "off", "worst m");
    for (const auto& [f, c] : tabla)
        std::printf("%-52s %5d %6d %6d %9d %6d %8d %6d %8.4f\n", f.c_str(), c.redes, c.exito, c.fallos,
                    c.fallosQueResuelve, c.faltas, c.comparadas, c.fueraDeReferencia, c.peor);
    for (const auto& [ms, n] : estados)
        std::printf("failed with MS %d: %d\n", ms, n);
}
