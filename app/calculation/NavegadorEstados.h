#pragma once
// The saved-state browser: steps through the states of the saved-states
// file (the instants of an extended-period run, or the critical draws of a
// chained series) with first / previous / next / last, a number box, a
// slider and a timed play mode. Showing a state is Alarmas::LeeCasoMalo;
// the browser only chooses which. The Qt window maps its widgets onto these
// fields; its timer runs while TemporizadorActivo, every IntervaloMs.
#include <functional>
#include <string>

namespace ombrex {

class NavegadorEstados {
  public:
    static constexpr int IntervaloMs = 750;

    // Critical cases of a chained series rather than a run's instants.
    bool CasosCriticos = false;

    std::string Text1 = "1";
    bool ChangeEvent = true;
    int Posicion = 1; // the next state the timer shows
    int Slider = 1, SliderMax = 2;
    bool SliderActivo = true, SliderVisible = true;
    bool Label1Visible = false; // "SOLO EXISTE ESTE CASO CRITICO"
    bool ControlesActivos = true;
    std::string Mens;
    bool TemporizadorActivo = false;
    bool PlayActivo = true, PausaActivo = false, StopActivo = false;
    // Tool-bar buttons whose owners are not there yet stay disabled.
    bool ExportarActivo = false, EvolucionActivo = false, TablaActivo = false, AlarmasActivo = false;

    // Openers: after a run (`estados` instants) or for the critical cases.
    void AbreEvolucion(int estados);
    void AbreCasosCriticos(int casos);

    // The window's load steps.
    void Carga();

    // Moves.
    void Primero();
    void Ultimo();
    void Anterior();
    void Siguiente();
    // Typing in the number box.
    void EscribeTexto(const std::string& t);
    // The user's moves of the slider: while dragging (a), and once let go (b).
    void ArrastraDeslizador(int valor);
    void SueltaDeslizador(int valor);

    // Play mode.
    void Play();
    void Pausa();
    void Stop();
    void Tick();

    // The other buttons.
    void Tabla();
    void Evolucion();
    void AlarmasVentana();
    // "exportar" with the path chosen ("" when the dialog was cancelled).
    void Exportar(const std::string& ruta, bool hojaCalculo);

    // Closing the window: the results are dropped and the map redrawn
    // (unless the map itself is closing).
    void Cierra(bool cerrandoMapa = false);

  private:
    int NuAl() const;
    bool Valido(const std::string& t, int& n) const;
    void Muestra(int n);
    void Mueve(int paso);
    void EscribeSilencioso(const std::string& t);
    void Refresca();
    void Parado();
    void Reproduciendo();
    void EnPausa();
};

} // namespace ombrex
