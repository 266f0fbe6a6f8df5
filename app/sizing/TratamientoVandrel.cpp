/*
 * Checks the read network and prepares it for sizing, in place on the shared vandrel() data.
 * TrataDatos drives the steps in a fixed order: nodes move to the index of the line that ends at
 * them, upstream node numbers become line indices, and a walk from the supply proves that the
 * lines form a tree. Flows are then accumulated upstream, the supply head is compared with what
 * the nodes need, and static pressures and pumping cost follow. Tables count from 1. Findings are
 * noted as codes and written together on leaving.
 */
#include "TratamientoVandrel.h"

#include "Asistente.h"
#include "DatosVandrel.h"
#include "ErroresVandrel.h"
#include "FuncAux.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ombrex::Trat_Datos {
namespace {

using Errores::AnotaErrorTratamiento;

template <class V> auto& At(V& v, int i) {
    return v[static_cast<std::size_t>(i)];
}

int N() {
    return vandrel().NumLineasDim();
}

void AnotaUnaVez(std::vector<int>& lista, int n) {
    if (std::find(lista.begin(), lista.end(), n) == lista.end()) lista.push_back(n);
}

// Head loss of an installed line with its own data, updating its friction factor.
float PerdidaInstalada(int g) {
    auto& v = vandrel();
    const RegLineaDim& l = At(v.LineasDim, g);
    float& f = At(v.FactorFriccion, g);
    // Zero means no factor yet; the starting value goes into FactorFriccion itself, because f is a
    // reference.
    if (f == 0) f = 0.02f;
    return Func_Aux::PerdidaCargaUnitaria(l.Caudal, l.Diametro, f, l.Rugosidad) * (l.Longitud + l.LongEquiv) *
           (1 + v.CoefPerdidasMenores);
}

} // namespace

// GradosLibertad 4 gives 0.25, so a Dotacion of 8 has mean 2 and variance 12; GradosLibertad 0
// gives 1, hence mean 8 and variance 0.
float ProbabilidadNudo(int i) {
    const float gl = At(vandrel().NudosDim, i).GradosLibertad;
    return gl == 0 ? 1.0f : 1.0f / gl;
}

float CaudalMedioNudo(int i) {
    return At(vandrel().NudosDim, i).Dotacion * ProbabilidadNudo(i);
}

float VarianzaNudo(int i) {
    const float d = At(vandrel().NudosDim, i).Dotacion, p = ProbabilidadNudo(i);
    return d * d * p * (1 - p);
}

// Only the upper half is looked up and the sign follows by symmetry: 0.05 is searched as 0.95 and
// its value negated. Of the two rows around q the nearer wins, the upper one on a tie; a q outside
// the table gives 0.
float InversaNormal(float p) {
    const bool negativa = p < 0.5f;
    const float q = negativa ? 1 - p : p;
    const auto& t = Func_Aux::CargaTablaNormal();
    for (int i = 1; i <= 391; ++i) {
        const float a = t.P[static_cast<std::size_t>(i)], b = t.P[static_cast<std::size_t>(i + 1)];
        if (a <= q && q <= b) {
            const float z = q - a < b - q ? t.Z[static_cast<std::size_t>(i)] : t.Z[static_cast<std::size_t>(i + 1)];
            return negativa ? -z : z;
        }
    }
    return 0;
}

// Later steps use one index for a line and its downstream node, so position c must hold the node
// where line c ends. Lines ending at 30, 10 and 20 turn nodes 10, 20, 30 into 30, 20, 10 with the
// first swap and 30, 10, 20 with the second.
void OrdenaNudos() {
    auto& v = vandrel();
    const int n = std::min(N(), v.NumNudosDim());
    auto& nudos = v.NudosDim;
    // Where each node number stands, and which entry of PosicionNudos holds each position.
    std::unordered_map<int, int> donde;
    for (int k = n; k >= 1; --k)
        donde[At(nudos, k).NumNudo] = k;
    std::vector<int> entrada(nudos.size());
    for (int i = 1; i < static_cast<int>(v.PosicionNudos.size()); ++i) {
        const int p = At(v.PosicionNudos, i);
        if (p >= 0 && p < static_cast<int>(entrada.size())) At(entrada, p) = i;
    }
    // With option 2 the demand fields stay where they are; only number, level, hydrant count and
    // minimum pressure travel.
    const bool demandas = v.OpcionCaudalesDim != 2;
    for (int c = 1; c <= n - 1; ++c) {
        const auto it = donde.find(At(v.LineasDim, c).NudoAbajo);
        if (it == donde.end() || it->second < c) continue;
        const int k = it->second;
        if (k == c) continue;
        RegNudoDim& a = At(nudos, c);
        RegNudoDim& b = At(nudos, k);
        std::swap(a.NumNudo, b.NumNudo);
        std::swap(a.Cota, b.Cota);
        std::swap(a.NumHidrantesNudo, b.NumHidrantesNudo);
        std::swap(a.PresionMinima, b.PresionMinima);
        if (demandas) {
            std::swap(a.HidranteUnico, b.HidranteUnico);
            std::swap(a.Dotacion, b.Dotacion);
            std::swap(a.DotacionMedia, b.DotacionMedia);
            std::swap(a.GradosLibertad, b.GradosLibertad);
            std::swap(a.Varianza, b.Varianza);
            std::swap(a.DotacionTotal, b.DotacionTotal);
            // Position k keeps only the demand values its hydrant count uses.
            if (b.NumHidrantesNudo >= 2) {
                b.Dotacion = b.GradosLibertad = 0;
            } else if (b.NumHidrantesNudo == 1) {
                b.DotacionMedia = b.Varianza = b.DotacionTotal = 0;
            } else {
                b.Dotacion = b.GradosLibertad = b.DotacionMedia = b.Varianza = b.DotacionTotal = 0;
            }
        }
        // The map and the entry index follow the swap, or the next pass would look up old
        // positions. Entry 0 means that no PosicionNudos entry points there.
        donde[a.NumNudo] = c;
        donde[b.NumNudo] = k;
        const int ec = At(entrada, c), ek = At(entrada, k);
        if (ec > 0 && ek > 0) {
            std::swap(At(v.PosicionNudos, ec), At(v.PosicionNudos, ek));
            std::swap(At(entrada, c), At(entrada, k));
        }
    }
}

void EnlazaLineas() {
    auto& v = vandrel();
    std::unordered_map<int, int> primera; // downstream node → first line ending there
    for (int k = N(); k >= 1; --k)
        primera[At(v.LineasDim, k).NudoAbajo] = k;
    for (int k = 1; k <= N(); ++k) {
        RegLineaDim& l = At(v.LineasDim, k);
        if (l.NudoArriba == 0) {
            v.LineaCabecera = k;
            continue;
        }
        const auto it = primera.find(l.NudoArriba);
        if (it != primera.end()) {
            l.NudoArriba = static_cast<std::int16_t>(it->second);
        } else {
            // The unknown node keeps its number here, so the line is recorded for
            // RestauraNudosArriba to skip.
            v.LineasDesconectadas.push_back(k);
            AnotaUnaVez(v.NudosDesconectados, l.NudoArriba);
        }
    }
}

void RestauraNudosArriba() {
    auto& v = vandrel();
    for (int k = 1; k <= N(); ++k) {
        if (std::find(v.LineasDesconectadas.begin(), v.LineasDesconectadas.end(), k) != v.LineasDesconectadas.end())
            continue;
        RegLineaDim& l = At(v.LineasDim, k);
        // NudoAbajo is not rewritten by EnlazaLineas, so the line above still gives the original
        // node number.
        if (l.NudoArriba > 0 && l.NudoArriba <= N()) l.NudoArriba = At(v.LineasDim, l.NudoArriba).NudoAbajo;
    }
}

bool OrdenaLineasDesdeCabecera() {
    auto& v = vandrel();
    const int n = N();
    v.OrdenLineas.assign(1, 0);
    v.NumHijos.assign(static_cast<std::size_t>(n + 1), 0);
    std::vector<std::vector<int>> hijos(static_cast<std::size_t>(n + 1));
    for (int k = 1; k <= n; ++k) {
        const int arriba = At(v.LineasDim, k).NudoArriba;
        if (arriba > 0 && arriba <= n) At(hijos, arriba).push_back(k);
    }
    std::vector<char> puesta(static_cast<std::size_t>(n + 1), 0);
    if (v.LineaCabecera > 0) {
        v.OrdenLineas.push_back(v.LineaCabecera);
        At(puesta, v.LineaCabecera) = 1;
    }
    for (std::size_t p = 1; p < v.OrdenLineas.size(); ++p) {
        const int l = v.OrdenLineas[p];
        for (int h : At(hijos, l)) {
            if (At(puesta, h)) continue;
            At(puesta, h) = 1;
            v.OrdenLineas.push_back(h);
            ++At(v.NumHijos, l);
        }
    }
    if (static_cast<int>(v.OrdenLineas.size()) - 1 == n) return true;
    // Lines the supply does not reach: a detached loop, or a second line from the supply.
    for (int k = 1; k <= n; ++k) {
        if (At(puesta, k)) continue;
        const int arriba = At(v.LineasDim, k).NudoArriba;
        AnotaUnaVez(v.NudosDesconectados, arriba > 0 && arriba <= n ? At(v.LineasDim, arriba).NudoAbajo : arriba);
    }
    return false;
}

// Option 1 adds up all demands below a line; option 3 applies the Clément formula, mean plus U
// standard deviations. Other options leave the flows as they are. NumHijos must be filled
// beforehand, as it tells the end nodes.
void CalculaCaudalesDiseno() {
    auto& v = vandrel();
    const int n = N();
    auto& L = v.LineasDim;
    v.CaudalNominalLinea.assign(static_cast<std::size_t>(n + 1), 0.0f);
    // Visits the lines above k up to the supply, not k itself; a loop in the links would keep it
    // from ending.
    auto sube = [&](int k, auto&& f) {
        for (int b = At(L, k).NudoArriba; b > 0 && b <= n; b = At(L, b).NudoArriba)
            f(b);
    };
    if (v.OpcionCaudalesDim == 1) {
        for (int i = 1; i <= n; ++i) {
            // All own demands must be set before the climb, or this assignment would wipe sums. A
            // chain with demands 1, 2 and 3 ends with flows 6, 5 and 3.
            At(L, i).Caudal = At(v.NudosDim, i).Dotacion;
            if (At(v.NumHijos, i) == 0 && At(v.NudosDim, i).Dotacion == 0)
                v.NudosSinConsumo.push_back(At(L, i).NudoAbajo);
        }
        for (int k = n; k >= 1; --k) {
            const float d = At(v.NudosDim, k).Dotacion;
            if (d != 0) sube(k, [&](int b) { At(L, b).Caudal += d; });
        }
        return;
    }
    if (v.OpcionCaudalesDim != 3) return;
    // q, mNudo, vNudo: the node's own values; m, var: sums over the node and those below.
    std::vector<float> q(static_cast<std::size_t>(n + 1)), mNudo(q), vNudo(q), clement(q);
    std::vector<int> hidrantes(static_cast<std::size_t>(n + 1));
    for (int i = 1; i <= n; ++i) {
        const RegNudoDim& nd = At(v.NudosDim, i);
        // A single hydrant has its mean and variance derived from Dotacion and GradosLibertad; a
        // group brings them ready; without hydrants all stay 0.
        if (nd.NumHidrantesNudo == 1) {
            At(q, i) = nd.Dotacion;
            At(mNudo, i) = CaudalMedioNudo(i);
            At(vNudo, i) = VarianzaNudo(i);
        } else if (nd.NumHidrantesNudo > 1) {
            At(q, i) = nd.DotacionTotal;
            At(mNudo, i) = nd.DotacionMedia;
            At(vNudo, i) = nd.Varianza;
        }
        if (At(v.NumHijos, i) == 0 && (At(q, i) == 0 || (At(mNudo, i) == 0 && At(vNudo, i) == 0)))
            v.NudosSinConsumo.push_back(At(L, i).NudoAbajo);
        At(hidrantes, i) = nd.NumHidrantesNudo;
        At(v.CaudalNominalLinea, i) = At(q, i);
    }
    std::vector<float> m = mNudo, var = vNudo;
    for (int k = n; k >= 1; --k) {
        if (At(q, k) == 0) continue;
        const float qk = At(q, k), mk = At(mNudo, k), vk = At(vNudo, k);
        const int hk = At(v.NudosDim, k).NumHidrantesNudo;
        sube(k, [&](int b) {
            At(v.CaudalNominalLinea, b) += qk;
            At(m, b) += mk;
            At(var, b) += vk;
            At(hidrantes, b) += hk;
        });
    }
    const auto& G = v.GarantiasDim;
    const int filas = static_cast<int>(G.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        // The row depends on the hydrants at and below the node. With limits 10, 50 and 100, up to
        // 10 hydrants get the full accumulated flow, 11 to 50 use row 1, 51 to 100 row 2 and more
        // use row 3. A single row with limit 0 covers every line. The ranges need rows in rising
        // order of limit.
        int fila = 0;
        const int h = At(hidrantes, i);
        if (filas == 1 && G[1].LimiteHidrantes == 0) {
            fila = 1;
        } else if (filas >= 1) {
            if (h <= G[1].LimiteHidrantes) {
                At(clement, i) = At(v.CaudalNominalLinea, i);
            } else if (h > At(G, filas).LimiteHidrantes) {
                fila = filas;
            } else {
                for (int J = 2; J <= filas; ++J)
                    if (h > At(G, J - 1).LimiteHidrantes && h <= At(G, J).LimiteHidrantes) {
                        fila = J - 1;
                        break;
                    }
            }
        }
        if (fila > 0) {
            const float U = InversaNormal(At(G, fila).Garantia);
            // Mean 10, variance 4 and guarantee 0.95, with U about 1.64, give about 13.3.
            At(clement, i) = At(m, i) + U * std::sqrt(std::max(0.0f, At(var, i)));
        }
    }
    // A line must not get less than one it feeds: a 9 above a 12 becomes 12.
    for (int k = n; k >= 1; --k) {
        const float ck = At(clement, k);
        sube(k, [&](int b) {
            if (At(clement, b) < ck) At(clement, b) = ck;
        });
    }
    // A flow already present is kept; only a zero one is filled in.
    for (int i = 1; i <= n; ++i)
        if (At(L, i).Caudal == 0) At(L, i).Caudal = Func_Aux::Minimo(At(v.CaudalNominalLinea, i), At(clement, i));
    // Asked once every line has its flow, and before TrataDatos uses the flows for head losses.
    if (GanchosAsistente().PreguntaRevisarCaudalesClement) GanchosAsistente().PreguntaRevisarCaudalesClement();
}

// Fixes the origin level, then finds C, the highest head that a node demands at the supply: level
// and minimum pressure, plus 0.001 of the new length on the path, plus the loss in installed
// pipes. A node at 100 with minimum 30 behind 2000 of new pipe needs 132; from an origin at 120
// the required pressure is 12.
void CompruebaAlturaCabecera() {
    auto& v = vandrel();
    const int n = N();
    // Becomes -1 when the supply head is given, so that a shortfall is an error; left at 0, the
    // pressure is raised to meet C.
    v.CabeceraFija = 0;
    if (v.ImpulsionDim == 0) {
        v.CotaOrigen = v.CotaDepositoDim;
        v.CabeceraFija = -1;
    } else if (v.InyeccionDirectaDim != 0) {
        if (v.PresionCabeceraDim > 0) {
            v.CotaOrigen = v.CotaCabeceraDim;
            v.CabeceraFija = -1;
        } else {
            v.CotaOrigen = v.CotaAspiracionDim;
        }
    } else if (v.CotaDepositoDim > 0) {
        v.CotaOrigen = v.CotaDepositoDim;
        v.CabeceraFija = -1;
    } else {
        v.CotaOrigen = v.CotaAspiracionDim;
    }
    v.AlturaEstatica = v.CotaOrigen + v.PresionCabeceraDim;
    v.AlturaNudo.assign(static_cast<std::size_t>(n + 1), 0.0f);
    float C = 0, LsUltima = 0, HUltima = 0;
    for (int i = 1; i <= n; ++i) {
        const RegNudoDim& nd = At(v.NudosDim, i);
        At(v.AlturaNudo, i) = nd.Cota + nd.PresionMinima;
        float Ls = 0, H = 0;
        for (int g = i; g > 0 && g <= n; g = At(v.LineasDim, g).NudoArriba) {
            const RegLineaDim& l = At(v.LineasDim, g);
            if (l.Instalada == 0)
                Ls += l.Longitud;
            else
                H += PerdidaInstalada(g);
        }
        C = std::max(C, At(v.AlturaNudo, i) + 0.001f * Ls + H);
        if (i == n) {
            LsUltima = Ls;
            HUltima = H;
        }
    }
    v.PresionRequeridaCabecera = C - v.CotaOrigen;
    if (C <= v.AlturaEstatica) return;
    if (v.CabeceraFija != 0) {
        if (v.HayTuberiasInstaladas != 0) {
            AnotaErrorTratamiento(1030);
            return;
        }
        v.CotaDepositoMinima = C + 0.001f * LsUltima + HUltima;
        v.PresionCabeceraMinima = v.PresionRequeridaCabecera + 0.001f * LsUltima + HUltima;
        AnotaErrorTratamiento(v.ImpulsionDim == 0 || v.CotaDepositoDim > 0 ? 1020 : 1025);
    } else {
        // AlturaEstatica was computed with the old pressure, which is why
        // CalculaPresionesEstaticas has to run afterwards.
        v.PresionCabeceraDim = v.PresionRequeridaCabecera;
    }
}

void CalculaPresionesEstaticas() {
    auto& v = vandrel();
    const int n = N();
    v.AlturaEstatica = v.CotaOrigen + v.PresionCabeceraDim;
    v.PresionEstatica.assign(static_cast<std::size_t>(n + 1), 0.0f);
    v.PresionEstatica[0] = v.PresionCabeceraDim;
    for (int i = 1; i <= n; ++i)
        At(v.PresionEstatica, i) = v.AlturaEstatica - At(v.NudosDim, i).Cota;
}

void CalculaCosteBombeo() {
    auto& v = vandrel();
    // 8760 hours of 3600 seconds: the volume that the supply line would carry running all year.
    if (v.LineaCabecera > 0 && v.VolumenBombeoAnual > At(v.LineasDim, v.LineaCabecera).Caudal * 8760.0f * 3600.0f)
        AnotaErrorTratamiento(1035);
    const double c2 = v.CosenoFiDim * v.CosenoFiDim;
    // A cosine of 0.6 gives 1 + (47.2 - 21) / 100, about 1.26, and 1 gives the lower bound 0.96; a
    // cosine of 0 takes the upper bound instead of dividing by zero.
    float k = c2 > 0 ? static_cast<float>(1 + (17 / c2 - 21) / 100) : 1.47f;
    k = std::clamp(k, 0.96f, 1.47f);
    float e = 1;
    const float i = v.IncrementoAnualEnergiaDim, Np = v.PeriodoAmortizacionDim;
    // Mean price factor when prices rise at rate i over Np years: 0.05 over 10 years gives about
    // 1.26. With either at 0 it stays 1, which also avoids a division by zero.
    if (i != 0 && Np != 0) e = static_cast<float>((std::pow(1.0 + i, static_cast<double>(Np)) - 1) / (Np * i));
    v.CaudalBombeoMaximo = std::max({v.CaudalBombeoDim[1], v.CaudalBombeoDim[2], v.CaudalBombeoDim[3],
                                     v.CaudalBombeoDim[4]});
    const float eta = v.RendimientoBombeoDim > 0 ? v.RendimientoBombeoDim : 1.0f;
    float energia = 0;
    for (std::size_t p = 1; p <= 4; ++p)
        energia += v.CaudalBombeoDim[p] * v.HorasBombeoDim[p] * (1 + v.RecargosDescuentosDim[p]) * v.CosteEnergiaDim *
                   k * e;
    // The power part pays for the largest of the four flows, the energy part for the sum over the
    // four periods.
    v.CosteBombeoPorMetro =
        v.Gravedad * v.CaudalBombeoMaximo / eta * v.CostePotenciaDim * 12 * k * e + v.Gravedad / eta * energia;
}

void TrataDatos() {
    auto& v = vandrel();
    const int n = N();
    v.LineaCabecera = 0;
    v.LineasDesconectadas.clear();
    v.NudosDesconectados.clear();
    v.NudosSinPresionMinima.clear();
    v.NudosSinConsumo.clear();
    v.FactorFriccion.assign(static_cast<std::size_t>(n + 1), 0.0f);
    v.CaudalNominalLinea.assign(static_cast<std::size_t>(n + 1), 0.0f);
    v.NumHijos.assign(static_cast<std::size_t>(n + 1), 0);
    v.OrdenLineas.assign(1, 0);
    OrdenaNudos();
    EnlazaLineas();
    // A line that cannot be reached from the supply ends the treatment at once:
    // the later steps would climb a loop or take node numbers for lines.
    if (!v.NudosDesconectados.empty() || !OrdenaLineasDesdeCabecera()) {
        AnotaErrorTratamiento(1000);
        // Node numbers go back before the report, and flows, heads and costs are not computed. On
        // the normal path the links stay line indices.
        RestauraNudosArriba();
        Errores::EscribeErroresTratamiento();
        return;
    }
    // Only end nodes are checked. Neither this finding nor missing consumption stops the
    // treatment, so one run reports them together.
    for (int i = 1; i <= n; ++i)
        if (At(v.NumHijos, i) == 0 && At(v.NudosDim, i).PresionMinima == 0)
            v.NudosSinPresionMinima.push_back(At(v.LineasDim, i).NudoAbajo);
    if (!v.NudosSinPresionMinima.empty()) AnotaErrorTratamiento(1010);
    if (v.OpcionCaudalesDim != 2) {
        CalculaCaudalesDiseno();
        if (!v.NudosSinConsumo.empty()) AnotaErrorTratamiento(1015);
    }
    // Zero makes PerdidaInstalada start the factors afresh.
    std::fill(v.FactorFriccion.begin(), v.FactorFriccion.end(), 0.0f);
    CompruebaAlturaCabecera();
    CalculaPresionesEstaticas();
    if (v.ImpulsionDim == -1) CalculaCosteBombeo();
    Errores::EscribeErroresTratamiento();
}

} // namespace ombrex::Trat_Datos
