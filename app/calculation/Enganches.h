#pragma once
// What a calculation asks of the windows and of the other calculation units
// (alarms, statistics, legends, the map). Each hook does nothing until its
// owner sets it, so the calculation runs the same with or without a display.
#include <functional>
#include <string>

namespace ombrex {

struct Enganches {
    // Alarm test of the current results: non-zero when no alarm fired.
    std::function<int()> VerificaAlarmas;
    // Folds the current results into the draw statistics.
    std::function<void()> AcumulaEstadisticas;
    // Automatic class bounds of the legends.
    std::function<void()> CalculaRangosNodos;
    std::function<void()> CalculaRangosElementos;
    // Full redraw of the map (result colours while results are valid).
    std::function<void()> DibujaMapa;
    // The map selection is dropped and the zoom-in button released before a calculation.
    std::function<void()> QuitaSeleccion;
    std::function<void()> SueltaZoomMas;
    // Results window: whether it is visible, and remembering its position.
    std::function<bool()> ResultadosVisible;
    std::function<void()> GuardaPosicionResultados;
    // Whether the chained-draw window is visible.
    std::function<bool()> SorteoVisible;
    // Closes the colour-legend, draw-statistics and critical-cases windows.
    std::function<void()> CierraVentanasResultados;
    // The isolated-nodes window, filled from "aislados.txt" and shown modally.
    std::function<void()> MuestraNodosAislados;
    // Enables the menus "&Resultados" and "Leyenda".
    std::function<void(bool)> ActivaMenusResultados;
    // Undo point labelled with the action about to change the network.
    std::function<void(const std::string&)> GuardaEstado;
    // The alarm window's list: emptied, and appended to.
    std::function<void()> VaciaListadoAlarmas;
    std::function<void(const std::string&)> AnadeListadoAlarmas;
    // The calculation icon of the status bar.
    std::function<void()> MuestraIconoCalculo;
    // Keeps the "&Recalcular" boxes of the run dialogs in step with the menu.
    std::function<void(bool)> RecalcularCambiado;
    // "Automático" toggled.
    std::function<void(bool)> AutomaticoCambiado;
    // Extended period: whether pump i is off at the current interval.
    std::function<bool(int)> BombaParadaEnInstante;
    // The saved-state browser and what it opens. Whole-run legend ranges:
    // computed when the browser opens, applied to every state it loads.
    std::function<void()> CalculaRangosEvolucion;
    std::function<void()> AplicaRangosEvolucion;
    // Whether the colour-code dialog is shown.
    std::function<bool()> LeyendaVisible;
    // A state of a chained series loaded: each side of the colour-code dialog
    // on "Auto" takes that state's own bounds and the default colours, and its
    // floating legend is refreshed.
    std::function<void()> RangosAutoCaso;
    // Around the browser's slider set-up: the legend class tables kept, and put back.
    std::function<void()> GuardaRangosLeyenda;
    std::function<void()> RestauraRangosLeyenda;
    // Results window: refilled with the loaded state, and shown.
    std::function<void()> LlenaTablasResultados;
    std::function<void()> MuestraResultados;
    // Time-evolution tables: shown, and exported (spreadsheet or text, path).
    std::function<void()> MuestraTablasEvolucion;
    std::function<void(bool, const std::string&)> ExportaEvolucion;
    // The "Gráfico de evolución" sub-menus of the map's pop-up menus shown or hidden.
    std::function<void(bool)> MuestraGraficosEvolucion;
    // The alarm window, modal or not.
    std::function<void(bool)> MuestraAlarmas;
};

// The program-wide hooks.
Enganches& Ganchos();

// Calls a hook when it is set; otherwise answers `porDefecto`.
template <class R, class... A, class... B>
R LlamaGancho(const std::function<R(A...)>& f, R porDefecto, B&&... args) {
    return f ? f(std::forward<B>(args)...) : porDefecto;
}
template <class... A, class... B> void LlamaGancho(const std::function<void(A...)>& f, B&&... args) {
    if (f) f(std::forward<B>(args)...);
}

} // namespace ombrex
