#pragma once
// Every value the sizing wizard collects and the sizing files carry, in one
// plain struct: the checks and line table, the Kelvora exchange file and its
// import, the Porlen and Vandrel materials tables, the design, economic and
// flow pages and the Vandrel option dialogs. The wizard's pages fill it, the
// Kelvora writer and the Vandrel input file read it, the Kelvora reader and the
// materials readers write it.
//
//   ombrex::dimensionado()   the program-wide instance
//
// Conventions:
// - Names are the system's own. Booleans kept as the files keep them (-1/0,
//   or 1/0 where a page writes 1) stay whole numbers.
// - Tables indexed by material number m (its position in the Porlen file or in
//   the materials database's "MATERIAL" list, from 1) hold entry 0 as a row of
//   zeros; they have kFilasMateriales rows. Class and pipe tables are nested
//   [m][j] and [m][j][k], row 0 of each also zeros (the exchange file writes
//   it). Read them through the En(...) helpers, which answer zero outside the
//   filled part, so a count never runs past its table.
// - TablaLineas rows run 0 … NumLineas + 1: row 0 the head, the last the
//   closing row of zeros (IniciaDatosExportacion sets both).
// - Units: Kelvora tables hold diameters in m, Vandrel's (materials database)
//   in mm, as each package wants them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ombrex {

// Materials a table holds (positions 1 … kMaxMateriales) and the rows of the
// chosen-materials and limit tables the wizard clears (0 … 11).
inline constexpr int kMaxMateriales = 10;
inline constexpr int kFilasMateriales = 12;
// Largest network the sizing packages take.
inline constexpr int kMaxLineas = 250;
// Segments of an optimised line.
inline constexpr int kTramosOptimos = 5;

// The line table: parallel columns indexed by row.
struct TablaLineas {
    std::vector<std::int32_t> NudoAguasArriba;
    std::vector<std::int16_t> NudoAguasAbajo;
    std::vector<float> CotaAguasAbajo;
    std::vector<float> LongitudLinea;
    std::vector<float> DemandaAguasAbajo;
    std::vector<double> CaudalLinea;
    std::vector<float> SuperficieAguasAbajo;

    int Filas() const { return static_cast<int>(NudoAguasAbajo.size()); }
    // Rows 0 … filas − 1; new rows are zeros, kept rows keep their values.
    void Redimensiona(int filas);
    bool operator==(const TablaLineas&) const = default;
};

// One selective supply guarantee (Vandrel): the guarantee in % and the lowest
// number of hydrants downstream it applies from.
struct GarantiaSelectiva {
    float Garantia = 0;
    std::int16_t NumHidrantesMinimo = 0;
    bool operator==(const GarantiaSelectiva&) const = default;
};

struct DatosDimensionado {
    DatosDimensionado();

    // ---- wizard state and output file
    std::int16_t ModoExportacion = 0;     // 0 Kelvora, -1 Vandrel
    std::int16_t ExportacionAbortada = 0; // -1 after a cancel or a stop
    std::string RutaFicheroExportacion, NombreFicheroExportacion;
    std::string DirectorioActualGuardado;

    // ---- network checks and line table
    std::int16_t NumLineas = 0;
    float NivelCabecera = 0;
    std::string TipoPresionCabecera; // "D" given, "I" to be found, "" not set
    float PresionCabecera = 0;
    std::int16_t OpcionCaudales = 1; // 1 consumption, 2 line flows (pipe comments), 3 Clément
    TablaLineas Lineas;              // TablaLineas

    // ---- titles (exchange file header)
    std::string VersionFicheroKelvora;
    std::string TituloResumido, SubtituloTrabajo;
    std::string TituloGeneral1, TituloGeneral2;
    std::int32_t CampoCabecera7 = 0; // constants of the header
    double CampoCabecera8 = 1;
    std::string UnidadCaudal = "m3/sg";
    std::string CampoCabecera10 = "ON";
    std::string EstadoCalculoKelvora = "Inic"; // "Inic", "Elab", "Pred", "Opti"
    std::string EstadoMateriales = "Definidos";
    std::string EstadoDatosEconomicos = "Definidos";
    std::int32_t CampoCabecera16 = 0;

    // ---- flow configuration (Clément); unset values are written empty
    std::optional<float> CaudalFicticioContinuo;        // m3/(s·ha)
    std::optional<float> JornadaRiego;                  // hours/day
    std::optional<float> GarantiaSuministro;            // fraction
    float GarantiaGlobal = -1;                          // -1 global, 0 selective
    std::vector<GarantiaSelectiva> GarantiasSelectivas; // 1-based: entry 0 unused
    std::int16_t NumGarantiasSelectivas = 0;

    // ---- design criteria
    std::string PminNudosConcretos; // "On" or ""
    std::int16_t NumNudosPmin = 0;
    // [row][column]: column 1 the node number, column 2 its minimum pressure (m);
    // column 0, row 0 and row NumNudosPmin + 1 zeros.
    std::vector<std::array<float, 3>> TablaPminNudos;
    double PminConsumoActiva = 0, PminConsumo = 0;
    double PminExtremosActiva = 0, PminExtremos = 0;
    std::int16_t PminTodosActiva = 0;
    float PminTodos = 0;
    float VelocidadMinimaDiseno = 0.5f, VelocidadMaximaDiseno = 2.0f;
    double GradoSeguridadTimbrajes = 0;
    float CosenoFi = 0;
    std::array<float, 4> HorasBombeo{}; // Punta, Llano, Valle, Sab./Fest.
    std::array<float, 4> CaudalBombeo{};
    float CotaAspiracion = 0;
    std::int16_t InyeccionDirecta = 0; // -1 direct injection
    float CotaCabeceraInyeccion = 0, PresionCabeceraInyeccion = 0;

    // ---- economic data
    float PeriodoAmortizacion = 20;
    double TasaInteres = 0.12;
    double RendimientoBombeo = 0.6;
    float PrecioEnergia = 12;
    float HorasFuncionamiento = 3000;
    float CostePotencia = 76;
    float IncrementoAnualEnergia = 0;
    std::array<float, 4> RecargosDescuentos{};
    std::string TarifaElectrica, DiscriminacionHoraria;
    // The constant fields of the economic record: three numbers, a whole number, a single.
    std::array<double, 3> CeroEconomico{};
    std::int32_t CeroEconomicoEntero = 0;
    float CeroEconomicoSingle = 0;

    // ---- materials
    std::int16_t VarianteKelvora = 0; // 1 complete, 2 demonstration, 0 not decided
    std::string RutaFicheroMateriales, NombreFicheroMateriales;
    std::int16_t NumMateriales = 0, NumFilasMateriales = 0;
    std::vector<std::string> FabricanteMaterial, DescripcionMaterial, FicheroPorlenMaterial, MarcaMaterial;
    std::vector<double> RugosidadMaterial;
    std::vector<std::int16_t> NumTimbrajesMaterial;
    std::vector<std::vector<std::int16_t>> PresionTimbraje;                 // [m][j]
    std::vector<std::vector<std::int16_t>> NumDiametrosTimbraje;            // [m][j]
    std::vector<std::vector<std::vector<double>>> DiametroComercial;        // [m][j][k]
    std::vector<std::vector<std::vector<std::string>>> ReferenciaComercial; // [m][j][k]
    std::vector<std::vector<std::vector<double>>> PrecioComercial;          // [m][j][k]
    std::vector<double> DiametroMinimoMaterial, DiametroMaximoMaterial;
    std::vector<double> TimbrajeMinimoMaterial;
    std::vector<float> TimbrajeMaximoMaterial;
    std::vector<std::int16_t> MaterialesElegidos; // by position, from 1

    // Cost law price = a·D^b of the reference material's classes (row 0 zeros).
    std::int16_t MaterialReferencia = 0;
    std::vector<double> ExponenteCoste, CoeficienteCoste;

    // ---- what an exchange file returned by Kelvora brings back
    float NivelCabeceraImportado = 0;
    std::int16_t NumLineasImportado = 0;
    TablaLineas LineasImportadas;                                        // TablaLineasImportada
    std::vector<std::string> DatosElaboracion;                           // block G, kept as read
    std::vector<std::string> DatosPredimensionado;                       // block H, kept as read
    std::vector<double> DiametroPredimensionado;                         // [row], m
    std::vector<double> TimbrajePredimensionado;                         // [row], class within its material
    std::vector<std::int16_t> MaterialPredimensionado;                   // [row]
    std::vector<std::array<double, kTramosOptimos>> DiametroTramoOptimo; // [row][segment]
    std::vector<std::array<float, kTramosOptimos>> LongitudTramoOptimo;
    std::vector<std::array<double, kTramosOptimos>> DatoTramoOptimo;
    std::vector<std::array<double, kTramosOptimos>> MaterialTramoOptimo;
    std::vector<std::array<std::int16_t, kTramosOptimos>> TimbrajeTramoOptimo;

    // ---- helpers over the material tables
    // Empties material m's classes and pipes (its own record stays).
    void VaciaClasesMaterial(int m);
    // Sizes material m's class tables to rows 0 … T, keeping what they hold.
    void DimensionaClases(int m, int T);
    // Sizes class j of material m to pipes 0 … D.
    void DimensionaDiametros(int m, int j, int D);
    // Empties every material table, the chosen list, the limits and the cost law.
    void VaciaMateriales();
    // Empties what an exchange file returned by Kelvora brings back.
    void VaciaImportados();

    bool operator==(const DatosDimensionado&) const = default;
};

// Entry i of a table, or zero (an empty text) outside it.
template <class T> T En(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : T{};
}
template <class T> T En(const std::vector<std::vector<T>>& v, int i, int j) {
    return i >= 0 && i < static_cast<int>(v.size()) ? En(v[static_cast<std::size_t>(i)], j) : T{};
}
template <class T> T En(const std::vector<std::vector<std::vector<T>>>& v, int i, int j, int k) {
    return i >= 0 && i < static_cast<int>(v.size()) ? En(v[static_cast<std::size_t>(i)], j, k) : T{};
}

// The program-wide instance.
DatosDimensionado& dimensionado();

} // namespace ombrex
