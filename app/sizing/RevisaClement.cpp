#include "RevisaClement.h"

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
    Ui().Ocupado(false);
    if (GanchosClement().MuestraCaudalesClement) GanchosClement().MuestraCaudalesClement();
    Ui().Ocupado(true);
}

} // namespace ombrex
