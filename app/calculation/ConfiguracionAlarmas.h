#pragma once
// The alarm bands of the "Alarmas" window, their file (.alm), the alarm test
// of a calculation's results with its report, and the tests the map's result
// painters ask for one component.
#include "BandasAlarma.h"
#include "EstadosGuardados.h"
#include "Red.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ombrex::Alarmas {

inline constexpr int NumTipos = 7;
enum TipoAlarma : int {
    VelocidadTubos = 0,
    PerdidaUnitariaTubos = 1,
    VelocidadBombas = 2,
    VelocidadValvulas = 3,
    PresionNodos = 4,
    CaudalNodos = 5,
    VelocidadGoteros = 6
};

// The active configuration.
struct ConfiguracionAlarmas {
    std::array<std::int16_t, NumTipos> Activa{};
    std::array<float, NumTipos> Maximo{}, Minimo{};
    std::int16_t Desbordados = 0, NivelesBalsas = 0, Cavitacion = 0;
    bool operator==(const ConfiguracionAlarmas&) const = default;
};

// What the window shows: the rows' checks and texts, the four option checks
// and the report box.
struct FormularioAlarmas {
    std::array<bool, NumTipos> Al{};
    std::array<std::string, NumTipos> Mini, Maxi;
    bool NivelesBalsas = true; // checked when the window is first loaded
    bool Desbordados = false, Cavitacion = false, GuardarCasosCriticos = false;
    std::string Listado;
    bool operator==(const FormularioAlarmas&) const = default;
};

struct EstadoAlarmas {
    ConfiguracionAlarmas Configuracion;
    // The window's controls: the test and the series read the option checks here.
    FormularioAlarmas Formulario;
    // One counter per component while a series runs (layout in Infraccion*).
    std::vector<std::int32_t> Infracciones;
    // The saved-states file of a series that saves its critical cases.
    FicheroEstados Fichero;
};
EstadoAlarmas& EstadoAlarm();

// Checks the window's rows and, when all hold, stores them into `c` with the
// option checks; otherwise reports the first fault and leaves `c` alone.
// `campoMal` gets the faulty field: row k's minimum is 2k, its maximum 2k + 1;
// both of row k (maximum not above minimum) is -(k + 1).
bool CompruebaAlarmas(const FormularioAlarmas& f, ConfiguracionAlarmas& c, int* campoMal = nullptr);
// Shows `c` in the rows of `f` and its overflow check.
void PonValoresAlarmas(const ConfiguracionAlarmas& c, FormularioAlarmas& f);
// Copies `c` into the bands the time graphs draw (the program-wide
// BandasAlarma() on the window's "Aceptar").
void CopiaBandasAlarma(const ConfiguracionAlarmas& c, RegBandasAlarma& b);

// The alarm file: always stamped 35 and 82 bytes long.
inline constexpr float VersionFicheroAlarmas = 35.0f;
std::string BytesAlarmas(const ConfiguracionAlarmas& c, const FormularioAlarmas& f);
// Reads a file into `c` and the three option checks of `f`; false (nothing
// changed) for bytes that are not an alarm file.
bool LeeBytesAlarmas(std::string_view datos, ConfiguracionAlarmas& c, FormularioAlarmas& f);
// The window's two file commands, after their file dialogs: false after
// saying why (the old file and the configuration stay as they were).
bool GuardaConfiguracionAlarmas(const std::filesystem::path& ruta);
bool LeeConfiguracionAlarmas(const std::filesystem::path& ruta);

// ---- The alarm test ------------------------------------------------------
// Dimensions the component counters for r, all 0.
void DimensionaInfracciones(const Red& r);
// Slots (0-based) of each block of the counters.
struct BloquesInfraccion {
    int Consumo, Hidrante, Emisor, Tubo, Bomba, Valvula, Total;
};
BloquesInfraccion Bloques(const Red& r);

// The test on the live results: 1 with no violation, 0 otherwise. Writes
// the report lines, counts infractions in modes 1 and 2, counts alarms in
// EstadosRed().NuAl and, in mode 1 with critical cases saved, saves the pass.
int VerificaAlarmas();

// Appends a report line to the window's report box, which holds at most
// CapacidadListado characters; past that it holds the notice.
inline constexpr std::size_t CapacidadListado = 65000;
extern const char* const AvisoListadoLleno;
void AnadeAListado(std::string& listado, const std::string& linea);

// The report file (.ifa): the report in Windows-1252 with CR LF.
bool GuardaInforme(const std::filesystem::path& ruta);

// ---- The painters' tests (true: the component is drawn dotted / marked) ----
// The element variable shown: 1 velocity, 2 head loss.
bool AlarmaTubo(float valor, float longitud, int variableElementos);
bool AlarmaBomba(float valor, int variableElementos);
bool AlarmaValvula(float valor, int variableElementos);
bool AlarmaGotero(const Red& r, int indice);
// Node kind as CodigoTipoNodo; the node variable shown: 0 consumption, 2 pressure.
bool AlarmaNodo(float valor, int tipo, int variableNodos);

} // namespace ombrex::Alarmas
