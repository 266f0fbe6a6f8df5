#pragma once
// Wires the random-demand draws into the main window: "Demanda aleatoria..."
// and the "dado" button, the chained-draw window, the alarm window with its
// menu ("Configuración...", "Informe de Alarmas...", the four option checks) and
// the "alarmas" button.
namespace ombrex {

class VentanaPrincipal;

void ConectaSorteos(VentanaPrincipal& v);

// The map closes: the chained-draw window goes, when it is there.
void CierraSorteoEncadenado();

// The alarm window, centred; brought to the front when it is already shown.
void MuestraVentanaAlarmas(VentanaPrincipal& v, bool modal);

} // namespace ombrex
