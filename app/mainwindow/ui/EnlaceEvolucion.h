#pragma once
// Wires the extended period into the main window: the command "Evolución
// temporal" (button "reloj"), the run dialog and its progress window, and
// the saved-state browser that a run opens.
namespace ombrex {

class VentanaPrincipal;

// Sets the hooks of the run and the browser onto `v`.
void ConectaEvolucion(VentanaPrincipal& v);

// The browser on the critical cases of a draw series.
void MuestraCasosCriticos(VentanaPrincipal& v, int casos);

// The map closes: the browser goes without redrawing it; none open is fine.
void CierraNavegadorConMapa();

// The command: refuses networks it cannot run, otherwise shows the run dialog.
void AbreEvolucionTemporal(VentanaPrincipal& v);

} // namespace ombrex
