/*
 * Produces the predimensioning report and then carries the chosen pipes into the network.
 * EscribeInforme drives it: TextoInforme lays the text out by columns, with OrdenaLineas giving
 * the row order and AgrupaCostes the cost breakdown, and the file is written before any pipe is
 * touched. The changes are gathered line by line and applied together at the end. The run's
 * results must already be in vandrel(), which also receives the breakdown.
 */
#include "InformeVandrel.h"

#include "Asistente.h"
#include "CambiosTuberias.h"
#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "ErroresVandrel.h"
#include "InterfazUsuario.h"
#include "Mascaras.h"
#include "MaterialesVandrel.h"
#include "TextoVandrel.h"
#include "TratamientoVandrel.h"

#include <array>

namespace ombrex::Resul_Predimensionado {
namespace {

using Vandrel::Derecha;
using Vandrel::Izquierda;
using Vandrel::Lineas;

// No bounds test: callers must pass an index that exists. De is the one to use for arrays that may
// be shorter than the line table.
template <class V> auto& At(V& v, int i) {
    return v[static_cast<std::size_t>(i)];
}

// A value of a run's array; 0 where the run never reached.
float De(const std::vector<float>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : 0.0f;
}

std::string Fijo(double v, int d, int w) {
    return Derecha(mascara::Decimales(v, d, d), w);
}
std::string Grupos(double v, int w) {
    return Derecha(mascara::Agrupado(v, 1), w);
}

// Lines with Instalada other than 0 still get a report row, but no cost, no part in the breakdown
// and no change in the network.
bool ASizar(const RegLineaDim& l) {
    return l.Instalada == 0;
}

// The chosen pipe of a line (material, class, diameter), zeros when it has none.
std::array<int, 3> Eleccion(int linea) {
    const auto& v = vandrel();
    // The three index arrays are tested separately because their lengths may differ.
    if (linea < 0 || linea >= static_cast<int>(v.IndiceDiametro.size()) ||
        linea >= static_cast<int>(v.IndiceMaterial.size()) || linea >= static_cast<int>(v.IndiceTimbraje.size()))
        return {0, 0, 0};
    const int m = At(v.IndiceMaterial, linea), j = At(v.IndiceTimbraje, linea), k = At(v.IndiceDiametro, linea);
    // A partial choice counts as none: 2, 0, 3 comes back as three zeros, so callers need to test
    // only the material.
    return m >= 1 && j >= 1 && k >= 1 ? std::array<int, 3>{m, j, k} : std::array<int, 3>{0, 0, 0};
}

float Precio(int linea) {
    const auto [m, j, k] = Eleccion(linea);
    // Without a chosen pipe the price is 0, and the catalogue is not consulted with index 0.
    return m ? vandrel().Diametro(m, j, k).Precio : 0.0f;
}

void Valor(Lineas& l, const std::string& etiqueta, const std::string& valor) {
    l.Col(31) << Izquierda(etiqueta, 20);
    l.Col(51) << "=";
    l.Col(52) << Derecha(valor, 8);
    l.Fin();
}

void Vacias(Lineas& l, int n) {
    for (int i = 0; i < n; ++i)
        l.Fin();
}

void Total(Lineas& l, int col, const std::string& texto, float valor) {
    l.Col(col) << texto;
    l.Col(75) << Grupos(valor, 13) << " pts.";
    l.Fin();
}

} // namespace

std::vector<int> OrdenaLineas() {
    const auto& v = vandrel();
    std::vector<int> orden{0};
    for (int a = 1; a <= v.NumLineasDim(); ++a) {
        // Recomputed for each line, since an insertion may invalidate earlier iterators.
        auto pos = orden.end();
        for (auto it = orden.begin() + 1; it != orden.end(); ++it)
            if (At(v.LineasDim, *it).NumLinea > At(v.LineasDim, a).NumLinea) {
                pos = it;
                break;
            }
        orden.insert(pos, a);
    }
    return orden;
}

// Adds up lengths by material, then class, then diameter, creating each level when it first
// appears. Two lines of 100 and 250 m with the same pipe end as one entry of 350 m. Groups follow
// the table order of the lines, not the order of the report.
void AgrupaCostes() {
    auto& v = vandrel();
    // Cleared first, so that producing the report again does not add the lengths twice.
    v.DesgloseEconomico.clear();
    for (int i = 1; i <= v.NumLineasDim(); ++i) {
        const RegLineaDim& l = At(v.LineasDim, i);
        const auto [m, j, k] = Eleccion(i);
        if (!ASizar(l) || m == 0) continue;
        auto& ms = v.DesgloseEconomico;
        auto im = std::find_if(ms.begin(), ms.end(), [&](const DesgloseMaterial& x) { return x.IndiceMaterial == m; });
        if (im == ms.end()) im = ms.insert(ms.end(), DesgloseMaterial{m, {}});
        // Taken only after any insertion into the outer list, so the reference stays good even if
        // that insertion moved the entries.
        auto& ts = im->Timbrajes;
        auto it = std::find_if(ts.begin(), ts.end(), [&](const DesgloseTimbraje& x) { return x.IndiceTimbraje == j; });
        if (it == ts.end()) it = ts.insert(ts.end(), DesgloseTimbraje{j, {}});
        auto& ds = it->Diametros;
        auto id = std::find_if(ds.begin(), ds.end(), [&](const DesgloseDiametro& x) { return x.IndiceDiametro == k; });
        if (id == ds.end()) id = ds.insert(ds.end(), DesgloseDiametro{k, 0});
        id->LongitudAcumulada += l.Longitud;
    }
}

// Not a plain read of the results: it calls RestauraNudosArriba and, when there are pipes to cost,
// refills DesgloseEconomico. The pressures, velocities and cost totals are taken as the run left
// them.
std::string TextoInforme() {
    auto& v = vandrel();
    Lineas l(true);
    Vacias(l, 2);
    l << std::string(23, ' ') << "LISTADO DE RESULTADOS TRAS EL PREDIMENSIONADO";
    l.Fin();
    l << std::string(23, ' ') << std::string(45, '-');
    l.Fin();
    l.Fin();

    // ImpulsionDim is tested first: at 0 the supply is by gravity and InyeccionDirectaDim is
    // ignored. The same two flags choose the power formula further down.
    if (v.ImpulsionDim == 0) {
        l.Col(33) << "Alimentación por gravedad";
        l.Fin();
        l.Fin();
        Valor(l, "Cota lámina libre", mascara::Decimales(v.CotaDepositoDim, 2, 2));
    } else if (v.InyeccionDirectaDim != 0) {
        l.Col(29) << "Alimentación por inyección directa";
        l.Fin();
        l.Fin();
        Valor(l, "Cota de aspiración", mascara::Decimales(v.CotaAspiracionDim, 2, 2));
        Valor(l, "Cota de cabecera", mascara::Decimales(v.CotaCabeceraDim, 2, 2));
        Valor(l, "Presión en cabecera", mascara::Decimales(v.PresionCabeceraCalculada, 2, 2));
    } else {
        l.Col(22) << "Alimentación por inyección a través de depósito";
        l.Fin();
        l.Fin();
        Valor(l, "Cota de aspiración", mascara::Decimales(v.CotaAspiracionDim, 2, 2));
        Valor(l, "Cota lámina libre", mascara::Decimales(v.CotaDepositoDim, 2, 2));
    }
    Vacias(l, 2);

    l.Col(2) << "Línea";
    l.Col(10) << "Nudo";
    l.Col(18) << "Nudo";
    l.Col(27) << "Diámetro";
    l.Col(39) << "Longitud";
    l.Col(49) << "Velocidad";
    l.Col(60) << "Coste tramo";
    l.Col(73) << "Presión aguas abajo";
    l.Fin();
    l.Col(9) << "Inicial";
    l.Col(18) << "Final";
    l.Col(25) << "Nominal (mm)";
    l.Col(41) << "(m)";
    l.Col(51) << "(m/s)";
    l.Col(64) << "(pts)";
    l.Col(75) << "Est. (mca) Din.";
    l.Fin();
    // Pairs of starting column and width, which must be kept in step with the headings above.
    const std::pair<int, int> rayas[] = {{2, 5}, {9, 7}, {18, 5}, {25, 12}, {39, 8}, {49, 9}, {60, 11}, {73, 19}};
    for (const auto& [c, n] : rayas)
        l.Col(c) << std::string(static_cast<std::size_t>(n), '-');
    l.Fin();

    const std::vector<int> orden = OrdenaLineas();
    // Called before the rows, which print NudoArriba.
    Trat_Datos::RestauraNudosArriba();
    // The lowest dynamic and the highest static pressure are tracked separately, each with its
    // downstream node. On a tie the line that comes first in the report keeps the node.
    float pmin = 1e20f, pmax = 0;
    int nudoMin = 0, nudoMax = 0;
    for (std::size_t o = 1; o < orden.size(); ++o) {
        const int i = orden[o];
        const RegLineaDim& x = At(v.LineasDim, i);
        const float dinamica = De(v.PresionDinamica, i), estatica = De(v.PresionEstatica, i);
        l.Col(1) << Derecha(std::to_string(x.NumLinea), 6);
        l.Col(9) << Derecha(std::to_string(x.NudoArriba), 6);
        l.Col(17) << Derecha(std::to_string(x.NudoAbajo), 6);
        l.Col(25) << Derecha(x.Referencia, 12);
        l.Col(40) << Grupos(x.Longitud, 7);
        l.Col(51) << Fijo(De(v.VelocidadLinea, i), 2, 5);
        // Length times unit price: 200 m at 1500 gives 300000. The dashes for an installed line
        // take the same 11 columns.
        l.Col(60) << (ASizar(x) ? Grupos(x.Longitud * Precio(i), 11) : std::string(" --------- "));
        l.Col(74) << Fijo(estatica, 2, 6);
        l.Col(84) << Fijo(dinamica, 2, 6);
        l.Fin();
        if (dinamica < pmin) {
            pmin = dinamica;
            nudoMin = x.NudoAbajo;
        }
        if (estatica > pmax) {
            pmax = estatica;
            nudoMax = x.NudoAbajo;
        }
    }
    Vacias(l, 2);
    auto extremo = [&](const char* texto, float valor, int nudo) {
        l.Col(20) << texto;
        l.Col(48) << Fijo(valor, 2, 6);
        l.Col(55) << "m";
        l.Col(59) << "(Nudo:";
        l.Col(65) << Derecha(std::to_string(nudo), 6) << ")";
        l.Fin();
        l.Fin();
    };
    extremo("Pmin de la red (Dinámica) =", pmin, nudoMin);
    extremo("Pmax de la red (Estática) =", pmax, nudoMax);
    // The head line's flow, or 0 when LineaCabecera is not a valid line number.
    const float qCabecera =
        v.LineaCabecera > 0 && v.LineaCabecera <= v.NumLineasDim() ? At(v.LineasDim, v.LineaCabecera).Caudal : 0.0f;
    l.Col(20) << "Caudal de inyección en cabecera =";
    // Divided by the factor to show it in the user's unit; a factor of 0 prints the flow
    // unconverted.
    l.Col(54) << Fijo(v.FactorUnidadCaudal != 0 ? qCabecera / v.FactorUnidadCaudal : qCabecera, 2, 10);
    l.Col(65) << v.UnidadCaudalDim;
    l.Fin();
    l.Fin();
    if (v.ImpulsionDim != 0) {
        const bool directa = v.InyeccionDirectaDim != 0;
        const float Q = directa ? qCabecera : v.CaudalBombeoMaximo;
        // Direct injection lifts from the suction level to the head and adds the pressure needed
        // there; through a tank, the lift ends at the tank's level and the pumping losses are
        // added.
        const float H = directa ? v.CotaCabeceraDim - v.CotaAspiracionDim + v.PresionCabeceraCalculada
                                : v.CotaDepositoDim - v.CotaAspiracionDim + v.PerdidasImpulsionDim;
        // For Gravedad 9.81, a flow of 0.1, a head of 50 and an efficiency of 0.75 this gives
        // 65.4. An efficiency of 0 prints 0 instead of dividing by it.
        const float potencia = v.RendimientoBombeoDim != 0 ? v.Gravedad * Q * H / v.RendimientoBombeoDim : 0.0f;
        l.Col(20) << "Potencia del grupo elevador =";
        l.Col(50) << Fijo(potencia, 2, 8);
        l.Col(59) << "Kw";
        l.Fin();
    }
    Vacias(l, 3);
    l << std::string(36, ' ') << "DESGLOSE ECONOMICO";
    l.Fin();
    l.Fin();
    // The annual totals sit inside this block too, so without pipes only the section's title is
    // printed.
    if (v.HayTuberiasDim != 0) {
        l << std::string(36, ' ') << "---- TUBERIAS ----";
        l.Fin();
        Vacias(l, 2);
        l.Col(2) << "Material";
        l.Col(15) << "P. Trab.";
        l.Col(29) << "Diámetro";
        l.Col(41) << "Coste UNITARIO";
        l.Col(59) << "Longitud TOTAL";
        l.Col(77) << "Coste TOTAL";
        l.Fin();
        l.Col(17) << "(mca)";
        l.Col(31) << "(mm)";
        l.Col(43) << "(pts/m.l.)";
        l.Col(65) << "(m)";
        l.Col(80) << "(pts)";
        l.Fin();
        for (const auto& [c, n] : {std::pair{2, 8}, {15, 8}, {29, 8}, {41, 14}, {59, 14}, {77, 11}})
            l.Col(c) << std::string(static_cast<std::size_t>(n), '-');
        l.Fin();
        // Must run before the loop, which reads the breakdown it fills.
        AgrupaCostes();
        for (const auto& dm : v.DesgloseEconomico) {
            const RegMaterialDim& mat = v.Material(dm.IndiceMaterial);
            // The material's name, and below it the class pressure, are written once, ahead of the
            // diameters they cover.
            l.Col(2) << mat.Denominacion;
            for (const auto& dt : dm.Timbrajes) {
                const RegTimbrajeDim& t = v.Timbraje(dm.IndiceMaterial, dt.IndiceTimbraje);
                l.Col(16) << Fijo(t.PresMax, 1, 5);
                for (const auto& dd : dt.Diametros) {
                    const RegDiametroDim& d = v.Diametro(dm.IndiceMaterial, dt.IndiceTimbraje, dd.IndiceDiametro);
                    // A reference of "0" stands for no reference, and the inner diameter is shown
                    // in millimetres instead: 0.2 becomes 200.
                    l.Col(25) << (d.Referencia == "0" ? Vandrel::Llano(d.Diametro * 1000.0) : Derecha(d.Referencia, 12));
                    l.Col(44) << Grupos(d.Precio, 7);
                    l.Col(62) << Grupos(dd.LongitudAcumulada, 7);
                    l.Col(77) << Grupos(dd.LongitudAcumulada * d.Precio, 11);
                }
            }
        }
        l.Col(75) << std::string(18, '_');
        // The totals are the run's own figures, not a sum of the rows printed above.
        Total(l, 39, "COSTE TOTAL de las TUBERIAS_______", v.CosteTuberias);
        Vacias(l, 2);
        Total(l, 42, "AMORTIZACION anual TUBERIAS_____", v.AmortizacionAnual);
        l.Fin();
        if (v.ImpulsionDim != 0) Total(l, 42, "Coste BOMBEO año (Promedio)_____", v.CosteBombeoAnual);
        l.Col(75) << std::string(18, '_');
        Total(l, 39, "COSTE TOTAL del sistema al año_____", v.CosteTotalAnual);
    }
    l.Cierra();
    return l.Texto();
}

// Writes the report first; if that fails the wizard is cancelled and the network stays as it was.
// A later failure while looking up pipes also leaves the network untouched, but the report file
// remains.
bool EscribeInforme(const std::string& ruta) {
    auto& v = vandrel();
    const std::string texto = TextoInforme();
    if (!Errores::EscribeFichero(ruta, texto)) {
        varsdi1::CancelaAsistente();
        return false;
    }
    std::vector<CambioTuberia> cambios;
    for (const int i : OrdenaLineas()) {
        if (i == 0) continue;
        const RegLineaDim& x = At(v.LineasDim, i);
        if (!ASizar(x)) continue;
        const auto [m, j, k] = Eleccion(i);
        // Class 0 is passed on when the line has no chosen pipe.
        const int clase = m ? v.Timbraje(m, j).IdTimbraje : 0;
        std::optional<CambioTuberia> c = Vandrel::ImportaDiametroLinea(x.NudoAbajo, clase, x.Referencia);
        // A lookup may abort the export by raising this flag, so it is checked after each one,
        // before its empty result can be taken for a missing pipe.
        if (dimensionado().ExportacionAbortada != 0) return false;
        // An empty result has two causes, told apart by searching the catalogue: if the pipe is
        // there, the line is skipped; if not, the user is told which one and the wizard is
        // cancelled.
        if (!c) {
            // No network pipe ends at the node: nothing to bring in for it.
            if (Vandrel::BuscaTuboComercial(clase, x.Referencia)) continue;
            if (dimensionado().ExportacionAbortada != 0) return false;
            MsgBox("No se encuentra en la base de datos la tubería " + x.Referencia + " de la línea " +
                       std::to_string(x.NumLinea) + ".",
                   Icono::Ninguno);
            varsdi1::CancelaAsistente();
            return false;
        }
        cambios.push_back(*c);
    }
    // Reached only when no line has failed, so the network receives the whole set in one call.
    AplicaCambiosTuberias(cambios, "Dimensionado Vandrel");
    return true;
}

} // namespace ombrex::Resul_Predimensionado
