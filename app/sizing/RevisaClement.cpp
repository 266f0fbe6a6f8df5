/*
 * Offers the Clément line flows for editing between their calculation and their use. A Yes copies
 * them from the engine's lines into the shared LineasClement, runs the hook and writes them back;
 * any other answer returns first and leaves both untouched.
 */
#include "RevisaClement.h"

#include "DatosVandrel.h"
#include "Dimensionado.h"
#include "InterfazUsuario.h"

namespace ombrex {

EnganchesClement& GanchosClement() {
    static EnganchesClement g;
    return g;
}

void KORBA::PreguntaRevisarCaudalesClement() {
    if (Ui().Pregunta("¿Desea revisar los caudales de línea asignados mediante Clèment?", "Ombrex", Botones::SiNo,
                      Icono::Ninguno) != Respuesta::Si)
        return;
    // The dialog edits a plain copy of the engine's lines; the flows come back.
    auto& v = vandrel();
    auto& filas = dimensionado().LineasClement;
    filas.clear();
    for (int i = 1; i <= v.NumLineasDim(); ++i) {
        const float nominal =
            static_cast<std::size_t>(i) < v.CaudalNominalLinea.size() ? v.CaudalNominalLinea[static_cast<std::size_t>(i)] : 0;
        filas.push_back({v.LineasDim[static_cast<std::size_t>(i)].NumLinea, nominal,
                         v.LineasDim[static_cast<std::size_t>(i)].Caudal});
    }
    Ui().Ocupado(false);
    if (GanchosClement().MuestraCaudalesClement) GanchosClement().MuestraCaudalesClement();
    Ui().Ocupado(true);
    // Rows pair with lines by position, row k with line k + 1, so the hook must not reorder or
    // remove rows.
    for (std::size_t k = 0; k < filas.size() && k + 1 < v.LineasDim.size(); ++k)
        v.LineasDim[k + 1].Caudal = filas[k].Caudal;
}

} // namespace ombrex
