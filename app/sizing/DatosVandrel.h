#pragma once
// The tables and values of the built-in Vandrel sizing engine: what the input
// reader fills from the Vandrel input file, what the data treatment adds, the
// state of one predimensioning run and the report's cost breakdown.
//
//   ombrex::vandrel()   the program-wide instance
//
// Conventions:
// - Node and line tables are 1-based with entry 0 unused (entry 0 of the
//   per-line arrays of the treatment and the run stands for the source).
// - Materials, their classes and diameters are 0-based vectors; the run's
//   indices into them (IndiceMaterial, …) count from 1, 0 meaning none.
// - Units: m, m3/s, m/s; the file's mm and flow units are converted on reading.
// - Singles stay float, as the engine's arithmetic is single precision.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrex {

struct RegNudoDim {
    std::int16_t NumNudo = 0;
    float Cota = 0;
    std::int16_t NumHidrantesNudo = 0;
    float Dotacion = 0, DotacionMedia = 0, GradosLibertad = 0, Varianza = 0, DotacionTotal = 0;
    std::int16_t HidranteUnico = 0;
    float PresionMinima = 0;
};

struct RegLineaDim {
    std::int16_t NumLinea = 0;
    std::int16_t Instalada = 0; // -1 installed
    std::int16_t NudoArriba = 0, NudoAbajo = 0;
    float Longitud = 0, Diametro = 0, LongEquiv = 0;
    double Rugosidad = 0; // 0: the material's
    float Caudal = 0;
    std::string Referencia;
};

struct RegDiametroDim {
    float Diametro = 0, Precio = 0;
    std::string Referencia;
};

struct RegTimbrajeDim {
    std::int16_t IdTimbraje = 0;
    float PresMax = 0, Holgura = 0;
    std::vector<RegDiametroDim> Diametros; // ascending Diametro
};

struct RegMaterialDim {
    std::int16_t IdMaterial = 0;
    std::string Denominacion, Fabricante;
    double Rugosidad = 0;
    std::vector<RegTimbrajeDim> Timbrajes; // ascending PresMax
};

struct FilaGarantia {
    float Garantia = 0; // fraction
    std::int16_t LimiteHidrantes = 0;
};

struct FilaMargen {
    float Limite = 0, Coeficiente = 0;
};

// The cost breakdown of the report: material → class → diameter, each level in
// the order a line first uses it.
struct DesgloseDiametro {
    int IndiceDiametro = 0;
    float LongitudAcumulada = 0;
};
struct DesgloseTimbraje {
    int IndiceTimbraje = 0;
    std::vector<DesgloseDiametro> Diametros;
};
struct DesgloseMaterial {
    int IndiceMaterial = 0;
    std::vector<DesgloseTimbraje> Timbrajes;
};

struct DatosVandrel {
    // ---- reading: errors
    std::vector<std::int16_t> ErroresLectura, ErroresTratamiento;
    bool HayErrorEstructural = false; // any structural code other than 30 was shown

    // ---- reading: network
    std::vector<RegNudoDim> NudosDim{1};
    std::vector<RegLineaDim> LineasDim{1};
    std::vector<std::int16_t> PosicionNudos{0};
    std::int16_t HayTuberiasDim = 0, HayTuberiasInstaladas = 0;

    // ---- reading: design values
    std::int16_t CodigoUnidadCaudal = 1;
    std::string UnidadCaudalDim = "m3/s";
    float FactorUnidadCaudal = 1;
    std::string FormulaPerdidas = "DW";
    float Gravedad = 9.81f;
    double ViscosidadCinematica = 1.12e-6;
    float PesoEspecifico = 0;
    std::int16_t OpcionCaudalesDim = 1;
    float JornadaRiegoDim = 0;
    std::vector<FilaGarantia> GarantiasDim{1};
    std::int16_t MargenFijo = -1;
    float MargenSeguridad = 0;
    std::vector<FilaMargen> MargenesDiametro{1}, MargenesLongitud{1};
    float VMaxima = 2, VMinima = 0.2f;
    float CoefPerdidasMenores = 0;

    // ---- reading: economic values
    float PeriodoAmortizacionDim = 0, TasaInteresDim = 0;
    std::string TarifaDim, DiscriminacionHorariaDim;
    float CostePotenciaDim = 0, CosteEnergiaDim = 0, IncrementoAnualEnergiaDim = 0;
    std::array<float, 5> RecargosDescuentosDim{}; // 1 … 4

    // ---- reading: supply values
    std::int16_t ImpulsionDim = 0, InyeccionDirectaDim = -1;
    float CotaAspiracionDim = 0, CotaDepositoDim = 0, CotaCabeceraDim = 0, PresionCabeceraDim = 0;
    float PerdidasImpulsionDim = 0, RendimientoBombeoDim = 0;
    double CosenoFiDim = 0;
    std::array<float, 5> HorasBombeoDim{}, CaudalBombeoDim{}; // 1 … 4
    float VolumenBombeoAnual = 0;
    std::int16_t HayCotaDeposito = 0, HayPresionCabecera = 0;

    // ---- reading: catalogue
    std::vector<RegMaterialDim> MaterialesDim;
    int NumDiametrosLeidos = 0;
    int MaterialPorDefecto = 0; // from 1; 0 none
    std::vector<double> ExponentePrecio, CoeficientePrecio; // per class of the default material (0-based)

    // ---- treatment
    int LineaCabecera = 0;
    std::vector<int> OrdenLineas{0}, NumHijos{0};
    std::vector<int> LineasDesconectadas, NudosDesconectados, NudosSinPresionMinima, NudosSinConsumo;
    std::vector<float> CaudalNominalLinea{0}, FactorFriccion{0};
    float CotaOrigen = 0;
    std::int16_t CabeceraFija = 0;
    float AlturaEstatica = 0;
    std::vector<float> AlturaNudo{0}, PresionEstatica{0};
    float PresionRequeridaCabecera = 0, CotaDepositoMinima = 0, PresionCabeceraMinima = 0;
    float CaudalBombeoMaximo = 0, CosteBombeoPorMetro = 0;

    // ---- one predimensioning run
    std::vector<int> IndiceMaterial, IndiceTimbraje, IndiceDiametro, LineaResuelta;
    std::vector<float> AlturaDisponible, VelocidadLinea, AlturaObjetivo, PresionDinamica;
    std::vector<int> Camino{0};
    int NumCamino = 0;
    float AlturaUnion = 0, DiametroObjetivo = 0;
    int MaterialPropuesto = 0, TimbrajePropuesto = 0, DiametroPropuesto = 0;
    float PendienteCamino = 0, LongitudCamino = 0, AlturaRequeridaFinal = 0, PerdidasInstaladas = 0;
    float ExponentePrecioMedio = 0, CoeficientePrecioMedio = 0;
    float FactorPerdidas = 0, FactorAnualidad = 0;
    float PresionCabeceraCalculada = 0;
    float CosteTuberias = 0, AmortizacionAnual = 0, CosteBombeoAnual = 0, CosteTotalAnual = 0;

    // ---- report
    std::vector<DesgloseMaterial> DesgloseEconomico;

    int NumNudosDim() const { return static_cast<int>(NudosDim.size()) - 1; }
    int NumLineasDim() const { return static_cast<int>(LineasDim.size()) - 1; }
    int NumMaterialesDim() const { return static_cast<int>(MaterialesDim.size()); }
    const RegMaterialDim& Material(int m) const { return MaterialesDim[static_cast<std::size_t>(m - 1)]; }
    const RegTimbrajeDim& Timbraje(int m, int j) const {
        return Material(m).Timbrajes[static_cast<std::size_t>(j - 1)];
    }
    const RegDiametroDim& Diametro(int m, int j, int k) const {
        return Timbraje(m, j).Diametros[static_cast<std::size_t>(k - 1)];
    }
};

// The program-wide instance.
DatosVandrel& vandrel();

} // namespace ombrex
