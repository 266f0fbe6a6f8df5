/*
 * Gives a pipe record its starting material, pressure class, diameters and roughness, from the
 * preceding pipe or from the settings.
 */
#include "TuberiaNueva.h"

#include "Ajustes.h"

namespace ombrex {

void DatosTuberiaNueva(RegConduccion& c, int n, const Red& r) {
    // The n test comes first, so Valido is asked only about places from 1 up.
    if (n <= 1 || !r.Conducciones.Valido(n - 1)) {
        c.Fabricante = "<Ninguno>";
        c.Material = "<Ninguno>";
        c.Timbraje = "<Ninguno>";
        c.DiametroNominal = -1;
        c.DiametroInterior = ajustes().DefDiam;
        c.Rugosidad = ajustes().DefRugo;
        return;
    }
    const RegConduccion& ant = r.Conducciones[n - 1];
    c.Rugosidad = ant.Rugosidad;
    c.DiametroInterior = ant.DiametroInterior;
    c.DiametroNominal = ant.DiametroNominal;
    c.Fabricante = ant.Fabricante;
    c.Material = ant.Material;
    c.Timbraje = ant.Timbraje;
}

} // namespace ombrex
