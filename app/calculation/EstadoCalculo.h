#pragma once
// Program-wide state of the calculations beside the model's own flags
// (estado().ModoCalculo, ModoResultados, TipoResultados, VistaSorteoEncadenado,
// EvolucionEnCurso): the chained-draw counters, the alarm report and the
// solver's outputs of the last call, which the messages and results windows read.
#include <cstdint>
#include <string>
#include <vector>

namespace ombrex {

struct EstadoCalculo {
    bool TablaResultadosDisponible = false;
    // The time-evolution tables of the states shown by the browser.
    bool TablaEvolucionDisponible = false;
    // The alarm report, one CR LF-ended line per alarm or failed pass.
    std::string InformeAlarmas;
    // Chained draws: alarm-free passes, failed passes, pump overrun, pass number.
    int NumSorteosValidos = 0;
    int NumErroresCalculo = 0;
    bool BombaDesbordada = false;
    int PasTot = 0;
    // The solver's outputs of the last call.
    std::int32_t TIEMPO = 0, ITERACION = 0, MS = 0, INFMS = 0;
    // What the records held after the last answer taken, which a warm start
    // ("Recalcular") may start from while they still hold it (ArranqueTibio.h).
    bool HayEstadoPrevio = false;
    std::vector<std::uint32_t> HuellaEstadoPrevio;
};

EstadoCalculo& EstadoCalc();

} // namespace ombrex
