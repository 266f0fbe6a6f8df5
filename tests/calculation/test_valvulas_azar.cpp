// Random networks with regulating valves of every kind, pipes beside them,
// loops back to their inlets and hydrants (open, closed, regulated) behind
// them, built in the model, saved with the network writer, read back and
// calculated as "Calcular" does, once at tightened tolerances and once at the
// program's factory settings. Every run that reports success must leave every
// element on its law, no valve passing water against it, no reducing valve's
// outlet above its set head, no closed hydrant taking water, and every node
// balanced; where the reference engine's source is at hand, the Hazen-Williams
// networks whose answer from it balances at every node must agree with it on
// the heads. The program's own check judges every success before it is
// taken: an answer it refuses must not be one the reference engine confirms
// (its heads within 1 cm of the engine's clean, balanced answer). A seeded
// table, the same on every run; OMBREX_VALVULAS_AZAR_DESDE gives another
// first network for a wider run by hand.
#include "Autocomprobacion.h"
#include "Azar.h"
#include "BibliotecaVorsol.h"
#include "ConfiguracionAlarmas.h"
#include "EstadoLeyenda.h"
#include "RedPrueba.h"
#include "SeriePrueba.h"
#include "ReferenciaEpanet.h"
#include "Sorteos.h"
#include "UiGuion.h"
#include "ficheros_red.h"

#include "referencia_newton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
enum TipoHidrante { sinHidrante, abierto, cerrado, regulado };
struct NodoAzar {
    bool embalse = false;
    double cota = 0, lamina = 0, demanda = 0; // m, m, m³/s; a closed hydrant's demand is kept, not asked
    TipoHidrante hidrante = sinHidrante;
    double ks = 0, ksParc = 0; // a regulated hydrant's law H − z = (ks + ksParc)·Q², s²/m⁵
    int indice = 0;            // in its model array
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

// Hydrants behind the valves, from a stream of their own so that the rest of
// the network is drawn as before: hung from a valve's outlet, or alone in a
// sector of their own behind a new valve of the same kind from the same
// inlet. A closed hydrant there leaves the sector at rest.
void Hidrantes(RedAzar& r, std::uint64_t semilla) {
    Azar a(semilla + 0x5DEECE66Dull);
    const std::size_t n = r.elementos.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (r.elementos[k].valvula < 0 || !a.P(0.6)) continue;
        int desde = r.elementos[k].nf;
        if (a.P(0.5)) {
            ElementoAzar v = r.elementos[k];
            NodoAzar j;
            j.cota = a.U(0, 40);
            r.nodos.push_back(j);
            v.nf = static_cast<int>(r.nodos.size()) - 1;
            r.elementos.push_back(v);
            desde = v.nf;
            r.forma += "S";
        }
        NodoAzar h;
        h.cota = a.U(0, 40);
        h.demanda = a.U(0.0005, 0.008);
        h.hidrante = static_cast<TipoHidrante>(a.E(1, 3));
        if (h.hidrante == regulado) {
            h.ks = a.U(1e4, 3e5);
            h.ksParc = a.U(0, 5e4);
        }
        r.nodos.push_back(h);
        ElementoAzar t;
        t.ni = desde;
        t.nf = static_cast<int>(r.nodos.size()) - 1;
        t.d = a.U(0.08, 0.2);
        t.l = a.U(10, 200);
        t.rug = r.hw ? a.U(100, 145) : a.U(0.00001, 0.0001);
        r.elementos.push_back(t);
        r.forma += h.hidrante == abierto ? "Ha" : h.hidrante == cerrado ? "Hc" : "Hr";
    }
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
// and read back as the open command reads it; at the program's factory
// settings or at tightened tolerances and conditioning.
void AlModelo(RedAzar& g, bool deFabrica) {
    Vacia();
    if (!deFabrica) {
        AjustesSolver();
        ajustes().maxresiduo = 1e-5f;
        ajustes().errordinam = 1e-5f;
    }
    ajustes().tipoperdidas = g.hw ? 2.0f : 9.0f;
    auto tipo = [&](const NodoAzar& x) {
        return x.embalse ? T::Embalse
               : x.hidrante != sinHidrante ? T::Hidrante
               : x.demanda > 0 ? T::NodoConsumoConocido
                               : T::NodoUnion;
    };
    for (std::size_t i = 0; i < g.nodos.size(); ++i) {
        NodoAzar& x = g.nodos[i];
        const std::string id = "N" + std::to_string(i);
        if (x.hidrante != sinHidrante) {
            x.indice = Hidrante(id, static_cast<float>(x.cota), static_cast<float>(x.demanda));
            auto& h = red().Hidrantes[x.indice];
            if (x.hidrante == cerrado) {
                h.DemandaAnterior = h.Demanda;
                h.Demanda = 0;
            }
            h.Regulación = x.hidrante == regulado ? 1 : 0;
            h.Ks = static_cast<float>(x.ks);
            h.KsParc = static_cast<float>(x.ksParc);
            h.N = 2;
            continue;
        }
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
    if (x.hidrante != sinHidrante) return r.Hidrantes[x.indice].AltPiezCalc;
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

// How far a run at the given tolerances may stand off the laws and the
// balances: at the factory tolerance (1E-3 of the mean flow) a node's balance
// and a valve at rest are only that close. The solver stops once its flows
// move by less than that share of their sum, so a node of small flows in a
// network of large ones may be off by that much of the network's whole flow:
// a dead-end hydrant fed 1,1 l/s in a network carrying 163 l/s in all was off
// by 0,037 l/s.
struct Holgura {
    double balance = 1e-3; // of the flows through the node
    double reverso = 1e-6; // m³/s a valve may pass backwards
    double total = 0;      // of the sum of every element's flow
};
Holgura HolguraDe(bool deFabrica) {
    return deFabrica ? Holgura{2e-2, 1e-4, 1e-3} : Holgura{};
}

struct Juicio {
    std::vector<std::string> faltas; // laws broken, valves against their law, nodes off balance
    bool fcvAlReves = false;         // a flow-limiting valve under reverse head
};

Juicio Juzga(const RedAzar& g, const Holgura& holgura) {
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
                if (q < -holgura.reverso || dh < kq - 2e-3 - 0.01 * kq)
                    j.faltas.push_back(id + ": controls against its law");
                break;
            }
            case 2:
                if (std::fabs(dh - kq) > 0.01 * std::fabs(kq) + 2e-3)
                    j.faltas.push_back(id + ": passive loss off K·Q·|Q| " + std::to_string(kq));
                if (q < -holgura.reverso) j.faltas.push_back(id + ": passes reverse flow");
                if (e.valvula == 0 && h2 > consigna + 2e-3)
                    j.faltas.push_back(id + ": outlet above its set head " + std::to_string(consigna));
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
    // A hydrant delivers its demand while its head reaches the demand's loss,
    // else what its law H − z = k·Q² gives; a closed one, nothing.
    std::vector<double> salida(g.nodos.size(), 0.0);
    for (std::size_t n = 0; n < g.nodos.size(); ++n) {
        const NodoAzar& x = g.nodos[n];
        salida[n] = x.demanda;
        if (x.hidrante == sinHidrante) continue;
        const auto& h = r.Hidrantes[x.indice];
        const double q = h.ConsumoCalc, p = h.AltPiezCalc - x.cota, k = x.ks + x.ksParc;
        const std::string id = "N" + std::to_string(n) + " (hydrant, Q " + std::to_string(q) + ", H " +
                               std::to_string(h.AltPiezCalc) + ")";
        salida[n] = q;
        if (x.hidrante == cerrado) {
            if (q != 0) j.faltas.push_back(id + ": closed and takes water");
        } else if (std::fabs(q - x.demanda) <= 1e-6 + 1e-3 * x.demanda) {
            if (p < k * q * q - 2e-3 - 0.01 * k * q * q)
                j.faltas.push_back(id + ": delivers its demand below its law's head");
        } else if (q <= 0) {
            if (q < 0 || p > 2e-3) j.faltas.push_back(id + ": gives nothing under pressure");
        } else if (q > x.demanda || std::fabs(p - k * q * q) > 2e-3 + 0.01 * k * q * q) {
            j.faltas.push_back(id + ": off its law");
        }
    }
    double total = 0;
    for (const double s : suma)
        total += s / 2;
    for (std::size_t n = 0; n < g.nodos.size(); ++n) {
        if (g.nodos[n].embalse) continue;
        const double resto = balance[n] - salida[n];
        if (std::fabs(resto) > 1e-5 + holgura.balance * suma[n] + holgura.total * total)
            j.faltas.push_back("N" + std::to_string(n) + " off balance by " + std::to_string(resto) + " m³/s");
    }
    return j;
}

#ifdef OMBREX_EPANET
// The reference engine's heads at every node, when it solves with no error
// and no warning, its answer balances at every node and it judges the hydrants by the same
// laws: a hydrant is a junction; one that delivers by its law a flow-control
// valve set to the demand, to an emitter of the law's coefficient; an open
// one without regulation has no law to fall back on, and the engine, which
// keeps its demand at any head, is no reference where it stands below its
// elevation.
bool Epanet(const RedAzar& g, std::vector<double>& h, bool& fcvAlReves, int* aviso = nullptr) {
    EN_Project ph = nullptr;
    EN_createproject(&ph);
    bool bien = EN_init(ph, "", "", EN_LPS, EN_HW) == 0;
    EN_setoption(ph, EN_TRIALS, 200);
    EN_setoption(ph, EN_ACCURACY, 1e-6);
    for (std::size_t i = 0; bien && i < g.nodos.size(); ++i) {
        const NodoAzar& x = g.nodos[i];
        int k = 0;
        bien = EN_addnode(ph, ("N" + std::to_string(i)).c_str(), x.embalse ? EN_RESERVOIR : EN_JUNCTION, &k) == 0;
        if (x.embalse) {
            EN_setnodevalue(ph, k, EN_ELEVATION, x.lamina);
        } else if (x.hidrante == regulado) {
            EN_setjuncdata(ph, k, x.cota, 0, "");
            const std::string id = "N" + std::to_string(i), salida = id + "s";
            int s = 0, l = 0;
            bien = EN_addnode(ph, salida.c_str(), EN_JUNCTION, &s) == 0 &&
                   EN_setjuncdata(ph, s, x.cota, 0, "") == 0 &&
                   EN_setnodevalue(ph, s, EN_EMITTER, 1000 / std::sqrt(x.ks + x.ksParc)) == 0 &&
                   EN_addlink(ph, ("F" + id).c_str(), EN_FCV, id.c_str(), salida.c_str(), &l) == 0 &&
                   EN_setlinkvalue(ph, l, EN_DIAMETER, 300) == 0 &&
                   EN_setlinkvalue(ph, l, EN_INITSETTING, x.demanda * 1000) == 0;
        } else {
            EN_setjuncdata(ph, k, x.cota, x.hidrante == cerrado ? 0.0 : x.demanda * 1000, "");
        }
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
    if (!bien && aviso) *aviso = -1;
    bien = bien && ResuelveLimpioYCuadrado(ph, aviso);
    h.assign(g.nodos.size(), 0.0);
    // The engine numbers its junctions before its reservoirs: by label.
    for (std::size_t i = 0; bien && i < g.nodos.size(); ++i) {
        int k = 0;
        bien = EN_getnodeindex(ph, ("N" + std::to_string(i)).c_str(), &k) == 0 &&
               EN_getnodevalue(ph, k, EN_HEAD, &h[i]) == 0;
        if (bien && g.nodos[i].hidrante == abierto && h[i] < g.nodos[i].cota) bien = false;
    }
    for (const ElementoAzar& e : g.elementos)
        if (bien && e.valvula == 2 &&
            h[static_cast<std::size_t>(e.nf)] > h[static_cast<std::size_t>(e.ni)])
            fcvAlReves = true;
    EN_deleteproject(ph);
    return bien;
}
#endif

// One pass over the table: every network drawn, calculated and judged. The
// first network comes from OMBREX_VALVULAS_AZAR_DESDE when it is given.
void Recorre(bool deFabrica) {
    UiGuion ui;
    const TrabajoPropio trabajo{"valvulas_azar_"};
    constexpr int kRedes = 300;
    const char* desde = std::getenv("OMBREX_VALVULAS_AZAR_DESDE");
    const int primera = desde ? std::max(1, std::atoi(desde)) : 1;
    struct Cuenta {
        int redes = 0, exito = 0, fallos = 0, fallosQueResuelve = 0, faltas = 0, comparadas = 0, fueraDeReferencia = 0,
            rechazos = 0, rechazosConfirmados = 0;
        double peor = 0;
    };
    std::map<std::string, Cuenta> tabla, porHidrantes; // by shapes; by the hydrants behind the valves
    std::map<int, std::string> estados;                 // the failed networks by status
    auto fila = [](const RedAzar& g) {
        std::string f = g.hw ? "H-W" : "D-W";
        if (g.forma.find('B') != std::string::npos) f += ", bypass";
        if (g.forma.find('L') != std::string::npos) f += ", loop to inlet";
        if (g.forma.find('r') != std::string::npos) f += ", valve against the flow";
        if (g.forma.find('V') == std::string::npos) f += ", no valve";
        return f;
    };
    auto hidrantes = [](const RedAzar& g) {
        return g.forma.find("SHc") != std::string::npos ? "a closed hydrant alone behind its valve"
               : g.forma.find("Hc") != std::string::npos ? "a closed hydrant behind a valve"
               : g.forma.find('H') != std::string::npos  ? "open or regulated hydrants behind valves"
                                                         : "no hydrant";
    };
    for (int s = primera; s < primera + kRedes; ++s) {
        RedAzar g = Genera(static_cast<std::uint64_t>(s));
        Hidrantes(g, static_cast<std::uint64_t>(s));
        SCOPED_TRACE("network " + std::to_string(s) + " " + g.forma);
        vorsol16::Descarga();
        AlModelo(g, deFabrica);
        ui.dichos.clear();
        Calculo::CalculaRegimenPermanente();
        Cuenta &c = tabla[fila(g)], &ch = porHidrantes[hidrantes(g)];
        // Each count goes into both tables.
        auto suma = [&](int Cuenta::*campo) {
            ++(c.*campo);
            ++(ch.*campo);
        };
        suma(&Cuenta::redes);
        if (EstadoCalc().MS != 0) {
            suma(&Cuenta::fallos);
            estados[EstadoCalc().MS] += " " + std::to_string(s);
            const bool rechazo = EstadoCalc().MS == Autocomprobacion::Rechazo;
            if (rechazo) suma(&Cuenta::rechazos);
#ifdef OMBREX_EPANET
            std::vector<double> h;
            bool fcvAlReves = false;
            int aviso = 0;
            if (g.hw && Epanet(g, h, fcvAlReves, &aviso)) {
                suma(&Cuenta::fallosQueResuelve);
                // Only the engine's clean answer (no warning) confirms one.
                if (rechazo && !fcvAlReves && aviso == 0) {
                    // The refused answer is still in the solver's arrays.
                    Calculo::RecogeResultadosNodos();
                    double peor = 0;
                    for (std::size_t n = 0; n < g.nodos.size(); ++n)
                        peor = std::max(peor, std::fabs(h[n] - Cabeza(g, static_cast<int>(n))));
                    if (peor <= 0.01) {
                        suma(&Cuenta::rechazosConfirmados);
                        std::string motivos;
                        for (const Autocomprobacion::Falta& f : Autocomprobacion::Juzga(Argumentos()))
                            motivos += " " + Autocomprobacion::Etiqueta(f) + " " + f.motivo + " (fila " +
                                       std::to_string(f.fila) + ");";
                        ADD_FAILURE() << "refused an answer the reference engine confirms within " << peor
                                      << " m: " << ui.Ultimo() << motivos;
                    }
                }
            }
#endif
            continue;
        }
        suma(&Cuenta::exito);
        const Juicio j = Juzga(g, HolguraDe(deFabrica));
        if (!j.faltas.empty()) {
            suma(&Cuenta::faltas);
            for (const std::string& f : j.faltas)
                ADD_FAILURE() << f;
        }
#ifdef OMBREX_EPANET
        std::vector<double> h;
        bool fcvAlReves = j.fcvAlReves;
        if (g.hw && Epanet(g, h, fcvAlReves) && !fcvAlReves) {
            suma(&Cuenta::comparadas);
            double peor = 0;
            for (std::size_t n = 0; n < g.nodos.size(); ++n)
                peor = std::max(peor, std::fabs(h[n] - Cabeza(g, static_cast<int>(n))));
            c.peor = std::max(c.peor, peor);
            ch.peor = std::max(ch.peor, peor);
            if (peor > 0.1) {
                suma(&Cuenta::fueraDeReferencia);
                ADD_FAILURE() << "heads " << peor << " m off the reference engine";
            }
        }
#endif
    }
    vorsol16::Descarga();
    // failed: no success; of them, H-W networks whose answer from the engine
    // balances; faults: successes with an element off its law or a node off
    // balance; compared: H-W successes whose answer from the engine balances;
    // refused: answers the program's check refused (among the failed); of
    // them, confirmed: the engine's balanced answer within 1 cm of them.
    std::printf("%s, networks %d to %d\n", deFabrica ? "factory settings" : "tolerances 1E-5, conditioning 1E-4",
                primera, primera + kRedes - 1);
    for (const auto* t : {&tabla, &porHidrantes}) {
        std::printf("%-52s %5s %6s %6s %9s %6s %8s %6s %8s %7s %9s\n", "networks", "count", "solved", "failed",
                    "engine ok", "faults", "compared", "off", "worst m", "refused", "confirmed");
        for (const auto& [f, c] : *t)
            std::printf("%-52s %5d %6d %6d %9d %6d %8d %6d %8.4f %7d %9d\n", f.c_str(), c.redes, c.exito, c.fallos,
                        c.fallosQueResuelve, c.faltas, c.comparadas, c.fueraDeReferencia, c.peor, c.rechazos,
                        c.rechazosConfirmados);
    }
    for (const auto& [ms, redes] : estados)
        std::printf("failed with MS %d:%s\n", ms, redes.c_str());
}

#ifdef OMBREX_EPANET
// The head at a node of the generator in the answer still in the solver's
// arrays (a pass the check refused leaves the model's results as they were).
double CabezaArreglos(const RedAzar& g, int n) {
    const NodoAzar& x = g.nodos[static_cast<std::size_t>(n)];
    const ArgumentosSolver& a = Argumentos();
    if (x.embalse) return red().Embalses[x.indice].Lámina;
    if (x.hidrante != sinHidrante) return a.HIDR_REG(x.indice, 1);
    const int tipo = x.demanda > 0 ? T::NodoConsumoConocido : T::NodoUnion;
    return a.NODOS(a.NumeracionNodos(tipo, x.indice), 2);
}
#endif

// Chained draw series on the networks of the table, as the window runs them
// ("Recalcular" on for every other network, so that warm passes are judged
// too): every pass the program's check refuses is set beside the reference
// engine's answer for that pass's demands, which must not confirm it.
void RecorreSeries() {
    UiGuion ui;
    const TrabajoPropio trabajo{"valvulas_series_"};
    constexpr int kRedes = 60;
    const char* desde = std::getenv("OMBREX_VALVULAS_AZAR_DESDE");
    const int primera = desde ? std::max(1, std::atoi(desde)) : 1;
    int pases = 0, fallidos = 0, rechazos = 0, comparados = 0, confirmados = 0, sinEstados = 0;
    for (int s = primera; s < primera + kRedes; ++s) {
        RedAzar g = Genera(static_cast<std::uint64_t>(s));
        Hidrantes(g, static_cast<std::uint64_t>(s));
        SCOPED_TRACE("network " + std::to_string(s) + " " + g.forma);
        vorsol16::Descarga();
        AlModelo(g, true);
        Red& r = red();
        // Every consumption drawable, opened at its own demand.
        for (const NodoAzar& x : g.nodos) {
            if (x.hidrante != sinHidrante) {
                auto& h = r.Hidrantes[x.indice];
                h.DemandaAnterior = static_cast<float>(x.demanda);
                h.Probabilidad = 0.5f;
            } else if (!x.embalse && x.demanda > 0) {
                auto& c = r.NodosConsumoConocido[x.indice];
                c.DemandaAnterior = c.Demanda;
                c.Probabilidad = 0.5f;
            }
        }
        Opciones().Recalcular = s % 2 == 0;
        PreparaSerie();
        Ganchos().AnadeListadoAlarmas = [&](const std::string& linea) {
            if (linea.find(": El cálculo no es válido:") == std::string::npos) return;
            ++rechazos;
#ifdef OMBREX_EPANET
            // The generator's network with this pass's demands.
            RedAzar p = g;
            for (NodoAzar& x : p.nodos) {
                if (x.hidrante != sinHidrante) {
                    const bool abiertoAhora = red().Hidrantes[x.indice].Demanda != 0;
                    x.hidrante = !abiertoAhora ? cerrado : x.hidrante == cerrado ? abierto : x.hidrante;
                } else if (!x.embalse && x.demanda > 0) {
                    x.demanda = red().NodosConsumoConocido[x.indice].Demanda;
                }
            }
            std::vector<double> h;
            bool fcvAlReves = false;
            int aviso = 0;
            if (!p.hw || !Epanet(p, h, fcvAlReves, &aviso) || fcvAlReves || aviso != 0) return;
            ++comparados;
            double peor = 0;
            for (std::size_t n = 0; n < p.nodos.size(); ++n)
                peor = std::max(peor, std::fabs(h[n] - CabezaArreglos(p, static_cast<int>(n))));
            if (peor > 0.01) return;
            // An answer with a valve in none of its states (the warm start
            // from a network just opened, whose valves hold no state) may
            // share the engine's heads, but the engine confirms no such state.
            std::string motivos;
            bool sinEstado = false;
            for (const Autocomprobacion::Falta& f : Autocomprobacion::Juzga(Argumentos())) {
                motivos += Autocomprobacion::Etiqueta(f) + " " + f.motivo + "; ";
                if (f.motivo == "en un estado que no es el de una válvula") sinEstado = true;
            }
            if (sinEstado) {
                ++sinEstados;
                return;
            }
            ++confirmados;
            ADD_FAILURE() << "pass refused that the reference engine confirms within " << peor << " m: " << linea
                          << motivos;
#endif
        };
        sorteos::EjecutaSeries({{6, 60}, {6, 30}}, {});
        pases += EstadoCalc().PasTot;
        fallidos += EstadoCalc().NumErroresCalculo;
    }
    vorsol16::Descarga();
    Opciones().Recalcular = false;
    std::printf("draw series, networks %d to %d: passes %d, failed %d, refused by the check %d, of them set "
                "beside the engine %d, heads within 1 cm of it with a valve in none of its states %d, "
                "confirmed by it %d\n",
                primera, primera + kRedes - 1, pases, fallidos, rechazos, comparados, sinEstados, confirmados);
}

// The networks of the table with tee losses on, at the tightened settings:
// the check judges their pipes and pumps with the tee losses of their
// flows. Every answer it refuses is set beside the answer of the same
// network at tolerances a hundred times tighter: a refused answer within 1 cm
// of such an answer that the check takes is a right answer refused.
void RecorreConTes() {
    UiGuion ui;
    const TrabajoPropio trabajo{"valvulas_tes_"};
    constexpr int kRedes = 300;
    const char* desde = std::getenv("OMBREX_VALVULAS_AZAR_DESDE");
    const int primera = desde ? std::max(1, std::atoi(desde)) : 1;
    int exito = 0, fallos = 0, rechazos = 0, confirmados = 0;
    for (int s = primera; s < primera + kRedes; ++s) {
        RedAzar g = Genera(static_cast<std::uint64_t>(s));
        Hidrantes(g, static_cast<std::uint64_t>(s));
        SCOPED_TRACE("network " + std::to_string(s) + " " + g.forma);
        auto calcula = [&](float tolerancia) {
            vorsol16::Descarga();
            AlModelo(g, false);
            ajustes().PerdidasBifurcaciones = 1;
            ajustes().maxresiduo = ajustes().errordinam = tolerancia;
            ui.dichos.clear();
            Calculo::CalculaRegimenPermanente();
        };
        calcula(1e-5f);
        if (EstadoCalc().MS == 0) {
            ++exito;
            continue;
        }
        ++fallos;
        if (EstadoCalc().MS != Autocomprobacion::Rechazo) continue;
        ++rechazos;
        std::string motivos;
        for (const Autocomprobacion::Falta& f : Autocomprobacion::Juzga(Argumentos()))
            motivos += " " + Autocomprobacion::Etiqueta(f) + " " + f.motivo + ";";
        Calculo::RecogeResultadosNodos();
        std::vector<double> refusada;
        for (std::size_t n = 0; n < g.nodos.size(); ++n)
            refusada.push_back(Cabeza(g, static_cast<int>(n)));
        calcula(1e-7f);
        if (EstadoCalc().MS != 0) continue;
        double peor = 0;
        for (std::size_t n = 0; n < g.nodos.size(); ++n)
            peor = std::max(peor, std::fabs(refusada[n] - Cabeza(g, static_cast<int>(n))));
        if (peor > 0.01) continue;
        ++confirmados;
        ADD_FAILURE() << "refused an answer within " << peor
                      << " m of a tighter answer the check takes:" << motivos;
    }
    vorsol16::Descarga();
    std::printf(
        "tee losses, networks %d to %d: solved %d, failed %d, refused by the check %d, of them within 1 cm "
        "of a tighter answer it takes %d\n",
        primera, primera + kRedes - 1, exito, fallos, rechazos, confirmados);
}

} // namespace

TEST(ValvulasAzar, WithTeeLossesNoRightAnswerIsRefused) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    RecorreConTes();
}

TEST(ValvulasAzar, NoDrawPassTheCheckRefusesIsOneTheReferenceConfirms) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    RecorreSeries();
}

// One network of the table at one of its two settings, as the tables below
// name it.
struct CasoAzar {
    int red;
    bool deFabrica;
};

// Builds the table's network and calculates it at the case's settings.
RedAzar CalculaCaso(const CasoAzar& c, UiGuion& ui) {
    RedAzar g = Genera(static_cast<std::uint64_t>(c.red));
    Hidrantes(g, static_cast<std::uint64_t>(c.red));
    vorsol16::Descarga();
    AlModelo(g, c.deFabrica);
    ui.dichos.clear();
    Calculo::CalculaRegimenPermanente();
    return g;
}

std::string Rotulo(const RedAzar& g, const CasoAzar& c) {
    return "network " + std::to_string(c.red) + " " + g.forma +
           (c.deFabrica ? ", factory settings" : ", tolerances 1E-5");
}

// Networks of the table whose answer keeps every valve on its law, refused
// (a set of nodes without a reference head, or the solution failing) where a
// valve with a pipe beside it took control: its other side reached a head
// only through the node it held, the system had no answer, and the valve went
// round passive and in control. So too where the valve took the node from
// another reducing valve that held it at a lower set (964290): closed, that
// one no longer gave the node a head through its inlet. And where a reducing
// valve against the flow, pipes leading from its outlet back to its inlet, started
// in control while a passive valve beside the node it held took tens of times
// its law's flow at its start flow: the first system sent all of it back
// through the controlling valve and up its inlet side to hundreds or
// thousands of metres (962159, 1193693, 1203536, 1033751), and the valves went
// round their states until the system had no answer or the iteration limit
// came. So too where a reducing valve's inlet side reached a head only
// through a node another reducing valve held, and that valve drew from the
// node the first held (1193323, 1204288): the two valves' flows went round
// between them at any head of that side, and the first system was
// singular. So too where an open hydrant without a law hung by a pipe from a
// reducing valve's outlet held eight metres below the hydrant's elevation
// (1195742): leaving its regulation at the first pass it went on its law,
// which held its node at its elevation and drove water back out of it, a
// hundred times its demand, up the pipe into the held node, and the heads
// swung until the iteration limit. And where a reducing valve's outlet side
// was only a pipe back to its inlet, drawing nothing (1033157): closed, the
// valve took control on an iterate's outlet head below its set, ran the
// pipe's water back, went passive and closed again, every three iterations
// to the iteration limit. Each must be solved on its laws at the settings
// it was refused at.
TEST(ValvulasAzar, NetworksWithAPipeBackToAHeldNodeAreSolvedOnTheirLaws) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const CasoAzar casos[] = {{982133, false}, {961975, false},  {964209, false},  {982781, true},
                              {984481, true},  {961975, true},   {965240, true},   {964290, false},
                              {964290, true},  {962159, false},  {1193693, false}, {1203536, false},
                              {1033751, true}, {1193323, false}, {1193323, true},  {1204288, false},
                              {1204288, true}, {1195742, false}, {1195742, true},  {1033157, false}};
    UiGuion ui;
    const TrabajoPropio trabajo{"valvulas_sujetas_"};
    for (const CasoAzar& c : casos) {
        RedAzar g = CalculaCaso(c, ui);
        SCOPED_TRACE(Rotulo(g, c));
        if (EstadoCalc().MS != 0) {
            ADD_FAILURE() << "failed with MS " << EstadoCalc().MS << ": " << ui.Ultimo();
            continue;
        }
        for (const std::string& f : Juzga(g, HolguraDe(c.deFabrica)).faltas)
            ADD_FAILURE() << f;
    }
    vorsol16::Descarga();
}

TEST(ValvulasAzar, EverySuccessKeepsEveryValveOnItsLaw) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    Recorre(false);
}

TEST(ValvulasAzar, EverySuccessKeepsEveryValveOnItsLawAtTheFactorySettings) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    Recorre(true);
}

// Networks of the table with no answer that keeps every valve on its law: a
// reducing valve, then two flow-limiting valves in a row, the second (V3)
// with a limit below the known consumptions after it, which nothing else
// feeds. So too a flow-limiting valve (V1) whose limit is below the known
// consumptions after it, nothing else feeding them, with a regulated hydrant
// among them (1285300: a second flow-limiting valve behind it at a higher
// limit, held passive; 1285290). So too a sustaining valve in control
// whose inlet side, held at its set, sends less than the known consumptions
// after it, nothing else feeding them, a closed hydrant among them (1285350,
// V1; 1344297, V2, its inlet fed through a long main that loses too much at
// the network's demands): the hydrant was turned to its law to give the set
// a head, the iteration turned it back, and so to the iteration limit. The
// refusal names the valve that cuts the set off; the iteration limit would
// tell the user nothing, nor would a calculation error where a reducing
// valve leading out of such a set, with no flow limit leading in, was let
// go of its control to give the set its outlet's head (1393247, 1394943).
TEST(ValvulasAzar, ASetNoLimitCanFeedIsRefusedNamingItsValve) {
    if (!OMBREX_CON_VORSOL) GTEST_SKIP() << "the solver library is not part of this build";
    const struct {
        CasoAzar caso;
        const char* separa;
    } casos[] = {{{1244131, false}, "V3 lo separa"},       {{1244131, true}, "V3 lo separa"},
                 {{1244779, false}, "V3 lo separa"},       {{1244779, true}, "V3 lo separa"},
                 {{1285300, false}, "V1 lo separa"},       {{1285300, true}, "V1 lo separa"},
                 {{1285290, false}, "V1 lo separa"},       {{1285290, true}, "V1 lo separa"},
                 {{1285350, false}, "V1 lo separa"},       {{1285350, true}, "V1 lo separa"},
                 {{1344297, false}, "V2 lo separa"},       {{1344297, true}, "V2 lo separa"},
                 {{1393247, false}, "V2 y V5 lo separan"}, {{1393247, true}, "V2 y V4 lo separan"},
                 {{1394943, false}, "V3 lo separa"},       {{1394943, true}, "V3 lo separa"}};
    UiGuion ui;
    const TrabajoPropio trabajo{"valvulas_sin_cabeza_"};
    for (const auto& [c, separa] : casos) {
        const RedAzar g = CalculaCaso(c, ui);
        SCOPED_TRACE(Rotulo(g, c));
        EXPECT_EQ(EstadoCalc().MS, -24) << ui.Ultimo();
        EXPECT_NE(ui.Ultimo().find(separa), std::string::npos) << ui.Ultimo();
    }
    vorsol16::Descarga();
}

#ifdef OMBREX_EPANET
// A network the engine does not converge on: it warns, and its heads of
// 264–268 m behind a reservoir at 138 m balance at every node. Such an
// answer is no reference to judge the program's by.
TEST(ValvulasAzar, TheReferenceIsOnlyTheEnginesCleanAnswer) {
    RedAzar g = Genera(776);
    Hidrantes(g, 776);
    std::vector<double> h;
    bool fcvAlReves = false;
    EXPECT_FALSE(Epanet(g, h, fcvAlReves));
}
#endif
