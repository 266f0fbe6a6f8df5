#pragma once
// Random-demand draws: which of the drawable consumption points (known-
// consumption nodes and hydrants) are open in one scenario, once from the
// "Sorteos aleatorios" window or pass after pass in a chained series.
#include "Red.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::sorteos {

// ---- The program's one source of random numbers -------------------------
// Uniform in [0, 1): 24 random bits times 2^-24, so never 1.0. It starts
// from the same seed at every program start; tests install their own.
float Aleatorio();
// Starts the generator's sequence again.
void ReiniciaAleatorio();
// Replaces the generator (an empty function puts it back).
void EstableceFuenteAleatoria(std::function<float()> fuente);

// ---- Counting -----------------------------------------------------------
struct Recuento {
    int NumSorteables = 0;     // TipoProb 0
    int NumAbiertosSeguro = 0; // TipoProb 1
    int NumCerradosSeguro = 0; // TipoProb -1
    int Abiertos = 0;          // drawable with Demanda > 0, plus the always open
    int Cerrados = 0;          // drawable with Demanda <= 0
};
Recuento CuentaSorteables(const Red& r);

// ---- The draw -----------------------------------------------------------
enum class Resultado {
    SinSorteables, // nothing drawable: nothing changed
    Rechazado,     // more always-open points than the percentage allows
    Hecho
};

// Total of open points for `p` percent of `puntos` (drawable + always open):
// multiplied before dividing, in double precision.
int TotalAbiertos(int puntos, double p);

// The homogeneous draw and the draw with distinct probabilities. In a
// single draw (`encadenado` false) a refused draw says why and changes
// nothing; in a chained pass a percentage below the always-open share opens
// no drawable point, silently.
Resultado SorteoHomogeneo(Red& r, double p, bool encadenado);
Resultado SorteoProbabilidadesDistintas(Red& r, double p, bool encadenado);

// The check before a draw with distinct probabilities: true when every
// point's probability is activated; otherwise asks about the first point
// whose probability is -1, opens it in the node dialog on "Aceptar" and
// answers false.
bool ProbabilidadesActivadas(const Red& r);

// What the draw windows ask of the rest of the program.
struct EnlacesSorteo {
    // The node dialog on a point (kind 4 or 5, index).
    std::function<void(int, int)> AbreNodo;
    // Unloads the results window and the colour-code window, their
    // remembered visibility kept.
    std::function<void()> CierraResultados;
};
EnlacesSorteo& Enlaces();

// ---- The "Sorteos aleatorios" window -------------------------------------
// Why a network cannot be drawn, or "" when it can.
std::string MotivoSinSorteo(const Red& r);

struct FormularioSorteo {
    std::string Label1, Label2, Label3, Label4, Label5;
    int cant = 0;      // the scroll bar: -100 .. 0
    bool ProHo = true; // "Probabilidades &homogéneas"
};

// The opener's fill of the window from the network.
void LlenaFormulario(const Red& r, FormularioSorteo& f);
// The scroll bar moved to `valor`.
void CambiaBarra(FormularioSorteo& f, int valor);
// The percentage of the bar.
inline double Porcentaje(const FormularioSorteo& f) {
    return -static_cast<double>(f.cant);
}

// "&Aplicar": results invalid, the result windows closed; with
// "Automático" the draw and the calculation, otherwise the map redrawn and
// the draw.
void Aplicar(double p, bool homogeneas);

// ---- The chained series --------------------------------------------------
inline constexpr int MaxSeries = 50;
inline constexpr int MaxSeriesAnadidas = 49;

struct Serie {
    std::int16_t Num = 0;
    float Porcentaje = 0;
    bool operator==(const Serie&) const = default;
};

// The series table; it survives the window.
std::vector<Serie>& Series();
// The list line of a series.
std::string LineaSerie(const Serie& s);
// "Aña&dir" is allowed for these field texts: number whole in 1..100,
// percentage in 0..100.
bool SerieValida(const std::string& numero, const std::string& porcentaje, Serie* s = nullptr);
// Adds a series unless the table already holds 49; false (after a beep) then.
bool AnadeSerie(const Serie& s);
// Removes series `pos` (0-based); nothing for a position outside the table.
void EliminaSerie(int pos);

// The draw-series file (.srt): bytes of the table, and the table of bytes
// (false for a file that is not one).
std::string BytesSeries(const std::vector<Serie>& s, float version);
bool LeeBytesSeries(const std::string& datos, std::vector<Serie>& s);
// The two commands' file part: false after saying why.
bool GuardaSeries(const std::string& ruta);
bool AbreSeries(const std::string& ruta);

// The run of a chained series (the window's "Aceptar").
struct OpcionesSerie {
    bool Homogeneas = true;
    bool GuardarCasosCriticos = false;
};
struct ResultadoSerie {
    int Pases = 0;          // N
    bool Terminada = false; // the series reached its summary
    bool CasosCriticos = false;
    std::string Resumen; // the summary line
};

// The chained-draw hooks the windows set.
struct EnlacesSerie {
    // The pass loop's progress, and the map and windows after a run.
    std::function<void()> MuestraHerramientaSorteo; // floating draw tool window
    std::function<void()> AbreCasosCriticos;        // the critical-case browser on case 1
    std::function<void()> VistaEstadisticas;        // map, legends and tables onto the statistics
    std::function<void()> DibujaMapa;
    // The summary line into the series window, to be read during the pause
    // after it, in seconds (the clock is injectable).
    std::function<void(const std::string&)> MuestraResumen;
    std::function<void(double)> Espera;
};
EnlacesSerie& EnlacesEncadenados();

// Sets the calculation's alarm-test and statistics hooks to this unit's.
void InstalaGanchos();

ResultadoSerie EjecutaSeries(const std::vector<Serie>& series, const OpcionesSerie& o);

// The report additions after the passes (infractions, lowest pressures).
std::string AnadidosInforme(const Red& r, const std::vector<std::int32_t>& infracciones, bool hayValidos);

} // namespace ombrex::sorteos
