/*
 * Steps through saved states and keeps the number box, the slider and the buttons in line with the
 * state on screen. The openers put the state count in the shared EstadosRed record, and Carga then
 * sets up the buttons and loads state 1. A move settles on a number, writes it to the box, loads
 * it through Muestra and refills the result tables through Refresca. While TemporizadorActivo is
 * set, each Tick does the same for Posicion.
 */
#include "NavegadorEstados.h"

#include "Enganches.h"
#include "EstadoCalculo.h"
#include "EstadoLeyenda.h"
#include "EstadosGuardados.h"
#include "FormatoNumero.h"
#include "InterfazUsuario.h"
#include "NUMEROS.h"
#include "Red.h"
#include "Temporal.h"

#include <cmath>

namespace ombrex {

int NavegadorEstados::NuAl() const {
    return Alarmas::EstadosRed().NuAl;
}

// Accepts whole numbers from 1 to NuAl and leaves n untouched on refusal. With 5 states "3" gives
// 3, while "2.5", "0" and "6" are refused.
bool NavegadorEstados::Valido(const std::string& t, int& n) const {
    const auto v = NUMEROS::LeeNumero(t);
    if (!v || *v != std::floor(*v) || *v < 1.0f || *v > static_cast<float>(NuAl())) return false;
    n = static_cast<int>(*v);
    return true;
}

// Nothing checks n here, so callers must pass a number from 1 to NuAl; the title is copied only
// after the load.
void NavegadorEstados::Muestra(int n) {
    Alarmas::LeeCasoMalo(n);
    Mens = Alarmas::EstadosRed().TituloMostrado;
}

// While ChangeEvent is false, EscribeTexto stores the text and returns, so a change notice raised
// by this write cannot load the state a second time.
void NavegadorEstados::EscribeSilencioso(const std::string& t) {
    ChangeEvent = false;
    Text1 = t;
    ChangeEvent = true;
}

void NavegadorEstados::Refresca() {
    Enganches& g = Ganchos();
    if (LlamaGancho(g.ResultadosVisible, false)) LlamaGancho(g.LlenaTablasResultados);
}

void NavegadorEstados::Parado() {
    PlayActivo = true;
    PausaActivo = StopActivo = false;
}
void NavegadorEstados::Reproduciendo() {
    PlayActivo = false;
    PausaActivo = StopActivo = true;
}
void NavegadorEstados::EnPausa() {
    PlayActivo = StopActivo = true;
    PausaActivo = false;
}

void NavegadorEstados::AbreEvolucion(int estados) {
    CasosCriticos = false;
    Alarmas::EstadosRed().NuAl = estados;
    // The slider's set-up leaves the legend class tables as they were.
    LlamaGancho(Ganchos().GuardaRangosLeyenda);
    SliderActivo = estados > 1;
    // A single state still gets a maximum of 2, with the slider disabled, so Tick also has to
    // check against NuAl.
    SliderMax = estados > 1 ? estados : 2;
    LlamaGancho(Ganchos().RestauraRangosLeyenda);
    ExportarActivo = static_cast<bool>(Ganchos().ExportaEvolucion);
    EvolucionActivo = static_cast<bool>(Ganchos().MuestraTablasEvolucion);
    Carga();
}

void NavegadorEstados::AbreCasosCriticos(int casos) {
    CasosCriticos = true;
    estado().VistaSorteoEncadenado = true;
    Alarmas::EstadosRed().NuAl = casos;
    EscribeSilencioso("1");
    if (casos < 2) {
        SliderVisible = false;
        Label1Visible = true;
        ControlesActivos = false;
    } else {
        SliderMax = casos;
    }
    Carga();
}

void NavegadorEstados::Carga() {
    Enganches& g = Ganchos();
    ChangeEvent = true;
    TemporizadorActivo = false;
    Parado();
    TablaActivo = static_cast<bool>(g.MuestraResultados);
    AlarmasActivo = static_cast<bool>(g.MuestraAlarmas);
    if (estado().EvolucionEnCurso) LlamaGancho(g.MuestraGraficosEvolucion, true);
    LlamaGancho(g.CalculaRangosEvolucion);
    leyenda::Leyenda().RangosEvolucionActivos = static_cast<bool>(g.AplicaRangosEvolucion);
    EstadoCalc().TablaResultadosDisponible = true;
    Primero();
}

void NavegadorEstados::Primero() {
    TemporizadorActivo = false;
    EscribeSilencioso("1");
    Muestra(1);
    Slider = 1;
    Refresca();
}

void NavegadorEstados::Ultimo() {
    TemporizadorActivo = false;
    const int n = NuAl();
    EscribeSilencioso(formato::Entero(n));
    Muestra(n);
    Slider = n;
    Refresca();
}

void NavegadorEstados::Anterior() {
    Mueve(-1);
}

void NavegadorEstados::Siguiente() {
    Mueve(1);
}

// The starting point is the box, not Slider. With 5 states and "5" in the box, Siguiente writes 6
// silently, beeps, and EscribeTexto("5") loads state 5 again; Valido then sets Slider from the
// box.
void NavegadorEstados::Mueve(int paso) {
    TemporizadorActivo = false;
    int n = 0;
    if (!Valido(Text1, n)) {
        Ui().Pita();
        return;
    }
    n += paso;
    EscribeSilencioso(formato::Entero(n));
    // Past either end: a beep and the end state, loaded through the box.
    if (n < 1 || n > NuAl()) {
        Ui().Pita();
        EscribeTexto(formato::Entero(n < 1 ? 1 : NuAl()));
    } else {
        Muestra(n);
    }
    Refresca();
    Valido(Text1, Slider);
}

void NavegadorEstados::EscribeTexto(const std::string& t) {
    Text1 = t;
    if (!ChangeEvent) return;
    int n = 0;
    if (!Valido(t, n)) {
        Ui().Pita();
        EscribeTexto("1");
        return;
    }
    Muestra(n);
    Slider = n;
    Refresca();
}

void NavegadorEstados::ArrastraDeslizador(int valor) {
    TemporizadorActivo = false;
    Parado();
    Slider = valor;
    if (CasosCriticos && valor > NuAl()) {
        Ui().Pita();
        EscribeSilencioso(formato::Entero(NuAl()));
        Slider = NuAl();
        return;
    }
    EscribeTexto(formato::Entero(valor));
}

void NavegadorEstados::SueltaDeslizador(int valor) {
    TemporizadorActivo = false;
    Slider = valor;
    EscribeSilencioso(formato::Entero(valor));
    Muestra(valor);
    Refresca();
}

void NavegadorEstados::Play() {
    // Stop stays enabled in pause, which tells a resume from a fresh start: paused after state 3,
    // Posicion is 4 and the next Tick shows 4.
    if (!StopActivo) Posicion = 1;
    Reproduciendo();
    TemporizadorActivo = true;
}

void NavegadorEstados::Pausa() {
    TemporizadorActivo = false;
    EnPausa();
}

void NavegadorEstados::Stop() {
    TemporizadorActivo = false;
    Parado();
    Primero();
}

void NavegadorEstados::Tick() {
    if (!TemporizadorActivo) return;
    if (Posicion > SliderMax || Posicion > NuAl()) {
        TemporizadorActivo = false;
        Parado();
        return;
    }
    EscribeSilencioso(formato::Entero(Posicion));
    Slider = Posicion;
    Muestra(Posicion);
    ++Posicion;
    Refresca();
    // Critical cases stop and beep in the tick that shows the last one; a run's instants stop
    // silently one tick later. With 3 states that is the third and the fourth tick.
    if (CasosCriticos && Posicion > NuAl()) {
        TemporizadorActivo = false;
        Parado();
        Ui().Pita();
    }
}

void NavegadorEstados::Tabla() {
    Enganches& g = Ganchos();
    if (LlamaGancho(g.ResultadosVisible, false)) LlamaGancho(g.GuardaPosicionResultados);
    LlamaGancho(g.MuestraResultados);
}

void NavegadorEstados::Evolucion() {
    LlamaGancho(Ganchos().MuestraTablasEvolucion);
}

void NavegadorEstados::AlarmasVentana() {
    TemporizadorActivo = false;
    LlamaGancho(Ganchos().MuestraAlarmas, false);
}

void NavegadorEstados::Exportar(const std::string& ruta, bool hojaCalculo) {
    if (ruta.empty()) return;
    try {
        // With hojaCalculo set, ".xls" may stand anywhere in the path, so "a.xlsx" counts too, but
        // case matters and "a.XLS" does not.
        LlamaGancho(Ganchos().ExportaEvolucion, hojaCalculo && ruta.find(".xls") != std::string::npos, ruta);
    } catch (...) {
    }
}

void NavegadorEstados::Cierra(bool cerrandoMapa) {
    // The timer goes off first, so that no later Tick loads a state into the records once
    // CierraEstados has run.
    TemporizadorActivo = false;
    Enganches& g = Ganchos();
    // Browsing wrote each state's demands and closed flags into the records.
    Temporal::CierraEstados();
    LlamaGancho(g.MuestraGraficosEvolucion, false);
    if (!cerrandoMapa) LlamaGancho(g.DibujaMapa);
    LlamaGancho(Temporal::Ventanas().BotonesResultados, false);
    EstadoCalc().TablaResultadosDisponible = false;
}

} // namespace ombrex
