#pragma once
// Wires the extended period into the main window: the command "Evolución
// temporal" (button "reloj"), the run dialog and its progress window, and
// the saved-state browser that a run opens.
class QWidget;

namespace ombrex {

class VentanaPrincipal;

// Sets the hooks of the run and the browser onto `v`.
void ConectaEvolucion(VentanaPrincipal& v);

// The browser on the critical cases of a draw series, on case 1; a browser
// of those cases already there (shown or hidden) is the one used. A new
// browser opened from `origen` (the draw tool window) is put clear of it.
void MuestraCasosCriticos(VentanaPrincipal& v, int casos, const QWidget* origen = nullptr);

// The draw tool window's "Resultados sorteo": the browser is hidden, not
// closed (closing it would drop the results), its play stopped.
void OcultaNavegador();

// The map closes: the browser goes without redrawing it; none open is fine.
void CierraNavegadorConMapa();

// The command: drops the result colours, then refuses networks it cannot
// run or shows the run dialog.
void AbreEvolucionTemporal(VentanaPrincipal& v);

} // namespace ombrex
