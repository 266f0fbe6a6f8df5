/*
 * Builds random but repeatable pipe networks and packs them into the arrays that VORSOL takes.
 * Each generator appends nodes, hydrants and links to a Constructor, which hands out provisional
 * numbers, and finishes with Cierra, which fixes the numbering and splits the links by class into
 * separate tables. The branched generator works in passes that depend on each other: layout,
 * demands, flows, diameters, heads, then pump and valves. The looped ones set demands, diameters
 * and reservoir heads directly, because flows in a loop are not known before solving.
 */
#include "generador.h"

#include "vorsol16.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace solver::banco {

namespace {

constexpr double PI = 3.141592653589793;
constexpr double G = 9.81;

// Inner diameters of a commercial series (m).
constexpr double SERIE[] = {0.044, 0.057, 0.068, 0.082, 0.100, 0.114, 0.145, 0.181, 0.227,
                            0.285, 0.362, 0.452, 0.570, 0.700, 0.900, 1.100, 1.300};

// Picks the smallest diameter that keeps the velocity within vmax, relying on SERIE being in
// ascending order. For 0.012 m³/s at 1.5 m/s, 0.100 gives 1.53 m/s and is rejected, so the result
// is 0.114. A flow too large for the whole series gets the last diameter, above vmax.
double Diametro(double q, double vmax) {
    for (double d : SERIE)
        if (4.0 * q / (PI * d * d) <= vmax) return d;
    return SERIE[std::size(SERIE) - 1];
}

// Darcy-Weisbach loss with a fixed friction factor: enough to set heads that
// leave every hydrant its pressure.
double Perdida(double q, double d, double l) {
    // 0.0826 is 8/(π²g) in SI units and 0.02 the friction factor: 0.01 m³/s through 100 m of 0.1 m
    // pipe loses about 1.65 m.
    return 0.0826 * 0.02 * l * q * q / std::pow(d, 5.0);
}

struct Nodo {
    int tipo = 2; // 1 known head, 2 known consumption
    double h = 0, q = 0, z = 0;
};
struct Hidrante {
    double qdem = 0, a = 0, z = 0;
};
// Links are built with positional braces, so the order of these fields matters: the sixth value is
// the class, and reordering would silently change existing initialisers.
struct Tramo {
    int ni = 0, nf = 0; // graph numbers; a hydrant as -h until the numbering is closed
    double d = 0, l = 0, k = 0;
    int clase = 0;          // 0 pipe, 1 pressure-reducing valve, 2 pump
    bool aHidrante = false; // the short pipe of a hydrant
    double kdv = 0, alreg = 0, a = 0, b = 0, c = 0;
};

class Constructor {
  public:
    int NuevoNodo(const Nodo& n) {
        nodos.push_back(n);
        return static_cast<int>(nodos.size());
    }
    int NuevoHidrante(const Hidrante& h) {
        hidrantes.push_back(h);
        return -static_cast<int>(hidrantes.size());
    }
    // Hydrants follow the nodes in the final numbering, so their numbers are known only once no
    // more nodes will be added: with 100 nodes, the third hydrant goes from -3 to 103.
    int Numero(int n) const { return n > 0 ? n : static_cast<int>(nodos.size()) - n; }

    Red Cierra(int pa1) {
        Red r;
        const int nn = static_cast<int>(nodos.size()), nh = static_cast<int>(hidrantes.size());
        int ntub = 0, nval = 0, nbom = 0;
        for (const auto& t : tramos)
            (t.clase == 0 ? ntub : t.clase == 1 ? nval : nbom) += 1;
        // Positions 7 to 12 hold nodes, hydrants, all links, pipes, pumps and valves, in that
        // order. Red and the EPANET writer read the counts back by these positions.
        r.PARAM_A = {pa1, 50, 1, 2, 0, 1, 0, nn, nh, ntub + nval + nbom, ntub, nbom, nval,
                     0,   0,  0, 0, 0, 0, 0, 0,  0};
        r.PARAM_B = FABRICA_B;
        // An empty table still gets one row of zeros, so there is storage behind the pointer
        // passed to the solver; the true count stays in PARAM_A.
        r.NODOS.assign(static_cast<std::size_t>(std::max(nn, 1)) * 3, 0.0f);
        for (int i = 0; i < nn; ++i) {
            const auto& n = nodos[static_cast<std::size_t>(i)];
            Pon(r.NODOS, nn, i, 1, n.tipo);
            Pon(r.NODOS, nn, i, 2, n.h);
            Pon(r.NODOS, nn, i, 3, n.q);
        }
        r.HIDR_REG.assign(static_cast<std::size_t>(std::max(nh, 1)) * 7, 0.0f);
        for (int i = 0; i < nh; ++i) {
            const auto& h = hidrantes[static_cast<std::size_t>(i)];
            Pon(r.HIDR_REG, nh, i, 1, h.z + 10.0);
            Pon(r.HIDR_REG, nh, i, 2, h.qdem);
            Pon(r.HIDR_REG, nh, i, 3, h.qdem);
            Pon(r.HIDR_REG, nh, i, 4, h.a);
            Pon(r.HIDR_REG, nh, i, 5, 0.0);
            Pon(r.HIDR_REG, nh, i, 6, 2.0);
            Pon(r.HIDR_REG, nh, i, 7, h.z);
        }
        r.LOS_TUBOS.assign(static_cast<std::size_t>(std::max(ntub, 1)) * 12, 0.0f);
        r.LAS_VALVULAS.assign(static_cast<std::size_t>(std::max(nval, 1)) * 12, 0.0f);
        r.LAS_BOMBAS.assign(static_cast<std::size_t>(std::max(nbom, 1)) * 12, 0.0f);
        int it = 0, iv = 0, ib = 0;
        // Each table has its own row counter, so a link's row is its rank within its class, not
        // its position in tramos. Turning a pipe into a valve before closing therefore shifts the
        // rows of the pipes after it.
        for (const auto& t : tramos) {
            const double ni = Numero(t.ni), nf = Numero(t.nf);
            if (t.clase == 0) {
                auto& m = r.LOS_TUBOS;
                Pon(m, ntub, it, 1, ni);
                Pon(m, ntub, it, 2, nf);
                Pon(m, ntub, it, 3, t.d);
                Pon(m, ntub, it, 9, t.l);
                Pon(m, ntub, it, 10, t.k);
                Pon(m, ntub, it, 11, 1.0); // no singular losses: last row below first
                Pon(m, ntub, it, 12, 0.0);
                ++it;
            } else if (t.clase == 1) {
                auto& m = r.LAS_VALVULAS;
                Pon(m, nval, iv, 1, ni);
                Pon(m, nval, iv, 2, nf);
                Pon(m, nval, iv, 3, t.d);
                Pon(m, nval, iv, 9, t.kdv);
                Pon(m, nval, iv, 10, t.alreg);
                Pon(m, nval, iv, 11, 2.0);
                Pon(m, nval, iv, 12, 0.0);
                ++iv;
            } else {
                auto& m = r.LAS_BOMBAS;
                Pon(m, nbom, ib, 1, ni);
                Pon(m, nbom, ib, 2, nf);
                Pon(m, nbom, ib, 3, t.d);
                Pon(m, nbom, ib, 9, t.a);
                Pon(m, nbom, ib, 10, t.b);
                Pon(m, nbom, ib, 11, t.c);
                Pon(m, nbom, ib, 12, 1.0);
                ++ib;
            }
        }
        r.PSING.assign(3, 0.0f);
        return r;
    }

    std::vector<Nodo> nodos;
    std::vector<Hidrante> hidrantes;
    std::vector<Tramo> tramos;

  private:
    // Here the row counts from 0 and the column from 1. The row count must be the one used to size
    // the table, or values land in other columns.
    static void Pon(std::vector<float>& m, int filas, int i, int col, double v) {
        m[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(filas) + static_cast<std::size_t>(i)] =
            static_cast<float>(v);
    }
};

} // namespace

Red::Resultado Red::Calcula() {
    Resultado res;
    // The solver works directly on the vectors' storage, so another call starts from whatever this
    // one left in them. Compare runs on fresh copies of the network.
    VORSOL(PARAM_A.data(), PARAM_B.data(), NODOS.data(), HIDR_REG.data(), LOS_TUBOS.data(), LAS_BOMBAS.data(),
           LAS_VALVULAS.data(), vacio.data(), vacio.data(), vacio.data(), vacio.data(), vacio.data(),
           vacio.data(), vacioEntero.data(), vacioEntero.data(), PSING.data(), &res.TIEMPO, &res.ITERACION,
           &res.MS, &res.INFMS);
    return res;
}

Red Ramificada(int nodos, std::uint64_t semilla, const Opciones& op) {
    std::mt19937_64 rng(semilla);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Constructor c;
    // M is the number of main junctions, k the sub-mains at each and S the junctions per sub-main,
    // each with a hydrant or consumption node. For 1000 nodes: M = 16, k = 2, S = 15, giving 1 +
    // 16·(1 + 2·2·15) = 977 graph nodes, plus one with a pumping station.
    const int M = std::max(3, static_cast<int>(std::lround(std::sqrt(static_cast<double>(nodos)) / 2.0)));
    const int k = nodos >= 5000 ? 3 : 2;
    const int S = std::max(2, static_cast<int>(std::lround(((nodos - 1.0) / M - 1.0) / (2.0 * k))));

    // Structure first; demands, diameters and heads once the tree is known.
    const int raizEmbalse = c.NuevoNodo({1, 0, 0, 100.0});
    int raiz = raizEmbalse;
    if (op.estacionBombeo) {
        // The pump must be the first link and the reservoir the first node: both are found again
        // by index 0 when the heads are set.
        raiz = c.NuevoNodo({2, 0, 0, 100.0});
        c.tramos.push_back({raizEmbalse, raiz, 0, 10.0, 1e-5, 2});
    }
    std::vector<std::size_t> cabecerasSubramal;
    int anterior = raiz;
    double z = 100.0;
    for (int m = 0; m < M; ++m) {
        // Random draws in this layout pass do not depend on the options, so one seed and size give
        // the same lengths and terrain with or without pump, valves or regulated hydrants. Adding
        // or moving a draw changes every later value.
        const double l = 200.0 + 200.0 * u(rng);
        z -= 0.003 * l + (u(rng) - 0.5);
        const int n = c.NuevoNodo({2, 0, 0, z});
        c.tramos.push_back({anterior, n, 0, l, 2e-5});
        anterior = n;
        for (int s = 0; s < k; ++s) {
            int a = n;
            double zs = z;
            for (int j = 0; j < S; ++j) {
                const double ls = 80.0 + 120.0 * u(rng);
                zs -= 0.004 * ls + 0.6 * (u(rng) - 0.5);
                const int js = c.NuevoNodo({2, 0, 0, zs});
                // Stores the index of the link about to be appended. An index survives the growth
                // of tramos, where a pointer would not.
                if (j == 0) cabecerasSubramal.push_back(c.tramos.size());
                c.tramos.push_back({a, js, 0, ls, 5e-5});
                const int h = op.hidrantesReguladores ? c.NuevoHidrante({0, 0, zs - 0.5})
                                                      : c.NuevoNodo({2, 0, 0, zs - 0.5});
                Tramo th{js, h, 0, 10.0 + 20.0 * u(rng), 1e-4};
                th.aHidrante = true;
                c.tramos.push_back(th);
                a = js;
            }
        }
    }
    // Demands: the open hydrants share a total that a network of this size carries.
    const int nh = M * k * S;
    // For 480 hydrants with 0.4 open, 1.2/192 = 0.00625 m³/s each, about 1.2 m³/s in total. The
    // 0.012 cap governs small networks, and the inner max avoids dividing by zero when none is
    // open.
    const double qUnidad = std::min(0.012, 1.2 / std::max(1.0, nh * op.fraccionAbiertos));
    for (auto& t : c.tramos) {
        if (!t.aHidrante) continue;
        const double q = u(rng) < op.fraccionAbiertos ? qUnidad * (0.7 + 0.6 * u(rng)) : 0.0;
        // A negative end is a regulated hydrant. The floor of 0.005 in its coefficient keeps a
        // closed one, with zero demand, from dividing by zero.
        if (t.nf < 0) {
            auto& h = c.hidrantes[static_cast<std::size_t>(-t.nf - 1)];
            h.qdem = q;
            // About 3 m of regulation loss at the demand.
            h.a = 3.0 / std::pow(std::max(q, 0.005), 2.0);
        } else {
            c.nodos[static_cast<std::size_t>(t.nf - 1)].q = q;
        }
    }
    // Flows of the tree, from the leaves up (every pipe's end was made after its start).
    auto demandaDe = [&](int n) {
        return n < 0 ? c.hidrantes[static_cast<std::size_t>(-n - 1)].qdem
                     : c.nodos[static_cast<std::size_t>(n - 1)].q;
    };
    const std::size_t nt = c.tramos.size();
    std::vector<double> qTramo(nt, 0.0);
    std::vector<double> qNodo(c.nodos.size() + 1, 0.0);
    // Going backwards, all links leaving t.nf have already added their flow to qNodo when the link
    // feeding it is reached. A hydrant taking 0.006 and 0.010 going on downstream make 0.016 m³/s
    // upstream.
    for (std::size_t i = nt; i-- > 0;) {
        auto& t = c.tramos[i];
        const double q = demandaDe(t.nf) + (t.nf > 0 ? qNodo[static_cast<std::size_t>(t.nf)] : 0.0);
        qTramo[i] = q;
        qNodo[static_cast<std::size_t>(t.ni)] += q;
    }
    for (std::size_t i = 0; i < nt; ++i) {
        auto& t = c.tramos[i];
        t.d = t.aHidrante ? 0.1 : Diametro(qTramo[i], 1.5);
    }
    // Heads: the reservoir leaves every hydrant 25 m of pressure and some more.
    std::vector<double> perdida(c.nodos.size() + c.hidrantes.size() + 1, 0.0);
    auto slot = [&](int n) {
        return static_cast<std::size_t>(n > 0 ? n : static_cast<int>(c.nodos.size()) - n);
    };
    double H0 = 0.0;
    // Forward order makes the loss at a link's start known before its end is computed. The pump is
    // skipped, so losses are counted from its outlet, and H0 is the head needed there, or at the
    // reservoir when there is no pump.
    for (std::size_t i = 0; i < nt; ++i) {
        const auto& t = c.tramos[i];
        if (t.clase == 2) continue;
        perdida[slot(t.nf)] = perdida[slot(t.ni)] + Perdida(qTramo[i], t.d, t.l);
        const double zf = t.nf < 0 ? c.hidrantes[static_cast<std::size_t>(-t.nf - 1)].z
                                   : c.nodos[static_cast<std::size_t>(t.nf - 1)].z;
        H0 = std::max(H0, zf + 28.0 + perdida[slot(t.nf)]);
    }
    H0 += 5.0;
    double qTotal = 0.0;
    for (std::size_t i = 0; i < nt; ++i)
        if (c.tramos[i].ni == raiz && c.tramos[i].clase == 0) qTotal += qTramo[i];
    if (op.estacionBombeo) {
        c.nodos[0].h = 102.0; // low reservoir: the pump gives the head
        auto& b = c.tramos[0];
        b.d = Diametro(qTotal, 2.0);
        // The curve passes through the design point: at qTotal the quadratic term takes off 20 m,
        // leaving H0 - 102 above the reservoir. With H0 = 150 and qTotal = 0.5, c = 68 and a =
        // -80, so the head is 68 - 20 = 48 m. The 1e-6 floor covers zero total demand.
        b.c = H0 - 102.0 + 20.0;
        b.b = 0.0;
        b.a = -20.0 / std::max(qTotal * qTotal, 1e-6);
    } else {
        c.nodos[0].h = H0;
    }
    // Pressure-reducing valves at sub-main heads: alternately set low (they
    // control) and high (they stay passive).
    const std::size_t paso =
        op.valvulas > 0
            ? std::max<std::size_t>(1, cabecerasSubramal.size() / static_cast<std::size_t>(op.valvulas))
            : 8;
    int cuenta = 0;
    // op.valvulas sets a spacing rather than an exact count: 32 sub-mains and 5 valves give a step
    // of 6 and valves at 0, 6, ..., 30. A negative value places none.
    for (std::size_t i = 0; op.valvulas >= 0 && i < cabecerasSubramal.size(); i += paso) {
        auto& t = c.tramos[cabecerasSubramal[i]];
        const double hAguas = H0 - perdida[slot(t.ni)];
        // The pipe becomes a valve in place, keeping its ends and diameter; its length no longer
        // counts. This has to follow the sizing and head passes, since kdv needs the diameter, for
        // a loss of 5·v²/2g, and alreg the estimated upstream head.
        t.clase = 1;
        t.kdv = 5.0 / (2.0 * G * std::pow(PI * t.d * t.d / 4.0, 2.0));
        t.alreg = (cuenta++ % 2 == 0) ? hAguas - 3.0 : hAguas + 50.0;
    }
    return c.Cierra(9);
}

Red Mallada(int nodos, std::uint64_t semilla) {
    std::mt19937_64 rng(semilla);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Constructor c;
    const int lado = std::max(3, static_cast<int>(std::lround(std::sqrt(static_cast<double>(nodos)))));
    const double qUnidad = 0.6 / (lado * lado);
    // Matches the numbers NuevoNodo returns only while the grid is created first, row by row;
    // hence the reservoirs come afterwards. With a side of 32, id(1, 2) is 35.
    auto id = [&](int i, int j) { return i * lado + j + 1; };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            const double z =
                100.0 - 0.002 * 250.0 * (i + j) / 2.0 + 2.0 * std::sin(0.3 * i) * std::cos(0.2 * j);
            c.NuevoNodo({2, 0, qUnidad * (0.5 + u(rng)), z});
        }
    // Every sixth row and column is a larger main: links along a row are sized by i, links down a
    // column by j.
    auto d = [&](int i) { return i % 6 == 0 ? 0.362 : 0.145; };
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            if (j + 1 < lado)
                c.tramos.push_back({id(i, j), id(i, j + 1), d(i), 150.0 + 150.0 * u(rng), 5e-5});
            if (i + 1 < lado)
                c.tramos.push_back({id(i, j), id(i + 1, j), d(j), 150.0 + 150.0 * u(rng), 5e-5});
        }
    const int e1 = c.NuevoNodo({1, 140.0, 0, 100.0});
    const int e2 = c.NuevoNodo({1, 135.0, 0, 95.0});
    c.tramos.push_back({e1, id(0, 0), 0.7, 200.0, 2e-5});
    c.tramos.push_back({e2, id(lado - 1, lado - 1), 0.7, 200.0, 2e-5});
    return c.Cierra(9);
}

Red MalladaRural(double d, double qMin, double qMax, std::uint64_t semilla, int lado) {
    std::mt19937_64 rng(semilla);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Constructor c;
    auto id = [&](int i, int j) { return i * lado + j + 1; };
    // Braced initialisers are evaluated left to right, so the demand is drawn before the
    // elevation. Passing the draws as ordinary function arguments would lose that order and with
    // it repeatability.
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j)
            c.NuevoNodo({2, 0, qMin + (qMax - qMin) * u(rng), 100.0 + 2.0 * (u(rng) - 0.5)});
    constexpr double RUGOSIDAD = 1.2e-5;
    for (int i = 0; i < lado; ++i)
        for (int j = 0; j < lado; ++j) {
            if (j + 1 < lado)
                c.tramos.push_back({id(i, j), id(i, j + 1), d, 500.0 + 1500.0 * u(rng), RUGOSIDAD});
            if (i + 1 < lado)
                c.tramos.push_back({id(i, j), id(i + 1, j), d, 500.0 + 1500.0 * u(rng), RUGOSIDAD});
        }
    // The corner pipe carries the whole demand, as this is the only source. The default side of 20
    // gives 400 junctions and 760 grid pipes, plus this one.
    const int e = c.NuevoNodo({1, 170.0, 0, 100.0});
    c.tramos.push_back({e, id(0, 0), 0.5, 1000.0, RUGOSIDAD});
    return c.Cierra(8);
}

} // namespace solver::banco
