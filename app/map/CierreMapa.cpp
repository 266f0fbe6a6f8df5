/*
 * Decides whether the map window may close, asking about unsaved changes and, on a yes, having the
 * network written. Flags and the file name travel in EstadoCierre and the outside work goes
 * through the hooks of EnlacesCierre, so a caller has both a return value and changed flags to
 * read. The menus, results mode and other windows are reset only once the close is certain.
 */
#include "CierreMapa.h"

#include "InterfazUsuario.h"

namespace ombrex::mapa {

bool PideCierreMapa(EstadoCierre& e, const EnlacesCierre& l) {
    // A one-shot refusal: the flag is used up here, so the next request runs the normal path.
    if (e.CancelarCierre) {
        e.CancelarCierre = false;
        return false;
    }
    if (l.Titulo) l.Titulo("OMBREX");
    // RedModificada stays set on this exit, so the next request asks again.
    auto cancela = [&] {
        e.EstaRedAbierta = true;
        e.CierreRedCancelado = true;
        return false;
    };
    if (e.RedModificada) {
        Ui().Pita();
        const Respuesta r = Ui().Pregunta("¿Desea guardar los cambios antes de cerrar?", "Ombrex",
                                          Botones::SiNoCancelar, Icono::Pregunta);
        if (r == Respuesta::Cancelar) return cancela();
        if (r == Respuesta::Si) {
            std::string destino = e.FicheroGuardado;
            if (!destino.empty()) {
                Ui().TextoEstado("Guardando red");
            } else {
                Ui().TextoEstado("Especificar un fichero de salida...");
                // Declining to replace an existing file asks for another name; an empty name,
                // which an unset PideFichero also gives, ends the loop by cancelling the close.
                for (;;) {
                    destino = l.PideFichero ? l.PideFichero() : std::string();
                    if (destino.empty()) return cancela();
                    if (l.Existe && l.Existe(destino)) {
                        const Respuesta s =
                            Ui().Pregunta("La red " + destino + " ya existe. ¿Desea reemplazarla?", "Ombrex",
                                          Botones::SiNo, Icono::Pregunta);
                        if (s != Respuesta::Si) continue;
                    }
                    break;
                }
            }
            // The old file is replaced only by a complete write; keep the flag
            // and the window until that has happened.
            if (!l.GuardaRed || !l.GuardaRed(destino)) return cancela();
            e.FicheroGuardado = destino;
            e.RedModificada = false;
            if (l.Titulo) l.Titulo("OMBREX");
        } else {
            e.RedModificada = false;
        }
    }
    if (l.MenusRedCerrada) l.MenusRedCerrada();
    e.ModoResultados = 0;
    if (l.iniciamatrices) l.iniciamatrices();
    if (l.CierraOtrasVentanas) l.CierraOtrasVentanas();
    return true;
}

} // namespace ombrex::mapa
