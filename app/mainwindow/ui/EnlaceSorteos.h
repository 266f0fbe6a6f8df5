#pragma once
// Wires the random-demand draws into the main window: "Demanda aleatoria...",
// the chained-draw window, the alarm window with its menu ("Configuración...",
// "Informe de Alarmas...", the four option checks) and the colour-code command.
// The main bar's buttons "dado", "leyco" and "alarmas" call in here after their
// common start.
class QWidget;

namespace ombrex {

class VentanaPrincipal;

void ConectaSorteos(VentanaPrincipal& v);

// The map closes: the chained-draw window goes, when it is there.
void CierraSorteoEncadenado();

// The alarm window, centred; brought to the front when it is already shown.
// Opened from `dueno` (the run dialog), it belongs to that window and gives
// it the focus back when closed; otherwise it belongs to the main window.
void MuestraVentanaAlarmas(VentanaPrincipal& v, bool modal, QWidget* dueno = nullptr);

// "Demanda aleatoria...": the draw window, or the reason there can be no draw.
void AbreDemandaAleatoria(VentanaPrincipal& v);

// "Código de colores" given by the user.
void CodigoColoresDelUsuario();

} // namespace ombrex
