/*
 * Shapes and resets the one set of sizing tables that the whole program shares. Each material's
 * class tables start as a single zero row, are widened by class and then by pipe, and lose
 * everything again when they are emptied. The sizing calls for materials take the highest index
 * wanted rather than a length, and they set no counters, so the caller keeps the counts of classes
 * and pipes in step with the rows.
 */
#include "Dimensionado.h"

namespace ombrex {

// A negative count is taken as 0. The columns must keep one common length, because Filas()
// measures only NudoAguasAbajo.
void TablaLineas::Redimensiona(int filas) {
    const auto n = static_cast<std::size_t>(filas < 0 ? 0 : filas);
    NudoAguasArriba.resize(n);
    NudoAguasAbajo.resize(n);
    CotaAguasAbajo.resize(n);
    LongitudLinea.resize(n);
    DemandaAguasAbajo.resize(n);
    CaudalLinea.resize(n);
    SuperficieAguasAbajo.resize(n);
}

DatosDimensionado::DatosDimensionado() {
    VaciaMateriales();
    GarantiasSelectivas.resize(1);
    TablaPminNudos.resize(2);
}

void DatosDimensionado::VaciaClasesMaterial(int m) {
    if (m < 0 || m >= kFilasMateriales) return;
    const auto i = static_cast<std::size_t>(m);
    NumTimbrajesMaterial[i] = 0;
    PresionTimbraje[i].assign(1, 0);
    NumDiametrosTimbraje[i].assign(1, 0);
    DiametroComercial[i].assign(1, std::vector<double>(1, 0.0));
    ReferenciaComercial[i].assign(1, std::vector<std::string>(1));
    PrecioComercial[i].assign(1, std::vector<double>(1, 0.0));
}

// Row 0 is extra, so T = 3 gives four rows, 0 to 3. A smaller T drops the classes above it
// together with their pipes; new classes start with one zero pipe entry.
void DatosDimensionado::DimensionaClases(int m, int T) {
    if (m < 0 || m >= kFilasMateriales || T < 0) return;
    const auto i = static_cast<std::size_t>(m);
    const auto n = static_cast<std::size_t>(T) + 1;
    PresionTimbraje[i].resize(n);
    NumDiametrosTimbraje[i].resize(n);
    DiametroComercial[i].resize(n, std::vector<double>(1, 0.0));
    ReferenciaComercial[i].resize(n, std::vector<std::string>(1));
    PrecioComercial[i].resize(n, std::vector<double>(1, 0.0));
}

void DatosDimensionado::DimensionaDiametros(int m, int j, int D) {
    if (m < 0 || m >= kFilasMateriales || j < 0 || D < 0) return;
    const auto i = static_cast<std::size_t>(m);
    // A class not there yet widens the tables just up to j: with one row and j = 2 they become
    // rows 0 to 2. The test keeps a lower j from cutting off later classes.
    if (static_cast<std::size_t>(j) >= PresionTimbraje[i].size()) DimensionaClases(m, j);
    const auto c = static_cast<std::size_t>(j);
    const auto n = static_cast<std::size_t>(D) + 1;
    DiametroComercial[i][c].resize(n);
    ReferenciaComercial[i][c].resize(n);
    PrecioComercial[i][c].resize(n);
}

void DatosDimensionado::VaciaMateriales() {
    const auto n = static_cast<std::size_t>(kFilasMateriales);
    NumMateriales = 0;
    NumFilasMateriales = 0;
    FabricanteMaterial.assign(n, {});
    DescripcionMaterial.assign(n, {});
    FicheroPorlenMaterial.assign(n, {});
    MarcaMaterial.assign(n, {});
    RugosidadMaterial.assign(n, 0.0);
    NumTimbrajesMaterial.assign(n, 0);
    PresionTimbraje.assign(n, {});
    NumDiametrosTimbraje.assign(n, {});
    DiametroComercial.assign(n, {});
    ReferenciaComercial.assign(n, {});
    PrecioComercial.assign(n, {});
    // The assigns above leave each material without even row 0. This loop adds it, and needs the
    // outer tables at full size because it indexes them directly.
    for (int m = 0; m < kFilasMateriales; ++m)
        VaciaClasesMaterial(m);
    DiametroMinimoMaterial.assign(n, 0.0);
    DiametroMaximoMaterial.assign(n, 0.0);
    TimbrajeMinimoMaterial.assign(n, 0.0);
    TimbrajeMaximoMaterial.assign(n, 0.0f);
    MaterialesElegidos.assign(n, 0);
    MaterialReferencia = 0;
    ExponenteCoste.assign(1, 0.0);
    CoeficienteCoste.assign(1, 0.0);
}

void DatosDimensionado::VaciaImportados() {
    NivelCabeceraImportado = 0;
    NumLineasImportado = 0;
    LineasImportadas = {};
    DatosElaboracion.clear();
    DatosPredimensionado.clear();
    DiametroPredimensionado.clear();
    TimbrajePredimensionado.clear();
    MaterialPredimensionado.clear();
    DiametroTramoOptimo.clear();
    LongitudTramoOptimo.clear();
    DatoTramoOptimo.clear();
    MaterialTramoOptimo.clear();
    TimbrajeTramoOptimo.clear();
}

DatosDimensionado& dimensionado() {
    static DatosDimensionado d;
    return d;
}

} // namespace ombrex
