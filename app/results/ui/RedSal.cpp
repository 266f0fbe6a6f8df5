/*
 * Reading red.sal acts as a gate: only when it opens is the results window placed, shown and
 * recorded as visible.
 */
#include "RedSal.h"

#include "CarpetaActual.h"
#include "Carpetas.h"
#include "InterfazUsuario.h"
#include "KORBA.h"
#include "VentanaResultados.h"

#include <fstream>
#include <string>

namespace ombrex::NETS {

void MuestraRedSal() {
    const CarpetaActual aqui(carpetas::Trabajo());
    {
        std::ifstream f("red.sal", std::ios::binary);
        if (!f) {
            MsgBox("No se pudo leer el fichero " + (carpetas::Trabajo() / "red.sal").string());
            // Leaving here keeps the window and its ResultadosVisible flag as they were.
            return;
        }
        std::string linea;
        while (std::getline(f, linea)) {
        }
    }
    // The position is restored before show(), so the window does not appear elsewhere first.
    Resuls::PosicionResultados::RestauraPosicionResultados();
    Resuls::VentanaResultados* v = Resuls::Resultados();
    v->show();
    v->raise();
    KORBA::VisibilidadVentanas().ResultadosVisible = true;
}

} // namespace ombrex::NETS
