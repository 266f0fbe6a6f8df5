/*
 * Sizes the new pipes of a branched network path by path on the shared vandrel() state.
 * BuscaCaminoCritico picks the tightest unsolved path, and DiametrosContinuos gives its lines
 * ideal diameters from the price law chosen by EligeLeyPrecios. Propone turns these into catalogue
 * pipes, and CorrigeVelocidades and then CorrigePresiones raise them where needed. The path is
 * then marked solved, so that later paths can join it at its known heads. The steps hand over
 * results through Camino, the Indice arrays, AlturaDisponible and the Propuesto fields, so their
 * order in Predimensiona matters. Steps that can cancel are followed by a check before the run
 * goes on.
 */
#include "Predimen.h"

#include "Asistente.h"
#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "FuncAux.h"
#include "IdConduccion.h"
#include "InterfazUsuario.h"
#include "TextoVandrel.h"
#include "TratamientoVandrel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

namespace ombrex::Predimen {
namespace {

using Func_Aux::Pi;

// The run's line and node arrays count from 1; in the node arrays slot 0 is the origin of the
// network. The price law arrays count from 0 instead, hence the j - 1 where they are read.
template <class V> auto& At(V& v, int i) {
    return v[static_cast<std::size_t>(i)];
}

DatosVandrel& V() {
    return vandrel();
}
int N() {
    return vandrel().NumLineasDim();
}
// A line and the node at its lower end share one index: line i feeds node i, and its NudoArriba is
// both the upper node and the index of the next line upstream.
RegLineaDim& Linea(int i) {
    return At(V().LineasDim, i);
}
// Installed lines keep their diameter and take part only through their head loss.
bool ASizar(int i) {
    return Linea(i).Instalada == 0;
}
bool Abortada() {
    return dimensionado().ExportacionAbortada != 0;
}

// Candidates of the last search and the materials' diameter ranges.
struct Candidatos {
    std::vector<int> lista;
    std::vector<float> minimos, maximos; // by material, 1-based
};
// One shared instance, overwritten by each BuscaMaterialesCandidatos call; Propone reads it
// straight after that call and may replace the list with a fallback material.
Candidatos& C() {
    static Candidatos c;
    return c;
}

// The line's own roughness wins over the material's. Material 0 means no material, so installed
// lines are passed with 0.
double RugosidadDe(int linea, int m) {
    const RegLineaDim& l = Linea(linea);
    if (l.Instalada != 0 || l.Rugosidad != 0 || m < 1 || m > V().NumMaterialesDim()) return l.Rugosidad;
    return V().Material(m).Rugosidad;
}

// Flow over the pipe's area: Q = 0.1 and D = 0.25 give 0.4 / (3.1416 · 0.0625) = 2.04. A line
// without a diameter gets 0.
float Velocidad(float Q, float D) {
    return D > 0 ? 4 * Q / (Pi * D * D) : 0.0f;
}

// Diameter, price and class size of a pipe of the catalogue.
const RegDiametroDim& Tubo(int m, int j, int k) {
    return V().Diametro(m, j, k);
}

// Warns and cancels but does not unwind, so the caller must return and the steps above it must
// test Abortada().
void Cancela(const std::string& texto) {
    MsgBox(texto, Icono::Ninguno);
    varsdi1::CancelaAsistente();
}

// Head loss of a line with its chosen pipe.
float PerdidaActual(int linea) {
    const RegLineaDim& l = Linea(linea);
    return PerdidaLinea(linea, l.Diametro, l.Instalada != 0 ? 0 : At(V().IndiceMaterial, linea));
}

// The raise target of a line to size: its class's next diameter, else 1/0.83 of its own.
float ObjetivoSubida(int linea) {
    // The fallback serves a line that holds the largest pipe of its class or no pipe yet: 0.200 /
    // 0.83 = 0.241, which may lead Propone to another material or class.
    const int m = At(V().IndiceMaterial, linea), j = At(V().IndiceTimbraje, linea),
              k = At(V().IndiceDiametro, linea);
    if (m >= 1 && j >= 1 && k >= 1 && k < static_cast<int>(V().Timbraje(m, j).Diametros.size()))
        return Tubo(m, j, k + 1).Diametro;
    return Linea(linea).Diametro / 0.83f;
}

// Needs a proposal other than 0. It updates the pipe, the diameter and the velocity but not the
// heads, so CalculaAlturasCamino must run before AlturaDisponible is read again.
void TomaPropuesta(int linea) {
    auto& v = V();
    At(v.IndiceMaterial, linea) = v.MaterialPropuesto;
    At(v.IndiceTimbraje, linea) = v.TimbrajePropuesto;
    At(v.IndiceDiametro, linea) = v.DiametroPropuesto;
    Linea(linea).Diametro = Tubo(v.MaterialPropuesto, v.TimbrajePropuesto, v.DiametroPropuesto).Diametro;
    At(v.VelocidadLinea, linea) = Velocidad(Linea(linea).Caudal, Linea(linea).Diametro);
}

// A line without a pipe costs 0, so a raise from there is charged at the full price of the new
// pipe.
float PrecioActual(int linea) {
    const int m = At(V().IndiceMaterial, linea), j = At(V().IndiceTimbraje, linea),
              k = At(V().IndiceDiametro, linea);
    return m >= 1 && j >= 1 && k >= 1 ? Tubo(m, j, k).Precio : 0.0f;
}

// Exponent of the continuous diameters: 1 / (alpha + 5).
float Exponente() {
    // Price grows as D^alpha and friction loss falls as D^-5; setting the derivative of their
    // weighted sum to zero leaves D^(alpha + 5) alone on one side. With alpha = 1.5 the exponent
    // is 1 / 6.5 = 0.154.
    return 1.0f / (V().ExponentePrecioMedio + 5.0f);
}

// Diameters are in metres, so the tolerance is 0.1 mm. The negated test makes a NaN difference
// count as a change.
bool Cambio(float a, float b) {
    return !(std::fabs(a - b) <= 1e-4f);
}

} // namespace

float PerdidaLinea(int linea, float D, int m) {
    auto& v = V();
    const RegLineaDim& l = Linea(linea);
    float& f = At(v.FactorFriccion, linea);
    // The factor kept from the line's last calculation is the starting value; zero or NaN starts
    // at 0.02.
    if (!(f > 0)) f = 0.02f;
    return Func_Aux::PerdidaCargaUnitaria(l.Caudal, D, f, RugosidadDe(linea, m)) * (l.Longitud + l.LongEquiv) *
           (1 + v.CoefPerdidasMenores);
}

// Must run before the other steps, which index these arrays without resizing them. Sizes are N + 1
// because of slot 0.
void IniciaEstado() {
    auto& v = V();
    const auto n = static_cast<std::size_t>(N() + 1);
    v.IndiceDiametro.assign(n, 0);
    v.IndiceTimbraje.assign(n, 0);
    v.IndiceMaterial.assign(n, 0);
    v.LineaResuelta.assign(n, 0);
    v.AlturaDisponible.assign(n, 0.0f);
    v.VelocidadLinea.assign(n, 0.0f);
    v.AlturaObjetivo.assign(n, 0.0f);
    // Factors from an earlier run with the same number of lines are kept as starting values.
    if (v.FactorFriccion.size() != n) v.FactorFriccion.assign(n, 0.0f);
    v.Camino.assign(1, 0);
    v.NumCamino = 0;
    // The constant part of the Darcy-Weisbach loss written with flow, h = f·L·8Q²/(π²·g·D^5),
    // enlarged by the minor losses. With g = 9.81 and no minor losses it is 0.0826.
    v.FactorPerdidas = 8.0f / (Pi * Pi * v.Gravedad) * (1 + v.CoefPerdidasMenores);
    // Turns the cost of the pipes into a yearly payment. A period of 0 or less charges it all to
    // one year, and zero interest needs its own case because the formula would divide 0 by 0.
    const float i = v.TasaInteresDim, an = v.PeriodoAmortizacionDim;
    if (an <= 0)
        v.FactorAnualidad = 1;
    else if (i == 0)
        v.FactorAnualidad = 1 / an; // no interest: the cost spread evenly
    else {
        // Capital recovery factor: 5 % over 20 years gives p = 2.653 and 0.05 · 2.653 / 1.653 =
        // 0.080 of the cost each year.
        const double p = std::pow(1.0 + i, static_cast<double>(an));
        v.FactorAnualidad = static_cast<float>(i * p / (p - 1));
    }
}

bool BuscaCaminoCritico() {
    auto& v = V();
    const int n = N();
    // Doubles as the mark for no path found; Predimensiona's loop ends when it is still there at
    // the end.
    float mejor = 1e10f;
    std::vector<int> camino;
    for (int i = 1; i <= n; ++i) {
        const RegNudoDim& nd = At(v.NudosDim, i);
        // A path starts at an unsolved node that asks for a minimum pressure; other nodes get
        // their pipes when they lie upstream of such a node.
        if (!(nd.PresionMinima > 0) || At(v.LineaResuelta, i) != 0) continue;
        camino.clear();
        float Ls = 0, Pi_ = 0;
        int g = i;
        // Climbs until it meets the origin or a solved line, whose node head is already known. The
        // step count stops the walk if the NudoArriba links form a loop.
        for (int pasos = 0; g > 0 && g <= n && At(v.LineaResuelta, g) == 0 && pasos <= n; ++pasos) {
            camino.push_back(g);
            if (ASizar(g))
                Ls += Linea(g).Longitud;
            else
                Pi_ += PerdidaLinea(g, Linea(g).Diametro, 0);
            g = Linea(g).NudoArriba;
        }
        // A path of installed lines alone has nothing to size, and its zero length would be a
        // divisor below.
        if (!(Ls > 0)) continue;
        const float Hj = At(v.AlturaDisponible, g > 0 && g <= n ? g : 0);
        const float Hr = nd.Cota + nd.PresionMinima;
        // Head left per metre of new pipe: 60 at the junction, 45 required, 3 lost in installed
        // lines and 1200 m to size give 12 / 1200 = 0.01. It can be negative, and the lowest value
        // wins; on a tie the first node found stays.
        const float pendiente = (Hj - Hr - Pi_) / Ls;
        if (pendiente < mejor) {
            mejor = pendiente;
            // Slot 0 is filler: Camino[1] is the critical node and Camino[NumCamino] the line that
            // joins the origin or the solved network.
            v.Camino.assign(1, 0);
            v.Camino.insert(v.Camino.end(), camino.begin(), camino.end());
            v.NumCamino = static_cast<int>(camino.size());
            v.LongitudCamino = Ls;
            v.AlturaUnion = Hj;
            v.AlturaRequeridaFinal = Hr;
            v.PerdidasInstaladas = Pi_;
            v.PendienteCamino = pendiente;
        }
    }
    return mejor != 1e10f;
}

// Works upstream from the critical node, adding the planned loss of each line to the target of its
// lower node: a target of 45 below a 300 m line at slope 0.01 gives 48 above it. CorrigePresiones
// holds branching nodes to these targets.
void CalculaAlturasObjetivo() {
    auto& v = V();
    At(v.AlturaObjetivo, At(v.Camino, 1)) = v.AlturaRequeridaFinal;
    for (int p = 2; p <= v.NumCamino; ++p) {
        const int b = At(v.Camino, p - 1);
        const float perdida =
            ASizar(b) ? v.PendienteCamino * (Linea(b).Longitud + Linea(b).LongEquiv) : PerdidaLinea(b, Linea(b).Diametro, 0);
        At(v.AlturaObjetivo, At(v.Camino, p)) = At(v.AlturaObjetivo, b) + perdida;
    }
}

bool EligeLeyPrecios(bool economico) {
    auto& v = V();
    if (v.MaterialPorDefecto < 1) {
        Cancela("No se puede ajustar la ley de precios del material .");
        return false;
    }
    const RegMaterialDim& mat = v.Material(v.MaterialPorDefecto);
    const int clases = static_cast<int>(mat.Timbrajes.size());
    // The extremes of static pressure along the path decide which class's price law represents it.
    float pmax = 0, pmin = 1e20f;
    for (int p = 1; p <= v.NumCamino; ++p) {
        const float pe = At(v.PresionEstatica, At(v.Camino, p));
        pmax = std::max(pmax, pe);
        pmin = std::min(pmin, pe);
    }
    int elegida = 1;
    if (clases > 0 && pmax > mat.Timbrajes.back().PresMax) {
        elegida = clases;
    } else {
        // Takes the first class rated strictly above the middle of the range: pressures of 40 and
        // 80 with classes 60 and 100 choose 100. This relies on the classes being sorted by
        // PresMax.
        for (int j = 1; j <= clases; ++j)
            if (mat.Timbrajes[static_cast<std::size_t>(j - 1)].PresMax > (pmax + pmin) / 2) {
                elegida = j;
                break;
            }
    }
    auto valida = [&](int j) {
        if (j < 1 || j > static_cast<int>(v.CoeficientePrecio.size())) return false;
        // Here a is the exponent and b the coefficient, the other way round from the formula in
        // Porlen.h.
        const double a = At(v.ExponentePrecio, j - 1), b = At(v.CoeficientePrecio, j - 1);
        // The exponent formula divides by a + 5, and DiametrosEconomicos also divides by the
        // exponent itself, hence the stricter test for it.
        return b > 0 && a + 5 > 0 && (!economico || a > 0);
    };
    // A class without a usable law borrows that of the nearest class in pressure.
    if (!valida(elegida)) {
        int mejor = 0;
        float distancia = 0;
        for (int j = 1; j <= clases; ++j) {
            if (!valida(j)) continue;
            // Distance is measured between rated pressures; on a tie the lower class stays.
            const float d = std::fabs(mat.Timbrajes[static_cast<std::size_t>(j - 1)].PresMax -
                                      mat.Timbrajes[static_cast<std::size_t>(elegida - 1)].PresMax);
            if (mejor == 0 || d < distancia) {
                mejor = j;
                distancia = d;
            }
        }
        if (mejor == 0) {
            Cancela("No se puede ajustar la ley de precios del material " + mat.Denominacion + ".");
            return false;
        }
        elegida = mejor;
    }
    v.ExponentePrecioMedio = static_cast<float>(At(v.ExponentePrecio, elegida - 1));
    v.CoeficientePrecioMedio = static_cast<float>(At(v.CoeficientePrecio, elegida - 1));
    return true;
}

void DiametrosEconomicos() {
    auto& v = V();
    const float alfa = v.ExponentePrecioMedio, beta = v.CoeficientePrecioMedio;
    // Comes from setting to zero the derivative of yearly pipe cost plus yearly pumping cost per
    // metre: D^(alfa+5) = 5·C·K·f·Q² / (alfa·A·beta). Cc holds the part common to the whole path,
    // so each line needs just its own f·Q².
    const float Cc = std::pow(5 * v.CosteBombeoPorMetro * v.FactorPerdidas / (alfa * v.FactorAnualidad * beta), Exponente());
    const int m = v.MaterialPorDefecto;
    for (int pasada = 0; pasada < 100; ++pasada) {
        bool cambia = false;
        for (int p = 1; p <= v.NumCamino; ++p) {
            const int l = At(v.Camino, p);
            if (!ASizar(l)) continue;
            // Friction depends on the diameter and the diameter on friction, so the passes
            // alternate between them: a guess of 0.015 first, then the factor of the previous
            // diameter. They end once no diameter moves by more than the tolerance.
            float& f = At(v.FactorFriccion, l);
            if (pasada == 0)
                f = 0.015f;
            else
                Func_Aux::FactorFriccion(Linea(l).Caudal, Linea(l).Diametro, f, RugosidadDe(l, m));
            const float Q = Linea(l).Caudal;
            const float D = Cc * std::pow(f * Q * Q, Exponente());
            if (Cambio(D, Linea(l).Diametro)) cambia = true;
            Linea(l).Diametro = D;
        }
        if (!cambia) break;
    }
}

// Adds the losses on the way up to the head the critical node requires: 45 required, origin at 30
// and losses of 12 give 27. A negative result means the origin's level is already enough;
// Predimensiona handles that case.
void CalculaPresionCabecera() {
    auto& v = V();
    float perdidas = 0;
    for (int p = 1; p <= v.NumCamino; ++p) {
        const int l = At(v.Camino, p);
        perdidas += PerdidaLinea(l, Linea(l).Diametro, ASizar(l) ? v.MaterialPorDefecto : 0);
    }
    v.PresionCabeceraDim = v.AlturaRequeridaFinal - v.CotaOrigen + perdidas;
}

void DiametrosContinuos(int pasadas) {
    auto& v = V();
    const float alfa = v.ExponentePrecioMedio;
    const int m = v.MaterialPorDefecto;
    // Slope times length gives back the head to spend on new pipe, such as 0.01 · 1200 = 12, taken
    // as an absolute value.
    const float disponible = std::fabs(v.PendienteCamino * v.LongitudCamino);
    for (int pasada = 0; pasada < pasadas; ++pasada) {
        float S = 0;
        for (int p = 1; p <= v.NumCamino; ++p) {
            const int l = At(v.Camino, p);
            if (!ASizar(l)) continue;
            float& f = At(v.FactorFriccion, l);
            if (pasada == 0) {
                if (f == 0) f = 0.02f;
            } else {
                Func_Aux::FactorFriccion(Linea(l).Caudal, Linea(l).Diametro, f, RugosidadDe(l, m));
            }
            const float Q = Linea(l).Caudal;
            // With D = lambda·(f·Q²)^(1/(alfa+5)), the path's loss becomes FactorPerdidas·S /
            // lambda^5. S must be complete before lambda is known, so the lines are walked twice
            // in each pass.
            S += Linea(l).Longitud * std::pow(f * Q * Q, alfa / (alfa + 5));
        }
        // No head to spend: the diameters have no bound (the catalogue then refuses them).
        const float lambda = disponible > 0 ? std::pow(v.FactorPerdidas * S / disponible, 0.2f)
                                            : std::numeric_limits<float>::infinity();
        bool cambia = false;
        for (int p = 1; p <= v.NumCamino; ++p) {
            const int l = At(v.Camino, p);
            if (!ASizar(l)) continue;
            const float Q = Linea(l).Caudal;
            const float D = lambda * std::pow(At(v.FactorFriccion, l) * Q * Q, Exponente());
            if (Cambio(D, Linea(l).Diametro)) cambia = true;
            Linea(l).Diametro = D;
        }
        // An infinite lambda must stop here: infinite diameters differ by NaN, which Cambio counts
        // as a change, and the next pass would use them for the friction factors.
        if (!cambia || !std::isfinite(lambda)) break;
    }
}

namespace {
// The coefficient of the first row (but the last) whose limit exceeds the
// value; a coefficient of 0 there, or no such row, takes the last row's.
float Coeficiente(const std::vector<FilaMargen>& filas, float valor) {
    // Row 0 is unused, so n is the number of the last row; an empty table gives a margin of 0. A
    // value equal to a limit belongs to the next row: with limits 0.2 and 0.4, a value of 0.2
    // takes row 2.
    const int n = static_cast<int>(filas.size()) - 1;
    if (n < 1) return 0;
    for (int i = 1; i <= n - 1; ++i)
        if (At(filas, i).Limite > valor)
            return At(filas, i).Coeficiente != 0 ? At(filas, i).Coeficiente : At(filas, n).Coeficiente;
    return At(filas, n).Coeficiente;
}
} // namespace

float CoeficienteMargenDiametro(int linea) {
    // Uses the diameter the line holds now, not DiametroObjetivo, so a raise is weighed with the
    // margin of the present pipe.
    return Coeficiente(V().MargenesDiametro, Linea(linea).Diametro);
}

float CoeficienteMargenLongitud(int linea) {
    return Coeficiente(V().MargenesLongitud, Linea(linea).Longitud);
}

int BuscaMaterialesCandidatos(float T, float presion) {
    auto& v = V();
    auto& c = C();
    const int nm = v.NumMaterialesDim();
    c.lista.clear();
    c.minimos.assign(static_cast<std::size_t>(nm + 1), 0.0f);
    c.maximos.assign(static_cast<std::size_t>(nm + 1), 0.0f);
    for (int m = 1; m <= nm; ++m) {
        // The ranges are filled for all materials, including those that fail the tests below,
        // because Propone's fallback reads them when the list is empty.
        At(c.minimos, m) = Func_Aux::DiametroMinimoMaterial(m);
        At(c.maximos, m) = Func_Aux::DiametroMaximoMaterial(m);
        const auto& t = v.Material(m).Timbrajes;
        if (t.empty()) continue;
        // The pressure must lie between the weakest and the strongest class of the material, both
        // included.
        if (At(c.minimos, m) <= T && T <= At(c.maximos, m) && t.front().PresMax <= presion &&
            presion <= t.back().PresMax)
            c.lista.push_back(m);
    }
    return c.lista.empty() ? 0 : c.lista.back();
}

namespace {

// The proposal for line p aimed at DiametroObjetivo. With `avisa` false a
// target the catalogue cannot serve leaves no proposal, says nothing and
// cancels nothing: the pressure correction only weighs what it could buy.
void Propone(int p, bool avisa) {
    auto& v = V();
    float T = v.DiametroObjetivo;
    // Cleared first, so that MaterialPropuesto == 0 tells callers there is no proposal, whichever
    // way this function returns.
    v.MaterialPropuesto = v.TimbrajePropuesto = v.DiametroPropuesto = 0;
    const RegLineaDim& l = Linea(p);
    const int arriba = l.NudoArriba >= 0 && l.NudoArriba <= N() ? l.NudoArriba : 0;
    // The pipe must withstand the higher static pressure of its two ends.
    const float Pst = Func_Aux::Maximo(At(v.PresionEstatica, p), At(v.PresionEstatica, arriba));
    float Preq = 0, coef = 0;
    if (v.MargenFijo != 0) {
        Preq = Pst + v.MargenSeguridad;
    } else {
        // The proportional margin grows the demand here and shrinks the class's rating further
        // down, while the fixed margin only adds metres here. A static pressure of 50 with a
        // coefficient of 0.1 asks for 55.
        Preq = Pst * (1 + CoeficienteMargenLongitud(p));
        coef = CoeficienteMargenDiametro(p);
    }
    auto& c = C();
    BuscaMaterialesCandidatos(T, Preq);
    const int nm = v.NumMaterialesDim();
    // No material fits both diameter and pressure, so the search falls back to one chosen by
    // diameter alone, and the pressure is then fitted to its classes.
    if (c.lista.empty()) {
        int mat = 0;
        for (int m = 1; m <= nm && mat == 0; ++m)
            if (At(c.minimos, m) <= T && T <= At(c.maximos, m)) mat = m;
        if (mat == 0) {
            float distancia = 0;
            for (int m = 1; m <= nm; ++m) {
                const float dmin = std::fabs(T - At(c.minimos, m)), dmax = std::fabs(T - At(c.maximos, m));
                // At this point the target lies outside every range, so being nearer the minimum
                // means it is below that range. A target too large for all materials, or infinite,
                // finds none and stops the run when avisa is set.
                if (!(dmin < dmax)) continue;
                if (mat == 0 || dmin <= distancia) {
                    mat = m;
                    distancia = dmin;
                }
            }
            if (mat == 0) {
                if (!avisa) return;
                Cancela(std::isfinite(T) ? "El diámetro " + Vandrel::Llano(T * 1000.0) + " de la línea " +
                                               Vandrel::Llano(l.NumLinea) + " es mayor que los intervalos definidos."
                                         : "El diámetro de la línea " + Vandrel::Llano(l.NumLinea) +
                                               " es mayor que los intervalos definidos.");
                return;
            }
            // Too small a target is served by the material's smallest diameter.
            T = At(c.minimos, mat);
        }
        const auto& t = v.Material(mat).Timbrajes;
        if (t.empty()) return;
        // A demand below the weakest class is raised to that class.
        if (Preq <= t.front().PresMax) Preq = t.front().PresMax;
        if (Preq > t.back().PresMax) {
            if (!avisa) return;
            MsgBox("El timbraje de " + Vandrel::Llano(Preq) + " mca para la línea " + Vandrel::Llano(l.NumLinea) +
                       " no está contemplado.",
                   Icono::Ninguno);
            Cancela("finaliza la ejecución del programa");
            return;
        }
        c.lista.assign(1, mat);
    }
    float mejor = 1e20f;
    for (int m : c.lista) {
        const auto& clases = v.Material(m).Timbrajes;
        int j = 0;
        for (int x = 1; x <= static_cast<int>(clases.size()) && j == 0; ++x) {
            const RegTimbrajeDim& t = clases[static_cast<std::size_t>(x - 1)];
            // A class rated 100 with Holgura 10 and coefficient 0.2 works up to 100 - 10 · 1.2 =
            // 88.
            const float trabajo = v.MargenFijo != 0 ? t.PresMax : t.PresMax - t.Holgura * (1 + coef);
            if (trabajo >= Preq) j = x;
        }
        if (j == 0) continue;
        const auto& d = clases[static_cast<std::size_t>(j - 1)].Diametros;
        const int nd = static_cast<int>(d.size());
        // Only the weakest sufficient class of each material is tried: if its pipes do not reach
        // the target, the material is passed over.
        if (nd < 2 || d.back().Diametro < T) continue;
        int k = 0;
        if (T < d.front().Diametro) {
            k = 1;
        } else {
            for (int x = 1; x < nd && k == 0; ++x) {
                const float a = d[static_cast<std::size_t>(x - 1)].Diametro, b = d[static_cast<std::size_t>(x)].Diametro;
                // Rounds to the nearer neighbour, the smaller on a tie: 0.23 between 0.20 and 0.25
                // takes 0.25. A target just above a size therefore goes down to it, so a raise can
                // propose the same pipe again.
                if (a <= T && T <= b) k = T - a <= b - T ? x : x + 1;
            }
        }
        if (k == 0) continue;
        // Across materials the lowest price per metre wins, and the earlier material on a tie.
        if (d[static_cast<std::size_t>(k - 1)].Precio < mejor) {
            mejor = d[static_cast<std::size_t>(k - 1)].Precio;
            v.MaterialPropuesto = m;
            v.TimbrajePropuesto = j;
            v.DiametroPropuesto = k;
        }
    }
    if (v.MaterialPropuesto == 0 && avisa) {
        const std::string id = KORBA::IdConduccionQueLlegaANodo(l.NudoAbajo);
        Cancela("La base de datos seleccionada no satisface determinadas combinaciones\r\n"
                "de diámetros y timbrajes necesarias para este dimensionado.\r\n"
                "La conducción " +
                id + " requiere un diámetro de " + std::to_string(std::lround(T * 1000.0f)) + " mm" +
                " y un timbraje de " + std::to_string(std::lround(Preq)) + " mca.");
    }
}

} // namespace

void EligeTuboComercial(int p) {
    Propone(p, true);
}

void AsignaDiametrosComerciales() {
    auto& v = V();
    for (int p = 1; p <= v.NumCamino; ++p) {
        const int l = At(v.Camino, p);
        if (ASizar(l)) {
            v.DiametroObjetivo = Linea(l).Diametro;
            EligeTuboComercial(l);
            if (Abortada()) return;
            // Adopting an empty proposal would look up material 0; the line keeps its continuous
            // diameter instead.
            if (v.MaterialPropuesto == 0) continue;
            TomaPropuesta(l);
        }
        At(v.VelocidadLinea, l) = Velocidad(Linea(l).Caudal, Linea(l).Diametro);
    }
}

void CorrigeVelocidades() {
    auto& v = V();
    // From the top down, so that the line above has its final diameter for this step when it
    // limits the one below.
    for (int p = v.NumCamino; p >= 1; --p) {
        const int l = At(v.Camino, p);
        if (!ASizar(l)) continue;
        // Pipes this line held in this correction: a proposal that repeats one ends it.
        std::set<std::tuple<int, int, int>> tenidos{
            {At(v.IndiceMaterial, l), At(v.IndiceTimbraje, l), At(v.IndiceDiametro, l)}};
        while (At(v.VelocidadLinea, l) > v.VMaxima) {
            const int m = At(v.IndiceMaterial, l), j = At(v.IndiceTimbraje, l);
            if (m < 1 || j < 1) break;
            const auto& d = v.Timbraje(m, j).Diametros;
            if (!(Linea(l).Diametro < d.back().Diametro)) break;
            v.DiametroObjetivo = ObjetivoSubida(l);
            EligeTuboComercial(l);
            if (Abortada()) return;
            if (v.MaterialPropuesto == 0) break;
            const float propuesto = Tubo(v.MaterialPropuesto, v.TimbrajePropuesto, v.DiametroPropuesto).Diametro;
            // Pipes must not widen downstream. The top line has no line above it on this path and
            // is exempt.
            if (p != v.NumCamino && propuesto > Linea(At(v.Camino, p + 1)).Diametro) break;
            if (!tenidos.insert({v.MaterialPropuesto, v.TimbrajePropuesto, v.DiametroPropuesto}).second) break;
            TomaPropuesta(l);
        }
    }
}

// Starts at the joining head and subtracts losses downstream as far as position s; nodes below s
// keep their old heads until a call with 1. From 60, losses of 3 and 2 give 57 and 55.
void CalculaAlturasCamino(int s) {
    auto& v = V();
    if (v.NumCamino < 1) return;
    const int top = At(v.Camino, v.NumCamino);
    At(v.AlturaDisponible, top) = v.AlturaUnion - PerdidaActual(top);
    for (int p = v.NumCamino - 1; p >= s; --p) {
        const int l = At(v.Camino, p);
        At(v.AlturaDisponible, l) = At(v.AlturaDisponible, At(v.Camino, p + 1)) - PerdidaActual(l);
    }
}

namespace {

// linea 0 means that no raise helps.
struct Eleccion {
    int linea = 0, m = 0, j = 0, k = 0;
};

// The best raise of the lines at positions q to the top for a node short of
// `falta` metres. A raise the catalogue cannot serve is left out.
Eleccion PesaSubidas(int q, float falta, bool porTramos) {
    auto& v = V();
    // For the top node, q + 1 is the copy of the last entry that Predimensiona appends to Camino;
    // without it this would read past the end.
    const float limite = Linea(At(v.Camino, q + 1)).Diametro;
    Eleccion e;
    bool cubre = false;
    float mejorCoste = 0, mejorRatio = 0;
    // Held to the line above, the top line has nothing new to offer: the
    // first weighing took it whatever its size.
    const int hasta = porTramos ? v.NumCamino - 1 : v.NumCamino;
    for (int p = q; p <= hasta; ++p) {
        const int l = At(v.Camino, p);
        if (!ASizar(l)) continue;
        v.DiametroObjetivo = ObjetivoSubida(l);
        Propone(l, false);
        if (v.MaterialPropuesto == 0) continue;
        const RegDiametroDim& t = Tubo(v.MaterialPropuesto, v.TimbrajePropuesto, v.DiametroPropuesto);
        if (porTramos) {
            if (t.Diametro > Linea(At(v.Camino, p + 1)).Diametro) continue;
        } else if (t.Diametro > limite && p != v.NumCamino) {
            continue;
        }
        const int arriba = Linea(l).NudoArriba;
        // The present loss, taken as the difference of the two node heads, less the loss with the
        // new pipe: 57 - 55 - 0.8 = 1.2. AlturaDisponible must therefore be up to date from the
        // top down to q.
        const float ganancia = At(v.AlturaDisponible, arriba) - At(v.AlturaDisponible, l) -
                               PerdidaLinea(l, t.Diametro, v.MaterialPropuesto);
        // A change that wins no head cannot help the node.
        if (!(ganancia > 0)) continue;
        const float extra = (t.Precio - PrecioActual(l)) * Linea(l).Longitud;
        bool gana = false;
        // A raise that covers the shortage beats any that does not, and among those the cheapest
        // wins; until one is found, the lowest cost per metre gained leads. Short of 2, a gain of
        // 2.5 for 900 beats a gain of 1 for 100.
        if (ganancia > falta) {
            gana = !cubre || extra < mejorCoste;
            if (gana) cubre = true;
        } else if (!cubre) {
            const float ratio = extra / ganancia;
            gana = e.linea == 0 || ratio < mejorRatio;
            if (gana) mejorRatio = ratio;
        }
        if (gana) {
            e = {l, v.MaterialPropuesto, v.TimbrajePropuesto, v.DiametroPropuesto};
            mejorCoste = extra;
        }
    }
    return e;
}

} // namespace

void CorrigePresiones() {
    auto& v = V();
    // Upper nodes go first, since a raise there also lifts the nodes below and may spare them a
    // purchase.
    for (int q = v.NumCamino; q >= 1; --q) {
        const int nodo = At(v.Camino, q);
        const RegNudoDim& nd = At(v.NudosDim, nodo);
        const float requerida = nd.Cota + nd.PresionMinima;
        const bool ramifica = At(v.NumHijos, nodo) > 1;
        // A node is worked on if it lacks its own minimum, or if it branches and lies below its
        // planned head, on which its other branches depend.
        if (!(requerida > At(v.AlturaDisponible, nodo)) &&
            !(ramifica && At(v.AlturaObjetivo, nodo) > At(v.AlturaDisponible, nodo)))
            continue;
        float falta = At(v.AlturaObjetivo, nodo) - At(v.AlturaDisponible, nodo);
        // Each purchase raises the node's head, so the search ends; the cap is a guard.
        for (int compras = 0; compras < 100000; ++compras) {
            // The node's own minimum takes precedence over the planned head as the amount to win:
            // 50 required and 47 available make it 3.
            if (requerida - At(v.AlturaDisponible, nodo) > 0) falta = requerida - At(v.AlturaDisponible, nodo);
            if (!(falta > 0)) break;
            // The lines that may grow: those no wider than the line feeding the
            // node, and the top line. When none of them can and the node lacks
            // its own minimum, each line is held to the line directly above it
            // instead, so that a node fed by lines of one diameter can still be
            // served from below the top. A branching node short only of the
            // head its branches were planned with keeps the first rule.
            Eleccion e = PesaSubidas(q, falta, false);
            if (e.linea == 0 && requerida - At(v.AlturaDisponible, nodo) > 0) e = PesaSubidas(q, falta, true);
            const int ganadora = e.linea;
            // The weighing leaves the last pipe it tried in these fields, so the winner must be
            // put back before TomaPropuesta reads them.
            v.MaterialPropuesto = e.m;
            v.TimbrajePropuesto = e.j;
            v.DiametroPropuesto = e.k;
            if (ganadora == 0) break;
            TomaPropuesta(ganadora);
            CalculaAlturasCamino(q);
            // Once the minimum is met, an ordinary node ends the loop here, while a branching one
            // goes on buying until it reaches its planned head.
            falta = 0;
            if (ramifica && At(v.AlturaObjetivo, nodo) - At(v.AlturaDisponible, nodo) > 0)
                falta = At(v.AlturaObjetivo, nodo) - At(v.AlturaDisponible, nodo);
        }
        // The purchases refreshed heads only down to q; the nodes below are examined next and need
        // theirs.
        CalculaAlturasCamino(1);
    }
}

void CalculaAlturasRed() {
    auto& v = V();
    const int n = N();
    v.AlturaNudo.assign(static_cast<std::size_t>(n + 1), 0.0f);
    // The origin's head, from which the network's heads follow. The cases below turn it into the
    // figure for the kind of supply: a tank level, or a pressure above CotaCabeceraDim.
    v.AlturaNudo[0] = v.CotaOrigen + v.PresionCabeceraDim;
    v.PresionCabeceraCalculada = 0;
    if (v.CabeceraFija == 0 && v.InyeccionDirectaDim == 0 && v.ImpulsionDim != 0) {
        v.CotaDepositoDim = v.AlturaNudo[0];
    } else if (v.CabeceraFija == 0 && v.InyeccionDirectaDim != 0 && v.ImpulsionDim != 0) {
        v.PresionCabeceraCalculada = v.AlturaNudo[0] - v.CotaCabeceraDim;
    } else if (v.CabeceraFija != 0 && v.InyeccionDirectaDim != 0 && v.ImpulsionDim != 0) {
        v.PresionCabeceraCalculada = v.PresionCabeceraDim;
    }
    // OrdenLineas must list an upstream line before those it feeds, because each head is taken
    // from the node above. Slot 0 is skipped.
    for (std::size_t o = 1; o < v.OrdenLineas.size(); ++o) {
        const int l = v.OrdenLineas[o];
        const int arriba = Linea(l).NudoArriba;
        At(v.AlturaNudo, l) = At(v.AlturaNudo, arriba >= 0 && arriba <= n ? arriba : 0) - PerdidaActual(l);
    }
}

// Needs CalculaAlturasRed first, which may set the tank level and the head pressure used here.
// Installed lines cost nothing.
void CalculaCostes() {
    auto& v = V();
    v.CosteTuberias = 0;
    for (int l = 1; l <= N(); ++l)
        if (ASizar(l)) v.CosteTuberias += PrecioActual(l) * Linea(l).Longitud;
    v.AmortizacionAnual = v.CosteTuberias * v.FactorAnualidad;
    v.CosteBombeoAnual = 0;
    if (v.ImpulsionDim != 0) {
        // Lift times cost per metre: to a tank at 80 from suction at 50 with losses of 4, 34
        // metres are paid; with direct injection the delivery pressure takes the place of the
        // losses.
        v.CosteBombeoAnual = v.InyeccionDirectaDim == 0
                                 ? v.CosteBombeoPorMetro * (v.CotaDepositoDim - v.CotaAspiracionDim + v.PerdidasImpulsionDim)
                                 : v.CosteBombeoPorMetro *
                                       (v.CotaCabeceraDim - v.CotaAspiracionDim + v.PresionCabeceraCalculada);
    }
    v.CosteTotalAnual = v.AmortizacionAnual + v.CosteBombeoAnual;
}

void Predimensiona() {
    auto& v = V();
    IniciaEstado();
    bool primeraPasada = true;
    // Runs once when the head is given. Otherwise the first round only finds the economic head,
    // and the second sizes the whole network with it.
    for (;;) {
        const int n = N();
        std::fill(v.LineaResuelta.begin(), v.LineaResuelta.end(), 0);
        for (int l = 1; l <= n; ++l)
            if (ASizar(l)) {
                At(v.IndiceDiametro, l) = 0;
                At(v.IndiceTimbraje, l) = 1;
                At(v.IndiceMaterial, l) = v.MaterialPorDefecto;
            }
        v.AlturaDisponible[0] = v.PresionCabeceraDim + v.CotaOrigen;
        // Marks the origin as solved at its known head, so the first path has something to join.
        v.LineaResuelta[0] = 1;
        bool primerCamino = true, otraPasada = false;
        while (BuscaCaminoCritico()) {
            // The copy stands in for the line above the top one wherever the code reads position p
            // + 1. NumCamino does not count it, and each search rebuilds Camino, so it is added
            // again for each path.
            v.Camino.push_back(v.Camino.back());
            CalculaAlturasObjetivo();
            const bool economico = primeraPasada && primerCamino && v.CabeceraFija == 0;
            if (!EligeLeyPrecios(economico)) return;
            if (economico) {
                DiametrosEconomicos();
                CalculaPresionCabecera();
                // The test must come before the clamp to 0. The supply then counts as a fixed
                // head, which also keeps CalculaAlturasRed from overwriting the tank level set
                // here.
                if (v.PresionCabeceraDim < 0) {
                    v.CabeceraFija = -1;
                    v.CotaDepositoDim = v.CotaAspiracionDim;
                }
                v.PresionCabeceraDim = Func_Aux::Maximo(0, v.PresionCabeceraDim);
                v.AlturaDisponible[0] = v.PresionCabeceraDim + v.CotaOrigen;
                // The head pressure has just changed, and the class choices of the second round
                // rest on the static pressures.
                Trat_Datos::CalculaPresionesEstaticas();
                otraPasada = true;
                break;
            }
            primerCamino = false;
            DiametrosContinuos();
            AsignaDiametrosComerciales();
            if (Abortada()) return;
            CorrigeVelocidades();
            if (Abortada()) return;
            // Velocity changes altered the diameters, and CorrigePresiones works from the heads
            // they give.
            CalculaAlturasCamino(1);
            CorrigePresiones();
            if (Abortada()) return;
            // Each found path holds at least one line to size and is marked whole, so the search
            // runs out of paths and the loop ends.
            for (int p = 1; p <= v.NumCamino; ++p)
                At(v.LineaResuelta, At(v.Camino, p)) = 1;
        }
        if (!otraPasada) break;
        primeraPasada = false;
    }
    const int n = N();
    for (int l = 1; l <= n; ++l) {
        RegLineaDim& x = Linea(l);
        At(v.VelocidadLinea, l) = Velocidad(x.Caudal, x.Diametro);
        if (!ASizar(l)) continue;
        const int m = At(v.IndiceMaterial, l), j = At(v.IndiceTimbraje, l), k = At(v.IndiceDiametro, l);
        if (m >= 1 && j >= 1 && k >= 1) x.Referencia = Tubo(m, j, k).Referencia;
        // Written only after all sizing: a line's own roughness outranks the material's in
        // RugosidadDe, so storing it earlier would fix it while the pipe could still change
        // material.
        if (x.Rugosidad == 0 && m >= 1) x.Rugosidad = v.Material(m).Rugosidad;
    }
    CalculaAlturasRed();
    Func_Aux::CalculaPresionesDinamicas();
    CalculaCostes();
}

} // namespace ombrex::Predimen
