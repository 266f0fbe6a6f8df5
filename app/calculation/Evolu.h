#pragma once
// The run dialog "Evolucion Temporal" of an extended-period run: the total
// time or the number of intervals, the interval length, the start hour, the
// alarm options and "Ejecutar". The Qt form maps its widgets onto these
// fields and calls the members; the fields keep their values while the
// window is hidden.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace ombrex {

class DialogoEvolucion {
  public:
    // Seconds of each unit of the lists (index 5 only in the total's list).
    static constexpr std::array<int, 6> SegundosUnidad{1, 60, 900, 3600, 86400, 604800};
    static constexpr std::array<const char*, 6> NombresUnidad{"Segundos", "Minutos", "Cuartos de hora",
                                                              "Horas",    "Días",    "Semanas"};

    // Controls.
    bool Op1 = true, Op2 = false;               // total time / number of intervals
    std::array<std::string, 2> Text1{"1", "1"}; // total time, interval length
    std::array<int, 2> Unids{3, 3};             // their units ("Horas")
    int NumInt = 1;                             // the slider
    int NumIntMax = 1;                          // its maximum (MaxIntervalos)
    std::string Label1 = "1";                   // the slider's value
    std::array<std::string, 2> HI{"0", "0"};    // start hour and minute
    bool AaA = true;                            // alarm test after every instant
    bool Avis = true, Igno = false;             // "A&visar" / "&Ignorar"
    bool NivBa = true;                          // alarm setting "Niveles en balsas"

    // Public variables read by the run and the pattern window.
    float TInt = 3600;
    int NumIntT = 1;
    int HIni = 0, Mini = 0;
    std::optional<int> Terpin; // instant whose solver arguments are dumped

    // The form's load: units "Horas", slider 1 … MaxIntervalos.
    void Carga();
    // Back to the values of the first opening, as the window unloaded with
    // the network that was open (the alarm setting it mirrors and the hook
    // of the form stay).
    void Reinicia();
    // Interval length and number of intervals from the texts; false after a
    // message (or silently with neither option selected).
    bool PonInterEvo();
    // Start hour and minute; false after "Hora de inicio no válida".
    bool ValeHoraInicial();
    // The slider moved by the user (`arrastrando`) or changed by a program.
    void CambiaDeslizador(int valor, bool arrastrando);

    // Mouse press on "Ejecutar": with Shift and Ctrl the answer of the
    // "Intervalo" box (nullopt when cancelled) is the dump instant and the
    // run starts at once (true); otherwise the dump instant is the number of
    // intervals and the click goes on (false).
    bool PulsaEjecutar(bool shiftCtrl, const std::optional<std::string>& respuesta = std::nullopt);
    // The checks of "Ejecutar" (nothing changes when they refuse).
    bool CompruebaEjecucion();
    // "Ejecutar": the checks, then the run. False when refused.
    bool Ejecutar();
    // The run itself, once the checks have passed: every consumer opened,
    // the copies taken, the loop.
    void Lanza();
    // Around the run: the form hides itself, shows the progress window and
    // disables the main window and the map (true), and undoes it (false).
    std::function<void(bool)> Ejecutando;
};

// The program-wide run dialog.
DialogoEvolucion& evolu();

} // namespace ombrex
