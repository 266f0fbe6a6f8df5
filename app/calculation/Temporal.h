#pragma once
// The extended-period run: the entry from the main window, the loop over the
// instants with one `draliv` step each, what is saved before the run and put
// back after it, and the saved states it leaves for the browser.
#include "EstadosGuardados.h"
#include "MatrizF.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::Temporal {

// A value a run changes only for its duration, kept with the Id of its record
// so that it goes back onto that record.
template <class T> struct Copia {
    std::string Id;
    T Valor{};
};

struct EstadoTemporal {
    int IntervaloActual = 0;
    bool DetenerEvolucion = false;
    int BalsaFueraDeLimites = 0;
    int NumIntervalos = 0; // n of the run
    // The pond that ran dry in the stopping instant (0 none); that instant
    // ends at the moment it did, and is saved and shown.
    int BalsaSeca = 0;
    // The stopping instant came back shortened (a pond ran dry, or a steady
    // situation): it was saved, and it is offered with the others.
    bool InstanteFinalGuardado = false;
    int PasesReales = 0;   // states the time-evolution tables read

    // Taken when "Ejecutar" starts the run; put back when it stops early and
    // when the browser of a complete run closes.
    std::vector<Copia<float>> DemandasGuardadasConsumo, DemandasGuardadasHidrantes;
    std::vector<Copia<std::int16_t>> CerradoGuardadoConducciones;
    bool HayCopias = false;
    // The demands with every consumer open, and the pipes' groups.
    std::vector<float> DemandasBaseConsumo, DemandasBaseHidrantes; // 1-based
    std::vector<std::int16_t> GruposGuardadosConducciones;         // 1-based

    // The solver step's own arguments beside the shared ones.
    MatrizF BALSAS;
    float INCT = 0;
    std::int32_t NUMBALSAS = 0;

    Alarmas::FicheroEstados Fichero;
};
EstadoTemporal& Evolucion();

// What the run asks of its windows; each does nothing until set.
struct VentanasEvolucion {
    // The progress window: instant k of n.
    std::function<void(int, int)> Progreso;
    // Shows the state browser over `nuAl` states.
    std::function<void(int)> MuestraEstados;
    // Closes the state browser (its close puts the copies back).
    std::function<void()> CierraEstados;
    // Enables the main tool bar's "TabResEvolucion" and "TabRes".
    std::function<void(bool)> BotonesResultados;
};
VentanasEvolucion& Ventanas();

// The main window's command: refuses networks with inverse design or drip
// laterals; otherwise true (the caller shows the run dialog).
bool IniciaEvolucionTemporal();

// A pond whose wall slope or section the instant cannot use: the message,
// or "" when every pond is fit.
std::string CompruebaBalsas();

// The whole run (the run dialog's checks have passed and its consumers are
// open). Returns when the run has ended.
void EjecutaEvolucionTemporal();

// The progress window's stop button.
void PulsaCancelar();

// One instant (IntervaloActual).
void CalculaInstante();
void EmpaquetaNodosInstante(bool recalculo);
void RecogeResultadosInstante();

// Pattern and rules at instant k.
void AplicaPatron(int k);
void AplicaConsignas(int k);

// "Casos.tmp": n, then the offset of every instant.
std::string ContenidoCasos(int n);

// Copies of the consumers' demands and the pipes' closed flags.
void GuardaCopias();
void RestauraCopias();
// The state browser of a run closed: copies back, run over.
void CierraEstados();
// While a run's states are shown the records hold the instants' demands and
// closed flags: `f` (a save of the network) sees the values of before the run.
void ConValoresPrevios(const std::function<void()>& f);
// A demand or closed flag the user stores while the states are shown is what
// the record keeps when the browser closes.
void ActualizaCopias();

} // namespace ombrex::Temporal
